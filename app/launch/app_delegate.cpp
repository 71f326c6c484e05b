/*
 * Brings the application up: member data, stores, window and tabs, vendor kits, network watch,
 * location, and a hidden load of the mall page. didFinishLaunchingWithOptions runs these steps in
 * a fixed order, since some write settings or objects that later ones read. The server requests
 * are only started there; their callbacks update the stored settings or member record when a reply
 * comes, and launching does not wait for them. User defaults are the state most steps share, while
 * the window, the reachability object and the warm-up page are held as members.
 */
#include "app/launch/app_delegate.hpp"

#include <cstdio>

#include "api/config/api_config.hpp"
#include "api/requests/h_http_request.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "app/launch/guide_view_controller.hpp"
#include "app/launch/hh_ad_view.hpp"
#include "app/launch/launch_support.hpp"
#include "app/root/root_view_controller.hpp"
#include "foundation/categories/base64_and_descriptions.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/models/rq_model.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/stores/tq_library_sqlite.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/merchants/rq_shop_class_model.hpp"
#include "platform/core/log.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/device/speech.hpp"
#include "platform/net/reachability.hpp"
#include "platform/net/url.hpp"
#include "platform/net/url_cache.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "platform/vendor/analytics.hpp"
#include "platform/vendor/kit_settings.hpp"
#include "platform/vendor/map_kit.hpp"
#include "platform/vendor/share_kit.hpp"
#include "platform/vendor/short_video.hpp"
#include "platform/web/web_view.hpp"

namespace {

using nw::app::userDefaults;
using nw::app::kFirstLaunchKey;

constexpr const char* kCheckIosKey = "checkIosKeytq";
constexpr const char* kPushWantedKey = "isTuiSong";
constexpr const char* kCityKey = "city";
constexpr const char* kLocatedKey = "dingwei";
// The name the page cache registers under with the URL loading system.
constexpr const char* kWebPageCacheProtocol = "TQWebPageCacheProtocol";
// The mall's home page query.
constexpr const char* kMallHomeQuery = "isapp=1&siteid=10000";
constexpr int kAnalyticsReportPolicy = 1;
constexpr int kSpeechLogLevel = -1;

// The off-screen page of the mall warm-up: kept until its load ends, then let go.
class MallWarmUpDelegate : public UIWebViewDelegate {
public:
    // `holder` points at the owner's shared_ptr and is not owned here, so that variable must
    // outlive this delegate.
    explicit MallWarmUpDelegate(std::shared_ptr<UIWebView>* holder) : holder_(holder) {}
    void webViewDidFinishLoad(UIWebView&) override { release(); }
    void didFailLoadWithError(UIWebView&, const nw::HttpError&) override { release(); }

private:
    // Both endings of a load come through here. Moving the view out empties the holder, so a
    // further callback for the same page finds nothing to release.
    void release()
    {
        // The view may not go while it is still calling out: let it go on the next turn.
        if (!holder_ || !*holder_) return;
        // The posted block now holds the reference taken from the holder, and it is dropped when
        // the main loop has run and destroyed the block, after the web view's callback has
        // returned.
        auto view = std::move(*holder_);
        nw::RunLoop::main().post([view] { (void)view; });
    }
    std::shared_ptr<UIWebView>* holder_;
};

std::string runningVersion() { return NSObject_EXT::ai_version(); }

}  // namespace

// The observer was registered under the raw `this`, so it has to be withdrawn before the object
// goes. hostReach_ is still null if launching never got as far as the network watch.
AppDelegate::~AppDelegate()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
    if (hostReach_) hostReach_->stopNotifier();
}

