#include <string>

#include "platform/graphics/image.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using ButtonLabelTest = UiTest;

TEST_F(ButtonLabelTest, StatesWithoutTheirOwnValueShowTheNormalOne)
{
    auto b = UIButton::buttonWithType(UIButtonTypeCustom);
    b->setTitle("关注", UIControlStateNormal);
    b->setTitle("已关注", UIControlStateSelected);
    b->setTitleColor(UIColor::redColor(), UIControlStateNormal);
    EXPECT_EQ(b->currentTitle(), "关注");
    b->setHighlighted(true);
    EXPECT_EQ(b->currentTitle(), "关注");  // no highlighted title: the normal one
    b->setHighlighted(false);
    b->setSelected(true);
    EXPECT_EQ(b->currentTitle(), "已关注");
    EXPECT_EQ(b->titleLabel()->text(), "已关注");
    EXPECT_EQ(b->currentTitleColor(), UIColor::redColor());
    b->setHighlighted(true);  // selected + highlighted falls back to selected
    EXPECT_EQ(b->currentTitle(), "已关注");
    b->setEnabled(false);
    b->setSelected(false);
    b->setHighlighted(false);
    EXPECT_EQ(b->currentTitle(), "关注");
    EXPECT_EQ(UIButton::buttonWithType(UIButtonTypeCustom)->currentTitle(), "");
    EXPECT_EQ(UIButton::buttonWithType(UIButtonTypeCustom)->currentTitleColor(), UIColor::whiteColor());
}

class HalfMeasurer : public TextMeasurer {
public:
    CGSize measure(const std::string& text, const UIFont& font, CGFloat width, int maxLines, NSLineBreakMode) const override
    {
        CGFloat w = text.size() * font.pointSize() / 2;
        int lines = 1;
        if (maxLines != 1 && w > width) lines = static_cast<int>(std::ceil(w / width));
        if (maxLines > 0) lines = std::min(lines, maxLines);
        return {std::min(w, width), lines * lineHeight(font)};
    }
    CGFloat lineHeight(const UIFont& font) const override { return font.pointSize() + 3; }
};

TEST_F(ButtonLabelTest, LabelSizesThroughTheInstalledMeasurerAndTakesNoTouches)
{
    setTextMeasurer(std::make_shared<HalfMeasurer>());
    auto label = UIView::make<UILabel>(CGRectMake(5, 6, 100, 10));
    label->font = UIFont::systemFontOfSize(10);
    label->setText("abcdefghijklmnopqrstuvwxyz0123");  // 30 chars: 150 pt at one line
    label->sizeToFit();
    EXPECT_EQ(label->frame(), CGRectMake(5, 6, 150, 13));
    label->numberOfLines = 0;
    EXPECT_EQ(label->sizeThatFits({100, 1000}), CGSizeMake(100, 26));
    label->numberOfLines = 1;
    EXPECT_EQ(label->sizeThatFits({100, 1000}), CGSizeMake(150, 13));
    label->setText("");
    EXPECT_EQ(label->sizeThatFits({100, 1000}), CGSizeZero);
    EXPECT_FALSE(label->userInteractionEnabled);
    setTextMeasurer(nullptr);

    // A typed indent is part of the text's width, so a label sized to fit does not cut the text.
    label->font = UIFont::systemFontOfSize(14);
    label->setText("使用推荐码");
    const CGFloat plain = label->sizeThatFits({1000, 1000}).width;
    label->setText("  使用推荐码");
    EXPECT_GT(label->sizeThatFits({1000, 1000}).width, plain + 3);

    NSMutableAttributedString text("价格：");
    text.appendAttributedString(NSAttributedString("￥12.5", {{NSForegroundColorAttributeName, UIColor::blueColor()}}));
    label->setAttributedText(text);
    EXPECT_EQ(label->text(), "价格：￥12.5");
    EXPECT_EQ(std::get<UIColor>(*text.attribute(NSForegroundColorAttributeName, 3)), UIColor::blueColor());
    EXPECT_FALSE(text.attribute(NSForegroundColorAttributeName, 2));
}

