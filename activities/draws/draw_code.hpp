#pragma once
// What the QR scanner makes of a scanned text. A draw's code is hex text of DES-CBC ciphertext
// (the request key's first 8 bytes as key and vector) of a percent-encoded JSON object whose
// "DrawId" is the draw: a whole number from 1 up, as a JSON number or as decimal text. Anything
// else (another key, plain text, an address, a broken escape, JSON that is not such an object) is
// no draw code. The texts are never logged.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nw::draws {

// The draw of a scanned text, or none.
std::optional<std::int64_t> drawIdOfScannedText(std::string_view text, std::string_view key);
// The draw id a decoded JSON value names, or none (the rules above).
std::optional<std::int64_t> drawIdOfCodeObject(std::string_view jsonText);
// The text an unreadable code shows: the first 200 characters, then "…" when there were more.
std::string shownScannedText(std::string_view text);
// An unreadable code is offered as a link only when it is an http or https address with a host.
bool isOfferedLink(std::string_view text);

}  // namespace nw::draws
