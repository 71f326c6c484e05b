/*
 * Runs a paged table of lives whose shared state is paging: loadData sends the request built from
 * it, the reply passes through apply, and the table methods read the resulting rows. Opening,
 * pulling and returning from a room all end in loadData, which differs only by its more flag.
 * initViews has to run before initData, since it resets the paging and creates the table that
 * replies reload. Rows stay as raw JSON here; the cell turns them into a record when it is filled.
 */
#include "live/lists/rq_live_list_controller.hpp"

#include "api/requests/h_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "live/lists/rq_live_list_cell.hpp"
#include "live/room/rq_live_list_detail_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/gif_refreshers.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {

constexpr const char* kListTitle = "直播";
constexpr const char* kListLoading = "加载中";
constexpr const char* kListBackImage = "fanhui";
constexpr const char* kListListColor = "#f4f4f4";
constexpr CGFloat kListBarHeight = 64;

}  // namespace

namespace nw::live {

bool LiveListPaging::apply(bool more, const Json& reply, const std::optional<nw::HttpError>& error)
{
    // Tested before anything is touched, so rows and off always change together or not at all.
    if (error || !TQTool::checkData(reply)) return false;
    const Json& data = reply["data"];
    if (more) {
        liveArr.insert(liveArr.end(), data.begin(), data.end());
        // Advances only after the page was taken: with off at 2, an accepted page 2 makes it 3,
        // while a refused one leaves 2 to be asked for again.
        off += 1;
    } else {
        liveArr.assign(data.begin(), data.end());
        // Set outright, not counted up: a refresh may arrive when off is already 4, and since the
        // rows are then just page 1, the next pull up must ask for page 2.
        off = 2;
    }
    return true;
}

}  // namespace nw::live

