#pragma once
// The Alipay client: pay an order text, and turn the payment app's return address ("safepay")
// into a result dictionary whose "resultStatus" is "9000" when paid.
//
// The stand-in never moves money. Every order is recorded; the run or the test scripts the
// outcome (nw::AlipayStandIn::scriptOutcome) and how it comes back: through the pay callback, or
// as the payment app opening the app's return scheme with the result, which the app's open-URL
// handler passes to processOrderWithPaymentResult. Orders and outcomes are paired in order; each
// outcome is delivered once, on the main queue. With the kits' sheets on (nw::KitSheet, in the
// window) an order also shows "模拟支付" with its amount, and "支付" or "取消" scripts its outcome.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/json.hpp"

// The value of `key` in an order text or a result's "result" text (fields key="value" joined by
// "&"); none when the field is not there. The stand-in's results echo the paid order's
// "out_trade_no" and "total_fee" in "result", as the payment app does.
std::optional<std::string> alipayTextField(std::string_view text, std::string_view key);

// Result statuses the client meets.
inline constexpr const char* kAlipayPaid = "9000";
inline constexpr const char* kAlipayPending = "8000";
inline constexpr const char* kAlipayFailed = "4000";
inline constexpr const char* kAlipayCancelled = "6001";
inline constexpr const char* kAlipayNetworkError = "6002";

class AlipayClient {
public:
    using Callback = std::function<void(const Json& resultDic)>;

    static AlipayClient& defaultService();

    // `payOrder:fromScheme:callback:`
    void payOrder(const std::string& orderString, const std::string& fromScheme, Callback callback);
    // `processOrderWithPaymentResult:standbyCallback:`: for a "safepay" address, calls the block
    // with its result dictionary; an address that cannot be read gives "resultStatus" "4000".
    // Other addresses are ignored.
    void processOrderWithPaymentResult(const std::string& url, Callback standbyCallback);
};

namespace nw {

class AlipayStandIn {
public:
    enum class Via { Callback, ReturnURL };

    struct Request {
        std::string orderString;
        std::string fromScheme;
    };

    // The outcome of the next order (or of the oldest one still waiting).
    static void scriptOutcome(const std::string& resultStatus, Via via = Via::Callback,
                              const std::string& memo = "");
    static std::vector<Request> requests();
    static std::size_t waitingOrders();
    // The return address the payment app opens for a result.
    static std::string returnURL(const std::string& scheme, const Json& result);
    static void reset();
};

}  // namespace nw
