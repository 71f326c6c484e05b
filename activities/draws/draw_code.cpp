/*
 * Turns a scanned text into a draw id, and prepares a text that is no draw code for display or for
 * opening as a link. drawIdOfScannedText peels the layers off in turn and hands the JSON to
 * drawIdOfCodeObject, which picks a conversion by the type of "DrawId". A failure at any layer
 * gives an empty result.
 */
#include "activities/draws/draw_code.hpp"

#include <cmath>
#include <limits>

#include "api/cipher/fb_encryptor_des.hpp"
#include "api/models/qj_response.hpp"
#include "platform/core/json.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/net/url.hpp"

namespace nw::draws {

namespace {
constexpr std::size_t kShownCharacters = 200;

std::optional<std::int64_t> positive(std::int64_t value)
{
    if (value < 1) return std::nullopt;
    return value;
}

// Takes digits alone: a sign, a space or a point ends in no id. 19 characters are enough for the
// largest 64-bit signed value, and leading zeros count towards them.
std::optional<std::int64_t> decimalText(const std::string& text)
{
    if (text.empty() || text.size() > 19) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        // Tested before the multiplication, because signed overflow is undefined. After
        // 922337203685477580 a digit 7 passes and gives the largest value, while an 8 lowers the
        // limit to 922337203685477579 and is refused.
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return positive(value);
}
}  // namespace

std::optional<std::int64_t> drawIdOfCodeObject(std::string_view jsonText)
{
    // Text that does not parse becomes a null value, which the object test then turns away.
    const Json code = NSJSONSerialization::JSONObjectWithData(jsonText).value_or(Json());
    if (!code.is_object()) return std::nullopt;
    const auto found = code.find("DrawId");
    if (found == code.end()) return std::nullopt;
    const Json& id = *found;
    if (id.is_number_integer()) return positive(id.get<std::int64_t>());
    if (id.is_number_unsigned()) {
        const auto value = id.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return positive(static_cast<std::int64_t>(value));
    }
    if (id.is_number_float()) {
        const double value = id.get<double>();
        // A whole number written with a point ("12.0"); past 2^53 a double holds no exact id.
        if (!std::isfinite(value) || value != std::floor(value) || value > 9007199254740992.0) return std::nullopt;
        return positive(static_cast<std::int64_t>(value));
    }
    if (id.is_string()) return decimalText(id.get<std::string>());
    return std::nullopt;
}

// The order matters: the percent escapes are inside the ciphertext, and the JSON is inside the
// escapes.
std::optional<std::int64_t> drawIdOfScannedText(std::string_view text, std::string_view key)
{
    const auto plain = FBEncryptorDES::decrypt(text, key);
    if (!plain) return std::nullopt;
    const auto decoded = URLDecodedString(*plain);
    if (!decoded) return std::nullopt;
    return drawIdOfCodeObject(*decoded);
}

// A text of exactly 200 characters comes back whole; one of 201 loses its last character and gains
// the "…".
std::string shownScannedText(std::string_view text)
{
    if (length(text) <= kShownCharacters) return std::string(text);
    return substringToIndex(text, kShownCharacters) + "…";
}

bool isOfferedLink(std::string_view text)
{
    auto url = NSURL::URLWithString(std::string(text));
    if (!url) return false;
    // Lowercased first, so that a scheme written "HTTPS" is accepted too.
    const std::string scheme = asciiLowercase(url->scheme());
    return (scheme == "http" || scheme == "https") && !url->host().empty();
}

}  // namespace nw::draws
