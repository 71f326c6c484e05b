#pragma once
// One good of the gold mall: picture, price in gold with the exchange button, name, introduction,
// purchase notes and the HTML description. Shop mode (from the gold mall's tiles) exchanges;
// exchange-detail mode (`strType` "1", from the member's exchanges and the exchange result) adds
// the exchange code and shows "已兑换".
//
// Registry "GoldDetailsViewController" {"dataDic", "strType", "strID", "ISFamilyDetail",
// "ISFamilyMainAcc", "isHomeAccountMaster", "intShare"}. Calls: "get.goods.detial" {"goodid",
// "userid", "picwidth" "640", "picheight" "300"} under "正在加载数据" (a failed load shows the
// kit's reload view); the exchange of an undelivered good "set.order.create" {"userid",
// "products", "deliverycode" "0"} off the main thread under "正在兑换...", which takes the page's
// touches. A delivered good goes on to the exchange order "确认订单".
//
// The button: "已抢光" (no stock), "金币不足" (too little own or family gold), "家庭账户专享" (a
// family good for a member outside any family), "已兑换" (exchange-detail mode), else "立即兑换".
#include <memory>
#include <string>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/web/web_view.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace nw::gold {

// What the price row's button says and whether it takes taps.
struct ExchangeButtonState {
    std::string title;
    bool enabled = true;
};
// `priceNum` and `homeGold` are the stored balances; `role` the member's family role.
ExchangeButtonState exchangeButtonState(const Json& goods, bool familyGood, bool exchangeDetail, long role,
                                        std::int64_t priceNum, std::int64_t homeGold);

// The exchange's "products": one piece of the good, its id written so that a quote or backslash
// in it stays inside its text.
std::string exchangeProducts(const Json& goodsId);

// The exchange reply: what the page does with it.
enum class ExchangeOutcome { Failed, Nothing, Success, Refused };
ExchangeOutcome exchangeOutcome(const Json& reply);
// Shows an exchange reply on `screen`: a failure alerts "订单提交失败", a refusal toasts its "msg"
// for 0.6 s, an empty list shows nothing; a success reloads the member's gold and opens the
// exchange's page with the order record, the good's name and id and the `extra` arguments.
void showExchangeReply(UIViewController& screen, const Json& reply, const Json& goods,
                       const Json& extra = Json::object());

// Runs "set.order.create" off the main thread and hands the reply to `done` on the main queue;
// the "正在兑换..." indicator covers `view` meanwhile.
void sendExchange(const Json& parameters, const std::shared_ptr<UIView>& view, std::function<void(const Json&)> done);

}  // namespace nw::gold

// The price row.
class MyGoodsCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void show(const Json& goods, bool family, const nw::gold::ExchangeButtonState& state);

    std::shared_ptr<UILabel> PriceLabel;
    std::shared_ptr<UIButton> buyBtn;
    std::shared_ptr<UIImageView> coin;
};

class GoldDetailsViewController : public BaseMallViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public UIWebViewDelegate {
public:
    static constexpr const char* kClassName = "GoldDetailsViewController";

    Json dataDic = Json::object();
    std::string strType, strID;
    bool ISFamilyDetail = false, ISFamilyMainAcc = false;
    long isHomeAccountMaster = 0, intShare = 0;

    Json reply = Json::object();
    Json goods = Json::array();
    CGFloat descriptionHeight = 0;
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<UIWebView> measurer;
    std::shared_ptr<XTNetReloader> reloader;

    bool exchangeDetail() const { return strType == "1"; }

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- BaseMallViewController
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
    // ---- UIWebViewDelegate
    void webViewDidFinishLoad(UIWebView& webView) override;

    // ---- the page's own actions
    void buyClicked();

private:
    void load();
    void measureDescription();
    const Json& record() const;
    void confirmExchange();
    void exchangeAnswered(const Json& orderReply);
    std::shared_ptr<UITableViewCell> textRow(UITableView& table, const std::string& title, const std::string& mark);
    bool exchanging_ = false;
};

// "兑换结果": the good and the exchange code, "查看订单" (the good in exchange-detail mode) and
// "继续兑换" (back to the gold mall home). Registry "ConvertViewController" {"dataDic" (the
// exchange's first record), "name", "strID", "ISFamilyDetail", "ISFamilyMainAcc"}.
class ConvertViewController : public BaseMallViewController {
public:
    static constexpr const char* kClassName = "ConvertViewController";
    Json dataDic = Json::object();
    std::string name, strID;
    bool ISFamilyDetail = false, ISFamilyMainAcc = false;

    void viewDidLoad() override;
    void initViews() override;
    void showOrder();
    void continueExchange();
};

namespace nw::gold {
// Pops to the lowest gold mall home on the stack; false when there is none.
bool popToGoldMall(const std::shared_ptr<UINavigationController>& navigation);
void registerGoldDetailScreens();
}  // namespace nw::gold
