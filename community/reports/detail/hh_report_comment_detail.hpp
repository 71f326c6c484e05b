#pragma once
// The comments on one citizen report: the report's title and source as the list's header, its
// comments ten a page ("get.source.reply"; pull down for page 1, pull up for the next), and the
// older bar whose field opens a "写评论" sheet that posts with "set.source.commentadd" (a guest
// as "游客" without a "userid"). Pages are asked off the main thread; their rows reach the list
// 0.5 s later on the main queue.
//
// Route: the comment button of the report detail (registry "HHReportCommentDetail",
// {"sourceModel": the list's record, "str": the id of a jump, "dicData": the detail record}).
// Failures: a first page that fails shows the kit's reload view ("重新加载" asks again) and one
// that comes back empty the empty view "暂无评论"; a later page that fails or is empty keeps the
// rows and the page index. A refused post shows "评论失败", an empty one "请输入评论内容"; the
// sheet keeps the typed text either way.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "comments/views/older_comment_sheet.hpp"
#include "comments/views/wx_detail_comment_cell.hpp"
#include "community/reports/models/report_records.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace nw::reports {
// A report comment: the reply fields ("replyid", "replytime", "replyusername", "replycontent")
// are what the row shows as the comment's id, time, author and text.
std::shared_ptr<WXDeatilCommentModel> reportComment(const Json& record);
}  // namespace nw::reports

class HHReportCommentDetail : public UIViewController,
                              public UITableViewDataSource,
                              public UITableViewDelegate,
                              public PullTableViewDelegate {
public:
    static constexpr const char* kClassName = "HHReportCommentDetail";
    static constexpr CGFloat kHeaderHeight = 80;

    std::shared_ptr<HHSourceModel> sourceModel;
    std::string str;
    Json dicData = Json::object();

    std::int64_t pageIndexComment = 1;
    std::vector<std::shared_ptr<WXDeatilCommentFrameModel>> commentModelArray;

    std::shared_ptr<PullTableView> pullTableView;
    // The bar, the sheet and the dimmer of `commentSheet`.
    std::shared_ptr<nw::comments::OlderCommentSheet> commentSheet;
    std::shared_ptr<TQReplyView> replyView;
    std::shared_ptr<TQCommentView> commentView;
    std::shared_ptr<UIView> clearColorView;
    std::shared_ptr<XTNetReloader> reloader;
    std::shared_ptr<RQNoDataView> emptyView;

    std::string reportId() const;

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    // ---- PullTableViewDelegate
    void pullTableViewDidTriggerRefresh(PullTableView&) override;
    void pullTableViewDidTriggerLoadMore(PullTableView&) override;

    // ---- actions
    // Page 1 (append false) or the next page.
    void requestData(bool append);
    void popCommentView();
    void takeBackCommentView();
    void sendReply();
    void backLastViewController();

private:
    void pageArrived(const Json& reply, bool append, std::int64_t page);
    void showLoadState(bool failed);
    std::shared_ptr<UIView> headerViewForTitle();

    std::shared_ptr<UIView> header_;
};
