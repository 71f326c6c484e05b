/*
 * Keeps a table of posts and its row models in step with what the member and the detail page do.
 * attach ties the owner to a screen and a table; from then on cell and menu callbacks send likes,
 * pins and deletes, and notifications report changes made on the detail page. Pins and deletes
 * from either side look the row up by the post's record when the answer or notification arrives.
 * Callbacks hold the owner weakly, so a std::shared_ptr must own it before its observing or
 * request methods run. The free functions cover request and dialog steps that need no list.
 */
#include "community/posts/feed/post_owner.hpp"

#include <algorithm>

#include "api/session/member_session.hpp"
#include "community/posts/data/qj_shm_data.hpp"
#include "community/posts/feed/qj_shm_jump_manager.hpp"
#include "community/posts/cells/show_look.hpp"
#include "foundation/tools/counts.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/photo_browser.hpp"
#include "ui-kit/alerts/qj_alert_view.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/load_state_views.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {

constexpr const char* kMenuCancel = "取消";
constexpr const char* kMenuPin = "置顶";
constexpr const char* kMenuUnpin = "取消置顶";
constexpr const char* kMenuDelete = "删除";
constexpr const char* kMenuReport = "举报";
constexpr const char* kOwnerLiked = "已经点赞";
constexpr const char* kOwnerLikeFailed = "点赞出错了";
constexpr const char* kOwnerDeleteFailed = "删除出错啦";
constexpr const char* kOwnerDeleted = "删除成功";
constexpr const char* kOwnerDeleteQuestion = "确定删除这条我秀吗？";
constexpr const char* kOwnerConfirm = "确定";
constexpr const char* kOwnerAlertBlue = "#2595e3";
constexpr double kMenuItemHeight = 60, kMenuBand = 10;

// What a menu was opened for: whose menu and which post.
struct MenuTarget {
    bool author = false;
    // Weak, so an open menu does not keep a dropped post alive; didClickedItem does nothing once
    // it is gone.
    std::weak_ptr<QJShmShowme> post;
};

}  // namespace

namespace nw::posts {

bool viewerIsAuthor(const QJShmShowme& post)
{
    if (!QJUser::isLogin()) return false;
    const std::string id = QJUser::share()->userid;
    return !id.empty() && nw::integerValue(id) == post.userid;
}

std::optional<std::size_t> movePin(PostRows& rows, std::size_t row, std::optional<std::size_t>& pinnedFrom)
{
    if (rows.empty()) return std::nullopt;
    row = std::min(row, rows.size() - 1);
    auto post = rows[row]->model();
    if (post && post->settop != 0) {
        // Example with rows A, B, C and C pinned at row 2: pinnedFrom becomes 2 and the rows
        // become C, A, B. If the viewer wrote C, A's settop is cleared and A moves to row 2,
        // giving C, B, A, so the two have changed places.
        pinnedFrom = row;
        auto moved = rows[row];
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(row));
        rows.insert(rows.begin(), moved);
        auto top = rows.front()->model();
        // Row 0 is left out because the post was already on top, so rows[1] is not a former top
        // post.
        if (row != 0 && rows.size() > 1 && top && top->settop == 1 && viewerIsAuthor(*top)) {
            // The post that was on top before loses its mark and takes the pinned post's place.
            auto former = rows[1];
            if (auto formerPost = former->model()) formerPost->settop = 0;
            rows.erase(rows.begin() + 1);
            // The erase leaves one row fewer, so the largest possible row, size - 1, is now the
            // end position and still valid for insert.
            rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(row), former);
        }
        return std::nullopt;
    }
    // An unpin moves the front row, not `row`, back to the remembered place. With pinnedFrom 2, C,
    // B, A becomes B, A, C; if only two rows are left, 2 is clamped to 1.
    if (pinnedFrom && *pinnedFrom != 0) {
        const std::size_t back = std::min(*pinnedFrom, rows.size() - 1);
        auto moved = rows.front();
        rows.erase(rows.begin());
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(back), moved);
        return std::nullopt;
    }
    // Without a remembered place, or with place 0, the order stands and only the post's own row
    // needs redrawing.
    return row;
}

void showPostPictures(QJShmPictureView& view, long index)
{
    std::vector<nw::PhotoBrowserPhoto> photos;
    for (long at = 0; at < view.totalCount(); ++at) {
        auto photo = nw::PhotoBrowserPhoto::photoWithURL(view.pics()[static_cast<std::size_t>(at)]);
        photo.sourceView = view.imageViewAt(at);
        photos.push_back(std::move(photo));
    }
    if (photos.empty()) return;
    auto browser = nw::PhotoBrowser::withPhotos(std::move(photos));
    browser->setCurrentPhotoIndex(static_cast<std::size_t>(std::max<long>(index, 0)));
    browser->showInKeyWindow();
}

