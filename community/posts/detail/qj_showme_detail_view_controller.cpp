/*
 * Runs the detail page as a table of three sections whose rows are computed from showData,
 * supportData and commentNewsArray, so a change to the page means changing those lists and then
 * reloading. Loading fills them in order: the post, its likers, its comments. Taps come in through
 * delegate methods, which either jump to another screen or open an action sheet or the comment
 * sheet; the object handed to a sheet comes back with the choice and tells the handler what it was
 * opened for. Server callbacks hold the screen weakly, and after a successful change they update
 * the local records and post a notification.
 */
#include "community/posts/detail/qj_showme_detail_view_controller.hpp"

#include <algorithm>

#include "comments/screens/comment_actions.hpp"
#include "community/posts/cells/show_look.hpp"
#include "community/posts/data/qj_shm_data.hpp"
#include "community/posts/feed/post_owner.hpp"
#include "community/posts/feed/qj_shm_jump_manager.hpp"
#include "community/posts/feed/record_screen.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/counts.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/load_state_views.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {

constexpr CGFloat kDetailBar = 64, kDetailCommentBar = 49, kDetailSheetHeight = 180, kDetailCoverAlpha = 0.3;
// The no-comment row must stay taller than 175, where the label of QJShmNoCommentCell ends (155 +
// 20); 215 leaves 40 points below it.
constexpr CGFloat kDetailClosingRow = 40, kDetailNoCommentRow = 215;
constexpr double kDetailHudLimit = 3.0, kDetailGoldDelay = 1.0;
constexpr long kDetailPost = 0, kDetailLikers = 1, kDetailComments = 2;
constexpr const char* kDetailEnd = "已经是最后一条";
constexpr const char* kDetailEndColor = "#EEEEEE";
constexpr const char* kDetailEmptyComment = "评论内容不能为空";
constexpr const char* kDetailCommented = "评论成功";
constexpr const char* kDetailReplied = "回复成功";
constexpr const char* kDetailCommentDeleted = "评论删除成功";

// The sheet's object: what its menu was opened for.
struct DetailMenu {
    // Selects which other field counts: author when true, target when false. didClickedItem
    // branches on it before it reads either one.
    bool forPost = false;
    bool author = false;
    std::shared_ptr<QJReplyModel> target;
};

void postNotification(const char* name, const Json& userInfo = nullptr)
{
    NSNotification notification;
    notification.name = name;
    notification.userInfo = userInfo;
    NSNotificationCenter::defaultCenter().postNotification(notification);
}

std::shared_ptr<QJActionSheet> styledSheet(std::shared_ptr<QJActionSheet> sheet)
{
    sheet->itemHeight = 60;
    sheet->itemFont = nw::posts::showFont(20, 18);
    sheet->destItemColor = UIColor::blackColor();
    sheet->separHieght = 10;
    return sheet;
}

}  // namespace

std::shared_ptr<QJShowmeDetailViewController>
QJShowmeDetailViewController::initWithModel(const std::shared_ptr<QJShmShowme>& model)
{
    auto screen = UIViewController::make<QJShowmeDetailViewController>();
    screen->model = model;
    screen->hidesBottomBarWhenPushed = true;
    return screen;
}

std::shared_ptr<QJShowmeDetailViewController> QJShowmeDetailViewController::initWithId(std::int64_t postId)
{
    auto screen = UIViewController::make<QJShowmeDetailViewController>();
    // An id of 1 or more makes firstLoad fetch the post; initWithModel leaves Id at 0, so its
    // record is shown at once.
    screen->Id = postId;
    screen->hidesBottomBarWhenPushed = true;
    return screen;
}

// ---- UIViewController

