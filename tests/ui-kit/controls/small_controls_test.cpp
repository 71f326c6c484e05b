/*
 * Checks a sliding switch, a string picker, a like button, a slider and a gradient view by
 * building them and reading back frames, colours, pictures and reported events. The switch tests
 * put the control in the fixture's window because they send simulated touches through it; the
 * others call the control's own methods. Time moves when a test calls advance, so a settled
 * position is read after that call. Where cases run in a loop, each one builds a fresh control or
 * sets both inputs again, so it does not lean on the case before.
 */
#include "ui-kit/controls/small_controls.hpp"

#include <gtest/gtest.h>

#include "platform/graphics/context.hpp"
#include "platform/ui/render.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

class SmallControlsTest : public nw::test::UiTest {};

// dx is how far the finger moves; on and x are the state and background offset expected after it
// lifts.
struct DragCase {
    CGFloat dx;
    bool on;
    CGFloat x;
};

TEST_F(SmallControlsTest, SwitchDragSettlesOnTheNearerEndAndAlwaysReports)
{
    // The background travels between 0 (off) and -32 (on), with the middle at -16. Moving by -20
    // passes the middle and settles on, moving by -10 falls short and slides back. -80 and 40
    // overshoot and are held at -32 and 0.
    const DragCase cases[] = {{-20, true, -32}, {-10, false, 0}, {-80, true, -32}, {40, false, 0}};
    for (const auto& c : cases) {
        auto control = UIView::make<TQSwitch>(CGRectMake(100, 100, 60, 40));
        window->addSubview(control);
        int events = 0;
        control->addTarget(nullptr, "changed", [&](const auto&) { ++events; }, UIControlEventValueChanged);
        // The requested 60 by 40 is replaced by the switch's own 41 by 21.
        EXPECT_EQ(control->frame(), CGRectMake(100, 100, 41, 21));
        EXPECT_EQ(control->backgroundView->frame().size.width, 120);
        nw::drag({120, 110}, {120 + c.dx, 110});
        advance(0.2);
        EXPECT_EQ(control->on(), c.on) << c.dx;
        EXPECT_EQ(control->backgroundView->frame().origin.x, c.x) << c.dx;
        // The cases with -10 and 40 end in the off state they began in and still report once.
        EXPECT_EQ(events, 1) << c.dx;
        control->removeFromSuperview();
    }
}

TEST_F(SmallControlsTest, SwitchTapFlipsAndSetOnIsSilent)
{
    auto control = UIView::make<TQSwitch>(CGRectMake(10, 10, 41, 21));
    window->addSubview(control);
    int events = 0;
    control->addTarget(nullptr, "changed", [&](const auto&) { ++events; }, UIControlEventValueChanged);
    EXPECT_FALSE(control->on());
    // The last subview is drawn on top, so its place in the order tells which picture is seen.
    EXPECT_EQ(control->backgroundView->subviews().back(), control->offImageView);

    nw::tapView(control);
    advance(0.2);
    EXPECT_TRUE(control->on());
    EXPECT_EQ(control->backgroundView->frame().origin.x, -32);
    EXPECT_EQ(control->backgroundView->subviews().back(), control->onImageView);
    EXPECT_EQ(events, 1);

    // setOn changes the state without an event, whereas seton, spelled with a small o, reports.
    control->setOn(false);
    EXPECT_FALSE(control->on());
    EXPECT_EQ(events, 1);
    control->seton(false, false);  // same state, still reported
    EXPECT_EQ(events, 2);
}

struct PickerListener : TQSelectPickerDelegate {
    std::vector<std::string> heard;
    void selectNowString(const std::string& s) override { heard.push_back(s); }
};

TEST_F(SmallControlsTest, PickerReportsTheChosenString)
{
    auto listener = std::make_shared<PickerListener>();
    auto picker = SelectPicker::make(CGRectMake(0, 0, 320, 200), {"男", "女"});
    picker->delegate = listener;
    EXPECT_EQ(picker->MyPicker->numberOfRowsInComponent(0), 2);
    auto row = std::dynamic_pointer_cast<UILabel>(picker->MyPicker->viewForRow(1, 0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(), "女");
    EXPECT_EQ(row->font.pointSize(), 14);
    EXPECT_EQ(row->textColor, UIColor::colorWithRGB(0xE60006));

    picker->MyPicker->pickRow(1, 0);
    // first() goes back to row 0 and reports it like a choice by hand, hence 女 and then 男.
    picker->first();
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"女", "男"}));
    EXPECT_EQ(picker->selectString, "男");

    // With no strings, row 0 does not exist, so neither call may index the list or report. The
    // listener is shared with the first picker, which is why its count stays at 2.
    auto empty = SelectPicker::make(CGRectMake(0, 0, 320, 200), {});
    empty->delegate = listener;
    empty->didSelectRow(*empty->MyPicker, 0, 0);
    empty->first();
    EXPECT_EQ(listener->heard.size(), 2u);
    EXPECT_EQ(empty->selectString, "");
}

