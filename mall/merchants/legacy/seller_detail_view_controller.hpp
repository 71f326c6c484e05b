#pragma once
// The page of one local merchant: one plain table in eight sections under its own white bar (back,
// favourite, share).
//   0  the merchant row (a tap opens the gallery of "pics"), the address (the map "定位"), the
//      opening hours, the telephone (the dial prompt) with "在线订座" when "allowonlineorder" ≥ 1
//   1  the first offer (its category icon and "note"; opens OVPreferentialDetailViewController)
//   2  "ext12": up to two group-buy goods and "查看更多" from three on (GoodsListViewController)
//   3  "ext9": up to three of the merchant's recommendations as tiles
//   4  "%@人评价" (GoodCommentViewController), hidden without reviews
//   5  "ext13": the users' recommendations
//   6  "商家信息": the HTML description ("bewrite"), scripts off and links inert, measured to fit
//   7  "其他人还看了": up to two goods near the phone
//
// Routes: a directory row (`dataDic`), a branch (`otherID`), a "shopdetail" link (`goodID` with
// `strType` "1"), a banner or an ad page's "oc" message (`dataDic`).
//
// Calls (news API, each off the main thread): "get.merchant.detial"; "get.merchanttuan.list",
// "get.merchantcommend.list", "get.merchantreply.list" and "get.userrecommend.list" one after the
// other; "get.goods.list" (place 5 near the phone). They run at the start, again at the first
// location fix and on every pull; a load overtaken by a later one is dropped. A detail reply
// without "data" shows "数据请求失败" and keeps the page; a list reply without "data" keeps that
// list. An empty detail shows no section.
//
// Favourite: a guest gets the login screen; a member adds ("set.member.collection") or removes
// ("set.delete.collection", then "删除成功", the notice "shanchu", back to the favourites list
// when it is on the stack). Share: the older share panel with the name, "url" and the first
// picture.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mall/merchants/legacy/legacy_support.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/web/web_view.hpp"

class KWNavigationBar;
class UIButton;

class SellerDetailViewController : public UIViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public UIWebViewDelegate {
public:
    static constexpr const char* kClassName = "SellerDetailViewController";
    enum Section : long {
        kMerchant,
        kOffer,
        kGroupBuys,
        kRecommends,
        kReviews,
        kUserRecommends,
        kDescription,
        kNearby
    };

    // ---- set by the opener
    Json dataDic;
    std::string goodID, strType, otherID;
    Json getDic;

    // ---- state
    double latitude = 0, longitude = 0;
    std::string merchantId;
    std::vector<Json> detailRecords, tuanList, commendList, replyList, userRecommendList, nearbyGoods;
    std::string reviewCount;
    Json mapDictionary = Json::object();
    CGFloat descriptionHeight = 30;
    bool descriptionLoaded = false;

    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UIButton> shareButton;
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<UIWebView> descriptionView;

    // The merchant record (record 0's "data"); null before the detail reply.
    Json merchant() const;
    // The merchant id of this opening, and whether the detail call carries "userid".
    std::string resolveMerchantId() const;
    // The description page: the two style blocks and "bewrite".
    static std::string descriptionHtml(const std::string& bewrite);

    // ---- UIViewController
    void viewDidLoad() override;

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

    // ---- UIWebViewDelegate
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType type) override;
    void webViewDidFinishLoad(UIWebView& webView) override;

    // ---- the page's own steps
    void reload1();
    void collection();
    void shareGoods();
    void callSellerPhone();
    void callPhone();
    void btnClick();
    bool judgeIsHaveComment() const { return !replyList.empty(); }

private:
    void makeBar();
    void applyDetail(std::uint64_t turn, const Json& reply);
    void applyLists(std::uint64_t turn, const std::vector<Json>& replies);
    void applyCollection(bool removing, const Json& reply);
    std::shared_ptr<UITableViewCell> contactCell(UITableView& table, long row);
    std::shared_ptr<UITableViewCell> titleCell(UITableView& table, const std::string& title, CGFloat lineY);
    nw::merchants::RequestTurns turns_;
    std::shared_ptr<nw::merchants::FirstFix> location_;
    bool pageIsLoading_ = false;
};