void QJShowmeDetailViewController::viewDidLoad()
{
    QJShowmeDetailBaseViewController::viewDidLoad();
    // The viewer is read once here and then used to recognise his own comments and to build the
    // likes and comments he adds, so a later change of account is not picked up by this instance.
    user = nw::comments::CommentViewer::current();
    supportLoad = false;
    auto root = view();
    const CGFloat W = nw::posts::screenW(), H = nw::posts::screenH(), V = root->bounds().size.height;
    auto bar = QJBackBar::make(CGRectMake(0, V - kDetailCommentBar, W, kDetailCommentBar), 1);
    bar->delegate = sharedAs<QJBackBarDelegate>();
    root->addSubview(bar);
    backBar_ = bar;

    // On a 568-point screen the table is 455 high and runs from 64 to 519, which leaves the last
    // 49 points to the comment bar.
    auto table =
        UITableView::withStyle(CGRectMake(0, kDetailBar, W, H - kDetailBar - kDetailCommentBar), UITableViewStylePlain);
    table->setDataSource(sharedAs<UITableViewDataSource>());
    table->setDelegate(sharedAs<UITableViewDelegate>());
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    table->setBackgroundColor(UIColor::whiteColor());
    std::weak_ptr<QJShowmeDetailViewController> weak = sharedAs<QJShowmeDetailViewController>();
    table->setRefreshFooter(QJRefreshProvider::sharedInstance().footerGifWithTarget(
        shared_from_this(), "loadMore", nw::weakCall(weak, &QJShowmeDetailViewController::loadMoreComments)));
    root->addSubview(table);
    // The member is weak and the root view keeps the table alive. It has to be set before
    // firstLoad, which reloads through tableView() straight away when a model was given.
    tableView_ = table;

    firstLoad();

    // The cover and the comment sheet are added after the bar and the table so that they lie above
    // both. The cover starts hidden and fully transparent, and the sheet starts at y = H, just
    // below the screen, until a keyboard notification brings them in.
    auto cover = UIView::make<UIView>(CGRectMake(0, 0, W, H));
    cover->setBackgroundColor(UIColor::blackColor());
    cover->setAlpha(0);
    cover->setHidden(true);
    root->addSubview(cover);
    commentCover_ = cover;
    auto sheet = UIView::make<QJCommentView>(CGRectMake(0, H, W, kDetailSheetHeight));
    sheet->delegate = sharedAs<QJCommentViewDelegate>();
    root->addSubview(sheet);
    commentView_ = sheet;
}

// Observers are added at each appearance and removed in viewWillDisappear, so the two must stay
// paired: without the removal they would pile up, and a page covered by another would still react
// to the keyboard and to tapped links.
void QJShowmeDetailViewController::viewWillAppear(bool animated)
{
    QJShowmeDetailBaseViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
    std::weak_ptr<QJShowmeDetailViewController> weak = sharedAs<QJShowmeDetailViewController>();
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(
        this,
        [weak](const NSNotification& notification) {
            auto self = weak.lock();
            if (!self) return;
            if (auto sheet = self->commentView())
                sheet->beginShowWith(notification, self->commentCover_.lock(), kDetailCoverAlpha);
        },
        UIKeyboardWillChangeFrameNotification);
    center.addObserver(
        this,
        [weak](const NSNotification& notification) {
            auto self = weak.lock();
            auto item = QJLinkLabelItem::fromNotification(notification);
            if (self && item) QJShmJumpManager::jumpWithVc(self->navigationController(), item, 4);
        },
        "kLinkItemLinkDidSelectedNotification");
}