RQLiveListController::~RQLiveListController()
{
    // The observer was registered under this object's address, so the entry must go when the
    // object does.
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

// ---- the base screen

void RQLiveListController::initViews()
{
    // Back to no rows, off 1 and ten a page, should the views be set up again.
    paging = {};
    // The notification center keeps the callback. A strong reference in it would keep the screen
    // alive, and the destructor that removes the observer would never run.
    std::weak_ptr<RQLiveListController> weak = sharedAs<RQLiveListController>();
    NSNotificationCenter::defaultCenter().addObserver(this, nw::weakCall(weak, &RQLiveListController::refersh),
                                                      RQLiveListDetailController::kBackRefreshNotification);
    for (auto state : {UIControlStateNormal, UIControlStateHighlighted, UIControlStateSelected})
        btnLeft->setImage(UIImage::imageNamed(kListBackImage), state);
    labelTitle->setText(kListTitle);
    initMainView();
    // Above the list and the bar until the first reply.
    TQTool::showHud(view(), kListLoading, true);
}

void RQLiveListController::initData() { loadData(false); }

void RQLiveListController::viewDidLayoutSubviews()
{
    BaseViewController::viewDidLayoutSubviews();
    // Nothing to set until initMainView has made the table.
    if (liveTableView) {
        liveTableView->separatorInset = UIEdgeInsetsZero;
        liveTableView->layoutMargins = UIEdgeInsetsZero;
    }
}

void RQLiveListController::initMainView()
{
    // Keeps a repeated call from laying a second table over the first.
    if (liveTableView) return;
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // The list fills the screen below the 64 point bar: on a 568 point screen it is 504 high.
    liveTableView = UITableView::withStyle(CGRectMake(0, kListBarHeight, screen.width, screen.height - kListBarHeight),
                                           UITableViewStylePlain);
    liveTableView->setDataSource(sharedAs<UITableViewDataSource>());
    liveTableView->setDelegate(sharedAs<UITableViewDelegate>());
    liveTableView->showsVerticalScrollIndicator = false;
    liveTableView->setBackgroundColor(UIColor::colorWithHexString(kListListColor));
    std::weak_ptr<RQLiveListController> weak = sharedAs<RQLiveListController>();
    nw::addGifRefreshers(*liveTableView, shared_from_this(), "refreshData",
                         nw::weakCall(weak, &RQLiveListController::refreshData), "loadMoreData",
                         nw::weakCall(weak, &RQLiveListController::loadMoreData));
    view()->addSubview(liveTableView);
}

// ---- loading

void RQLiveListController::loadData(bool more)
{
    std::weak_ptr<RQLiveListController> weak = sharedAs<RQLiveListController>();
    // The page number is fixed at this moment from paging, and more is copied into the callback so
    // that the reply is applied the way it was asked for.
    HHTTPRequest::postParameters(paging.parameters(more), kCall,
                                 [weak, more](const Json& reply, const std::optional<nw::HttpError>& error) {
        // The screen may be gone when the reply arrives, and then it is dropped. Otherwise self
        // keeps the controller alive to the end of the callback.
        auto self = weak.lock();
        if (!self) return;
        // Comes before the result is judged, so the early return of a failed load cannot leave a
        // spinner running.
        self->endLoading();
        if (!self->paging.apply(more, reply, error)) {
            NSLog("Live list: page %s did not come", more ? "after the first" : "1");
            // Only a first page reports its failure on screen; a later one is just logged.
            if (!more) TQTool::showMessage(self->view());
            return;
        }
        // Must follow apply, because the table asks for its row count from paging.liveArr.
        if (self->liveTableView) self->liveTableView->reloadData();
    });
}

void RQLiveListController::refreshData() { loadData(false); }

void RQLiveListController::loadMoreData() { loadData(true); }

void RQLiveListController::refersh()
{
    // The header's own refreshData action is relied on to send the request, so nothing is loaded
    // directly in this branch; without a table or header, refreshData is called instead.
    if (liveTableView && liveTableView->refreshHeader()) liveTableView->refreshHeader()->beginRefreshing();
    else refreshData();
}

void RQLiveListController::endLoading()
{
    TQTool::hideHud(view(), true);
    if (!liveTableView) return;
    // Any load may end here, so both controls are looked at, and one that is absent or idle is
    // left alone.
    for (const auto& control : {liveTableView->refreshHeader(), liveTableView->refreshFooter()})
        if (control && control->isRefreshing()) control->endRefreshing();
}

// ---- UITableViewDataSource

long RQLiveListController::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(paging.liveArr.size()); }

std::shared_ptr<UITableViewCell> RQLiveListController::cellForRowAtIndexPath(UITableView& tableView,
                                                                            const NSIndexPath& indexPath)
{
    auto cell = RQLiveListCell::cellWithTableView(tableView);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    // An index outside the current rows leaves the cell unfilled instead of reading past the
    // vector.
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < paging.liveArr.size())
        cell->refershCell(paging.liveArr[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> RQLiveListController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return RQLiveListCell::heightFor(UIScreen::mainScreen()->bounds().size.height);
}

void RQLiveListController::willDisplayCell(UITableView&, const std::shared_ptr<UITableViewCell>& cell, const NSIndexPath&)
{
    // Cells carry an inset and margins of their own; these are cleared along with the table's in
    // viewDidLayoutSubviews so that separators run from edge to edge.
    cell->separatorInset = UIEdgeInsetsZero;
    cell->layoutMargins = UIEdgeInsetsZero;
}

void RQLiveListController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= paging.liveArr.size()) return;
    const Json& row = paging.liveArr[static_cast<std::size_t>(indexPath.row)];
    auto room = UIViewController::make<RQLiveListDetailController>();
    // The id is read from the raw row and turned into text, whatever its JSON type. A missing or
    // null id becomes "", and the room is still opened.
    const Json* id = nw::objectForKey(row, "LiveID");
    room->liveID = id && !id->is_null() ? nw::description(id) : "";
    // Has to be set before the push, which is when the navigation controller reads it.
    room->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(room, true);
}
