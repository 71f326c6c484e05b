#include <gtest/gtest.h>

#include "api/session/member_session.hpp"
#include "app/launch/app_delegate.hpp"
#include "app/launch/guide_view_controller.hpp"
#include "app/root/root_view_controller.hpp"
#include "mall/merchants/rq_shop_class_model.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/device/speech.hpp"
#include "platform/net/reachability.hpp"
#include "platform/net/url_cache.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"
#include "platform/vendor/analytics.hpp"
#include "platform/vendor/kit_settings.hpp"
#include "platform/vendor/map_kit.hpp"
#include "platform/vendor/push_service.hpp"
#include "platform/vendor/share_kit.hpp"
#include "platform/vendor/short_video.hpp"
#include "platform/vendor/wechat.hpp"
#include "tests/app/app_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

NSUserDefaults& defaults() { return NSUserDefaults::standardUserDefaults(); }

const Json kMember = {{"userid", 10086}, {"userName", "晚报读者"}, {"usermobile", "13800000000"}};

class LaunchTest : public AppTest {};

TEST_F(LaunchTest, AFirstLaunchStartsEverythingInOrderAndShowsTheGuide)
{
    // Guards the launch order as the server calls and the kits see it, for a guest on the first run.
    launch();
    pump();
    // The whole list is compared, so an added, missing or reordered call fails here. The two ad
    // calls share a name and differ only in "adtype"; on this path the splash ad is asked for
    // first and the pop-up second, and a script that queues one reply for each must follow that
    // order.
    EXPECT_EQ(callNames(transport()), (std::vector<std::string>{"get.other.openset", "get.shopclass.list",
                                                                "get.ad.list", "get.ad.list", "get.mobile.version"}));
    auto ads = transport().requestsNamed("get.ad.list");
    EXPECT_EQ(paramsOf(ads[0]), Json({{"adtype", "welcomead"}}));
    EXPECT_EQ(paramsOf(ads[1]), Json({{"adtype", "tanchuangad"}}));
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.shopclass.list")[0]), Json({{"headid", "-1"}}));
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.mobile.version")[0]),
              Json({{"mobiletype", "2"}, {"versionsTypy", "0"}}));
    // The mall's home page is asked for once, outside the API.
    bool mallPage = false;
    // The address is searched for in the raw URLs because the page is not an API call: callNames()
    // above listed exactly five calls, and this is not one of them.
    for (const auto& url : transport().requestedURLs())
        mallPage |= url.find("isapp=1&siteid=10000") != std::string::npos;
    EXPECT_TRUE(mallPage);

    // The window and the tabs.
    ASSERT_TRUE(delegate->window);
    EXPECT_EQ(UIWindow::keyWindow(), delegate->window);
    EXPECT_EQ(delegate->window->rootViewController(), delegate->root);
    // The guide lies over the tabs.
    ASSERT_TRUE(delegate->guide);
    // The guide's view hangs directly on the window, beside the root controller's view and not
    // inside it, so the tabs are already in place when the guide leaves.
    EXPECT_EQ(delegate->guide->view()->superview(), delegate->window);
    // The guide and the splash exclude each other: backView holds the splash and stays null on a
    // run that shows the guide.
    EXPECT_FALSE(delegate->backView);

    // The kits, with their settings.
    const auto& kits = KitSettings::current();
    EXPECT_TRUE(AnalyticsStandIn::started());
    EXPECT_EQ(AnalyticsStandIn::appKey(), kits.analyticsAppKey);
    EXPECT_EQ(AnalyticsStandIn::policy(), 1);
    EXPECT_EQ(AnalyticsStandIn::appVersion(), "1.0.0");
    EXPECT_EQ(ShareStandIn::appKey(), kits.shareAppKey);
    std::vector<ShareType> platforms;
    for (const auto& [type, settings] : ShareStandIn::connectors()) platforms.push_back(type);
    // Connectors are kept in the order they were registered, and Sina Weibo is registered twice.
    // The order matters below too, where the QQ entry is read by its index, 4.
    EXPECT_EQ(platforms, (std::vector<ShareType>{ShareTypeSinaWeibo, ShareTypeSinaWeibo, ShareTypeTencentWeibo,
                                                 ShareTypeQQSpace, ShareTypeQQ, ShareTypeSMS, ShareTypeWeixiSession}));
    char qq[16];
    // The QQ key is the decimal app id written as upper-case hexadecimal, padded with zeros to at
    // least eight digits, after "QQ": an id of 100 would give "QQ00000064". The buffer has room
    // for thirteen digits and the end mark, and std::stoull throws if the setting does not start
    // with a number.
    std::snprintf(qq, sizeof qq, "QQ%08llX", std::stoull(kits.qzoneAppId));
    EXPECT_EQ(ShareStandIn::connectors()[4].second["appKey"], qq);
    EXPECT_EQ(WeChatStandIn::registeredAppId(), kits.wechatAppId);
    EXPECT_EQ(VendorMapStandIn::startedKeys(), std::vector<std::string>{kits.mapKey});
    EXPECT_TRUE(ShortVideoStandIn::registered());
    EXPECT_EQ(SpeechUtility::appId(), kits.speechAppId);
    EXPECT_EQ(SpeechSetting::logLevel(), -1);
    EXPECT_FALSE(SpeechSetting::logcatShown());
    // Push is forced on before the guide was completed, and set up with the launch options.
    EXPECT_TRUE(defaults().boolForKey("isTuiSong"));
    // One entry, an empty object: push was set up exactly once, with the default options of
    // launch().
    EXPECT_EQ(PushStandIn::setups(), std::vector<Json>{Json::object()});
    EXPECT_EQ(PushStandIn::registeredTypes(), std::vector<unsigned>{7});
    // The rest of the sequence.
    EXPECT_EQ(UIApplication::sharedApplication()->statusBarStyle(), UIStatusBarStyleDefault);
    EXPECT_EQ(UIApplication::sharedApplication()->applicationIconBadgeNumber, 0);
    EXPECT_FALSE(NSURLProtocol::registeredClasses().empty());
    EXPECT_FALSE(defaults().boolForKey("dingwei"));
    EXPECT_TRUE(defaults().objectForKey("city").is_null());
}

