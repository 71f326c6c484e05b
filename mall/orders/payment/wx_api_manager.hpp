#pragma once
// The WeChat Pay glue: hands server-prepared pay parameters to the WeChat client and turns its
// pay response into notifications for the payment screens.
//
// payWXInfo registers the app id from "partner" (description "weixinPay") and sends a pay request
// built from "seller" (partner id), "prepayid", "noncestr", "timestamp" (its integer value, 32
// bits), "package" and "sign"; the app signs nothing itself.
// onResp, for a pay response: error code 0 posts "resultSucess" {"payWay": "weixinpay"} and then
// "weixinPayReturn" {"payWay": "weixinpay", "result": "1"}; any other code only "weixinPayReturn"
// with "result" "0" (the dictionaries as user info). Other responses are not its business.
//
// The least of it that reporter tips need; the orders' payment completes it.
#include <memory>

#include "platform/core/json.hpp"
#include "platform/vendor/wechat.hpp"

class WXApiManager : public WXApiDelegate {
public:
    static constexpr const char* kPaidNotification = "resultSucess";
    static constexpr const char* kReturnNotification = "weixinPayReturn";

    static std::shared_ptr<WXApiManager> sharedManager();
    static void payWXInfo(const Json& info);

    // ---- WXApiDelegate
    void onResp(BaseResp& resp) override;
};
