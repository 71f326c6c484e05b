// What the screen shows of the views: text inputs, labels, the HUD, alerts, table separators,
// animations on the clock, and layout that settles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/image_tools.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/progress_hud.hpp"
#include "platform/ui/render.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/text_view.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Draws views into a window, takes pictures of the screen and checks the pixels, so a view passes
// by what it shows as well as by its state. The fixture turns the window white, add() puts views
// straight into it, and screenshot() or keep() yields a picture that count(), ink(), inkRows() and
// at() read in points. Tests that depend on time move the clock with advance() between pictures,
// since no real time is waited for. Small delegates and data sources feed the alerts and tables,
// and a view that rebuilds itself checks that layout comes to rest.
class DrawingTest : public UiTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the window used on the next line comes from
        // it. The white background is what ink() relies on: on another colour every bare pixel
        // would count as ink.
        UiTest::SetUp();
        window->setBackgroundColor(UIColor::whiteColor());
    }

    // Pixels in a rectangle of points (the screen is 2 pixels per point) that pass `test`.
    template <class Test>
    static int count(const std::shared_ptr<UIImage>& shot, CGRect rect, Test test)
    {
        // Floor and ceil widen the rectangle to whole pixels, so a pixel that is only partly
        // covered is still tested. A rectangle from x 10.25 that is 100.5 wide spans 20.5 to 221.5
        // in pixels and is read from column 20 through 221. The result is a number of pixels, four
        // to a square point, which matters when choosing a threshold.
        int n = 0;
        for (int y = static_cast<int>(std::floor(rect.origin.y * 2)); y < static_cast<int>(std::ceil(CGRectGetMaxY(rect) * 2)); ++y)
            for (int x = static_cast<int>(std::floor(rect.origin.x * 2)); x < static_cast<int>(std::ceil(CGRectGetMaxX(rect) * 2)); ++x)
                n += test(shot->pixelAt(x, y));
        return n;
    }
    // Pixels that are not white: ink on the white window.
    static int ink(const std::shared_ptr<UIImage>& shot, CGRect rect)
    {
        // One channel below 235 is enough, so pure red or blue counts as ink while the faintest
        // edges of smoothed glyphs do not. Alpha is not looked at.
        return count(shot, rect, [](RGBA8 p) { return p[0] < 235 || p[1] < 235 || p[2] < 235; });
    }
    static bool near(RGBA8 a, RGBA8 b, int tolerance = 10)
    {
        // Only red, green and blue are compared, and a difference equal to the tolerance still
        // passes. Use EXPECT_EQ on the whole pixel where alpha or an exact match matters.
        for (std::size_t i = 0; i < 3; ++i)
            if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
        return true;
    }
    static RGBA8 at(const std::shared_ptr<UIImage>& shot, CGFloat x, CGFloat y)
    {
        // The cast cuts down to the pixel that holds the point: y 43.75 becomes 87.5 and reads row
        // 87, the lower of the two pixel rows in point 43. The separator checks use such quarter
        // points to pick one row of a pair.
        return shot->pixelAt(static_cast<int>(x * 2), static_cast<int>(y * 2));
    }
    // The bands of rows (in pixels) that hold ink within a rectangle of points.
    static std::vector<std::pair<int, int>> inkRows(const std::shared_ptr<UIImage>& shot, CGRect rect)
    {
        std::vector<std::pair<int, int>> bands;
        for (int y = static_cast<int>(rect.origin.y * 2); y < static_cast<int>(CGRectGetMaxY(rect) * 2); ++y) {
            // A strip half a point high is exactly one pixel row: for y 41 it starts at 20.5
            // points, and count() reads row 41 alone. Both ends of a band are inclusive, and a
            // single blank row starts a new band, so two lines of text give two bands only if a
            // clear row lies between them.
            const bool inked = ink(shot, CGRectMake(rect.origin.x, y / 2.0, rect.size.width, 0.5)) > 0;
            if (!inked) continue;
            if (!bands.empty() && bands.back().second == y - 1) bands.back().second = y;
            else bands.emplace_back(y, y);
        }
        return bands;
    }
    // The screen now, also kept in the test's working folder (the build's tests folder) for a person
    // to open.
    static std::shared_ptr<UIImage> keep(const std::string& name)
    {
        // The file and the returned picture come from two separate calls, with no step of the
        // clock between them. Give each call its own name so that one picture does not take the
        // file name of another.
        writeScreenshot(std::filesystem::current_path() / ("drawing_" + name + ".png"));
        return screenshot();
    }
    template <class T>
    std::shared_ptr<T> add(CGRect frame)
    {
        // The view's parent is the window itself, so its frame() can be used directly as a
        // rectangle on the screenshot. Views nested deeper need convertRectToView first.
        auto view = UIView::make<T>(frame);
        window->addSubview(view);
        return view;
    }
};

// Opaque on purpose: EXPECT_EQ against these compares alpha too, while near() skips it.
const RGBA8 kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

