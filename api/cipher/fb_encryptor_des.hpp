#pragma once
// The cipher class of the session-manager request classes and of scanned codes. Encrypts exactly
// as TQ3DESEncrypt; its digest is lower case (signers upper-case it). Stateless.
#include <optional>
#include <string>
#include <string_view>

class FBEncryptorDES {
public:
    static std::string encrypt(std::string_view text, std::string_view keyString);
    // A scanned text back to its plain text: lenient hex (dataForHexString), DES-CBC with the key's
    // first 8 UTF-8 bytes as key and vector, PKCS#7 padding removed, UTF-8 required. None when the
    // padding is wrong or the bytes are not UTF-8.
    static std::optional<std::string> decrypt(std::string_view hexText, std::string_view keyString);
    // 32 lower-case hex digits of the MD5 of the text's bytes up to its first zero byte.
    static std::string md5(std::string_view text);
    // Key and vector as in TQ3DESEncrypt::encryptData. None on failure, with a console line.
    static std::optional<std::string> encryptData(std::string_view plain, std::string_view key,
                                                  const std::optional<std::string>& iv);
    static std::optional<std::string> decryptData(std::string_view cipher, std::string_view key,
                                                  const std::optional<std::string>& iv);
    static std::string hexStringForData(std::string_view bytes);
    // Lenient: read in lower case two characters at a time; a character that is no hex digit counts
    // as 0; a last single character gives a byte with it as the high half and 0 as the low half.
    static std::string dataForHexString(std::string_view hexText);
};
