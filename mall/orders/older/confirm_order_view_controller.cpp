#include "mall/orders/older/confirm_order_view_controller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/money.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/orders/older/order_sucess_view_controller.hpp"
#include "mall/orders/older/sure_order_view_controller.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace {

constexpr CGFloat kReceiverHeader = 15;

std::string textOf(const Json& record, const char* key)
{
    const Json* value = nw::objectForKey(record, key);
    return value && !value->is_null() ? nw::description(value) : std::string();
}

}  // namespace

void ConfirmOrderViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto parts = nw::older::buildPayScreen(*this, "提交订单", "提交订单");
    navBar = parts.bar;
    tableView = parts.table;
    submitButton = parts.button;
    nw::mall::onTouchUp(submitButton, sharedAs<ConfirmOrderViewController>(), "btn_submitClick",
                        [](ConfirmOrderViewController& self, const auto&) { self.btn_submitClick(); });
}

bool ConfirmOrderViewController::receiverHidden() const
{
    return nw::integerValue(nw::objectForKey(dataDic, "goodstype")) == 3;
}

long ConfirmOrderViewController::numberOfRowsInSection(UITableView&, long section)
{
    return section < 2 ? 3 : static_cast<long>(payRows.imgArr.size());
}

std::optional<CGFloat> ConfirmOrderViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    return indexPath.section == 1 && receiverHidden() ? 0 : 44;
}

std::optional<CGFloat> ConfirmOrderViewController::heightForHeaderInSection(UITableView&, long section)
{
    if (section == 0) return 0;
    if (section == 1) return receiverHidden() ? 0 : kReceiverHeader;
    return 50;
}

std::shared_ptr<UIView> ConfirmOrderViewController::viewForHeaderInSection(UITableView&, long section)
{
    if (section == 0 || (section == 1 && receiverHidden())) return nullptr;
    return section == 1 ? nw::older::sectionHeader(kReceiverHeader) : nw::older::sectionHeader(50, "选择支付方式");
}

std::shared_ptr<UITableViewCell> ConfirmOrderViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                   const NSIndexPath& indexPath)
{
    if (indexPath.section == 2) {
        std::weak_ptr<ConfirmOrderViewController> weak = sharedAs<ConfirmOrderViewController>();
        return payRows.cell(table, indexPath.row, nw::weakForward(weak, &ConfirmOrderViewController::selectPayWay));
    }
    std::shared_ptr<UITableViewCell> cell;
    if (indexPath.section == 0) {
        const Json* price = nw::objectForKey(dataDic, "salePirce");
        if (indexPath.row == 0)
            cell = nw::older::captionRow(table, textOf(dataDic, "intro"), textOf(dataDic, "salePirce") + "元");
        else if (indexPath.row == 1)
            cell = nw::older::captionRow(table, "数量:", std::to_string(number));
        else
            cell = nw::older::captionRow(table, "总价:", nw::older::totalYuan(price, number), true);
    } else {
        const char* captions[] = {"收货人", "手机号", "收货地址"};
        const std::string values[] = {name, phone, address};
        cell = nw::older::captionRow(table, captions[indexPath.row], values[indexPath.row]);
    }
    cell->setHidden(indexPath.section == 1 && receiverHidden());
    return cell;
}

void ConfirmOrderViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
}

void ConfirmOrderViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    nw::older::unstickHeader(scrollView, kReceiverHeader);
}

// ---- the screen's own actions