TEST_F(DrawingTest, TextInputsShowTextPlaceholderCaretDotsAndPictures)
{
    auto plain = add<UITextField>(CGRectMake(10, 20, 200, 30));
    plain->setText("晚报新闻");
    auto empty = add<UITextField>(CGRectMake(10, 60, 200, 30));
    empty->setPlaceholder("搜索新闻");
    empty->placeholderColor = UIColor::redColor();
    auto secret = add<UITextField>(CGRectMake(10, 100, 200, 30));
    secret->secureTextEntry = true;
    // The last character lies outside the 16-bit range: it takes four bytes in UTF-8 and two units
    // in UTF-16. Counting bytes would give six dots and counting units four, so only a count of
    // whole characters matches the three bullets in the field below.
    secret->setText("ab𠀋");
    auto dots = add<UITextField>(CGRectMake(10, 140, 200, 30));
    dots->setText("\u2022\u2022\u2022");
    auto typing = add<UITextField>(CGRectMake(10, 180, 200, 30));
    auto note = add<UITextView>(CGRectMake(10, 220, 200, 80));
    NSMutableAttributedString comment("评论", {{NSFontAttributeName, UIFont::systemFontOfSize(16)}});
    auto picture = std::make_shared<NSTextAttachment>();
    picture->image = imageWithColor(UIColor::blueColor(), {20, 20});
    comment.appendAttributedString(NSAttributedString::attributedStringWithAttachment(picture));
    note->setAttributedText(comment);

    auto shot = keep("text_inputs");
    EXPECT_GT(count(shot, plain->frame(), [](RGBA8 p) { return p[0] < 100; }), 100) << "the text";
    EXPECT_GT(count(shot, empty->frame(), [](RGBA8 p) { return near(p, kRed, 60); }), 50) << "the placeholder in its colour";
    // The two fields have the same size and stand 40 points apart, so row 200 + n of one matches
    // row 280 + n of the other. 60 rows by 400 columns cover the full 200 by 30 points. ASSERT
    // stops at the first mismatch instead of reporting thousands.
    for (int row = 0; row < 60; ++row)  // the dots, one per character: as a field showing three dots
        for (int col = 0; col < 400; ++col)
            ASSERT_EQ(shot->pixelAt(20 + col, 200 + row), shot->pixelAt(20 + col, 280 + row)) << col << "," << row;
    EXPECT_EQ(ink(shot, typing->frame()), 0) << "no caret before editing";
    EXPECT_GT(ink(shot, CGRectMake(10, 220, 60, 40)), 50) << "the text view's text";
    EXPECT_GT(count(shot, note->frame(), [](RGBA8 p) { return near(p, kBlue); }), 200) << "the inline picture";

    // The caret, in the tint, while the field is first responder.
    ASSERT_TRUE(typing->becomeFirstResponder());
    shot = screenshot();
    // Blue high and red low picks out the tint and rejects both white and grey glyph edges. The
    // upper limit of 200 keeps out anything wider than a caret: one tinted pixel row across the
    // 200-point field would already be 400 pixels.
    const int caret = count(shot, typing->frame(), [](RGBA8 p) { return p[2] > 200 && p[0] < 100; });
    EXPECT_GT(caret, 40);
    EXPECT_LT(caret, 200);
    // The strip starts ten points right of the field's left edge, so no ink here means the caret
    // stands within those first ten points.
    EXPECT_EQ(ink(shot, CGRectMake(20, 180, 190, 30)), 0) << "at the start of the empty field";
    typing->typeText("abc");
    shot = keep("text_inputs_editing");
    EXPECT_GT(ink(shot, CGRectMake(20, 180, 190, 30)), 50) << "after what was typed";
    typing->resignFirstResponder();
    // The typed letters are still there, but black ink smoothed on white has equal channels and
    // fails the blue test, so only a remaining caret could be counted.
    EXPECT_EQ(count(screenshot(), typing->frame(), [](RGBA8 p) { return p[2] > 200 && p[0] < 100; }), 0);
}

