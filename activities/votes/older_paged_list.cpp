/*
 * Loads a paged list into one table, with the call and its parameters supplied by listCall and
 * listParameters. refresh and loadMore set pageIndex and then run initData, which requests that
 * page, puts the reply into arrTable and reloads the table. initViews must come before the first
 * reply, because the reply handler uses myTableView.
 */
#include "activities/votes/older_paged_list.hpp"

#include "api/requests/tq_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {
namespace older_paged_list_local {
constexpr CGFloat kOlderPagedListTableTop = 69;
}  // namespace older_paged_list_local
using namespace older_paged_list_local;
}  // namespace

void OlderPagedList::initViews()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    myTableView = UITableView::withStyle(
        CGRectMake(0, kOlderPagedListTableTop, screen.width, screen.height - kOlderPagedListTableTop), UITableViewStylePlain);
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    myTableView->setBackgroundColor(UIColor::colorWithRed(0.906, 0.902, 0.906, 1));
    myTableView->setDataSource(sharedAs<UITableViewDataSource>());
    myTableView->setDelegate(sharedAs<UITableViewDelegate>());
    std::weak_ptr<OlderPagedList> weak = sharedAs<OlderPagedList>();
    auto& provider = QJRefreshProvider::sharedInstance();
    myTableView->setRefreshHeader(provider.headerGifWithTarget(shared_from_this(), "refresh", [weak] {
        if (auto self = weak.lock()) self->refresh();
    }));
    myTableView->setRefreshFooter(provider.footerGifWithTarget(shared_from_this(), "loadMore", [weak] {
        if (auto self = weak.lock()) self->loadMore();
    }));
    view()->addSubview(myTableView);
}

void OlderPagedList::initData()
{
    Json parameters = listParameters();
    // Written after listParameters returns, so these two values replace any it set under the same
    // keys.
    parameters["pageIndex"] = pageIndex;
    parameters["pageSize"] = kPageSize;
    TQTool::showHud(view(), "正在加载数据", true);
    // The reply is judged by the page it was asked for, since pageIndex may have moved on by the
    // time it arrives.
    const long page = pageIndex;
    std::weak_ptr<OlderPagedList> weak = sharedAs<OlderPagedList>();
    TQHTTPRequest::post(parameters, listCall(), "Method",
                        [weak, page](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            // The HUD and the refresh animations end before the result is checked,
                            // so a failed load doesn't leave them running.
                            TQTool::hideHud(self->view(), true);
                            self->stopRefreshing();
                            // If page 3 fails while pageIndex is still 3, it drops to 2 and the
                            // next push asks for 3 again. If a refresh has set it to 1 meanwhile,
                            // the comparison fails and the newer value stands.
                            if (error || !TQTool::checkData(reply)) {
                                // A later page that failed is asked for again by the next push.
                                if (page > 1 && self->pageIndex == page) self->pageIndex = page - 1;
                                TQTool::showMessage(self->view());
                                return;
                            }
                            const Json& records = reply["data"];
                            // Page 1 replaces the rows, so an empty first page clears the list.
                            // Later pages are appended, and an empty one leaves the rows alone and
                            // shows the notice.
                            if (page == 1)
                                self->arrTable.assign(records.begin(), records.end());
                            else if (!records.empty())
                                self->arrTable.insert(self->arrTable.end(), records.begin(), records.end());
                            else
                                GoldViewAlert::showInfo("已无更多数据", UIColor::blackColor(), self->view(), 0.7);
                            self->myTableView->reloadData();
                        });
}

void OlderPagedList::refresh()
{
    pageIndex = 1;
    initData();
}

void OlderPagedList::loadMore()
{
    // Raised before the request because initData reads the page from here; the failure branch
    // there takes it back.
    pageIndex += 1;
    initData();
}

void OlderPagedList::stopRefreshing()
{
    // Ends both, as a reply doesn't record whether a pull or a push started it.
    if (auto header = myTableView->refreshHeader()) header->endRefreshing();
    if (auto footer = myTableView->refreshFooter()) footer->endRefreshing();
}

// Counts arrTable directly, so any change to it needs a reloadData to keep the table in step.
long OlderPagedList::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(arrTable.size()); }
