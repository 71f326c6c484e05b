/*
 * Shows a report's comments as a paged list with a reply sheet over it. Opening the screen,
 * pulling, retrying and posting a comment all lead to requestData, which fetches on a background
 * queue and hands the reply to pageArrived on the main queue. There the rows and the page counter
 * change together, the table reloads and both loading indicators stop. The report is identified
 * either by str with dicData or by sourceModel, and str wins when it is not empty.
 */
#include "community/reports/detail/hh_report_comment_detail.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "comments/models/record_text.hpp"
#include "comments/views/comment_look.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/list_load_state.hpp"

namespace {

constexpr const char* kCmtsNoComments = "暂无评论";
constexpr double kCmtsSettle = 0.5;
constexpr CGFloat kCmtsBar = 49, kCmtsTop = 20;

// A reply counts as accepted when its "verification" value reads as the integer 1.
bool cmtsVerified(const Json& reply) { return nw::integerValue(nw::objectForKey(reply, "verification")) == 1; }

}  // namespace

namespace nw::reports {

std::shared_ptr<WXDeatilCommentModel> reportComment(const Json& record)
{
    auto model = QJModel::modelOfDictionary<WXDeatilCommentModel>(record);
    // Set before the model is returned, so the frame model that receives it in pageArrived already
    // gets it marked as a report comment.
    model->setIsBaoLiao(true);
    return model;
}

}  // namespace nw::reports

std::string HHReportCommentDetail::reportId() const
{
    // With neither source set the result is an empty id, and requests are still sent with it.
    if (!str.empty()) return str;
    return sourceModel ? sourceModel->sourceid : std::string();
}

// ---- UIViewController

void HHReportCommentDetail::viewDidLoad()
{
    UIViewController::viewDidLoad();
    const CGFloat W = nw::comments::mainWidth(), H = nw::comments::mainHeight();
    auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    pageIndexComment = 1;

    // At a height of 568 the table runs from 20 to 519, which leaves the bottom 49 points for the
    // reply bar.
    pullTableView = UITableView::withStyle<PullTableView>(CGRectMake(0, kCmtsTop, W, H - kCmtsBar - kCmtsTop), UITableViewStylePlain);
    pullTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    pullTableView->setBackgroundColor(UIColor::colorWithRed(236 / 255.0, 236 / 255.0, 236 / 255.0, 1));
    pullTableView->setDataSource(sharedAs<UITableViewDataSource>());
    pullTableView->setDelegate(sharedAs<UITableViewDelegate>());
    pullTableView->setPullDelegate(sharedAs<PullTableViewDelegate>());
    pullTableView->setPullLastRefreshDate(NSDate::date());
    root->addSubview(pullTableView);

    // The controller owns the sheet, so the sheet's callbacks get a weak pointer; a strong one
    // would keep the two alive through each other.
    std::weak_ptr<HHReportCommentDetail> weak = sharedAs<HHReportCommentDetail>();
    commentSheet = nw::comments::OlderCommentSheet::withReplyBar(
        root, nw::weakCall(weak, &HHReportCommentDetail::backLastViewController),
        nw::weakCall(weak, &HHReportCommentDetail::sendReply));
    replyView = commentSheet->replyBar();
    commentView = commentSheet->sheet();
    clearColorView = commentSheet->dimmer();

    // The first load does not come from a pull, so the indicator is switched on by hand;
    // pageArrived switches it off.
    pullTableView->setPullTableIsRefreshing(true);
    requestData(false);
}

// ---- loading

void HHReportCommentDetail::requestData(bool append)
{
    // pageIndexComment is the last page that was taken, not the one being asked for. It moves in
    // pageArrived, so after a failed load of page 3 the next attempt asks for page 3 again.
    const std::int64_t page = append ? pageIndexComment + 1 : 1;
    // Built before leaving the calling thread and copied into the block, so the background work
    // does not read the controller's fields.
    const Json parameters = {{"sourceid", reportId()}, {"pageIndex", std::to_string(page)}, {"pageSize", "10"}};
    std::weak_ptr<HHReportCommentDetail> weak = sharedAs<HHReportCommentDetail>();
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, parameters, append, page] {
        Json reply = TQHTTPRequset::getSourceReply(parameters);
        // The half second is counted from the reply's arrival, not from the request, so even an
        // instant reply leaves the indicator visible for that long. The switch to the main queue
        // is needed because pageArrived touches views.
        dispatch_after(kCmtsSettle, dispatch_get_main_queue(),
                       nw::weakCall(weak, &HHReportCommentDetail::pageArrived, reply, append, page));
    });
}