TEST_F(DrawingTest, LabelsCentreTheirLinesAndTruncateTheLastLineThatFits)
{
    // A frame sized for lines of the phone's system font holds them.
    EXPECT_NEAR(UIFont::systemFontOfSize(17).lineHeight(), 17 * kSystemLineHeightFactor, 1e-9);
    EXPECT_NEAR(UIFont::boldSystemFontOfSize(18).lineHeight(), 18 * kSystemLineHeightFactor, 1e-9);

    // A bold 18-point title in a 20-point label, and a small counter, keep their glyphs: what the
    // label shows is nearly all of what the same text shows with room to spare.
    struct Case {
        std::string text;
        UIFont font;
        CGFloat height;
    } cases[] = {{"Typography 晚报", UIFont::boldSystemFontOfSize(18), 20}, {"1/3", UIFont::systemFontOfSize(12), 13}};
    for (const auto& c : cases) {
        auto tight = add<UILabel>(CGRectMake(10, 20, 250, c.height));
        auto roomy = add<UILabel>(CGRectMake(10, 100, 250, 60));
        for (const auto& label : {tight, roomy}) {
            label->font = c.font;
            label->setText(c.text);
        }
        auto shot = screenshot();
        // Both strips are 80 points high and reach beyond their labels, so each takes in all the
        // ink of its own text and none of the other's. With 2000 inked pixels in the roomy label,
        // the tight one has to show at least 1941.
        const int shown = ink(shot, CGRectMake(10, 0, 250, 80)), whole = ink(shot, CGRectMake(10, 90, 250, 80));
        EXPECT_GT(shown, whole * 0.97) << c.text;
        // Centred: the text's ink is as far from the top as from the bottom, give or take a point.
        const auto rows = inkRows(shot, roomy->frame());
        ASSERT_FALSE(rows.empty());
        // The first term is the gap above the ink, the second the gap below it, within a label
        // from y 100 to 160. Ink in rows 222 to 300 leaves 11 and 10 points, a difference of 1.
        // Moving the text by one point changes the difference by two, so the limit of 4 admits a
        // shift of two points.
        EXPECT_NEAR((rows.front().first / 2.0 - 100) - (160 - rows.back().second / 2.0), 0, 4) << c.text;
        // The next case puts its labels in the same places, so these have to go or their ink would
        // be counted with it.
        tight->removeFromSuperview();
        roomy->removeFromSuperview();
    }

    // A label sized for two lines shows two, the second ending in the "…" (it differs from the
    // same line merely cut off).
    const std::string text = "晚报消息，本市今日起实行新的公交线路调整方案，市民出行请留意站牌上的最新信息";
    const UIFont font = UIFont::systemFontOfSize(15);
    auto truncating = add<UILabel>(CGRectMake(10, 20, 200, 2 * font.lineHeight()));
    auto clipping = add<UILabel>(CGRectMake(10, 120, 200, 2 * font.lineHeight()));
    for (const auto& label : {truncating, clipping}) {
        label->font = font;
        label->numberOfLines = 2;
        label->setText(text);
    }
    // The other label keeps its default break mode, so the comparison also depends on that default
    // being truncation at the tail.
    clipping->lineBreakMode = NSLineBreakByClipping;
    auto shot = keep("labels");
    EXPECT_EQ(inkRows(shot, CGRectMake(10, 10, 200, 60)).size(), 2u);
    EXPECT_EQ(inkRows(shot, CGRectMake(10, 110, 200, 60)).size(), 2u);
    int differ = 0;
    // The labels are 100 points apart, which is 200 pixel rows, hence 40 + y against 240 + y. The
    // limit is two lines in points, doubled to get pixels.
    for (int y = 0; y < static_cast<int>(2 * font.lineHeight() * 2); ++y)
        for (int x = 0; x < 400; ++x) differ += shot->pixelAt(20 + x, 40 + y) != shot->pixelAt(20 + x, 240 + y);
    EXPECT_GT(differ, 20);
    // The lines end where the text was cut, so the first lines match.
    int firstLineDiffers = 0;
    // One line in pixels, less two rows, so that rounding of the line height cannot bring in the
    // top of the second line, where the labels are meant to differ.
    for (int y = 0; y < static_cast<int>(font.lineHeight() * 2) - 2; ++y)
        for (int x = 0; x < 400; ++x) firstLineDiffers += shot->pixelAt(20 + x, 40 + y) != shot->pixelAt(20 + x, 240 + y);
    EXPECT_EQ(firstLineDiffers, 0);
}

TEST_F(DrawingTest, ALabelChangedAfterItWasMeasuredAndDrawnShowsTheChange)
{
    // Each change is made to a label that was measured and drawn before it, and the result is
    // compared with a label that was set up that way from the start.
    const std::string title = "市政府常务会议研究部署今冬明春供暖保障工作";
    struct Case {
        const char* what;
        std::function<void(UILabel&)> change;
    };
    const std::vector<Case> cases = {
        {"text", [](UILabel& l) { l.setText("夜市经济持续升温"); }},
        {"same length text", [](UILabel& l) { l.setText("塔恩维克港早班轮渡恢复运营，沿线居民出行更便利吗"); }},
        {"attributed text", [](UILabel& l) {
             l.setAttributedText(NSAttributedString("晚报 Typography", {{NSForegroundColorAttributeName, UIColor::redColor()}}));
         }},
        {"font", [](UILabel& l) { l.font = UIFont::boldSystemFontOfSize(20); }},
        {"colour", [](UILabel& l) { l.textColor = UIColor::blueColor(); }},
        {"alignment", [](UILabel& l) { l.textAlignment = NSTextAlignmentRight; }},
        {"lines", [](UILabel& l) { l.numberOfLines = 1; }},
        {"break mode", [](UILabel& l) { l.lineBreakMode = NSLineBreakByTruncatingHead; }},
        {"highlight", [](UILabel& l) {
             l.highlightedTextColor = UIColor::redColor();
             l.highlighted = true;
         }},
    };
    // Equal sizes, the same x and whole-point positions let the two pixel lists be compared
    // element by element: the labels differ only in y, so equal labels fall on the pixel grid in
    // the same way.
    const CGRect changedFrame = CGRectMake(10, 20, 170, 60), freshFrame = CGRectMake(10, 200, 170, 60);
    auto setUp = [&](UILabel& l) {
        l.font = UIFont::systemFontOfSize(16);
        // Two lines are too few on purpose. At 16 points, ten full-width characters fit into 170
        // points, so the 21 of the title run over by one. Without that overflow a change of break
        // mode would leave the picture as it was, and the check against the earlier pixels would
        // fail.
        l.numberOfLines = 2;
        l.setText(title);
    };
    auto pixels = [](const std::shared_ptr<UIImage>& shot, CGRect rect) {
        std::vector<RGBA8> out;
        for (int y = int(rect.origin.y * 2); y < int(CGRectGetMaxY(rect) * 2); ++y)
            for (int x = int(rect.origin.x * 2); x < int(CGRectGetMaxX(rect) * 2); ++x) out.push_back(shot->pixelAt(x, y));
        return out;
    };
    for (const auto& c : cases) {
        auto changed = add<UILabel>(changedFrame);
        setUp(*changed);
        // Measuring at two different widths and then drawing gives the label the chance to store
        // sizes and line breaks for the old content. A change that failed to discard them would
        // show in the size or the pixels below.
        changed->sizeThatFits(CGSizeMake(170, 0));
        changed->sizeThatFits(CGSizeZero);
        const auto before = pixels(screenshot(), changedFrame);
        c.change(*changed);

        auto fresh = add<UILabel>(freshFrame);
        setUp(*fresh);
        c.change(*fresh);
        EXPECT_EQ(changed->sizeThatFits(CGSizeMake(170, 0)), fresh->sizeThatFits(CGSizeMake(170, 0))) << c.what;
        const auto shot = screenshot();
        const auto after = pixels(shot, changedFrame);
        // This keeps the next check honest: a change that had no effect on either label would make
        // them equal as well.
        EXPECT_NE(after, before) << c.what;
        EXPECT_EQ(after, pixels(shot, freshFrame)) << c.what;
        changed->removeFromSuperview();
        fresh->removeFromSuperview();
    }
}

