#include "standin/signed_fields.hpp"

#include <memory>

#include <openssl/crypto.h>
#include <unicode/ucnv.h>

#include "platform/core/crypto.hpp"

namespace nw::standin {

namespace {

using Converter = std::unique_ptr<UConverter, decltype(&ucnv_close)>;

Converter openStrict(const char* name)
{
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status), ucnv_close);
    if (U_FAILURE(status)) return Converter(nullptr, ucnv_close);
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return Converter(nullptr, ucnv_close);
    return converter;
}

std::optional<std::string> convert(const char* from, const char* to, const std::string& input)
{
    if (input.empty()) return std::string();
    Converter source = openStrict(from);
    Converter target = openStrict(to);
    if (!source || !target) return std::nullopt;
    // Through UTF-16, stopping at the first byte or character that does not convert.
    std::u16string units(input.size() + 4, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t count = ucnv_toUChars(source.get(), reinterpret_cast<UChar*>(units.data()),
                                  static_cast<int32_t>(units.size()), input.data(),
                                  static_cast<int32_t>(input.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    std::string out(static_cast<std::size_t>(count) * 4 + 4, '\0');
    status = U_ZERO_ERROR;
    int32_t length = ucnv_fromUChars(target.get(), out.data(), static_cast<int32_t>(out.size()),
                                     reinterpret_cast<const UChar*>(units.data()), count, &status);
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
}

}  // namespace

std::optional<std::string> gb18030ToUtf8(const std::string& bytes) { return convert("GB18030", "UTF-8", bytes); }

std::optional<std::string> utf8ToGb18030(const std::string& text) { return convert("UTF-8", "GB18030", text); }

std::string desKeyBytes(const std::string& requestKey)
{
    std::string bytes = utf8ToGb18030(requestKey).value_or(requestKey);
    bytes.resize(8, '\0');
    return bytes;
}

std::string expectedSign(const std::string& requestKey, const std::string& callName,
                         const std::optional<std::string>& params)
{
    std::string text = requestKey + "Method" + callName;
    if (params) text += "Params" + *params;
    text += requestKey;
    // The digest covers the text up to its first zero byte.
    text = text.substr(0, text.find('\0'));
    return crypto::hexUpper(crypto::md5(text));
}

bool signMatches(const std::string& requestKey, const std::string& callName, const std::optional<std::string>& params,
                 const std::string& sign)
{
    auto same = [&](const std::string& expected) {
        return expected.size() == sign.size() && CRYPTO_memcmp(expected.data(), sign.data(), sign.size()) == 0;
    };
    if (same(expectedSign(requestKey, callName, params))) return true;
    return params && params->empty() && same(expectedSign(requestKey, callName, std::nullopt));
}

std::optional<std::string> decryptParamsText(const std::string& requestKey, const std::string& params)
{
    auto cipher = crypto::fromHex(params);
    if (!cipher) return std::nullopt;
    std::string key = desKeyBytes(requestKey);
    auto plain = crypto::desCbcDecrypt(*cipher, key, key);
    if (!plain) return std::nullopt;
    return gb18030ToUtf8(*plain);
}

std::optional<Json> decryptParams(const std::string& requestKey, const std::string& params)
{
    auto text = decryptParamsText(requestKey, params);
    if (!text) return std::nullopt;
    Json parsed = Json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

}  // namespace nw::standin
