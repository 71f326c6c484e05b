/*
 * Checks the emoji list, the emoji keyboard, the rich input and the conversion between codes and
 * pictures. Apart from the shipped-list test, the tests call useList first, which writes a small
 * list with pictures into a scratch folder and points the shared resources there, so what is made
 * afterwards reads that list. SetUp remembers the real root and TearDown puts it back, because the
 * resources object is shared with other tests.
 */
#include "ui-kit/text/emoji.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/graphics/image.hpp"
#include "platform/graphics/resources.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

// A resources root of the test's own: an emoji list of `count` codes ("/:e00", "/:e01", ...) whose
// pictures exist, except that of the code `missing`.
class EmojiTest : public nw::test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        useFixedTextMetric();
        savedRoot_ = nw::Resources::shared().root();
        // Looked up while the shipped root is still in use; useList copies this one picture under
        // the names of its own list.
        sample_ = nw::Resources::shared().pathForResource("Expression.bundle/face_01@2x", "png");
    }
    void TearDown() override
    {
        nw::Resources::shared().setRoot(savedRoot_);
        UiTest::TearDown();
    }

    static std::string code(int i)
    {
        char text[16];
        // %02d pads to two digits but does not cut: 7 gives /:e07 and 109 gives /:e109. The buffer
        // of 16 holds the prefix of 3, the longest int of 11 characters and the end mark.
        std::snprintf(text, sizeof text, "/:e%02d", i);
        return text;
    }

    void useList(int count, int missing = -1)
    {
        auto root = scratch() / "resources";
        std::filesystem::create_directories(root / "Expression.bundle");
        std::ofstream list(root / "Expression.plist");
        list << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
        for (int i = count - 1; i >= 0; --i) {  // written out of order: the keyboard sorts
            list << "<key>" << code(i) << "</key><string>p" << i << "</string>\n";
            if (i != missing && sample_)
                std::filesystem::copy_file(*sample_, root / "Expression.bundle" / ("p" + std::to_string(i) + "@2x.png"),
                                           std::filesystem::copy_options::overwrite_existing);
        }
        list << "</dict></plist>\n";
        // Closing writes out what the stream still buffers, so the list is complete before the new
        // root makes it readable.
        list.close();
        nw::Resources::shared().setRoot(root);
    }

    std::shared_ptr<FaceKeyboardView> keyboard()
    {
        auto view = UIView::make<FaceKeyboardView>(CGRectMake(0, 0, 160, 142));
        view->setFaceBlock([this](const std::string& c) { tapped.push_back(c); });
        window->addSubview(view);
        // The grid is built by a layout pass, so one is forced here before the test looks for the
        // buttons.
        view->layoutIfNeeded();
        return view;
    }

    std::vector<std::string> tapped;

private:
    std::filesystem::path savedRoot_;
    std::optional<std::filesystem::path> sample_;
};

TEST_F(EmojiTest, TheShippedListIsReadable)
{
    auto list = nw::emoji::loadList();
    // Stop on an empty list, with which the loop below would check nothing and pass.
    ASSERT_FALSE(list.empty());
    for (const auto& [c, picture] : list) {
        EXPECT_TRUE(nw::emoji::isEmojiCode(c, list)) << c;
        EXPECT_TRUE(UIImage::imageNamed(std::string("Expression.bundle/") + picture)) << picture;
    }
}

TEST_F(EmojiTest, GridPagesRowByRowAndReportsCodes)
{
    useList(30, 22);
    auto view = keyboard();
    ASSERT_EQ(view->faceUTFArr.size(), 30u);
    EXPECT_EQ(view->faceUTFArr.front(), code(0));
    EXPECT_EQ(view->faceArr.front(), "p0");
    auto scroll = view->faceScorllView;
    EXPECT_EQ(scroll->frame(), CGRectMake(10, 10, 140, 220));
    EXPECT_EQ(scroll->contentSize(), (CGSize{700, 220}));

    // Buttons are tagged 1000 plus their index in the sorted list. A page is 140 wide, with 3 rows
    // of 7 buttons of 20 x 44. Index 20 is row 2, column 6, so x is 120 and y is 88; index 21
    // opens the next page at x 140.
    auto button = [&](long i) { return std::static_pointer_cast<UIButton>(scroll->viewWithTag(1000 + i)); };
    EXPECT_EQ(button(8)->frame(), CGRectMake(20, 44, 20, 44));     // row 1, column 1
    EXPECT_EQ(button(20)->frame(), CGRectMake(120, 88, 20, 44));   // last of page 0
    EXPECT_EQ(button(21)->frame(), CGRectMake(140, 0, 20, 44));    // first of page 1
    EXPECT_TRUE(button(21)->currentImage());
    EXPECT_FALSE(button(22)->currentImage());  // its picture is missing...
    button(22)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    button(3)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(tapped, (std::vector<std::string>{code(22), code(3)}));  // ...it still reports its code

    // A layout pass rebuilds the grid in place of the old one.
    view->setNeedsLayout();
    view->layoutIfNeeded();
    // `scroll` still holds the old grid, so the new one cannot have the same address by chance.
    EXPECT_NE(view->faceScorllView, scroll);
    EXPECT_EQ(std::count_if(view->subviews().begin(), view->subviews().end(),
                            [](const auto& v) { return std::dynamic_pointer_cast<UIScrollView>(v) != nullptr; }),
              1);
}

