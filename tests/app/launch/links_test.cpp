/*
 * Drives the app delegate from outside, through push payloads and incoming addresses, and checks
 * which screen opens, who handles the address and what the delegate answers. The fixture launches
 * the app and then collects two payment notifications in `heard`, in arrival order and with their
 * payloads. Addresses can pass through the payment, WeChat and share handlers, so tests look at
 * the boolean answer and at the share kit's record of addresses separately. The cold-start test
 * drops the fixture's launch and makes its own.
 */
#include <gtest/gtest.h>

#include "app/launch/app_delegate.hpp"
#include "app/root/root_view_controller.hpp"
#include "app-kit/routing/app_links.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/device/incoming_url.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/ui_reset.hpp"
#include "platform/vendor/alipay.hpp"
#include "platform/vendor/kit_settings.hpp"
#include "platform/vendor/push_service.hpp"
#include "platform/vendor/share_kit.hpp"
#include "platform/vendor/wechat.hpp"
#include "tests/app/app_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class LinksTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Both flags are stored before launch() so that the start finds them; with "firstLaunch"
        // true the guide does not come up in front of the news tab.
        NSUserDefaults::standardUserDefaults().setBool(true, "firstLaunch");
        NSUserDefaults::standardUserDefaults().setBool(true, "isTuiSong");
        NetworkMonitor::shared().simulate(NetworkConditions::offline());  // no splash in the way
        launch();
        pump();
        auto& center = NSNotificationCenter::defaultCenter();
        // `name` is captured by value because the loop variable changes; the pointer stays valid
        // since it refers to a string literal.
        for (const char* name : {"resultSucess", "AlipayReturn"})
            center.addObserver(this, [this, name](const NSNotification& n) { heard.emplace_back(name, n.userInfo); }, name);
    }
    void TearDown() override
    {
        // The observer closures capture this fixture, so they are removed before it goes; a later
        // post would otherwise call into a destroyed object.
        NSNotificationCenter::defaultCenter().removeObserver(this);
        AppTest::TearDown();
    }
    bool open(const std::string& url)
    {
        return delegate->openURL(*UIApplication::sharedApplication(), url, "com.other.app", nullptr);
    }
    std::vector<std::pair<std::string, Json>> heard;
};

// Keeps the result codes in arrival order, so one recorder can check several returns in a row.
struct Recorder : WXApiDelegate {
    void onResp(BaseResp& resp) override { codes.push_back(resp.errCode); }
    std::vector<int> codes;
};

TEST_F(LinksTest, APushOpensItsScreenAtOnceAfterRegisteringAgain)
{
    PushStandIn::deliverNotification({{"type", 10}, {"newsid", 40}, {"aps", {{"alert", "今日图集"}}}});
    // Read without a pump() in between: the screen must already be on the news stack when the
    // delivery call returns.
    auto top = newsTop();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->className, "TQAtlasDetailViewController");
    // The payload's "newsid" 40 arrives as "albumId" 40, nested under "dataDictionary", and
    // remains a number.
    EXPECT_EQ(top->arguments, Json({{"dataDictionary", {{"albumId", 40}}}}));
    EXPECT_EQ(PushStandIn::fetchResults(), std::vector<int>{0});
    EXPECT_EQ(PushStandIn::handledPayloads().size(), 1u);
    EXPECT_EQ(PushStandIn::registeredTypes().size(), 2u);  // at launch and again now
    EXPECT_EQ(PushStandIn::setups().back()["newsid"], 40);

    // A type without an item clears the badge and opens nothing.
    UIApplication::sharedApplication()->applicationIconBadgeNumber = 3;
    PushStandIn::deliverNotification({{"type", 5}});
    pump();
    EXPECT_EQ(UIApplication::sharedApplication()->applicationIconBadgeNumber, 0);
    // Comparing the pointer rather than the class name would also reveal a second screen of the
    // same class pushed on top.
    EXPECT_EQ(newsTop(), top);
}

TEST_F(LinksTest, AnAppAddressOpensItsJumpAndTheShareAggregatorAnswers)
{
    // False although the jump succeeds: the answer is the share aggregator's, which also receives
    // the address and does not claim it.
    EXPECT_FALSE(open("tqvb://open?type=livedetail&id=77"));
    auto top = newsTop();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->className, "RQLiveListDetailController");
    // Values taken from an address stay text, so the id is "77" and not the number 77.
    EXPECT_EQ(top->arguments["liveID"], "77");
    EXPECT_EQ(ShareStandIn::handledURLs(), std::vector<std::string>{"tqvb://open?type=livedetail&id=77"});

    // A connected platform's return is answered by the aggregator.
    const auto& kits = KitSettings::current();
    EXPECT_TRUE(open("wb" + kits.sinaWeiboAppKey + "://response?x=1"));
    EXPECT_FALSE(open("tqvb://open"));
    EXPECT_EQ(newsTop(), top);
}

TEST_F(LinksTest, ThePaymentReturnPostsItsResultAndStillReachesTheAggregator)
{
    // Guards the address order: "safepay" is processed, then the share aggregator answers.
    std::string paid = AlipayStandIn::returnURL("nearwell", {{"resultStatus", "9000"}, {"memo", ""}});
    ASSERT_EQ(hostOf(paid), "safepay");
    bool answer = open(paid);
    pump();
    // Status 9000 gives two posts, the success one first; 6001 below gives just "AlipayReturn".
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, "resultSucess");
    EXPECT_EQ(heard[1].first, "AlipayReturn");
    EXPECT_EQ(heard[1].second["resultStatus"], "9000");
    EXPECT_EQ(ShareStandIn::handledURLs().back(), paid);
    EXPECT_FALSE(answer);

    heard.clear();
    open(AlipayStandIn::returnURL("nearwell", {{"resultStatus", "6001"}}));
    pump();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, "AlipayReturn");
}

TEST_F(LinksTest, AWeChatPayReturnGoesToThePaymentScreensHandler)
{
    auto handler = std::make_shared<Recorder>();
    app::setWeChatResponseHandler(handler);
    const std::string appId = KitSettings::current().wechatAppId;
    // "ret" becomes the response's errCode, so ret=0 records 0. The answer is true and the share
    // aggregator sees nothing, unlike the payment return above.
    EXPECT_TRUE(open(appId + "://pay/?ret=0&returnKey="));
    EXPECT_EQ(handler->codes, std::vector<int>{0});
    EXPECT_TRUE(ShareStandIn::handledURLs().empty());
    // The second entry point must reach the same handler; the recorder still holds the first code,
    // hence {0, -2}.
    EXPECT_TRUE(delegate->handleOpenURL(*UIApplication::sharedApplication(), appId + "://pay/?ret=-2"));
    EXPECT_EQ(handler->codes, (std::vector<int>{0, -2}));
}

TEST_F(LinksTest, AColdStartPushOnlyClearsTheBadge)
{
    // SetUp has already launched once; this drops that interface so that the launch below counts
    // as a cold start.
    resetUserInterface();
    UIApplication::sharedApplication()->applicationIconBadgeNumber = 5;
    launch({{"remoteNotification", {{"type", 10}, {"newsid", 40}}}});
    EXPECT_EQ(UIApplication::sharedApplication()->applicationIconBadgeNumber, 0);
    EXPECT_FALSE(newsTop());
    // The push setup receives the launch options whole, so the payload sits one level down, under
    // "remoteNotification".
    EXPECT_EQ(PushStandIn::setups().back()["remoteNotification"]["newsid"], 40);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