void likePost(const std::shared_ptr<QJShmShowme>& post, const std::shared_ptr<UIButton>& button,
              std::function<void()> liked)
{
    if (!post || !button) return;
    if (button->selected()) return QJNetworkHUD::showError(kOwnerLiked);
    QJNetworkHUD::showHud();
    std::weak_ptr<UIButton> weakButton = button;
    // The post is held strongly so that its count is updated even if the list has dropped it; the
    // button is held weakly because its cell may be gone when the answer comes.
    QJShmData::shmShowmeSupportWithId(post->sourceid, [post, weakButton, liked = std::move(liked)](auto records) {
        QJNetworkHUD::hideHud();
        if (!records || records->empty()) return QJNetworkHUD::showError(kOwnerLikeFailed);
        const auto& answer = *records->front();
        QJNetworkHUD::showError(answer.msg);
        if (answer.state != 1) return;
        post->praisecount = nw::saturatingAdd<std::int64_t>(post->praisecount, 1);
        post->isparised = 1;
        if (auto shown = weakButton.lock()) {
            // The button counts up from its own title, so "12" becomes "13"; saturatingAdd keeps a
            // count at the type's maximum from overflowing.
            shown->setTitle(std::to_string(nw::saturatingAdd<std::int64_t>(nw::integerValue(shown->currentTitle()), 1)),
                            UIControlStateNormal);
            shown->setSelected(true);
        }
        if (liked) liked();
    });
}

void sendPostDelete(std::weak_ptr<const void> owner, std::int64_t postId, std::function<void()> deleted)
{
    QJNetworkHUD::showHud();
    QJShmData::shmShowmeDeleteWithId(postId, [owner = std::move(owner), deleted = std::move(deleted)](auto records) {
        QJNetworkHUD::hideHud();
        if (owner.expired()) return;
        if (!records || records->empty()) return QJNetworkHUD::showError(kOwnerDeleteFailed);
        const auto& answer = *records->front();
        if (answer.state != 1) return QJNetworkHUD::showError(answer.msg.empty() ? kOwnerDeleteFailed : answer.msg);
        QJNetworkHUD::showError(kOwnerDeleted);
        // Called without a null test, so callers must pass a real function; an empty std::function
        // would throw here.
        deleted();
    });
}

void sendPostPin(std::weak_ptr<const void> owner, std::int64_t postId, std::function<void()> pinned)
{
    QJNetworkHUD::showHud();
    QJShmData::shmShowmeSettopWithId(postId, [owner = std::move(owner), pinned = std::move(pinned)](auto records) {
        QJNetworkHUD::hideHud();
        if (owner.expired() || !records || records->empty()) return;
        const auto& answer = *records->front();
        if (answer.state != 1) return QJNetworkHUD::showError(answer.msg);
        pinned();
    });
}

void askToDeletePost(std::function<void()> confirmed)
{
    auto alert = QJAlertView::initWithIcon(std::nullopt, std::nullopt, kOwnerDeleteQuestion, kOwnerConfirm, kMenuCancel,
                                           [confirmed = std::move(confirmed)](long index) {
                                               // Index 0 is the confirm button; any other index
                                               // does nothing here.
                                               if (index == 0 && confirmed) confirmed();
                                           });
    alert->animateType = 1;
    alert->setMessageTextAlignment(1);
    alert->buttonSeparator = true;
    alert->setCancelTitleBackgroundColor(UIColor::clearColor());
    alert->setConfirmTitleBackgroundColor(UIColor::clearColor());
    alert->setCancelTitleColor(UIColor::colorWithHexString(kOwnerAlertBlue));
    alert->setConfirmTitleColor(UIColor::colorWithHexString(kOwnerAlertBlue));
    alert->insetForLeftAndRight = nw::posts::scaledW(30);
    alert->marginForTopAndBottom = nw::posts::scaledH(30);
    alert->marginJustApplyMessage = true;
    alert->setCancelTitleFontSize(16);
    alert->setConfirmTitleFontSize(16);
    alert->show();
}

// Observers are registered by address, so the ones added under `this` are removed before that
// address can be reused.
PostOwner::~PostOwner() { NSNotificationCenter::defaultCenter().removeObserver(this); }

void PostOwner::navigateWith(const std::shared_ptr<UIViewController>& screen)
{
    std::weak_ptr<UIViewController> weak = screen;
    // The screen owns this owner, so a strong reference here would keep both alive. The navigation
    // controller is looked up at each call because a screen may be attached before it is pushed.
    navigation = [weak]() -> std::shared_ptr<UINavigationController> {
        auto shown = weak.lock();
        return shown ? shown->navigationController() : nullptr;
    };
}

