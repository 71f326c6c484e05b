#pragma once
// What every list of show posts does with its post rows (the feed, the search, the topic page,
// the square's discover page): taps from the post cell, the per-post menu, likes, pins and
// deletes, and the notifications the post detail sends. The owner screen keeps one PostOwner, hands
// it to its post cells as their delegate, and keeps its rows in `rows` (one layout model per row
// of section `section`). The post detail shares the like, pin and delete calls and the pictures.
//
// - The author's menu ("置顶" / "取消置顶", "删除") only for a signed-in member whose id is the
//   post's userid; everybody else, guests included, gets "举报". The member is read when the menu
//   opens.
// - A pin, a delete or a comment delete counts only when the first record's "state" is 1; another
//   state shows its "msg" (a delete without a record "删除出错啦") and changes nothing.
// - The opened post is kept as its record: a notification acts on the row holding that record now,
//   on nothing when it is gone. The row a post was pinned from is clamped to the last row.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "community/posts/cells/qj_shm_cell.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/controls/qj_action_sheet.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

class UINavigationController;
class UIViewController;

namespace nw::posts {

using PostRows = std::vector<std::shared_ptr<QJShmFrameModel>>;

// The signed-in member wrote the post (never a guest).
bool viewerIsAuthor(const QJShmShowme& post);

// The pin toggle on the rows. `row` is the post's row; the post's settop has already been set to
// its new value. `pinnedFrom` is the remembered row a post was last pinned from. Answers the rows
// to reload: none for the whole list.
std::optional<std::size_t> movePin(PostRows& rows, std::size_t row, std::optional<std::size_t>& pinnedFrom);

// The photo browser over the key window with the pictures of a post, from picture `index`.
void showPostPictures(QJShmPictureView& view, long index);
// A like from a post's button: "已经点赞" when the button is already selected; otherwise the
// call, its answer's "msg", and on "state" 1 the post's and the button's counts one up, the
// button selected and then `liked` (when given).
void likePost(const std::shared_ptr<QJShmShowme>& post, const std::shared_ptr<UIButton>& button,
              std::function<void()> liked);
// Deletes the post: "删除成功" and `deleted` after an accepted answer, else its "msg" or "删除出错啦".
// The answer is dropped once `owner` is gone.
void sendPostDelete(std::weak_ptr<const void> owner, std::int64_t postId, std::function<void()> deleted);
// Pins or unpins the post: `pinned` after an accepted answer (the caller turns the post's mark),
// the answer's "msg" after a refused one; nothing without an answer or once `owner` is gone.
void sendPostPin(std::weak_ptr<const void> owner, std::int64_t postId, std::function<void()> pinned);
// The question "确定删除这条我秀吗？" with "确定" and "取消" in the posts' blue; "确定" runs `confirmed`.
void askToDeletePost(std::function<void()> confirmed);

// The table of a show screen: plain, at `frame`, without separators, on "#f4f4f4", not scrolled
// to the top by a status-bar tap, the screen its data source and delegate; pulled down it runs the
// screen's initData, pulled up its loadData. It is added to the screen's view.
template <class Screen>
std::shared_ptr<UITableView> addShowTable(const std::shared_ptr<Screen>& screen, CGRect frame)
{
    auto table = UITableView::withStyle(frame, UITableViewStylePlain);
    table->setDataSource(screen->template sharedAs<UITableViewDataSource>());
    table->setDelegate(screen->template sharedAs<UITableViewDelegate>());
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    table->setBackgroundColor(UIColor::colorWithHexString("#f4f4f4"));
    table->scrollsToTop = false;
    std::weak_ptr<Screen> weak = screen;
    auto& provider = QJRefreshProvider::sharedInstance();
    table->setRefreshHeader(
        provider.headerGifWithTarget(screen->shared_from_this(), "initData", nw::weakCall(weak, &Screen::initData)));
    table->setRefreshFooter(
        provider.footerGifWithTarget(screen->shared_from_this(), "loadData", nw::weakCall(weak, &Screen::loadData)));
    screen->view()->addSubview(table);
    return table;
}

class PostOwner : public QJShmCellDelegate,
                  public QJActionSheetDelegate,
                  public std::enable_shared_from_this<PostOwner> {
public:
    static constexpr const char* kDeleteNotification = "kShowmeDeleteNotification";
    static constexpr const char* kSettopNotification = "kShowmeSettopNotification";
    static constexpr const char* kSupportNotification = "kShowmeSupportNotification";
    static constexpr const char* kCommentNotification = "kShowmeCommentNotification";
    static constexpr const char* kAddNotification = "kShowmeAddNotification";

    ~PostOwner() override;

    PostRows rows;
    long section = 1;
    std::weak_ptr<UITableView> table;
    std::function<std::shared_ptr<UINavigationController>()> navigation;

    // Opens pages through the navigation controller of `screen` (held weakly).
    void navigateWith(const std::shared_ptr<UIViewController>& screen);
    // Starts observing the detail page's notifications (once, when the owner screen is set up).
    void observeDetail();
    // Serves `screen`'s `list`, the posts in section `postSection`: pages open through the screen's
    // navigation and the detail page's notifications are observed.
    void attach(const std::shared_ptr<UIViewController>& screen, const std::shared_ptr<UITableView>& list,
                long postSection);
    // A new post pulls the table back to its first page.
    void refreshOnAdd();

    // A row for each post, its text cut to `limitHeight` lines when above 0.
    void appendPosts(const std::vector<std::shared_ptr<QJShmShowme>>& posts, double limitHeight = 0);
    // A next page of posts: its rows added and the table reloaded, or, with none, `pageIndex` back
    // by one (not below 1); the table's footer stops either way.
    void takeNextPage(std::int64_t& pageIndex, const std::optional<std::vector<std::shared_ptr<QJShmShowme>>>& posts,
                      double limitHeight = 0);
    // The post cell of `row`: `sepHeight` below it, this owner its delegate.
    std::shared_ptr<QJShmCell> postCell(UITableView& tableView, std::size_t row, CGFloat sepHeight);
    // The row's height (0 past the last row).
    CGFloat rowHeight(std::size_t row) const;
    // Topic links react while the owner is on screen.
    void observeLinks(bool on);

    // A tap on a post row: remembers its record and opens its detail.
    void openRow(std::size_t row);
    std::shared_ptr<QJShmShowme> openedPost() const { return opened_.lock(); }
    std::optional<std::size_t> pinnedFrom;
    std::optional<std::size_t> rowOf(const std::shared_ptr<QJShmShowme>& post) const;

    // ---- QJShmCellDelegate
    void shmShowmeCellIconDidClick(const std::shared_ptr<QJShmShowme>& post) override;
    void shmShowmeCellMenuDidClick(QJShmCell& cell, const std::shared_ptr<QJShmShowme>& post) override;
    void shmShowmePictureView(QJShmPictureView& view, long index) override;
    void shmShowmeCellSupportDidClick(const std::shared_ptr<QJShmShowme>& post,
                                      const std::shared_ptr<UIButton>& button) override;
    // ---- QJActionSheetDelegate
    void didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>& object) override;

    void togglePin(const std::shared_ptr<QJShmShowme>& post);
    void confirmDelete(const std::shared_ptr<QJShmShowme>& post);
    void deletePost(const std::shared_ptr<QJShmShowme>& post);

private:
    void reload(std::optional<std::size_t> row);
    void removeRow(std::size_t row);
    void pinChanged(const std::shared_ptr<QJShmShowme>& post);

    std::weak_ptr<QJShmShowme> opened_;
    bool observing_ = false;
    bool observingLinks_ = false;
    int linkToken_ = 0;
};

}  // namespace nw::posts
