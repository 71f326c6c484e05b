/*
 * Decodes and encodes Base64, prints JSON values as console text, and reads facts about the app
 * and device. Both decoders share one lookup table and one routine that turns a group of up to
 * four characters into bytes; they differ in the stray characters they accept and in how they
 * report failure. The descriptions recurse: a container describes its elements through one helper,
 * which hands nested containers back to the matching container function.
 */
#include "foundation/categories/base64_and_descriptions.hpp"

#include <sys/utsname.h>

#include <array>

#include "platform/core/crypto_hash.hpp"
#include "platform/core/date_format.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"

namespace {

// Lies outside 0 to 63, so it cannot be mistaken for a decoded value.
constexpr std::uint8_t kInvalid = 0xff;

const std::array<std::uint8_t, 256>& decodingTable()
{
    // Filled once, on the first call, even if several threads arrive together; after that it is
    // only read.
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> t{};
        t.fill(kInvalid);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (std::uint8_t i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = i;
        return t;
    }();
    return table;
}

// Appends the bytes of a group of 2 to 4 six-bit values.
void flush(const std::uint8_t* values, int count, nw::Bytes& out)
{
    // "TWFu" arrives as 19, 22, 5, 46 and leaves as the bytes 77, 97, 110. A count of 2 or 3
    // yields one byte fewer than the count and drops the leftover low bits; 0 or 1 yields nothing.
    if (count >= 2) out.push_back(static_cast<std::uint8_t>(values[0] << 2 | values[1] >> 4));
    if (count >= 3) out.push_back(static_cast<std::uint8_t>((values[1] & 0x0f) << 4 | values[2] >> 2));
    if (count >= 4) out.push_back(static_cast<std::uint8_t>((values[2] & 0x03) << 6 | values[3]));
}

bool isSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string describe(const Json& value);

}  // namespace

namespace NSData_Base64 {

std::optional<nw::Bytes> dataWithBase64EncodedString(std::optional<std::string_view> text)
{
    nw::Bytes out;
    if (!text || text->empty()) return out;
    const auto& table = decodingTable();
    out.reserve((text->size() + 3) / 4 * 3);
    std::uint8_t group[4];
    int count = 0;
    for (unsigned char c : *text) {
        if (c >= 0x80) return std::nullopt;
        // A skipped "=" does not close the group: the characters after it still fill the same four
        // places, so two padded texts joined together are not decoded as two pieces.
        if (isSpace(c) || c == '=') continue;
        if (table[c] == kInvalid) return std::nullopt;
        group[count++] = table[c];
        if (count == 4) {
            flush(group, 4, out);
            count = 0;
        }
    }
    // One leftover character carries six bits, too few for a byte.
    if (count == 1) return std::nullopt;
    flush(group, count, out);
    return out;
}

std::string base64Encoding(const nw::Bytes& data)
{
    return nw::base64Encode(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

}  // namespace NSData_Base64

// Malformed input and an empty text both give empty data, so a caller cannot tell them apart. The
// padding is not checked against the length: "QQ", "QQ=" and "QQ==" all give the single byte 65.
nw::Bytes Base64::decodeString(std::string_view text)
{
    const auto& table = decodingTable();
    nw::Bytes out;
    std::uint8_t group[4];
    int count = 0;
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') continue;
        // Drops only the carriage return; the next pass drops its line feed. A lone carriage
        // return falls through to the table and fails.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '=') {
            // Only "=" may follow, up to two in all.
            if (++padding > 2) return {};
            continue;
        }
        if (padding > 0 || table[c] == kInvalid) return {};
        group[count++] = table[c];
        if (count == 4) {
            flush(group, 4, out);
            count = 0;
        }
    }
    if (count == 1) return {};
    flush(group, count, out);
    return out;
}

namespace {

// Nested containers keep their own line breaks and gain no deeper indentation, since the caller
// puts a tab before the first line only.
std::string describe(const Json& value)
{
    if (value.is_array()) return NSArray_Log::descriptionWithLocale(value);
    if (value.is_object()) return NSDictionary_Log::descriptionWithLocale(value);
    // The console names a null element; screens and requests get the empty text instead.
    if (value.is_null()) return "(null)";
    return nw::description(value);
}

}  // namespace

namespace NSArray_Log {

// The locale is ignored, and a value that is not an array prints like an empty one.
std::string descriptionWithLocale(const Json& array, const Json&)
{
    std::string out = "(\n";
    if (array.is_array())
        for (const Json& element : array) out += "\t" + describe(element) + ",\n";
    return out + ")";
}

}  // namespace NSArray_Log

namespace NSDictionary_Log {

std::string descriptionWithLocale(const Json& dictionary, const Json&)
{
    std::string out = "{\n";
    if (dictionary.is_object())
        for (auto it = dictionary.begin(); it != dictionary.end(); ++it)
            out += "\t" + it.key() + " = " + describe(it.value()) + ";\n";
    return out + "}\n";
}

}  // namespace NSDictionary_Log

namespace NSObject_EXT {

std::string ai_version()
{
    Json version = NSBundle::mainBundle().objectForInfoDictionaryKey("CFBundleShortVersionString");
    // An entry that is missing or of another type gives an empty text, not a printed null.
    return version.is_string() || version.is_number() ? nw::description(version) : std::string();
}

std::int64_t ai_build()
{
    return nw::integerValue(NSBundle::mainBundle().objectForInfoDictionaryKey("CFBundleVersion"));
}

std::string ai_identifier()
{
    return NSBundle::mainBundle().bundleIdentifier();
}

std::string ai_currentLanguage()
{
    return nw::stringByReplacingOccurrencesOfString(nw::deviceLocale(), "_", "-");
}

std::string ai_deviceModel()
{
    struct utsname name {};
    if (uname(&name) != 0) return "";
    return name.machine;
}

}  // namespace NSObject_EXT
