// Text conversions of outside bytes: GB18030 from older servers, UTF-8 and UTF-16 views, and the
// text helpers that index and cut in UTF-16 units.
#include "fuzz/support.hpp"
#include "platform/core/text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nw::fuzz::Input input(data, size);
    const std::size_t from = input.byte();
    const std::size_t length = input.byte();
    const std::string text(input.rest());

    if (auto utf8 = nw::utf8FromGB18030(text)) {
        if (!nw::isValidUTF8(*utf8)) __builtin_trap();
        (void)nw::gb18030FromUTF8(*utf8);
    }
    const std::string gb = nw::gb18030FromUTF8(text);
    if (nw::isValidUTF8(text)) {
        // Every character has a GB18030 form, so valid UTF-8 comes back unchanged.
        auto back = nw::utf8FromGB18030(gb);
        if (!back || *back != text) __builtin_trap();
    }
    const std::u16string units = nw::utf16(text);
    const std::string again = nw::utf8(units);
    if (!nw::isValidUTF8(again)) __builtin_trap();
    (void)nw::utf8(std::u16string_view(units).substr(0, units.size() / 2));

    (void)nw::length(text);
    (void)nw::characterAtIndex(text, from);
    (void)nw::substringWithRange(text, NSMakeRange(from, length));
    (void)nw::substringFromIndex(text, from);
    (void)nw::substringToIndex(text, length);
    (void)nw::uppercaseString(text);
    (void)nw::lowercaseString(text);
    (void)nw::stringByTrimmingCharactersInSet(text, nw::CharacterSet::whitespaceAndNewline);
    (void)nw::compare(text, again, NSCaseInsensitiveSearch);
    (void)nw::rangeOfString(text, text.substr(0, length % 4), NSCaseInsensitiveSearch);
    (void)nw::stringByReplacingCharactersInRange(text, NSMakeRange(from, length), "晚报");
    return 0;
}
