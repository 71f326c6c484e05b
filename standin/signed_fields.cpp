#include "standin/signed_fields.hpp"

#include <openssl/crypto.h>

#include "api/cipher/request_signing.hpp"
#include "platform/core/text.hpp"
#include "standin/fields.hpp"

namespace nw::standin {

// One implementation of the request fields for client and server: the server reads them with the
// client's own signing code, which its tests check against outside tools.

std::optional<std::string> gb18030ToUtf8(const std::string& bytes) { return utf8FromGB18030(bytes); }

std::optional<std::string> utf8ToGb18030(const std::string& text)
{
    if (!isValidUTF8(text)) return std::nullopt;
    return gb18030FromUTF8(text);
}

std::string desKeyBytes(const std::string& requestKey) { return api::requestKeyBytes(requestKey); }

std::string expectedSign(const std::string& requestKey, const std::string& callName,
                         const std::optional<std::string>& params)
{
    return api::signature(requestKey, callName, params);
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
    return api::decryptParams(params, requestKey);
}

std::optional<Json> decryptParams(const std::string& requestKey, const std::string& params)
{
    auto text = decryptParamsText(requestKey, params);
    // Text nested deeper than any the app sends is unread: a value that deep is never built.
    if (!text || nestsDeeperThan(*text, kMostJsonDepth)) return std::nullopt;
    Json parsed = Json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

}  // namespace nw::standin
