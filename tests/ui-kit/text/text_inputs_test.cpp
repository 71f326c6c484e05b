/*
 * Checks text inputs and label styling: a text view with a placeholder and link items, two other
 * ways to show a placeholder, colours, fonts and underlines on a range of a label, and a search
 * bar that works as a button or a field. The fixture fixes the text metric so that sizes can be
 * calculated. Much turns on how a text got there, as typing, setting it in code and starting or
 * ending an edit do not affect the placeholders alike.
 */
#include <gtest/gtest.h>

#include "foundation/tools/qj_tool.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"
#include "ui-kit/text/label_attributed.hpp"
#include "ui-kit/text/placeholder_text_views.hpp"
#include "ui-kit/text/qj_search_bar.hpp"
#include "ui-kit/text/qj_text_view.hpp"

namespace {
namespace NW_UNITY_ID {

class TextInputsTest : public nw::test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        useFixedTextMetric();
    }
};

// ---- QJTextView

TEST_F(TextInputsTest, PlaceholderFollowsTheText)
{
    auto input = QJTextView::make(CGRectMake(0, 0, 300, 100), "说点什么");
    window->addSubview(input);
    auto hint = input->lblPlaceHolder();
    EXPECT_EQ(hint->text(), "说点什么");
    EXPECT_EQ(input->txtView()->keyboardType, UIKeyboardTypeNumbersAndPunctuation);

    input->txtView()->becomeFirstResponder();  // editing begins on an empty view
    EXPECT_FALSE(hint->hidden());
    input->txtView()->typeText("好");
    EXPECT_TRUE(hint->hidden());
    input->txtView()->deleteBackward();
    EXPECT_FALSE(hint->hidden());

    input->setText(std::string("代码写的"));
    EXPECT_FALSE(hint->hidden());  // a text set in code leaves it as it was
    // Removing the placeholder hides the hint; a null text shows the label again and reads back as
    // an empty string.
    input->setPlaceHolder(std::nullopt);
    EXPECT_TRUE(hint->hidden());
    input->setText(std::nullopt);
    EXPECT_FALSE(hint->hidden());
    EXPECT_EQ(input->text(), "");
}

TEST_F(TextInputsTest, LinkItemsTurnBackIntoTextAndLeaveWithTheirImage)
{
    auto input = QJTextView::make(CGRectMake(0, 0, 300, 100), "");
    window->addSubview(input);
    auto inner = input->txtView();
    inner->becomeFirstResponder();
    inner->typeText("看");
    // Together these two calls leave one image character after the typed 看, and text() later gives
    // the item's words back in its place.
    input->setAttributedNormalText("#春天#");
    input->setLinkItem({QJLinkLabelItem::make(9, "#春天#")});
    ASSERT_TRUE(inner->attributedText());
    EXPECT_EQ(inner->attributedText()->utf16(), u"看\uFFFC");
    inner->setSelectedRange(NSMakeRange(2, 0));
    inner->typeText("吧");
    EXPECT_EQ(input->text(), "看#春天#吧");
    EXPECT_EQ(inner->font(), UIFont::systemFontOfSize(15));

    // The same item text again adds nothing.
    input->setLinkItem({QJLinkLabelItem::make(9, "#春天#")});
    EXPECT_EQ(input->linkItem()->size(), 1u);
    EXPECT_EQ(inner->attributedText()->utf16(), u"看\uFFFC吧");

    inner->setSelectedRange(NSMakeRange(2, 0));
    inner->deleteBackward();  // the image goes, and its item with it
    EXPECT_EQ(input->text(), "看吧");
    EXPECT_TRUE(input->linkItem()->empty());
    EXPECT_TRUE(input->itemsDict().empty());
}

TEST_F(TextInputsTest, LineSpacingAndRows)
{
    auto input = QJTextView::make(CGRectMake(0, 0, 300, 100), "");
    // The text comes first because the paragraph style is read at index 0 below, which needs a
    // character there.
    input->setText(std::string("一行"));
    input->setLineHeight(7.9);
    auto style = input->txtView()->attributedText()->attribute(NSParagraphStyleAttributeName, 0);
    ASSERT_TRUE(style);
    EXPECT_EQ(std::get<NSParagraphStyle>(*style).lineSpacing, 7);
    EXPECT_EQ(std::get<NSParagraphStyle>(*style).alignment, NSTextAlignmentJustified);

    // Row height: "大小" measured on one line, plus the spacing 7.9, cut to whole points.
    auto row = std::trunc(QJTool::sizeWithText("大小", UIFont::systemFontOfSize(15)).height + 7.9);
    // The style's spacing is cut to 7, but the row height adds the full 7.9 and cuts the sum. Rows
    // are the content height divided by that, rounded down: one point short of two rows gives 1,
    // one point short of one row gives 0.
    input->setContentSize({300, 2 * row - 1});
    EXPECT_EQ(input->rowNumber(), 1);
    input->setContentSize({300, 2 * row});
    EXPECT_EQ(input->rowNumber(), 2);
    input->setContentSize({300, row - 1});
    EXPECT_EQ(input->rowNumber(), 0);

    // A negative width is ignored and leaves the 2 in place, while 0 is valid and removes the
    // border.
    input->setBorderWidth(2);
    input->setBorderWidth(-1);
    EXPECT_EQ(input->txtView()->layer()->borderWidth, 2);
    input->setBorderWidth(0);
    EXPECT_EQ(input->txtView()->layer()->borderWidth, 0);
}

