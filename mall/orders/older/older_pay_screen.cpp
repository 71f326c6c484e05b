/*
 * Runs the steps that the pay screens share, from fetching pay parameters to the server's verdict
 * on the payment. Control moves through callbacks: fetchAndAsk leads to askToPayNow, whose "确定"
 * calls the subclass's paygoods; payOrder hands over to the kit, and settled and reported carry
 * its result on to accepted. The callbacks made here hold the screen weakly, so a result that
 * arrives after the screen is gone does nothing. payRows supplies the chosen way at each step.
 */
#include "mall/orders/older/older_pay_screen.hpp"

#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/orders/older/my_orde_view_controller.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace nw::older {

// The stack is the outer loop, so position in it outranks the order of classNames: with A below B
// in the stack, {"B", "A"} still pops to A.
bool popToFirst(UIViewController& screen, std::initializer_list<const char*> classNames)
{
    auto navigation = screen.navigationController();
    if (!navigation) return false;
    for (const auto& candidate : navigation->viewControllers()) {
        auto list = std::dynamic_pointer_cast<MyOrdeViewController>(candidate);
        const std::string className =
            list ? MyOrdeViewController::kClassName : nw::ScreenRegistry::classNameOf(candidate);
        for (const char* name : classNames) {
            // The list is refreshed on its current tab before the pop, and only when it is itself
            // the target.
            if (className != name) continue;
            // The list shows the server's state of the order it returns to.
            if (list) list->refershData(static_cast<std::size_t>(list->currentTab));
            navigation->popToViewController(candidate, true);
            return true;
        }
    }
    return false;
}

void PayScreen::loadPayFrame(const std::string& title)
{
    auto parts = buildPayScreen(*this, title, "提交订单");
    navBar = parts.bar;
    tableView = parts.table;
    submitButton = parts.button;
    nw::mall::onTouchUp(submitButton, sharedAs<PayScreen>(), "btn_submitClick",
                        [](PayScreen& self, const auto&) { self.btn_submitClick(); });
}

// The button's handler gets a weak pointer because the screen owns the table and so its cells; a
// strong one would close an ownership cycle.
std::shared_ptr<UITableViewCell> PayScreen::payWayCell(UITableView& table, long row)
{
    std::weak_ptr<PayScreen> weak = sharedAs<PayScreen>();
    return payRows.cell(table, row, nw::weakForward(weak, &PayScreen::selectPayWay));
}

void PayScreen::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
}

void PayScreen::scrollViewDidScroll(UIScrollView& scrollView) { unstickHeader(scrollView, kStickyHeader); }

void PayScreen::selectPayWay(long tag)
{
    // The choice changes first, then the reload redraws the rows, so the old mark goes out as the
    // new one appears.
    payRows.select(tag);
    tableView->reloadData();
}

void PayScreen::readUserID()
{
    const Json stored = NSUserDefaults::standardUserDefaults().objectForKey("userid");
    // A missing id becomes empty text, and a stored number is turned into text.
    userID = stored.is_null() ? std::string() : nw::description(&stored);
}

void PayScreen::fetchAndAsk(const Json& order, const Json* configId)
{
    std::weak_ptr<PayScreen> weak = sharedAs<PayScreen>();
    const Json* orderId = nw::objectForKey(order, "orderid");
    const Json* amount = nw::objectForKey(order, "orderamount");
    // The HUD goes up before the fetch, so both endings must take it down: the callback when a
    // request was sent, the branch below when none was.
    TQTool::showHud(view(), "", true);
    const bool sent = payment->fetch(payRows.way(), userID, orderId ? *orderId : Json(), amount ? *amount : Json(),
                                     configId, [weak](bool ok) {
                                         auto self = weak.lock();
                                         if (!self) return;
                                         TQTool::hideHud(self->view(), true);
                                         if (!ok) {
                                             self->askEnded();
                                             TQTool::showAlert(kSubmitFailed);
                                             return;
                                         }
                                         self->askToPayNow();
                                     });
    if (!sent) {
        TQTool::hideHud(view(), true);
        askEnded();
    }
}

void PayScreen::askToPayNow()
{
    std::weak_ptr<PayScreen> weak = sharedAs<PayScreen>();
    askToPay([weak](bool pay) {
        auto self = weak.lock();
        if (!self) return;
        // askEnded runs before either answer is acted on, so a subclass has left its asking state
        // by the time paygoods starts.
        self->askEnded();
        if (pay)
            self->paygoods();
        else
            popToFirst(*self, {"GoodsListViewController"});
    });
}

void PayScreen::payOrder(const std::string& subject, const std::string& orderId, const std::string& fee)
{
    // Order and fee are kept before the kit is called, because settled receives only a bool and
    // builds the report from these two fields.
    payingOrder_ = orderId;
    payingFee_ = fee;
    std::weak_ptr<PayScreen> weak = sharedAs<PayScreen>();
    payment->pay(payRows.way(), subject, orderId, fee, nw::weakForward(weak, &PayScreen::settled));
}

void PayScreen::settled(bool paid)
{
    if (!paid) return;
    Json parameters = {{"userid", userID}, {"orderid", payingOrder_}, {"payfee", payingFee_}};
    if (payRows.way() == nw::payment::PayWay::WeChat) parameters["source"] = "weixinpay";
    std::weak_ptr<PayScreen> weak = sharedAs<PayScreen>();
    payment->confirm(view(), parameters, nw::weakForward(weak, &PayScreen::reported));
}

void PayScreen::reported(const Json& reply)
{
    // A reply that fails the check ends here without accepted; confirm has by then used up its
    // retries.
    if (!TQTool::checkData(reply)) return;
    const Json first = firstRecord(reply);
    if (nw::integerValue(nw::objectForKey(first, "state")) != 1) {
        TQTool::showAlert(recordText(first, "msg"));
        return;
    }
    accepted();
}

}  // namespace nw::older
