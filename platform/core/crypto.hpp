#pragma once
// The few primitives of the system crypto library that the client and the stand-in server use:
// single DES in CBC mode with PKCS#7 padding, MD5, and hexadecimal text. Byte strings are held in
// std::string (bytes, not text). All functions are stateless and may be called from any thread.
#include <optional>
#include <string>
#include <string_view>

namespace nw::crypto {

// DES-CBC with PKCS#7 padding. `key` and `iv` must be exactly 8 bytes; the key is used as given
// (no parity or weak-key check). Returns none when the cipher is unavailable or, on decryption,
// when the input is not a whole number of blocks or the padding is wrong.
std::optional<std::string> desCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv);
std::optional<std::string> desCbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv);

// The 16 bytes of the MD5 digest.
std::string md5(std::string_view bytes);

// Two digits per byte, high half first, from "0123456789ABCDEF" (or lower case).
std::string hexUpper(std::string_view bytes);
std::string hexLower(std::string_view bytes);
// Strict: an even number of hex digits of either case, nothing else; none otherwise.
std::optional<std::string> fromHex(std::string_view hex);

}  // namespace nw::crypto
