/*
 * Checks the helper functions that style a button, place its picture, attach a tap block and cover
 * it while something is being submitted, and then a few plain views and cells. The helpers are
 * free functions that take the button, so the tests call them and read the result back from the
 * button or its window. Text is measured with a fixed metric where insets depend on the title's
 * width. Tests that tap or cover the button first add it to the window.
 */
#include <gtest/gtest.h>

#include "platform/graphics/image.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/nib.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"
#include "tests/support/ui_test.hpp"
#include "ui-kit/controls/button_utility.hpp"
#include "ui-kit/controls/plain_views.hpp"

namespace {
namespace NW_UNITY_ID {

using namespace UIButton_Utility;

class ButtonUtilityTest : public nw::test::UiTest {
protected:
    // A button with a 20 x 14 picture and a title 40 points wide (8 letters at 10 points).
    std::shared_ptr<UIButton> pictureButton()
    {
        // The fixed metric must be on before the title is measured; with it a letter is 5 wide at
        // 10 points, so 8 letters give 40.
        useFixedTextMetric();
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRect{{10, 100}, {200, 60}});
        button->titleLabel()->font = UIFont::systemFontOfSize(10);
        button->setTitle("abcdefgh", UIControlStateNormal);
        button->setImage(UIImage::imageWithCGImage(CGImage::create(20, 14)), UIControlStateNormal);
        return button;
    }
};

TEST_F(ButtonUtilityTest, PerStateSettersReachTheirState)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    const auto red = UIColor::redColor(), blue = UIColor::blueColor(), green = UIColor::greenColor();
    normalTitleColor(*button, red);
    highltTitleColor(*button, blue);
    selectTitleColor(*button, green);
    normalTitle(*button, "一");
    highltTitle(*button, "二");
    selectTitle(*button, "三");
    // The same three pictures are used for image and background, but in a different order. A
    // setter that wrote to the wrong state or mixed up image and background would therefore fail
    // the comparison below.
    normalImage(*button, "btn_open");
    highltImage(*button, "btn_back");
    selectImage(*button, "btn_fenxiang");
    bgNormalImage(*button, "btn_fenxiang");
    bgHighltImage(*button, "btn_open");
    bgSelectImage(*button, "btn_back");
    struct Case {
        unsigned state;
        UIColor color;
        std::string title, image, background;
    };
    for (const Case& c : {Case{UIControlStateNormal, red, "一", "btn_open", "btn_fenxiang"},
                          Case{UIControlStateHighlighted, blue, "二", "btn_back", "btn_open"},
                          Case{UIControlStateSelected, green, "三", "btn_fenxiang", "btn_back"}}) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(button->titleColorForState(c.state), c.color);
        EXPECT_EQ(button->titleForState(c.state), c.title);
        EXPECT_EQ(button->imageForState(c.state), UIImage::imageNamed(c.image));
        EXPECT_EQ(button->backgroundImageForState(c.state), UIImage::imageNamed(c.background));
        // Without this, two null images would compare equal and a missing picture would go
        // unnoticed.
        ASSERT_TRUE(button->imageForState(c.state));
    }
    // An unknown picture name does not keep the earlier image; the state ends up with none.
    normalImage(*button, "no such picture");
    EXPECT_FALSE(button->imageForState(UIControlStateNormal));

    // Each call writes all four title insets, so right also clears the 10 that left had set on the
    // other side.
    left(*button);
    EXPECT_EQ(button->contentHorizontalAlignment, UIControlContentHorizontalAlignmentLeft);
    EXPECT_EQ(button->titleEdgeInsets, (UIEdgeInsets{0, 10, 0, 0}));
    right(*button);
    EXPECT_EQ(button->contentHorizontalAlignment, UIControlContentHorizontalAlignmentRight);
    EXPECT_EQ(button->titleEdgeInsets, (UIEdgeInsets{0, 0, 0, 10}));
    setCornerRadius(*button, 4.5);
    EXPECT_TRUE(button->clipsToBounds());
    EXPECT_EQ(button->layer()->cornerRadius, 4.5);
}

