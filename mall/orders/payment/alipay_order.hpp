#pragma once
// The order text handed to the Alipay client and its signature, for every order the client pays
// through Alipay (reporter tips, mall orders).
//
// The text lists the fields in a fixed order, each written key="value" with the value as it stands
// (the provider reads them unescaped), each after the first preceded by "&"; a field without a
// value is left out with its "&" (so an order without a partner begins with "&seller_id="). It is signed with RSA (PKCS #1 v1.5, SHA-1) under the merchant key the server sent for this
// one order: the base64 body of a PKCS #8 private key, line breaks ignored. The signature, in
// base64 and percent-encoded, follows as &sign="…"&sign_type="RSA".
//
// The key is a secret: it is used for the one signature and then dropped by the caller; nothing
// here logs, copies or keeps it.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nw::payment {

struct AlipayOrder {
    std::string partner;
    std::string seller;
    std::string tradeNO;             // "out_trade_no"
    std::string productName;         // "subject"
    std::string productDescription;  // "body"
    std::string amount;              // "total_fee": yuan, as the server wrote it
    std::string notifyURL;           // "notify_url"
    std::string service;
    std::string paymentType;   // "payment_type"
    std::string inputCharset;  // "_input_charset"
    std::string itBPay;        // "it_b_pay"
    std::string showURL;       // "show_url"
    std::string signDate;      // "sign_date"
    std::string appID;         // "app_id"
    std::vector<std::pair<std::string, std::string>> extraParams;

    // The order text in the fixed field order.
    std::string description() const;
};

// An order of the app: the server's partner, seller, trade number, amount and notify address, the
// subject without '"' and '&' (a quote would end the value and the rest pose as fields), the body
// "支付宝支付", the service "mobile.securitypay.pay", payment type "1", character set "utf-8", the
// 30-minute time-out and the provider's site.
AlipayOrder appOrder(const std::string& partner, const std::string& seller, const std::string& tradeNO,
                     const std::string& subject, const std::string& amount, const std::string& notifyURL,
                     const std::string& showURL);

// The base64 RSA-SHA1 signature of `text` under the key; none when the key cannot be read or
// signing fails.
std::optional<std::string> rsaSignature(const std::string& text, const std::string& privateKeyBase64);
// `text` with "!*'();:@&=+$,/?%#[]", blanks, controls and bytes beyond ASCII percent-encoded.
std::string percentEncodeSignature(const std::string& text);
// The order text with its signature and signature type appended; none when signing fails.
std::optional<std::string> signedOrderText(const AlipayOrder& order, const std::string& privateKeyBase64);

}  // namespace nw::payment
