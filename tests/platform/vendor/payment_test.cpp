/*
 * Exercises the Alipay and WeChat payment paths and the kit settings. A test places orders or
 * requests and scripts the outcomes, and pump() delivers them, either to the order's own callback
 * or as a return address opened on the application. In the second case the delegate's route passes
 * the address to the kit, which parses it and reports the result. Orders and outcomes are paired
 * in sequence, and a WeChat request is accepted only after registerApp.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/incoming_url.hpp"
#include "platform/ui/application.hpp"
#include "platform/vendor/alipay.hpp"
#include "platform/vendor/kit_settings.hpp"
#include "platform/vendor/wechat.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class PaymentTest : public UiTest {
protected:
    // The app's open-URL entry, as its delegate would route it.
    struct AppDelegate : UIApplicationDelegate {
        std::function<bool(const std::string&)> route;
        bool openURL(UIApplication&, const std::string& url, const std::string&, const Json&) override
        {
            // With no route set the address counts as not handled.
            return route ? route(url) : false;
        }
    };
    // The local pointer ends with this call, so the tests rely on the application to keep the
    // delegate alive. Routes capture the test's locals by reference and must not be called after
    // the test body ends.
    void routeIncoming(std::function<bool(const std::string&)> route)
    {
        auto d = std::make_shared<AppDelegate>();
        d->route = std::move(route);
        UIApplication::sharedApplication()->setDelegate(d);
    }
};

TEST_F(PaymentTest, AlipayDeliversEachScriptedOutcomeOnceThroughTheCallback)
{
    std::vector<std::string> results;
    auto pay = [&](const std::string& order) {
        AlipayClient::defaultService().payOrder(order, "RovozOR", [&](const Json& r) {
            results.push_back(r.value("resultStatus", "?"));
        });
    };
    AlipayStandIn::scriptOutcome(kAlipayPaid);  // scripted before the order
    pay("partner=\"2088\"&out_trade_no=\"A1\"&sign=\"x\"&sign_type=\"RSA\"");
    EXPECT_TRUE(results.empty());  // on the main queue, not inside payOrder
    pay("out_trade_no=\"A2\"");
    pay("out_trade_no=\"A3\"");
    // The first order used up the outcome scripted before it, so A2 and A3 are left.
    EXPECT_EQ(AlipayStandIn::waitingOrders(), 2u);
    AlipayStandIn::scriptOutcome(kAlipayCancelled);
    AlipayStandIn::scriptOutcome(kAlipayFailed);
    pump();
    // A minute passes to show that no order is answered a second time.
    advance(60);
    EXPECT_EQ(results, (std::vector<std::string>{"9000", "6001", "4000"}));
    const auto requests = AlipayStandIn::requests();
    ASSERT_EQ(requests.size(), 3u);
    // The order string is kept exactly as given, signature fields included.
    EXPECT_EQ(requests[0].orderString, "partner=\"2088\"&out_trade_no=\"A1\"&sign=\"x\"&sign_type=\"RSA\"");
    EXPECT_EQ(requests[2].fromScheme, "RovozOR");
}

TEST_F(PaymentTest, AlipayReturnAddressReachesTheAppAndIsReadIntoTheResult)
{
    std::vector<Json> standby;
    bool callbackCalled = false;
    routeIncoming([&](const std::string& url) {
        // Addresses with another host are still reported as handled but never reach Alipay.
        if (hostOf(url) == "safepay")
            AlipayClient::defaultService().processOrderWithPaymentResult(url, [&](const Json& r) {
                standby.push_back(r);
            });
        return true;
    });
    AlipayClient::defaultService().payOrder("out_trade_no=\"B1\"", "RovozOR", [&](const Json&) { callbackCalled = true; });
    // Via::ReturnURL sends the result round through openURL and the route above into standby, so
    // the callback given to payOrder must stay silent.
    AlipayStandIn::scriptOutcome(kAlipayPaid, AlipayStandIn::Via::ReturnURL, "支付成功");
    pump();
    ASSERT_EQ(standby.size(), 1u);
    EXPECT_EQ(standby[0]["resultStatus"], "9000");
    EXPECT_EQ(standby[0]["memo"], "支付成功");
    EXPECT_FALSE(callbackCalled);

    // Unreadable results are failures; other hosts are not payment results.
    standby.clear();
    // In turn: text that is not valid JSON, no result at all, a resultStatus that is a number
    // instead of a string, and a foreign host. The first three call back with 4000; the last does
    // not call back, so three results are expected from four addresses.
    for (const char* url : {"RovozOR://safepay/?%7Bbroken", "RovozOR://safepay/",
                            "RovozOR://safepay/?%7B%22resultStatus%22%3A9000%7D", "RovozOR://other/?%7B%7D"})
        AlipayClient::defaultService().processOrderWithPaymentResult(url, [&](const Json& r) { standby.push_back(r); });
    ASSERT_EQ(standby.size(), 3u);
    for (const Json& r : standby) EXPECT_EQ(r["resultStatus"], "4000");
}

// Collects the error code of each reply and, for sign-in replies, the code and state joined by
// "/".
struct Responses : WXApiDelegate {
    std::vector<int> codes;
    std::vector<std::string> authCodes;
    void onResp(BaseResp& resp) override
    {
        codes.push_back(resp.errCode);
        if (auto auth = dynamic_cast<SendAuthResp*>(&resp)) authCodes.push_back(auth->code + "/" + auth->state);
    }
};

TEST_F(PaymentTest, WeChatRecordsPayRequestsAndReturnsEachScriptedResponseThroughTheAppAddress)
{
    Responses delegate;
    std::vector<bool> handled;
    routeIncoming([&](const std::string& url) {
        handled.push_back(WXApi::handleOpenURL(url, &delegate));
        return handled.back();
    });

    PayReq req;
    req.partnerId = "1230000109";
    req.prepayId = "wx201410272009395522657a690389285100";
    req.nonceStr = "5K8264ILTKCH16CQ2502SI8ZNMTM67VS";
    req.timeStamp = 1414411784;
    req.package = "Sign=WXPay";
    req.sign = "C380BEC2BFD727A4B6845133519F3AD6";
    // A refused request is not recorded either: sent() later holds just the two made after
    // registration.
    EXPECT_FALSE(WXApi::sendReq(req));  // nothing registered yet
    const std::string appId = KitSettings::current().wechatAppId;
    ASSERT_TRUE(WXApi::registerApp(appId, "weixinPay"));
    EXPECT_EQ(WeChatStandIn::registeredDescription(), "weixinPay");
    ASSERT_TRUE(WXApi::sendReq(req));
    ASSERT_TRUE(WXApi::sendReq(req));
    WeChatStandIn::scriptResponse(WXSuccess);
    WeChatStandIn::scriptResponse(WXErrCodeUserCancel);
    pump();
    // Replies follow the order of the requests: success is 0, the user's cancel is -2.
    EXPECT_EQ(delegate.codes, (std::vector<int>{0, -2}));
    const auto sent = WeChatStandIn::sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].kind, "pay");
    EXPECT_EQ(sent[0].pay.prepayId, req.prepayId);
    EXPECT_EQ(sent[0].pay.timeStamp, 1414411784u);

    SendAuthReq auth;
    auth.scope = "snsapi_userinfo";
    // The state returns with the reply, so the scripted code "0a1B" is heard as "0a1B/login".
    auth.state = "login";
    ASSERT_TRUE(WXApi::sendReq(auth));
    WeChatStandIn::scriptResponse(WXSuccess, "0a1B");
    pump();
    EXPECT_EQ(delegate.authCodes, std::vector<std::string>{"0a1B/login"});

    // Addresses that are not WeChat's return for this app, and unreadable codes.
    EXPECT_FALSE(WXApi::handleOpenURL("wx999://pay/?ret=0", &delegate));
    EXPECT_FALSE(WXApi::handleOpenURL(appId + "://other", &delegate));
    // The address is this app's, so it counts as handled even though "0x" is not a readable code;
    // the delegate gets WXErrCodeCommon. A missing ret, as in the next line, ends the same way.
    EXPECT_TRUE(WXApi::handleOpenURL(appId + "://pay/?ret=0x", &delegate));
    EXPECT_TRUE(WXApi::handleOpenURL(appId + "://pay/?returnKey=", &delegate));
    EXPECT_EQ(delegate.codes.back(), WXErrCodeCommon);
    EXPECT_EQ(delegate.codes[delegate.codes.size() - 2], WXErrCodeCommon);

    WeChatStandIn::setInstalled(false);
    EXPECT_FALSE(WXApi::isWXAppInstalled());
    EXPECT_FALSE(WXApi::sendReq(req));
    // Two payments and one sign-in; the request made without WeChat installed is not added.
    EXPECT_EQ(WeChatStandIn::sent().size(), 3u);
}

TEST_F(PaymentTest, KitSettingsTakeOverridesAndAreDescribedMasked)
{
    // Overrides a single setting and gives an empty string for the other names, which leaves their
    // defaults in place, as the return scheme shows.
    auto lookup = [](const char* name) -> std::string {
        return std::string(name) == "NEARWELL_WECHAT_APP_SECRET" ? "feedfacefeedfacefeedfacefeedface" : "";
    };
    const KitSettings s = KitSettings::load(lookup);
    EXPECT_EQ(s.wechatAppSecret, "feedfacefeedfacefeedfacefeedface");
    EXPECT_EQ(s.alipayReturnScheme, "RovozOR");
    EXPECT_EQ(s.wechatAppId.size(), 18u);
    const std::string text = s.describe();
    EXPECT_NE(text.find("NEARWELL_WECHAT_APP_SECRET="), std::string::npos);
    // The names may appear in the description but not these values. An empty value would fail here
    // too, since find("") returns 0.
    for (const std::string& secret : {s.wechatAppSecret, s.sinaWeiboAppSecret, s.analyticsAppKey, s.mapKey})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
