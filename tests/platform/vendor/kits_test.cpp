#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/vendor/analytics.hpp"
#include "platform/vendor/kit_settings.hpp"
#include "platform/vendor/push_service.hpp"
#include "platform/vendor/share_kit.hpp"
#include "platform/vendor/short_video.hpp"
#include "platform/vendor/wechat.hpp"
#include "platform/ui/application.hpp"
#include "tests/support/platform_test.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class VendorKitsTest : public PlatformTest {};

// Three shares are opened before any result is scripted, so the log first shows three beginnings
// and then one ending per share, in the order they were opened.
TEST_F(VendorKitsTest, ShareBeginsThenEndsWithEachScriptedResultOnceAndRecordsThePayload)
{
    ShareKit::registerApp("a1b2c3d4e5f6");
    // The urlScheme given here is what handleOpenURL later compares return addresses with.
    // Connecting is not needed for sharing: the timeline share below works without it.
    ShareKit::connectPlatform(ShareTypeSinaWeibo, Json{{"appKey", "1234567890"}, {"urlScheme", "wb1234567890"}});
    ShareKit::connectPlatform(ShareTypeQQ, Json{{"appKey", "QQ41A1B2C3"}, {"urlScheme", "QQ41A1B2C3"}});

    std::vector<std::string> log;
    // An entry reads "type:state", then " end" on the last call, then a blank and the error text
    // if there is an error. The cancelled QQ share logs "24:3 end " with a trailing blank, because
    // its error is present but has no description.
    auto result = [&](ShareType type, ShareResponseState state, const Json&, const std::optional<ShareError>& error,
                      bool end) {
        log.push_back(std::to_string(type) + ":" + std::to_string(state) + (end ? " end" : "") +
                      (error ? " " + error->errorDescription : ""));
    };
    ShareContent content;
    content.content = "晚报新闻 http://m.example.com/a/1";
    content.title = "晚报新闻";
    content.url = "http://m.example.com/a/1";
    content.image = ShareImage{"png", 1.0, {0x89, 'P', 'N', 'G'}};
    // Passed through untouched; the recorded share must hold an equal value.
    const Json shareOptions{{"oneKeyShareList", {1, 22, 6, 24, 23, 19}}};
    ShareKit::showShareViewWithType(ShareTypeSinaWeibo, content, Json::object(), shareOptions, result);
    ShareKit::showShareViewWithType(ShareTypeWeixiTimeline, content, Json::object(), shareOptions, result);
    ShareKit::showShareViewWithType(ShareTypeQQ, content, Json::object(), shareOptions, result);
    pump();
    // State 0 is the beginning, reported for all three while no result exists.
    EXPECT_EQ(log, (std::vector<std::string>{"1:0", "23:0", "24:0"}));
    // Results go to the shares in opening order: success to Sina Weibo, the failure to the
    // timeline, the cancel to QQ.
    ShareStandIn::scriptShareResult(ShareStateSuccess);
    ShareStandIn::scriptShareResult(ShareStateFail, "分享失败");
    ShareStandIn::scriptShareResult(ShareStateCancel);
    ShareStandIn::scriptShareResult(ShareStateSuccess);  // no share waits for this one yet
    pump();
    // Ten more seconds would expose a share that ended twice or took the spare fourth result.
    advance(10);
    EXPECT_EQ(log, (std::vector<std::string>{"1:0", "23:0", "24:0", "1:1 end", "23:2 end 分享失败", "24:3 end "}));

    const auto shares = ShareStandIn::shares();
    ASSERT_EQ(shares.size(), 3u);
    EXPECT_EQ(shares[1].type, ShareTypeWeixiTimeline);
    EXPECT_EQ(shares[1].content.title, "晚报新闻");
    // The test never sets mediaType, so the news type has to come from the kit.
    EXPECT_EQ(shares[1].content.mediaType, ShareMediaTypeNews);
    EXPECT_EQ(shares[1].content.image->data.size(), 4u);
    EXPECT_EQ(shares[1].shareOptions, shareOptions);
    EXPECT_EQ(ShareStandIn::appKey(), "a1b2c3d4e5f6");
    ASSERT_EQ(ShareStandIn::connectors().size(), 2u);
    EXPECT_EQ(ShareStandIn::connectors()[0].first, ShareTypeSinaWeibo);

    // Return addresses: connected platforms' schemes, WeChat's through its client.
    EXPECT_TRUE(ShareKit::handleOpenURL("wb1234567890://response?x=1", "com.sina.weibo", nullptr, nullptr));
    // The scheme was connected as QQ41A1B2C3, so this lower-case form shows that case is ignored.
    EXPECT_TRUE(ShareKit::handleOpenURL("qq41a1b2c3://response", "com.tencent.mqq", nullptr, nullptr));
    EXPECT_FALSE(ShareKit::handleOpenURL("tencent000://x", "", nullptr, nullptr));
    WXApi::registerApp(KitSettings::current().wechatAppId, "weixinPay");
    EXPECT_TRUE(ShareKit::handleOpenURL(KitSettings::current().wechatAppId + "://pay/?ret=0", "", nullptr, nullptr));
    // Three addresses were accepted and one refused; the record counts all four.
    EXPECT_EQ(ShareStandIn::handledURLs().size(), 4u);
}