TEST_F(LaunchTest, AMemberAfterAnUpdateIsRefreshedFirstAndTheirSignInStateRead)
{
    // The stored version differs from the running " 1.0.0", which is what makes the launch refresh
    // the member. The leading space belongs to the stored form; analytics gets the version without
    // it.
    signIn(kMember, " 0.9.0");
    // Despite its name, true means that the guide has been completed, so this is a later run.
    defaults().setBool(true, "firstLaunch");
    defaults().setBool(false, "isTuiSong");
    transport().on("", "get.member.information", Reply::json(envelope(Json::array({kMember}))));
    transport().on("", "get.member.signrecord", Reply::json(envelope({{{"state", "1"}, {"msg", "已签到"}}})));
    launch();
    pump();
    auto names = callNames(transport());
    // Stops the test before begin() + 4 could run past the end. Only the first four calls are
    // compared, as the ad and version calls are not this test's concern.
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"get.member.information", "get.other.openset", "get.member.signrecord",
                                        "get.shopclass.list"}));
    // The two calls send the same id in different forms: the refresh passes the stored number on,
    // the sign-in state sends it as text. Json equality tells 10086 from "10086", so the forms
    // must not be mixed.
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.member.information")[0]), Json({{"userid", 10086}}));
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.member.signrecord")[0]), Json({{"UserID", "10086"}}));
    // The reply's "state" ends up as "isSigned" inside the stored member record, still as text.
    EXPECT_EQ(defaults().objectForKey("infoDic")["isSigned"], "1");
    // The member's push setting holds once the guide was completed; a later run goes the splash's
    // way (no guide; the ads are fetched; no splash shows without a kept splash picture).
    EXPECT_TRUE(PushStandIn::setups().empty());
    EXPECT_FALSE(delegate->guide);
    EXPECT_EQ(transport().requestsNamed("get.ad.list").size(), 2u);
}

