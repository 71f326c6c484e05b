#include "mall/orders/older/sure_order_view_controller.hpp"

#include "foundation/models/tq_tool.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"

using nw::older::recordText;

void SureOrderViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    loadPayFrame("确认订单");
}

Json SureOrderViewController::line() const
{
    const Json* lines = nw::objectForKey(dataDic, "OrderItem");
    const Json* first = lines ? nw::objectAtIndex(*lines, 0) : nullptr;
    return first && first->is_object() ? *first : Json::object();
}

long SureOrderViewController::numberOfRowsInSection(UITableView&, long section)
{
    return section == 0 ? 3 : static_cast<long>(payRows.imgArr.size());
}

std::shared_ptr<UITableViewCell> SureOrderViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                const NSIndexPath& indexPath)
{
    if (indexPath.section == 1) return payWayCell(table, indexPath.row);
    const Json goods = line();
    const Json* price = nw::objectForKey(goods, "actualprice");
    const Json* count = nw::objectForKey(goods, "BuyCount");
    switch (indexPath.row) {
    case 0:
        return nw::older::captionRow(table, recordText(goods, "ProductName"),
                                     goods.empty() ? "" : recordText(goods, "actualprice") + "元");
    case 1: return nw::older::captionRow(table, "数量:", recordText(goods, "BuyCount"));
    default:
        return nw::older::captionRow(
            table, "总价:", goods.empty() ? "" : nw::older::totalYuan(price, nw::integerValue(count)), true);
    }
}

std::shared_ptr<UIView> SureOrderViewController::viewForHeaderInSection(UITableView&, long section)
{
    return section == 0 ? nw::older::sectionHeader(kStickyHeader) : nw::older::sectionHeader(50, "选择支付方式");
}

// ---- the screen's own actions

std::string SureOrderViewController::subject() const
{
    const std::string text = recordText(dataDic, "intro");
    return text.empty() ? kNoSubject : text;
}

void SureOrderViewController::btn_submitClick()
{
    std::weak_ptr<SureOrderViewController> weak = sharedAs<SureOrderViewController>();
    payment->whenUnpaid(
        view(), recordText(dataDic, "orderid"),
        [weak] {
            if (auto self = weak.lock()) {
                self->readUserID();
                self->fetchAndAsk(self->dataDic, nw::objectForKey(self->dataDic, "sid"));
            }
        },
        nw::weakCall(weak, &SureOrderViewController::accepted));
}

void SureOrderViewController::paygoods()
{
    payOrder(subject(), recordText(dataDic, "orderid"), recordText(dataDic, "orderamount"));
}

void SureOrderViewController::accepted()
{
    nw::older::popToFirst(*this, {"MyOrdeViewController", "GoodsListViewController"});
}
