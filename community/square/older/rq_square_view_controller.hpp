#pragma once
// The older square page: one list under its own bar (the title switch "发现" and the scan button)
// that stacks an ad carousel, a paged strip of column icons over the type-list tiles, the
// citizen-report entry and the grid of city services headed "服务", with a draggable shake badge
// floating over it. No screen opens it; the registry has it as "RQSquareViewController".
//
// Calls, each redrawing its part as it answers: "get.ad.list" ("adtype" "appfaxianad", only
// while no ads are held), "get.nextcolumn.list" ("mobilecolumnid" 2), "get.plug.list" and
// "get.mobile.gclist" (POST, page 1 of 10). A pull asks again for all four; the strip is rebuilt
// from each column reply of a pull. The list, the grid and the badge exist only after the first
// answer of services: until then the page shows its bar and "加载中".
//
// Failure: "网络不给力呀"; each part keeps what it showed. A column reply outside a pull while no
// network is up shows the same and leaves the strip as it was. Every reply ends the pull.
#include <memory>
#include <optional>
#include <string>

#include "community/square/older/rq_square_router.hpp"
#include "community/square/older/rq_square_title_view.hpp"
#include "news/legacy/main_news/tq_show_news_image_view.hpp"
#include "platform/core/json.hpp"
#include "platform/net/http.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;

namespace nw::square {
// The page's measures, for the screen in use (W, H, s = H / 568 on screens taller than 480).
struct OlderSquareMetrics {
    // Rows of the tile section by the number of type-list items: 3 or 4 give one, 5 or 6 two.
    static long typeRows(std::size_t items);
    static CGFloat typeRowHeight(std::size_t items, long row);
    // Pages of the column strip: one for up to 4 columns, two up to 8, three beyond.
    static long stripPages(std::size_t columns);
    // A column's width: a third of the screen for exactly three columns, else a quarter.
    static CGFloat columnWidth(std::size_t columns);
    // How far the list's top inset follows the content up (the strip scrolls away until then).
    static CGFloat insetLimit(bool adsHeld, double gridRows);
    // A service button's frame in the grid.
    static CGRect gridButton(std::size_t index);
    // The badge's centre after a drag ends: at the nearer side edge, then, when that leaves it too
    // high or too low, at its rest position.
    static CGPoint dockedCentre(CGPoint centre, CGFloat side);
    static std::optional<CGPoint> restCentre(CGPoint docked, CGFloat side);
};
}  // namespace nw::square

class RQSquareViewController : public UIViewController,
                               public UITableViewDataSource,
                               public UITableViewDelegate,
                               public RQTitleDelegete,
                               public TQShowNewsImageViewDelegate {
public:
    static constexpr const char* kClassName = "RQSquareViewController";
    static constexpr const char* kServices = "服务";
    enum Section : long { kAds = 0, kTiles = 1, kReport = 2, kSections = 3 };

    Json arrBtn = Json::array();
    Json showImageViewMutableArray = Json::array();
    Json channelMutableArray = Json::array();
    Json typeBaseArr = Json::array();
    double arrBtnRowCounts = 0;
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UITableView> squareTableView;
    std::shared_ptr<UIScrollView> headScrollView;
    std::shared_ptr<UIView> headView;
    std::shared_ptr<UIView> scrView;
    std::shared_ptr<UILabel> buttonLabel;
    std::shared_ptr<UIScrollView> scrolView;

    std::shared_ptr<RQSquareTitleView> topTitleView();
    std::shared_ptr<UIButton> editButton();

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, long section) override;
    // ---- UIScrollViewDelegate
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    // ---- RQTitleDelegete
    void TitleSelected(long index) override;
    // ---- TQShowNewsImageViewDelegate
    void tapDictionary(UIView& imageView, const Json& item) override;

    // ---- the page's own actions
    void refreshData();
    void open(const std::optional<nw::square::SquareTarget>& target);
    void tileTapped(long row, long tag);
    void handlePanFrom(const std::shared_ptr<UIGestureRecognizer>& recognizer);

private:
    void getImages();
    void getColumList();
    void initDataCollection();
    void getTypeBase();
    void initTop();
    void initViewsForButton();
    void creatScrollView(const Json& columns);
    void reloadList();
    void endPull();
    void replyArrived();
    // Ends the progress and the pull; false (and the failure toast) for a reply that failed.
    bool acceptReply(const Json& reply, const std::optional<nw::HttpError>& error);
    std::shared_ptr<UIView> band(CGFloat height);

    bool refreshing_ = false;
    std::shared_ptr<RQSquareTitleView> topTitleView_;
    std::shared_ptr<UIButton> editButton_;
};

namespace nw::square {
// Registers the older square page, the local channel page and the scanner page.
void registerOlderSquareScreens();
}  // namespace nw::square
