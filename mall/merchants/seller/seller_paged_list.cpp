/*
 * Loads a back-office list page by page into `dataArray` and redraws one pull table from it.
 * Pull-down and pull-up both end in `loadPage`, which takes parameters and a blocking call from
 * the derived screen, runs the call in the background and applies the reply on the main queue.
 * `makeTable` has to run before the first load, because `loadPage` uses the table on its way out
 * whether or not a call was sent.
 */
#include "mall/merchants/seller/seller_paged_list.hpp"

#include "foundation/models/tq_tool.hpp"
#include "mall/merchants/seller/seller_check.hpp"
#include "platform/core/date.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/screen.hpp"

namespace nw::seller {

// Each record is checked against the growing list, so a repeat inside the page is dropped too: ids
// 5 listed and 5, 7, 7 arriving leave 5, 7. Ids are compared by their description text. A record
// whose "newsid" is missing or null cannot be matched and is always added.
void appendUnlisted(std::vector<Json>& list, const Json& page)
{
    for (const Json& record : page) {
        const Json* id = nw::objectForKey(record, "newsid");
        bool listed = false;
        if (id && !id->is_null())
            for (const Json& known : list)
                if (const Json* other = nw::objectForKey(known, "newsid");
                    other && nw::description(other) == nw::description(id))
                    listed = true;
        if (!listed) list.push_back(record);
    }
}

long SellerPagedList::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(dataArray.size()); }

void SellerPagedList::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
}

void SellerPagedList::pullTableViewDidTriggerRefresh(PullTableView&) { refershData(); }

void SellerPagedList::pullTableViewDidTriggerLoadMore(PullTableView&) { loadMoreData(); }

void SellerPagedList::refershData()
{
    // Set before `loadPage`, which asks for `pageParameters()` straight away, so an override that
    // reads the index sees the new page.
    pageIndex = 1;
    loadPage(true);
}

void SellerPagedList::loadMoreData()
{
    pageIndex += 1;
    loadPage(false);
}

void SellerPagedList::makeTable(CGFloat top)
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    myTableView = UITableView::withStyle<PullTableView>(CGRectMake(0, top, screen.width, screen.height - top),
                                                        UITableViewStylePlain);
    myTableView->setBackgroundColor(UIColor::colorWithHexString(kSellerGround));
    myTableView->setPullLastRefreshDate(NSDate::date());
    // The casts go through `shared_from_this`, so a shared pointer must already own the screen;
    // this cannot run from a constructor.
    myTableView->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    myTableView->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(shared_from_this()));
    myTableView->setPullDelegate(std::dynamic_pointer_cast<PullTableViewDelegate>(shared_from_this()));
    view()->addSubview(myTableView);
}

void SellerPagedList::loadPage(bool refresh)
{
    auto parameters = backOfficeParameters(pageParameters());
    if (!parameters) {
        // No reply will come to end the pull, so both indicators are stopped here, whichever
        // gesture started the load.
        myTableView->setPullTableIsRefreshing(false);
        myTableView->setPullTableIsLoadingMore(false);
        return;
    }
    TQTool::showHud(view(), "正在加载数据", true);
    std::weak_ptr<SellerPagedList> weak = self<SellerPagedList>();
    // The call is fetched here and captured together with the parameters, so the background work
    // never touches the screen. The screen itself is held weakly, and a reply arriving after it
    // has gone is dropped.
    auto call = pageCall();
    callInBackground([call, parameters] { return call(*parameters); },
                     [weak, refresh](const Json& reply) {
                         auto me = weak.lock();
                         if (!me) return;
                         if (refresh)
                             me->myTableView->setPullTableIsRefreshing(false);
                         else
                             me->myTableView->setPullTableIsLoadingMore(false);
                         // "data" is read only once the reply passes this check; otherwise the
                         // rows stay as they were, while the indicator and the HUD are still
                         // cleared.
                         if (TQTool::checkData(reply)) {
                             if (refresh)
                                 me->dataArray.assign(reply["data"].begin(), reply["data"].end());
                             else
                                 appendUnlisted(me->dataArray, reply["data"]);
                         }
                         TQTool::hideHud(me->view(), true);
                         me->myTableView->reloadData();
                     });
}

}  // namespace nw::seller