TEST_F(SmallControlsTest, LikeButtonCountFontAndNoHighlight)
{
    auto button = UIView::make<QJSupportButton>(CGRectMake(0, 0, 80, 30));
    EXPECT_EQ(button->title(), "0");
    button->setTitle(std::optional<std::string>("12"));
    EXPECT_EQ(button->title(), "12");
    button->setTitle(std::nullopt);
    EXPECT_EQ(button->title(), "0");
    EXPECT_EQ(button->titleLabel()->font.pointSize(), 18);
    button->setHighlighted(true);
    EXPECT_FALSE(button->highlighted());
    button->setSelected(true);
    EXPECT_EQ(button->currentTitleColor(), UIColor::colorWithRGB(0xb6292f));

    // The profile is set before big is built, and the title then gets 20 points instead of 18.
    UIScreen::setProfile(nw::ScreenProfile::phone55());
    auto big = UIView::make<QJSupportButton>(CGRectMake(0, 0, 80, 30));
    EXPECT_EQ(big->titleLabel()->font.pointSize(), 20);
    EXPECT_EQ(big->titleLabel()->font, UIFont::boldSystemFontOfSize(20));
}

TEST_F(SmallControlsTest, SliderTrackAndThumb)
{
    auto slider = UIView::make<QJSlider>(CGRectMake(0, 0, 200, 31));
    EXPECT_EQ(slider->trackRectForBounds(slider->bounds()), CGRectMake(0, 0, 200, 2.5));
    EXPECT_EQ(slider->trackHeight(), 2.5);
    // 15 is over the limit and is cut to 10.
    slider->setTrackHeight(15);
    EXPECT_EQ(slider->trackHeight(), 10);

    // The system thumb is 31 points; ours is 11, centred where the longer track would put it.
    CGRect track = slider->trackRectForBounds(slider->bounds());
    // The thumb's left edge runs from 0 to 189, so its centre goes from 5.5 to 194.5 and it stays
    // inside the bounds at both ends.
    CGRect low = slider->thumbRectForBounds(slider->bounds(), track, 0);
    CGRect high = slider->thumbRectForBounds(slider->bounds(), track, 1);
    EXPECT_EQ(low.size, (CGSize{11, 11}));
    EXPECT_EQ(low.origin.x, 0);
    EXPECT_EQ(high.origin.x + high.size.width, 200);
}

TEST_F(SmallControlsTest, GradientShadesFromTransparentToEightyPercentBlack)
{
    auto shade = UIView::make<QJGradientView>(CGRectMake(0, 0, 100, 10));
    EXPECT_FALSE(shade->opaque);
    shade->setStyle(1);
    shade->setDirection(0);
    // Renders the layer again on each call, so a setter used between two calls shows in the second
    // result.
    auto pixels = [&] {
        auto context = CGContext::createBitmap(100, 10, 1);
        nw::renderLayer(*context, *shade->layer());
        return std::make_pair(context->pixelAt(0, 5), context->pixelAt(99, 5));
    };
    auto [leftOff, rightOff] = pixels();
    EXPECT_EQ(rightOff[3], 0);  // nothing painted without hasGradient

    shade->setHasGradient(true);
    auto [left, right] = pixels();
    EXPECT_LE(left[3], 3);
    // 80 percent of 255 is 204. The tolerance is needed because a pixel is sampled slightly inside
    // the edge, where the shade has not quite reached its end value.
    EXPECT_NEAR(right[3], 204, 3);
    EXPECT_EQ(right[0], 0);

    struct Case {
        long style, direction;
        CGPoint from, to;
    };
    // Style 0 runs down or up the middle column and style 1 along the middle row. The pairs 0/2
    // and 4/0 come out right to left, the same as 1/3.
    const Case cases[] = {{0, 0, {50, 0}, {50, 10}},  {0, 1, {50, 10}, {50, 0}}, {1, 0, {0, 5}, {100, 5}},
                          {1, 3, {100, 5}, {0, 5}}, {0, 2, {100, 5}, {0, 5}},  {4, 0, {100, 5}, {0, 5}}};
    for (const auto& c : cases) {
        shade->setStyle(c.style);
        shade->setDirection(c.direction);
        auto [from, to] = shade->gradientPoints({100, 10});
        EXPECT_EQ(from, c.from) << c.style << "/" << c.direction;
        EXPECT_EQ(to, c.to) << c.style << "/" << c.direction;
    }
    // Earlier setters may have asked for drawing too, so the count is compared with its value just
    // before.
    int before = shade->displayRequests;
    shade->setForegroundColorRef(UIColor::redColor());
    EXPECT_EQ(shade->displayRequests, before + 1);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
