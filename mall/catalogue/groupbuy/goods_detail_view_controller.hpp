#pragma once
// The group-buy goods page of the older generation: one offer of a local merchant. Every opener of
// the typed jump "goodsdetail" (the shell's routers, news and column lists, the web pages'
// "gotoanywhere", ad pages) pushes it with `dataDic`, the opener's record of the goods (a jump
// record's "id", a list row's "id" or "connectid", an order row's "OrderItem"); the page pushes
// further copies of itself for the merchant's other offers (with `divDataArray`) and the goods
// others viewed.
//
// Rows, under the page's white bar (back, favourite, share):
//   0  the big picture ("indexpic"; the placeholder only in no-picture mode off Wi-Fi) and, for a
//      flash sale ("ismiaosha" 1) still before its end, the countdown row
//   1  under the price bar (price, market price struck through, the buy button by sale phase:
//      "即将开始", "立即购买", or for an ended sale the grey "已结束" button over it): the name and
//      the intro
//   2  "商家信息" and the merchant card with its call button; "查看其它N家分店信息" with branches
//   3  "购买须知" and the notes      4  "详情描述" and the HTML description, measured to fit
//   5  "N人评价" (hidden without reviews) and the merchant's other group-buys
//   6  "其他人还看了": at most two goods near the phone (not shown when the merchant has exactly
//      one other group-buy)
// Scrolled 150 points and more, a copy of the price bar floats under the bar.
//
// Calls (news API): "get.goods.list" (place 5 near the phone) first, off the main thread; then
// "get.goods.detial" and "get.merchanttuan.list". They run at the start and again at the first
// location fix. A failed detail call shows "网络不给力呀" and keeps what is shown; the other two
// fail silently. Without a goods id nothing is asked and "网络不给力呀" shows.
//
// Actions: the favourite (a member: "set.member.collection" / "set.delete.collection" off the main
// thread; a guest: the login screen), the share panel, the call confirmation (only a number of
// digits, "+", "-" and blanks is dialled), and buying while the sale runs: a guest is asked to log
// in, a member without a bound phone to bind one, else the group-buy order form opens.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mall/catalogue/groupbuy/group_buy_record.hpp"
#include "platform/core/json.hpp"
#include "platform/device/location.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/web/web_view.hpp"

class KWNavigationBar;
class ShareView;

class GoodsDetailViewController : public UIViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public UIWebViewDelegate,
                                  public CLLocationManagerDelegate {
public:
    static constexpr const char* kClassName = "GoodsDetailViewController";
    static constexpr const char* kRemovedNotification = "shanchu";
    static constexpr CGFloat kFloatFrom = 150;

    // ---- set by the opener
    Json dataDic = Json::object();
    // Merchant records; "msid" of the first names the merchant of the other group-buys.
    Json divDataArray;

    // ---- what the page loaded
    // The merchant's other group-buys; null until a reply brought them.
    Json othorTuanDataArray;
    double latitude = 0, longitude = 0;
    CGFloat introLabelHeight = 0, nameLabelHeight = 0;
    std::vector<Json> dataArray;
    std::vector<Json> otherArr1;
    std::vector<Json> otherSeeArr;
    double time2 = 0;
    CGFloat cellHeigh = 0;
    nw::mall::SalePhase phase = nw::mall::SalePhase::ended;

    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<UIWebView> measureView;
    std::shared_ptr<UIView> SuspensionView;
    std::shared_ptr<UIImageView> topImgView;

    // ---- UIViewController
    void viewDidLoad() override;
    int preferredStatusBarStyle() const override { return 0; }

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    // ---- UIWebViewDelegate (the description's measurement)
    void webViewDidFinishLoad(UIWebView& webView) override;

    // ---- CLLocationManagerDelegate
    bool didUpdateLocations(CLLocationManager& manager, const std::vector<CLLocation>& locations) override;

    // ---- the page's own steps
    void refershData();
    void startDingWei();
    void collection();
    void shareGoods();
    void callPhone();
    void goShoping();
    void btnClick();
    // The goods record shown: the first of `dataArray`; null before the first detail reply.
    Json goodsRecord() const;
    // A price bar as the header of section 1 and the floating bar show it.
    std::shared_ptr<UIView> priceView();

private:
    void setUp();
    void detailReply(const Json& reply, bool failed);
    void measureDescription(const Json& record);
    void push(const std::string& className, const Json& arguments, bool animated = true);
    void pushDetail(const Json& record, const Json& merchants);
    void applyCollectionReply(bool removing, const Json& reply);
    std::shared_ptr<CLLocationManager> locationManager_;
    bool located_ = false;
    // The record whose description the hidden web view measures.
    std::string measuring_;
};

namespace nw::mall {
// Registers GoodsDetailViewController ("dataDic", "divDataArray").
void registerGroupBuyScreens();
// Whether a merchant's "tel" may be dialled: digits, "+", "-" and blanks, at least one digit.
bool isDiallable(const std::string& tel);
// Asks "提示" / "<tel>\n确定拨打电话?" and on "确定" dials the number without its blanks.
void askToDial(const std::string& tel);
// Sends the favourite call of the group-buy pages off the main thread (the removing call when
// `removing`, else the adding one) and hands its reply to `apply` on the main thread.
void sendFavourite(Json parameters, bool removing, std::function<void(bool removing, const Json& reply)> apply);
// A favourite removed: the star off, "删除成功" for a moment, the removal noticed, and back to the
// favourites list when the page was opened from it.
void showFavouriteRemoved(UIViewController& page, UIButton& star);
// Puts the picture at `url` into the share panel once it arrives.
void loadSharePicture(const std::shared_ptr<ShareView>& panel, const std::string& url);
}  // namespace nw::mall