void QJShowmeDetailViewController::viewWillDisappear(bool animated)
{
    QJShowmeDetailBaseViewController::viewWillDisappear(animated);
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

// ---- loading

void QJShowmeDetailViewController::addPostRow(const std::shared_ptr<QJShmShowme>& post)
{
    auto frame = std::make_shared<QJShmFrameModel>();
    frame->setModel(post);
    showData.push_back(frame);
}

void QJShowmeDetailViewController::firstLoad()
{
    pageIndex = 1;
    showData.clear();
    // A valid Id wins over a model. Without an id the given record itself becomes the row, not a
    // copy, so later changes to its pin state or comment count reach everyone who shares it.
    if (Id < 1 && model) {
        addPostRow(model);
        if (auto table = tableView()) table->reloadData();
        loadRelated(true);
        return;
    }
    // The timer only takes the HUD away; it doesn't cancel the request, so an answer that comes
    // after 3 seconds still fills the page.
    dispatch_after(kDetailHudLimit, dispatch_get_main_queue(), [] { QJNetworkHUD::hideHud(); });
    QJNetworkHUD::showHud();
    std::weak_ptr<QJShowmeDetailViewController> weak = sharedAs<QJShowmeDetailViewController>();
    QJShmData::shmShowmeDetailWithId(Id, [weak](auto posts) {
        QJNetworkHUD::hideHud();
        auto self = weak.lock();
        // On failure or an empty answer model stays null and the table empty. This is why the
        // actions further down test model before they use it.
        if (!self || !posts || posts->empty()) return;
        // Must be set before loadRelated, which takes the post's sourceid from it and returns at
        // once when it is null.
        self->model = posts->front();
        for (const auto& post : *posts) self->addPostRow(post);
        if (auto table = self->tableView()) table->reloadData();
        self->loadRelated(false);
    });
}

// Chains two requests: the comments are asked for only once the likers have answered, and the
// table is reloaded once, after both. A failed request counts as an empty list, so missing likers
// don't stop the comments from loading. Both results replace the old lists instead of adding to
// them.
void QJShowmeDetailViewController::loadRelated(bool withHud)
{
    if (!model) return;
    if (withHud) QJNetworkHUD::showHud();
    std::weak_ptr<QJShowmeDetailViewController> weak = sharedAs<QJShowmeDetailViewController>();
    const std::int64_t postId = model->sourceid;
    QJShmData::shmShowmeSupportListWithId(postId, 1, kLikersPage, [weak, postId](auto likers) {
        auto self = weak.lock();
        if (!self) return;
        // Set even when the likers failed. From here on an empty comment list means "no comments"
        // rather than "not loaded yet", and numberOfRowsInSection may show the row that says so.
        self->supportLoad = true;
        self->supportData = likers.value_or(QJShmData::List<QJShmSupportItem>());
        QJShmData::shmShowmeCommentListWithId(postId, 1, kCommentPage, [weak](auto comments) {
            QJNetworkHUD::hideHud();
            auto self = weak.lock();
            if (!self) return;
            self->commentNewsArray = comments.value_or(QJShmData::List<DOVuzaComment>());
            if (auto table = self->tableView()) table->reloadData();
        });
    });
}

void QJShowmeDetailViewController::loadMoreComments()
{
    if (!model) return;
    // The page is counted up before the request and taken back if nothing comes: from page 3 the
    // footer asks for 4, and after a failure pageIndex is 3 again, so the next pull repeats 4. The
    // lower limit of 1 stands for the page loadRelated fetched.
    pageIndex += 1;
    std::weak_ptr<QJShowmeDetailViewController> weak = sharedAs<QJShowmeDetailViewController>();
    QJShmData::shmShowmeCommentListWithId(model->sourceid, pageIndex, kCommentPage, [weak](auto comments) {
        auto self = weak.lock();
        if (!self) return;
        auto table = self->tableView();
        // The footer is stopped before the result is looked at, so its animation ends after a
        // failure too.
        if (table && table->refreshFooter()) table->refreshFooter()->endRefreshing();
        if (comments && !comments->empty()) {
            QJNetworkHUD::hideHud();
            self->commentNewsArray.insert(self->commentNewsArray.end(), comments->begin(), comments->end());
        } else {
            self->pageIndex = std::max<std::int64_t>(self->pageIndex - 1, 1);
            // Only changes how the closing row looks; loadMoreComments doesn't test it, so another
            // pull still sends a request.
            self->isLoadFullCommentNews = true;
        }
        if (table) table->reloadData();
    });
}

// ---- UITableViewDataSource

long QJShowmeDetailViewController::numberOfSectionsInTableView(UITableView&) { return 3; }

long QJShowmeDetailViewController::numberOfRowsInSection(UITableView&, long section)
{
    if (section == kDetailPost) return static_cast<long>(showData.size());
    if (section == kDetailLikers) return supportData.empty() ? 0 : 1;
    // One row more than there are comments, for the closing row: 10 comments give 11 rows, and row
    // 10 is the closing one. cellForRowAtIndexPath, heightForRowAtIndexPath and willDisplayCell
    // rely on the same count.
    if (!commentNewsArray.empty()) return static_cast<long>(commentNewsArray.size()) + 1;
    return supportLoad ? 1 : 0;
}

std::shared_ptr<UITableViewCell> QJShowmeDetailViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                     const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section == kDetailPost) {
        auto cell = QJShmCell::cellWithTableView(tableView);
        cell->sepHeight = 1.0;
        cell->delegate = sharedAs<QJShmCellDelegate>();
        if (row < showData.size()) cell->setModel(showData[row]);
        return cell;
    }
    if (indexPath.section == kDetailLikers) {
        auto cell = QJShmDetailSupportList::cellWithTableView(tableView);
        cell->delegate = sharedAs<QJShmDetailSupportListDelegate>();
        cell->setDatas(supportData);
        return cell;
    }
    // Has to come before the row tests: with an empty list row 0 is not below the size, so it
    // would be taken for the closing row.
    if (commentNewsArray.empty()) return QJShmNoCommentCell::cellWithTableView(tableView);
    if (row < commentNewsArray.size()) {
        auto cell = DOVuzaDetailCommentCell::cellWithTableView(tableView, 1);
        cell->delegate = sharedAs<DOVuzaDetailCommentCellDelegate>();
        cell->cellStyle = 1;
        cell->setModel(commentNewsArray[row]);
        // Each comment cell starts with its line visible. This undoes the hiding in
        // willDisplayCell when a cell is reused or is no longer the last comment.
        cell->setHideLine(false);
        cell->setHasSupport(false);
        return cell;
    }
    auto closing = DOVuzaDetailCommentMoreCell::cellWithTableView(tableView, "", UIColor::clearColor(), true);
    // The blank look is set first and overwritten only at the end of the list, so text and line
    // have a defined state on both paths.
    closing->textLabel()->setText("");
    closing->setShowLine(false);
    if (isLoadFullCommentNews) {
        closing->textLabel()->setText(kDetailEnd);
        closing->textLabel()->textColor = UIColor::colorWithHexString(kDetailEndColor);
        closing->setShowLine(true);
    }
    return closing;
}

