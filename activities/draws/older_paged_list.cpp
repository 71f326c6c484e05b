/*
 * Runs a paged table for its subclasses: refresh and loadMore set pageIndex, and initData sends
 * the request for that page. The reply ends the HUD and the paging views first, then either goes
 * to pageFailed or changes arrTable, calls pageShown and reloads the table. initViews must have
 * run before, because the reply uses myTableView.
 */
#include "activities/draws/older_paged_list.hpp"

#include "activities/draws/draw_look.hpp"
#include "api/requests/tq_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"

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
    nw::draws::addPaging(*myTableView, sharedAs<OlderPagedList>());
    view()->addSubview(myTableView);
}

void OlderPagedList::initData()
{
    TQTool::showHud(view(), "正在加载数据", true);
    // Copied because pageIndex can move while the request is under way. The reply is handled as
    // the page it was asked for.
    const long page = pageIndex;
    // The request may outlive the screen, and a reply to a closed screen is dropped.
    std::weak_ptr<OlderPagedList> weak = sharedAs<OlderPagedList>();
    TQHTTPRequest::post(pageParameters(page), listCall(), "Method",
                        [weak, page](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            TQTool::hideHud(self->view(), true);
                            self->stopRefreshing();
                            if (error || !TQTool::checkData(reply)) {
                                nw::draws::keepFailedPage(self->pageIndex, page);
                                nw::draws::showNetworkFailed(*self);
                                self->pageFailed(page);
                                return;
                            }
                            // Read only after checkData has accepted the reply.
                            const Json& records = reply["data"];
                            if (page == 1)
                                self->arrTable.assign(records.begin(), records.end());
                            else if (!records.empty())
                                self->arrTable.insert(self->arrTable.end(), records.begin(), records.end());
                            else
                                GoldViewAlert::showInfo("已无更多数据", UIColor::blackColor(), self->view(), 0.7);
                            // arrTable is already up to date here, so a subclass can test it for
                            // emptiness. This also runs after a later page without rows.
                            self->pageShown();
                            self->myTableView->reloadData();
                        });
}

void OlderPagedList::refresh()
{
    // The old rows are not cleared here. They stay visible until page 1 arrives and replaces them.
    pageIndex = 1;
    initData();
}

void OlderPagedList::loadMore()
{
    // Must come before initData, which reads the counter: from page 1 a push asks for page 2.
    pageIndex += 1;
    initData();
}

void OlderPagedList::stopRefreshing() { nw::draws::endPaging(*myTableView); }

long OlderPagedList::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(arrTable.size()); }
