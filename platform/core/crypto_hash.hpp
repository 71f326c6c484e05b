#pragma once
// Digests as hex text and Base64, as the client's signing, cache names and payloads use them.
#include <optional>
#include <string>
#include <string_view>

namespace nw {

enum class HexCase { lower, upper };

// Digest of the bytes as 32 (MD5) or 40 (SHA-1) hex digits.
std::string md5Hex(std::string_view bytes, HexCase hexCase = HexCase::lower);
std::string sha1Hex(std::string_view bytes, HexCase hexCase = HexCase::lower);

// Standard alphabet with "=" padding. With `lineBreaks64`, a "\r\n" after every 64 characters
// (none at the end), as the phone's 64-character line option writes.
std::string base64Encode(std::string_view bytes, bool lineBreaks64 = false);
// Line breaks ("\r", "\n") are skipped, as are missing trailing "="; any other character outside
// the alphabet, misplaced padding or a dangling character gives none.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace nw
