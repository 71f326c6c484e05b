// The kits' sheets, as a person at the window meets them: each kit asks in a sheet of its own and
// what is tapped there is the kit's answer; with sheets off the kits wait for scripted answers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/incoming_url.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/kit_sheet.hpp"
#include "platform/ui/touch.hpp"
#include "platform/vendor/alipay.hpp"
#include "platform/vendor/share_kit.hpp"
#include "platform/vendor/wechat.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Alipay, share and login answers come back through callbacks and WeChat's through the app
// delegate, but all of them end up in the one log, so a test can compare a kit's answer as text.
class KitSheetTest : public UiTest {
protected:
    // Plays both roles of a WeChat return: the application hands the return address to openURL,
    // which passes this same object to handleOpenURL, and the parsed reply comes back through
    // onResp.
    struct AppDelegate : UIApplicationDelegate, WXApiDelegate {
        // Borrowed from the fixture and used unchecked in onResp, so it must be set before a reply
        // can arrive.
        std::vector<std::string>* log = nullptr;
        bool openURL(UIApplication&, const std::string& url, const std::string&, const Json&) override
        {
            return WXApi::handleOpenURL(url, this);
        }
        void onResp(BaseResp& resp) override
        {
            // Whatever is not an auth reply is logged as pay; a cancelled payment with errCode -2
            // reads "wechat pay -2".
            log->push_back((dynamic_cast<SendAuthResp*>(&resp) ? "wechat auth " : "wechat pay ") +
                           std::to_string(resp.errCode));
        }
    };

    void SetUp() override
    {
        UiTest::SetUp();
        KitSheet::setEnabled(true);
        delegate = std::make_shared<AppDelegate>();
        delegate->log = &log;
        UIApplication::sharedApplication()->setDelegate(delegate);
        // sendReq refuses requests while no app id is registered, so the WeChat rows depend on
        // this call.
        WXApi::registerApp("wx0123456789abcdef", "Nearwell");
    }

    // Taps the button titled `title` of the sheet on screen, as a finger would.
    void tapInSheet(const std::string& title)
    {
        const auto alerts = visibleAlerts();
        // A failed ASSERT leaves this helper but not the calling test, which goes on to its own
        // checks.
        ASSERT_EQ(alerts.size(), 1u) << "one sheet on screen";
        auto sheet = std::dynamic_pointer_cast<KitSheet>(alerts.back());
        ASSERT_TRUE(sheet);
        for (const auto& button : sheet->panel()->buttons()) {
            if (button->titleForState(UIControlStateNormal).value_or("") != title) continue;
            // The tap goes to the middle of the button in window coordinates, so hit testing
            // decides what receives it; a covered or misplaced button makes the test fail.
            const CGRect frame = button->convertRectToView(button->bounds(), nullptr);
            tapAt({CGRectGetMidX(frame), CGRectGetMidY(frame)});
            pump();
            return;
        }
        FAIL() << "no button " << title;
    }

    // Title and message of the last alert joined by "|", or an empty string when nothing is on
    // screen.
    std::string shownText() const
    {
        const auto alerts = visibleAlerts();
        return alerts.empty() ? "" : alerts.back()->alertTitle() + "|" + alerts.back()->alertMessage();
    }

    std::vector<std::string> log;
    std::shared_ptr<AppDelegate> delegate;
};

