#pragma once
// "支付成功": the page after an older group-buy order is paid (pushed by the order confirmation
// with the order record and the goods record). It shows the order number, the goods' purchase
// information ("purchaseinfo"), "查看订单" (a new older order list) and "继续逛逛" (the group-buy
// goods list, through the registry), and at most two recommended goods ("get.goods.list" with
// "place" 5, asked once off the main thread behind a HUD; a failed reply leaves the list empty),
// each opening its goods page. Its back button returns to the first screen of the stack.
#include <memory>
#include <vector>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"

class OrderSucessViewController : public BaseViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "OrderSucessViewController";
    static constexpr long kOrdersTag = 100, kGoodsTag = 101;

    Json dataDic = Json::object();
    Json dataDic1 = Json::object();
    std::vector<Json> dataArr;

    std::shared_ptr<UITableView> tableviewDefault;
    std::shared_ptr<UILabel> numberLabel, nameLabel;
    std::shared_ptr<UIButton> btnLeftNew;

    // ---- BaseViewController
    void initViews() override;
    void initData() override;
    void leftBarClicked() override;
    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 80; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- the page's own actions
    void btnClick(long tag);
    void refreshData();

private:
    void recommended(const Json& reply);
};
