/*
 * Takes an order from its notice to its creation and on to payment. submitOrder waits out the
 * notice, sendOrder goes to createOrder directly or by way of replaceOrder, and a reply with state
 * 1 leads through orderCreated to payOrder. The busy indicator goes up before the first request
 * and comes down in the last reply, after finished has run. Request callbacks hold the screen
 * weakly and do nothing once it is gone.
 */
#include "mall/orders/mall/order_submission.hpp"

#include "api/requests/w_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/money.hpp"
#include "mall/catalogue/cart/mall_cart_store.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"

namespace nw::orders {

namespace {

constexpr double kRefusalSeconds = 1.0;

// Returns the first data entry, or null for a failed, refused or empty reply. The tests
// short-circuit, so data is indexed only after checkData has passed. Callers test the result with
// is_object(), which turns away null and an entry of another type alike.
Json acceptedRecord(const Json& reply, const std::optional<HttpError>& error)
{
    if (error || !TQTool::checkData(reply) || reply["data"].empty()) return nullptr;
    return reply["data"][0];
}

void pushScreen(const std::shared_ptr<UIViewController>& screen, const char* name, const Json& arguments)
{
    // Nothing is pushed when the screen has left its navigation controller or the registry makes
    // no screen for the name.
    auto navigation = screen->navigationController();
    auto next = ScreenRegistry::make(name, arguments);
    if (navigation && next) navigation->pushViewController(next, true);
}

void orderCreated(const std::shared_ptr<UIViewController>& screen, const OrderSubmission& order, const Json& record)
{
    // The cart is trimmed before payment starts, so the ordered goods are gone from it even if the
    // member never pays.
    if (order.fromCart) mall::cart::removeOrderedItems(order.goods);
    const std::string orderID = description(record.value("orderid", Json()));
    // An empty optional means the amount could not be read, which payOrder treats differently from
    // a readable 0.
    const auto due = money::centsOfReplyYuan(record.value("OrderPayPrice", Json()));
    if (order.onCreated) order.onCreated(orderID, due);
    payOrder(screen, orderID, due);
}

void createOrder(const std::shared_ptr<UIViewController>& screen, OrderSubmission order);

// Cancels the unpaid order the new one replaces, then creates the new one.
void replaceOrder(const std::shared_ptr<UIViewController>& screen, OrderSubmission order)
{
    TQTool::showHud(screen->view(), kSubmitting, true);
    std::weak_ptr<UIViewController> weak = screen;
    // The id is copied out first because the lambda below moves the order away, and the arguments
    // of one call are evaluated in no fixed order.
    const std::string replaced = order.replaces;
    WHTTPRequest::postParameters(
        {{"userid", mall::storedUserId()}, {"orderid", replaced}, {"siteid", mall::kSiteId}},
        "set.onlineshop.ordercancel",
        [weak, order = std::move(order)](const Json& reply, const std::optional<HttpError>& error) mutable {
            auto self = weak.lock();
            if (!self) return;
            // Cancelled, or refused as no longer unpaid: either way it stands no more.
            if (acceptedRecord(reply, error).is_object()) {
                // Runs before the new order is requested, so the owner learns that the old one is
                // gone even if the creation then fails.
                if (order.onReplaced) order.onReplaced();
                // Leaves without calling finished and with the indicator still up; createOrder's
                // reply does both.
                return createOrder(self, std::move(order));
            }
            if (order.finished) order.finished();
            TQTool::hideHud(self->view(), true);
        });
}

void sendOrder(const std::shared_ptr<UIViewController>& screen, OrderSubmission order)
{
    if (!order.replaces.empty()) return replaceOrder(screen, std::move(order));
    // Shown here and not in createOrder, because replaceOrder has already put the indicator up by
    // the time it calls createOrder.
    TQTool::showHud(screen->view(), kSubmitting, true);
    createOrder(screen, std::move(order));
}

void createOrder(const std::shared_ptr<UIViewController>& screen, OrderSubmission order)
{
    std::weak_ptr<UIViewController> weak = screen;
    // Copied before the call for the same reason as the id in replaceOrder: the lambda moves the
    // order, its orderDic included.
    const Json parameters = order.orderDic;
    WHTTPRequest::postParameters(
        parameters, "set.onlineshop.createorder",
        [weak, order = std::move(order)](const Json& reply, const std::optional<HttpError>& error) {
            auto self = weak.lock();
            if (!self) return;
            const Json record = acceptedRecord(reply, error);
            if (record.is_object()) {
                if (order.onOrderID) order.onOrderID(description(record.value("orderid", Json())));
                if (integerValue(objectForKey(record, "state")) == 1)
                    orderCreated(self, order, record);
                else
                    makeToast(self->view(), description(record.value("msg", Json(""))), kRefusalSeconds,
                              ToastPosition::center());
            }
            // Reached after success, refusal and failure alike. On success orderCreated has
            // already run, so the step to payment is under way when finished is called.
            if (order.finished) order.finished();
            TQTool::hideHud(self->view(), true);
        });
}

}  // namespace

void submitOrder(const std::shared_ptr<UIViewController>& screen, const std::string& notice, OrderSubmission order)
{
    if (notice.empty()) return sendOrder(screen, std::move(order));
    auto navigation = screen->navigationController();
    if (!navigation) return;
    auto alert = UIAlertController::alertControllerWithTitle(kNoticeTitle, notice, UIAlertControllerStyleAlert);
    navigation->presentViewController(alert, true);
    std::weak_ptr<UIViewController> weak = screen;
    std::weak_ptr<UIAlertController> weakAlert = alert;
    dispatch_after(kNoticeSeconds, dispatch_get_main_queue(), [weak, weakAlert, order = std::move(order)]() mutable {
        auto shown = weakAlert.lock();
        // Takes over the order so that it is sent once, by whichever branch below runs it. The
        // screen is looked up only when this runs, after the notice.
        auto send = [weak, order = std::move(order)]() mutable {
            if (auto self = weak.lock()) sendOrder(self, std::move(order));
        };
        // While the alert is still up, sending waits for its dismissal to complete, so the
        // indicator and later screens do not meet a closing alert. If it has already gone, no
        // completion would come, so the order is sent directly.
        if (shown && shown->presentingViewController())
            shown->dismissViewControllerAnimated(true, std::move(send));
        else
            send();
    });
}

void payOrder(const std::shared_ptr<UIViewController>& screen, const std::string& orderID,
              std::optional<money::Cents> due)
{
    // The missing amount is tested first because the next branch dereferences it. With 1250 cents
    // due the payment screen gets "12.50"; with 0 it is skipped and the order is settled.
    if (!due) {
        NSLog("order %s: no readable amount due; the payment screen asks the server", orderID.c_str());
        pushScreen(screen, "ZhiFuStyleViewController", {{"orderID", orderID}, {"strType", "mallOrder"}});
    } else if (*due <= 0) {
        settleZeroDue(screen, orderID);
    } else {
        pushScreen(screen, "ZhiFuStyleViewController",
                   {{"orderID", orderID}, {"totalPrice", money::yuanTextTwoDecimals(*due)}});
    }
}

void settleZeroDue(const std::shared_ptr<UIViewController>& screen, const std::string& orderID)
{
    std::weak_ptr<UIViewController> weak = screen;
    WHTTPRequest::getParameters(
        mall::memberParameters({{"orderid", orderID}, {"payfee", "0"}, {"paycode", "userpay"}}),
        "get.onlineshop.orderpay", [weak](const Json& reply, const std::optional<HttpError>& error) {
            auto self = weak.lock();
            const Json record = acceptedRecord(reply, error);
            // A failed or refused reply opens no result page and leaves the member on the current
            // screen.
            if (!self || !record.is_object()) return;
            const auto state = integerValue(objectForKey(record, "state"));
            pushScreen(self, "ZhiFuResultViewController", {{"strType", state == 0 || state == 1 ? "1" : "0"}});
        });
}

}  // namespace nw::orders