// One outcome is scripted before the requests and two after them, and they are still matched in
// order: account, failure, cancel.
TEST_F(VendorKitsTest, OutsideAccountSignInReturnsTheScriptedAccountFailureOrCancel)
{
    std::vector<std::string> log;
    auto result = [&](bool ok, const std::optional<ShareUser>& user, const std::optional<ShareError>& error) {
        // user is read only on success. A cancel arrives as an error too, with the description
        // "cancelled".
        log.push_back(ok ? "ok " + user->uid + " " + user->nickname + " " + user->profileImage
                         : "no " + (error ? error->errorDescription : std::string("?")));
    };
    ShareStandIn::scriptLogin({"1840293", "晚报读者", "http://img.example.com/u.png"});
    ShareKit::getUserInfoWithType(ShareTypeQQSpace, Json::object(), result);
    ShareKit::getUserInfoWithType(ShareTypeSinaWeibo, Json::object(), result);
    ShareKit::getUserInfoWithType(ShareTypeWeixiSession, Json::object(), result);
    ShareStandIn::scriptLoginFailure("授权失败");
    ShareStandIn::scriptLoginCancel();
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"ok 1840293 晚报读者 http://img.example.com/u.png", "no 授权失败",
                                             "no cancelled"}));
    // A successful sign-in leaves its platform authorised and a failed one does not;
    // cancelAuthWithType takes that away again and is recorded.
    EXPECT_TRUE(ShareKit::hasAuthorizedWithType(ShareTypeQQSpace));
    EXPECT_FALSE(ShareKit::hasAuthorizedWithType(ShareTypeSinaWeibo));
    ShareKit::cancelAuthWithType(ShareTypeQQSpace);
    EXPECT_FALSE(ShareKit::hasAuthorizedWithType(ShareTypeQQSpace));
    EXPECT_EQ(ShareStandIn::cancelledAuthorisations(), std::vector<ShareType>{ShareTypeQQSpace});

    EXPECT_TRUE(ShareKit::isClientInstalled(ShareTypeQQ));
    ShareStandIn::setInstalled(ShareTypeQQ, false);
    EXPECT_FALSE(ShareKit::isClientInstalled(ShareTypeQQ));
}

// Forwards the token and payloads to PushService as an app must, and logs each step so that a test
// can see what arrived and in which order.
struct PushDelegate : UIApplicationDelegate {
    std::vector<std::string> log;
    void didRegisterForRemoteNotificationsWithDeviceToken(UIApplication&, const std::string& token) override
    {
        PushService::registerDeviceToken(token);
        log.push_back("token");
    }
    void didReceiveRemoteNotification(UIApplication&, const Json& payload, std::function<void(int)> done) override
    {
        PushService::handleRemoteNotification(payload);
        log.push_back("payload " + payload.dump());
        // Completes at once; the 0 passed here is what fetchResults() reports.
        done(0);
    }
};