TEST_F(ButtonLabelTest, AnImageTallerThanTheButtonShrinksKeepingItsShape)
{
    struct Case {
        CGFloat imageW, imageH;
        CGRect imageFrame;
        CGFloat titleX;
    };
    // A 150 x 20 button, content to the left, the title inset by 10 points.
    const Case cases[] = {
        {40, 40, CGRectMake(0, 0, 20, 20), 30},  // square, twice the height: 20 x 20
        {80, 40, CGRectMake(0, 0, 40, 20), 50},  // wide: keeps 2:1
        {16, 16, CGRectMake(0, 2, 16, 16), 26},  // smaller than the button: its own size, centred
    };
    for (const auto& c : cases) {
        auto b = UIButton::buttonWithType(UIButtonTypeCustom);
        b->setFrame(CGRectMake(10, 422, 150, 20));
        b->contentHorizontalAlignment = UIControlContentHorizontalAlignmentLeft;
        b->titleEdgeInsets = UIEdgeInsetsMake(0, 10, 0, 0);
        b->setImage(UIImage::imageWithCGImage(CGImage::create(static_cast<int>(c.imageW), static_cast<int>(c.imageH))),
                    UIControlStateNormal);
        b->setTitle("拨打热线", UIControlStateNormal);
        b->layoutIfNeeded();
        EXPECT_EQ(b->imageView()->frame(), c.imageFrame) << c.imageW << " x " << c.imageH;
        EXPECT_DOUBLE_EQ(b->titleLabel()->frame().origin.x, c.titleX) << c.imageW << " x " << c.imageH;
    }
}

// A title moved under its picture by a negative left inset (a 44-point bar button with a 30-point
// picture) keeps its whole text: the inset widens the title's room.
TEST_F(ButtonLabelTest, ATitleMovedUnderItsPictureKeepsItsWholeText)
{
    auto b = UIButton::buttonWithType(UIButtonTypeCustom);
    b->setFrame(CGRectMake(40, 5, 44, 44));
    b->titleLabel()->font = UIFont::systemFontOfSize(10);
    b->setImage(UIImage::imageWithCGImage(CGImage::create(30, 30)), UIControlStateNormal);
    b->setTitle("目录", UIControlStateNormal);
    b->imageEdgeInsets = UIEdgeInsetsMake(0, 0, 20, 0);
    b->titleEdgeInsets = UIEdgeInsetsMake(20, -40, 0, 0);
    b->layoutIfNeeded();
    const CGFloat natural = b->titleLabel()->sizeThatFits(CGSizeZero).width;
    EXPECT_GT(natural, 44 - 30);
    EXPECT_DOUBLE_EQ(b->titleLabel()->frame().size.width, natural);
    EXPECT_GT(b->titleLabel()->frame().origin.y, b->imageView()->frame().origin.y);
}

TEST_F(ButtonLabelTest, AOneLineLabelThatMayShrinkFitsItsWidthDownToItsLeastScale)
{
    auto label = UIView::make<UILabel>(CGRectMake(0, 0, 1000, 20));
    label->font = UIFont::boldSystemFontOfSize(15);
    label->setText("59秒重新提交");
    const CGFloat natural = label->sizeThatFits({1000, 1000}).width;
    struct Case {
        CGFloat widthShare;
        bool adjusts;
        int lines;
        CGFloat least;
        CGFloat scale;
    };
    const Case cases[] = {
        {2.0, true, 1, 0.8, 1.0},   // fits: the label's own font
        {0.9, true, 1, 0.8, 0.9},   // shrinks just enough
        {0.5, true, 1, 0.8, 0.8},   // not below the least scale
        {0.5, true, 1, 0, 0.5},     // no least scale: as far as it takes
        {0.5, false, 1, 0.8, 1.0},  // not asked to shrink
        {0.5, true, 0, 0.8, 1.0},   // several lines wrap instead
    };
    for (const auto& c : cases) {
        label->adjustsFontSizeToFitWidth = c.adjusts;
        label->numberOfLines = c.lines;
        label->minimumScaleFactor = c.least;
        const CGFloat width = natural * c.widthShare;
        EXPECT_NEAR(label->fittedFont(width).pointSize(), 15 * c.scale, 0.2) << c.widthShare << " " << c.least;
        if (c.adjusts && c.lines == 1 && c.scale > c.least) {
            EXPECT_LE(label->drawnFrame(width)->size(1, CGFLOAT_MAX).width, width + 1) << c.widthShare;
        }
    }

    // A countdown title a little wider than its 90-point button draws smaller, not cut.
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, 90, 40));
    button->titleLabel()->font = UIFont::boldSystemFontOfSize(15);
    button->titleLabel()->adjustsFontSizeToFitWidth = true;
    button->titleLabel()->minimumScaleFactor = 0.8;
    button->setTitle("59秒重新提交", UIControlStateNormal);
    button->layoutIfNeeded();
    const CGFloat shown = button->titleLabel()->frame().size.width;
    EXPECT_LE(shown, 90);
    EXPECT_LT(button->titleLabel()->fittedFont(shown).pointSize(), 15);
    EXPECT_LE(button->titleLabel()->drawnFrame(shown)->size(1, CGFLOAT_MAX).width, shown + 1);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
