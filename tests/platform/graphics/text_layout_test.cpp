#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/text.hpp"
#include "platform/graphics/attributed_string.hpp"
#include "platform/graphics/context.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/image_tools.hpp"
#include "platform/graphics/text_layout.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class TextLayoutTest : public PlatformTest {};

std::vector<std::string> lineTexts(const NSAttributedString& text, const TextLayoutResult& layout)
{
    std::vector<std::string> out;
    for (const auto& line : layout.lines) out.push_back(text.attributedSubstringFromRange(line.range).string());
    return out;
}

TextLayoutResult layoutAt(const std::string& text, CGFloat size, CGFloat width,
                          NSLineBreakMode mode = NSLineBreakByWordWrapping)
{
    TextLayoutOptions o;
    o.width = width;
    o.lineBreakMode = mode;
    return layoutText(NSAttributedString(text, {{NSFontAttributeName, UIFont::systemFontOfSize(size)}}), o);
}

TEST_F(TextLayoutTest, FixedMetricGivesExactSizesAndGreedyLines)
{
    useFixedTextMetric();
    struct Case {
        std::string text;
        CGFloat size, width;
        NSLineBreakMode mode;
        std::vector<std::string> lines;
        CGFloat usedWidth;
    } cases[] = {
        {"abc", 10, CGFLOAT_MAX, NSLineBreakByWordWrapping, {"abc"}, 15},
        {"大小", 14, CGFLOAT_MAX, NSLineBreakByWordWrapping, {"大小"}, 28},
        // Blanks hang at the end of a line and do not count towards its width.
        {"hello world", 10, 30, NSLineBreakByWordWrapping, {"hello ", "world"}, 25},
        {"一二三四五", 10, 25, NSLineBreakByWordWrapping, {"一二", "三四", "五"}, 20},
        // A word longer than the line breaks inside; character wrapping breaks anywhere.
        {"abcdefghij", 10, 22, NSLineBreakByWordWrapping, {"abcd", "efgh", "ij"}, 20},
        {"ab cdef", 10, 22, NSLineBreakByCharWrapping, {"ab c", "def"}, 20},
        // CJK text breaks between any two characters, also next to Latin words.
        {"新闻news快讯", 10, 40, NSLineBreakByWordWrapping, {"新闻news", "快讯"}, 40},
        // Line breaks stay with the line they end; a final one opens no line.
        {"ab\ncd\n", 10, CGFLOAT_MAX, NSLineBreakByWordWrapping, {"ab\n", "cd\n"}, 10},
        {"\n\nx", 10, CGFLOAT_MAX, NSLineBreakByWordWrapping, {"\n", "\n", "x"}, 5},
        // Narrower than one character: one character per line.
        {"大小a", 10, 3, NSLineBreakByWordWrapping, {"大", "小", "a"}, 10},
    };
    for (const auto& c : cases) {
        const NSAttributedString text(c.text, {{NSFontAttributeName, UIFont::systemFontOfSize(c.size)}});
        TextLayoutOptions o;
        o.width = c.width;
        o.lineBreakMode = c.mode;
        const TextLayoutResult r = layoutText(text, o);
        EXPECT_EQ(lineTexts(text, r), c.lines) << c.text;
        EXPECT_DOUBLE_EQ(r.size.width, c.usedWidth) << c.text;
        EXPECT_NEAR(r.size.height, c.lines.size() * c.size * kFixedLineHeightFactor, 1e-9) << c.text;
    }
    EXPECT_EQ(layoutAt("", 10, 100).lines.size(), 0u);
    EXPECT_EQ(layoutAt("", 10, 100).size, CGSizeZero);
    EXPECT_NEAR(fontMetrics(UIFont::systemFontOfSize(14)).lineHeight, 16.702, 1e-9);
    EXPECT_NEAR(UIFont::systemFontOfSize(14).lineHeight(), 16.702, 1e-9);  // through the views' seam
}