void PostOwner::refreshOnAdd()
{
    std::weak_ptr<PostOwner> weak = shared_from_this();
    // Keeps no flag as observeDetail does, so call it once per owner. The table is looked up when
    // the notification comes, not now.
    NSNotificationCenter::defaultCenter().addObserver(
        this,
        [weak](const NSNotification&) {
            auto self = weak.lock();
            if (!self) return;
            if (auto list = self->table.lock(); list && list->refreshHeader()) list->refreshHeader()->beginRefreshing();
        },
        kAddNotification);
}

void PostOwner::appendPosts(const std::vector<std::shared_ptr<QJShmShowme>>& posts, double limitHeight)
{
    for (const auto& post : posts) {
        auto frame = std::make_shared<QJShmFrameModel>();
        if (limitHeight > 0) frame->limitHeight = limitHeight;
        frame->setModel(post);
        rows.push_back(frame);
    }
}

void PostOwner::takeNextPage(std::int64_t& pageIndex,
                             const std::optional<std::vector<std::shared_ptr<QJShmShowme>>>& posts, double limitHeight)
{
    auto list = table.lock();
    if (posts && !posts->empty()) {
        appendPosts(*posts, limitHeight);
        if (list) list->reloadData();
    } else {
        // Assumes the caller raised the index for this request, and steps it back so that the next
        // pull asks for the same page again: 3 becomes 2, while 1 stays 1.
        pageIndex = std::max<std::int64_t>(pageIndex - 1, 1);
    }
    if (list && list->refreshFooter()) list->refreshFooter()->endRefreshing();
}

std::shared_ptr<QJShmCell> PostOwner::postCell(UITableView& tableView, std::size_t row, CGFloat sepHeight)
{
    auto cell = QJShmCell::cellWithTableView(tableView);
    cell->sepHeight = sepHeight;
    cell->delegate = std::static_pointer_cast<QJShmCellDelegate>(shared_from_this());
    if (row < rows.size()) cell->setModel(rows[row]);
    return cell;
}

CGFloat PostOwner::rowHeight(std::size_t row) const { return row < rows.size() ? rows[row]->cellHeight : 0; }

void PostOwner::attach(const std::shared_ptr<UIViewController>& screen, const std::shared_ptr<UITableView>& list,
                       long postSection)
{
    section = postSection;
    navigateWith(screen);
    table = list;
    // Registers only once, so attach can be called again for another table: the observers read
    // `table` and `section` when they run.
    observeDetail();
}

void PostOwner::observeDetail()
{
    if (observing_) return;
    observing_ = true;
    std::weak_ptr<PostOwner> weak = shared_from_this();
    // An observer that hands the opened post's row, while the post is still listed, to `act`.
    const auto onOpenedRow = [weak](auto act) {
        return [weak, act](const NSNotification&) {
            auto self = weak.lock();
            if (!self) return;
            if (auto row = self->rowOf(self->openedPost())) act(*self, *row);
        };
    };
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(
        this, onOpenedRow([](PostOwner& owner, std::size_t row) { owner.removeRow(row); }), kDeleteNotification);
    // Takes the post instead of a row, as pinChanged finds the row itself. The record's settop
    // must already be turned when this arrives, because movePin reads it to tell a pin from an
    // unpin.
    center.addObserver(
        this,
        [weak](const NSNotification&) {
            if (auto self = weak.lock()) self->pinChanged(self->openedPost());
        },
        kSettopNotification);
    for (const char* name : {kSupportNotification, kCommentNotification})
        center.addObserver(this, onOpenedRow([](PostOwner& owner, std::size_t row) { owner.reload(row); }), name);
}

void PostOwner::observeLinks(bool on)
{
    auto& center = NSNotificationCenter::defaultCenter();
    // The link observation has an identity of its own so that the detail's stay.
    const void* identity = &linkToken_;
    if (!on) {
        center.removeObserver(identity);
        observingLinks_ = false;
        return;
    }
    // Keeps repeated calls with true from registering a second observer, which would open a tapped
    // link twice.
    if (observingLinks_) return;
    observingLinks_ = true;
    std::weak_ptr<PostOwner> weak = shared_from_this();
    center.addObserver(
        identity,
        [weak](const NSNotification& notification) {
            auto self = weak.lock();
            auto item = QJLinkLabelItem::fromNotification(notification);
            if (self && item && self->navigation) QJShmJumpManager::jumpWithVc(self->navigation(), item, 4);
        },
        "kLinkItemLinkDidSelectedNotification");
}

std::optional<std::size_t> PostOwner::rowOf(const std::shared_ptr<QJShmShowme>& post) const
{
    if (!post) return std::nullopt;
    // Compares record pointers, not ids: the same post fetched again as a new record is not found.
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (rows[row]->model() == post) return row;
    return std::nullopt;
}