// Keep the order when adding steps: the push default is written before it is read, the probe host
// is set before the watch is built, and the observer is added before the notifier starts. The
// return value is true whatever the requests or the kits report.
bool AppDelegate::didFinishLaunchingWithOptions(UIApplication& application, const Json& options)
{
    // 1-4: the member and the server switch.
    refreshMember();
    Unit::statusWithStyle(UIStatusBarStyleDefault);
    checkIOSLimit();
    qindao();
    // 5-8: the stores, the window and the tabs.
    TQLibrarySqlite::sharedLibrarySqlite().creatLibraryFileAndCreatTable();
    window = UIView::make<UIWindow>(UIScreen::mainScreen()->bounds());
    window->setBackgroundColor(UIColor::whiteColor());
    window->makeKeyAndVisible();
    // Registered before the tabs are created and the mall page is loaded, because the URL loading
    // system consults a protocol class only for requests that start after its registration.
    NSURLProtocol::registerClass(kWebPageCacheProtocol);
    root = UIViewController::make<RootViewController>();
    window->setRootViewController(root);
    // 9-13: the shop classes and the vendor kits.
    RQShopClassModel::getShopClass();
    const auto& kits = nw::KitSettings::current();
    Analytics::startWithAppkey(kits.analyticsAppKey, kAnalyticsReportPolicy, "");
    Analytics::setAppVersion(runningVersion());
    startShareKit();
    // Until the first-launch flag is set, push is switched on by default. Once it is set, the
    // stored choice is left alone, so a member who turned push off stays without it. This must
    // come before the check below, which would otherwise find no value on a fresh install and skip
    // setupPush.
    if (!userDefaults().boolForKey(kFirstLaunchKey)) {
        userDefaults().setBool(true, kPushWantedKey);
        userDefaults().synchronize();
    }
    if (userDefaults().boolForKey(kPushWantedKey)) setupPush(options);
    // 14: the network watch.
    std::weak_ptr<AppDelegate> weak = weakSelf();
    // Judged by the API's own host: a public host's name lookup says nothing of the API.
    if (auto api = NSURL::URLWithString(nw::api::newsAPIRoot())) CheckNetwork::setProbeHost(api->host());
    // Reads back the host chosen just above, so the watch and later status checks use the same
    // one. If the API root did not parse as a URL, the probe host stays as it was.
    hostReach_ = Reachability::reachabilityWithHostName(CheckNetwork::probeHost());
    // Passing hostReach_ as the object limits the observer to changes reported by this watch, not
    // by other reachability objects. It is added before startNotifier so that an early change is
    // not missed.
    NSNotificationCenter::defaultCenter().addObserver(this, nw::weakCall(weak, &AppDelegate::reachabilityChanged),
                                                      kNetworkReachabilityChangedNotification, hostReach_.get());
    hostReach_->startNotifier();
    // 15: guide or splash, only with a network.
    if (CheckNetwork::checkCurrentNetWorkStatus() != 0) showGuide();
    // 16-18: location.
    userDefaults().removeObjectForKey(kCityKey);
    // Together with the removal above, this clears what an earlier run stored about the location
    // before dingwei() runs, so an old city is not taken for the present one.
    userDefaults().setBool(false, kLocatedKey);
    dingwei();
    startMapKit();
    application.applicationIconBadgeNumber = 0;
    // 19-20: the mall page and the version.
    warmUpMall();
    checkVersion();
    // 21-22: the short-video and speech kits.
    ShortVideoKit::registerApp(
        kits.shortVideoAppKey, kits.shortVideoAppSecret, kits.shortVideoSpace,
        [] { NSLog("Short-video kit registered"); },
        [](const std::string& error) { NSLog("Short-video kit not registered: %s", error.c_str()); });
    NSLog("Speech kit %s", SpeechSetting::getVersion().c_str());
    SpeechSetting::setLogFile(kSpeechLogLevel);
    SpeechSetting::showLogcat(false);
    SpeechSetting::setLogFilePath(nw::AppHome::caches().string());
    SpeechUtility::createUtility("appid=" + kits.speechAppId);
    return true;
}

void AppDelegate::applicationWillEnterForeground(UIApplication&)
{
    // Observers find this event by its literal text, so the string must stay the same on both
    // sides.
    NSNotificationCenter::defaultCenter().postNotificationName("applicationWillEnterForeground");
}

// ---- launch steps

