/*
 * Shows a submitted order for payment as a three-section table and carries the tap on the submit
 * button through to the result. The creation reply is parsed on a tap, not on load: creatOrder
 * checks it and keeps the order in infoDic, which the paying and success steps then read. From
 * there an order of zero goes to freeOrder, while others go through the inherited fetch-and-ask
 * step, which comes back through the paygoods, accepted and askEnded overrides. showSuccess is the
 * common end of the paid, free and already settled paths.
 */
#include "mall/orders/older/confirm_order_view_controller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/money.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/orders/older/order_sucess_view_controller.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/alert.hpp"

using nw::older::recordText;

void ConfirmOrderViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    loadPayFrame("提交订单");
}

// The one test for leaving out the receiver block. Rows, header height, header view and cell
// visibility all ask it, so the four must keep agreeing or an empty band appears between the goods
// and the pay ways.
bool ConfirmOrderViewController::receiverHidden() const
{
    return nw::integerValue(nw::objectForKey(dataDic, "goodstype")) == 3;
}

long ConfirmOrderViewController::numberOfRowsInSection(UITableView&, long section)
{
    // Section 1 reports its three rows even when the receiver is hidden; they are collapsed to
    // height 0 and hidden instead. Section 2 has one row for each entry of payRows.imgArr.
    return section < 2 ? 3 : static_cast<long>(payRows.imgArr.size());
}

std::optional<CGFloat> ConfirmOrderViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    return indexPath.section == 1 && receiverHidden() ? 0 : 44;
}

std::optional<CGFloat> ConfirmOrderViewController::heightForHeaderInSection(UITableView&, long section)
{
    if (section == 0) return 0;
    if (section == 1) return receiverHidden() ? 0 : kStickyHeader;
    return 50;
}

std::shared_ptr<UIView> ConfirmOrderViewController::viewForHeaderInSection(UITableView&, long section)
{
    if (section == 0 || (section == 1 && receiverHidden())) return nullptr;
    return section == 1 ? nw::older::sectionHeader(kStickyHeader) : nw::older::sectionHeader(50, "选择支付方式");
}

std::shared_ptr<UITableViewCell> ConfirmOrderViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                   const NSIndexPath& indexPath)
{
    if (indexPath.section == 2) return payWayCell(table, indexPath.row);
    std::shared_ptr<UITableViewCell> cell;
    if (indexPath.section == 0) {
        const Json* price = nw::objectForKey(dataDic, "salePirce");
        if (indexPath.row == 0)
            cell = nw::older::captionRow(table, recordText(dataDic, "intro"), recordText(dataDic, "salePirce") + "元");
        else if (indexPath.row == 1)
            cell = nw::older::captionRow(table, "数量:", std::to_string(number));
        else
            cell = nw::older::captionRow(table, "总价:", nw::older::totalYuan(price, number), true);
    } else {
        // Both arrays are indexed by row, so their length must match the 3 rows reported for this
        // section.
        const char* captions[] = {"收货人", "手机号", "收货地址"};
        const std::string values[] = {name, phone, address};
        cell = nw::older::captionRow(table, captions[indexPath.row], values[indexPath.row]);
    }
    // Set for both outcomes, so a cell that was hidden earlier does not stay hidden when it is
    // used for a visible row.
    cell->setHidden(indexPath.section == 1 && receiverHidden());
    return cell;
}

// ---- the screen's own actions

void ConfirmOrderViewController::btn_submitClick()
{
    // infoDic starts as an empty object and gets its "orderid" from creatOrder, so the first tap
    // has no stored order to ask about, while a later tap names the order already tried. The
    // unpaid branch parses the same reciveDic again and creates no second order; the other branch
    // goes straight to the success screen.
    readUserID();
    std::weak_ptr<ConfirmOrderViewController> weak = sharedAs<ConfirmOrderViewController>();
    payment->whenUnpaid(
        view(), recordText(infoDic, "orderid"),
        [weak] {
            if (auto self = weak.lock()) self->creatOrder(self->reciveDic);
        },
        nw::weakCall(weak, &ConfirmOrderViewController::showSuccess));
}

void ConfirmOrderViewController::creatOrder(const Json& reply)
{
    if (!TQTool::checkData(reply)) return;
    const Json order = nw::older::firstRecord(reply);
    const Json* amount = nw::objectForKey(order, "orderamount");
    const auto cents = amount ? nw::money::centsOfReplyYuan(*amount) : std::nullopt;
    // Both tests must pass before infoDic is replaced, so a refused reply leaves the earlier order
    // in place. It also guarantees that `cents` holds a value when it is dereferenced below.
    if (nw::integerValue(nw::objectForKey(order, "state")) != 1 || !cents) {
        // Refused, or no amount to pay or settle.
        auto alert = UIAlertView::make("温馨提示", nw::older::kSubmitFailed, nullptr, "知道了", {});
        alert->tag = nw::older::kFailAlertTag;
        alert->show();
        return;
    }
    infoDic = order;
    // Compared in whole cents, so no rounding is involved: 12.50 yuan is 1250 and goes on to the
    // payment question, 0 is settled without one.
    if (*cents == 0) return freeOrder();
    // Stays set from here until askEnded clears it, so a second tap during the exchange returns
    // without starting another.
    if (ISFIRSTCLICKED) return;
    ISFIRSTCLICKED = true;
    fetchAndAsk(infoDic, nw::objectForKey(dataDic, "sid"));
}

void ConfirmOrderViewController::freeOrder()
{
    const Json login = NSUserDefaults::standardUserDefaults().objectForKey("infoDic");
    const Json parameters = {{"userid", recordText(login, "userid")},
                             {"payfee", recordText(infoDic, "orderamount")},
                             {"orderid", recordText(infoDic, "orderid")},
                             {"source", payRows.payWayType},
                             {"description", "支付"}};
    // The reply can arrive after the screen is gone; the weak pointer lets it be dropped then
    // instead of keeping the screen alive.
    std::weak_ptr<ConfirmOrderViewController> weak = sharedAs<ConfirmOrderViewController>();
    TQHTTPRequest::post(
        parameters, "get.order.pay", "Method", [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
            auto self = weak.lock();
            if (!self) return;
            const Json first = nw::older::firstRecord(reply);
            if (!error && TQTool::checkData(reply) && nw::integerValue(nw::objectForKey(first, "state")) == 1)
                return self->showSuccess();
            TQTool::showMessage(self->view());
        });
}

void ConfirmOrderViewController::paygoods()
{
    // The amount is passed on as the server's own text, not rebuilt from the cents computed in
    // creatOrder.
    payfee = recordText(infoDic, "orderamount");
    payOrder(recordText(dataDic, "intro"), recordText(infoDic, "orderid"), payfee);
}

void ConfirmOrderViewController::showSuccess()
{
    nw::mall::pushScreen(*this, nw::mall::registeredScreen(OrderSucessViewController::kClassName,
                                                           {{"dataDic", infoDic}, {"dataDic1", dataDic}}));
}
