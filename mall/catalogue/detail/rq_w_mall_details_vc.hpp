#pragma once
// The native goods detail page, opened with a goods id (`goodId`) from the mall's tiles, rows and
// "goodsdetail" ads, and from a cart row. Two pages side by side under the bar's tabs:
//
//   "详情"  picture carousel, name, introduction, price (red) beside the struck-through former
//          price, freight ("运费：包邮" for isdelivery 1), "已售…"; then the row "选择产品规格", a
//          one-review preview ("商品评价", "查看全部评价") or "暂无评价", and the HTML description
//   "评价"  the reviews, "全部评论" or "有图", paged by pulling (page 1 by a pull-down), or the empty
//          view "暂无评价"
//
// Calls (mall API): "get.goods.detial" {goodsid, siteid, userid for a member} once, and
// "get.goods.comment" {goodsid, pageindex, pagesize 10, isimg} for the filter and page. The loading
// picture covers the page below the bar until the description has loaded. A detail request that
// fails, is rejected or brings no record replaces it by the kit's reload view, whose button asks
// again. A failed review page changes nothing and is asked for again by the next pull-up; an empty
// page still counts.
//
// The bottom bar: favourite (40, "set.goods.collection"), cart (41, members: RQMallShopCartVC with
// its back button), "加入购物车" (42) and "立即购买" (43) open the options picker; its foot
// buttons add to the phone's cart (toast "成功加入购物车", the badge counts units) or buy at once
// (WMVerifyOrderViewController with one line). Guests get the login screen instead of any purchase
// or the cart. The bar's right button shares the goods once the record is there.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app-kit/share/share_strips.hpp"
#include "mall/catalogue/cart/mall_cart_store.hpp"
#include "mall/catalogue/detail/rq_attribute_view.hpp"
#include "mall/catalogue/detail/rq_mall_details_model.hpp"
#include "foundation/screens/base_screens.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/web/web_view.hpp"
#include "ui-kit/carousels/picture_carousel.hpp"
#include "ui-kit/lists/load_state_views.hpp"

class RQWMallDetailsVC : public BaseMallViewController,
                         public UITableViewDataSource,
                         public UITableViewDelegate,
                         public UIWebViewDelegate,
                         public WAttributeViewDelegate,
                         public XXSharePopDelagate {
public:
    static constexpr const char* kClassName = "RQWMallDetailsVC";
    static constexpr long kFavouriteTag = 40, kCartTag = 41, kAddTag = 42, kBuyTag = 43;
    static constexpr const char* kAddedToast = "成功加入购物车";

    std::int64_t goodId = 0;
    void setGoodId(std::int64_t id) { goodId = id; }

    std::shared_ptr<RQMallDetailsModel> model;
    long currentPage = 0, currentComment = 0, isImg = 0;
    long page = 1;
    std::vector<Json> arrComment;
    std::shared_ptr<RQAttributeView> attView;
    std::vector<Json> cartMuArr;
    std::string shareImg;

    std::shared_ptr<UIScrollView> scrView;
    std::shared_ptr<UITableView> tableDetails, tableComment;
    std::shared_ptr<RQNoDataView> NoView;
    std::shared_ptr<nw::PictureCarousel> cyclicImg;
    std::shared_ptr<UILabel> labTitle, labDetails, labDisPrice, labPrice, labSellNum, labFreight;
    std::shared_ptr<UIView> line, imgPriceLine;
    std::shared_ptr<UIButton> btnDetails, btnComment, btnAllComments, btnWithPictures;
    std::shared_ptr<UIButton> btnCartNum;
    std::shared_ptr<UIView> headView, footerView;
    std::shared_ptr<UIWebView> webDetails;
    std::shared_ptr<RQLoadingView> loadAnimotion;
    std::shared_ptr<XTNetReloader> reloader;
    std::shared_ptr<UIControl> bgView;
    std::shared_ptr<XXSharePop> sharePop;
    // The bottom bar (built in code under the interface file's names).
    std::shared_ptr<UIView> bottomBar;
    std::shared_ptr<UIImageView> imgCollect, imgCart;
    std::shared_ptr<UIView> cartView;

    // ---- UIViewController
    void viewDidLoad() override;
    void initViews() override;
    void initData() override;
    void viewWillDisappear(bool animated) override;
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
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UIWebViewDelegate
    // The description stays: what its page starts itself (a script's location, a frame) is refused.
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType navigationType) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    // ---- WAttributeViewDelegate
    void btnClickedForBuyGoods(const std::shared_ptr<UIButton>& button) override;
    // ---- XXSharePopDelagate
    bool shareClose() override;

    // ---- the page's own actions
    void initDataForGoodsDetail();
    void initDataForGoodsComment();
    void refreshGoodsDetails();
    void btnClickedForDetails(const std::shared_ptr<UIButton>& button);
    void btnClickedForComment(const std::shared_ptr<UIButton>& button);
    void btnClickedForLookAllComment();
    void loadNewData();
    void loadMoreData();
    void btnClickedForGoodsDetails(const std::shared_ptr<UIButton>& button);
    void CheckAppIsLogin(long kind);
    void addGoodsToCart();
    void buyGoodsNow();
    void bgViewClickedDismissShare();
    void openPicker(long mode);

private:
    void makeTabs();
    void makePages();
    void makeHead();
    void makeBottomBar();
    void showBadge(std::int64_t units);
    void showLoadFailure();
    void relayoutHead();
    void moveToPage(long index);
    void requestComments(long pageIndex);
    nw::mall::cart::NewItem chosenItem() const;
    // A reviews page was answered; "重新加载" asks for the reviews again until one is.
    bool commentsAnswered_ = false;
};
