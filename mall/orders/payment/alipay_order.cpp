#include "mall/orders/payment/alipay_order.hpp"

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

#include "platform/core/crypto_hash.hpp"

namespace nw::payment {

namespace {

constexpr std::string_view kSignatureEscapes = "!*'();:@&=+$,/?%#[]";
constexpr const char* kAlipayBody = "支付宝支付";
constexpr const char* kAlipayService = "mobile.securitypay.pay";
constexpr const char* kAlipayPaymentType = "1";
constexpr const char* kAlipayCharset = "utf-8";
constexpr const char* kAlipayTimeout = "30m";

// The key body without line breaks or blanks, in 64-character lines between the PEM armour.
std::string pemOfKeyBody(const std::string& body)
{
    std::string compact;
    for (char c : body)
        if (c != '\n' && c != '\r' && c != ' ' && c != '\t') compact += c;
    std::string pem = "-----BEGIN PRIVATE KEY-----\n";
    for (std::size_t i = 0; i < compact.size(); i += 64) pem += compact.substr(i, 64) + "\n";
    pem += "-----END PRIVATE KEY-----\n";
    OPENSSL_cleanse(compact.data(), compact.size());
    return pem;
}

}  // namespace

AlipayOrder appOrder(const std::string& partner, const std::string& seller, const std::string& tradeNO,
                     const std::string& subject, const std::string& amount, const std::string& notifyURL,
                     const std::string& showURL)
{
    AlipayOrder order;
    order.partner = partner;
    order.seller = seller;
    order.tradeNO = tradeNO;
    for (char c : subject)
        if (c != '"' && c != '&') order.productName += c;
    order.productDescription = kAlipayBody;
    order.amount = amount;
    order.notifyURL = notifyURL;
    order.service = kAlipayService;
    order.paymentType = kAlipayPaymentType;
    order.inputCharset = kAlipayCharset;
    order.itBPay = kAlipayTimeout;
    order.showURL = showURL;
    return order;
}

std::string AlipayOrder::description() const
{
    const std::pair<const char*, const std::string*> fields[] = {
        {"partner", &partner},          {"seller_id", &seller},
        {"out_trade_no", &tradeNO},     {"subject", &productName},
        {"body", &productDescription},  {"total_fee", &amount},
        {"notify_url", &notifyURL},     {"service", &service},
        {"payment_type", &paymentType}, {"_input_charset", &inputCharset},
        {"it_b_pay", &itBPay},          {"show_url", &showURL},
        {"sign_date", &signDate},       {"app_id", &appID},
    };
    // Every field but the first carries its "&" before it, so an order without a partner begins
    // with "&seller_id=": the text the provider's own order writer makes.
    std::string text;
    auto append = [&text](const std::string& key, const std::string& value) {
        if (value.empty()) return;
        if (key != "partner") text += '&';
        text += key + "=\"" + value + "\"";
    };
    for (const auto& [key, value] : fields) append(key, *value);
    for (const auto& [key, value] : extraParams) append(key, value);
    return text;
}

std::optional<std::string> rsaSignature(const std::string& text, const std::string& privateKeyBase64)
{
    std::string pem = pemOfKeyBody(privateKeyBase64);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
    OPENSSL_cleanse(pem.data(), pem.size());
    if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA) return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::size_t length = 0;
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size()) != 1)
        return std::nullopt;
    std::string signature(length, '\0');
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(text.data()), text.size()) != 1)
        return std::nullopt;
    signature.resize(length);
    return nw::base64Encode(signature);
}

std::string percentEncodeSignature(const std::string& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        const bool escape = c <= 0x20 || c >= 0x7f || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' ||
                            c == '`' || c == '{' || c == '|' || c == '}' ||
                            kSignatureEscapes.find(static_cast<char>(c)) != std::string_view::npos;
        if (!escape) {
            out += static_cast<char>(c);
            continue;
        }
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0xf];
    }
    return out;
}

std::optional<std::string> signedOrderText(const AlipayOrder& order, const std::string& privateKeyBase64)
{
    const std::string text = order.description();
    auto signature = rsaSignature(text, privateKeyBase64);
    if (!signature) return std::nullopt;
    return text + "&sign=\"" + percentEncodeSignature(*signature) + "\"&sign_type=\"RSA\"";
}

}  // namespace nw::payment
