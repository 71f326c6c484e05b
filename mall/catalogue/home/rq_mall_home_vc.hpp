#pragma once
// "首页", the mall's home tab: the first page of the mall that the "商城" tab presents.
//
//   header     banner carousel ("get.ad.list" adtype AppMallIndexFocusAd) over the shortcuts
//              "抢红包", "优惠券", "限时购", "抱成团"
//   section 0  the centre ad (AppMallIndexCenterAd): height 0 without one
//   section 1  "热卖单品": RQHotCell with the hot goods ("get.goods.list" place 1)
//   section 2  "全球好货": one RQGoodsCell per global ad (AppMallIndexGlobalAd) with goods 3r..3r+2
//              of place 2 (placeholders when the goods do not reach)
//   section 3  "地方特产": the same with AppMallIndexLocalAd and place 3
//   section 4  "特色推荐": two tiles a row, place 4 paged ("pageindex", "pagesize" "10")
//
// The eight calls go out at once on the mall API; each accepted reply replaces its list and reloads
// the table (the banner only rebuilds the carousel). A failed or rejected reply changes nothing and
// says nothing. The recommended reply, whatever it is, stops the pull controls and removes the
// loading picture that covers the mall (its tab bar too) from set-up on. A pull-down asks for all
// eight again from page 1; a pull-up asks for the next page, and the page number moves on only
// when that page's reply was accepted (an empty page counts), so a failed page is asked for again.
//
// Taps: ads by the mall ad jump rule; goods open RQWMallDetailsVC; "抢红包" and "优惠券" open
// RobRedViewController and GetCouponViewController for members, the login screen for guests;
// "限时购" and "抱成团" the web goods lists (RQMallDetailsVC "discountlist" and "grouplist"); the
// bar's search button RQMallSearchVC; the back button dismisses the whole mall. Screens that are
// not registered open nothing.
#include <memory>
#include <string>
#include <vector>

#include "mall/catalogue/home/base_grouped_table_vc.hpp"
#include "mall/catalogue/home/rq_mall_home_cells.hpp"
#include "platform/core/json.hpp"
#include "ui-kit/carousels/picture_carousel.hpp"
#include "ui-kit/lists/load_state_views.hpp"

class RQMallHomeVC : public BaseGroupedTableVc,
                     public CellDelegate,
                     public WMallDetailsDelegate,
                     public WButtonDelegate {
public:
    enum Section : long { kCenterAd, kHotGoods, kGlobal, kLocal, kRecommend, kSections };
    static constexpr double kMinimalHeight = 0.0000001;

    std::shared_ptr<nw::PictureCarousel> cyclicImg;
    std::shared_ptr<RQWButton> shortcuts;
    std::vector<std::string> arrHeadTitle;
    std::shared_ptr<RQLoadingView> loadAnimotion;
    long page = 1;
    std::vector<Json> arrFocusAd, arrCenterAd, arrHotGoods, arrGlobalAd, arrGlobalGoods, arrLocalAd, arrLocalGoods;
    // The recommended goods of every page loaded, in page order.
    std::vector<Json> recommended;

    // ---- UIViewController
    void viewDidLoad() override;
    void initViews() override;
    void initData() override;
    void leftBarClicked() override;
    void btnRightClicked() override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- the views' reports
    using BaseGroupedTableVc::btnClicked;
    void btnClicked(const std::shared_ptr<UIButton>& button, const std::shared_ptr<BaseCell>& cell) override;
    void controlClicked(const std::shared_ptr<UIControl>&, const std::shared_ptr<BaseCell>&) override {}
    void btnClickedForGoodsDetails(const Json& row) override;
    void btnClickedWButton(const std::shared_ptr<UIButton>& button) override;
    void cyclicImageTapped(long index);

    // ---- the page's own actions
    void initDataForFocusAd();
    void initDataForCenterAd();
    void initDataForHotGoods();
    void initDataForGlobalAd();
    void initDataForGlobalGoods();
    void initDataForLocalAd();
    void initDataForLocalGoods();
    void initDataForSpecialRecommend();
    void loadNewData();
    void loadMoreData();
    void pushAdDetails(const Json& adRow);
    void openGoods(const Json& row);

private:
    using ListSetter = std::vector<Json> RQMallHomeVC::*;
    void loadList(const std::string& method, const Json& parameters, ListSetter list, bool reload);
    void loadRecommendPage(long pageIndex);
    std::shared_ptr<UIViewController> navigationRoot();
};
