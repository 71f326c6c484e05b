#pragma once
// The WeChat Pay glue: hands server-prepared pay parameters to the WeChat client and turns its
// pay response into notifications for the payment screens.
//
// payWXInfo registers the configured WeChat app id (description "weixinPay") and sends a pay
// request built from "seller" (partner id), "prepayid", "noncestr", "timestamp" (its leading
// digits, 0 without any), "package" and "sign"; the app signs nothing itself. Parameters whose
// "partner" is not the configured app id start nothing: WeChat would return to another app.
// payWXInfoModel does the same from a record, whose missing texts are sent empty.
// onResp, for a pay response: error code 0 posts "resultSucess" {"payWay": "weixinpay"} and then
// "weixinPayReturn" {"payWay": "weixinpay", "result": "1"}; any other code only "weixinPayReturn"
// with "result" "0" (the dictionaries as user info). Other responses are not its business.
#include <memory>

#include "platform/core/json.hpp"
#include "platform/vendor/wechat.hpp"

class RQWXinPayModel;

class WXApiManager : public WXApiDelegate {
public:
    static constexpr const char* kPaidNotification = "resultSucess";
    static constexpr const char* kReturnNotification = "weixinPayReturn";

    static std::shared_ptr<WXApiManager> sharedManager();
    // False when nothing was sent.
    static bool payWXInfo(const Json& info);
    static bool payWXInfoModel(const RQWXinPayModel& model);

    // ---- WXApiDelegate
    void onResp(BaseResp& resp) override;
};