TEST_F(EmojiTest, EveryEmojiOfALongListHasAPlace)
{
    useList(110);
    auto view = keyboard();
    auto scroll = view->faceScorllView;
    // At 21 codes a page, 5 pages hold 105, so 110 codes need a sixth. Index 109 is the fifth
    // button there and ends at 5 x 140 + 5 x 20 = 800, within the 840.
    EXPECT_EQ(scroll->contentSize().width, 6 * 140);
    auto last = scroll->viewWithTag(1000 + 109);
    ASSERT_TRUE(last);
    EXPECT_LE(CGRectGetMaxX(last->frame()), scroll->contentSize().width);
}

TEST_F(EmojiTest, RichTextPutsPicturesAtTheCaretAndGivesCodesBack)
{
    useList(3);
    auto input = UIView::make<RichInputTextView>(CGRectMake(0, 0, 200, 100));
    window->addSubview(input);
    input->setPlacehoder("请输入内容");
    EXPECT_FALSE(input->placehoderLabel()->hidden());
    input->becomeFirstResponder();
    input->typeText("早上好");

    // An insertion takes one character in the text, however long its code is, so the caret moves
    // on by 1: 0 to 1, 3 to 4, 5 to 6.
    input->setSelectedRange(NSMakeRange(0, 0));
    input->appendRichText(code(0));  // start
    EXPECT_EQ(input->selectedRange().location, 1u);
    input->setSelectedRange(NSMakeRange(3, 0));
    input->appendRichText(code(1));  // middle
    EXPECT_EQ(input->selectedRange().location, 4u);
    input->setSelectedRange(NSMakeRange(5, 0));
    input->appendRichText("#话题#");  // end, a text that is not an emoji
    EXPECT_EQ(input->selectedRange().location, 6u);
    EXPECT_TRUE(input->placehoderLabel()->hidden());

    const auto& text = *input->attributedText();
    EXPECT_EQ(text.utf16(), u"\uFFFC早上\uFFFC好\uFFFC");
    // Size 1 is the fallback for a character without a font, so a picture inserted without the
    // input's font would show up here.
    for (std::size_t i = 0; i < text.length(); ++i) EXPECT_EQ(text.fontAt(i, UIFont::systemFontOfSize(1)), input->font());
    EXPECT_EQ(input->realText(), code(0) + "早上" + code(1) + "好#话题#");

    auto attachmentAt = [&](std::size_t i) {
        return std::get<std::shared_ptr<NSTextAttachment>>(*text.attribute(NSAttachmentAttributeName, i));
    };
    EXPECT_EQ(attachmentAt(0)->bounds, CGRectMake(0, -3, 20, 20));
    // The topic is drawn at its own size: 2 ASCII + 2 CJK characters at 14 points, one line high.
    EXPECT_EQ(attachmentAt(5)->bounds.size.width, 42);
    EXPECT_EQ(attachmentAt(5)->bounds.size.height, std::ceil(14 * 1.193));

    // The caret stands right after the second picture, so one backspace takes its whole code out
    // of the real text.
    input->setSelectedRange(NSMakeRange(4, 0));
    input->deleteBackward();
    EXPECT_EQ(input->realText(), code(0) + "早上好#话题#");
}

TEST_F(EmojiTest, PlainStringOfEmojiAttachments)
{
    useList(2);
    auto list = nw::emoji::loadList();
    auto styled = nw::emoji::attributedStringWithEmoji("看" + code(0) + "和" + code(1) + "/:zz", UIFont::systemFontOfSize(14),
                                                       UIColor::blackColor(), list);
    // /:zz looks like a code but is not in the list, so it stays plain text in both directions.
    EXPECT_EQ(styled.utf16(), u"看\uFFFC和\uFFFC/:zz");
    EXPECT_EQ(NSAttributedString_EmojiExtension::getPlainString(styled), "看" + code(0) + "和" + code(1) + "/:zz");
    EXPECT_FALSE(nw::emoji::isEmojiCode("/:zz", list));
    EXPECT_FALSE(nw::emoji::isEmojiCode("#话题#", list));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