TEST_F(TextLayoutTest, FixedMetricHonoursFontsSpacingLimitsAndAttachments)
{
    useFixedTextMetric();
    NSMutableAttributedString text("ab大", {{NSFontAttributeName, UIFont::systemFontOfSize(10)}});
    text.addAttribute(NSFontAttributeName, UIFont::boldSystemFontOfSize(20), {2, 1});
    TextLayoutOptions o;
    TextLayoutResult r = layoutText(text, o);
    EXPECT_DOUBLE_EQ(r.size.width, 5 + 5 + 20);
    EXPECT_NEAR(r.size.height, 20 * kFixedLineHeightFactor, 1e-9);  // the largest font on the line

    NSParagraphStyle style;
    style.lineSpacing = 4;
    NSAttributedString spaced("aaaa", {{NSFontAttributeName, UIFont::systemFontOfSize(10)},
                                       {NSParagraphStyleAttributeName, style}});
    o.width = 10;
    r = layoutText(spaced, o);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_NEAR(r.size.height, 2 * 11.93 + 4, 1e-9);
    EXPECT_NEAR(r.lines[1].rect.origin.y, 11.93 + 4, 1e-9);

    o.maxLines = 1;
    r = layoutText(spaced, o);
    EXPECT_EQ(r.lines.size(), 1u);
    EXPECT_TRUE(r.truncated);

    auto attachment = std::make_shared<NSTextAttachment>();
    attachment->bounds = CGRectMake(0, -3, 18, 18);
    NSMutableAttributedString withPicture("a", {{NSFontAttributeName, UIFont::systemFontOfSize(10)}});
    withPicture.appendAttributedString(NSAttributedString::attributedStringWithAttachment(attachment));
    EXPECT_EQ(withPicture.string(), "a\uFFFC");
    r = layoutText(withPicture, TextLayoutOptions{});
    EXPECT_DOUBLE_EQ(r.size.width, 5 + 18);
    EXPECT_DOUBLE_EQ(r.size.height, 18);
}

TEST_F(TextLayoutTest, BoundingRectsSelectionRectsAndFramesetterLines)
{
    useFixedTextMetric();
    const NSAttributes font{{NSFontAttributeName, UIFont::systemFontOfSize(10)}};
    // Without the line-fragment origin the text is measured on one line.
    EXPECT_EQ(boundingRectWithSize("hello world", {30, 1000}, 0, font), CGRectMake(0, 0, 55, 11.93));
    const CGRect wrapped = boundingRectWithSize("hello world", {30, 1000}, NSStringDrawingUsesLineFragmentOrigin, font);
    EXPECT_DOUBLE_EQ(wrapped.size.width, 25);
    EXPECT_NEAR(wrapped.size.height, 2 * 11.93, 1e-9);
    EXPECT_EQ(sizeWithAttributes("ab\nabcd", font), CGSizeMake(20, 2 * 11.93));

    const NSAttributedString text("abcd efgh", font);
    TextLayoutOptions o;
    o.width = 25;
    const TextLayoutResult r = layoutText(text, o);
    const std::vector<CGRect> rects = rectsForRange(r, {2, 5});  // "cd ef"
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], CGRectMake(10, 0, 15, 11.93));
    EXPECT_EQ(rects[1], CGRectMake(0, 11.93, 10, 11.93));
    EXPECT_EQ(characterIndexAtPoint(r, {11, 13}), 7u);  // nearest caret: between "ef" and "gh"

    // The framesetter's lines carry their ranges, trailing line breaks included.
    auto framesetter = CTFramesetterCreateWithAttributedString(NSAttributedString("第一行\n第二行很长", font));
    auto frame = CTFramesetterCreateFrame(framesetter, CFRangeMake(0, 0), CGRectMake(0, 0, 30, 100000));
    std::vector<CFRange> ranges;
    for (const auto& line : CTFrameGetLines(frame)) ranges.push_back(CTLineGetStringRange(line));
    EXPECT_EQ(ranges, (std::vector<CFRange>{{0, 4}, {4, 3}, {7, 2}}));
}

