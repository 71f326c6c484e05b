/*
 * Checks the regular expression wrapper: searching inside a text, matching a whole text, and
 * reusing compiled patterns. A pattern and its options give a regex object, or an empty result if
 * the pattern is malformed, and the object reports matches as ranges. Those ranges count UTF-16
 * units while the texts are UTF-8 strings, so matchedTexts turns them back into text before
 * comparing. The compile counter is global to the program, so the test that reads it works with
 * differences.
 */
#include <string>
#include <vector>

#include "platform/core/regex.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using RegexTest = PlatformTest;

std::vector<std::string> matchedTexts(const NSRegularExpression& regex, const std::string& text)
{
    std::vector<std::string> out;
    // The range must go through substringWithRange: used as byte offsets, it would cut in the
    // wrong place after any character outside ASCII.
    for (const auto& m : regex.matchesInString(text)) out.push_back(substringWithRange(text, m.range));
    return out;
}

TEST_F(RegexTest, LookbehindAndLazyFormsFindAttributeValues)
{
    const std::string html = "😀<img src=\"a.png\"><IMG SRC=\"图b.jpg\">";
    // The lookbehind and lookahead keep the quotes out of the match, and the lazy +? stops at the
    // first closing quote instead of running on to the last one in the page.
    auto plain = NSRegularExpression::regularExpressionWithPattern("(?<=src=\")[ \\S\\s]+?(?=\")");
    auto folded = NSRegularExpression::regularExpressionWithPattern("(?<=src=\")[ \\S\\s]+?(?=\")",
                                                                    NSRegularExpressionCaseInsensitive);
    ASSERT_TRUE(plain && folded);
    EXPECT_EQ(matchedTexts(*plain, html), (std::vector<std::string>{"a.png"}));
    EXPECT_EQ(matchedTexts(*folded, html), (std::vector<std::string>{"a.png", "图b.jpg"}));
    // Ranges count UTF-16 units: the emoji takes two.
    EXPECT_EQ(plain->rangeOfFirstMatchInString(html), NSMakeRange(12, 5));

    auto tags = NSRegularExpression::regularExpressionWithPattern("<img.*?>");
    auto anyCase = NSRegularExpression::regularExpressionWithPattern("<img.*?>", NSRegularExpressionCaseInsensitive);
    const std::string body = "<IMG a><img b>\n<img c\n>";  // no match across the line break
    EXPECT_EQ(tags->numberOfMatchesInString(body), 1u);
    // The dot does not cross a line break, so the tag split over two lines is missed whatever the
    // case option.
    EXPECT_EQ(anyCase->numberOfMatchesInString(body), 2u);
}

TEST_F(RegexTest, GroupsFirstMatchAndBadPatterns)
{
    auto regex = NSRegularExpression::regularExpressionWithPattern("(\\d+)-(x)?");
    ASSERT_TRUE(regex);
    auto first = regex->firstMatchInString("ab12-cd 7-x");
    ASSERT_TRUE(first);
    // The match is 12- at offset 2. The range count of 3 is the whole match plus two groups, and
    // the second group, being optional, took no part and reports NSNotFound.
    EXPECT_EQ(first->range, NSMakeRange(2, 3));
    EXPECT_EQ(first->numberOfRanges(), 3u);
    EXPECT_EQ(first->rangeAtIndex(1), NSMakeRange(2, 2));
    EXPECT_EQ(first->rangeAtIndex(2), NSMakeRange(NSNotFound, 0));
    // An index past the last group gives the same answer as a group that took no part, so callers
    // need not check the count first.
    EXPECT_EQ(first->rangeAtIndex(9), NSMakeRange(NSNotFound, 0));
    EXPECT_FALSE(regex->firstMatchInString("none"));
    EXPECT_EQ(regex->rangeOfFirstMatchInString("none"), NSMakeRange(NSNotFound, 0));

    auto emoji = NSRegularExpression::regularExpressionWithPattern("/:[\\x21-\\x2E\\x30-\\x7E]{1,8}");
    // The class leaves out the space, so the match ends after abc: two characters of prefix and
    // three more make five.
    EXPECT_EQ(emoji->rangeOfFirstMatchInString("hi/:abc def"), NSMakeRange(2, 5));

    EXPECT_FALSE(NSRegularExpression::regularExpressionWithPattern("(unclosed"));
    // A malformed pattern counts as no match here, so a caller cannot tell it from a text that
    // does not fit.
    EXPECT_FALSE(matchesWholeText("anything", "(unclosed"));
}

