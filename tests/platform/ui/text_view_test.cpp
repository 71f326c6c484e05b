/*
 * Checks a text view's editing, its line breaks and its selection rectangles. Typed text passes a
 * length check in the delegate, and the fixture collects the senders of the change notification,
 * so a test can tell edits from text set in code. The layout tests rely on the text metric: a
 * fixed one makes positions computable by hand, and one test switches to the real engine to count
 * how much text it lays out.
 */
#include "platform/ui/text_view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/notification_center.hpp"
#include "platform/core/text.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

using nw::test::UiTest;

struct Limit : UITextViewDelegate {
    std::size_t limit = 200;
    int changes = 0;
    bool shouldChangeTextInRange(UITextView& view, NSRange range, const std::string& text) override
    {
        // Length after the edit: with "abcdef" in the view and the limit at 6, typing "g" gives 6
        // - 0 + 1 = 7 and is refused.
        return nw::length(view.text()) - range.length + nw::length(text) <= limit;
    }
    void textViewDidChange(UITextView&) override { ++changes; }
};

class TextViewTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        useFixedTextMetric();
        view = UIView::make<UITextView>(CGRectMake(0, 0, 110, 200));
        view->setFont(UIFont::systemFontOfSize(10));  // the fixed metric: 5 points per ASCII letter
        view->setDelegate(limit);
        window->addSubview(view);
        NSNotificationCenter::defaultCenter().addObserver(this, [this](const NSNotification& n) {
            if (n.name == UITextViewTextDidChangeNotification) senders.push_back(n.object);
        }, "");
    }
    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().removeObserver(this);
        UiTest::TearDown();
    }

    std::shared_ptr<UITextView> view;
    std::shared_ptr<Limit> limit = std::make_shared<Limit>();
    std::vector<const void*> senders;
};

TEST_F(TextViewTest, TypingGoesThroughTheDelegateAndSettingPostsNothing)
{
    view->setText("abc");
    EXPECT_TRUE(senders.empty());
    EXPECT_EQ(limit->changes, 0);
    EXPECT_FALSE(view->insertText("x")) << "not editing yet";

    ASSERT_TRUE(view->becomeFirstResponder());
    limit->limit = 6;
    view->typeText("defg");
    EXPECT_EQ(view->text(), "abcdef");
    EXPECT_EQ(limit->changes, 3);
    EXPECT_EQ(senders, (std::vector<const void*>(3, view.get())));
}

TEST_F(TextViewTest, OneDeleteRemovesAWholeAttachmentWithItsAttributes)
{
    NSMutableAttributedString text("ab");
    text.appendAttributedString(
        NSAttributedString::attributedStringWithAttachment(std::make_shared<NSTextAttachment>()));
    text.appendAttributedString(NSAttributedString("c"));
    view->setAttributedText(text);
    view->becomeFirstResponder();
    // The attachment is unit 2 of four, so the caret at 3 stands right behind it.
    view->setSelectedRange({3, 0});

    ASSERT_TRUE(view->deleteBackward());
    EXPECT_EQ(view->text(), "abc");
    EXPECT_EQ(view->selectedRange(), NSMakeRange(2, 0));
    // The attachment's attribute must go with its character; otherwise "c", which moves to index
    // 2, could carry it.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(view->attributedText()->attribute(NSAttachmentAttributeName, i));
    view->insertText("\xEF\xBF\xBC");
    EXPECT_EQ(nw::length(view->text()), 4u);
}

TEST_F(TextViewTest, SelectionRectsOnePerLineWithoutEmptyOnes)
{
    // Usable width: 110 - 2 x 5 padding = 100 points, 20 letters a line.
    view->setText("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n\nbb");  // 30 letters
    auto lines = view->lineFragmentRanges();
    ASSERT_EQ(lines.size(), 4u);
    // The 30 letters wrap as 20 and 10, and a line's range includes its newline: 10 + 1 = 11
    // units. The empty line is its newline alone.
    EXPECT_EQ(lines[0], NSMakeRange(0, 20));
    EXPECT_EQ(lines[1], NSMakeRange(20, 11));
    EXPECT_EQ(lines[2], NSMakeRange(31, 1));

    auto rects = view->selectionRectsForRange({10, 24});  // through the empty line into "bb"
    ASSERT_EQ(rects.size(), 3u) << "the empty line gives no rectangle";
    CGFloat lh = UIFont::systemFontOfSize(10).lineHeight();
    // The selection starts ten letters into the line: 5 of padding plus 10 x 5 gives 55, and the
    // other ten letters are 50 wide.
    EXPECT_EQ(rects[0].rect, CGRectMake(5 + 50, 8, 50, lh));
    EXPECT_EQ(rects[1].rect, CGRectMake(5, 8 + lh, 50, lh));
    // The empty line gives no rectangle but keeps its height, so "bb" sits three line heights
    // down.
    EXPECT_EQ(rects[2].rect, CGRectMake(5, 8 + 3 * lh, 10, lh));
    EXPECT_TRUE(view->selectionRectsForRange({30, 0}).empty());
    EXPECT_DOUBLE_EQ(view->contentSize().height, 4 * lh + 16);
}

TEST_F(TextViewTest, ATextOf100000CharactersIsLaidOutOnceForItsLinesAndSelections)
{
    // Guards a long text against measuring each line again per character (a post of 40,000
    // characters froze its detail page): the lines, the content size and the selection rectangles
    // of 100,000 characters come from one layout of the text, which the real engine counts.
    nw::setTextMetric(nw::TextMetric::real);
    std::u16string units;
    while (units.size() < 100000) units += u"塔恩威克晚报今日报道市民议事厅加装电梯的投票结果，Tarnwick 2026. ";
    // The loop can overshoot, so the text is cut to the exact count that is checked later. Every
    // character in the sentence takes one unit, so the cut splits none.
    units.resize(100000);
    // The counter runs on across layouts, so only the difference belongs to this text.
    const std::size_t before = nw::realEngineUnitsLaidOut();
    view->setText(nw::utf8(units));
    const auto lines = view->lineFragmentRanges();
    const auto rects = view->selectionRectsForRange({50000, 300});
    const auto all = view->selectionRectsForRange({0, 100000});
    EXPECT_EQ(nw::realEngineUnitsLaidOut() - before, 100000u) << "one pass over the text";

    // The lines tile the text, none wider than the view's 100 points of text.
    ASSERT_GT(lines.size(), 5000u);
    std::size_t at = 0;
    for (const auto& line : lines) {
        ASSERT_EQ(line.location, at);
        at += line.length;
    }
    EXPECT_EQ(at, 100000u);
    // The text has no line breaks of its own, so there are no empty lines and the counts match.
    ASSERT_EQ(all.size(), lines.size());
    const CGFloat lh = view->font().lineHeight();
    for (const auto& r : all) EXPECT_LE(r.rect.origin.x + r.rect.size.width, 5 + 100 + 0.01);
    EXPECT_DOUBLE_EQ(view->contentSize().height, lines.size() * lh + 16);
    // The middle selection starts on the line that holds its first character.
    std::size_t first = 0;
    while (lines[first].location + lines[first].length <= 50000) ++first;
    ASSERT_FALSE(rects.empty());
    EXPECT_DOUBLE_EQ(rects[0].rect.origin.y, 8 + first * lh);
    // A selection of neighbouring lines has one rectangle per line, so the last one lies
    // rects.size() - 1 lines below the first.
    EXPECT_DOUBLE_EQ(rects.back().rect.origin.y, 8 + (first + rects.size() - 1) * lh);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
