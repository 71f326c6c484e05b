/*
 * Answers WeChat requests by building the return address the WeChat app would open and delivering
 * it to the application. sendReq records and queues a request, scriptResponse queues an answer,
 * and matchWechat joins the two into a URL. When the app passes that URL to handleOpenURL, it is
 * parsed back into a response object for the delegate. The app id must be registered first,
 * because it is the scheme of the URL and the test by which handleOpenURL recognises it.
 */
#include "platform/vendor/wechat.hpp"

#include <deque>
#include <map>

#include "platform/device/incoming_url.hpp"
#include "platform/ui/kit_sheet.hpp"

namespace {

struct WechatScripted {
    int errCode;
    std::string authCode;
};

struct WechatState {
    bool installed = true;
    std::string appId;
    std::string description;
    std::vector<nw::WeChatStandIn::Sent> sent;
    std::deque<nw::WeChatStandIn::Sent> waiting;
    std::deque<WechatScripted> responses;
};

WechatState& wechatState()
{
    static WechatState s;
    return s;
}

void matchWechat()
{
    auto& s = wechatState();
    while (!s.waiting.empty() && !s.responses.empty()) {
        // Both entries leave their queues before the URL is delivered, so a request sent from
        // within the delivery cannot meet this pair again.
        auto request = s.waiting.front();
        s.waiting.pop_front();
        auto response = s.responses.front();
        s.responses.pop_front();
        std::string url;
        if (request.kind == "pay") {
            url = s.appId + "://pay/?returnKey=&ret=" + std::to_string(response.errCode);
        } else {
            // Code and state are encoded because an "&" inside either would otherwise split the
            // query in the wrong place. The state comes back as the request gave it, so the app
            // can match the answer to its request.
            url = s.appId + "://oauth?code=" + nw::percentEncode(response.authCode) +
                  "&state=" + nw::percentEncode(request.auth.state) + "&ret=" + std::to_string(response.errCode);
        }
        nw::IncomingURL::deliver(url, "com.tencent.xin");
    }
}

// Splits at "&" and the first "=" before decoding, so state=a%26b yields the single value a&b.
// Parts without "=" are skipped, and a repeated key keeps its last value. Keys are not decoded.
std::map<std::string, std::string> queryPairs(const std::string& url)
{
    std::map<std::string, std::string> pairs;
    const std::string query = nw::queryOf(url);
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(start, end - start);
        const auto eq = pair.find('=');
        if (eq != std::string::npos) pairs[pair.substr(0, eq)] = nw::percentDecode(pair.substr(eq + 1));
        // Steps past the "&". After the last part, start is one beyond the query's size, which
        // ends the loop.
        start = end + 1;
    }
    return pairs;
}

int errCodeOf(const std::map<std::string, std::string>& pairs)
{
    auto it = pairs.find("ret");
    if (it == pairs.end()) return WXErrCodeCommon;
    try {
        std::size_t used = 0;
        const int code = std::stoi(it->second, &used);
        // The whole text must be a number. For "0x" stoi reads 0 and stops after one character, so
        // without this check a malformed code would pass as 0. Empty text and numbers too large
        // for an int throw and end in the catch below.
        return used == it->second.size() ? code : WXErrCodeCommon;
    } catch (...) {
        return WXErrCodeCommon;  // an unreadable code is a failure, never a success
    }
}

// In the window WeChat asks the person; the choice answers the oldest waiting request, as a
// scripted response would. A payment request carries no amount (WeChat reads it from its own
// server by the prepay id), so the sheet names the prepay id.
void askInSheet(const nw::WeChatStandIn::Sent& sent)
{
    auto cancel = [] { nw::WeChatStandIn::scriptResponse(WXErrCodeUserCancel); };
    if (sent.kind == "pay") {
        nw::KitSheet::show("模拟支付", "微信支付\n预支付单 " + sent.pay.prepayId,
                           {{"支付", [] { nw::WeChatStandIn::scriptResponse(WXSuccess); }}}, cancel);
    } else {
        nw::KitSheet::show("模拟登录", "微信授权登录",
                           {{"授权登录", [] { nw::WeChatStandIn::scriptResponse(WXSuccess, "standin-wechat-code"); }}},
                           cancel);
    }
}

}  // namespace

bool WXApi::registerApp(const std::string& appId, const std::string& description)
{
    if (appId.empty()) return false;
    wechatState().appId = appId;
    wechatState().description = description;
    return true;
}

bool WXApi::isWXAppInstalled() { return wechatState().installed; }

bool WXApi::isWXAppSupportApi() { return wechatState().installed; }

bool WXApi::sendReq(const BaseReq& request)
{
    // Without an app id there would be no scheme to answer on, so the request is refused before it
    // is recorded.
    if (!wechatState().installed || wechatState().appId.empty()) return false;
    nw::WeChatStandIn::Sent sent;
    // The request's real type decides its kind. It is copied into the record, so the caller's
    // object need not outlive the call.
    if (auto pay = dynamic_cast<const PayReq*>(&request)) {
        sent.kind = "pay";
        sent.pay = *pay;
    } else if (auto auth = dynamic_cast<const SendAuthReq*>(&request)) {
        sent.kind = "auth";
        sent.auth = *auth;
    } else {
        return false;
    }
    wechatState().sent.push_back(sent);
    // This copy is used up by matchWechat; the one in sent stays as the record.
    wechatState().waiting.push_back(sent);
    matchWechat();
    if (nw::KitSheet::enabled()) askInSheet(sent);
    return true;
}

bool WXApi::handleOpenURL(const std::string& url, WXApiDelegate* delegate)
{
    const std::string& appId = wechatState().appId;
    if (appId.empty() || url.rfind(appId + "://", 0) != 0) return false;
    const std::string host = nw::hostOf(url);
    const auto pairs = queryPairs(url);
    if (host == "pay") {
        PayResp resp;
        resp.errCode = errCodeOf(pairs);
        if (auto it = pairs.find("returnKey"); it != pairs.end()) resp.returnKey = it->second;
        // A missing delegate does not change the answer: the address was WeChat's and counts as
        // handled.
        if (delegate) delegate->onResp(resp);
        return true;
    }
    if (host == "oauth") {
        SendAuthResp resp;
        resp.errCode = errCodeOf(pairs);
        if (auto it = pairs.find("code"); it != pairs.end()) resp.code = it->second;
        if (auto it = pairs.find("state"); it != pairs.end()) resp.state = it->second;
        if (delegate) delegate->onResp(resp);
        return true;
    }
    return false;
}

namespace nw {

void WeChatStandIn::setInstalled(bool installed) { wechatState().installed = installed; }

// A response scripted with no request waiting is kept for the next one. The authCode goes into the
// URL for sign-ins but is ignored for payments.
void WeChatStandIn::scriptResponse(int errCode, const std::string& authCode)
{
    wechatState().responses.push_back({errCode, authCode});
    matchWechat();
}

std::vector<WeChatStandIn::Sent> WeChatStandIn::sent() { return wechatState().sent; }

std::string WeChatStandIn::registeredAppId() { return wechatState().appId; }

std::string WeChatStandIn::registeredDescription() { return wechatState().description; }

// Also forgets the app id, so sendReq and handleOpenURL return false until registerApp is called
// again.
void WeChatStandIn::reset() { wechatState() = WechatState{}; }

}  // namespace nw
