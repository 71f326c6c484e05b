#pragma once
// The comments of a source item (a little-reporter post or a citizen report): its title and time
// as a header, its comments ten a page ("get.source.reply"; pull down for page 1, pull up for the
// next), and an older bar whose field opens a "写评论" sheet that posts with
// "set.interact.commentadd" (guests as "游客"). Requests run off the main thread; their results
// are applied on the main queue. A failed page keeps the page index, so the next pull asks for it
// again, and keeps the rows (a failed first page shows the kit's "网络不给力呀"). On leaving, the item's comment count becomes the "total" of the last
// first page when the server gave one.
//
// Opened from the post detail pages with the item (registry: "CommentDetailVC",
// {"otherCellDataModel": {"sourceid", "title", "addtime", "commentcount"}}).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "comments/models/source_item.hpp"
#include "comments/views/older_comment_sheet.hpp"
#include "comments/views/wx_detail_comment_cell.hpp"
#include "platform/ui/view_controller.hpp"

class CommentDetailVC : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "CommentDetailVC";
    static constexpr CGFloat kHeaderHeight = 80;

    std::shared_ptr<nw::comments::SourceItem> otherCellDataModel;
    std::int64_t pageIndexComment = 1;
    std::vector<std::shared_ptr<WXDeatilCommentFrameModel>> commentModelArray;

    std::shared_ptr<UITableView> tableView() const { return table_; }
    // Made with the view.
    std::shared_ptr<TQReplyView> replyView() const { return sheet_ ? sheet_->replyBar() : nullptr; }
    std::shared_ptr<TQCommentView> commentView() const { return sheet_ ? sheet_->sheet() : nullptr; }

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    // ---- table
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;

    // ---- actions
    // Page 1 (append false) or the next page.
    void loadPage(bool append);
    void popCommentView();
    void takeBackCommentView();
    void sendReply();

private:
    void pageArrived(const Json& reply, bool append, std::int64_t page);
    void back();
    std::shared_ptr<UIView> headerViewForTitle();

    std::shared_ptr<UITableView> table_;
    std::shared_ptr<nw::comments::OlderCommentSheet> sheet_;
    std::shared_ptr<UIView> header_;
    std::optional<std::int32_t> total_;
};

namespace nw::comments {
void registerSourceCommentScreens();
}  // namespace nw::comments
