/*
 * Pairs orders with scripted outcomes through two first-in, first-out queues in one process-wide
 * state. payOrder and scriptOutcome each add to their own queue and then run matchAlipay, so
 * either may come first. A match ends as a callback posted to the main run loop or as a return
 * address handed to nw::IncomingURL. processOrderWithPaymentResult turns such an address back into
 * a result dictionary.
 */
#include "platform/vendor/alipay.hpp"

#include <algorithm>
#include <deque>

#include "platform/core/run_loop.hpp"
#include "platform/core/values.hpp"
#include "platform/device/incoming_url.hpp"
#include "platform/ui/kit_sheet.hpp"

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
    // Orders stay here after they are answered, whereas `waiting` holds just those without an
    // outcome.
    std::vector<nw::AlipayStandIn::Request> requests;
    std::deque<AlipayWaiting> waiting;
    std::deque<AlipayOutcome> outcomes;
};

AlipayState& alipayState()
{
    static AlipayState s;
    return s;
}

Json resultFor(const AlipayOutcome& o, const std::string& orderString)
{
    std::string echoed;
    // Only a paid order echoes fields: out_trade_no="A1"&total_fee="0.01" gives the same text
    // followed by &success="true". Other statuses leave the result empty.
    if (o.status == kAlipayPaid) {
        for (const char* key : {"out_trade_no", "total_fee"})
            if (auto value = alipayTextField(orderString, key))
                echoed.append(key).append("=\"").append(*value).append("\"&");
        echoed += "success=\"true\"";
    }
    return Json{{"resultStatus", o.status}, {"memo", o.memo}, {"result", echoed}};
}

void matchAlipay()
{
    auto& s = alipayState();
    // One queue is empty when this ends, so leftovers are either orders or outcomes, not both.
    while (!s.waiting.empty() && !s.outcomes.empty()) {
        // Both entries leave their queues before delivery, so code reached from it that pays or
        // scripts again cannot match this pair twice.
        AlipayWaiting w = std::move(s.waiting.front());
        s.waiting.pop_front();
        AlipayOutcome o = s.outcomes.front();
        s.outcomes.pop_front();
        const Json result = resultFor(o, w.request.orderString);
        // This route does not use the order's callback; the app gets the result by handling the
        // address.
        if (o.via == nw::AlipayStandIn::Via::ReturnURL) {
            nw::IncomingURL::deliver(nw::AlipayStandIn::returnURL(w.request.fromScheme, result),
                                              "com.alipay.iphoneclient");
        } else if (w.callback) {
            nw::RunLoop::main().post([callback = w.callback, result] { callback(result); });
        }
    }
}

}  // namespace

std::optional<std::string> alipayTextField(std::string_view text, std::string_view key)
{
    std::size_t at = 0;
    while (at <= text.size()) {
        // For the last field find gives npos, which min cuts to the text's size; `at` then becomes
        // size + 1 and ends the loop.
        const std::size_t end = std::min(text.find('&', at), text.size());
        const std::string_view field = text.substr(at, end - at);
        // The '=' must follow the key directly, so "total" does not match total_fee="5". The size
        // test comes first to keep that index in range.
        if (field.size() > key.size() && field.substr(0, key.size()) == key && field[key.size()] == '=') {
            std::string_view value = field.substr(key.size() + 1);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            return std::string(value);
        }
        at = end + 1;
    }
    return std::nullopt;
}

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
    // Without the sheet an unmatched order waits until scriptOutcome is called.
    if (!nw::KitSheet::enabled()) return;
    // In the window the payment app asks the person; the choice answers the oldest waiting order,
    // as a scripted outcome would.
    std::string message = "支付宝 " + nw::kitSheetAmount(alipayTextField(orderString, "total_fee").value_or(""));
    if (auto subject = alipayTextField(orderString, "subject")) message += "\n" + *subject;
    nw::KitSheet::show("模拟支付", message, {{"支付", [] { nw::AlipayStandIn::scriptOutcome(kAlipayPaid); }}},
                       [] { nw::AlipayStandIn::scriptOutcome(kAlipayCancelled, nw::AlipayStandIn::Via::Callback, "用户中途取消"); });
}

void AlipayClient::processOrderWithPaymentResult(const std::string& url, Callback standbyCallback)
{
    if (nw::hostOf(url) != "safepay" || !standbyCallback) return;
    // The result travels as percent-encoded JSON in the query.
    Json parsed = NSJSONSerialization::JSONObjectWithData(nw::percentDecode(nw::queryOf(url))).value_or(Json());
    Json result;
    // Anything but an object with a text status is replaced by a failure, so the callback can read
    // "resultStatus" as a string.
    if (parsed.is_object() && parsed.contains("resultStatus") && parsed["resultStatus"].is_string()) {
        result = parsed;
    } else {
        result = Json{{"resultStatus", kAlipayFailed}, {"memo", "unreadable payment result"}, {"result", ""}};
    }
    // Called directly, before this method returns, unlike payOrder's posted callback.
    standbyCallback(result);
}

namespace nw {

void AlipayStandIn::scriptOutcome(const std::string& resultStatus, Via via, const std::string& memo)
{
    // With no order waiting, the outcome stays queued for the next payOrder.
    alipayState().outcomes.push_back({resultStatus, via, memo});
    matchAlipay();
}

std::vector<AlipayStandIn::Request> AlipayStandIn::requests() { return alipayState().requests; }

std::size_t AlipayStandIn::waitingOrders() { return alipayState().waiting.size(); }

std::string AlipayStandIn::returnURL(const std::string& scheme, const Json& result)
{
    // "safepay" stands in the host position because processOrderWithPaymentResult ignores
    // addresses with another host.
    return scheme + "://safepay/?" + percentEncode(result.dump());
}

void AlipayStandIn::reset() { alipayState() = AlipayState{}; }

}  // namespace nw