bool AppDelegate::isUpdate() const
{
    // The leading blank is part of the comparison: running version "5.1" matches only a stored "
    // 5.1". A stored value without the blank, or an empty one, counts as an update.
    return " " + runningVersion() != userDefaults().stringForKey(nw::api::kAppVersionKey);
}

// Runs only when a member is signed in and the stored version differs from the running one, so an
// ordinary launch sends no request.
void AppDelegate::refreshMember()
{
    if (!isUpdate() || !TQUser::isLogin()) return;
    Json member = userDefaults().objectForKey(nw::api::kMemberIdKey);
    // A missing member id goes out as an empty string, not as JSON null.
    Json parameters{{"userid", member.is_null() ? Json("") : member}};
    TQHTTPRequest::post(parameters, "get.member.information", "Method",
                        [](const Json& reply, const std::optional<nw::HttpError>& error) {
                            // A failure on the way says nothing about the member: no network, a
                            // status other than 200, or a body that is no reply envelope (a 502
                            // page, a maintenance page, a Wi-Fi login page). Keep them and try at
                            // the next launch. Only the server's own refusal signs them out.
                            if (error) {
                                NSLog("Member refresh failed on the way; the member stays signed in");
                                return;
                            }
                            if (!TQTool::checkData(reply)) {
                                NSLog("Member refresh refused; the member is signed out");
                                TQUser::logOut();
                                return;
                            }
                            const Json& records = reply["data"];
                            // An accepted reply without a usable record changes nothing: the
                            // stored member data stays and nobody is signed out.
                            if (records.empty() || !records[0].is_object()) return;
                            nw::api::storeMemberRecord(records[0]);
                            userDefaults().synchronize();
                        });
}

// The stored switch has three outcomes. A failed request or refused reply keeps the old value; an
// accepted reply without "openotherlogin", or with null there, removes it; any other value is
// stored with the type it came in.
void AppDelegate::checkIOSLimit()
{
    HHTTPRequest::postParameters(Json::object(), "get.other.openset",
                                 [](const Json& reply, const std::optional<nw::HttpError>& error) {
                                     if (error || !TQTool::checkData(reply)) return;
                                     const Json& records = reply["data"];
                                     // Points into `reply`, so it is valid only inside this
                                     // callback and is used before the callback returns.
                                     const Json* value = nullptr;
                                     if (!records.empty() && records[0].is_object()) {
                                         auto found = records[0].find("openotherlogin");
                                         if (found != records[0].end() && !found->is_null()) value = &*found;
                                     }
                                     if (value) userDefaults().setObject(*value, kCheckIosKey);
                                     else userDefaults().removeObjectForKey(kCheckIosKey);
                                     userDefaults().synchronize();
                                 });
}

// Asks for the member's sign-in record and copies the first model's state into the stored user as
// "isSigned". Without a network or a signed-in user no request is made.
void AppDelegate::qindao()
{
    if (CheckNetwork::checkCurrentNetWorkStatus() == 0 || !RQUser::isLogin()) return;
    RQModel::postParames<RQUpdateInfoModel>(
        {{"UserID", RQUser::share()->userid}}, "get.member.signrecord",
        [](std::vector<std::shared_ptr<RQUpdateInfoModel>> models, std::optional<nw::HttpError> error) {
            if (error || models.empty()) return;
            // Read again when the reply arrives, not captured when the request was sent, because
            // the user may have signed out in between; with no record there is nothing to update.
            // Saving writes the whole record back, so taking a fresh one also keeps other changes
            // made meanwhile.
            auto record = RQUser::userInfo();
            if (!record) return;
            (*record)["isSigned"] = models.front()->state;
            RQUser::saveUserInfo(*record);
        });
}

// Only the loss of the network shows a toast; a switch between two kinds of connection, or a
// return to one, passes silently.
void AppDelegate::reachabilityChanged()
{
    if (!hostReach_ || hostReach_->currentReachabilityStatus() != NotReachable) return;
    if (window)
        nw::makeToast(window, kNoNetworkText, kNoNetworkToastSeconds, nw::ToastPosition::center());
}