TEST_F(LaunchTest, OfflineTheAppGoesStraightToTheTabs)
{
    // Guards the offline launch: no guide, no splash, no sign-in state; the toast comes only
    // when the network goes later.
    signIn(kMember, " 0.9.0");
    // Reachability and transport are simulated separately: the monitor tells the app it is
    // offline, the transport makes requests fail. Both are set before the launch, since the launch
    // chooses its path from them.
    NetworkMonitor::shared().simulate(NetworkConditions::offline());
    transport().setNetworkAvailable(false);
    launch();
    pump();
    auto names = callNames(transport());
    EXPECT_EQ(std::count(names.begin(), names.end(), "get.member.signrecord"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "get.ad.list"), 0);
    EXPECT_FALSE(delegate->guide);
    EXPECT_FALSE(delegate->backView);
    EXPECT_TRUE(TQUser::isLogin());  // the refresh failed in transport
    EXPECT_TRUE(toastLog().empty());
}

TEST_F(LaunchTest, TheMemberRefreshSignsOutOnlyOnARefusedReply)
{
    // Guards the refresh's outcomes: a network blip, another status or a page that is no reply
    // envelope (which used to sign the member out) keeps the member.
    struct Case {
        const char* name;
        Reply reply;
        bool signedIn;
        // What "infoDic" must hold afterwards; null means that the record is gone.
        Json record;
    };
    // Has another name and no "usermobile", so finding exactly this record proves that an accepted
    // reply replaces the stored one and does not merge into it.
    const Json fresh = {{"userid", 10086}, {"userName", "新名字"}};
    // Only a JSON object without records, arriving with a good status, signs the member out. The
    // same error text under status 500 does not, and an envelope with an empty record list keeps
    // the old record.
    const std::vector<Case> cases{
        {"refused", Reply::json({{"error", "用户不存在"}}), false, nullptr},
        {"refused without data", Reply::json({{"data", nullptr}}), false, nullptr},
        // Pages that are no reply of the server's: the member stays.
        {"a page of HTML", Reply::text("<html>busy</html>", "text/html", 200), true, kMember},
        {"a Wi-Fi login page", Reply::text("<html><form>登录</form></html>", "text/html", 302), true, kMember},
        {"a JSON array", Reply::json(Json::array({1, 2})), true, kMember},
        {"an empty body", Reply::text("", "application/json", 200), true, kMember},
        {"status 502", Reply::text("<html>Bad Gateway</html>", "text/html", 502), true, kMember},
        {"status 500 with an envelope", Reply::text(R"({"error": "用户不存在"})", "application/json", 500), true,
         kMember},
        {"offline", Reply::failure(HttpError::NotConnectedToInternet), true, kMember},
        {"time-out", Reply::timeout(), true, kMember},
        {"accepted", Reply::json(envelope(Json::array({fresh}))), true, fresh},
        {"accepted without records", Reply::json(envelope(Json::array())), true, kMember},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Signs in again on each pass, because the case before may have signed the member out or
        // replaced the record.
        signIn(kMember, " 0.9.0");
        transport().once("", "get.member.information", c.reply);
        delegate = std::make_shared<AppDelegate>();
        delegate->refreshMember();
        advance(30);
        EXPECT_EQ(TQUser::isLogin(), c.signedIn);
        EXPECT_EQ(defaults().objectForKey("infoDic"), c.record);
        // Even an accepted refresh leaves the stored version alone, so refreshMember() by itself
        // does not end the updated state.
        EXPECT_EQ(defaults().stringForKey("APPVERSION"), " 0.9.0");
    }
    // No refresh without an update, nor for a guest who never stored a version.
    transport().clearRecord();
    signIn(kMember, " 1.0.0");
    delegate->refreshMember();
    defaults().setBool(false, "isLogin");
    defaults().removeObjectForKey("APPVERSION");
    // A missing version counts as an update, so it is the missing sign-in, not the version, that
    // holds back the next refresh.
    EXPECT_TRUE(delegate->isUpdate());
    delegate->refreshMember();
    EXPECT_TRUE(transport().requestsNamed("get.member.information").empty());
}

