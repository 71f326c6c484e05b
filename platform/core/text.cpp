/*
 * Offers string operations on UTF-8 texts whose indexes and ranges count UTF-16 units. Operations
 * that take an index or range convert the text with utf16, work on the units and return through
 * utf8; plain searches and splits stay on the bytes, and rangeOfString turns the byte offset it
 * finds into units with length. Case-insensitive searches compare folded characters that carry
 * their unit offsets. Conversion replaces ill-formed input with U+FFFD, while isValidUTF8, and the
 * percent decoding that relies on it, reject it. The functions share no state, and ICU supplies
 * the character data and the GB18030 converter.
 */
#include "platform/core/text.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

namespace nw {
namespace {

constexpr UChar32 kReplacement = 0xFFFD;

// Calls `each(codePoint, byteStart, byteEnd)` for every character; ill-formed bytes give U+FFFD.
template <class F>
void forEachCodePoint(std::string_view text, F&& each)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto size = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < size) {
        std::int32_t start = i;
        UChar32 c;
        // Moves i past the character and gives a negative value for an ill-formed sequence.
        U8_NEXT(bytes, i, size, c);
        if (c < 0) c = kReplacement;
        each(c, static_cast<std::size_t>(start), static_cast<std::size_t>(i));
    }
}

std::size_t clampIndex(std::size_t index, std::size_t size) { return std::min(index, size); }

// Clamps a range to [0, size].
NSRange clampRange(NSRange range, std::size_t size)
{
    std::size_t location = clampIndex(range.location, size);
    // Compared with the space left, not by adding location and length, which could overflow. With
    // size 5, {3, 10} becomes {3, 2} and {9, 2} becomes {5, 0}.
    std::size_t length = std::min(range.length, size - location);
    return {location, length};
}

// One character of a text prepared for case-insensitive search; its index in the vector counts
// characters, so the unit offset is stored beside it.
struct FoldedChar {
    UChar32 folded;
    std::size_t unitStart;  // UTF-16 offset of the character
};

// The case-folded characters of a text with their UTF-16 offsets (simple folding: one
// character in, one character out, so offsets map back).
std::vector<FoldedChar> folded(std::string_view text, std::size_t& units)
{
    std::vector<FoldedChar> out;
    units = 0;
    forEachCodePoint(text, [&](UChar32 c, std::size_t, std::size_t) {
        out.push_back({u_foldCase(c, U_FOLD_CASE_DEFAULT), units});
        // Counts the original character, not the folded one, because ranges refer to the original
        // text. A letter, a character above U+FFFF and another letter get offsets 0, 1 and 3.
        units += static_cast<std::size_t>(U16_LENGTH(c));
    });
    return out;
}

// Every non-overlapping case-insensitive occurrence of `find` in `text`, as UTF-16 ranges.
std::vector<NSRange> caseInsensitiveRanges(std::string_view text, std::string_view find, bool firstOnly)
{
    std::vector<NSRange> ranges;
    std::size_t textUnits = 0;
    std::size_t findUnits = 0;
    auto haystack = folded(text, textUnits);
    auto needle = folded(find, findUnits);
    // An empty needle would match everywhere without moving i forward.
    if (needle.empty() || needle.size() > haystack.size()) return ranges;
    for (std::size_t i = 0; i + needle.size() <= haystack.size();) {
        bool match = std::equal(needle.begin(), needle.end(), haystack.begin() + static_cast<std::ptrdiff_t>(i),
                                [](const FoldedChar& a, const FoldedChar& b) { return a.folded == b.folded; });
        if (!match) {
            ++i;
            continue;
        }
        std::size_t end = i + needle.size();
        // A match ends where the next character starts, or at the end of the text when none
        // follows.
        std::size_t endUnit = end < haystack.size() ? haystack[end].unitStart : textUnits;
        ranges.push_back({haystack[i].unitStart, endUnit - haystack[i].unitStart});
        if (firstOnly) break;
        // Resumes after the match, which keeps the ranges apart: "aa" in "aAa" gives {0, 2} and
        // nothing at 1.
        i = end;
    }
    return ranges;
}

