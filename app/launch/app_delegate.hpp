#pragma once
// The application delegate: the start of the whole app and the receiver of what reaches it from
// outside afterwards.
//
// Launch (didFinishLaunchingWithOptions), strictly in this order; calls are only started here:
//   1  a signed-in member's record is fetched again after an app update ("get.member.information");
//      only the server's own refusal (a dictionary that fails the envelope check) signs the
//      member out; a failure on the way keeps the member (no network, a status other than 200, a
//      body that is no dictionary, such as a proxy's or a Wi-Fi login's page), and the refresh
//      runs again at the next launch; an accepted reply with records replaces the record
//   2  the status-bar style (default)
//   3  the server switch "get.other.openset": its "openotherlogin" is stored as "checkIosKeytq"
//   4  with a network and a member: the sign-in state of the day ("get.member.signrecord") into
//      the record's "isSigned"
//   5  the read-mark database; 6 the window; 7 the web-page cache; 8 the root tabs
//   9  the shop classes ("get.shopclass.list"); 10 analytics; 11 the share aggregator and its
//      platforms; 12-13 push (forced on until the guide has been completed)
//   14 the reachability watch: losing the network shows "请检查网络连接" for 0.6 s
//   15 with a network: the guide (first run) or the splash and pop-up ads (app_delegate_ads.cpp)
//   16-17 location and the map kit (app_delegate_location.cpp); 18 the badge cleared
//   19 the mall home page loaded once; 20 the version check (app_delegate_version.cpp)
//   21-22 the short-video and speech kits
//
// Later: push notifications and addresses from other apps (app_delegate_links.cpp), location
// fixes, the version alert's answer and the splash's skip tap. Every screen the shell opens is
// pushed on the news tab's stack (RootViewController::newsNavigationController), animated, with
// the bottom bar hidden.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/screens/app_frame.hpp"
#include "platform/device/location.hpp"
#include "platform/ui/alert.hpp"
#include "platform/vendor/wechat.hpp"
#include "ui-kit/controls/countdown_views.hpp"

class RootViewController;
class GuideViewController;
class HHAdView;
class Reachability;
class UIImageView;
class UIWebView;
class VendorMapManager;

class AppDelegate : public QJResponder,
                    public UIAlertViewDelegate,
                    public CLLocationManagerDelegate,
                    public QJLoadViewDelegate,
                    public WXApiDelegate {
public:
    static constexpr const char* kNoNetworkText = "请检查网络连接";
    static constexpr double kNoNetworkToastSeconds = 0.6;

    ~AppDelegate() override;

    // ---- UIApplicationDelegate
    bool didFinishLaunchingWithOptions(UIApplication& application, const Json& options) override;
    void applicationWillEnterForeground(UIApplication& application) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(UIApplication& application, const std::string& token) override;
    void didReceiveRemoteNotification(UIApplication& application, const Json& userInfo,
                                      std::function<void(int)> completion) override;
    bool openURL(UIApplication& application, const std::string& url, const std::string& sourceApplication,
                 const Json& annotation) override;
    bool handleOpenURL(UIApplication& application, const std::string& url) override;

    // ---- launch steps
    // A blank and the running version differ from the stored "APPVERSION" (also when none is).
    bool isUpdate() const;
    void refreshMember();
    void checkIOSLimit();
    void qindao();
    void reachabilityChanged();
    void warmUpMall();

    // ---- guide, splash and pop-up ads (app_delegate_ads.cpp)
    void showGuide();
    void showLoad(const std::shared_ptr<UIView>& view);
    void loadViewDidClick() override;
    void dismissAd();
    void showTADView();
    void dismissTAd();
    void loadAdadvertising();
    void showAD();
    std::shared_ptr<HHAdView> TanADView();

    // ---- push and addresses (app_delegate_links.cpp)
    void setupPush(const Json& dictionary);
    void showPushNews(const Json& dictionary);
    // Opens the screen of a typed jump on the news tab's stack.
    void pushVC(const Json& jump);
    static Json parse(const std::string& text);

    // ---- location and the push-user record (app_delegate_location.cpp)
    void dingwei();
    void startMapKit();
    bool didUpdateLocations(CLLocationManager& manager, const std::vector<CLLocation>& locations) override;
    void didUpdateToLocation(CLLocationManager& manager, const CLLocation& newLocation,
                             const std::optional<CLLocation>& oldLocation) override;
    void didFailWithError(CLLocationManager& manager, const CLError& error) override;
    // Sends the record on a background queue, at most once per launch; the reply is ignored.
    void addIPhoneTockenToSever(const Json& record);

    // ---- version check (app_delegate_version.cpp)
    static constexpr long kVersionAlertTag = 910709;
    static constexpr double kVersionAlertDelay = 6.0;
    void checkVersion();
    void updateVersion();
    void showAlert();
    void clickedButtonAtIndex(UIAlertView& alertView, long index) override;

    // ---- state
    std::shared_ptr<RootViewController> root;
    std::shared_ptr<GuideViewController> guide;
    std::shared_ptr<CLLocationManager> locationManager;
    std::shared_ptr<VendorMapManager> mapManager;
    // The splash, while it shows.
    std::shared_ptr<UIView> backView;
    std::shared_ptr<UIImageView> backgroundImageView;
    std::shared_ptr<UIImageView> adImageView;
    std::shared_ptr<QJLoadView> skipView;

private:
    template <class T>
    std::shared_ptr<T> selfAs()
    {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
    std::weak_ptr<AppDelegate> weakSelf() { return selfAs<AppDelegate>(); }
    void startShareKit();
    void citySettled(const std::vector<CLPlacemark>& placemarks);
    void reverseGeocode(const CLLocation& location);
    void buildSplash();
    void openSplashTarget(const Json& item);
    void openAdPage(const std::string& url, bool head, bool plainPageWithoutHead);

    std::shared_ptr<HHAdView> tanADView_;
    std::shared_ptr<Reachability> hostReach_;
    std::shared_ptr<CLGeocoder> geocoder_;
    std::shared_ptr<UIWebView> mallWarmUp_;
    std::shared_ptr<class UIWebViewDelegate> mallWarmUpDelegate_;
    // The announcement this launch's check found newer: the alert shows it and "立即更新" opens
    // its page, whatever the launch's own fetch has stored meanwhile.
    std::shared_ptr<class RQVersionModel> offeredVersion_;
    // The splash ad on screen: a tap opens it, whatever the launch's fetch has stored meanwhile
    // for the next launch.
    Json shownSplashAd_;
    bool skipUsed_ = false;
    bool pushUserSent_ = false;
};