TEST_F(DrawingTest, EachScreenshotShowsNothingOfTheFrameBefore)
{
    // With no background on the window, nothing in the view tree repaints the area that the cover
    // gives up, so leftovers of the last frame would be seen.
    window->setBackgroundColor(std::nullopt);
    auto cover = add<UIView>(window->bounds());
    cover->setBackgroundColor(UIColor::redColor());
    auto shot = screenshot();
    EXPECT_TRUE(near(at(shot, 5, 5), kRed));
    EXPECT_TRUE(near(at(shot, 315, 560), kRed));

    // Clear, half transparent, moved aside, hidden: what is not covered is the white under all.
    struct Case {
        // Each case names a point that its change uncovers. The cover moved down by 100 points
        // bares the top strip, so (5, 50) is read. Half-transparent white gives white over a fresh
        // white base, but about (255, 128, 128) over red left from the frame before.
        const char* what;
        std::function<void(UIView&)> change;
        CGPoint white;
    };
    const std::vector<Case> cases = {
        {"clear", [](UIView& v) { v.setBackgroundColor(UIColor::clearColor()); }, {5, 5}},
        {"translucent", [](UIView& v) { v.setBackgroundColor(UIColor::colorWithWhite(1, 0.5)); }, {5, 5}},
        {"moved", [](UIView& v) { v.setFrame(CGRectMake(0, 100, 320, 568)); }, {5, 50}},
        {"hidden", [](UIView& v) { v.setHidden(true); }, {160, 300}},
    };
    for (const auto& c : cases) {
        cover->setHidden(false);
        cover->setFrame(window->bounds());
        cover->setBackgroundColor(UIColor::redColor());
        // Besides checking the starting state, this draws a red frame at the very point read next,
        // so there is something stale to find if the following frame were not cleared.
        EXPECT_TRUE(near(at(screenshot(), c.white.x, c.white.y), kRed)) << c.what;
        c.change(*cover);
        EXPECT_TRUE(near(at(screenshot(), c.white.x, c.white.y), kWhite)) << c.what;
    }
}

TEST_F(DrawingTest, AScreenshotKeptAcrossFramesKeepsWhatItShowed)
{
    auto cover = add<UIView>(window->bounds());
    cover->setBackgroundColor(UIColor::redColor());
    // Holding this picture while the next frame is drawn is the point of the test: if both shared
    // the same pixels, the red one would turn blue.
    auto red = screenshot();
    cover->setBackgroundColor(UIColor::blueColor());
    auto blue = screenshot();
    EXPECT_TRUE(near(at(red, 160, 300), kRed));
    EXPECT_FALSE(near(at(blue, 160, 300), kRed));

    // Once no picture is held, the next frame draws in place again and is still right.
    red.reset();
    blue.reset();
    cover->setBackgroundColor(UIColor::redColor());
    EXPECT_TRUE(near(at(screenshot(), 160, 300), kRed));
}

TEST_F(DrawingTest, ABackgroundUnderOpaqueViewsStillFillsTheirPartlyCoveredEdges)
{
    // The frame before leaves red everywhere.
    auto panel = add<UIView>(CGRectMake(0, 100, 320, 200));
    panel->setBackgroundColor(UIColor::redColor());
    auto tile = std::make_shared<UIView>();
    tile->setFrame(CGRectMake(10.25, 20, 100.5, 50));
    tile->setBackgroundColor(UIColor::redColor());
    panel->addSubview(tile);
    // The picture is thrown away, but the call is needed: it draws the red frame whose remains are
    // searched for below.
    screenshot();

    // The panel turns white, its tile blue with edges on quarter points (half pixels): the pixel
    // columns the tile half covers blend blue with white; no red of the frame before shows.
    panel->setBackgroundColor(UIColor::whiteColor());
    tile->setBackgroundColor(UIColor::blueColor());
    const auto shot = screenshot();
    EXPECT_EQ(count(shot, panel->frame(), [](RGBA8 p) { return p[0] > 100 && p[2] < 100; }), 0);
    // The tile's left edge is at 10.25 points, or 20.5 pixels, so it covers half of column 20, and
    // row 280 lies well inside its height. Half blue and half white is about (128, 128, 255). Blue
    // over leftover red would be about (128, 0, 128), which the count above does not catch but
    // whose green fails here.
    const RGBA8 edge = shot->pixelAt(20, 2 * 140);  // x 10 to 10.5 points: half covered
    EXPECT_TRUE(near(edge, RGBA8{128, 128, 255, 255}, 30));
    EXPECT_TRUE(near(at(shot, 60, 140), kBlue));
    EXPECT_TRUE(near(at(shot, 5, 140), kWhite));
    EXPECT_TRUE(near(at(shot, 200, 250), kWhite));
}

