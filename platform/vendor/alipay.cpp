#include "platform/vendor/alipay.hpp"

#include <deque>

#include "platform/core/run_loop.hpp"
#include "platform/core/values.hpp"
#include "platform/device/incoming_url.hpp"

namespace {

struct AlipayOutcome {
    std::string status;
    nw::AlipayStandIn::Via via;
    std::string memo;
};

struct AlipayWaiting {
    nw::AlipayStandIn::Request request;
    AlipayClient::Callback callback;
};

struct AlipayState {
    std::vector<nw::AlipayStandIn::Request> requests;
    std::deque<AlipayWaiting> waiting;
    std::deque<AlipayOutcome> outcomes;
};

AlipayState& alipayState()
{
    static AlipayState s;
    return s;
}

Json resultFor(const AlipayOutcome& o)
{
    return Json{{"resultStatus", o.status}, {"memo", o.memo}, {"result", o.status == kAlipayPaid ? "success=\"true\"" : ""}};
}

void matchAlipay()
{
    auto& s = alipayState();
    while (!s.waiting.empty() && !s.outcomes.empty()) {
        AlipayWaiting w = std::move(s.waiting.front());
        s.waiting.pop_front();
        AlipayOutcome o = s.outcomes.front();
        s.outcomes.pop_front();
        const Json result = resultFor(o);
        if (o.via == nw::AlipayStandIn::Via::ReturnURL) {
            nw::IncomingURL::deliver(nw::AlipayStandIn::returnURL(w.request.fromScheme, result),
                                              "com.alipay.iphoneclient");
        } else if (w.callback) {
            nw::RunLoop::main().post([callback = w.callback, result] { callback(result); });
        }
    }
}

}  // namespace

AlipayClient& AlipayClient::defaultService()
{
    static AlipayClient client;
    return client;
}

void AlipayClient::payOrder(const std::string& orderString, const std::string& fromScheme, Callback callback)
{
    nw::AlipayStandIn::Request request{orderString, fromScheme};
    alipayState().requests.push_back(request);
    alipayState().waiting.push_back({request, std::move(callback)});
    matchAlipay();
}

void AlipayClient::processOrderWithPaymentResult(const std::string& url, Callback standbyCallback)
{
    if (nw::hostOf(url) != "safepay" || !standbyCallback) return;
    // The result travels as percent-encoded JSON in the query.
    Json parsed = NSJSONSerialization::JSONObjectWithData(nw::percentDecode(nw::queryOf(url))).value_or(Json());
    Json result;
    if (parsed.is_object() && parsed.contains("resultStatus") && parsed["resultStatus"].is_string()) {
        result = parsed;
    } else {
        result = Json{{"resultStatus", kAlipayFailed}, {"memo", "unreadable payment result"}, {"result", ""}};
    }
    standbyCallback(result);
}

namespace nw {

void AlipayStandIn::scriptOutcome(const std::string& resultStatus, Via via, const std::string& memo)
{
    alipayState().outcomes.push_back({resultStatus, via, memo});
    matchAlipay();
}

std::vector<AlipayStandIn::Request> AlipayStandIn::requests() { return alipayState().requests; }

std::size_t AlipayStandIn::waitingOrders() { return alipayState().waiting.size(); }

std::string AlipayStandIn::returnURL(const std::string& scheme, const Json& result)
{
    return scheme + "://safepay/?" + percentEncode(result.dump());
}

void AlipayStandIn::reset() { alipayState() = AlipayState{}; }

}  // namespace nw