bool inSet(UChar32 c, CharacterSet set)
{
    // Tab is a control character in Unicode, not a space separator, so it needs its own test. The
    // category also takes in the no-break space and the ideographic space.
    if (c == '\t' || u_charType(c) == U_SPACE_SEPARATOR) return true;
    if (set == CharacterSet::whitespace) return false;
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Tests one byte, so the bytes of a non-ASCII character all fail and get escaped. '%' is in the
// list, which leaves existing escapes as they are.
bool isAddressCharacter(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-_.~!*'();:@&=+$,/?%#[]").find(static_cast<char>(c)) != std::string_view::npos;
}

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// ICU's "gb18030" converter: the full four-byte mapping of all of Unicode in the table that ICU
// ships (the 2005 edition, which agrees with the 2000 edition everywhere but a few rare and
// private-use code points). glibc iconv's table gives the same bytes for ordinary text.
Converter openGB18030()
{
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open("gb18030", &status));
    // Warnings do not count as failures here; on a real failure callers get an empty pointer and
    // must test it.
    if (U_FAILURE(status)) return nullptr;
    return converter;
}

}  // namespace

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::u16string utf16(std::string_view text)
{
    std::u16string out;
    // Enough for any input: no byte yields more than one unit, and a four-byte character yields
    // two.
    out.reserve(text.size());
    forEachCodePoint(text, [&](UChar32 c, std::size_t, std::size_t) {
        if (U_IS_BMP(c)) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            out.push_back(static_cast<char16_t>(U16_LEAD(c)));
            out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        }
    });
    return out;
}

std::string utf8(std::u16string_view text)
{
    std::string out;
    // A single unit takes at most three bytes, and a surrogate pair takes four for its two units.
    out.reserve(text.size() * 3);
    const auto size = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < size) {
        UChar32 c;
        U16_NEXT(text.data(), i, size, c);
        // U16_NEXT joins proper pairs, so a surrogate left here has no partner; it has no valid
        // UTF-8 form.
        if (U_IS_SURROGATE(c)) c = kReplacement;
        char buffer[4];
        std::int32_t n = 0;
        U8_APPEND_UNSAFE(buffer, n, c);
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

bool isValidUTF8(std::string_view bytes)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto size = static_cast<std::int32_t>(bytes.size());
    std::int32_t i = 0;
    while (i < size) {
        UChar32 c;
        U8_NEXT(data, i, size, c);
        // A genuine U+FFFD in the text decodes to a positive value and passes, which is why this
        // does not go through forEachCodePoint.
        if (c < 0) return false;
    }
    return true;
}

std::size_t length(std::string_view text)
{
    std::size_t units = 0;
    forEachCodePoint(text, [&](UChar32 c, std::size_t, std::size_t) { units += static_cast<std::size_t>(U16_LENGTH(c)); });
    return units;
}

// Converts the whole text on each call, so convert once with utf16 when looping over indexes. For
// a character above U+FFFF it returns one half of the pair, and past the end it returns 0.
char16_t characterAtIndex(std::string_view text, std::size_t index)
{
    std::u16string units = utf16(text);
    return index < units.size() ? units[index] : u'\0';
}

std::string substringWithRange(std::string_view text, NSRange range)
{
    std::u16string units = utf16(text);
    range = clampRange(range, units.size());
    // A range that cuts a surrogate pair leaves a lone half, which utf8 turns into U+FFFD.
    return utf8(std::u16string_view(units).substr(range.location, range.length));
}

std::string substringFromIndex(std::string_view text, std::size_t index)
{
    std::u16string units = utf16(text);
    return utf8(std::u16string_view(units).substr(clampIndex(index, units.size())));
}

std::string substringToIndex(std::string_view text, std::size_t index)
{
    std::u16string units = utf16(text);
    return utf8(std::u16string_view(units).substr(0, clampIndex(index, units.size())));
}