TEST_F(LaunchTest, TheServerSwitchIsStoredOrRemoved)
{
    struct Case {
        const char* name;
        Reply reply;
        Json stored;
    };
    // The field is stored as it came, number or text, so an "off" stays as "0". Only a missing
    // field or an empty record list removes the key.
    const std::vector<Case> cases{
        {"on", Reply::json(envelope({{{"openotherlogin", 1}}})), 1},
        {"off as text", Reply::json(envelope({{{"openotherlogin", "0"}}})), "0"},
        {"missing field", Reply::json(envelope({{{"other", 1}}})), nullptr},
        {"empty", Reply::json(envelope(Json::array())), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A value is put in place first, so that a null afterwards proves a removal.
        defaults().setObject(1, "checkIosKeytq");
        transport().once("", "get.other.openset", c.reply);
        delegate = std::make_shared<AppDelegate>();
        delegate->checkIOSLimit();
        advance(1);
        EXPECT_EQ(defaults().objectForKey("checkIosKeytq"), c.stored);
    }
    // Failures keep the stored value.
    for (const Reply& failure : {Reply::failure(HttpError::NotConnectedToInternet), Reply::json({{"data", 1}})}) {
        // A reply whose "data" is a plain number counts as a failure, just like a lost connection,
        // unlike the empty list above, which removes the key.
        defaults().setObject(1, "checkIosKeytq");
        transport().once("", "get.other.openset", failure);
        delegate->checkIOSLimit();
        advance(1);
        EXPECT_EQ(defaults().objectForKey("checkIosKeytq"), 1);
    }
}

TEST_F(LaunchTest, TheShopClassesAreKeptAsATableOfNamesById)
{
    // Guards the table the goods rows read: a later id wins, incomplete records are skipped, and
    // a failed call keeps what was stored.
    transport().once("", "get.shopclass.list",
                     Reply::json(envelope(Json::parse(R"([{"cid": "1", "cname": "美食"}, {"cid": 2, "cname": "丽人"},
                                                          {"cid": "1", "cname": "餐饮"}, {"cid": "3"},
                                                          {"cname": "休闲娱乐"}])"))));
    RQShopClassModel::getShopClass();
    advance(1);
    // Id "1" comes twice and the second name replaces the first; the numeric id 2 becomes the key
    // "2"; "3" has no name and the last record no id, so neither gets in.
    const Json table = {{"1", "餐饮"}, {"2", "丽人"}};
    EXPECT_EQ(defaults().objectForKey("shopClass"), table);
    for (const Reply& failure : {Reply::failure(HttpError::TimedOut), Reply::json({{"error", "busy"}})}) {
        transport().once("", "get.shopclass.list", failure);
        RQShopClassModel::getShopClass();
        advance(30);
        EXPECT_EQ(defaults().objectForKey("shopClass"), table);
    }
}

TEST_F(LaunchTest, LosingTheNetworkShowsTheNoticeAndItsReturnShowsNothing)
{
    defaults().setBool(true, "firstLaunch");
    launch();
    pump();
    // Lets the launch's own timed steps, such as the pop-up's, run out before the toast log is
    // cleared, so that the log holds only what the network change adds.
    advance(20);
    resetToasts();
    NetworkMonitor::shared().simulate(NetworkConditions::offline());
    pump();
    ASSERT_EQ(toastLog().size(), 1u);
    EXPECT_EQ(toastLog()[0].text, "请检查网络连接");
    EXPECT_EQ(toastLog()[0].duration, 0.6);
    EXPECT_EQ(toastLog()[0].position, ToastPosition::center());
    EXPECT_EQ(toastLog()[0].view.lock(), delegate->window);
    NetworkMonitor::shared().simulate(NetworkConditions::wifi());
    pump();
    // Still the one toast from the loss; the return added none.
    EXPECT_EQ(toastLog().size(), 1u);
}

TEST_F(LaunchTest, TheReturnToTheForegroundIsAnnounced)
{
    launch();
    int heard = 0;
    // The observer writes to a local through a reference, so it must be removed before the test
    // returns; a later notice would otherwise write to a dead variable.
    NSNotificationCenter::defaultCenter().addObserver(this, [&](const auto&) { ++heard; },
                                                      "applicationWillEnterForeground");
    UIApplication::sharedApplication()->enterBackground();
    UIApplication::sharedApplication()->enterForeground();
    EXPECT_EQ(heard, 1);
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