void HHReportCommentDetail::pageArrived(const Json& reply, bool append, std::int64_t page)
{
    // The verification test comes first, so "data" is looked up only in a reply that passed it. An
    // empty array is still accepted and means no comments, while a missing or non-array "data"
    // counts as a failure.
    const bool accepted = cmtsVerified(reply) && reply.value("data", Json()).is_array();
    if (accepted) {
        std::vector<std::shared_ptr<WXDeatilCommentFrameModel>> rows;
        for (const auto& record : reply["data"]) {
            if (!record.is_object()) continue;
            auto frame = std::make_shared<WXDeatilCommentFrameModel>();
            frame->setWxDeatilCommentDataModel(nw::reports::reportComment(record));
            rows.push_back(frame);
        }
        // A first page replaces the list even when it is empty. A further page counts only if it
        // brought rows: with 10 rows held, a page 2 of 4 gives 14 rows and counter 2, and an empty
        // page 3 leaves both as they are.
        if (!append) {
            pageIndexComment = 1;
            commentModelArray = std::move(rows);
        } else if (!rows.empty()) {
            pageIndexComment = page;
            commentModelArray.insert(commentModelArray.end(), rows.begin(), rows.end());
        }
    } else {
        NSLog("report comments: page %lld failed", static_cast<long long>(page));
    }
    // A failed or empty further page leaves the load state alone, since it says nothing about the
    // rows already shown.
    if (!append) showLoadState(!accepted);
    pullTableView->reloadData();
    pullTableView->setPullTableIsRefreshing(false);
    pullTableView->setPullTableIsLoadingMore(false);
}

void HHReportCommentDetail::showLoadState(bool failed)
{
    // Clearing comes before the check for rows, so an earlier message disappears once comments
    // arrive. After a failed refresh the old rows stay and no message covers them.
    nw::clearListLoadState(reloader, emptyView);
    if (!commentModelArray.empty()) return;
    // Under the header, which keeps the report's title.
    const CGRect table = pullTableView->frame();
    const CGRect area =
        CGRectMake(0, table.origin.y + kHeaderHeight, table.size.width, table.size.height - kHeaderHeight);
    // The retry action loads the first page, which fits because this point is reached with an
    // empty list.
    std::weak_ptr<HHReportCommentDetail> weak = sharedAs<HHReportCommentDetail>();
    nw::showListLoadState(reloader, emptyView, view(), area, failed,
                          nw::weakCall(weak, &HHReportCommentDetail::requestData, false),
                          {40, kCmtsNoComments, replyView});
}

// ---- UITableViewDataSource

long HHReportCommentDetail::numberOfRowsInSection(UITableView&, long)
{
    return static_cast<long>(commentModelArray.size());
}

std::shared_ptr<UITableViewCell> HHReportCommentDetail::cellForRowAtIndexPath(UITableView& tableView,
                                                                              const NSIndexPath& indexPath)
{
    auto cell = WXDetailCommentCell::cellWithTableView(tableView);
    cell->setWxDeatilCommentFrameModel(commentModelArray.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> HHReportCommentDetail::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // The height is read from the row's frame model, so no cell has to be built to answer. As in
    // cellForRowAtIndexPath, at() throws on a row outside the array, so the array and the table
    // must change together, as pageArrived does with reloadData.
    return commentModelArray.at(static_cast<std::size_t>(indexPath.row))->cellHeight;
}

std::optional<CGFloat> HHReportCommentDetail::heightForHeaderInSection(UITableView&, long) { return kHeaderHeight; }

std::shared_ptr<UIView> HHReportCommentDetail::viewForHeaderInSection(UITableView&, long)
{
    return headerViewForTitle();
}

std::shared_ptr<UIView> HHReportCommentDetail::headerViewForTitle()
{
    // Built on first request and then kept, so str, dicData and sourceModel must be filled in
    // before the table first asks; later changes do not reach the header. The title follows the
    // same choice as reportId, while "provideWay" comes from dicData in both cases.
    if (!header_)
        header_ = nw::comments::olderListHeader(!str.empty() ? nw::comments::textOfValue(dicData, "title")
                                                             : (sourceModel ? sourceModel->title : std::string()),
                                                nw::comments::textOfValue(dicData, "provideWay"));
    return header_;
}

// ---- PullTableViewDelegate

void HHReportCommentDetail::pullTableViewDidTriggerRefresh(PullTableView&) { requestData(false); }

void HHReportCommentDetail::pullTableViewDidTriggerLoadMore(PullTableView&) { requestData(true); }

// ---- the sheet

void HHReportCommentDetail::popCommentView() { commentSheet->pop(); }

void HHReportCommentDetail::takeBackCommentView() { commentSheet->takeBack(); }

void HHReportCommentDetail::sendReply()
{
    const std::string text = commentSheet->typedText();
    // Empty text ends here with the sheet's own notice, and nothing is posted.
    if (QJTool::isEmptyString(text)) return commentSheet->sayEmpty();
    std::weak_ptr<HHReportCommentDetail> weak = sharedAs<HHReportCommentDetail>();
    // The callback handed over reloads from page 1, so after it runs the list shrinks back to the
    // first page and further pages have to be pulled again.
    commentSheet->post(&TQHTTPRequset::setSourceCommentAdd, reportId(), text,
                       nw::weakCall(weak, &HHReportCommentDetail::requestData, false));
}

void HHReportCommentDetail::backLastViewController()
{
    // Both indicators are stopped before leaving, since a request may still be running. Without a
    // navigation controller the screen stays where it is.
    pullTableView->setPullTableIsRefreshing(false);
    pullTableView->setPullTableIsLoadingMore(false);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