TEST_F(TextLayoutTest, RealMetricGrowsWithTextAndShrinksWithWidth)
{
    const UIFont font = UIFont::systemFontOfSize(14);
    const NSAttributes attrs{{NSFontAttributeName, font}};
    const unsigned opts = NSStringDrawingUsesLineFragmentOrigin;
    for (const std::string unit : {"新闻快讯，", "news flash "}) {
        std::string shortText, longText;
        for (int i = 0; i < 4; ++i) shortText += unit;
        for (int i = 0; i < 16; ++i) longText += unit;
        const CGFloat shortHeight = boundingRectWithSize(shortText, {200, CGFLOAT_MAX}, opts, attrs).size.height;
        const CGFloat longHeight = boundingRectWithSize(longText, {200, CGFLOAT_MAX}, opts, attrs).size.height;
        const CGFloat narrowHeight = boundingRectWithSize(longText, {100, CGFLOAT_MAX}, opts, attrs).size.height;
        EXPECT_GT(longHeight, shortHeight) << unit;
        EXPECT_GT(narrowHeight, longHeight) << unit;
        const CGRect box = boundingRectWithSize(longText, {100, CGFLOAT_MAX}, opts, attrs);
        EXPECT_LE(box.size.width, 100) << unit;
    }
    const FontMetrics m = fontMetrics(font);
    EXPECT_GT(m.lineHeight, 14);
    EXPECT_LT(m.lineHeight, 14 * 1.6);
    EXPECT_NEAR(boundingRectWithSize("大小", {CGFLOAT_MAX, CGFLOAT_MAX}, opts, attrs).size.height, m.lineHeight, 1e-6);
    // The CJK font sets ideographs on a full em; Latin letters are narrower; bold is wider.
    EXPECT_NEAR(sizeWithFont("大小", font).width, 28, 0.01);
    EXPECT_LT(sizeWithFont("ab", font).width, 28);
    EXPECT_GT(sizeWithFont("abcdefgh", UIFont::boldSystemFontOfSize(14)).width, sizeWithFont("abcdefgh", font).width);
    EXPECT_EQ(boundingRectWithSize("", {100, 100}, opts, attrs), CGRectZero);
    // Blanks typed before a text take room; blanks after it do not.
    EXPECT_NEAR(sizeWithFont("  大小", font).width, 28 + 2 * sizeWithFont("a b", font).width -
                                                      2 * sizeWithFont("ab", font).width, 0.5);
    EXPECT_NEAR(sizeWithFont("大小  ", font).width, 28, 0.01);
    EXPECT_NEAR(boundingRectWithSize("  大小", {CGFLOAT_MAX, CGFLOAT_MAX}, opts, attrs).size.width,
                sizeWithFont("  大小", font).width, 0.01);
}

TEST_F(TextLayoutTest, RealMetricSplitsLinesKeepingBreaksAndAttachmentWidths)
{
    const NSAttributes attrs{{NSFontAttributeName, UIFont::systemFontOfSize(10)}};
    NSAttributedString text("hello world\n你好世界", attrs);
    TextLayoutOptions o;
    o.width = 45;
    EXPECT_EQ(lineTexts(text, layoutText(text, o)), (std::vector<std::string>{"hello ", "world\n", "你好世界"}));
    o.width = 25;
    const TextLayoutResult narrow = layoutText(text, o);
    ASSERT_GE(narrow.lines.size(), 4u);
    EXPECT_EQ(lineTexts(text, narrow).back(), "世界");

    auto attachment = std::make_shared<NSTextAttachment>();
    attachment->bounds = CGRectMake(0, -3, 18, 18);
    NSMutableAttributedString withPicture("大", attrs);
    const CGFloat plain = layoutText(withPicture, TextLayoutOptions{}).size.width;
    withPicture.appendAttributedString(NSAttributedString::attributedStringWithAttachment(attachment));
    EXPECT_NEAR(layoutText(withPicture, TextLayoutOptions{}).size.width, plain + 18, 0.01);
}

// A paragraph of mixed ideographs and words, about `units` UTF-16 units long, in one font.
NSAttributedString longParagraph(std::size_t units, CGFloat size)
{
    const std::string words = "市政府常务会议研究部署今冬明春供暖保障工作 harbour ferries resume, 沿线居民出行更便利 ";
    const std::size_t wordUnits = NSAttributedString(words).length();
    std::string text;
    for (std::size_t laid = 0; laid + wordUnits <= units; laid += wordUnits) text += words;
    return NSAttributedString(text, {{NSFontAttributeName, UIFont::systemFontOfSize(size)}});
}

std::vector<std::uint32_t> drawnPixels(const NSAttributedString& text, int maxLines, NSLineBreakMode mode)
{
    auto context = CGContext::createBitmap(420, 140, 2);
    TextLayoutOptions o;
    o.maxLines = maxLines;
    o.lineBreakMode = mode;
    drawText(*context, text, CGRectMake(3, 2, 200, 66), o);
    const CGImage& bitmap = context->bitmap();
    return {bitmap.data(), bitmap.data() + static_cast<std::size_t>(bitmap.width()) * bitmap.height()};
}

