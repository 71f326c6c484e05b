/*
 * Checks string helpers that take and return UTF-8 text but count, cut and search in UTF-16 units,
 * so an emoji outside the basic plane takes two indexes. Later tests cover splitting, trimming,
 * case, order, percent escapes, GB18030 and UTF-8 validity. Several expected values were worked
 * out with python3 or iconv, which makes them independent of the helpers under test. The tests
 * share no state: literals go in and results are compared.
 */
#include <string>
#include <vector>

#include "platform/core/text.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using TextTest = PlatformTest;

TEST_F(TextTest, LengthsCountUtf16Units)
{
    // The family emoji is three emoji of two units each plus two joiners of one unit: 3 * 2 + 2 =
    // 8. The literal "\xFF" "a" is split because a hex escape takes in every hex digit after it,
    // and "a" is one.
    struct Case {
        const char* text;
        std::size_t units;
    };
    // Expected counts: len(text.encode("utf-16-le")) // 2 in python3.
    const Case cases[] = {
        {"", 0},      {"abc", 3},       {"晚报", 2},  {"😀", 2}, {"a😀b", 4},
        {"👨‍👩‍👧", 8}, {"\xFF" "a", 2},  // an ill-formed byte reads as one U+FFFD
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(length(c.text), c.units);
        // The count and the real conversion must agree, for the ill-formed byte as well.
        EXPECT_EQ(utf16(c.text).size(), c.units);
    }
    EXPECT_EQ(characterAtIndex("晚😀", 0), u'晚');
    // 😀 is the pair D83D DE00 at indexes 1 and 2, so index 1 gives its first half. Index 3 lies
    // just past the end and reads as a zero unit.
    EXPECT_EQ(characterAtIndex("晚😀", 1), char16_t{0xD83D});
    EXPECT_EQ(characterAtIndex("晚😀", 3), u'\0');
}

TEST_F(TextTest, SubstringsCutAtUtf16Indexes)
{
    // Unit indexes: a is 0, 😀 is 1 and 2, b is 3, 晚 is 4 and 报 is 5, six units in all.
    const std::string text = "a😀b晚报";
    EXPECT_EQ(substringWithRange(text, NSMakeRange(1, 2)), "😀");
    EXPECT_EQ(substringWithRange(text, NSMakeRange(3, 2)), "b晚");
    EXPECT_EQ(substringFromIndex(text, 3), "b晚报");
    EXPECT_EQ(substringToIndex(text, 3), "a😀");
    // A cut through the pair leaves U+FFFD for the lone half.
    EXPECT_EQ(substringToIndex(text, 2), "a\xEF\xBF\xBD");
    // Past the end: clamped.
    EXPECT_EQ(substringFromIndex(text, 100), "");
    EXPECT_EQ(substringToIndex(text, 100), text);
    EXPECT_EQ(substringWithRange(text, NSMakeRange(4, 100)), "晚报");
    // Even the largest possible length is clamped, here to nothing.
    EXPECT_EQ(substringWithRange("", NSMakeRange(0, static_cast<std::size_t>(-1))), "");
    EXPECT_EQ(stringByReplacingCharactersInRange(text, NSMakeRange(1, 2), "🙂🙂"), "a🙂🙂b晚报");
}

TEST_F(TextTest, SearchesAreLiteralOrCaseInsensitiveInUtf16Ranges)
{
    EXPECT_EQ(rangeOfString("晚报新闻晚报", "新闻"), NSMakeRange(2, 2));
    // The emoji before the match takes two units, so the match starts at 2, not at character 1 or
    // byte 4.
    EXPECT_EQ(rangeOfString("😀新闻", "新闻"), NSMakeRange(2, 2));
    EXPECT_EQ(rangeOfString("catalog cat", "cat"), NSMakeRange(0, 3));  // no word boundaries
    EXPECT_EQ(rangeOfString("Hello WORLD", "world"), NSMakeRange(NSNotFound, 0));
    // "Hello " is six units and the emoji two, hence 8.
    EXPECT_EQ(rangeOfString("Hello 😀WORLD", "world", NSCaseInsensitiveSearch), NSMakeRange(8, 5));
    EXPECT_EQ(rangeOfString("ÄBC", "äb", NSCaseInsensitiveSearch), NSMakeRange(0, 2));
    // An empty search text is not found, unlike std::string::find, which would report position 0.
    EXPECT_EQ(rangeOfString("abc", ""), NSMakeRange(NSNotFound, 0));
    EXPECT_EQ(rangeOfString("", "a", NSCaseInsensitiveSearch), NSMakeRange(NSNotFound, 0));

    EXPECT_EQ(stringByReplacingOccurrencesOfString("a-b--c", "-", "+"), "a+b++c");
    // Matches are taken from the left and do not overlap: the first two letters become "b" and the
    // third stays.
    EXPECT_EQ(stringByReplacingOccurrencesOfString("aaa", "aa", "b"), "ba");
    EXPECT_EQ(stringByReplacingOccurrencesOfString("abc", "", "x"), "abc");
    EXPECT_EQ(stringByReplacingOccurrencesOfString("<IMG a><img b>😀<Img c>", "<img", "[", NSCaseInsensitiveSearch),
              "[ a>[ b>😀[ c>");
}

