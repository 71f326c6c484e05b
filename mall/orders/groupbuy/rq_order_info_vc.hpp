#pragma once
// "订单信息", the first step of buying a newer group-buy goods, opened by the goods' detail page with
// the goods record (`infoArray`'s first element): the goods row, the quantity (a stepper up to the
// goods' purchase limit), the bound phone and "合计：" with quantity × sale price. "提交订单" creates
// the order ("set.order.create", news API, under "提交订单...") and on "state" 1 opens the pay way
// with the server's id and amount; a refusal shows its "msg" on the "温馨提示" card. While the
// request runs the button takes no tap. A guest gets the login screen instead.
#include <memory>
#include <optional>
#include <string>

#include "foundation/screens/rq_base_vc.hpp"
#include "mall/catalogue/detail/rq_bottom_buy_view.hpp"
#include "mall/merchants/groupbuy/rq_goods_detail_model.hpp"
#include "mall/orders/groupbuy/group_order_cells.hpp"

class RQOrderInfoVC : public RQBaseVC, public UITableViewDataSource, public RQOtherInfoCellDelegate {
public:
    static constexpr const char* kClassName = "RQOrderInfoVC";

    Json infoArray = Json::array();
    RQGoodsDetailModel model;
    long count = 1;

    std::shared_ptr<UITableView> myTableView();
    std::shared_ptr<RQBottomBuyView> bottomView();

    // The "products" text of the creation call.
    static std::string productsText(const std::string& goodsid, long count);
    // "￥" and quantity × price with two decimals.
    static std::string totalText(const std::string& salePrice, long count);

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfRowsInSection(UITableView&, long) override { return 3; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override
    {
        return indexPath.row == 0 ? RQGoodsInfoCell::kHeight : RQOtherInfoCell::kHeight;
    }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- RQOtherInfoCellDelegate
    void addGoodsNumber(long number) override;
    void cutGoodsNumber(long number) override;

    // ---- the screen's own actions
    void submit();
    void creatOrder();

private:
    std::shared_ptr<UITableView> table_;
    std::shared_ptr<RQBottomBuyView> bottom_;
    bool creating_ = false;
};
