/*
 * Sends server-prepared parameters to WeChat and turns its pay response into notifications.
 * payWXInfo does the sending, and payWXInfoModel feeds it from a record; the outcome comes later
 * and separately through onResp, whose notification the payment bridge observes.
 */
#include "mall/orders/payment/wx_api_manager.hpp"

#include "mall/orders/payment/pay_records.hpp"
#include "platform/core/log.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/vendor/kit_settings.hpp"

using nw::payment::payText;

namespace {

// The same spelling as payCode gives for WeChat in the bridge; the description below differs from
// it by a capital letter.
constexpr const char* kPayWay = "weixinpay";
constexpr const char* kPayDescription = "weixinPay";

}  // namespace

std::shared_ptr<WXApiManager> WXApiManager::sharedManager()
{
    static const auto manager = std::make_shared<WXApiManager>();
    return manager;
}

bool WXApiManager::payWXInfo(const Json& info)
{
    const std::string& appId = nw::KitSettings::current().wechatAppId;
    // In these parameters "partner" holds the app id, while the partner id WeChat expects is under
    // "seller".
    if (payText(info, "partner") != appId) {
        NSLog("WeChat Pay: the parameters name another app; nothing was sent");
        return false;
    }
    // The app id has to be registered with the WeChat client before a request is sent.
    WXApi::registerApp(appId, kPayDescription);
    PayReq request;
    request.partnerId = payText(info, "seller");
    request.prepayId = payText(info, "prepayid");
    request.nonceStr = payText(info, "noncestr");
    const std::int64_t timeStamp = nw::integerValue(nw::objectForKey(info, "timestamp"));
    // A time of zero or below is sent as 0, since the request's field is unsigned and a negative
    // value would wrap to a large one.
    request.timeStamp = timeStamp > 0 ? static_cast<std::uint32_t>(timeStamp) : 0;
    request.package = payText(info, "package");
    request.sign = payText(info, "sign");
    if (WXApi::sendReq(request)) return true;
    NSLog("WeChat Pay: the pay request was not sent");
    return false;
}

// Passes on the fields payWXInfo reads; the record's amount and trade number are not among them,
// so no amount is compared on this path.
bool WXApiManager::payWXInfoModel(const RQWXinPayModel& model)
{
    return payWXInfo(Json{{"partner", model.partner},
                          {"seller", model.seller},
                          {"prepayid", model.prepayid},
                          {"noncestr", model.noncestr},
                          {"timestamp", model.timestamp},
                          {"package", model.package},
                          {"sign", model.sign}});
}

void WXApiManager::onResp(BaseResp& resp)
{
    // The cast to a pointer gives null for other kinds of response, where a cast to a reference
    // would throw.
    if (!dynamic_cast<PayResp*>(&resp)) return;
    auto& center = NSNotificationCenter::defaultCenter();
    if (resp.errCode == WXSuccess) {
        // Observers of the paid notification hear of it before the return notification lets the
        // bridge settle the attempt.
        center.postNotificationName(kPaidNotification, nullptr, Json{{"payWay", kPayWay}});
        center.postNotificationName(kReturnNotification, nullptr, Json{{"payWay", kPayWay}, {"result", "1"}});
        return;
    }
    // Cancelling and failing look the same to observers: both arrive as "0".
    center.postNotificationName(kReturnNotification, nullptr, Json{{"payWay", kPayWay}, {"result", "0"}});
}