// ---- placeholder text views

TEST_F(TextInputsTest, CustomTextViewHintAndPlaceholderOverlay)
{
    auto view = UIView::make<CustomTextView>(CGRectMake(0, 0, 100, 100));
    window->addSubview(view);
    view->setPlacehoder("一段很长很长很长很长的提示文字");
    view->layoutIfNeeded();
    auto hint = view->placehoderLabel();
    EXPECT_FALSE(hint->hidden());
    // 14 points per character in 90 points: wrapped over several lines.
    EXPECT_EQ(hint->frame().origin, (CGPoint{5, 8}));
    // The width is 100 less 5 on either side. The 15 characters fit 6 to a line at 14 points, so
    // they take 3 lines, more than the 2 the check below asks for.
    EXPECT_EQ(hint->frame().size.width, 90);
    EXPECT_GT(hint->frame().size.height, 14 * 1.193 * 2);
    view->becomeFirstResponder();
    view->typeText("a");
    EXPECT_TRUE(hint->hidden());
    view->deleteBackward();
    EXPECT_FALSE(hint->hidden());
    // Here a text set in code does switch the hint, unlike in QJTextView.
    view->setText("b");
    EXPECT_TRUE(hint->hidden());
    view->setText("");
    EXPECT_FALSE(hint->hidden());

    auto plain = UIView::make<UITextView>(CGRectMake(0, 100, 100, 100));
    window->addSubview(plain);
    UITextView_PlaceHolder::addPlaceHolder(*plain, "第一");
    // A second call changes nothing: the text view keeps its first overlay.
    UITextView_PlaceHolder::addPlaceHolder(*plain, "第二");
    auto overlay = UITextView_PlaceHolder::placeHolderTextView(*plain);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->text(), "第一");
    EXPECT_FALSE(overlay->hidden());
    // This overlay goes by editing, not by typing: it hides when editing begins, even on an empty
    // view, and is judged again when editing ends. With x in the view it stays hidden, and after
    // the clearing it takes another begin and end to return.
    plain->becomeFirstResponder();
    EXPECT_TRUE(overlay->hidden());
    plain->typeText("x");
    plain->resignFirstResponder();
    EXPECT_TRUE(overlay->hidden());
    plain->setText("");  // clearing in code does not bring it back
    EXPECT_TRUE(overlay->hidden());
    plain->becomeFirstResponder();
    plain->resignFirstResponder();
    EXPECT_FALSE(overlay->hidden());
}

// ---- label range styling

TEST_F(TextInputsTest, LabelRangeStyling)
{
    auto label = UIView::make<UILabel>();
    label->setText("合计金额¥9");
    // The numbers are start and length: 0 and 3 colour positions 0 to 2, and 4 and 2 below colour
    // 4 and 5.
    UILabel_Attributed::setColor(*label, UIColor::redColor(), 0, 3);
    auto colour = [&](std::size_t i) { return label->attributedText()->attribute(NSForegroundColorAttributeName, i); };
    EXPECT_EQ(std::get<UIColor>(*colour(2)), UIColor::redColor());
    EXPECT_FALSE(colour(3));
    UILabel_Attributed::setColor(*label, UIColor::blueColor(), 4, 2);
    EXPECT_FALSE(colour(0));  // the second call drops the first styling
    EXPECT_EQ(std::get<UIColor>(*colour(5)), UIColor::blueColor());

    // A range past a short text is cut to it.
    label->setText("短");
    UILabel_Attributed::setColor(*label, UIColor::redColor(), 0, 3);
    EXPECT_EQ(std::get<UIColor>(*colour(0)), UIColor::redColor());
    UILabel_Attributed::setColor(*label, UIColor::redColor(), 5, 3);
    EXPECT_EQ(label->attributedText()->string(), "短");

    struct Case {
        std::int64_t index, length;
        bool applied;
    };
    // Unlike setColor, setStyle_fromIndex refuses a range that does not fit instead of cutting it.
    // With six characters, 4 + 3 = 7 is too long and 4 + 2 = 6 just fits; a start of 6 is refused
    // even with length 0.
    const Case cases[] = {{-1, 1, false}, {6, 0, false}, {7, 0, false}, {4, 3, false}, {4, 2, true}, {0, 6, true}};
    for (const auto& c : cases) {
        // Setting the text drops earlier styling, so attributedText has a value only if the call
        // below applied its own.
        label->setText("abcdef");
        UILabel_Attributed::setStyle_fromIndex(*label, NSUnderlineStyleSingle, c.index, c.length);
        EXPECT_EQ(label->attributedText().has_value(), c.applied) << c.index << "+" << c.length;
    }
    label->setText("abcdef");
    UILabel_Attributed::setFont_fromIndex(*label, UIFont::boldSystemFontOfSize(20), 1, 2);
    EXPECT_EQ(std::get<UIFont>(*label->attributedText()->attribute(kCTFontAttributeName, 1)).pointSize(), 20);
    label->setText("");
    // With an empty text, start 0 and length 0 are accepted although the start equals the text's
    // length.
    UILabel_Attributed::setColor_fromIndex(*label, UIColor::redColor(), 0, 0);
    EXPECT_TRUE(label->attributedText().has_value());
}

