// A note as a reader takes one: a finger held on the page's text selects its sentence and brings
// the edit menu with "加入笔记"; choosing it stores the note for the chapter, the pages are rebuilt,
// and the note's text is drawn on a yellow background; the bars do not toggle for the long press.
// The mark comes back whenever a page of the chapter loads again, also in a paragraph that holds
// the marks of a search.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/file_manager.hpp"
#include "platform/graphics/resources.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/menu.hpp"
#include "platform/ui/render.hpp"
#include "platform/ui/touch.hpp"
#include "reader/book/epub_parser.hpp"
#include "reader/viewer/epub_page_search_text_view_controller.hpp"
#include "reader/viewer/epub_page_view_controller.hpp"
#include "reader/viewer/epub_page_web_view.hpp"
#include "reader/viewer/epub_read_main_view_controller.hpp"
#include "tests/reader/test_books.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class ReaderNoteTest : public UiTest {
protected:
    void settle() { pumpAndAdvance(5, 0.4); }
    std::shared_ptr<EPUBPageViewController> shownPage() const
    {
        if (!reader->pageViewController || reader->pageViewController->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<EPUBPageViewController>(reader->pageViewController->viewControllers().front());
    }
    // The first text box of the shown page below its title, in screen points.
    std::optional<CGRect> firstParagraph() const
    {
        auto page = shownPage();
        if (!page || !page->pageWebView->pageLayout()) return std::nullopt;
        for (const auto& box : page->pageWebView->pageLayout()->boxes)
            if (box.kind == LayoutBox::Kind::Text && box.node && box.node->name == "p")
                return page->pageWebView->convertRectToView(box.rect, nullptr);
        return std::nullopt;
    }

    // The text of the shown page drawn on yellow, in page order.
    std::string markedText() const
    {
        auto page = shownPage();
        if (!page || !page->pageWebView->pageLayout()) return "";
        std::string marked;
        for (const auto& box : page->pageWebView->pageLayout()->boxes)
            for (const auto& span : box.spans)
                if (span.background == "yellow") marked += box.text.substr(span.start, span.end - span.start);
        return marked;
    }
    // The paragraph of the shown page that holds `text`, in screen points.
    std::optional<CGRect> paragraphHolding(const std::string& text) const
    {
        auto page = shownPage();
        if (!page || !page->pageWebView->pageLayout()) return std::nullopt;
        for (const auto& box : page->pageWebView->pageLayout()->boxes)
            if (box.kind == LayoutBox::Kind::Text && box.node && box.node->name == "p" &&
                box.text.find(text) != std::string::npos)
                return page->pageWebView->convertRectToView(box.rect, nullptr);
        return std::nullopt;
    }
    // Holds a finger on `at` and picks 加入笔记 in the menu that comes; the sentence selected.
    std::string noteAt(CGPoint at)
    {
        Finger finger(at);
        advance(1.0);
        pump();
        finger.lift();
        settle();
        const std::string sentence = shownPage()->pageWebView->selectedText();
        std::shared_ptr<UIButton> addNote;
        if (auto menu = UIMenuController::sharedMenuController()->menuView())
            for (const auto& view : menu->subviews())
                if (auto button = std::dynamic_pointer_cast<UIButton>(view);
                    button && button->currentTitle() == "加入笔记")
                    addNote = button;
        EXPECT_TRUE(addNote);
        if (addNote) tapView(addNote);
        settle();
        return sentence;
    }
    // Turns pages forward until chapter `chapter` shows, or backward with `back`.
    void turnTo(std::int64_t chapter, bool back = false)
    {
        for (int turn = 0; turn < 12 && shownPage() && shownPage()->pageRefIndex != chapter; ++turn) {
            if (back)
                drag(CGPointMake(40, 300), CGPointMake(280, 300));
            else
                drag(CGPointMake(280, 300), CGPointMake(40, 300));
            settle();
        }
    }

    // The reader over the serial test book, its first page shown.
    void openSerial()
    {
        makeTestBooks(scratch() / "books");
        // The marking script and the themes are the app's own resources.
        NSBundle::mainBundle().setResourcePath(defaultResourcesRoot());
        parser = std::make_shared<EPUBParser>();
        reader = UIViewController::make<EPUBReadMainViewController>();
        reader->epubParser = parser;
        reader->fileInfo = {{"fileFullPath", (scratch() / "books" / "serial.epub").string()}};
        window->setRootViewController(reader);
        pump();
        advance(0.5);
        settle();
    }

    // The reader holds its parser weakly: the test keeps it.
    std::shared_ptr<EPUBParser> parser;
    std::shared_ptr<EPUBReadMainViewController> reader;
};

