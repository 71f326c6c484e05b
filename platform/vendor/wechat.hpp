#pragma once
// The WeChat client interface: register the app, ask whether WeChat is installed, send a request
// (payment, login) and take the response that WeChat hands back by opening the app's address.
//
// The stand-in never moves money or signs anyone in. Requests are recorded; the run or the test
// scripts each response (nw::WeChatStandIn), which comes back as WeChat opening
// "<app id>://pay/?..." (or "://oauth?...") in the app; the app's open-URL handler passes it to
// handleOpenURL, which calls the delegate's onResp. Requests and scripted responses are paired in
// order, each delivered once. With the kits' sheets on (nw::KitSheet, in the window) a request
// also shows a sheet whose choice scripts its response.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum WXErrCode {
    WXSuccess = 0,
    WXErrCodeCommon = -1,
    WXErrCodeUserCancel = -2,
    WXErrCodeSentFail = -3,
    WXErrCodeAuthDeny = -4,
    WXErrCodeUnsupport = -5,
};

struct BaseReq {
    virtual ~BaseReq() = default;
    int type = 0;
    std::string openID;
};

struct PayReq : BaseReq {
    std::string partnerId;
    std::string prepayId;
    std::string nonceStr;
    std::uint32_t timeStamp = 0;
    std::string package;
    std::string sign;
};

struct SendAuthReq : BaseReq {
    std::string scope;
    std::string state;
};

struct BaseResp {
    virtual ~BaseResp() = default;
    int errCode = WXSuccess;
    std::string errStr;
    int type = 0;
};

struct PayResp : BaseResp {
    std::string returnKey;
};

struct SendAuthResp : BaseResp {
    std::string code;
    std::string state;
};

class WXApiDelegate {
public:
    virtual ~WXApiDelegate() = default;
    virtual void onReq(BaseReq&) {}
    virtual void onResp(BaseResp&) {}
};

class WXApi {
public:
    // `registerApp:withDescription:`; false for an empty app id.
    static bool registerApp(const std::string& appId, const std::string& description);
    static bool isWXAppInstalled();
    static bool isWXAppSupportApi();
    // False (and nothing recorded as sent) when WeChat is not installed or no app is registered.
    static bool sendReq(const BaseReq& request);
    // True for an address that WeChat opened for the registered app; the response goes to
    // `delegate` at once.
    static bool handleOpenURL(const std::string& url, WXApiDelegate* delegate);
};

namespace nw {

class WeChatStandIn {
public:
    struct Sent {
        std::string kind;  // "pay" or "auth"
        PayReq pay;
        SendAuthReq auth;
    };

    static void setInstalled(bool installed);
    // The response to the next request (or the oldest waiting one): an error code, and for a
    // login the authorisation code.
    static void scriptResponse(int errCode, const std::string& authCode = "");
    static std::vector<Sent> sent();
    static std::string registeredAppId();
    static std::string registeredDescription();
    static void reset();
};

}  // namespace nw
