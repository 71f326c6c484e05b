#include "mall/orders/older/sure_order_view_controller.hpp"

#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/orders/older/my_orde_view_controller.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace {

constexpr CGFloat kStickyHeader = 15;

std::string sureText(const Json* value) { return value && !value->is_null() ? nw::description(value) : std::string(); }

}  // namespace

namespace nw::older {

bool popToFirst(UIViewController& screen, std::initializer_list<const char*> classNames)
{
    auto navigation = screen.navigationController();
    if (!navigation) return false;
    for (const auto& candidate : navigation->viewControllers()) {
        auto list = std::dynamic_pointer_cast<MyOrdeViewController>(candidate);
        const std::string className =
            list ? MyOrdeViewController::kClassName : nw::ScreenRegistry::classNameOf(candidate);
        for (const char* name : classNames) {
            if (className != name) continue;
            // The list shows the server's state of the order it returns to.
            if (list) list->refershData(static_cast<std::size_t>(list->currentTab));
            navigation->popToViewController(candidate, true);
            return true;
        }
    }
    return false;
}

}  // namespace nw::older

void SureOrderViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto parts = nw::older::buildPayScreen(*this, "确认订单", "提交订单");
    navBar = parts.bar;
    tableView = parts.table;
    submitButton = parts.button;
    nw::mall::onTouchUp(submitButton, sharedAs<SureOrderViewController>(), "btn_submitClick",
                        [](SureOrderViewController& self, const auto&) { self.btn_submitClick(); });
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
    if (indexPath.section == 1) {
        std::weak_ptr<SureOrderViewController> weak = sharedAs<SureOrderViewController>();
        return payRows.cell(table, indexPath.row, nw::weakForward(weak, &SureOrderViewController::selectPayWay));
    }
    const Json goods = line();
    const Json* price = nw::objectForKey(goods, "actualprice");
    const Json* count = nw::objectForKey(goods, "BuyCount");
    switch (indexPath.row) {
    case 0:
        return nw::older::captionRow(table, sureText(nw::objectForKey(goods, "ProductName")),
                                     goods.empty() ? "" : sureText(price) + "元");
    case 1: return nw::older::captionRow(table, "数量:", sureText(count));
    default:
        return nw::older::captionRow(
            table, "总价:", goods.empty() ? "" : nw::older::totalYuan(price, nw::integerValue(count)), true);
    }
}

std::shared_ptr<UIView> SureOrderViewController::viewForHeaderInSection(UITableView&, long section)
{
    return section == 0 ? nw::older::sectionHeader(kStickyHeader) : nw::older::sectionHeader(50, "选择支付方式");
}

void SureOrderViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
}

void SureOrderViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    // The 15-point header scrolls away instead of sticking.
    nw::older::unstickHeader(scrollView, kStickyHeader);
}

// ---- the screen's own actions

std::string SureOrderViewController::subject() const
{
    const Json* intro = nw::objectForKey(dataDic, "intro");
    const std::string text = sureText(intro);
    return text.empty() ? kNoSubject : text;
}

void SureOrderViewController::btn_submitClick()
{
    std::weak_ptr<SureOrderViewController> weak = sharedAs<SureOrderViewController>();
    payment->whenUnpaid(view(), sureText(nw::objectForKey(dataDic, "orderid")),
                        nw::weakCall(weak, &SureOrderViewController::fetchPayInfo), [weak] {
                            if (auto self = weak.lock())
                                nw::older::popToFirst(*self, {"MyOrdeViewController", "GoodsListViewController"});
                        });
}

void SureOrderViewController::fetchPayInfo()
{
    const Json stored = NSUserDefaults::standardUserDefaults().objectForKey("userid");
    userID = sureText(&stored);
    std::weak_ptr<SureOrderViewController> weak = sharedAs<SureOrderViewController>();
    const Json orderId = nw::objectForKey(dataDic, "orderid") ? dataDic["orderid"] : Json();
    const Json amount = nw::objectForKey(dataDic, "orderamount") ? dataDic["orderamount"] : Json();
    TQTool::showHud(view(), "", true);
    const bool sent =
        payment->fetch(payRows.way(), userID, orderId, amount, nw::objectForKey(dataDic, "sid"), [weak](bool ok) {
            auto self = weak.lock();
            if (!self) return;
            TQTool::hideHud(self->view(), true);
            if (!ok) {
                TQTool::showAlert(nw::older::kSubmitFailed);
                return;
            }
            self->showINfo();
        });
    if (!sent) TQTool::hideHud(view(), true);
}

void SureOrderViewController::selectPayWay(long tag)
{
    payRows.select(tag);
    tableView->reloadData();
}

void SureOrderViewController::showINfo()
{
    std::weak_ptr<SureOrderViewController> weak = sharedAs<SureOrderViewController>();
    nw::older::askToPay([weak](bool pay) {
        auto self = weak.lock();
        if (!self) return;
        if (pay)
            self->paygoods();
        else
            nw::older::popToFirst(*self, {"GoodsListViewController"});
    });
}

void SureOrderViewController::paygoods()
{
    std::weak_ptr<SureOrderViewController> weak = sharedAs<SureOrderViewController>();
    payment->pay(payRows.way(), subject(), sureText(nw::objectForKey(dataDic, "orderid")),
                 sureText(nw::objectForKey(dataDic, "orderamount")),
                 nw::weakForward(weak, &SureOrderViewController::settled));
}

void SureOrderViewController::settled(bool paid)
{
    if (!paid) return;
    const bool weChat = payRows.way() == nw::payment::PayWay::WeChat;
    Json parameters = {{"userid", userID},
                       {"orderid", sureText(nw::objectForKey(dataDic, "orderid"))},
                       {"payfee", sureText(nw::objectForKey(dataDic, "orderamount"))}};
    if (weChat) parameters["source"] = "weixinpay";
    std::weak_ptr<SureOrderViewController> weak = sharedAs<SureOrderViewController>();
    payment->confirm(view(), parameters, nw::weakForward(weak, &SureOrderViewController::reported));
}

void SureOrderViewController::reported(const Json& reply)
{
    if (!TQTool::checkData(reply)) return;
    const Json first = nw::older::firstRecord(reply);
    if (nw::integerValue(nw::objectForKey(first, "state")) != 1) {
        TQTool::showAlert(sureText(nw::objectForKey(first, "msg")));
        return;
    }
    nw::older::popToFirst(*this, {"MyOrdeViewController", "GoodsListViewController"});
}