TEST_F(TextLayoutTest, ALineLimitLaysOutOnlyWhatTheLinesNeedAndGivesTheSameLines)
{
    // Guards long texts under a line limit: they were laid out whole (minutes for 100,000
    // characters) before the limit cut them. Now a head is laid out, and its first lines are the
    // whole text's: the same as a text of 1,000 units (laid out whole) gives.
    const NSAttributedString huge = longParagraph(200000, 15);
    const NSAttributedString head = huge.attributedSubstringFromRange({0, 1000});
    for (const int maxLines : {1, 2, 5}) {
        for (const CGFloat width : {120.0, 300.0}) {
            SCOPED_TRACE(std::to_string(maxLines) + " lines " + std::to_string(width) + " wide");
            TextLayoutOptions o;
            o.width = width;
            o.maxLines = maxLines;
            const std::size_t before = realEngineUnitsLaidOut();
            const TextLayoutResult cut = layoutText(huge, o);
            EXPECT_LT(realEngineUnitsLaidOut() - before, 10000u);
            const TextLayoutResult whole = layoutText(head, o);
            ASSERT_EQ(cut.lines.size(), static_cast<std::size_t>(maxLines));
            ASSERT_EQ(whole.lines.size(), cut.lines.size());
            EXPECT_TRUE(cut.truncated);
            EXPECT_EQ(cut.size, whole.size);
            for (std::size_t k = 0; k < cut.lines.size(); ++k) {
                EXPECT_EQ(cut.lines[k].range, whole.lines[k].range) << k;
                EXPECT_EQ(cut.lines[k].rect, whole.lines[k].rect) << k;
                EXPECT_EQ(cut.lines[k].baseline, whole.lines[k].baseline) << k;
                EXPECT_EQ(cut.lines[k].carets, whole.lines[k].carets) << k;
            }
            // A frame, as labels keep them, measures the same.
            EXPECT_EQ(makeTextFrame(huge, o)->size(maxLines, CGFLOAT_MAX),
                      makeTextFrame(head, o)->size(maxLines, CGFLOAT_MAX));
        }
    }
}

TEST_F(TextLayoutTest, AHeightLimitLaysOutOnlyWhatTheHeightShowsAndGivesTheSameLines)
{
    // Guards long texts in a box of a screen's height (a text frame, a framesetter's rectangle):
    // they were laid out whole before the height cut them. Now a head is laid out, and the lines
    // within the height are the same as a text of 2,000 units gives.
    const NSAttributedString huge = longParagraph(100000, 15);
    const NSAttributedString head = huge.attributedSubstringFromRange({0, 2000});
    TextLayoutOptions o;
    o.width = 300;
    o.height = 568;
    const std::size_t before = realEngineUnitsLaidOut();
    const TextLayoutResult cut = layoutText(huge, o);
    EXPECT_LT(realEngineUnitsLaidOut() - before, 10000u);
    const TextLayoutResult whole = layoutText(head, o);
    EXPECT_TRUE(cut.truncated);
    ASSERT_EQ(cut.lines.size(), whole.lines.size());
    EXPECT_EQ(cut.size, whole.size);
    EXPECT_LE(cut.size.height, 568);
    for (std::size_t k = 0; k < cut.lines.size(); ++k) {
        EXPECT_EQ(cut.lines[k].range, whole.lines[k].range) << k;
        EXPECT_EQ(cut.lines[k].carets, whole.lines[k].carets) << k;
    }
    EXPECT_EQ(makeTextFrame(huge, o)->size(0, CGFLOAT_MAX), makeTextFrame(head, o)->size(0, 568));
}

TEST_F(TextLayoutTest, AOneLineTextOf100000CharactersIsLaidOutOnce)
{
    // Guards the carets of a long line: each was found by walking the text from its start, which
    // took minutes for a line of 40,000 characters. A line of 100,000 is laid out once, its carets
    // step by each character's advance, and it is as wide as its characters.
    std::u16string text(100000, u'报');
    const NSAttributedString line(utf8(text), {{NSFontAttributeName, UIFont::systemFontOfSize(16)}});
    TextLayoutOptions o;
    o.wrap = false;
    const std::size_t before = realEngineUnitsLaidOut();
    const TextLayoutResult result = layoutText(line, o);
    EXPECT_EQ(realEngineUnitsLaidOut() - before, 100000u);
    ASSERT_EQ(result.lines.size(), 1u);
    const auto& carets = result.lines[0].carets;
    ASSERT_EQ(carets.size(), 100001u);
    const CGFloat advance = carets[1] - carets[0];
    EXPECT_GT(advance, 0);
    EXPECT_NEAR(carets.back() - carets.front(), advance * 100000, 0.5);
    EXPECT_NEAR(result.size.width, advance * 100000, 0.5);
}