// ---- UITableViewDelegate

std::optional<CGFloat> QJShowmeDetailViewController::heightForRowAtIndexPath(UITableView& tableView,
                                                                             const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section == kDetailPost) return row < showData.size() ? showData[row]->cellHeight : 0;
    if (indexPath.section == kDetailLikers) return QJShmDetailSupportList::rowHeight();
    if (commentNewsArray.empty()) return kDetailNoCommentRow;
    if (row < commentNewsArray.size()) {
        // The height depends on the comment's content, so a cell is built and filled just to be
        // measured. The call goes to this class's own method, not to the table's lookup of the
        // same name, so it also works for rows not on screen. It makes every height query cost a
        // filled cell, and cellForRowAtIndexPath must never ask for a height itself.
        auto cell = std::dynamic_pointer_cast<DOVuzaDetailCommentCell>(cellForRowAtIndexPath(tableView, indexPath));
        return cell ? cell->cellHeight() : 0;
    }
    return kDetailClosingRow;
}

void QJShowmeDetailViewController::willDisplayCell(UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell,
                                                   const NSIndexPath& indexPath)
{
    cell->separatorInset = UIEdgeInsetsZero;
    cell->layoutMargins = UIEdgeInsetsZero;
    if (indexPath.section != kDetailComments || commentNewsArray.empty()) return;
    // Goes on only for the closing row, whose index equals the number of comments. With 10
    // comments, showing row 10 hides the line of row 9, so it doesn't run into the closing row. If
    // the table has no cell for row 9, the cast gives null and nothing is done.
    if (static_cast<std::size_t>(indexPath.row) != commentNewsArray.size() || indexPath.row == 0) return;
    if (auto previous = std::dynamic_pointer_cast<DOVuzaDetailCommentCell>(
            tableView.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(indexPath.row - 1, kDetailComments))))
        previous->setHideLine(true);
}

// ---- QJShmCellDelegate

void QJShowmeDetailViewController::shmShowmeCellIconDidClick(const std::shared_ptr<QJShmShowme>& post)
{
    QJShmJumpManager::jumpWithVc(navigationController(), post, 2);
}

void QJShowmeDetailViewController::shmShowmeCellMenuDidClick(QJShmCell&, const std::shared_ptr<QJShmShowme>& post)
{
    if (!post) return;
    auto menu = std::make_shared<DetailMenu>();
    menu->forPost = true;
    // Authorship is decided when the sheet opens and kept with it, so didClickedItem reads the
    // index against the very buttons that were shown.
    menu->author = nw::posts::viewerIsAuthor(*post);
    auto sheet = menu->author
                     ? QJActionSheet::make(std::nullopt, "取消", post->settop ? "取消置顶" : "置顶", {"删除"}, menu)
                     : QJActionSheet::make(std::nullopt, "取消", "举报", {}, menu);
    sheet->delegate = sharedAs<QJActionSheetDelegate>();
    styledSheet(sheet)->show();
}