void PostOwner::openRow(std::size_t row)
{
    if (row >= rows.size()) return;
    auto post = rows[row]->model();
    // Set before the jump so that notifications from the detail page find it. The reference is
    // weak, so it empties once the last holder of the record lets go.
    opened_ = post;
    if (navigation) QJShmJumpManager::jumpWithVc(navigation(), post, 1);
}

void PostOwner::reload(std::optional<std::size_t> row)
{
    auto list = table.lock();
    if (!list) return;
    if (row)
        list->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<long>(*row), section)},
                                     UITableViewRowAnimationAutomatic);
    else
        list->reloadSections({section}, UITableViewRowAnimationAutomatic);
}

void PostOwner::removeRow(std::size_t row)
{
    if (row >= rows.size()) return;
    // The rows shrink before the table is told, because UITableView checks its data source's count
    // against the deletion and raises an exception when they disagree.
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(row));
    if (auto list = table.lock())
        list->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<long>(row), section)},
                                     UITableViewRowAnimationAutomatic);
}

void PostOwner::pinChanged(const std::shared_ptr<QJShmShowme>& post)
{
    auto row = rowOf(post);
    if (!row) return;
    reload(movePin(rows, *row, pinnedFrom));
}

// ---- QJShmCellDelegate

void PostOwner::shmShowmeCellIconDidClick(const std::shared_ptr<QJShmShowme>& post)
{
    if (post && navigation) QJShmJumpManager::jumpWithVc(navigation(), post, 2);
}

void PostOwner::shmShowmeCellMenuDidClick(QJShmCell&, const std::shared_ptr<QJShmShowme>& post)
{
    if (!post) return;
    auto target = std::make_shared<MenuTarget>();
    target->author = viewerIsAuthor(*post);
    target->post = post;
    auto sheet = target->author ? QJActionSheet::make(std::nullopt, kMenuCancel, post->settop ? kMenuUnpin : kMenuPin,
                                                      {kMenuDelete}, target)
                                : QJActionSheet::make(std::nullopt, kMenuCancel, kMenuReport, {}, target);
    sheet->delegate = std::static_pointer_cast<QJActionSheetDelegate>(shared_from_this());
    sheet->itemHeight = kMenuItemHeight;
    sheet->itemFont = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 20 : 18);
    sheet->destItemColor = UIColor::blackColor();
    sheet->separHieght = kMenuBand;
    sheet->show();
}

void PostOwner::shmShowmePictureView(QJShmPictureView& view, long index) { showPostPictures(view, index); }

void PostOwner::shmShowmeCellSupportDidClick(const std::shared_ptr<QJShmShowme>& post,
                                             const std::shared_ptr<UIButton>& button)
{
    likePost(post, button, nullptr);
}

// ---- QJActionSheetDelegate

void PostOwner::didClickedItem(QJActionSheet&, long index, const std::shared_ptr<void>& object)
{
    // The cast is unchecked: each sheet that has this owner as its delegate must carry a
    // MenuTarget.
    auto target = std::static_pointer_cast<MenuTarget>(object);
    auto post = target ? target->post.lock() : nullptr;
    if (!post || index < 1) return;
    if (!target->author) {
        if (navigation) QJShmJumpManager::jumpWithVc(navigation(), post, 3);
        return;
    }
    // Index 1 is delete and 2 is the pin item, although the pin text is handed to the sheet first.
    // Adding or moving items may change these numbers.
    if (index == 1)
        confirmDelete(post);
    else if (index == 2)
        togglePin(post);
}

void PostOwner::togglePin(const std::shared_ptr<QJShmShowme>& post)
{
    std::weak_ptr<PostOwner> weak = shared_from_this();
    sendPostPin(weak, post->sourceid, [weak, post] {
        auto self = weak.lock();
        if (!self) return;
        // Turned only after an accepted answer, and before pinChanged, since movePin decides by
        // the new value; the other way round a pin would be handled as an unpin.
        post->settop = post->settop ? 0 : 1;
        self->pinChanged(post);
    });
}

void PostOwner::confirmDelete(const std::shared_ptr<QJShmShowme>& post)
{
    std::weak_ptr<PostOwner> weak = shared_from_this();
    std::weak_ptr<QJShmShowme> weakPost = post;
    askToDeletePost([weak, weakPost] {
        auto self = weak.lock();
        auto target = weakPost.lock();
        if (self && target) self->deletePost(target);
    });
}

void PostOwner::deletePost(const std::shared_ptr<QJShmShowme>& post)
{
    std::weak_ptr<PostOwner> weak = shared_from_this();
    sendPostDelete(weak, post->sourceid, [weak, post] {
        auto self = weak.lock();
        if (!self) return;
        // The row is searched for now, not when the request was sent, since other changes may have
        // shifted it; a post no longer listed needs no removal.
        if (auto row = self->rowOf(post)) self->removeRow(*row);
    });
}

}  // namespace nw::posts