void ConfirmOrderViewController::btn_submitClick()
{
    const Json stored = NSUserDefaults::standardUserDefaults().objectForKey("userid");
    userID = stored.is_null() ? std::string() : nw::description(&stored);
    std::weak_ptr<ConfirmOrderViewController> weak = sharedAs<ConfirmOrderViewController>();
    payment->whenUnpaid(
        view(), textOf(infoDic, "orderid"),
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
    if (nw::integerValue(nw::objectForKey(order, "state")) != 1 || !cents) {
        // Refused, or no amount to pay or settle.
        auto alert = UIAlertView::make("温馨提示", nw::older::kSubmitFailed, nullptr, "知道了", {});
        alert->tag = nw::older::kFailAlertTag;
        alert->show();
        return;
    }
    infoDic = order;
    if (*cents == 0) return freeOrder();
    if (ISFIRSTCLICKED) return;
    ISFIRSTCLICKED = true;
    orderList();
}

void ConfirmOrderViewController::freeOrder()
{
    const Json login = NSUserDefaults::standardUserDefaults().objectForKey("infoDic");
    const Json parameters = {{"userid", textOf(login, "userid")},
                             {"payfee", textOf(infoDic, "orderamount")},
                             {"orderid", textOf(infoDic, "orderid")},
                             {"source", payRows.payWayType},
                             {"description", "支付"}};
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

void ConfirmOrderViewController::orderList()
{
    std::weak_ptr<ConfirmOrderViewController> weak = sharedAs<ConfirmOrderViewController>();
    TQTool::showHud(view(), "", true);
    const Json orderId = nw::objectForKey(infoDic, "orderid") ? infoDic["orderid"] : Json();
    const Json amount = infoDic["orderamount"];
    const bool sent =
        payment->fetch(payRows.way(), userID, orderId, amount, nw::objectForKey(dataDic, "sid"), [weak](bool ok) {
            auto self = weak.lock();
            if (!self) return;
            TQTool::hideHud(self->view(), true);
            if (!ok) {
                self->ISFIRSTCLICKED = false;
                TQTool::showAlert(nw::older::kSubmitFailed);
                return;
            }
            self->showINfo();
        });
    if (!sent) {
        TQTool::hideHud(view(), true);
        ISFIRSTCLICKED = false;
    }
}

void ConfirmOrderViewController::showINfo()
{
    std::weak_ptr<ConfirmOrderViewController> weak = sharedAs<ConfirmOrderViewController>();
    nw::older::askToPay([weak](bool pay) {
        auto self = weak.lock();
        if (!self) return;
        self->ISFIRSTCLICKED = false;
        if (pay)
            self->paygoods();
        else
            nw::older::popToFirst(*self, {"GoodsListViewController"});
    });
}

void ConfirmOrderViewController::paygoods()
{
    payfee = textOf(infoDic, "orderamount");
    std::weak_ptr<ConfirmOrderViewController> weak = sharedAs<ConfirmOrderViewController>();
    payment->pay(payRows.way(), textOf(dataDic, "intro"), textOf(infoDic, "orderid"), payfee,
                 nw::weakForward(weak, &ConfirmOrderViewController::settled));
}

void ConfirmOrderViewController::settled(bool paid)
{
    if (!paid) return;
    Json parameters = {{"userid", userID}, {"orderid", textOf(infoDic, "orderid")}, {"payfee", payfee}};
    if (payRows.way() == nw::payment::PayWay::WeChat) parameters["source"] = "weixinpay";
    std::weak_ptr<ConfirmOrderViewController> weak = sharedAs<ConfirmOrderViewController>();
    payment->confirm(view(), parameters, nw::weakForward(weak, &ConfirmOrderViewController::reported));
}

void ConfirmOrderViewController::reported(const Json& reply)
{
    if (!TQTool::checkData(reply)) return;
    const Json first = nw::older::firstRecord(reply);
    if (nw::integerValue(nw::objectForKey(first, "state")) != 1) {
        TQTool::showAlert(textOf(first, "msg"));
        return;
    }
    showSuccess();
}

void ConfirmOrderViewController::showSuccess()
{
    nw::mall::pushScreen(*this, nw::mall::registeredScreen(OrderSucessViewController::kClassName,
                                                           {{"dataDic", infoDic}, {"dataDic1", dataDic}}));
}

void ConfirmOrderViewController::selectPayWay(long tag)
{
    payRows.select(tag);
    tableView->reloadData();
}