void QJShowmeDetailViewController::shmShowmePictureView(QJShmPictureView& view, long index)
{
    nw::posts::showPostPictures(view, index);
}

void QJShowmeDetailViewController::shmShowmeCellSupportDidClick(const std::shared_ptr<QJShmShowme>& post,
                                                                const std::shared_ptr<UIButton>& button)
{
    std::weak_ptr<QJShowmeDetailViewController> weak = sharedAs<QJShowmeDetailViewController>();
    nw::posts::likePost(post, button, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // The viewer's entry is built locally instead of loading the likers again. It goes to the
        // front, so the likers row, which shows the first six, displays it at once.
        auto me = std::make_shared<QJShmSupportItem>();
        me->userid = nw::integerValue(self->user.userid);
        me->userName = self->user.Nolvet;
        me->portrait = self->user.portrait;
        self->supportData.insert(self->supportData.begin(), me);
        // The whole section is reloaded because the first like takes it from no row to one;
        // reloading a row would fail when there is none yet.
        if (auto table = self->tableView()) table->reloadSections({kDetailLikers}, UITableViewRowAnimationNone);
        postNotification(nw::posts::PostOwner::kSupportNotification);
    });
}

// ---- QJShmDetailSupportListDelegate

void QJShowmeDetailViewController::showmeDetailSupportListItemDidClick(const std::shared_ptr<QJShmSupportItem>& liker)
{
    QJShmJumpManager::jumpWithVc(navigationController(), liker, 2);
}

void QJShowmeDetailViewController::showmeDetailSupportListMoreDidClick()
{
    auto nav = navigationController();
    if (!nav || !model) return;
    if (auto likers = nw::ScreenRegistry::make("QJShowmeSupportListViewController", {{"id", model->sourceid}}))
        nav->pushViewController(likers, true);
}

// ---- DOVuzaDetailCommentCellDelegate

void QJShowmeDetailViewController::newsDetailCommentCellDidClicked(std::int64_t commentId, const std::string& nameStr,
                                                                   std::int64_t userId, const std::shared_ptr<UIView>&,
                                                                   std::int64_t cellStyle)
{
    if (cellStyle != 0 && cellStyle != 1) return;
    auto target = std::make_shared<QJReplyModel>();
    target->commentId = commentId;
    target->userNolvet = nameStr;
    target->ishot = cellStyle == 1 ? 1 : 0;
    // Guests share the id -1, so equal ids alone would make every guest the owner of all guest
    // comments. The name test rules that out: a guest gets the reply and report menu even on his
    // own comment.
    const bool own = userId == nw::integerValue(user.userid) && nameStr != nw::comments::kGuestName;
    // 0 marks the viewer's own comment, 1 someone else's. didClickedItem deletes on 0, and
    // sendComment treats any other value as a reply.
    target->state = own ? 0 : 1;
    auto menu = std::make_shared<DetailMenu>();
    menu->target = target;
    auto sheet = own ? QJActionSheet::make(std::nullopt, "取消", "删除评论", {}, menu)
                     : QJActionSheet::make(std::nullopt, "取消", "回复", {"举报"}, menu);
    sheet->delegate = sharedAs<QJActionSheetDelegate>();
    styledSheet(sheet)->showInView(view());
}

void QJShowmeDetailViewController::newsDetailCommentCellIconDidClicked(std::int64_t, const std::string& nameStr,
                                                                       std::int64_t userId,
                                                                       const std::shared_ptr<UIView>&)
{
    // The jump takes a record, not an id, so a liker record is filled with the two values known
    // here; the portrait stays unset.
    auto author = std::make_shared<QJShmSupportItem>();
    author->userid = userId;
    author->userName = nameStr;
    QJShmJumpManager::jumpWithVc(navigationController(), author, 2);
}

// ---- QJBackBarDelegate

void QJShowmeDetailViewController::backBarDidClicked(QJBackBar&, long index)
{
    if (index != 0) return;
    if (auto sheet = commentView()) {
        // An earlier reply may have left its "回复：" text in the field. Clearing it and passing no
        // target makes the next text a top-level comment.
        sheet->setPlaceHolder(std::nullopt);
        sheet->becomeFirstResponder(nullptr);
    }
}