TEST_F(DrawingTest, ALabelWithoutRoomDrawsNothingAndALabelClipsItsText)
{
    auto row = add<UIView>(CGRectMake(0, 100, 320, 44));
    row->setBackgroundColor(UIColor::whiteColor());
    // Three ways to lack room: no size at all, height without width, and a frame 8 points high for
    // a 30-point font. The first two have to draw nothing; the third draws, but text that is
    // centred and not clipped would spill about 11 points over each edge, into the strips checked
    // below.
    auto foot = add<UILabel>(CGRectMake(10, 110, 0, 0));
    foot->font = UIFont::systemFontOfSize(14);
    foot->setText("上拉可以加载更多数据");
    auto narrow = add<UILabel>(CGRectMake(10, 200, 0, 30));
    narrow->setText("松开立即刷新");
    auto flat = add<UILabel>(CGRectMake(10, 300, 200, 8));
    flat->font = UIFont::boldSystemFontOfSize(30);
    flat->setText("晚报 Typography");

    auto shot = screenshot();
    EXPECT_EQ(ink(shot, CGRectMake(0, 100, 320, 44)), 0);
    EXPECT_EQ(ink(shot, CGRectMake(0, 190, 320, 50)), 0);
    EXPECT_GT(ink(shot, flat->frame()), 100);
    EXPECT_EQ(ink(shot, CGRectMake(0, 270, 320, 30)), 0) << "above the label";
    EXPECT_EQ(ink(shot, CGRectMake(0, 308, 320, 30)), 0) << "below the label";
}

TEST_F(DrawingTest, ALabelsShadowIsDrawnUnderItsTextMovedByTheOffset)
{
    // Guards white text over bright pictures (bullets over video): the shadow was never drawn.
    auto plain = add<UILabel>(CGRectMake(10, 100, 200, 30));
    auto shaded = add<UILabel>(CGRectMake(10, 200, 200, 30));
    for (const auto& label : {plain, shaded}) {
        label->font = UIFont::boldSystemFontOfSize(20);
        // White text on the white window leaves no ink, so everything counted in the shaded label
        // comes from its shadow. The plain label is the control that shows this holds.
        label->textColor = UIColor::whiteColor();
        label->setText("新年快乐 Tarnwick");
    }
    shaded->shadowColor = UIColor::blackColor();
    shaded->shadowOffset = CGSizeMake(2, 2);
    auto shot = screenshot();
    EXPECT_EQ(ink(shot, plain->frame()), 0);
    auto dark = [](RGBA8 p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; };
    EXPECT_GT(count(shot, shaded->frame(), dark), 100);
    // Moved right and down: the shadow's first dark column lies right of the text's start.
    EXPECT_EQ(count(shot, CGRectMake(10, 200, 2, 30), dark), 0);
    // A clear shadow colour draws nothing.
    shaded->shadowColor = UIColor::clearColor();
    EXPECT_EQ(ink(screenshot(), shaded->frame()), 0);
}

TEST_F(DrawingTest, TheProgressHudShowsItsBoxSpinnerAndText)
{
    auto hud = ProgressHud::showHUDAddedTo(window, true);
    hud->setLabelText("正在加载…");
    // The HUD fades in, so the clock has to pass the whole fade before the box has its final
    // darkness and the brightness limits below apply.
    advance(ProgressHud::kFadeDuration);
    const CGRect box = hud->bezelFrame();
    ASSERT_GT(box.size.width, 60);
    ASSERT_GT(box.size.height, 60);
    auto shot = keep("hud");
    // The dark box, with white spokes and text inside it, and nothing around it.
    EXPECT_LT(at(shot, box.origin.x + 4, CGRectGetMidY(box))[0], 80);
    const CGRect spinner = hud->indicator()->frame();
    EXPECT_TRUE(CGRectContainsRect(box, spinner));
    const auto light = [](RGBA8 p) { return p[0] > 180; };
    EXPECT_GT(count(shot, spinner, light), 60);
    EXPECT_GT(count(shot, hud->label()->frame(), light), 60);
    // The window is still white, so this strip above the box would also reveal a dimmed
    // background, as any channel below 235 counts.
    EXPECT_EQ(ink(shot, CGRectMake(0, 0, 320, box.origin.y - 1)), 0);

    // The spinner turns on the clock.
    advance(1.0 / 24);
    // Two pictures 1/12 of a second apart are compared within the spinner's frame only, so the
    // change has to come from the spinner.
    const auto before = screenshot();
    advance(1.0 / 12);
    const auto after = screenshot();
    int moved = 0;
    for (int y = 0; y < static_cast<int>(spinner.size.height * 2); ++y)
        for (int x = 0; x < static_cast<int>(spinner.size.width * 2); ++x) {
            const int px = static_cast<int>(spinner.origin.x * 2) + x, py = static_cast<int>(spinner.origin.y * 2) + y;
            moved += before->pixelAt(px, py) != after->pixelAt(px, py);
        }
    EXPECT_GT(moved, 20);
    EXPECT_TRUE(animationsInProgress());
    // Hiding without animation takes effect at once, with no step of the clock. The spinner's own
    // animation has to end with it, or the check below would still find one running.
    hud->hide(false);
    EXPECT_FALSE(animationsInProgress());
}

