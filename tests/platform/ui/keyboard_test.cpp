/*
 * Checks the on-screen keyboard through its effects: the notifications it posts, the windows it
 * opens and the views it puts in them. The fixture places a text field and a text view in the
 * window and records keyboard notifications in order of arrival. Tests move the focus by calls or
 * taps, advance the clock to let the timed notifications arrive, and clear the record before the
 * step they look at. The screen is 320 by 568 points, so a keyboard of height h has its top edge
 * at 568 - h.
 */
#include "platform/ui/keyboard.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/notification_center.hpp"
#include "platform/ui/bars.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/text_view.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

using nw::test::UiTest;

class KeyboardTest : public UiTest {
protected:
    // One notification as it arrived. The time is the loop's clock at delivery, so subtracting a
    // start time gives the delay, and a duration of -1 means that the user info carried none.
    struct Note {
        std::string name;
        CGRect end;
        double duration;
        double at;
    };

    void SetUp() override
    {
        UiTest::SetUp();
        NSNotificationCenter::defaultCenter().addObserver(this, [this](const NSNotification& n) {
            // With a start position of 0, rfind can match only at the beginning of the name, so
            // this is a prefix test and other notifications are dropped.
            if (n.name.rfind("UIKeyboard", 0) != 0) return;
            notes.push_back({n.name, nw::keyboardRectFromUserInfo(n.userInfo, UIKeyboardFrameEndUserInfoKey),
                             n.userInfo.value(UIKeyboardAnimationDurationUserInfoKey, -1.0), loop().now()});
        }, "");
        field = UIView::make<UITextField>(CGRectMake(0, 100, 300, 40));
        other = UIView::make<UITextView>(CGRectMake(0, 200, 300, 100));
        window->addSubview(field);
        window->addSubview(other);
    }
    void TearDown() override
    {
        // The observer captures this fixture, so it has to go before the fixture does; a later
        // notification would otherwise write into a destroyed record.
        NSNotificationCenter::defaultCenter().removeObserver(this);
        UiTest::TearDown();
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (auto& n : notes) out.push_back(n.name);
        return out;
    }

    std::vector<Note> notes;
    std::shared_ptr<UITextField> field;
    std::shared_ptr<UITextView> other;
};

TEST_F(KeyboardTest, ShowAndHideCarryTheEndFrameAndDuration)
{
    double t0 = loop().now();
    ASSERT_TRUE(field->becomeFirstResponder());
    // The two "will" notifications arrive inside becomeFirstResponder, before the clock has moved;
    // the two "did" ones need the 0.25 s of the animation.
    EXPECT_EQ(names(), (std::vector<std::string>{UIKeyboardWillChangeFrameNotification, UIKeyboardWillShowNotification}));
    advance(0.25);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[3].name, UIKeyboardDidShowNotification);
    EXPECT_DOUBLE_EQ(notes[3].at - t0, 0.25);
    for (auto& n : notes) {
        // The "will" notifications already carry the final frame: 568 - 216 puts the top edge at
        // 352.
        EXPECT_EQ(n.end, CGRectMake(0, 568 - 216, 320, 216));
        EXPECT_EQ(n.duration, 0.25);
    }
    EXPECT_TRUE(nw::Keyboard::isVisible());

    notes.clear();
    field->resignFirstResponder();
    advance(0.25);
    std::vector<std::string> expected{UIKeyboardWillChangeFrameNotification, UIKeyboardWillHideNotification,
                                      UIKeyboardDidChangeFrameNotification, UIKeyboardDidHideNotification};
    EXPECT_EQ(names(), expected);
    // A hidden keyboard keeps its size and moves down until its top edge meets the bottom of the
    // screen at 568.
    EXPECT_EQ(notes[1].end, CGRectMake(0, 568, 320, 216));
    EXPECT_FALSE(nw::Keyboard::isVisible());
}

TEST_F(KeyboardTest, MovingBetweenInputsKeepsTheKeyboardUnlessItsHeightChanges)
{
    field->becomeFirstResponder();
    // The first show must be complete before the record is cleared, or its late notifications
    // would look like part of the move to the other input.
    advance(1);
    notes.clear();
    other->becomeFirstResponder();
    advance(1);
    EXPECT_TRUE(notes.empty()) << "no hide and show between two inputs";
    EXPECT_FALSE(field->isEditing());
    EXPECT_TRUE(other->isEditing());

    other->resignFirstResponder();
    field->inputAccessoryView = UIView::make(CGRectMake(0, 0, 320, 44));
    nw::Keyboard::setHeight(252);
    notes.clear();
    field->becomeFirstResponder();
    ASSERT_EQ(notes.size(), 2u);
    // The set height does not include the accessory: 252 + 44 = 296, which puts the top edge at
    // 272.
    EXPECT_EQ(notes[1].end, CGRectMake(0, 568 - 296, 320, 296)) << "set height plus the accessory bar";
}

