#pragma once
// The server's side of the signed request fields, over the same signing code as the client's
// (api/cipher/request_signing.hpp):
//   Params = UPPER_HEX(DES-CBC-PKCS7(GB18030(json), key = iv = first 8 GB18030 bytes of the key))
//   Sign   = UPPER_HEX(MD5(key + "Method" + name + "Params" + Params + key))
//            or, for a call without Params, UPPER_HEX(MD5(key + "Method" + name + key)).
#include <optional>
#include <string>

#include "platform/core/json.hpp"

namespace nw::standin {

// The 8 DES key bytes of a request key: its GB18030 bytes, the first 8, zero-filled when shorter.
std::string desKeyBytes(const std::string& requestKey);

// The signature the server expects; `params` none for a call that sends no Params.
std::string expectedSign(const std::string& requestKey, const std::string& callName,
                         const std::optional<std::string>& params);

// Whether `sign` is the expected one. An empty Params is accepted with either signature form.
bool signMatches(const std::string& requestKey, const std::string& callName, const std::optional<std::string>& params,
                 const std::string& sign);

// Params back to its JSON text (UTF-8); none when it is not hex, does not decrypt, or is not
// GB18030 text.
std::optional<std::string> decryptParamsText(const std::string& requestKey, const std::string& params);
// The same, parsed; none when the text is no JSON object or nests deeper than kMostJsonDepth
// (fields.hpp).
std::optional<Json> decryptParams(const std::string& requestKey, const std::string& params);

// GB18030 <-> UTF-8 (none on bytes that do not convert).
std::optional<std::string> gb18030ToUtf8(const std::string& bytes);
std::optional<std::string> utf8ToGb18030(const std::string& text);

}  // namespace nw::standin
