/*
 * Draws a table of text samples into bitmaps with direct glyph painting off, then on, and compares
 * the pixels. Each sample also states which route its lines should take, checked through the
 * running count of directly painted lines. The painting switch and that count are shared by the
 * whole process, so the test sets the switch before each drawing and reads the count just before
 * and after the one it measures. The whole table is run for the eight-pixel loop, where there is
 * one, and for the one-pixel loop.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/attributed_string.hpp"
#include "platform/graphics/context.hpp"
#include "platform/graphics/glyph_painter.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/text_layout.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Every drawing is made twice, painted directly and by Pango and Cairo, and must match to the bit.
class GlyphPainterTest : public PlatformTest {
protected:
    // Turns direct painting back on even when an ASSERT ended the test early, so the switch does
    // not leak into later tests.
    void TearDown() override
    {
        setDirectGlyphPainting(true);
        PlatformTest::TearDown();
    }
};

// The route a sample's lines must take. With either, the line count is not checked but the pixels
// still are.
enum class Path { direct, cairo, either };

struct Drawing {
    std::string name;
    NSAttributedString text;
    CGFloat scale = 2;
    CGPoint offset{0, 0};
    std::optional<CGRect> clip;     // besides the bitmap's own bounds
    std::optional<UIColor> ground;  // filled first; none leaves the bitmap transparent
    CGFloat width = 150;
    int maxLines = 0;
    NSLineBreakMode mode = NSLineBreakByWordWrapping;
    bool group = false, rotated = false;
    Path path = Path::direct;
};

constexpr CGFloat kSide = 160;

std::vector<std::uint32_t> drawn(const Drawing& d)
{
    const int pixels = static_cast<int>(kSide * d.scale);
    auto context = CGContext::createBitmap(pixels, pixels, d.scale);
    if (d.ground) {
        context->setFillColor(*d.ground);
        context->fillRect(CGRectMake(0, 0, kSide, kSide));
    }
    context->saveGState();
    context->clipToRect(CGRectMake(0, 0, kSide, kSide));
    // Set before the translation and rotation below, so the clip is in the bitmap's own points and
    // the offset does not move it.
    if (d.clip) context->clipToRect(*d.clip);
    context->translateCTM(d.offset.x, d.offset.y);
    if (d.rotated) context->rotateCTM(0.1);
    if (d.group) cairo_push_group(context->cairo());
    TextLayoutOptions options;
    options.maxLines = d.maxLines;
    options.lineBreakMode = d.mode;
    drawText(*context, d.text, CGRectMake(4, 4, d.width, kSide - 8), options);
    if (d.group) {
        // The group has to be popped before its content can reach the bitmap; it is then laid down
        // at 80 % as one picture.
        cairo_pop_group_to_source(context->cairo());
        cairo_paint_with_alpha(context->cairo(), 0.8);
    }
    context->restoreGState();
    const CGImage& bitmap = context->bitmap();
    // Copies the pixels out, because the context that holds the bitmap goes away on return.
    return {bitmap.data(), bitmap.data() + static_cast<std::size_t>(bitmap.width()) * bitmap.height()};
}

// The font and colour are written into the caller's attributes last, so they win over entries of
// the same name in more.
NSAttributedString styled(const std::string& text, CGFloat size, UIColor color, NSAttributes more = {})
{
    more[NSFontAttributeName] = UIFont::systemFontOfSize(size);
    more[NSForegroundColorAttributeName] = color;
    return NSAttributedString(text, more);
}

std::vector<Drawing> drawings()
{
    const std::string title = "市政府常务会议研究部署今冬明春供暖保障工作，塔恩维克港早班轮渡恢复运营";
    const UIColor white = UIColor::whiteColor(), black = UIColor::blackColor();
    std::vector<Drawing> out;
    // The reference points into out and may dangle after the next add, which can move the vector's
    // storage. Finish setting up one sample before adding another.
    auto add = [&](const std::string& name, const NSAttributedString& text) -> Drawing& {
        out.push_back(Drawing{});
        out.back().name = name;
        out.back().text = text;
        return out.back();
    };
    {
        auto& d = add("a wrapped CJK title at 2x, placed between pixels", styled(title, 16, black));
        d.offset = {3.3, 1.7};
        d.ground = white;
    }
    add("grey Latin, digits and CJK at 1x on a transparent bitmap",
        styled("12小时前 · Tarnwick Evening Post, page 3 (fig.)", 11, UIColor::grayColor()))
        .scale = 1;
    {
        auto& d = add("translucent colour over a translucent ground at 3x",
                      styled(title, 13, UIColor::colorWithRed(0.9, 0.1, 0.2, 0.55)));
        d.scale = 3;
        d.offset = {0.4, 0.9};
        d.ground = UIColor::colorWithRed(0.1, 0.4, 0.8, 0.5);
    }
    {
        NSMutableAttributedString mixed(styled("红色标题 and a grey tail 灰色的尾巴", 15, UIColor::redColor()));
        mixed.addAttribute(NSForegroundColorAttributeName, UIColor::colorWithRed(0.3, 0.3, 0.3, 0.35), {5, 20});
        add("two colours, one translucent, in one line", mixed).ground = white;
    }
    {
        auto& d = add("a clip of whole pixels through the glyphs", styled(title, 16, black));
        // At 2x the edges fall on whole pixels: 20 is 40, 9.5 is 19, and the width of 60.5 is 121.
        d.clip = CGRectMake(20, 9.5, 60.5, 20);
        d.ground = white;
    }
    {
        auto& d = add("a tail cut with an ellipsis", styled(title, 16, black));
        d.ground = white;
        d.maxLines = 1;
        d.mode = NSLineBreakByTruncatingTail;
    }
    {
        // Some 2.5 million points of text: past what an int of Pango units holds.
        std::string line;
        while (line.size() < 150000 * 3) line += title;
        auto& d = add("one line of 150,000 glyphs", styled(line, 16, black));
        // Wide enough to keep the text on one line. Pango counts 1024 units to a point, so 2.5
        // million points are about 2.56 billion units, above the int limit of 2,147,483,647.
        d.width = 4e6;
        d.ground = white;
    }
    add("letter spacing", styled("间距 spaced letters", 14, black, {{NSKernAttributeName, 2.5}})).path = Path::either;
    {
        auto& d = add("a colour emoji beside text", styled("晚报😀好", 16, black));
        d.ground = white;
        d.path = Path::either;
    }
    {
        auto& d = add("a clip of half pixels", styled(title, 16, black));
        // The left edge lands at 20.25 * 2 = 40.5 pixels, halfway through a pixel, so this sample
        // is expected to go through Cairo.
        d.clip = CGRectMake(20.25, 9.5, 60, 20);
        d.ground = white;
        d.path = Path::cairo;
    }
    add("an underline", styled(title, 16, black, {{NSUnderlineStyleAttributeName, 1L}})).path = Path::cairo;
    {
        auto& d = add("a translucent group", styled(title, 16, black));
        d.group = true;
        d.path = Path::cairo;
    }
    {
        auto& d = add("a rotated context", styled(title, 16, black));
        d.ground = white;
        d.rotated = true;
        d.path = Path::cairo;
    }
    return out;
}

TEST_F(GlyphPainterTest, PaintsTheSamePixelsAsCairo)
{
    for (const bool wide : {true, false}) {
        // Skips only the wide pass where that loop is not available; the one-pixel pass still
        // runs.
        if (wide && !wideGlyphLoop()) continue;
        for (const Drawing& d : drawings()) {
            SCOPED_TRACE(d.name + (wide ? " (eight pixels at a time)" : " (one pixel at a time)"));
            setDirectGlyphPainting(false);
            const auto expected = drawn(d);
            setDirectGlyphPainting(true, wide);
            const std::size_t before = directlyPaintedLines();
            const auto painted = drawn(d);
            const std::size_t direct = directlyPaintedLines() - before;
            // Equal pixels alone would not prove much: if direct painting fell back to Cairo for
            // every line, Cairo would be compared with itself. The count shows which route was
            // taken.
            if (d.path == Path::direct) {
                EXPECT_GT(direct, 0u);
            } else if (d.path == Path::cairo) {
                EXPECT_EQ(direct, 0u);
            }
            // Must stop the test on a mismatch, since the loop below indexes both vectors by the
            // size of one.
            ASSERT_EQ(painted.size(), expected.size());
            std::size_t differing = 0;
            // Adds 1 for each pixel that differs, so a failure reports one number instead of
            // printing vectors of 102,400 pixels at 2x.
            for (std::size_t k = 0; k < painted.size(); ++k) differing += painted[k] != expected[k];
            EXPECT_EQ(differing, 0u);
            // Drawn again from the kept glyphs.
            EXPECT_EQ(drawn(d), painted);
        }
    }
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