TEST_F(KeyboardTest, CustomInputViewSetsTheHeightAndTestsMayPostDirectly)
{
    field->inputView = UIView::make(CGRectMake(0, 0, 320, 180));
    field->becomeFirstResponder();
    // The input view's own height replaces the standard one, so the top edge is at 568 - 180 =
    // 388.
    EXPECT_EQ(nw::Keyboard::frame(), CGRectMake(0, 388, 320, 180));

    notes.clear();
    nw::Keyboard::postKeyboardNotification(UIKeyboardWillChangeFrameNotification, CGRectZero, CGRectMake(0, 300, 320, 268));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].end, CGRectMake(0, 300, 320, 268));
    // A value that is not a rectangle reads as the zero rectangle instead of failing.
    EXPECT_EQ(nw::keyboardRectFromUserInfo(Json{{UIKeyboardFrameEndUserInfoKey, "junk"}}, UIKeyboardFrameEndUserInfoKey),
              CGRectZero);
}

TEST_F(KeyboardTest, AnInputsOwnViewsShowAboveTheScreenWhileItIsActive)
{
    // Guards the input's views on screen: the accessory strip on top of the keyboard's frame, the
    // input view under it, in a window above the screen that takes their taps; without an input
    // view the keyboard's place is drawn right under the strip (to the screen's bottom, taking no
    // touches), so the strip never floats mid-screen; all gone when the keyboard hides.
    auto bar = UIView::make(CGRectMake(0, 0, 100, 30));
    field->inputAccessoryView = bar;
    field->becomeFirstResponder();
    auto windows = UIWindow::windows();
    ASSERT_EQ(windows.size(), 3u);
    // The list ends with the window of the drawn keys; the one at index 1 holds the accessory
    // strip.
    auto keys = windows.back();
    EXPECT_EQ(keys->frame(), CGRectMake(0, 568 - 216, 320, 216));
    EXPECT_FALSE(keys->hidden());
    EXPECT_FALSE(keys->subviews().empty());
    auto host = windows[1];
    EXPECT_GT(host->windowLevel, UIWindowLevelNormal);
    EXPECT_LT(host->windowLevel, UIWindowLevelStatusBar);
    // Strip and keys take 30 + 216 = 246 points, so the strip starts at 322 and the keys follow at
    // 352. The bar was made 100 wide and is stretched to the full 320.
    EXPECT_EQ(host->frame(), CGRectMake(0, 568 - 246, 320, 30));
    EXPECT_EQ(bar->superview(), host);
    EXPECT_EQ(bar->frame(), CGRectMake(0, 0, 320, 30));
    EXPECT_EQ(nw::hitTestScreen({160, 568 - 246 + 15}), bar);
    // This point lies over the drawn keys, yet the hit falls through to the window beneath them.
    EXPECT_EQ(nw::hitTestScreen({160, 500}), window);

    // Another input with a picker-like input view takes the window over.
    auto picker = UIView::make(CGRectMake(0, 0, 320, 200));
    auto second = UIView::make<UITextField>(CGRectMake(0, 150, 300, 40));
    second->inputView = picker;
    second->inputAccessoryView = bar;
    window->addSubview(second);
    second->becomeFirstResponder();
    windows = UIWindow::windows();
    // With an input view there is no window of drawn keys. Strip and picker share one host of 30 +
    // 200 = 230 points, so it starts at 338 and the picker begins 30 points down inside it.
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_TRUE(keys->hidden());
    EXPECT_EQ(windows.back()->frame(), CGRectMake(0, 338, 320, 230));
    EXPECT_EQ(picker->superview(), windows.back());
    EXPECT_EQ(picker->frame(), CGRectMake(0, 30, 320, 200));
    // Inside the host this is y 500 - 338 = 162, which is within the picker's 30 to 230; unlike
    // the drawn keys, the picker takes the touch.
    EXPECT_EQ(nw::hitTestScreen({160, 500}), picker);

    second->resignFirstResponder();
    EXPECT_EQ(UIWindow::windows().size(), 1u);
    EXPECT_FALSE(bar->superview());
    EXPECT_FALSE(picker->superview());
}

