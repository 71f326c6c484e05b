/*
 * Shows a paged list of lives whose loading is steered by the pull table's own flags.
 * requestBaoLiaoList reads the loading-more flag to choose between page 1 and the next page, turns
 * the reply's rows into frame models in frames_, and clears both flags when done. The two pull
 * handlers each clear the opposite flag before a request is made. The table methods read count,
 * height and content from frames_, and initViews must come first because the reply uses the table
 * unchecked.
 */
#include "live/lists/rq_live_view_controller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"

namespace {

constexpr const char* kSquareTitle = "直播";
constexpr const char* kSquareSourceType = "5";
constexpr const char* kSquarePageSize = "10";
constexpr CGFloat kSquareBarHeight = 64;

}  // namespace

// ---- the base screen

void RQLiveViewController::initViews()
{
    // Holds the last page taken, not the next one to ask for; requestBaoLiaoList adds the 1.
    pageIndex_ = 1;
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    rebellionTabView = UITableView::withStyle<PullTableView>(
        CGRectMake(0, kSquareBarHeight, screen.width, screen.height - kSquareBarHeight), UITableViewStylePlain);
    rebellionTabView->setDelegate(sharedAs<UITableViewDelegate>());
    rebellionTabView->setDataSource(sharedAs<UITableViewDataSource>());
    // Pull gestures arrive through this separate delegate; row heights and taps go through the
    // ordinary one above.
    rebellionTabView->setPullDelegate(sharedAs<PullTableViewDelegate>());
    rebellionTabView->setPullLastRefreshDate(NSDate::date());
    rebellionTabView->separatorStyle = UITableViewCellSeparatorStyleNone;
    // The divisor is 255.0 because 236 / 255 in integers would be 0 and the background black.
    rebellionTabView->setBackgroundColor(UIColor::colorWithRed(236 / 255.0, 236 / 255.0, 236 / 255.0, 1));
    view()->addSubview(rebellionTabView);
    labelTitle->setText(kSquareTitle);
}

void RQLiveViewController::initData()
{
    // A status of 0 is treated as no network. The check guards only the opening load, as the pull
    // handlers call requestBaoLiaoList without it.
    if (CheckNetwork::checkCurrentNetWorkStatus() == 0) {
        TQTool::showMessage(view());
        return;
    }
    requestBaoLiaoList();
}

void RQLiveViewController::requestBaoLiaoList()
{
    // Read once and copied into the callback, so a flag that changes while the request is under
    // way does not alter how the reply is stored.
    const bool more = rebellionTabView && rebellionTabView->pullTableIsLoadingMore();
    // With pageIndex_ at 3, loading more asks for page 4; in any other case the list starts over
    // at page 1.
    const std::int64_t page = more ? pageIndex_ + 1 : 1;
    const Json parameters = {{"pageIndex", std::to_string(page)}, {"sourcetype", kSquareSourceType}, {"pageSize", kSquarePageSize}};
    std::weak_ptr<RQLiveViewController> weak = sharedAs<RQLiveViewController>();
    TQHTTPRequest::post(parameters, kCall, "Method",
                        [weak, more, page](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        // A reply that outlives the screen is dropped.
        if (!self) return;
        if (!error && TQTool::checkData(reply)) {
            // The new page is built apart and then appended or moved in whole, so frames_ never
            // holds half a page.
            std::vector<std::shared_ptr<ZhiBoFrameModel>> frames;
            for (const auto& row : reply["data"]) {
                auto frame = std::make_shared<ZhiBoFrameModel>();
                frame->setZhiBoModel(ZhiBoModel::withDictionary(row));
                frames.push_back(frame);
            }
            if (more) self->frames_.insert(self->frames_.end(), frames.begin(), frames.end());
            else self->frames_ = std::move(frames);
            // Moves only with an accepted page: if page 4 fails, pageIndex_ stays 3 and the next
            // pull up asks for 4 again. A refresh sets it back to 1.
            self->pageIndex_ = page;
        } else {
            NSLog("Square live list: page %lld did not come", static_cast<long long>(page));
        }
        self->rebellionTabView->reloadData();
        // Both flags are cleared after success and failure alike. A loading-more flag left set
        // would make a later call ask for the next page instead of page 1.
        self->rebellionTabView->setPullTableIsRefreshing(false);
        self->rebellionTabView->setPullTableIsLoadingMore(false);
    });
}

// ---- UITableViewDataSource

long RQLiveViewController::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(frames_.size()); }

std::shared_ptr<UITableViewCell> RQLiveViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                            const NSIndexPath& indexPath)
{
    auto cell = ZhiBoCell::cellWithTableView(tableView);
    // A row beyond frames_ gets a cell that is not filled, and heightForRowAtIndexPath gives it a
    // height of 0.
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < frames_.size())
        cell->setZhiBoFrameModel(frames_[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> RQLiveViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= frames_.size()) return 0;
    return frames_[static_cast<std::size_t>(indexPath.row)]->cellHeight;
}

void RQLiveViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // Done before the range check, so the highlight fades even when no page opens.
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= frames_.size()) return;
    const auto& model = frames_[static_cast<std::size_t>(indexPath.row)]->zhiBoModel();
    // The detail page is made by its registered name and receives the row's record, not the frame
    // model; if the registry gives nothing, the tap ends here.
    auto page = nw::ScreenRegistry::make("ZhiBoDetailVC", {{"zhiBoModel", model->row}});
    if (!page) return;
    page->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

// ---- PullTableViewDelegate

void RQLiveViewController::pullTableViewDidTriggerRefresh(PullTableView&)
{
    // Must precede the request: with the flag still set, a pull down would fetch the next page and
    // append it.
    rebellionTabView->setPullTableIsLoadingMore(false);
    requestBaoLiaoList();
}

void RQLiveViewController::pullTableViewDidTriggerLoadMore(PullTableView&)
{
    rebellionTabView->setPullTableIsRefreshing(false);
    std::weak_ptr<RQLiveViewController> weak = sharedAs<RQLiveViewController>();
    // The loading-more flag is read when the delay ends, not now, so a pull down within that
    // second clears it and the delayed call asks for page 1. The weak reference keeps the wait
    // from holding the screen alive.
    dispatch_after(kLoadMoreDelay, dispatch_get_main_queue(),
                   nw::weakCall(weak, &RQLiveViewController::requestBaoLiaoList));
}
