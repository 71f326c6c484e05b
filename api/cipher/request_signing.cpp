/*
 * Computes the encrypted Params and the Sign of a request, and can turn Params back into JSON.
 * Encryption and decryption derive key and vector from requestKeyBytes, so a change there alters
 * both directions together. The signature uses the whole request key as text, not the 8-byte form.
 */
#include "api/cipher/request_signing.hpp"

#include "platform/core/crypto.hpp"
#include "platform/core/text.hpp"

namespace nw::api {

std::string requestKeyBytes(std::string_view requestKey)
{
    std::string bytes = gb18030FromUTF8(requestKey);
    // The cut counts bytes, not characters: five two-byte characters make 10 bytes, of which four
    // characters remain.
    bytes.resize(8, '\0');
    return bytes;
}

std::optional<std::string> encryptParams(std::string_view jsonText, std::string_view requestKey)
{
    std::string key = requestKeyBytes(requestKey);
    auto cipher = crypto::desCbcEncrypt(gb18030FromUTF8(jsonText), key, key);
    if (!cipher) return std::nullopt;
    return crypto::hexUpper(*cipher);
}

std::optional<std::string> decryptParams(std::string_view params, std::string_view requestKey)
{
    auto cipher = crypto::fromHex(params);
    if (!cipher) return std::nullopt;
    std::string key = requestKeyBytes(requestKey);
    auto plain = crypto::desCbcDecrypt(*cipher, key, key);
    if (!plain) return std::nullopt;
    return utf8FromGB18030(*plain);
}

// Without a zero byte find returns npos, and substr then keeps the whole text.
std::string md5OfCString(std::string_view text) { return crypto::md5(text.substr(0, text.find('\0'))); }

std::string signature(std::string_view requestKey, std::string_view callName, const std::optional<std::string>& params)
{
    std::string text;
    text.append(requestKey).append("Method").append(callName);
    // Key "K", call "a.b" and Params "FF" give "KMethoda.bParamsFFK". Params that are present but
    // empty still add the word "Params"; only none leaves it out.
    if (params) text.append("Params").append(*params);
    text.append(requestKey);
    return crypto::hexUpper(md5OfCString(text));
}

}  // namespace nw::api