// ---- QJCommentViewDelegate

void QJShowmeDetailViewController::commentViewButtonDidClicked(long index, const std::string& content,
                                                               const std::shared_ptr<void>& object)
{
    if (index == 0) {
        view()->endEditing(true);
        return;
    }
    // The cast is not checked at run time, so becomeFirstResponder may only be given a
    // QJReplyModel or null; null means a comment on the post itself.
    sendComment(std::static_pointer_cast<QJReplyModel>(object), content);
}

// ---- QJActionSheetDelegate

void QJShowmeDetailViewController::didClickedItem(QJActionSheet&, long index, const std::shared_ptr<void>& object)
{
    // Each sheet that has this screen as its delegate must carry a DetailMenu, since the cast
    // can't tell other types apart. The listed buttons count from 1 and the separate main button
    // comes after them: for the author "删除" is 1 and the pin button 2, and on another's comment
    // "举报" is 1 and "回复" 2. A sheet with only the main button gives it 1. Anything below 1 does
    // nothing.
    auto menu = std::static_pointer_cast<DetailMenu>(object);
    if (!menu || index < 1) return;
    if (menu->forPost) {
        if (!menu->author) return QJShmJumpManager::jumpWithVc(navigationController(), model, 3);
        if (index == 2) return togglePin();
        if (index != 1) return;
        std::weak_ptr<QJShowmeDetailViewController> weak = sharedAs<QJShowmeDetailViewController>();
        return nw::posts::askToDeletePost(nw::weakCall(weak, &QJShowmeDetailViewController::deletePost));
    }
    auto target = menu->target;
    if (!target) return;
    // The viewer's own comment offers a single button, so the index needs no further test.
    if (target->state == 0) return deleteComment(target->commentId);
    if (index == 1) return QJShmJumpManager::jumpWithVc(navigationController(), target, 3);
    if (auto sheet = commentView()) {
        sheet->setPlaceHolder("回复：" + target->userNolvet);
        sheet->becomeFirstResponder(target);
    }
}

// ---- actions

void QJShowmeDetailViewController::attachReply(const std::shared_ptr<DOVuzaComment>& reply, std::int64_t targetId)
{
    // Answers are kept one level deep, in the parentcomment list of their top-level comment. If
    // comment 3 holds answer 7, a reply to 3 and a reply to 7 both end up at the end of 3's list.
    // An id found on neither level changes nothing.
    for (const auto& comment : commentNewsArray) {
        if (comment->commentid == targetId) {
            comment->parentcomment.push_back(reply);
            return;
        }
        for (const auto& answer : comment->parentcomment) {
            auto nested = std::dynamic_pointer_cast<DOVuzaComment>(answer);
            if (nested && nested->commentid == targetId) {
                // An answer to an answer joins the top-level comment's answers.
                comment->parentcomment.push_back(reply);
                // Must leave at once: push_back has just changed the list this loop walks over,
                // and its iterators may no longer be valid.
                return;
            }
        }
    }
}

void QJShowmeDetailViewController::sendComment(const std::shared_ptr<QJReplyModel>& target, const std::string& content)
{
    if (!model) return;
    const bool isReply = target && target->state != 0;
    if (!isReply && content.empty()) return QJNetworkHUD::showError(kDetailEmptyComment);
    QJNetworkHUD::showHud();
    std::weak_ptr<QJShowmeDetailViewController> weak = sharedAs<QJShowmeDetailViewController>();
    // 0 tells the server call that the text is for the post and not for another comment.
    const std::int64_t targetId = target ? target->commentId : 0;
    QJShmData::shmShowmeCommentWithId(
        model->sourceid, targetId, content, [weak, isReply, target, targetId, content](auto records) {
            QJNetworkHUD::hideHud();
            auto self = weak.lock();
            if (!self || !records || records->empty()) return;
            const auto answer = records->front();
            // Only 0 means refusal, with the reason in msg. Any other value is the id given to the
            // new comment, so this test has to come before the value is used as an id.
            if (answer->state == 0) return QJNetworkHUD::showError(answer->msg);
            // showError serves as the general short message here, for success as well.
            QJNetworkHUD::showError(isReply ? kDetailReplied : kDetailCommented);
            self->view()->endEditing(true);
            // The server sends the new comment's id as "state".
            auto comment =
                nw::comments::postedComment(self->user, content, answer->state, isReply ? target.get() : nullptr);
            if (isReply) {
                self->attachReply(comment, targetId);
            } else {
                // A new top-level comment goes to the front and becomes row 0, while attachReply
                // puts answers at the end of their list.
                self->commentNewsArray.insert(self->commentNewsArray.begin(), comment);
            }
            self->model->commentcount += 1;
            if (auto table = self->tableView()) table->reloadData();
            postNotification(nw::posts::PostOwner::kCommentNotification);
            // The text is copied out so that the delayed block needs neither the screen nor the
            // records; the message still appears if the page is closed within that second.
            const std::string gift = answer->gift;
            dispatch_after(kDetailGoldDelay, dispatch_get_main_queue(), [gift] { nw::comments::showGoldToast(gift); });
        });
}