// ---- search bar

struct SearchListener : QJSearchBarDelegate {
    std::vector<std::string> events;
    void didClicked(QJSearchBar&, const std::string& text) override { events.push_back("clicked:" + text); }
    void willDoSearch(QJSearchBar&, const std::string& text) override { events.push_back("will:" + text); }
    void doSearch(QJSearchBar&, const std::string& text) override { events.push_back("search:" + text); }
};

TEST_F(TextInputsTest, SearchBarAsButtonAndAsField)
{
    auto bar = QJSearchBar::make(CGRectMake(12, 5, 300, 40), "", 3);
    auto listener = std::make_shared<SearchListener>();
    bar->setDelegate(listener);
    auto holder = UIView::make(CGRectMake(0, 100, 320, 40));
    window->addSubview(holder);
    holder->addSubview(bar);
    // The bar moves to its parent's corner, and the origin it was made with becomes a margin round
    // the field: 300 - 2 x 12 = 276 wide and 40 - 2 x 5 = 30 high, with a radius of half that
    // height.
    EXPECT_EQ(bar->frame(), CGRectMake(0, 0, 300, 40));
    auto field = bar->txtField();
    EXPECT_EQ(field->frame(), CGRectMake(12, 5, 276, 30));
    EXPECT_EQ(field->layer()->cornerRadius, 15);
    EXPECT_EQ(field->font.pointSize(), 15);
    // The qualified call gets the base class's rectangle, so the check isolates the shift of 3
    // that was passed to make.
    EXPECT_EQ(field->leftViewRectForBounds(field->bounds()).origin.x,
              field->UITextField::leftViewRectForBounds(field->bounds()).origin.x + 3);
    for (const auto& view : bar->subviews().front()->subviews()) {
        EXPECT_FALSE(std::dynamic_pointer_cast<UIImageView>(view));
        EXPECT_NE(view, bar->UISearchBar::searchField());
    }

    // The holder starts at y 100, so in the bar these points are (150, 20), inside the field, and
    // (5, 2), left of it and above it.
    nw::tapAt({150, 120});  // on the disabled field
    nw::tapAt({5, 102});    // on the margin
    EXPECT_EQ(listener->events, (std::vector<std::string>{"clicked:", "clicked:"}));
    EXPECT_FALSE(field->isEditing());

    listener->events.clear();
    // Once enabled, a tap starts editing instead of reporting a click. willDoSearch comes once,
    // ahead of the first search, and Return searches even with an empty text.
    bar->setEnabled(true);
    nw::tapAt({150, 120});
    EXPECT_TRUE(field->isEditing());
    field->pressReturn();
    field->typeText("新闻");
    field->pressReturn();
    EXPECT_EQ(listener->events, (std::vector<std::string>{"will:", "search:", "search:新闻"}));

    // A delegate that answers nothing: nothing fails.
    bar->setDelegate(std::make_shared<QJSearchBarDelegate>());
    field->pressReturn();

    // The font size depends on the screen in use when the bar is made: 17 here, 15 above. The
    // profile changes last, so the earlier checks keep the default one.
    UIScreen::setProfile(nw::ScreenProfile::phone55Zoomed());
    EXPECT_EQ(QJSearchBar::make(CGRectMake(12, 5, 300, 40))->txtField()->font.pointSize(), 17);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
