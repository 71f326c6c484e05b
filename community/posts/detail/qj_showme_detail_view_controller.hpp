#pragma once
// "详情": one show post in full, the row of its likers and its comments with their answers, over
// the comment bar. Members and guests ("游客", id -1) like, comment and answer; the signed-in author
// pins, unpins and deletes the post; others report it; a member deletes his own comments and
// answers or reports others'.
//
// Opened by the show router (kind 1, "QJShowmeDetailViewController" {"model"}: the list's own
// record, which this page changes) or by id ({"id"}: fetched first, the HUD hidden after 3.0 s at
// the latest). Calls (QJShmData): the post by id, then likers page 1 (6), then comments page 1
// (10); the footer asks the next comment page, and an empty or failed page marks the end
// ("已经是最后一条"). "还没有评论，快来抢沙发吧" shows only once the likers came. Offline the post and
// its first likers page come from the feed cache, the comments not at all.
//
// Posts "kShowmeSupportNotification", "kShowmeCommentNotification", "kShowmeSettopNotification"
// and "kShowmeDeleteNotification" (these two with {"model": the post's fields}) for the lists.
// The likers arrow opens QJShowmeSupportListViewController.
#include <cstdint>
#include <memory>
#include <vector>

#include "comments/models/dovuza_comment.hpp"
#include "comments/models/qj_reply_model.hpp"
#include "comments/views/dovuza_detail_comment_cell.hpp"
#include "comments/views/qj_back_bar.hpp"
#include "comments/views/qj_comment_view.hpp"
#include "community/posts/cells/qj_shm_cell.hpp"
#include "community/posts/detail/detail_rows.hpp"
#include "community/posts/feed/qj_showme_base_view_controller.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/controls/qj_action_sheet.hpp"

class QJShowmeDetailViewController : public QJShowmeDetailBaseViewController,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate,
                                     public QJShmCellDelegate,
                                     public QJShmDetailSupportListDelegate,
                                     public DOVuzaDetailCommentCellDelegate,
                                     public QJBackBarDelegate,
                                     public QJCommentViewDelegate,
                                     public QJActionSheetDelegate {
public:
    static constexpr const char* kClassName = "QJShowmeDetailViewController";
    static constexpr std::int64_t kLikersPage = 6, kCommentPage = 10;

    static std::shared_ptr<QJShowmeDetailViewController> initWithModel(const std::shared_ptr<QJShmShowme>& model);
    static std::shared_ptr<QJShowmeDetailViewController> initWithId(std::int64_t postId);

    // ---- what the screen holds, for tests
    std::int64_t Id = 0;
    std::shared_ptr<QJShmShowme> model;
    nw::comments::CommentViewer user;
    std::vector<std::shared_ptr<QJShmFrameModel>> showData;
    std::vector<std::shared_ptr<QJShmSupportItem>> supportData;
    bool supportLoad = false;
    std::vector<std::shared_ptr<DOVuzaComment>> commentNewsArray;
    bool isLoadFullCommentNews = false;
    std::int64_t pageIndex = 0;
    std::shared_ptr<UITableView> tableView() const { return tableView_.lock(); }
    std::shared_ptr<QJCommentView> commentView() const { return commentView_.lock(); }

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void willDisplayCell(UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell,
                         const NSIndexPath& indexPath) override;
    // ---- QJShmCellDelegate
    void shmShowmeCellIconDidClick(const std::shared_ptr<QJShmShowme>& post) override;
    void shmShowmeCellMenuDidClick(QJShmCell& cell, const std::shared_ptr<QJShmShowme>& post) override;
    void shmShowmePictureView(QJShmPictureView& view, long index) override;
    void shmShowmeCellSupportDidClick(const std::shared_ptr<QJShmShowme>& post,
                                      const std::shared_ptr<UIButton>& button) override;
    // ---- QJShmDetailSupportListDelegate
    void showmeDetailSupportListItemDidClick(const std::shared_ptr<QJShmSupportItem>& liker) override;
    void showmeDetailSupportListMoreDidClick() override;
    // ---- DOVuzaDetailCommentCellDelegate
    void newsDetailCommentCellDidClicked(std::int64_t commentId, const std::string& nameStr, std::int64_t userId,
                                         const std::shared_ptr<UIView>& view, std::int64_t cellStyle) override;
    void newsDetailCommentCellIconDidClicked(std::int64_t commentId, const std::string& nameStr, std::int64_t userId,
                                             const std::shared_ptr<UIView>& view) override;
    // ---- QJBackBarDelegate
    void backBarDidClicked(QJBackBar& bar, long index) override;
    // ---- QJCommentViewDelegate
    void commentViewButtonDidClicked(long index, const std::string& content,
                                     const std::shared_ptr<void>& object) override;
    // ---- QJActionSheetDelegate
    void didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>& object) override;

    // ---- the screen's own actions
    void loadRelated(bool withHud);
    void loadMoreComments();
    void sendComment(const std::shared_ptr<QJReplyModel>& target, const std::string& content);
    void deleteComment(std::int64_t commentId);
    void togglePin();
    void deletePost();

private:
    void firstLoad();
    void addPostRow(const std::shared_ptr<QJShmShowme>& post);
    void attachReply(const std::shared_ptr<DOVuzaComment>& reply, std::int64_t targetId);
    void showSheet(const std::shared_ptr<QJActionSheet>& sheet);

    std::weak_ptr<UITableView> tableView_;
    std::weak_ptr<QJBackBar> backBar_;
    std::weak_ptr<QJCommentView> commentView_;
    std::weak_ptr<UIView> commentCover_;
};

namespace nw::posts {
void registerDetailScreens();
}  // namespace nw::posts