class PushTest : public UiTest {};

TEST_F(PushTest, RecordsRegistrationTokenPayloadsTagsAndBadge)
{
    auto app = std::make_shared<PushDelegate>();
    UIApplication::sharedApplication()->setDelegate(app);
    EXPECT_EQ(PushService::registrationID(), "");
    // The three flags combine to 1 + 2 + 4 = 7, recorded as a single registration.
    PushService::registerForRemoteNotificationTypes(
        UIRemoteNotificationTypeBadge | UIRemoteNotificationTypeSound | UIRemoteNotificationTypeAlert, nullptr);
    PushService::setupWithOption(Json::object());
    PushStandIn::grantDeviceToken("1a2b3c4d5e6f708192a3b4c5d6e7f8091a2b3c4d5e6f708192a3b4c5d6e7f809");
    PushStandIn::deliverNotification(Json{{"type", 5}, {"newsid", 12}});
    // Granting and delivering only queue the work; the delegate hears of both in order at the next
    // pump.
    EXPECT_TRUE(app->log.empty());
    pump();
    // The JSON library keeps object keys sorted, so newsid is printed before type although it was
    // given second.
    EXPECT_EQ(app->log, (std::vector<std::string>{"token", R"(payload {"newsid":12,"type":5})"}));
    EXPECT_EQ(PushStandIn::fetchResults(), std::vector<int>{0});
    EXPECT_EQ(PushStandIn::registeredTypes(), std::vector<unsigned>{7});
    const std::string id = PushService::registrationID();
    EXPECT_EQ(id.size(), 18u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Asking again must return the same id, not make a new one.
    EXPECT_EQ(PushService::registrationID(), id);
    EXPECT_EQ(PushStandIn::handledPayloads().size(), 1u);

    // Starts at -1 so that a callback that never ran cannot pass for the success code 0.
    int code = -1;
    PushService::setTags({"city", "news"}, "reader1", [&](int c, const auto&, const auto&) { code = c; });
    pump();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(PushStandIn::alias(), "reader1");
    // The badge is raised first, because a zero would prove nothing about resetBadge otherwise.
    PushService::setBadge(3);
    PushService::resetBadge();
    EXPECT_EQ(PushStandIn::badge(), 0);
}

TEST_F(PushTest, APayloadNestedDeeperThanRepliesMayBeIsRefusedBeforeItIsCopied)
{
    // Guards the stand-in's copy of a 100,000-level payload, which overflowed the stack.
    auto app = std::make_shared<PushDelegate>();
    UIApplication::sharedApplication()->setDelegate(app);
    // The enclosing object counts as one level, hence levels - 1 arrays: nested(3) gives
    // {"type":5,"extra":[[]]}. levels must be at least 1, since the unsigned subtraction would
    // wrap at 0.
    auto nested = [](std::size_t levels) {
        // Read by the iterative parser: building such a value by hand would recurse too.
        return Json::parse("{\"type\":5,\"extra\":" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}");
    };
    struct Case {
        std::size_t levels;
        bool delivered;
    };
    // The first two cases sit on either side of the limit; the third is far beyond it.
    for (const Case c : {Case{kMaxJsonDepth, true}, Case{kMaxJsonDepth + 1, false}, Case{100000, false}}) {
        // Records left from the previous case would spoil the counts below. The log capture is
        // likewise made anew for each case, so an earlier refusal is not found again.
        PushStandIn::reset();
        app->log.clear();
        LogCapture capture;
        PushStandIn::deliverNotification(nested(c.levels));
        pump();
        EXPECT_EQ(app->log.size(), c.delivered ? 1u : 0u) << c.levels;
        EXPECT_EQ(PushStandIn::handledPayloads().size(), c.delivered ? 1u : 0u) << c.levels;
        EXPECT_EQ(capture.contains("Push refused"), !c.delivered) << c.levels;
    }
}

TEST_F(VendorKitsTest, AnalyticsRecordsEverythingButLogsOnlyNames)
{
    // Begins before startWithAppkey so that a key written to the log at start would be caught as
    // well.
    LogCapture capture;
    const std::string key = KitSettings::current().analyticsAppKey;
    Analytics::startWithAppkey(key, 1, "");
    Analytics::setAppVersion("1.0.0");
    Analytics::beginLogPageView("NewsDetail");
    Analytics::event("share", Json{{"userid", "880123"}, {"mobile", "13800000000"}});
    Analytics::endLogPageView("NewsDetail");
    EXPECT_TRUE(AnalyticsStandIn::started());
    EXPECT_EQ(AnalyticsStandIn::appKey(), key);
    EXPECT_EQ(AnalyticsStandIn::policy(), 1);
    EXPECT_EQ(AnalyticsStandIn::appVersion(), "1.0.0");
    const auto entries = AnalyticsStandIn::entries();
    ASSERT_EQ(entries.size(), 3u);
    // Entries keep call order: page begin, event, page end. The event is therefore at index 1,
    // with its attributes complete.
    EXPECT_EQ(entries[1].attributes["mobile"], "13800000000");

    std::string all;
    // The line break keeps a search from matching across two messages.
    for (const auto& m : capture.messages()) all += m + "\n";
    // These two finds show that logging did take place; without them the absence checks below
    // would pass on an empty log.
    EXPECT_NE(all.find("event share"), std::string::npos);
    EXPECT_NE(all.find("begin page NewsDetail"), std::string::npos);
    for (const std::string& secret : {key, std::string("880123"), std::string("13800000000")})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
}

TEST_F(VendorKitsTest, ShortVideoRegistersAndRecordsForTheScriptedTimeWithinItsLimits)
{
    std::vector<std::string> log;
    // The empty second argument gets this registration refused; the next call differs only there
    // and succeeds.
    ShortVideoKit::registerApp("0123456789abcde", "", "nearwell1", [&] { log.push_back("registered"); },
                               [&](const std::string&) { log.push_back("refused"); });
    ShortVideoKit::registerApp("0123456789abcde", "secret", "nearwell1", [&] { log.push_back("registered"); },
                               [&](const std::string&) { log.push_back("refused"); });
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"refused", "registered"}));

    log.clear();
    // Adds the finishing time in whole seconds since the test clock's start, so a recording that
    // ends after 8 seconds reads "@8".
    auto done = [&](const std::string& video, const std::string& thumb) {
        log.push_back(video + " " + thumb + " @" + std::to_string(int(std::lround(RunLoop::main().now() - kTestEpoch))));
    };
    ShortVideoStandIn::scriptRecording("/v/a.mp4", "/v/a.jpg", 30);  // held to the 8-second maximum
    // Both recorders are open together. The first takes the recording scripted above and the
    // second takes the cancel, so the cancel is heard first.
    ShortVideoKit::presentRecorder(ShortVideoRecorderConfig{}, done, [&] { log.push_back("cancel"); });
    ShortVideoKit::presentRecorder(ShortVideoRecorderConfig{}, done, [&] { log.push_back("cancel"); });
    ShortVideoStandIn::scriptCancel();
    // Stops just short of 8 seconds, when the recording must still be running; the next 0.2 brings
    // the clock to 8.1 and past its end.
    advance(7.9);
    EXPECT_EQ(log, std::vector<std::string>{"cancel"});
    advance(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"cancel", "/v/a.mp4 /v/a.jpg @8"}));
    ASSERT_EQ(ShortVideoStandIn::recorders().size(), 2u);
    // The configuration was left untouched, so this is its default bit rate.
    EXPECT_EQ(ShortVideoStandIn::recorders()[0].bitRate, 2000000);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