class Choice : public UIAlertViewDelegate {
public:
    std::vector<long> clicked;
    // Records the index of the button and the order of the calls, so an empty list proves that a
    // tap pressed nothing.
    void clickedButtonAtIndex(UIAlertView&, long index) override { clicked.push_back(index); }
};

TEST_F(DrawingTest, AlertsShowOverTheKeyWindowAndTakeTaps)
{
    // Blue tells the layers apart: the dimmed screen loses blue from 255 to below 200, while the
    // light box is the one with high red. After the alert has gone, the same pixel has to be full
    // blue again.
    window->setBackgroundColor(UIColor::blueColor());
    auto choice = std::make_shared<Choice>();
    auto alert = UIAlertView::make("温馨提示", "确定要退出登录吗?", choice, "取消", {"确定"});
    alert->show();
    EXPECT_TRUE(window->isKeyWindow());
    auto shot = keep("alert");
    EXPECT_LT(at(shot, 5, 5)[2], 200) << "the screen is dimmed";
    auto panel = alert->panel();
    ASSERT_TRUE(panel);
    // The box is nested inside the panel, so its frame is not in screen coordinates. Converting
    // its bounds to a null view gives the rectangle to read and tap. The expected centre, (160,
    // 284), is the middle of the 320 by 568 screen.
    const CGRect box = panel->box()->convertRectToView(panel->box()->bounds(), nullptr);
    EXPECT_NEAR(CGRectGetMidX(box), 160, 1);
    EXPECT_NEAR(CGRectGetMidY(box), 284, 1);
    EXPECT_GT(at(shot, box.origin.x + 3, CGRectGetMidY(box))[0], 230) << "the light box";
    const CGRect title = panel->titleLabel()->convertRectToView(panel->titleLabel()->bounds(), nullptr);
    const CGRect message = panel->messageLabel()->convertRectToView(panel->messageLabel()->bounds(), nullptr);
    EXPECT_GT(count(shot, title, [](RGBA8 p) { return p[0] < 100; }), 50);
    EXPECT_GT(count(shot, message, [](RGBA8 p) { return p[0] < 100; }), 50);
    // In the alert the cancel button comes first, so the other button has index 1, both in this
    // list and in what the delegate receives. In the action sheet further down cancel comes last,
    // at index 2.
    const auto button = panel->buttons()[1];
    const CGRect confirm = button->convertRectToView(button->bounds(), nullptr);
    EXPECT_GT(CGRectGetMinX(confirm), CGRectGetMidX(box) - 1) << "the other button on the right";

    // A tap beside the box does nothing; a tap on a button presses it.
    tapAt({20, 40});
    EXPECT_TRUE(choice->clicked.empty());
    tapAt({CGRectGetMidX(confirm), CGRectGetMidY(confirm)});
    EXPECT_EQ(choice->clicked, std::vector<long>{1});
    EXPECT_TRUE(visibleAlerts().empty());
    EXPECT_TRUE(near(at(screenshot(), 5, 5), kBlue, 2));

    // An action sheet sits at the bottom, cancel apart below the others.
    std::vector<long> picked;
    auto sheet = UIActionSheet::make("选择图片", nullptr, "取消", "", {"拍照", "从相册中选取"});
    sheet->onClick = [&picked](UIActionSheet&, long index) { picked.push_back(index); };
    sheet->showInView(window);
    auto buttons = sheet->panel()->buttons();
    ASSERT_EQ(buttons.size(), 3u);
    const CGRect cancel = buttons[2]->convertRectToView(buttons[2]->bounds(), nullptr);
    const CGRect album = buttons[1]->convertRectToView(buttons[1]->bounds(), nullptr);
    // Cancel ends 8 points above the bottom of the 568-point screen, at y 560.
    EXPECT_NEAR(CGRectGetMaxY(cancel), 568 - 8, 1);
    EXPECT_LT(CGRectGetMaxY(album), cancel.origin.y);
    EXPECT_GT(count(keep("action_sheet"), album, [](RGBA8 p) { return p[2] > 200 && p[0] < 100; }), 30) << "the title in the tint";
    tapAt({CGRectGetMidX(cancel), CGRectGetMidY(cancel)});
    EXPECT_EQ(picked, std::vector<long>{2});
    EXPECT_TRUE(visibleAlerts().empty());
}