TEST_F(KeyboardTest, AnAccessoryToolbarLaysOutItsItemsAndPressesThemOnATap)
{
    // Guards the toolbar's items: a flexible space pushes "完成" to the right margin, a fixed
    // space keeps its width, a finger on a button presses its item, and items set anew are laid
    // out anew.
    int done = 0, cancelled = 0;
    auto bar = UIView::make<UIToolbar>(CGRectMake(0, 0, 320, 30));
    bar->items = {UIBarButtonItem::withSystemItem(UIBarButtonSystemItemFlexibleSpace, nullptr),
                  UIBarButtonItem::withTitle("完成", UIBarButtonItemStylePlain, [&](const auto&) { ++done; })};
    field->inputAccessoryView = bar;
    field->becomeFirstResponder();
    pump();
    ASSERT_EQ(bar->itemViews().size(), 2u);
    // A space has no view but keeps its place as a null entry, so an index into the views matches
    // the same index into the items.
    EXPECT_FALSE(bar->itemViews()[0]);
    auto button = std::dynamic_pointer_cast<UIButton>(bar->itemViews()[1]);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentTitle(), "完成");
    // The right margin is 12 points, so the button's right edge rests at 308.
    EXPECT_EQ(button->frame().origin.x + button->frame().size.width, 320 - 12);
    EXPECT_EQ(button->frame().size.height, 30);
    const CGFloat barTop = 568 - 246;
    nw::tapAt({button->frame().origin.x + 5, barTop + 15});
    // This second tap lands on the flexible space, so the count below must stay at 1.
    nw::tapAt({100, barTop + 15});
    EXPECT_EQ(done, 1);

    bar->items = {UIBarButtonItem::withSystemItem(UIBarButtonSystemItemFixedSpace, nullptr),
                  UIBarButtonItem::withTitle("取消", UIBarButtonItemStylePlain, [&](const auto&) { ++cancelled; })};
    // The width changes after the items were assigned, so a layout is requested before the pump
    // that carries it out.
    bar->items[0]->width = 40;
    bar->setNeedsLayout();
    pump();
    ASSERT_EQ(bar->itemViews().size(), 2u);
    EXPECT_FALSE(button->superview());
    ASSERT_TRUE(bar->itemViews()[1]);
    // The left margin of 12 and the fixed space of 40 put the button at 52, and the tap below
    // lands 5 points inside it.
    EXPECT_EQ(bar->itemViews()[1]->frame().origin.x, 12 + 40);
    nw::tapAt({12 + 40 + 5, barTop + 15});
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(done, 1);
}

TEST_F(KeyboardTest, TheKeysUnderAnAccessoryStripShowTheLabelsOfTheInputsKeyboard)
{
    // Guards the keys drawn under an accessory strip: they were rows of blank keys whatever the
    // input; a phone field shows a pad of digits, a text input the letters.
    struct Case {
        UIKeyboardType type;
        bool textView;
        std::vector<std::string> firstKeys;
        std::string lastKey;
        std::size_t keys;
    } cases[] = {
        {UIKeyboardTypeNumberPad, false, {"1", "2", "3", "4"}, "删除", 11},
        {UIKeyboardTypePhonePad, false, {"1", "2", "3", "4"}, "删除", 12},
        {UIKeyboardTypeDecimalPad, true, {"1", "2", "3", "4"}, "删除", 12},
        {UIKeyboardTypeDefault, false, {"q", "w", "e", "r"}, "换行", 10 + 9 + 8 + 3},
        {UIKeyboardTypeDefault, true, {"q", "w", "e", "r"}, "换行", 10 + 9 + 8 + 3},
    };
    auto bar = UIView::make(CGRectMake(0, 0, 100, 30));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.textView ? " text view" : " field"));
        // Both inputs get the same setup, so only the tap decides which one becomes active: the
        // field covers y 100 to 140 and the text view 200 to 300.
        field->keyboardType = other->keyboardType = c.type;
        field->inputAccessoryView = other->inputAccessoryView = bar;
        nw::tapAt(c.textView ? CGPointMake(150, 250) : CGPointMake(150, 120));  // the finger on the input
        pump();
        ASSERT_TRUE(nw::Keyboard::isVisible());
        auto keys = UIWindow::windows().back();
        std::vector<std::string> labels;
        for (const auto& view : keys->subviews()) {
            auto key = std::dynamic_pointer_cast<UILabel>(view);
            // The assertion stops the test before a subview that is not a label would be
            // dereferenced as null.
            ASSERT_TRUE(key);
            EXPECT_GE(key->frame().origin.y, 0);
            EXPECT_LE(CGRectGetMaxY(key->frame()), keys->frame().size.height);
            EXPECT_LE(CGRectGetMaxX(key->frame()), keys->frame().size.width);
            labels.push_back(key->text());
        }
        ASSERT_EQ(labels.size(), c.keys);
        EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 4), c.firstKeys);
        EXPECT_EQ(labels.back(), c.lastKey);
        (c.textView ? static_cast<UIResponder&>(*other) : static_cast<UIResponder&>(*field)).resignFirstResponder();
        // The input has given up the focus, so the next case starts from a tap on an inactive
        // input.
        pump();
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