void QJShowmeDetailViewController::deleteComment(std::int64_t commentId)
{
    QJNetworkHUD::showHud();
    std::weak_ptr<QJShowmeDetailViewController> weak = sharedAs<QJShowmeDetailViewController>();
    QJShmData::shmShowmeCommentDeleteWithId(commentId, [weak, commentId](auto records) {
        QJNetworkHUD::hideHud();
        auto self = weak.lock();
        if (!self || !records) return;
        // Success is exactly 1 here, unlike in sendComment, where every value but 0 is a success.
        // An empty answer shows an empty message, and a missing one ends without any.
        if (records->empty() || records->front()->state != 1)
            return QJNetworkHUD::showError(records->empty() ? std::string() : records->front()->msg);
        QJNetworkHUD::showError(kDetailCommentDeleted);
        std::int64_t removed = 0;
        removed += static_cast<std::int64_t>(std::erase_if(
            self->commentNewsArray, [commentId](const auto& comment) { return comment->commentid == commentId; }));
        // The id may belong to a comment or to an answer, so both levels are searched. Removing
        // the answer with id 7 from its comment gives removed = 1 and lowers commentcount by 1;
        // the limit keeps the count from going below 0.
        for (auto& comment : self->commentNewsArray)
            removed += static_cast<std::int64_t>(std::erase_if(comment->parentcomment, [commentId](const auto& answer) {
                auto nested = std::dynamic_pointer_cast<DOVuzaComment>(answer);
                return nested && nested->commentid == commentId;
            }));
        if (self->model) self->model->commentcount = std::max<std::int64_t>(self->model->commentcount - removed, 0);
        postNotification(nw::posts::PostOwner::kCommentNotification);
        if (auto table = self->tableView()) table->reloadData();
    });
}

void QJShowmeDetailViewController::togglePin()
{
    if (!model) return;
    std::weak_ptr<QJShowmeDetailViewController> weak = sharedAs<QJShowmeDetailViewController>();
    nw::posts::sendPostPin(weak, model->sourceid, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Flipped before dictionary() is called below, so the notification carries the new pin
        // state. The reload of row 0 relies on the post being the first row, as firstLoad places
        // it.
        self->model->settop = self->model->settop ? 0 : 1;
        if (auto table = self->tableView())
            table->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(0, kDetailPost)},
                                          UITableViewRowAnimationAutomatic);
        postNotification(nw::posts::PostOwner::kSettopNotification, {{"model", self->model->dictionary()}});
    });
}

void QJShowmeDetailViewController::deletePost()
{
    if (!model) return;
    std::weak_ptr<QJShowmeDetailViewController> weak = sharedAs<QJShowmeDetailViewController>();
    nw::posts::sendPostDelete(weak, model->sourceid, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Sent before the page is popped, with the post's fields, so that listeners can find the
        // entry to drop. The locked self keeps the screen alive until this block ends, even if the
        // pop releases it.
        postNotification(nw::posts::PostOwner::kDeleteNotification, {{"model", self->model->dictionary()}});
        if (auto nav = self->navigationController()) nav->popViewControllerAnimated(true);
    });
}

namespace nw::posts {

// Has to run before anything opens the detail page through its registered name; QJShmShowme is the
// record type the page is registered with.
void registerDetailScreens()
{
    registerRecordScreen<QJShowmeDetailViewController, QJShmShowme>();
}

}  // namespace nw::posts
