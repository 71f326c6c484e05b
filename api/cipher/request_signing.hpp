#pragma once
// The signed request fields, as client and server both compute them:
//   key bytes = the first 8 GB18030 bytes of the request key, zero-filled when shorter
//   Params    = UPPER_HEX(DES-CBC-PKCS7(GB18030(json text), key = iv = key bytes))
//   Sign      = UPPER_HEX(MD5(key + "Method" + call name + "Params" + Params + key)),
//               or MD5(key + "Method" + call name + key) for a call that sends no Params;
//               the digest covers the text up to its first zero byte.
// Stateless; callable from any thread.
#include <optional>
#include <string>
#include <string_view>

namespace nw::api {

std::string requestKeyBytes(std::string_view requestKey);

// Params of a JSON text (UTF-8); none when the cipher fails.
std::optional<std::string> encryptParams(std::string_view jsonText, std::string_view requestKey);
// The JSON text (UTF-8) back from Params: strict hex, a valid cipher text and GB18030 bytes, or none.
std::optional<std::string> decryptParams(std::string_view params, std::string_view requestKey);

// Sign of a call; `params` none for a call without Params.
std::string signature(std::string_view requestKey, std::string_view callName, const std::optional<std::string>& params);

// MD5 of the text's bytes up to its first zero byte.
std::string md5OfCString(std::string_view text);

}  // namespace nw::api
