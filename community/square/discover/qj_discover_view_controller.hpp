#pragma once
// "发现": the first page of the square tab (tab 2, inside QJSquareViewController). One table of
// eight sections, top to bottom:
//
//   0 carousel          pictures of "get.news.picture" place 106        QJDisData::disAdvOfTop
//   1 bulletin          two notices a page, next page every 3 s         QJDisData::disBroadcast (place 107)
//   2 columns           the first four discover columns                 QJDisData::disCategory
//   3 "Nearwell精彩"    活动 / 我秀 / 直播                               shown once the columns answered
//   4 "报料"            the report entry                                 shown once the columns answered
//   5 "服务"            seven service tiles and the more tile            QJDisData::disPlugin
//   6 "我秀"            the header of the posts                          shown with posts
//   7 posts             ten a page, text cut to six lines                QJShmData (page 1, footer: next)
//
// Loading (on load and on every pull): the carousel and the bulletin first; once the bulletin
// answered (whatever it brought), the columns, the services and page 1 of the posts at once. Each
// answer reloads the table; the header spins until page 1 of the posts came. Offline every list
// comes from the feed cache (an empty cache leaves only the box and the report entry). An empty
// or failed carousel or bulletin keeps what was shown; a failed column, service or post answer
// keeps its section, any answer (an empty one too) replaces it, except that without network an
// empty one keeps it too. A refresh without network (or whose posts failed) ends with "网络不给力呀"
// over what is kept, or, with nothing to show, the kit's reload view. A next page that comes after
// a newer refresh began is dropped.
//
// Above the table floats the draw badge (an animated GIF), shown once the services answered; it
// docks at the nearer side when dragged and opens the draws. Taps: carousel and bulletin by link
// type (survey, vote, live, prize through DOVuzaJumpManager, else topic, album or article); the
// rest through QJDisJumpManager; posts through PostOwner as in the show feed.
#include <cstdint>
#include <memory>
#include <vector>

#include "community/posts/feed/post_feed_screen.hpp"
#include "community/square/data/qj_dis_data.hpp"
#include "community/square/discover/cells/qj_broadcast_cell.hpp"
#include "community/square/discover/cells/qj_dis_around_cell.hpp"
#include "community/square/discover/cells/qj_dis_column_cell.hpp"
#include "community/square/discover/cells/qj_dis_service_cell.hpp"
#include "foundation/screens/qj_view_controller_plus.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/carousels/qj_swipe_image.hpp"
#include "ui-kit/lists/image_views.hpp"

class XTNetReloader;

// A page of the square that scrolls to its top when the status bar is tapped; the default
// answers nothing.
class QJSquarePage {
public:
    virtual ~QJSquarePage() = default;
    virtual bool scrollToTop() { return false; }
};

class QJDiscoverBaseViewController : public QJViewControllerPlus {
public:
    void viewDidLoad() override;
};

class QJDiscoverViewController : public nw::posts::PostListScreen<QJDiscoverBaseViewController>,
                                 public QJSquarePage,
                                 public UITableViewDataSource,
                                 public UITableViewDelegate,
                                 public QJSwipeImageDelegate,
                                 public QJBroadcastCellDelegate,
                                 public QJDisColumnCellDelegate,
                                 public QJDisAroundCellDelegate,
                                 public QJDisReportCellDelegate,
                                 public QJDisServiceCellDelegate {
public:
    static constexpr const char* kClassName = "QJDiscoverViewController";
    static constexpr std::int64_t kPageSize = 10;
    enum Section : long { kCarousel, kBulletin, kColumns, kAround, kReport, kServices, kShowHeader, kPosts, kSections };

    ~QJDiscoverViewController() override;

    // ---- what the page holds
    std::vector<std::shared_ptr<DOVuzaPicture>> images;
    std::vector<QJBroadcastCell::Page> broadcast;
    std::vector<std::shared_ptr<DOVuzaCategory>> dycolumns;
    bool aroundLoad = false;
    std::vector<std::shared_ptr<QJDisPlugin>> plugin;
    std::int64_t pageIndex = 0;
    const nw::posts::PostRows& showData() const { return owner->rows; }
    std::shared_ptr<QJImageView> imgView() const { return imgView_.lock(); }

    // The bulletin's pages: pairs of notices, an odd last one alone; a single notice stays a plain
    // one-notice list.
    static std::vector<QJBroadcastCell::Page> bulletinPages(const std::vector<std::shared_ptr<DOVuzaPicture>>& notices);
    // Row heights of the fixed sections on the current screen.
    static CGFloat carouselRowHeight();
    static CGFloat carouselViewHeight();

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- QJSquarePage
    bool scrollToTop() override;
    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void willDisplayCell(UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell,
                         const NSIndexPath& indexPath) override;
    // ---- the section cells
    void swipeImageDidClick(long index, const std::shared_ptr<QJSwipeImageModel>& obj) override;
    void broadcastCellItemDidClick(const std::shared_ptr<DOVuzaPicture>& notice) override;
    void disColumnCellItemDidClick(const std::shared_ptr<DOVuzaCategory>& column) override;
    void disAroundCellItemDidClick(long index) override;
    void disReportCellDidClick() override;
    void disServiceCellItemDidClick(const std::shared_ptr<QJDisPlugin>& plugin) override;

    // ---- the page's own actions
    void initData();
    void loadData();
    // A tap on the draw badge.
    void badgeDidClick();

    // The kit's reload view over the table while a refresh without network left nothing to show;
    // null otherwise.
    std::shared_ptr<XTNetReloader> reloader;

private:
    void loadAfterBulletin(std::uint64_t refresh);
    // Whether an answer of the running refresh replaces what is shown: without network an empty
    // answer (the feed cache had no copy) keeps it.
    bool replaces(std::size_t count) const { return count > 0 || !offline_; }
    // The end of a refresh: says that the network failed, over what is kept or with the reload view.
    void refreshEnded(bool failed);
    void makeBadge();
    void reload();
    // The link rules of a carousel picture or a notice.
    void openLink(std::int64_t linktype, std::int64_t articletype, std::int64_t newsid, std::int64_t connectid,
                  const std::string& connecturl, const std::string& title, const std::string& picture);

    std::weak_ptr<QJImageView> imgView_;
    std::uint64_t refreshes_ = 0;
    bool pluginsAnswered_ = false;
    // The running refresh began without network.
    bool offline_ = false;
};

namespace nw::square {
// Registers the square's screens and records; the app calls it at launch.
void registerSquareScreens();
}  // namespace nw::square
