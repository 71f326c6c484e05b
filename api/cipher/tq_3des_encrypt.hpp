#pragma once
// The cipher class of the older request classes. Despite its name it does single DES (the
// request cipher of request_signing.hpp). Byte strings are held in std::string. Stateless.
#include <optional>
#include <string>
#include <string_view>

class TQ3DESEncrypt {
public:
    // Upper-case hex of the DES-CBC encryption of the text's GB18030 bytes with the key's first 8
    // GB18030 bytes as key and initialisation vector; "" when encryption fails (a console line
    // says so, without the key or the text).
    static std::string encrypt(std::string_view text, std::string_view keyString);
    // Replies travel in the clear: the text itself, "" for a missing text. The key is not used.
    static std::string decrypt(const std::optional<std::string>& text, std::string_view keyString);
    // 32 upper-case hex digits of the MD5 of the text's bytes up to its first zero byte.
    static std::string md5(std::string_view text);
    // DES-CBC with PKCS#7 padding; key and initialisation vector are their first 8 bytes,
    // zero-filled when shorter (a missing vector is all zeros). None on failure.
    static std::optional<std::string> encryptData(std::string_view plain, std::string_view key,
                                                  const std::optional<std::string>& iv);
    static std::string hexStringForData(std::string_view bytes);
};