TEST_F(KitSheetTest, EachKitAsksInItsSheetAndAnswersWhatWasTapped)
{
    // The sheet's amount and subject are read out of the order string. A paid result carries the
    // order fields back, so total_fee logs as 168; a cancelled one has no such field and logs "-".
    const auto pay = [this] {
        AlipayClient::defaultService().payOrder("out_trade_no=\"WM1\"&subject=\"西湖龙井明前茶\"&total_fee=\"168\"",
                                                "RovozOR", [this](const Json& r) {
                                                    log.push_back("alipay " + r.value("resultStatus", "?") + " " +
                                                                  alipayTextField(r.value("result", ""), "total_fee")
                                                                      .value_or("-"));
                                                });
    };
    // The callback also hears the share begin; logging only when end is set leaves one entry per
    // share.
    const auto share = [this] {
        ShareContent content;
        content.title = "本地新闻：社区食堂开到家门口";
        ShareKit::showShareViewWithType(ShareTypeWeixiSession, content, Json::object(), Json::object(),
                                        [this](ShareType, ShareResponseState state, const Json&,
                                               const std::optional<ShareError>&, bool end) {
                                            if (end) log.push_back("share " + std::to_string(state));
                                        });
    };
    // user may be read only when ok is true, since a refused login brings no account.
    const auto login = [this] {
        ShareKit::getUserInfoWithType(ShareTypeSinaWeibo, Json::object(),
                                      [this](bool ok, const std::optional<ShareUser>& user, const std::optional<ShareError>&) {
                                          log.push_back(ok ? "login " + user->nickname : "login refused");
                                      });
    };
    // Nothing is captured because the answer arrives through the delegate's onResp, not through a
    // callback.
    const auto wechatPay = [] {
        PayReq request;
        request.prepayId = "wx1612";
        WXApi::sendReq(request);
    };
    const auto wechatLogin = [] { WXApi::sendReq(SendAuthReq{}); };
    const auto call = [] { UIApplication::sharedApplication()->openURL("telprompt://96123"); };

    // One row is one request and one tap: shows is the "title|message" text expected, tap the
    // button's title and heard the single log entry that must follow.
    const struct {
        std::function<void()> start;
        const char* shows;
        const char* tap;
        const char* heard;
    } rows[] = {
        {pay, "模拟支付|支付宝 ¥168.00\n西湖龙井明前茶", "支付", "alipay 9000 168"},
        {pay, "模拟支付|支付宝 ¥168.00\n西湖龙井明前茶", "取消", "alipay 6001 -"},
        {share, "模拟分享|分享到微信好友\n本地新闻：社区食堂开到家门口", "分享", "share 1"},
        {share, "模拟分享|分享到微信好友\n本地新闻：社区食堂开到家门口", "取消", "share 3"},
        {login, "模拟登录|新浪微博授权登录", "授权登录", "login 晚报读者"},
        {login, "模拟登录|新浪微博授权登录", "取消", "login refused"},
        {wechatPay, "模拟支付|微信支付\n预支付单 wx1612", "支付", "wechat pay 0"},
        {wechatPay, "模拟支付|微信支付\n预支付单 wx1612", "取消", "wechat pay -2"},
        {wechatLogin, "模拟登录|微信授权登录", "授权登录", "wechat auth 0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.shows) + " / " + row.tap);
        log.clear();
        row.start();
        pump();
        EXPECT_EQ(shownText(), row.shows);
        EXPECT_TRUE(log.empty()) << "nothing is answered before a tap";
        tapInSheet(row.tap);
        // A second passes so that a repeated answer, or a sheet that stays up, would be caught by
        // the two checks below.
        advance(1);
        EXPECT_EQ(log, std::vector<std::string>{row.heard});
        EXPECT_TRUE(visibleAlerts().empty());
    }

    // The dialler asks before it calls, and only a call placed is recorded.
    call();
    // There is no pump before this check: the sheet must be up by the time openURL returns.
    EXPECT_EQ(shownText(), "模拟通话|热线 96123");
    tapInSheet("取消");
    call();
    tapInSheet("呼叫");
    // Two calls were started and the first was cancelled, so the number appears once.
    EXPECT_EQ(KitSheet::placedCalls(), std::vector<std::string>{"96123"});
}

TEST_F(KitSheetTest, WithSheetsOffTheKitsWaitForTheScriptedAnswers)
{
    // Undoes what SetUp switched on.
    KitSheet::setEnabled(false);
    std::vector<std::string> results;
    AlipayClient::defaultService().payOrder("out_trade_no=\"WM2\"&total_fee=\"9.90\"", "RovozOR",
                                            [&](const Json& r) { results.push_back(r.value("resultStatus", "?")); });
    UIApplication::sharedApplication()->openURL("tel://96123");
    pump();
    EXPECT_TRUE(visibleAlerts().empty());
    // The order is held rather than dropped, and the outcome scripted next releases it with 9000.
    EXPECT_EQ(AlipayStandIn::waitingOrders(), 1u);
    AlipayStandIn::scriptOutcome(kAlipayPaid);
    pump();
    EXPECT_EQ(results, std::vector<std::string>{"9000"});
    // With sheets off, a tel address is not counted as a placed call either.
    EXPECT_TRUE(KitSheet::placedCalls().empty());
}

TEST_F(KitSheetTest, TheSheetShowsAnAmountWithTwoDecimalsAndAnythingElseAsItStands)
{
    // Plain amounts of up to two decimals get the sign and are padded, so 9.9 becomes ¥9.90. Three
    // decimals, a minus sign, letters or no text at all come back unchanged and without the sign.
    const struct {
        const char* yuan;
        const char* shown;
    } rows[] = {{"168", "¥168.00"}, {"9.9", "¥9.90"}, {"0.01", "¥0.01"}, {"", ""}, {"1.234", "1.234"}, {"-3", "-3"}, {"abc", "abc"}};
    for (const auto& row : rows) EXPECT_EQ(kitSheetAmount(row.yuan), row.shown) << row.yuan;
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
