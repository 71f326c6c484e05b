/*
 * Drives the mall's payment screen over a scripted network and replaced payment kits, then checks
 * what was sent, what is shown and how deep the navigation stack ends. A test queues server
 * replies, opens the screen, lets a kit answer or posts its notification, and pumps the pending
 * work before looking at the outcome. The payment bridge and the kits keep state outside the test
 * object, so the fixture resets them before and after a test. Loops that count requests clear the
 * transport's record first, which makes their counts per case.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "mall/orders/payment/payment_bridge.hpp"
#include "mall/orders/payment/wx_api_manager.hpp"
#include "mall/orders/payment/zhi_fu_result_view_controller.hpp"
#include "mall/orders/payment/zhi_fu_style_view_controller.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/touch.hpp"
#include "platform/vendor/alipay.hpp"
#include "platform/vendor/wechat.hpp"
#include "standin/server.hpp"
#include "tests/mall/mall_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using ScriptedReply = ScriptedTransport::Reply;

// Parses the file anew on each call, so a test can change its own copy, such as total_fee, without
// altering what other tests get.
Json mallFixture(const std::string& path)
{
    std::ifstream in(standin::defaultDataFolder() / "mall" / (path + ".json"));
    return Json::parse(in);
}

// The nested braces make "data" an array holding one object, the same shape the tests index with
// ["data"][0].
Json stateReply(long state) { return {{"verification", 1}, {"data", {{{"state", state}, {"msg", "说明"}}}}}; }
// A statusid of 0 stands for an unpaid order here; the tests expect 1 and 2 to count as paid. The
// default price equals the totalPrice most cases open with.
Json orderReply(long statusid, const char* price = "88.00")
{
    return {{"verification", 1}, {"data", {{{"ordersid", "WM8"}, {"statusid", statusid}, {"price", price}}}}};
}

// Holds the navigation stack of the screen opened last, so tests can judge a payment by what was
// pushed or popped.
class MallPaymentTest : public MallTest {
protected:
    void SetUp() override
    {
        MallTest::SetUp();
        payment::registerPaymentScreens();
        // Opening the order list is then noted in opened, where the last test looks for it.
        record("WMMyOrderViewController");
        signIn();
        AlipayStandIn::reset();
        WeChatStandIn::reset();
        WeChatStandIn::setInstalled(true);
        // The bridge is one shared object: an attempt left over from an earlier test could
        // otherwise take this test's result.
        payment::PaymentBridge::shared().reset();
        resetToasts();
        // These are standing replies. A reply queued with once() for the same call is used first,
        // which is how tests replace an amount for a single request.
        transport().on("", "get.onlineshop.alipayurl", ScriptedReply::json(mallFixture("get.onlineshop.alipayurl")));
        transport().on("", "get.onlineshop.wxpayurl", ScriptedReply::json(mallFixture("get.onlineshop.wxpayurl")));
        transport().on("", "get.read.alipayurl", ScriptedReply::json(mallFixture("get.read.alipayurl")));
        transport().on("", "get.read.wxpayurl", ScriptedReply::json(mallFixture("get.read.wxpayurl")));
    }
    void TearDown() override
    {
        payment::PaymentBridge::shared().reset();
        AlipayStandIn::reset();
        WeChatStandIn::reset();
        MallTest::TearDown();
    }

    // Puts the payment screen on a fresh two-screen stack, so a result page makes it three and a
    // finished tip makes it one. Pumping before the return lets the opening requests be answered,
    // so callers can check amounts and buttons at once.
    std::shared_ptr<ZhiFuStyleViewController> open(const Json& arguments)
    {
        auto root = UIViewController::make<UIViewController>();
        navigation = show(root);
        auto made = ScreenRegistry::make("ZhiFuStyleViewController", arguments);
        auto screen = std::dynamic_pointer_cast<ZhiFuStyleViewController>(made);
        // The registry may hand back another kind of screen; callers assert on the pointer before
        // using it.
        if (!screen) return nullptr;
        navigation->pushViewController(screen, false);
        pump();
        return screen;
    }

    // Null means that the top screen is something else, which the tests read as "no result page".
    // It needs a navigation stack, so open() or show() has to come first.
    std::shared_ptr<ZhiFuResultViewController> result() const
    {
        return std::dynamic_pointer_cast<ZhiFuResultViewController>(navigation->viewControllers().back());
    }

    std::vector<std::string> toasts() const { return toastTexts(); }

    // Feeds the code in where WeChat's own response arrives. In WeChat's terms 0 is success and -2
    // is a cancel by the user.
    static void weChatAnswers(int code)
    {
        PayResp response;
        response.errCode = code;
        WXApiManager::sharedManager()->onResp(response);
    }

    std::shared_ptr<UINavigationController> navigation;
};

// Guards the mall payment's outcome: a kit's result is acted on once, the result page says paid
// only on the server's word (the report's state 0 or 1, else the order's own state), and a
// payment not made only toasts.
TEST_F(MallPaymentTest, TheResultPageFollowsTheServerOncePerPayment)
{
    // An empty report or order also states an expectation: with no page no report may go out, and
    // with no order the order's state may not be asked.
    struct Case {
        const char* what;
        long way;  // 0 Alipay, 1 WeChat
        std::function<void()> outcome;
        std::optional<ScriptedReply> report;
        std::optional<Json> order;  // the order's own state, when it is asked
        std::optional<bool> page;   // the result page pushed: paid or not
        bool failedToast;
    } cases[] = {
        {"Alipay 9000 by callback, then the return", 0, [] { AlipayStandIn::scriptOutcome("9000"); },
         ScriptedReply::json(stateReply(1)), std::nullopt, true, false},
        {"Alipay 6001", 0, [] { AlipayStandIn::scriptOutcome("6001"); }, std::nullopt, std::nullopt, std::nullopt,
         true},
        {"Alipay 8000", 0, [] { AlipayStandIn::scriptOutcome("8000"); }, std::nullopt, std::nullopt, std::nullopt,
         true},
        {"Alipay 4000", 0, [] { AlipayStandIn::scriptOutcome("4000"); }, std::nullopt, std::nullopt, std::nullopt,
         true},
        {"WeChat 0, report state 0", 1, [] {}, ScriptedReply::json(stateReply(0)), std::nullopt, true, false},
        {"WeChat -2", 1, [] {}, std::nullopt, std::nullopt, std::nullopt, true},
        {"report state 2, order unpaid", 0, [] { AlipayStandIn::scriptOutcome("9000"); },
         ScriptedReply::json(stateReply(2)), orderReply(0), false, false},
        {"report state -1, order paid", 0, [] { AlipayStandIn::scriptOutcome("9000"); },
         ScriptedReply::json(stateReply(-1)), orderReply(1), true, false},
        {"report failed, order paid", 1, [] {}, ScriptedReply::failure(HttpError::TimedOut), orderReply(2), true,
         false},
        {"report failed, order not found", 1, [] {}, ScriptedReply::failure(HttpError::TimedOut),
         Json{{"verification", 1}, {"data", Json::array()}}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        transport().clearRecord();
        resetToasts();
        AlipayStandIn::reset();
        WeChatStandIn::reset();
        WeChatStandIn::setInstalled(true);
        // Queued before the screen opens, so the replies are waiting whenever the screen asks.
        // With no strType given, the order call can come only after the report.
        if (c.report) transport().once("", "get.onlineshop.orderpay", *c.report);
        if (c.order) transport().once("", "get.onlineshop.myorderdetail", ScriptedReply::json(*c.order));
        auto screen = open({{"orderID", "WM8"}, {"totalPrice", "88.00"}});
        ASSERT_TRUE(screen);
        screen->selectButtonClicked(c.way == 0 ? ZhiFuStyleViewController::kAlipayTag
                                               : ZhiFuStyleViewController::kWeChatTag);
        // Has to precede verifyPay(), because the kit answers the request with whatever outcome is
        // scripted by then.
        c.outcome();
        screen->verifyPay();
        pump();
        // This tests whether a page is expected, not whether it says paid. "report failed, order
        // not found" has page set to false, which still counts as present, so WeChat answers 0;
        // the "WeChat -2" case has no page and gets -2.
        if (c.way == 1) weChatAnswers(c.page ? 0 : (c.failedToast ? -2 : 0));
        // Every other path brings the same result again: it changes nothing.
        NSNotificationCenter::defaultCenter().postNotificationName("AlipayReturn", nullptr, {{"resultStatus", "9000"}});
        NSNotificationCenter::defaultCenter().postNotificationName("weixinPayReturn", nullptr, {{"result", "1"}});
        pump();

        const auto reports = sentParameters(transport(), "get.onlineshop.orderpay");
        // One report although up to three results arrived. A page saying "付款失败" counts too, since
        // it follows a payment the kit called successful.
        EXPECT_EQ(reports.size(), c.page ? 1u : 0u);
        if (!reports.empty()) {
            EXPECT_EQ(reports[0]["orderid"], "WM8");
            EXPECT_EQ(reports[0]["payfee"], "88.00");
            EXPECT_EQ(reports[0]["paycode"], c.way == 0 ? "Alipay" : "weixinpay");
            EXPECT_EQ(reports[0]["userid"], "880");
            EXPECT_EQ(reports[0]["siteid"], "10000");
        }
        // The order is asked after a report of 2, of -1 or a failed one; states 0 and 1 settle the
        // matter without it.
        EXPECT_EQ(transport().requestsNamed("get.onlineshop.myorderdetail").size(), c.order ? 1u : 0u);
        auto page = result();
        EXPECT_EQ(page != nullptr, c.page.has_value());
        if (page && c.page) {
            EXPECT_EQ(page->paid(), *c.page);
            EXPECT_EQ(page->navBar()->titleLable->text(), *c.page ? "付款成功" : "付款失败");
        }
        // Root, payment screen and result page make three; without a result the payment screen
        // stays on top.
        EXPECT_EQ(navigation->viewControllers().size(), c.page ? 3u : 2u);
        const auto shown = toasts();
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "支付失败"), c.failedToast ? 1 : 0);
        // The button has to come back after each outcome, or a reader whose payment failed could
        // not try again.
        EXPECT_TRUE(screen->verifyView->verifyBtn->enabled());
    }
}

// Guards the web mall's payment: the page's amount is not used; the order's own price is shown,
// asked with and reported, and an order the server does not know offers no payment.
TEST_F(MallPaymentTest, AWebMallOrderIsPaidAtTheServersPrice)
{
    // Queued ahead of open(), because a "mallOrder" screen looks up the price while it opens.
    transport().once("", "get.onlineshop.myorderdetail", ScriptedReply::json(orderReply(0, "128.00")));
    transport().once("", "get.onlineshop.orderpay", ScriptedReply::json(stateReply(1)));
    Json prepared = mallFixture("get.onlineshop.wxpayurl");
    // The prepared amount has to equal the order's price, as parameters for a different amount are
    // refused.
    prepared["data"][0]["total_fee"] = "128.00";
    transport().once("", "get.onlineshop.wxpayurl", ScriptedReply::json(prepared));
    auto screen = open({{"orderID", "WM8"}, {"totalPrice", "0.01"}, {"strType", "mallOrder"}});
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->verifyView->amountLB()->text(), "合计：￥128.00");
    EXPECT_EQ(sentParameters(transport(), "get.onlineshop.myorderdetail")[0]["ordersid"], "WM8");
    EXPECT_EQ(sentParameters(transport(), "get.onlineshop.alipayurl")[0]["total_fee"], "128.00");
    EXPECT_EQ(sentParameters(transport(), "get.onlineshop.wxpayurl")[0]["total_fee"], "128.00");
    screen->selectButtonClicked(ZhiFuStyleViewController::kWeChatTag);
    screen->verifyPay();
    weChatAnswers(0);
    pump();
    EXPECT_EQ(sentParameters(transport(), "get.onlineshop.orderpay")[0]["payfee"], "128.00");
    ASSERT_TRUE(result());
    // The opening strType travels on to the result page, which needs it to know which mall to go
    // back to.
    EXPECT_EQ(result()->backType, "mallOrder");

    transport().clearRecord();
    transport().once("", "get.onlineshop.myorderdetail",
                     ScriptedReply::json({{"verification", 1}, {"data", Json::array()}}));
    WeChatStandIn::setInstalled(false);
    auto unknown = open({{"orderID", "WM404"}, {"totalPrice", "9.90"}, {"strType", "mallOrder"}});
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(unknown->verifyView->verifyBtn->enabled());
    EXPECT_TRUE(transport().requestsNamed("get.onlineshop.alipayurl").empty());
    // Calls the handler directly, past the disabled button, to show that the refusal does not rest
    // on the button alone.
    unknown->verifyPay();
    pump();
    EXPECT_TRUE(AlipayStandIn::requests().empty());
}

// Guards what may be paid, tapped as a reader taps "去付款": an amount due of zero, below zero or
// unreadable offers no payment and says the order cannot be paid; pay parameters whose amount is
// not the amount shown are refused with a message; a failed order lookup says so and the button
// asks again.
TEST_F(MallPaymentTest, OnlyAPositiveAmountThatMatchesTheScreenIsPaid)
{
    // Takes the price as Json so that numbers and texts reach the screen just as a server might
    // send them.
    auto orderAt = [](const Json& price) {
        return Json{{"verification", 1}, {"data", {{{"ordersid", "WM8"}, {"statusid", 0}, {"price", price}}}}};
    };
    // Goes through the view, unlike the direct verifyPay() calls, so the button's enabled state
    // has its effect.
    auto tapPay = [this](const std::shared_ptr<ZhiFuStyleViewController>& screen) {
        advance(1.0);
        tapView(screen->verifyView->verifyBtn);
        pump();
    };
    auto count = [this](const char* text) {
        const auto shown = toasts();
        return std::count(shown.begin(), shown.end(), text);
    };
    // The edges matter here: 0.001 is above zero but less than one cent, and the text "1e309" lies
    // beyond the range of a double. Negative values come both as text and as a number.
    for (const Json& price : {Json("-0.01"), Json("0"), Json(-128), Json(0.001), Json("1e309"), Json("abc")}) {
        SCOPED_TRACE(price.dump());
        transport().clearRecord();
        resetToasts();
        transport().once("", "get.onlineshop.myorderdetail", ScriptedReply::json(orderAt(price)));
        auto screen = open({{"orderID", "WM8"}, {"totalPrice", "0.01"}, {"strType", "mallOrder"}});
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->verifyView->amountLB()->text(), "该订单无法支付");
        EXPECT_FALSE(screen->verifyView->verifyBtn->enabled());
        tapPay(screen);
        EXPECT_TRUE(transport().requestsNamed("get.onlineshop.alipayurl").empty());
        EXPECT_TRUE(AlipayStandIn::requests().empty());
        // Counted after opening and one tap together, so the message may not be repeated for the
        // same order.
        EXPECT_EQ(count("该订单无法支付"), 1);
    }
    // Without "mallOrder" the amount comes from the opening arguments, so the same refusal has to
    // work with no order lookup.
    for (const char* given : {"0", "-5.00", "abc"}) {
        SCOPED_TRACE(given);
        transport().clearRecord();
        auto screen = open({{"orderID", "WM8"}, {"totalPrice", given}});
        EXPECT_EQ(screen->verifyView->amountLB()->text(), "该订单无法支付");
        EXPECT_TRUE(transport().requestsNamed("get.onlineshop.alipayurl").empty());
    }

    // The kit would be given 8800.00 while 88.00 shows: neither way pays.
    Json inflated = mallFixture("get.onlineshop.alipayurl");
    inflated["data"][0]["total_fee"] = "8800.00";
    transport().once("", "get.onlineshop.alipayurl", ScriptedReply::json(inflated));
    Json inflatedWeChat = mallFixture("get.onlineshop.wxpayurl");
    inflatedWeChat["data"][0]["total_fee"] = "8800.00";
    transport().once("", "get.onlineshop.wxpayurl", ScriptedReply::json(inflatedWeChat));
    resetToasts();
    auto screen = open({{"orderID", "WM8"}, {"totalPrice", "88.00"}});
    EXPECT_EQ(screen->verifyView->amountLB()->text(), "合计：￥88.00");
    // With a success scripted, nothing but the amount check stands between the tap and a payment.
    AlipayStandIn::scriptOutcome("9000");
    tapPay(screen);
    screen->selectButtonClicked(ZhiFuStyleViewController::kWeChatTag);
    tapPay(screen);
    EXPECT_TRUE(AlipayStandIn::requests().empty());
    EXPECT_TRUE(WeChatStandIn::sent().empty());
    // One refusal for the preselected Alipay and one for WeChat.
    EXPECT_EQ(count("支付金额与订单金额不符，无法支付"), 2);

    // A lookup lost on the network says so; "去付款" asks again and then pays the order's amount.
    transport().clearRecord();
    resetToasts();
    transport().once("", "get.onlineshop.myorderdetail", ScriptedReply::failure(HttpError::TimedOut));
    auto lost = open({{"orderID", "WM8"}, {"totalPrice", "0.01"}, {"strType", "mallOrder"}});
    EXPECT_EQ(count("获取订单信息失败，请点击去付款重试"), 1);
    EXPECT_TRUE(lost->verifyView->verifyBtn->enabled());
    // Queued after open(), which has used up the failure, so the next lookup gets this answer.
    transport().once("", "get.onlineshop.myorderdetail", ScriptedReply::json(orderAt("88.00")));
    tapPay(lost);
    // The first tap repeats the lookup and pays nothing; the second one pays. That keeps the
    // reader from paying an amount that was not on the screen when tapping.
    EXPECT_EQ(transport().requestsNamed("get.onlineshop.myorderdetail").size(), 2u);
    EXPECT_EQ(lost->verifyView->amountLB()->text(), "合计：￥88.00");
    tapPay(lost);
    EXPECT_EQ(AlipayStandIn::requests().size(), 1u);
}

// Guards the return address: a result that arrives only by the payment app's address (any app can
// open it) reports no payment; the order's own state decides the result page.
TEST_F(MallPaymentTest, AReturnAddressAloneOnlyAsksTheOrder)
{
    for (const long statusid : {0L, 1L}) {
        SCOPED_TRACE(statusid);
        transport().clearRecord();
        AlipayStandIn::reset();
        transport().once("", "get.onlineshop.myorderdetail", ScriptedReply::json(orderReply(statusid)));
        auto screen = open({{"orderID", "WM8"}, {"totalPrice", "88.00"}});
        // No outcome is scripted after the reset, so the notification below is the sole result of
        // this attempt.
        screen->verifyPay();
        NSNotificationCenter::defaultCenter().postNotificationName("AlipayReturn", nullptr, {{"resultStatus", "9000"}});
        pump();
        EXPECT_TRUE(transport().requestsNamed("get.onlineshop.orderpay").empty());
        EXPECT_EQ(transport().requestsNamed("get.onlineshop.myorderdetail").size(), 1u);
        ASSERT_TRUE(result());
        EXPECT_EQ(result()->paid(), statusid == 1);
    }
}

// Guards the ways offered and the guest: without WeChat only Alipay is listed and no WeChat
// parameters are asked; a guest gets the login screen and no call goes out with an empty member.
TEST_F(MallPaymentTest, WaysFollowWeChatAndGuestsLogInFirst)
{
    WeChatStandIn::setInstalled(false);
    auto screen = open({{"orderID", "WM8"}, {"totalPrice", "88.00"}});
    ASSERT_TRUE(screen);
    // Each way to pay is a table section, so one section means Alipay alone.
    EXPECT_EQ(screen->numberOfSectionsInTableView(*screen->baseTable), 1);
    EXPECT_TRUE(transport().requestsNamed("get.onlineshop.wxpayurl").empty());
    EXPECT_EQ(sentParameters(transport(), "get.onlineshop.alipayurl")[0]["ordersid"], "WM8");
    // The waiting view has to go once the single request is answered, without waiting for a WeChat
    // reply that was not asked for.
    EXPECT_TRUE(screen->hudView->hidden());

    // Both keys go, so neither the login flag nor a leftover member number makes this a signed-in
    // reader.
    NSUserDefaults::standardUserDefaults().removeObjectForKey("isLogin");
    NSUserDefaults::standardUserDefaults().removeObjectForKey("userid");
    transport().clearRecord();
    auto guest = ScreenRegistry::make("ZhiFuStyleViewController", {{"orderID", "WM8"}, {"totalPrice", "88.00"}});
    EXPECT_FALSE(std::dynamic_pointer_cast<ZhiFuStyleViewController>(guest));
    EXPECT_EQ(opened.back().first, "LoginViewController");
}

// Guards the reading tip: the tip is reported with the way's trade number and the member's amount,
// "refreshRead" says how it went, and a cancelled payment returns to the reading page.
TEST_F(MallPaymentTest, AReadingTipReportsToTheNewsServerAndReturns)
{
    transport().on("", "set.reward.pay", ScriptedReply::json(stateReply(1)));
    auto screen = open({{"orderID", "BILL7"}, {"totalPrice", "5"}, {"strType", "read"}, {"readID", "42"}});
    ASSERT_TRUE(screen);
    // The readID goes out as "poetryid" here and as "pbid" in the report below.
    EXPECT_EQ(sentParameters(transport(), "get.read.alipayurl")[0]["poetryid"], "42");
    EXPECT_EQ(sentParameters(transport(), "get.read.wxpayurl")[0]["source"], "1");
    AlipayStandIn::scriptOutcome("9000");
    screen->verifyPay();
    pump();
    const auto reports = sentParameters(transport(), "set.reward.pay");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["billid"], "BILL7");
    EXPECT_EQ(reports[0]["paymoney"], "5");
    EXPECT_EQ(reports[0]["payment"], "Alipay");
    EXPECT_EQ(reports[0]["pbid"], "42");
    // Not the order number, which is sent as "billid".
    EXPECT_EQ(reports[0]["description"], "RD202612160001");
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey("refreshRead"), "1");
    // The tip's screen is popped and no result page is pushed, leaving the root alone.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_NE(AlipayStandIn::requests()[0].orderString.find("subject=\"悦读频道打赏\""), std::string::npos);

    auto again = open({{"orderID", "BILL8"}, {"totalPrice", "5"}, {"strType", "read"}, {"readID", "42"}});
    again->selectButtonClicked(ZhiFuStyleViewController::kWeChatTag);
    again->verifyPay();
    weChatAnswers(-2);
    pump();
    // "2" marks the tip as not paid, where the first attempt left "1".
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey("refreshRead"), "2");
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // A cancelled tip stays silent, unlike a mall payment, which toasts "支付失败".
    EXPECT_TRUE(toasts().empty());
}

// Guards the result page's ways on: paid shows "查看订单" and "继续购物", anything else only
// "继续支付"; "查看订单" from the native mall pushes the order list without telling the web mall.
TEST_F(MallPaymentTest, TheResultPageOffersTheWaysOnOfItsOutcome)
{
    struct Case {
        Json strType;
        // A null strType is treated like "0": an outcome that is not known to be paid leads to
        // paying again.
        bool paid;
    } cases[] = {{"1", true}, {"0", false}, {nullptr, false}};
    for (const auto& c : cases) {
        auto page = ScreenRegistry::make("ZhiFuResultViewController", {{"strType", c.strType}});
        auto screen = std::dynamic_pointer_cast<ZhiFuResultViewController>(page);
        ASSERT_TRUE(screen);
        // Loads the view first, because the buttons are judged by whether they exist at all.
        screen->view();
        EXPECT_EQ(screen->seeOrderButton != nullptr, c.paid);
        EXPECT_EQ(screen->goOnShoppingButton != nullptr, c.paid);
        EXPECT_EQ(screen->goOnPayButton != nullptr, !c.paid);
    }

    std::vector<Json> heard;
    NSNotificationCenter::defaultCenter().addObserver(
        this, [&heard](const NSNotification& n) { heard.push_back(n.userInfo); }, "refreshMallView");
    auto paid = UIViewController::make<ZhiFuResultViewController>();
    // backType stays unset, which is the native mall's case; the web mall's pages carry
    // "mallOrder".
    paid->strType = "1";
    navigation = show(UIViewController::make<UIViewController>());
    navigation->pushViewController(paid, false);
    pump();
    paid->seeOrder();
    pump();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(opened.back().first, "WMMyOrderViewController");
    EXPECT_EQ(navigation->viewControllers().size(), 3u);

    // Called while the order list lies on top, so it has to unwind the whole stack to the root and
    // not just pop one screen.
    paid->goOnShopping();
    pump();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], (Json{{"goOnShopping", 1}}));
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // The observer's block refers to the local vector heard, so it is removed before that vector
    // goes away.
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