NSRange rangeOfString(std::string_view text, std::string_view find, unsigned options)
{
    if (find.empty()) return {NSNotFound, 0};
    if (options & NSCaseInsensitiveSearch) {
        auto ranges = caseInsensitiveRanges(text, find, true);
        return ranges.empty() ? NSRange{NSNotFound, 0} : ranges.front();
    }
    // UTF-8 is self-synchronising: a byte match of well-formed text is a character match.
    std::size_t at = text.find(find);
    if (at == std::string_view::npos) return {NSNotFound, 0};
    // Turns the byte offset into units: "b" in "éb" is found at byte 2, and the "é" before it is
    // one unit long, so the result is {1, 1}.
    return {length(text.substr(0, at)), length(find)};
}

std::string stringByReplacingOccurrencesOfString(std::string_view text, std::string_view target,
                                                 std::string_view replacement, unsigned options)
{
    if (target.empty()) return std::string(text);
    if (options & NSCaseInsensitiveSearch) {
        // The ranges count UTF-16 units, so the pieces must be cut from the UTF-16 form. Unlike
        // the byte path below, this replaces ill-formed bytes of the text by U+FFFD even where
        // nothing matched.
        std::u16string units = utf16(text);
        std::u16string with = utf16(replacement);
        std::u16string out;
        std::size_t at = 0;
        for (const NSRange& r : caseInsensitiveRanges(text, target, false)) {
            // Copies what lies between the previous match and this one.
            out.append(units, at, r.location - at);
            out += with;
            at = r.location + r.length;
        }
        out.append(units, at);
        return utf8(out);
    }
    std::string out;
    std::size_t at = 0;
    // Searches the source text, not the output, so a replacement that contains the target is not
    // replaced again: "a" by "aa" in "aba" gives "aabaa".
    for (std::size_t found; (found = text.find(target, at)) != std::string_view::npos; at = found + target.size()) {
        out.append(text.substr(at, found - at));
        out.append(replacement);
    }
    out.append(text.substr(at));
    return out;
}

std::string stringByReplacingCharactersInRange(std::string_view text, NSRange range, std::string_view replacement)
{
    std::u16string units = utf16(text);
    range = clampRange(range, units.size());
    // A zero length inserts, and a location past the end, clamped to the end, appends.
    units.replace(range.location, range.length, utf16(replacement));
    return utf8(units);
}

