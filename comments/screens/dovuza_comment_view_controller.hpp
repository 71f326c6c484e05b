#pragma once
// "评论": every comment of one article. Section 0 "热门评论" (the first ten hot comments), section
// 1 "最新评论" (the latest comments, ten a page), each comment with its answers under it and a
// closing row after each section; the latest section's closing row says "已经是最后一条" once an
// empty page came back.
//
// Opened with initWithNewsId (registry: "DOVuzaCommentViewController", {"newsId"}) from the article
// page's count mark, the album page and the government news page. Calls (news data facade):
//   refresh (header, and once on load)  "get.discuss.list" hot page 1, then latest page 1
//   footer                              "get.discuss.list" latest page n + 1
//   like / delete / post                "set.discuss.top" / "set.discuss.del" / "set.discuss.list"
// A failed latest page keeps the page index (the next pull asks for it again) and shows no end
// mark; a failed first page (hot or latest) shows the kit's "网络不给力呀" and keeps the rows.
//
// Tapping a comment or an answer opens the action sheet: "删除评论" for the member's own comment,
// else "回复" and "举报" (the report form through the screen registry). The bar's field opens the
// input sheet for a new comment. Guests comment as "游客". A post shows the gold earned 1 s later.
#include <cstdint>
#include <map>
#include <memory>

#include "comments/models/qj_reply_model.hpp"
#include "comments/screens/comment_actions.hpp"
#include "comments/screens/comment_lists.hpp"
#include "comments/views/dovuza_detail_comment_cell.hpp"
#include "comments/views/qj_back_bar.hpp"
#include "comments/views/qj_comment_view.hpp"
#include "foundation/screens/qj_view_controller_plus.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/controls/qj_action_sheet.hpp"

class DOVuzaCommentViewController : public QJBackViewController,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate,
                                    public QJBackBarDelegate,
                                    public DOVuzaDetailCommentCellDelegate,
                                    public nw::comments::CommentActionsHost,
                                    public QJCommentViewDelegate {
public:
    static constexpr const char* kClassName = "DOVuzaCommentViewController";
    static constexpr std::int64_t kPageSize = 10;

    static std::shared_ptr<DOVuzaCommentViewController> initWithNewsId(std::int64_t newsId);

    // ---- what the screen holds, for tests
    std::int64_t newsId = 0;
    nw::comments::CommentList commentHotNewsArray;
    nw::comments::CommentList commentNewsArray;
    bool isLoadFullHotCommentNews = false;
    bool isLoadFullCommentNews = false;
    std::int64_t pageIndexs = 1;
    nw::comments::CommentViewer user;
    std::map<std::int64_t, int> supportDict;
    std::shared_ptr<QJBackBar> backBar() const { return backBar_.lock(); }
    std::shared_ptr<UITableView> commentNewsTable() const { return commentNewsTable_.lock(); }
    std::shared_ptr<QJCommentView> commentView() const { return commentView_.lock(); }
    std::shared_ptr<UIView> commentCover() const { return commentCover_.lock(); }

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    void willDisplayCell(UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell,
                         const NSIndexPath& indexPath) override;
    // ---- QJBackBarDelegate
    void backBarDidClicked(QJBackBar& bar, long index) override;
    // ---- DOVuzaDetailCommentCellDelegate
    void newsDetailCommentCellDidClicked(std::int64_t commentId, const std::string& nameStr, std::int64_t userId,
                                         const std::shared_ptr<UIView>& view, std::int64_t cellStyle) override;
    // ---- QJActionSheetDelegate
    void didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>& object) override;
    // ---- QJCommentViewDelegate
    void commentViewButtonDidClicked(long index, const std::string& content,
                                     const std::shared_ptr<void>& object) override;
    // ---- nw::comments::CommentActionsHost
    std::int64_t commentNewsId() const override { return newsId; }
    const nw::comments::CommentViewer& commentViewer() const override { return user; }
    std::map<std::int64_t, int>& commentLikes() override { return supportDict; }
    nw::comments::CommentList& hotComments() override { return commentHotNewsArray; }
    nw::comments::CommentList& latestComments() override { return commentNewsArray; }
    std::shared_ptr<UIViewController> commentScreen() override;
    std::shared_ptr<QJCommentView> commentInputSheet() override { return commentView(); }
    void commentsChanged() override;
    void commentPosted() override;

    // ---- the screen's own actions
    void initNews();
    void loadNews();
    void commentSignWith(std::int64_t commentId, const std::string& nameStr, std::int64_t userId, std::int64_t cellStyle);
    void userCommentDelete(std::int64_t commentId);
    void userComment(const std::shared_ptr<QJReplyModel>& target, const std::string& content);
    void userCommentReply(const std::shared_ptr<QJReplyModel>& target, const std::string& content);
    void showGlod(const std::string& gift);

private:
    void loadCommentNewsWithNumber(std::int64_t number, std::int64_t pageIndex);
    std::shared_ptr<nw::comments::CommentActionsHost> actionsHost();
    std::shared_ptr<DOVuzaDetailCommentCell> commentCell(UITableView& tableView, const std::shared_ptr<DOVuzaComment>& comment);
    const nw::comments::CommentList& listOf(long section) const;
    // The comment a row shows; null for a section's closing row.
    std::shared_ptr<DOVuzaComment> commentAt(const NSIndexPath& indexPath) const;
    void keyboardWillChange(const NSNotification& notification);

    std::weak_ptr<QJBackBar> backBar_;
    std::weak_ptr<UITableView> commentNewsTable_;
    std::weak_ptr<QJCommentView> commentView_;
    std::weak_ptr<UIView> commentCover_;
    // The comment row last about to show; a closing row after it hides its bottom line.
    std::weak_ptr<DOVuzaDetailCommentCell> lastCommentCell_;
    // Bumped by every refresh: a page that answers after a newer refresh started is dropped.
    std::uint64_t refreshes_ = 0;
};

namespace nw::comments {
// Registers the comment lists with the screen registry.
void registerCommentScreens();
}  // namespace nw::comments
