/*
 * Drives a text field and a search bar inside a test window and checks the text, the caret and the
 * order of callbacks. Typed input passes through a delegate that logs each requested change and
 * then accepts or refuses it by length, while an observer collects the names of the notifications
 * the field sends. Tests compare these records with what the field holds. The base fixture must be
 * set up first, because the field is added to its window.
 */
#include "platform/ui/text_field.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/notification_center.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/search_bar.hpp"
#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

using nw::test::UiTest;

// Limits the text to `limit` UTF-16 units, the way the client's forms do.
struct LimitDelegate : UITextFieldDelegate {
    std::size_t limit = 5;
    std::vector<std::string> log;
    bool allowBegin = true;
    bool shouldChangeCharactersInRange(UITextField& field, NSRange range, const std::string& text) override
    {
        // Logged before the verdict, so a refused change is recorded too and can be the last
        // entry.
        log.push_back("change " + std::to_string(range.location) + "," + std::to_string(range.length) + " '" + text + "'");
        // This is the length the text would have after the edit. With five units held and 'x'
        // typed at the end, 5 - 0 + 1 = 6 exceeds 5 and the change is refused. The sum is
        // unsigned, so the range must lie within the current text.
        return nw::length(field.text()) - range.length + nw::length(text) <= limit;
    }
    bool textFieldShouldBeginEditing(UITextField&) override { return allowBegin; }
    void textFieldDidBeginEditing(UITextField&) override { log.push_back("didBegin"); }
    void textFieldDidEndEditing(UITextField&) override { log.push_back("didEnd"); }
    bool textFieldShouldReturn(UITextField& field) override
    {
        log.push_back("return");
        // Giving up focus inside the callback puts "didEnd" in the log after "return".
        field.resignFirstResponder();
        return true;
    }
};

class TextFieldTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        field = UIView::make<UITextField>(CGRectMake(10, 100, 300, 40));
        field->setDelegate(delegate);
        window->addSubview(field);
        // The callback keeps only notifications whose object is this test's field, so other
        // senders do not reach the list.
        NSNotificationCenter::defaultCenter().addObserver(this, [this](const NSNotification& n) {
            if (n.object == field.get()) notes.push_back(n.name);
        }, "");
    }
    void TearDown() override
    {
        // The callback captures this fixture, so it has to be unregistered before the fixture is
        // destroyed.
        NSNotificationCenter::defaultCenter().removeObserver(this);
        UiTest::TearDown();
    }

    std::shared_ptr<UITextField> field;
    std::shared_ptr<LimitDelegate> delegate = std::make_shared<LimitDelegate>();
    std::vector<std::string> notes;
};

TEST_F(TextFieldTest, ShouldChangeCharactersVetoesTyping)
{
    int changed = 0;
    field->addTarget(nullptr, "changed", [&](const auto&) { ++changed; }, UIControlEventEditingChanged);
    ASSERT_TRUE(field->becomeFirstResponder());
    field->typeText("abc😀x");  // the emoji counts two units: 'x' would make six
    EXPECT_EQ(field->text(), "abc😀");
    EXPECT_EQ(changed, 4);
    EXPECT_EQ(delegate->log.back(), "change 5,0 'x'");
    std::size_t changes = std::count(notes.begin(), notes.end(), UITextFieldTextDidChangeNotification);
    EXPECT_EQ(changes, 4u);

    EXPECT_TRUE(field->deleteBackward());
    EXPECT_EQ(field->text(), "abc") << "one delete removes the whole emoji";
    // The emoji fills units 3 and 4, so the delete asks for a range of two units at 3, not one.
    EXPECT_EQ(delegate->log.back(), "change 3,2 ''");
    // Selects the "b", which the insertion replaces: 3 - 1 + 2 = 4 units fit the limit, and the
    // caret ends behind the new text at 1 + 2 = 3.
    field->setSelectedRange({1, 1});
    field->insertText("XY");
    EXPECT_EQ(field->text(), "aXYc");
    EXPECT_EQ(field->selectedRange(), NSMakeRange(3, 0));
}

TEST_F(TextFieldTest, SettingTextInCodePostsNothingAndTypingNeedsEditing)
{
    field->setText("hello");
    EXPECT_TRUE(notes.empty());
    EXPECT_TRUE(delegate->log.empty());
    EXPECT_FALSE(field->insertText("!")) << "not editing";
    EXPECT_EQ(field->text(), "hello");

    delegate->allowBegin = false;
    EXPECT_FALSE(field->becomeFirstResponder());
    EXPECT_FALSE(field->isEditing());
}