std::vector<std::string> componentsSeparatedByString(std::string_view text, std::string_view separator)
{
    std::vector<std::string> parts;
    // An empty separator would be found at the same place forever.
    if (separator.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    std::size_t at = 0;
    for (std::size_t found; (found = text.find(separator, at)) != std::string_view::npos;
         at = found + separator.size()) {
        parts.emplace_back(text.substr(at, found - at));
    }
    // The rest after the last separator is a part even when empty, so there is one more part than
    // separators: "a,,b" gives "a", "" and "b", and an empty text gives one empty part.
    parts.emplace_back(text.substr(at));
    return parts;
}

bool hasPrefix(std::string_view text, std::string_view prefix)
{
    // An empty prefix counts as no match, unlike std::string_view::starts_with; hasSuffix does the
    // same.
    return !prefix.empty() && text.substr(0, prefix.size()) == prefix;
}

bool hasSuffix(std::string_view text, std::string_view suffix)
{
    // The size test must come before the subtraction, which would wrap around for a suffix longer
    // than the text.
    return !suffix.empty() && text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string stringByTrimmingCharactersInSet(std::string_view text, CharacterSet set)
{
    // These start crossed over, so a text with no character to keep leaves begin >= end and gives
    // an empty string.
    std::size_t begin = text.size();
    std::size_t end = 0;
    forEachCodePoint(text, [&](UChar32 c, std::size_t start, std::size_t stop) {
        if (inSet(c, set)) return;
        // The first kept character fixes begin and the last one sets end, so inner spaces stay: "
        // a b " gives begin 1 and end 4, hence "a b".
        begin = std::min(begin, start);
        end = stop;
    });
    return begin >= end ? std::string() : std::string(text.substr(begin, end - begin));
}

std::string uppercaseString(std::string_view text)
{
    std::string out;
    // The root locale keeps the result independent of the user's language. The mapping is a full
    // one and can lengthen the text: "ß" becomes "SS".
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

// Changes A to Z alone; bytes of non-ASCII characters stay as they are, so the length and byte
// offsets are kept.
std::string asciiLowercase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string lowercaseString(std::string_view text)
{
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

NSComparisonResult compare(std::string_view text, std::string_view other, unsigned options)
{
    std::u16string a = utf16(text);
    std::u16string b = utf16(other);
    int order;
    if (options & NSCaseInsensitiveSearch) {
        icu::UnicodeString ua(a.data(), static_cast<std::int32_t>(a.size()));
        icu::UnicodeString ub(b.data(), static_cast<std::int32_t>(b.size()));
        // Uses full case folding, where "ß" equals "ss"; the searches above fold one character to
        // one, so they do not find "ss" in "ß".
        order = ua.caseCompare(ub, U_FOLD_CASE_DEFAULT);
    } else {
        // Orders by unit value, so characters above U+FFFF, stored as surrogates, sort before
        // U+E000 to U+FFFF.
        order = a.compare(b);
    }
    return order < 0 ? NSOrderedAscending : order > 0 ? NSOrderedDescending : NSOrderedSame;
}

std::string stringByAddingPercentEscapes(std::string_view text, std::string_view alsoEscape)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, because a negative char would give a negative index into kHex below. The byte
        // 0xC3 gives digits 12 and 3, written "%C3".
        auto c = static_cast<unsigned char>(ch);
        if (isAddressCharacter(c) && alsoEscape.find(ch) == std::string_view::npos) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::optional<std::string> stringByRemovingPercentEncoding(std::string_view text, bool plusIsSpace)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text: "%4" has size 2 and fails at i = 0, while
            // "%41" passes and gives 4 * 16 + 1 = 65, "A".
            if (i + 2 >= text.size()) return std::nullopt;
            int high = nw::hexDigitValue(text[i + 1]);
            int low = nw::hexDigitValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            // Skips the two digits; the loop itself steps over the '%'. The decoded byte is not
            // looked at again, so "%2B" stays a plus even when plusIsSpace is set.
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    // Checked once everything is decoded, since a character may span several escapes: "%C3%A9" is
    // valid, "%C3" alone is not.
    if (!isValidUTF8(out)) return std::nullopt;
    return out;
}

std::string gb18030FromUTF8(std::string_view text)
{
    Converter converter = openGB18030();
    if (!converter) return {};
    std::u16string units = utf16(text);
    UErrorCode status = U_ZERO_ERROR;
    const auto sourceLength = static_cast<std::int32_t>(units.size());
    // A first pass without a buffer just measures the output; the overflow error it reports is
    // expected.
    std::int32_t needed = ucnv_fromUChars(converter.get(), nullptr, 0, units.data(), sourceLength, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return {};
    std::string out(static_cast<std::size_t>(needed), '\0');
    // ICU calls return at once when handed a failed status, so the overflow must be cleared before
    // the real conversion.
    status = U_ZERO_ERROR;
    ucnv_fromUChars(converter.get(), out.data(), needed, units.data(), sourceLength, &status);
    // The buffer has no room for a terminating zero, which ICU reports as a mere warning. An empty
    // result stands for a failure as well as for an empty text.
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return {};
    return out;
}

std::optional<std::string> utf8FromGB18030(std::string_view bytes)
{
    Converter converter = openGB18030();
    if (!converter) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // Makes the conversion stop with an error at an invalid sequence; by default ICU would put in
    // a substitute character and carry on.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return std::nullopt;
    // Each byte gives at most one UTF-16 unit; four-byte sequences give at most two.
    std::u16string units(bytes.size() + 1, u'\0');
    std::int32_t written = ucnv_toUChars(converter.get(), units.data(), static_cast<std::int32_t>(units.size()),
                                         bytes.data(), static_cast<std::int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    // Cuts off the unused tail; the count that ICU returns leaves out the terminating zero.
    units.resize(static_cast<std::size_t>(written));
    return utf8(units);
}

}  // namespace nw