TEST_F(RegexTest, APatternIsCompiledOnceForItsOptions)
{
    // A pattern no other test uses (the comment makes it one), so none is kept for it yet.
    const std::string pattern = "<img.*?>(?#kept once)";
    const std::string page = "<IMG src=\"a.jpg\"><img src=\"b.jpg\">";
    // Tests run earlier in the same program may have compiled patterns, so the checks below add to
    // this count and not to zero.
    const std::size_t before = regularExpressionCompilations();
    for (int i = 0; i < 3; ++i) {
        auto images = NSRegularExpression::regularExpressionWithPattern(pattern, NSRegularExpressionCaseInsensitive);
        ASSERT_TRUE(images);
        EXPECT_EQ(matchedTexts(*images, page),
                  (std::vector<std::string>{"<IMG src=\"a.jpg\">", "<img src=\"b.jpg\">"}));
        // The whole-text function draws on the same kept pattern as the regex object, so all six
        // uses in the loop cost one compilation.
        EXPECT_TRUE(matchesWholeText("<Img>", pattern, NSRegularExpressionCaseInsensitive));
    }
    EXPECT_EQ(regularExpressionCompilations(), before + 1);
    // Other options are another pattern.
    auto exact = NSRegularExpression::regularExpressionWithPattern(pattern);
    ASSERT_TRUE(exact);
    EXPECT_EQ(matchedTexts(*exact, page), (std::vector<std::string>{"<img src=\"b.jpg\">"}));
    EXPECT_EQ(regularExpressionCompilations(), before + 2);
    // A pattern that does not compile is tried again, and still fails.
    EXPECT_FALSE(NSRegularExpression::regularExpressionWithPattern("(<img(?#kept once)"));
    EXPECT_FALSE(NSRegularExpression::regularExpressionWithPattern("(<img(?#kept once)"));
    // Both failed attempts are counted, which shows that a failure is not kept.
    EXPECT_EQ(regularExpressionCompilations(), before + 4);
}

TEST_F(RegexTest, WholeTextMatches)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool matches;
    };
    // In [^4,\D] the negation also covers every non-digit, so it stands for a digit other than 4:
    // 155 passes and 154 does not. After 17 just a 6 is accepted.
    const char* mobile = "^((13[0-9])|(15[^4,\\D])|(18[0,0-9])|(17[6]))\\d{8}$";
    const Case cases[] = {
        {"13812345678", "1[0-9]{10}", true},
        {"138123456789", "1[0-9]{10}", false},  // a match inside is not enough
        {"a13812345678", "1[0-9]{10}", false},
        {"15512345678", mobile, true},
        {"15412345678", mobile, false},
        {"17612345678", mobile, true},
        {"17512345678", mobile, false},
        {"12.5", "^\\d+(\\.\\d{1,2})?$", true},
        {"12.345", "^\\d+(\\.\\d{1,2})?$", false},
        {"http://a.b/c?d=1", "[^\\s]+\\?[^\\s]+", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " ~ " + c.pattern);
        // The whole text has to be used up, with or without anchors in the pattern: 12.345 has one
        // decimal too many for \d{1,2}.
        EXPECT_EQ(matchesWholeText(c.text, c.pattern), c.matches);
    }
    EXPECT_TRUE(matchesWholeText("ABC", "abc", NSRegularExpressionCaseInsensitive));
    EXPECT_FALSE(matchesWholeText("ABC", "abc"));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
