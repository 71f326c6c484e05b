// Push notifications and the addresses other apps open this one with.
//
// Every notification registers the notification types again, goes to the push client and then
// opens its screen at once (also in the foreground). An address goes through these steps in
// order: the payment app's return ("safepay" host), the app's own "tqvb:" jump, then either the
// WeChat Pay return (addresses beginning with the WeChat app id) or the share aggregator, whose
// answer is the one returned. The payment return posts "resultSucess" when paid and then
// "AlipayReturn" in any case, the result dictionary as user info: they only say that the payment
// app came back, and the payment screens listening for them confirm the order with the server.
#include "app/launch/app_delegate.hpp"
#include "app/root/root_view_controller.hpp"
#include "app-kit/routing/app_links.hpp"
#include "app-kit/routing/typed_jump.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/device/incoming_url.hpp"
#include "platform/vendor/alipay.hpp"
#include "platform/vendor/kit_settings.hpp"
#include "platform/vendor/push_service.hpp"
#include "platform/vendor/share_kit.hpp"

namespace {

constexpr unsigned kNotificationTypes =
    UIRemoteNotificationTypeBadge | UIRemoteNotificationTypeSound | UIRemoteNotificationTypeAlert;
constexpr const char* kPaymentReturnHost = "safepay";
constexpr const char* kPaidNotification = "resultSucess";
constexpr const char* kPaymentReturnNotification = "AlipayReturn";

}  // namespace

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(UIApplication&, const std::string& token)
{
    PushService::registerDeviceToken(token);
}

void AppDelegate::didReceiveRemoteNotification(UIApplication&, const Json& userInfo, std::function<void(int)> completion)
{
    PushService::handleRemoteNotification(userInfo);
    if (completion) completion(0);
    setupPush(userInfo);
}

void AppDelegate::setupPush(const Json& dictionary)
{
    PushService::registerForRemoteNotificationTypes(kNotificationTypes, nullptr);
    PushService::setupWithOption(dictionary);
    showPushNews(dictionary);
}

void AppDelegate::showPushNews(const Json& dictionary)
{
    UIApplication::sharedApplication()->applicationIconBadgeNumber = 0;
    if (!dictionary.is_object() || !dictionary.contains("type")) return;
    nw::app::pushJumpScreen(root ? root->newsNavigationController() : nullptr, nw::app::screenForPush(dictionary));
}

void AppDelegate::pushVC(const Json& jump)
{
    nw::app::pushJumpScreen(root ? root->newsNavigationController() : nullptr, nw::app::shellScreenForJump(jump));
}

Json AppDelegate::parse(const std::string& text) { return nw::app::parseJump(text); }

bool AppDelegate::openURL(UIApplication&, const std::string& url, const std::string& sourceApplication,
                          const Json& annotation)
{
    if (nw::hostOf(url) == kPaymentReturnHost) {
        AlipayClient::defaultService().processOrderWithPaymentResult(url, [](const Json& result) {
            auto& center = NSNotificationCenter::defaultCenter();
            const Json* status = result.is_object() && result.contains("resultStatus") ? &result["resultStatus"] : nullptr;
            if (status && status->is_string() && status->get<std::string>() == kAlipayPaid)
                center.postNotificationName(kPaidNotification, nullptr, result);
            center.postNotificationName(kPaymentReturnNotification, nullptr, result);
        });
    }
    if (auto jump = nw::app::jumpFromAppAddress(url)) pushVC(*jump);
    const std::string& wechatAppId = nw::KitSettings::current().wechatAppId;
    if (!wechatAppId.empty() && url.rfind(wechatAppId, 0) == 0)
        return WXApi::handleOpenURL(url, nw::app::weChatResponseHandler().get());
    return ShareKit::handleOpenURL(url, sourceApplication, annotation, this);
}

bool AppDelegate::handleOpenURL(UIApplication&, const std::string& url)
{
    return WXApi::handleOpenURL(url, nw::app::weChatResponseHandler().get());
}