TEST_F(ButtonUtilityTest, ImagePositionInsets)
{
    auto button = pictureButton();
    const CGSize title = nw::sizeWithFont("abcdefgh", button->titleLabel()->font);
    ASSERT_EQ(title.width, 40);
    // Half the spacing plus half the title height: the distance the title moves down in position 2
    // and up in position 3.
    const double th = title.height, h = 3 + th / 2;
    struct Case {
        long position;
        UIEdgeInsets image, title;
    };
    // The picture is 20 x 14, the title 40 wide and the spacing 6, so each part gives way by 3. In
    // position 1 the picture moves right by 40 + 3 = 43 and the title left by 20 + 3 = 23. In
    // position 2 the picture moves up by 14 / 2 + 3 = 10 and right by 40 / 2 = 20, and the title
    // moves left by 20 / 2 = 10. Opposite insets have opposite signs, which shifts a part without
    // resizing it.
    for (const Case& c : {Case{0, {0, -3, 0, 3}, {0, 3, 0, -3}},
                          Case{1, {0, 43, 0, -43}, {0, -23, 0, 23}},
                          Case{2, {-10, 20, 10, -20}, {h, -10, -h, 10}},
                          Case{3, {10, 20, -10, -20}, {-h, -10, h, 10}}}) {
        SCOPED_TRACE(c.position);
        setImagePosition(*button, c.position, 6);
        EXPECT_EQ(button->imageEdgeInsets, c.image);
        EXPECT_EQ(button->titleEdgeInsets, c.title);
    }

    // Laid out, the picture ends up right of the title with the spacing between them.
    setImagePosition(*button, ImagePositionRight, 6);
    button->layoutIfNeeded();
    EXPECT_NEAR(CGRectGetMinX(button->imageView()->frame()) - CGRectGetMaxX(button->titleLabel()->frame()), 6, 0.01);

    // Positions outside 0 to 3 are ignored, so the insets of the last valid call, 43 and -23, must
    // still be there.
    setImagePosition(*button, 5, 6);
    setImagePosition(*button, -1, 6);
    EXPECT_EQ(button->imageEdgeInsets, (UIEdgeInsets{0, 43, 0, -43}));
    EXPECT_EQ(button->titleEdgeInsets, (UIEdgeInsets{0, -23, 0, 23}));
}

TEST_F(ButtonUtilityTest, ActionHandlerGetsTheTagOnATap)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRect{{20, 200}, {100, 40}});
    // The block receives the button's tag as its argument, not the button itself.
    button->tag = 7;
    window->addSubview(button);

    nw::tapView(button);  // no block yet: nothing happens
    std::vector<long> first, second;
    addActionHandler(button, [&](long tag) { first.push_back(tag); });
    nw::tapView(button);
    EXPECT_EQ(first, (std::vector<long>{7}));

    // A new block replaces the old one; the tap still runs once.
    addActionHandler(button, [&](long tag) { second.push_back(tag); });
    nw::tapView(button);
    // The old block gains no second entry and the new one gets exactly one, so replacing a block
    // must not add another tap action.
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second, (std::vector<long>{7}));

    // A tap elsewhere does not reach it.
    nw::tapAt({200, 400});
    EXPECT_EQ(second.size(), 1u);
}

TEST_F(ButtonUtilityTest, SubmittingOverlay)
{
    auto button = pictureButton();
    button->setBackgroundColor(UIColor::redColor());
    button->layer()->cornerRadius = 6;
    button->layer()->borderWidth = 1;
    button->layer()->borderColor = UIColor::blueColor();
    button->setTitleColor(UIColor::greenColor(), UIControlStateNormal);
    window->addSubview(button);
    // Taken after the button is added, so the later counts differ only by the overlay.
    const std::size_t before = window->subviews().size();

    // Ending without a beginning must change nothing: the button stays visible and no view is
    // added or removed.
    endSubmitting(button);
    EXPECT_FALSE(button->hidden());
    EXPECT_FALSE(isSubmitting(*button));
    EXPECT_EQ(window->subviews().size(), before);

    beginSubmitting(button, "提交中");
    // A second begin keeps a single overlay but takes over the new text, as the subview count and
    // the label below show.
    beginSubmitting(button, "提交中...");
    EXPECT_TRUE(isSubmitting(*button));
    EXPECT_TRUE(button->hidden());
    ASSERT_EQ(window->subviews().size(), before + 1);
    auto modal = modalView(*button);
    ASSERT_TRUE(modal);
    // The overlay is a sibling on top of the button, not a child, because a child of the hidden
    // button would be hidden too. Sharing the parent also lets it use the button's frame
    // unchanged.
    EXPECT_EQ(window->subviews().back(), modal);
    EXPECT_EQ(modal->frame(), button->frame());
    EXPECT_EQ(modal->backgroundColor(), UIColor::redColor().colorWithAlphaComponent(0.6));
    EXPECT_EQ(modal->layer()->cornerRadius, 6);
    EXPECT_EQ(modal->layer()->borderWidth, 1);
    EXPECT_EQ(modal->layer()->borderColor, UIColor::blueColor());
    auto spinner = spinnerView(*button);
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(spinner->frame().origin.x, 15);
    // The spinner is centred vertically in the 60-point button: 60 / 2 = 30.
    EXPECT_DOUBLE_EQ(CGRectGetMidY(spinner->frame()), 30);
    EXPECT_EQ(spinner->color, UIColor::greenColor());
    auto label = spinnerTitleLabel(*button);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "提交中...");
    EXPECT_EQ(label->frame(), modal->bounds());
    EXPECT_EQ(label->textColor, UIColor::greenColor());
    EXPECT_EQ(label->textAlignment, NSTextAlignmentCenter);

    endSubmitting(button);
    EXPECT_FALSE(isSubmitting(*button));
    EXPECT_FALSE(button->hidden());
    // The local pointer keeps the overlay alive after its removal, so its superview can still be
    // read.
    EXPECT_FALSE(modal->superview());
    EXPECT_EQ(window->subviews().size(), before);
    // The three lookups must be empty again, otherwise a later begin would find the parts of a
    // finished overlay.
    EXPECT_FALSE(modalView(*button));
    EXPECT_FALSE(spinnerView(*button));
    EXPECT_FALSE(spinnerTitleLabel(*button));
}