void AppDelegate::startShareKit()
{
    const auto& kits = nw::KitSettings::current();
    const std::string site = nw::api::paperWebSite();
    // "QQ" followed by the app id in upper-case hexadecimal, padded to eight digits: id 1000 is
    // 3E8 and gives "QQ000003E8". The buffer has room for 13 hex digits and the terminator, and
    // snprintf cuts off anything longer. An id that does not start with a number is read as 0.
    char qqKey[16];
    std::snprintf(qqKey, sizeof qqKey, "QQ%08llX",
                  static_cast<unsigned long long>(std::strtoull(kits.qzoneAppId.c_str(), nullptr, 10)));
    ShareKit::registerApp(kits.shareAppKey);
    ShareKit::connectPlatform(ShareTypeSinaWeibo, {{"appKey", kits.sinaWeiboAppKey},
                                                   {"appSecret", kits.sinaWeiboAppSecret},
                                                   {"redirectUri", kits.sinaWeiboRedirectUri},
                                                   {"urlScheme", "wb" + kits.sinaWeiboAppKey}});
    ShareKit::connectPlatform(ShareTypeSinaWeibo, {{"appKey", kits.sinaWeiboAppKey},
                                                   {"appSecret", kits.sinaWeiboAppSecret},
                                                   {"redirectUri", site},
                                                   {"weiboClient", true},
                                                   {"urlScheme", "wb" + kits.sinaWeiboAppKey}});
    ShareKit::connectPlatform(ShareTypeTencentWeibo, {{"appKey", kits.tencentWeiboAppKey},
                                                      {"appSecret", kits.tencentWeiboAppSecret},
                                                      {"redirectUri", site}});
    // The QQ space entry uses the app id in decimal, with "tencent" in front for its URL scheme,
    // while the QQ entry below uses the hexadecimal key for both. The other app returns here
    // through these schemes, so each must also be declared in the application's property list.
    ShareKit::connectPlatform(ShareTypeQQSpace, {{"appKey", kits.qzoneAppId},
                                                 {"appSecret", kits.tencentWeiboAppSecret},
                                                 {"qqClient", true},
                                                 {"urlScheme", "tencent" + kits.qzoneAppId}});
    ShareKit::connectPlatform(ShareTypeQQ, {{"appKey", std::string(qqKey)}, {"qqClient", true}, {"urlScheme", qqKey}});
    ShareKit::connectPlatform(ShareTypeSMS, Json::object());
    ShareKit::connectPlatform(ShareTypeWeixiSession, {{"appId", kits.wechatAppId},
                                                      {"appSecret", kits.wechatAppSecret},
                                                      {"wechatClient", true},
                                                      {"urlScheme", kits.wechatAppId}});
    // The WeChat connector hands the aggregator the client interface, registered with the app id.
    WXApi::registerApp(kits.wechatAppId, "Nearwell");
}

// Loads the mall's home page in a zero-sized web view that is not added to the window. A signed-in
// member's address is passed through webURl first; if that yields nothing, the plain address is
// loaded. An address that makes no request ends the warm-up before a view is created.
void AppDelegate::warmUpMall()
{
    std::string address = nw::api::mallWebRoot() + "?" + kMallHomeQuery;
    if (TQUser::isLogin())
        if (auto withToken = TQUser::webURl(address)) address = *withToken;
    auto request = NSURLRequest::requestWithString(address);
    if (!request) return;
    mallWarmUp_ = UIView::make<UIWebView>(CGRectZero);
    // The delegate gets the address of mallWarmUp_, which is filled before loading starts, so
    // release() has a view to let go. The delegate itself is kept in a member so that it lasts
    // through the load.
    mallWarmUpDelegate_ = std::make_shared<MallWarmUpDelegate>(&mallWarmUp_);
    // Set before loadRequest, so that the end of the load cannot come while no one is listening;
    // otherwise the hidden view would stay in memory.
    mallWarmUp_->setDelegate(mallWarmUpDelegate_);
    mallWarmUp_->loadRequest(*request);
}