TEST_F(ReaderNoteTest, ALongPressNotesTheSentenceAndItIsMarked)
{
    openSerial();
    ASSERT_TRUE(shownPage());
    ASSERT_FALSE(reader->barsShown());
    auto paragraph = firstParagraph();
    ASSERT_TRUE(paragraph);
    const CGPoint at{paragraph->origin.x + 10, paragraph->origin.y + 8};

    Finger finger(at);
    advance(1.0);
    pump();
    finger.lift();
    settle();
    auto webView = shownPage()->pageWebView;
    const std::string sentence = webView->selectedText();
    ASSERT_FALSE(sentence.empty());
    EXPECT_NE(sentence.find("。"), std::string::npos) << sentence;
    EXPECT_FALSE(reader->barsShown()) << "a long press is no tap";
    auto menu = UIMenuController::sharedMenuController();
    ASSERT_TRUE(menu->menuView());
    std::shared_ptr<UIButton> addNote;
    for (const auto& view : menu->menuView()->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(view); button && button->currentTitle() == "加入笔记") addNote = button;
    ASSERT_TRUE(addNote);

    tapView(addNote);
    settle();
    ASSERT_EQ(reader->arrNotes.size(), 1u);
    EXPECT_EQ(reader->arrNotes[0]["NoteContent"], sentence);
    EXPECT_EQ(reader->arrNotes[0]["PageRefIndex"], "0");
    EXPECT_FALSE(menu->menuVisible());

    // The rebuilt page marks the note: its text sits in a highlight drawn yellow.
    auto page = shownPage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->isLaidOut());
    std::string marked;
    for (const auto& box : page->pageWebView->pageLayout()->boxes)
        for (const auto& span : box.spans)
            if (span.background == "yellow") marked += box.text.substr(span.start, span.end - span.start);
    EXPECT_EQ(marked, sentence);
    auto shot = snapshotView(page->pageWebView, 1);
    int yellow = 0;
    for (int y = 0; y < static_cast<int>(page->pageWebView->bounds().size.height); ++y)
        for (int x = 0; x < static_cast<int>(page->pageWebView->bounds().size.width); ++x) {
            RGBA8 p = shot->pixelAt(x, y);
            if (p[0] > 220 && p[1] > 220 && p[2] < 60) ++yellow;
        }
    EXPECT_GT(yellow, 200) << "the note is drawn marked";

    // A page of the chapter loaded again marks the note again.
    turnTo(1);
    ASSERT_EQ(shownPage()->pageRefIndex, 1);
    EXPECT_EQ(markedText(), "");
    turnTo(0, true);
    ASSERT_EQ(shownPage()->pageRefIndex, 0);
    ASSERT_EQ(shownPage()->offYIndexInPage, 0);
    EXPECT_EQ(markedText(), sentence);

    // Closed as a reader closes it (its clock stops).
    tapAt(CGPointMake(160, 300));
    settle();
    tapView(reader->btnBack);
    advance(1.0);
    settle();
}

TEST_F(ReaderNoteTest, ABookOpenedAgainInTheLaunchMarksItsNotesAndNoOtherBookDoes)
{
    // Guards notes that went with the reader: the book closed and opened again (免费阅读 again in
    // the same launch) marked none of them.
    openSerial();
    auto paragraph = firstParagraph();
    ASSERT_TRUE(paragraph);
    const std::string sentence = noteAt({paragraph->origin.x + 10, paragraph->origin.y + 8});
    ASSERT_FALSE(sentence.empty());
    ASSERT_EQ(markedText(), sentence);
    auto close = [&] {
        tapAt(CGPointMake(160, 300));
        settle();
        tapView(reader->btnBack);
        advance(1.0);
        settle();
    };
    close();

    openSerial();
    ASSERT_TRUE(shownPage());
    ASSERT_EQ(shownPage()->pageRefIndex, 0);
    EXPECT_EQ(reader->arrNotes.size(), 1u);
    EXPECT_EQ(markedText(), sentence) << "the note of the launch is marked again";
    close();

    // Another book opened in the same launch has no notes of this one.
    reader = UIViewController::make<EPUBReadMainViewController>();
    reader->epubParser = parser;
    reader->fileInfo = {{"fileFullPath", (scratch() / "books" / "collection.epub").string()}};
    window->setRootViewController(reader);
    pump();
    advance(0.5);
    settle();
    ASSERT_TRUE(shownPage());
    EXPECT_TRUE(reader->arrNotes.empty());
    EXPECT_EQ(markedText(), "");
    close();
}

TEST_F(ReaderNoteTest, ANoteInAParagraphWithSearchMarksIsMarkedWholeAndAgain)
{
    // Guards a note marked only where its paragraph holds no element: here the search's mark of
    // "阿婆" sits in the paragraph, and the note of its sentence was left unmarked.
    openSerial();
    reader->btnClick(205);
    settle();
    auto search = std::dynamic_pointer_cast<EPUBPageSearchTextViewController>(reader->presentedViewController());
    ASSERT_TRUE(search);
    search->searchBar->setText("阿婆");
    search->searchBarSearchButtonClicked(*search->searchBar);
    ASSERT_TRUE(pumpUntil([&] { return !search->isSearching(); }, 20.0));
    search->didSelectRowAtIndexPath(*search->tableView, NSIndexPath::indexPathForRow(0, 0));
    search.reset();
    settle();
    ASSERT_TRUE(shownPage());
    ASSERT_EQ(shownPage()->pageRefIndex, 0);
    EXPECT_EQ(markedText(), "阿婆") << "the search's mark";

    auto paragraph = paragraphHolding("阿婆");
    ASSERT_TRUE(paragraph);
    const std::string sentence = noteAt({paragraph->origin.x + 60, paragraph->origin.y + 8});
    EXPECT_EQ(sentence, "阿婆一早就把竹篮挂在门楣上，说是等水退了，要去对岸的集市换些新茶。");
    ASSERT_EQ(reader->arrNotes.size(), 1u);
    EXPECT_EQ(markedText(), sentence) << "the note marked beside the search's mark";

    turnTo(1);
    ASSERT_EQ(shownPage()->pageRefIndex, 1);
    turnTo(0, true);
    ASSERT_EQ(shownPage()->pageRefIndex, 0);
    EXPECT_EQ(markedText(), sentence) << "and again when the chapter loads again";

    tapAt(CGPointMake(160, 300));
    settle();
    tapView(reader->btnBack);
    advance(1.0);
    settle();
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