TEST_F(TextLayoutTest, ALongTextCutToItsLinesDrawsAsItsShownPartsDo)
{
    // Guards drawing a long text in a few lines: the last line's truncation laid out the whole rest
    // of the paragraph. Cut at the tail the lines show the text's start; cut at the head the second
    // line shows the paragraph's end; both draw pixel for pixel as short texts of those parts.
    const NSAttributedString huge = longParagraph(200000, 14);
    const std::size_t n = huge.length();
    NSMutableAttributedString ends(huge.attributedSubstringFromRange({0, 500}));
    ends.appendAttributedString(huge.attributedSubstringFromRange({n - 500, 500}));
    struct Case {
        NSLineBreakMode mode;
        NSAttributedString shortText;
    };
    for (const Case& c : {Case{NSLineBreakByTruncatingTail, huge.attributedSubstringFromRange({0, 1000})},
                          Case{NSLineBreakByTruncatingHead, ends}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const std::size_t before = realEngineUnitsLaidOut();
        const auto pixels = drawnPixels(huge, 2, c.mode);
        EXPECT_LT(realEngineUnitsLaidOut() - before, 10000u);
        EXPECT_EQ(pixels, drawnPixels(c.shortText, 2, c.mode));
    }
    // Cut in the middle, the work is bounded as well.
    const std::size_t before = realEngineUnitsLaidOut();
    drawnPixels(huge, 2, NSLineBreakByTruncatingMiddle);
    EXPECT_LT(realEngineUnitsLaidOut() - before, 10000u);
}

TEST_F(TextLayoutTest, FontsRegisteredFromFilesAreFoundByName)
{
    const std::filesystem::path system = "/usr/share/fonts/truetype/noto/NotoMono-Regular.ttf";
    ASSERT_TRUE(std::filesystem::exists(system));
    const auto file = scratch() / "mono.ttf";
    std::filesystem::copy_file(system, file);
    auto widths = [](const UIFont& font) {
        return std::make_pair(sizeWithFont("iiii", font).width, sizeWithFont("MMMM", font).width);
    };
    const UIFont mono = UIFont::fontWithName("Noto Mono", 14);
    // Unknown names are the system font, whose letters differ in width.
    EXPECT_LT(widths(mono).first, widths(mono).second - 1);
    EXPECT_EQ(registerFontFile(file.string()), "Noto Mono");
    EXPECT_NEAR(widths(mono).first, widths(mono).second, 0.01);
    EXPECT_NEAR(widths(UIFont::fontWithName("NotoMono", 14)).first, widths(mono).second, 0.01);  // PostScript name
    EXPECT_TRUE(unregisterFontFile(file.string()));
    EXPECT_LT(widths(mono).first, widths(mono).second - 1);
    EXPECT_EQ(registerFontFile((scratch() / "missing.ttf").string()), "");
}

TEST_F(TextLayoutTest, ATextMeasuredAgainIsAnsweredWithoutLayingItOutAgain)
{
    // A list measures a row's texts for its height and again when it fills the row: the second
    // measure is the first's, without Pango. Whatever the size depends on measures afresh.
    const UIFont font = UIFont::systemFontOfSize(15);
    const std::string text = "河滨公园改造方案公示：市民意见征集到本月底";
    const CGSize first = measureText(text, font, 120);
    std::size_t before = realEngineUnitsLaidOut();
    EXPECT_EQ(measureText(text, font, 120), first);
    EXPECT_EQ(realEngineUnitsLaidOut(), before);
    struct Case {
        const char* what;
        std::string text;
        UIFont font;
        CGFloat width;
        int lines;
        NSLineBreakMode mode;
    };
    const Case cases[] = {
        {"another width", text, font, 121, 0, NSLineBreakByWordWrapping},
        {"a line limit", text, font, 120, 1, NSLineBreakByWordWrapping},
        {"another size", text, UIFont::systemFontOfSize(16), 120, 0, NSLineBreakByWordWrapping},
        {"bold", text, UIFont::boldSystemFontOfSize(15), 120, 0, NSLineBreakByWordWrapping},
        {"another break mode", text, font, 120, 1, NSLineBreakByTruncatingTail},
        {"another text", text + "。", font, 120, 0, NSLineBreakByWordWrapping},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        before = realEngineUnitsLaidOut();
        const CGSize size = measureText(c.text, c.font, c.width, c.lines, c.mode);
        EXPECT_GT(realEngineUnitsLaidOut(), before);
        EXPECT_EQ(size, layoutText(NSAttributedString(c.text, {{NSFontAttributeName, c.font}}), [&] {
                            TextLayoutOptions o;
                            o.width = c.width;
                            o.maxLines = c.lines;
                            o.lineBreakMode = c.mode;
                            o.font = c.font;
                            return o;
                        }()).size);
    }
    // A font registered under a name measured before: the name's texts are measured in it.
    const UIFont mono = UIFont::fontWithName("Noto Mono", 14);
    const CGFloat narrow = measureText("iiii", mono).width;
    const auto file = scratch() / "mono-measured.ttf";
    std::filesystem::copy_file("/usr/share/fonts/truetype/noto/NotoMono-Regular.ttf", file);
    ASSERT_EQ(registerFontFile(file.string()), "Noto Mono");
    EXPECT_NEAR(measureText("iiii", mono).width, measureText("MMMM", mono).width, 0.01);
    EXPECT_GT(measureText("iiii", mono).width, narrow + 1);
    unregisterFontFile(file.string());
}

TEST_F(TextLayoutTest, AttributedStringRunsFollowUTF16Ranges)
{
    const UIColor red = UIColor::redColor();
    NSMutableAttributedString s("a😀bcd", {{NSFontAttributeName, UIFont::systemFontOfSize(12)}});
    ASSERT_EQ(s.length(), 6u);  // the emoji is two UTF-16 units
    s.addAttribute(NSForegroundColorAttributeName, red, {1, 3});
    s.addAttribute(NSStrikethroughStyleAttributeName, 1L, {0, 6});
    std::vector<NSRange> runs;
    s.enumerateAttributesInRange({0, 6}, [&](const NSAttributes& attrs, NSRange r, bool*) {
        runs.push_back(r);
        EXPECT_EQ(attrs.count(NSForegroundColorAttributeName), r.location == 1 ? 1u : 0u);
    });
    EXPECT_EQ(runs, (std::vector<NSRange>{{0, 1}, {1, 3}, {4, 2}}));
    EXPECT_EQ(s.attributedSubstringFromRange({1, 3}).string(), "😀b");

    // Taking the colour off merges the runs again.
    s.removeAttribute(NSForegroundColorAttributeName, {0, 6});
    NSRange whole{};
    s.attributesAtIndex(3, &whole);
    EXPECT_EQ(whole, NSMakeRange(0, 6));

    s.replaceCharactersInRange({4, 2}, "XYZ");
    EXPECT_EQ(s.string(), "a😀bXYZ");
    EXPECT_TRUE(s.attribute(NSStrikethroughStyleAttributeName, 6).has_value());  // takes the replaced text's style
    s.insertAttributedString(NSAttributedString("新", {{"kLinkItemID", std::string("42")}}), 0);
    EXPECT_EQ(s.string(), "新a😀bXYZ");
    EXPECT_EQ(std::get<std::string>(*s.attribute("kLinkItemID", 0)), "42");
    EXPECT_FALSE(s.attribute("kLinkItemID", 1).has_value());
    std::vector<NSRange> strikes;
    s.enumerateAttribute(NSStrikethroughStyleAttributeName, {0, s.length()},
                         [&](const std::optional<NSAttributeValue>& v, NSRange r, bool*) {
                             if (v) strikes.push_back(r);
                         });
    EXPECT_EQ(strikes, (std::vector<NSRange>{{1, 7}}));
    // Ranges past the end are cut to the text.
    s.addAttribute(NSForegroundColorAttributeName, red, {7, 50});
    EXPECT_TRUE(s.attribute(NSForegroundColorAttributeName, 7).has_value());
    EXPECT_FALSE(s.attribute(NSForegroundColorAttributeName, 6).has_value());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