// An alert's text field between the message and the buttons: the grey placeholder while it is
// empty, the typed text and the clear button after, and a tap on that button empties it.
TEST_F(DrawingTest, AlertTextFieldsShowThePlaceholderAndTheClearButton)
{
    auto alert = UIAlertView::make("推荐菜", "推荐您喜欢的菜", nullptr, "取消", {"确定"});
    // The style is set before the field is asked for, since an alert in UIAlertView's default
    // style has no text field.
    alert->alertViewStyle = UIAlertViewStylePlainTextInput;
    auto field = alert->textFieldAtIndex(0);
    field->setPlaceholder("请输入您推荐的菜名");
    field->clearButtonMode = UITextFieldViewModeWhileEditing;
    alert->show();
    auto panel = alert->panel();
    ASSERT_TRUE(panel);
    const auto onScreen = [](const std::shared_ptr<UIView>& view) {
        return view->convertRectToView(view->bounds(), nullptr);
    };
    const CGRect frame = onScreen(field);
    EXPECT_GT(frame.origin.y, CGRectGetMaxY(onScreen(panel->messageLabel())));
    EXPECT_LT(CGRectGetMaxY(frame), onScreen(panel->buttons()[0]).origin.y);
    // Starting 8 points in and leaving 4 at the top and bottom keeps the field's edge out of the
    // counts.
    const CGRect text = CGRectMake(frame.origin.x + 8, frame.origin.y + 4, 120, frame.size.height - 8);
    const CGRect clear = field->convertRectToView(field->clearButtonRectForBounds(field->bounds()), nullptr);
    // Mid brightness with red and blue nearly equal: this takes in the placeholder and the clear
    // button, and leaves out the white background, the typed text and the blue caret.
    const auto grey = [](RGBA8 p) { return p[0] > 140 && p[0] < 215 && std::abs(int(p[0]) - int(p[2])) < 8; };
    const auto dark = [](RGBA8 p) { return p[0] < 90 && p[2] < 90; };  // not the blue caret

    auto empty = keep("alert_field_empty");
    EXPECT_GT(count(empty, text, grey), 40) << "the placeholder";
    EXPECT_EQ(count(empty, text, dark), 0);
    EXPECT_EQ(count(empty, clear, grey), 0) << "no clear button on an empty field";

    field->typeText("白切鸡");
    auto typed = keep("alert_field_typed");
    EXPECT_GT(count(typed, text, dark), 40) << "the typed text";
    EXPECT_GT(count(typed, clear, grey), 40) << "the clear button";

    tapAt({CGRectGetMidX(clear), CGRectGetMidY(clear)});
    EXPECT_EQ(field->text(), "");
    // The tap has to reach the field's own button and go no further: the text is emptied while the
    // alert stays open.
    EXPECT_TRUE(alert->visible());
    EXPECT_GT(count(screenshot(), text, grey), 40) << "the placeholder again";
}

class Rows : public UITableViewDataSource {
public:
    long rows = 3;
    long numberOfRowsInSection(UITableView&, long) override { return rows; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, const NSIndexPath&) override
    {
        // Reuses a cell if the table has one to spare and makes a new one otherwise. The white
        // background is set on both paths, because the separator checks compare with exact white.
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) cell = UITableViewCell::withStyle(UITableViewCellStyleDefault, "row");
        cell->setBackgroundColor(UIColor::whiteColor());
        return cell;
    }
};

TEST_F(DrawingTest, TablesDrawRowSeparatorsByStyleColourAndInset)
{
    auto rows = std::make_shared<Rows>();
    auto table = UITableView::withStyle(CGRectMake(0, 0, 320, 400), UITableViewStylePlain);
    table->separatorColor = UIColor::redColor();
    table->setDataSource(rows);
    window->addSubview(table);
    pump();
    const auto red = [](RGBA8 p) { return p[0] > 200 && p[1] < 60; };
    auto shot = keep("table");
    // Rows are 44 points high, so lines are due at 44, 88 and 132, and then at 176 and 220 where
    // there are no rows. For 44, y - 0.25 reads pixel row 87, which has to be red, and y - 1 reads
    // row 86, which has to be white: the line is one pixel thick and lies at the bottom of its
    // row.
    for (CGFloat y : {44.0, 88.0, 132.0, 176.0, 220.0}) {  // three rows, then the empty ones below
        EXPECT_TRUE(red(at(shot, 100, y - 0.25))) << y;
        EXPECT_EQ(at(shot, 5, y - 0.25), kWhite) << "inside the inset at " << y;
        EXPECT_EQ(at(shot, 100, y - 1), kWhite) << "a hairline at " << y;
    }
    EXPECT_EQ(count(shot, CGRectMake(0, 0, 320, 43.5), red), 0);

    // A cell's own inset; a table footer ends the lines below the rows.
    table->visibleCells().front()->separatorInset = UIEdgeInsetsZero;
    // The footer stands right after the third row, at y 132, so the region from 150 down, which
    // held the lines of empty rows a moment ago, has to be free of red.
    table->setTableFooterView(UIView::make(CGRectMake(0, 0, 320, 1)));
    shot = screenshot();
    EXPECT_TRUE(red(at(shot, 5, 43.75)));
    EXPECT_EQ(count(shot, CGRectMake(0, 150, 320, 250), red), 0);

    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    EXPECT_EQ(count(screenshot(), table->frame(), red), 0);

    // A grouped table closes each section with lines across the whole width.
    auto grouped = UITableView::withStyle(CGRectMake(0, 0, 320, 400), UITableViewStyleGrouped);
    grouped->separatorColor = UIColor::redColor();
    grouped->setDataSource(rows);
    table->removeFromSuperview();
    window->addSubview(grouped);
    pump();
    // The rows of a grouped table do not start at the top, so their places are asked of the table.
    // x 5 lies within the inset and x 100 beyond it: the outer lines of the section show at both,
    // the line between two rows only at 100.
    const CGRect first = grouped->rectForRowAtIndexPath({0, 0}), last = grouped->rectForRowAtIndexPath({0, 2});
    shot = screenshot();
    EXPECT_TRUE(red(at(shot, 5, first.origin.y + 0.25)));
    EXPECT_FALSE(red(at(shot, 5, CGRectGetMaxY(first) - 0.25)));
    EXPECT_TRUE(red(at(shot, 100, CGRectGetMaxY(first) - 0.25)));
    EXPECT_TRUE(red(at(shot, 5, CGRectGetMaxY(last) - 0.25)));
}