TEST_F(ButtonUtilityTest, PlainViewsKeepTheirLook)
{
    auto line = UIView::make<RQLineView>(CGRect{{0, 43}, {320, 1}});
    EXPECT_EQ(line->backgroundColor(), UIColor::colorWithRGB(0xEEEEEE));
    // The line's colour is put back by every layout pass, so a colour set from outside lasts only
    // until the next one. Layout has to be marked as needed first, because layoutIfNeeded does
    // nothing when none is pending.
    line->setBackgroundColor(UIColor::redColor());
    line->setNeedsLayout();
    line->layoutIfNeeded();
    EXPECT_EQ(line->backgroundColor(), UIColor::colorWithRGB(0xEEEEEE));
    line->setBackgroundColor(UIColor::redColor());
    window->addSubview(line);  // the run loop's layout pass
    pump();
    EXPECT_EQ(line->backgroundColor(), UIColor::colorWithRGB(0xEEEEEE));

    auto clear = UIView::make<RQClearView>(CGRect{{0, 0}, {320, 568}});
    // Only the background is transparent, not the view. It therefore still receives touches, and
    // the hit test returns it rather than the window behind it.
    EXPECT_EQ(clear->backgroundColor()->alpha(), 0);
    window->addSubview(clear);
    EXPECT_EQ(nw::hitTestScreen({100, 100}), clear);
}

TEST_F(ButtonUtilityTest, CellsFromTheirInterfaceFiles)
{
    auto left = nw::loadNibNamed("LeftCell", nullptr);
    ASSERT_EQ(left.size(), 1u);
    // The cast succeeds only if the interface file really creates this class and not a plain cell.
    auto leftCell = std::dynamic_pointer_cast<LeftCell>(left.front());
    ASSERT_TRUE(leftCell);
    EXPECT_EQ(leftCell->reuseIdentifier(), "leftCell");
    // The outlets are weak pointers: the cell's view tree owns the views, so they can be locked
    // only while the cell is held.
    ASSERT_TRUE(leftCell->titleLabel.lock());
    ASSERT_TRUE(leftCell->leftImg.lock());
    EXPECT_TRUE(leftCell->titleLabel.lock()->isDescendantOfView(leftCell));

    auto select = nw::loadNibNamed("SelectOrNotCell", nullptr);
    ASSERT_EQ(select.size(), 1u);
    auto selectCell = std::dynamic_pointer_cast<SelectOrNotCell>(select.front());
    ASSERT_TRUE(selectCell);
    ASSERT_TRUE(selectCell->textLB.lock());
    auto button = selectCell->selectBtn.lock();
    ASSERT_TRUE(button);
    // Checked first, since a null image would equal a failed lookup in the next line.
    ASSERT_TRUE(button->imageForState(UIControlStateNormal));
    EXPECT_EQ(button->imageForState(UIControlStateNormal), UIImage::imageNamed("btn_open"));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