TEST_F(TextFieldTest, EditingEventsReturnAndClearButton)
{
    std::vector<std::string> events;
    field->addTarget(nullptr, "begin", [&](const auto&) { events.push_back("begin"); }, UIControlEventEditingDidBegin);
    field->addTarget(nullptr, "end", [&](const auto&) { events.push_back("end"); }, UIControlEventEditingDidEnd);
    field->clearButtonMode = UITextFieldViewModeWhileEditing;
    nw::tapView(field);
    EXPECT_TRUE(field->isFirstResponder());
    field->typeText("ab");
    EXPECT_TRUE(field->clearButtonShown());
    // Clearing counts as an edit and accounts for the third change notification in the list below,
    // after those for "a" and "b".
    EXPECT_TRUE(field->tapClearButton());
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->pressReturn());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "end"}));
    std::vector<std::string> expected{UITextFieldTextDidBeginEditingNotification, UITextFieldTextDidChangeNotification,
                                      UITextFieldTextDidChangeNotification, UITextFieldTextDidChangeNotification,
                                      UITextFieldTextDidEndEditingNotification};
    EXPECT_EQ(notes, expected);
    EXPECT_EQ(delegate->log.front(), "didBegin");
    EXPECT_EQ(delegate->log.back(), "didEnd");
}

TEST_F(TextFieldTest, LeftViewFollowsItsModeAndTheOverridableRect)
{
    struct Inset : UITextField {
        CGRect leftViewRectForBounds(CGRect bounds) const override
        {
            CGRect r = UITextField::leftViewRectForBounds(bounds);
            // Only x is moved; the base result already centres the 20-point view in the 40-point
            // height, hence y = 10 in the frame checked below.
            r.origin.x += 10;
            return r;
        }
    };
    auto inset = UIView::make<Inset>(CGRectMake(0, 0, 200, 40));
    inset->setLeftView(UIView::make(CGRectMake(0, 0, 20, 20)));
    inset->layoutIfNeeded();
    EXPECT_TRUE(inset->leftView()->hidden()) << "mode never";
    inset->leftViewMode = UITextFieldViewModeAlways;
    inset->setNeedsLayout();
    inset->layoutIfNeeded();
    EXPECT_FALSE(inset->leftView()->hidden());
    EXPECT_EQ(inset->leftView()->frame(), CGRectMake(10, 10, 20, 20));
    // The text begins behind the shifted view: 10 of inset plus 20 of width.
    EXPECT_EQ(inset->textRectForBounds(inset->bounds()).origin.x, 30);
}

struct SearchRecorder : UISearchBarDelegate {
    std::vector<std::string> log;
    void searchBarTextDidBeginEditing(UISearchBar&) override { log.push_back("begin"); }
    void textDidChange(UISearchBar&, const std::string& text) override { log.push_back("text " + text); }
    void searchBarSearchButtonClicked(UISearchBar&) override { log.push_back("search"); }
    void searchBarCancelButtonClicked(UISearchBar&) override { log.push_back("cancel"); }
};

TEST_F(TextFieldTest, SearchBarRelaysItsField)
{
    auto bar = UIView::make<UISearchBar>(CGRectMake(0, 20, 320, 44));
    auto recorder = std::make_shared<SearchRecorder>();
    bar->setDelegate(recorder);
    window->addSubview(bar);
    ASSERT_FALSE(bar->subviews().empty());
    auto& inner = bar->subviews().front()->subviews();
    ASSERT_GE(inner.size(), 2u);
    EXPECT_EQ(inner[0], bar->backgroundImageView());
    EXPECT_EQ(inner[1], bar->searchField());

    bar->becomeFirstResponder();
    bar->searchField()->typeText("新闻");
    bar->searchField()->pressReturn();
    bar->setShowsCancelButton(true);
    nw::tapView(bar->cancelButton());
    // Each text entry carries the whole text so far, not the character just typed.
    std::vector<std::string> expected{"begin", "text 新", "text 新闻", "search", "cancel"};
    EXPECT_EQ(recorder->log, expected);
    // Tapping cancel reports to the delegate but leaves the text in place.
    EXPECT_EQ(bar->text(), "新闻");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
