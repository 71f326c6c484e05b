#include "mall/orders/payment/wx_api_manager.hpp"

#include "platform/core/log.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"

namespace {

constexpr const char* kPayWay = "weixinpay";
constexpr const char* kPayDescription = "weixinPay";

std::string payText(const Json& info, const char* key)
{
    const Json* value = nw::objectForKey(info, key);
    if (!value) return "";
    if (value->is_string()) return value->get<std::string>();
    if (value->is_number()) return value->dump();
    return "";
}

}  // namespace

std::shared_ptr<WXApiManager> WXApiManager::sharedManager()
{
    static const auto manager = std::make_shared<WXApiManager>();
    return manager;
}

void WXApiManager::payWXInfo(const Json& info)
{
    WXApi::registerApp(payText(info, "partner"), kPayDescription);
    PayReq request;
    request.partnerId = payText(info, "seller");
    request.prepayId = payText(info, "prepayid");
    request.nonceStr = payText(info, "noncestr");
    request.timeStamp = static_cast<std::uint32_t>(nw::integerValue(nw::objectForKey(info, "timestamp")));
    request.package = payText(info, "package");
    request.sign = payText(info, "sign");
    if (!WXApi::sendReq(request)) NSLog("WeChat Pay: the pay request was not sent");
}

void WXApiManager::onResp(BaseResp& resp)
{
    if (!dynamic_cast<PayResp*>(&resp)) return;
    auto& center = NSNotificationCenter::defaultCenter();
    if (resp.errCode == WXSuccess) {
        center.postNotificationName(kPaidNotification, nullptr, Json{{"payWay", kPayWay}});
        center.postNotificationName(kReturnNotification, nullptr, Json{{"payWay", kPayWay}, {"result", "1"}});
        return;
    }
    center.postNotificationName(kReturnNotification, nullptr, Json{{"payWay", kPayWay}, {"result", "0"}});
}