TEST_F(DrawingTest, AnimationsMoveOnTheClockAndEndExactly)
{
    auto fading = add<UIView>(CGRectMake(0, 0, 100, 100));
    fading->setBackgroundColor(UIColor::blackColor());
    auto sliding = add<UIView>(CGRectMake(0, 200, 50, 50));
    sliding->setBackgroundColor(UIColor::redColor());
    bool done = false;
    // The linear curve makes the halfway values easy to work out: after 0.5 s the black view is
    // half faded, about 128 over white, and the square has gone 100 of its 200 points, so it
    // covers x 100 to 150 and its old place is white.
    UIView::animateWithDuration(1.0, 0, UIViewAnimationOptionCurveLinear, [&] {
        fading->setAlpha(0);
        sliding->setFrame(CGRectMake(200, 200, 50, 50));
    }, [&done](bool) { done = true; });
    EXPECT_EQ(fading->alpha(), 0);  // the model is final at once
    EXPECT_EQ(sliding->frame().origin.x, 200);
    EXPECT_TRUE(animationsInProgress());

    auto shot = screenshot();
    EXPECT_LT(at(shot, 50, 50)[0], 10) << "the fade starts from what was shown";
    EXPECT_TRUE(near(at(shot, 25, 225), kRed));
    advance(0.5);
    shot = keep("animation_half_way");
    EXPECT_NEAR(at(shot, 50, 50)[0], 128, 4) << "half faded";
    EXPECT_TRUE(near(at(shot, 125, 225), kRed)) << "half way";
    EXPECT_EQ(at(shot, 25, 225), kWhite);
    advance(0.5);
    EXPECT_TRUE(done);
    shot = screenshot();
    EXPECT_EQ(at(shot, 50, 50), kWhite);
    EXPECT_TRUE(near(at(shot, 225, 225), kRed));
    EXPECT_FALSE(animationsInProgress());

    // A change made without animation shows at once; snapshots show the model.
    UIView::animateWithDuration(1.0, [&] { fading->setAlpha(1); });
    // Set outside an animation block, this has to replace the running fade. No time passes before
    // the picture, so a fade still in charge would show its start, alpha 0, which is white and not
    // 128.
    fading->setAlpha(0.5);
    EXPECT_NEAR(at(screenshot(), 50, 50)[0], 128, 4);
    UIView::animateWithDuration(1.0, [&] { sliding->setFrame(CGRectMake(0, 200, 50, 50)); });
    // The screen would still show the square near x 200, as the clock has not moved. The snapshot
    // draws the final frame at x 0, and at scale 1 its pixels are points, hence (25, 225).
    EXPECT_TRUE(near(snapshotView(window, 1)->pixelAt(25, 225), kRed));

    // A ring's stroke drawn by a layer animation that holds its end.
    auto ring = CAShapeLayer::layer();
    ring->setFrame(CGRectMake(0, 300, 320, 20));
    // Path points are relative to the layer, whose top is at y 300, so the stroke runs across the
    // screen at y 310.
    ring->path.moveTo({0, 10});
    ring->path.lineTo({320, 10});
    ring->strokeColor = UIColor::blueColor();
    ring->lineWidth = 6;
    ring->strokeEnd = 0;
    window->layer()->addSublayer(ring);
    auto grow = CABasicAnimation::animationWithKeyPath("strokeEnd");
    grow->fromValue = 0.0;
    grow->toValue = 1.0;
    grow->duration = 1;
    grow->timingFunction = kCAMediaTimingFunctionLinear;
    // Both settings are needed to hold the end: the layer's own strokeEnd stays 0, so once the
    // animation was removed or stopped filling forwards, the line would vanish. After 0.25 s the
    // stroke reaches x 80, so 40 is blue and 120 white; well past the end it still reaches 300.
    grow->fillMode = kCAFillModeForwards;
    grow->removedOnCompletion = false;
    ring->addAnimation(grow, "ring");
    advance(0.25);
    shot = screenshot();
    EXPECT_TRUE(near(at(shot, 40, 310), kBlue));
    EXPECT_EQ(at(shot, 120, 310), kWhite);
    advance(2);
    shot = screenshot();
    EXPECT_TRUE(near(at(shot, 300, 310), kBlue));
    EXPECT_EQ(ring->strokeEnd, 0);
}

class Rebuilding : public UIView {
public:
    int layouts = 0;
    void layoutSubviews() override
    {
        ++layouts;
        // Removing and adding subviews would normally ask for layout again. Doing so from within
        // layout is the case under test: if each request led to another pass, layout would never
        // come to rest.
        removeAllSubviews();
        for (int i = 0; i < 3; ++i) addSubview(UIView::make(CGRectMake(i * 10, 0, 10, 10)));
    }
};

TEST_F(DrawingTest, AViewThatRebuildsItsSubviewsInLayoutLetsLayoutSettle)
{
    auto grid = add<Rebuilding>(CGRectMake(0, 0, 320, 216));
    UIView::runLayoutPass();
    EXPECT_EQ(grid->layouts, 1);
    EXPECT_FALSE(grid->needsLayout());
    // Further passes must not lay out a view that has not asked for it, so the counter stays at 1.
    // The empty queue after pump() shows that no later pass was left scheduled either.
    UIView::runLayoutPass();
    UIView::runLayoutPass();
    EXPECT_EQ(grid->layouts, 1);
    pump();
    EXPECT_EQ(loop().pendingCount(), 0u);
    EXPECT_EQ(grid->subviews().size(), 3u);
    // A request from outside layout still has to work: ignoring the view's own changes must not
    // block it for good, so the counter goes up by exactly one.
    grid->setNeedsLayout();
    pump();
    EXPECT_EQ(grid->layouts, 2);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