TEST_F(TextTest, SplittingAndAffixes)
{
    using Parts = std::vector<std::string>;
    // Each separator adds a part, so empty parts at the start, middle and end are kept. An empty
    // text still gives one empty part.
    EXPECT_EQ(componentsSeparatedByString("a,,b", ","), (Parts{"a", "", "b"}));
    EXPECT_EQ(componentsSeparatedByString(",a,", ","), (Parts{"", "a", ""}));
    EXPECT_EQ(componentsSeparatedByString("", ","), (Parts{""}));
    EXPECT_EQ(componentsSeparatedByString("abc", ""), (Parts{"abc"}));
    EXPECT_EQ(componentsSeparatedByString("晚报||新闻||", "||"), (Parts{"晚报", "新闻", ""}));

    EXPECT_TRUE(hasPrefix("http://x", "http"));
    EXPECT_FALSE(hasPrefix("http://x", "HTTP"));
    // An empty affix does not match, unlike std::string::starts_with.
    EXPECT_FALSE(hasPrefix("abc", ""));
    EXPECT_TRUE(hasSuffix("a.png", ".png"));
    EXPECT_FALSE(hasSuffix("png", ".png"));
    EXPECT_FALSE(hasSuffix("abc", ""));
}

TEST_F(TextTest, TrimmingCaseAndOrder)
{
    // A line break is not in this set, so trimming at the end stops at once and the space before
    // the break stays.
    EXPECT_EQ(stringByTrimmingCharactersInSet(" \t晚 报 \n", CharacterSet::whitespace), "晚 报 \n");
    EXPECT_EQ(stringByTrimmingCharactersInSet(" \t晚 报 \r\n", CharacterSet::whitespaceAndNewline), "晚 报");
    EXPECT_EQ(stringByTrimmingCharactersInSet("\u3000晚报\u00A0", CharacterSet::whitespace), "晚报");
    EXPECT_EQ(stringByTrimmingCharactersInSet(" \n\t ", CharacterSet::whitespaceAndNewline), "");

    // python3: "straße ǆ".upper()
    EXPECT_EQ(uppercaseString("straße ǆ"), "STRASSE Ǆ");
    EXPECT_EQ(lowercaseString("ÀB晚"), "àb晚");

    // By unit value "a" (0x61) comes after "B" (0x42); ignoring case it comes before.
    EXPECT_EQ(compare("a", "B"), NSOrderedDescending);
    EXPECT_EQ(compare("a", "B", NSCaseInsensitiveSearch), NSOrderedAscending);
    EXPECT_EQ(compare("Key", "kEY", NSCaseInsensitiveSearch), NSOrderedSame);
    EXPECT_EQ(compare("ab", "abc"), NSOrderedAscending);
}

TEST_F(TextTest, PercentEscapesAsUtf8)
{
    // The text holds a ready-made "%20". The plain call leaves its percent sign alone; once "%" is
    // listed as a character to escape, it becomes "%2520".
    const std::string text = "晚报 a+b/c?d=1&e=%20\"<>{}|\\^`";
    // python3: urllib.parse.quote(text, safe="!*'();:@&=+$,/?%#[]")
    EXPECT_EQ(stringByAddingPercentEscapes(text), "%E6%99%9A%E6%8A%A5%20a+b/c?d=1&e=%20%22%3C%3E%7B%7D%7C%5C%5E%60");
    // python3: urllib.parse.quote(text, safe="")
    EXPECT_EQ(stringByAddingPercentEscapes(text, "!*'();:@&=+$,/?%#[]"),
              "%E6%99%9A%E6%8A%A5%20a%2Bb%2Fc%3Fd%3D1%26e%3D%2520%22%3C%3E%7B%7D%7C%5C%5E%60");

    // The flag turns "+" into a space, yet an escaped "%2B" still ends up as a real plus.
    EXPECT_EQ(stringByRemovingPercentEncoding("%E6%99%9A%E6%8A%A5+%2B", true), "晚报 +");
    EXPECT_EQ(stringByRemovingPercentEncoding("a+b"), "a+b");
    EXPECT_EQ(stringByRemovingPercentEncoding("plain 晚报"), "plain 晚报");
    EXPECT_EQ(stringByRemovingPercentEncoding("%e6%99%9a"), "晚");
    // A cut character, bad or missing digits and a byte that is no UTF-8 each give no result at
    // all, not a partly decoded text.
    for (const char* bad : {"%E6%99", "%zz", "%4", "%", "%FF"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(stringByRemovingPercentEncoding(bad, true));
    }
}

TEST_F(TextTest, Gb18030MatchesIconv)
{
    // The last two characters have no two-byte form, so Ä and 😀 exercise the four-byte one.
    const std::string text = "晚报：欢迎阅读！Ab1 Ä😀";
    // printf '晚报：欢迎阅读！Ab1 Ä😀' | iconv -f UTF-8 -t GB18030 | xxd -p
    const std::string bytes =
        "\xCD\xED\xB1\xA8\xA3\xBA\xBB\xB6\xD3\xAD\xD4\xC4\xB6\xC1\xA3\xA1\x41\x62\x31\x20\x81\x30\x87\x32\x94\x39\xFC\x36";
    EXPECT_EQ(gb18030FromUTF8(text), bytes);
    EXPECT_EQ(utf8FromGB18030(bytes), text);
    EXPECT_EQ(gb18030FromUTF8(""), "");
    EXPECT_FALSE(utf8FromGB18030("\xCD"));          // cut in the middle of a character
    EXPECT_FALSE(utf8FromGB18030("ab\xFF" "cd"));   // no GB18030 byte
    EXPECT_FALSE(utf8FromGB18030("\x81\x30\x81"));  // cut four-byte form
}

TEST_F(TextTest, Utf8Validity)
{
    EXPECT_TRUE(isValidUTF8(""));
    EXPECT_TRUE(isValidUTF8("晚报 😀 a"));
    // In order: an overlong slash, a surrogate, a value above U+10FFFF, a cut character, a lone
    // continuation byte, and a bad byte after good text.
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE6\x99", "\x80", "a\xFF"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(isValidUTF8(bad));
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
