// The reader as a member meets it: a real book (made by the stand-in's book script) opens on its
// first page, the bars hide one second later on the virtual clock, a drag turns into the next
// chapter while a short one is cancelled and moves nothing, a tap in the middle brings the bars
// back, and back hands the reading time over. A book that cannot be opened keeps its message.
#include <filesystem>
#include <string>

#include "platform/ui/touch.hpp"
#include "reader/book/epub_parser.hpp"
#include "reader/viewer/epub_page_view_controller.hpp"
#include "reader/viewer/epub_read_main_view_controller.hpp"
#include "tests/reader/test_books.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class ReaderScreenTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        makeTestBooks(scratch() / "books");
    }
    std::shared_ptr<EPUBReadMainViewController> openReader(const std::string& book)
    {
        auto reader = UIViewController::make<EPUBReadMainViewController>();
        reader->epubParser = parser;
        reader->fileInfo = {{"fileFullPath", (scratch() / "books" / book).string()}, {"fileTotalReadingTime", 100}};
        reader->epubReadBackBlock = [this](const Json& info) { handedBack = info; };
        window->setRootViewController(reader);
        pump();
        advance(0.5);
        pump();
        return reader;
    }
    std::shared_ptr<EPUBPageViewController> shownPage(const EPUBReadMainViewController& reader)
    {
        if (!reader.pageViewController || reader.pageViewController->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<EPUBPageViewController>(reader.pageViewController->viewControllers().front());
    }
    void settle() { pumpAndAdvance(5, 0.4); }

    std::shared_ptr<EPUBParser> parser = std::make_shared<EPUBParser>();
    Json handedBack;
};

TEST_F(ReaderScreenTest, OpensHidesTheBarsTurnsByDragsAndHandsBackTheTime)
{
    auto reader = openReader("serial.epub");
    auto page = shownPage(*reader);
    ASSERT_TRUE(page);
    pump();
    EXPECT_TRUE(page->isLaidOut());
    EXPECT_EQ(page->pageStatusLabel->text(), "1 / " + std::to_string(reader->pageCountOfChapter(0)));
    EXPECT_EQ(page->titleLabel->text(), "第一章 春汛");
    EXPECT_TRUE(reader->barsShown());
    advance(0.9);
    pump();
    EXPECT_TRUE(reader->barsShown()) << "not before a second";
    advance(0.2);
    settle();
    EXPECT_FALSE(reader->barsShown());

    // A short drag is let go early: the turn is cancelled and the position stays.
    drag(CGPointMake(200, 300), CGPointMake(180, 300));
    settle();
    EXPECT_EQ(shownPage(*reader), page);
    EXPECT_EQ(reader->currentPageRefIndex, 0);

    // Long drags turn forward through chapter 1 into chapter 2.
    const auto pagesOfFirst = reader->pageCountOfChapter(0);
    for (std::int64_t n = 0; n < pagesOfFirst; ++n) {
        drag(CGPointMake(280, 300), CGPointMake(40, 300));
        settle();
    }
    ASSERT_TRUE(shownPage(*reader));
    EXPECT_EQ(shownPage(*reader)->pageRefIndex, 1);
    EXPECT_EQ(reader->currentPageRefIndex, 1);
    EXPECT_EQ(reader->currentOffYIndexInPage, 0);
    EXPECT_GT(reader->pageCountOfChapter(1), 1) << "the long chapter";
    EXPECT_EQ(shownPage(*reader)->titleLabel->text(), "第二章 夏夜");

    // A tap in the middle brings the bars back; one 30 points in does not.
    tapAt(CGPointMake(30, 300));
    settle();
    EXPECT_FALSE(reader->barsShown());
    tapAt(CGPointMake(160, 300));
    settle();
    EXPECT_TRUE(reader->barsShown());

    tapView(reader->btnBack);
    advance(1.0);
    settle();
    ASSERT_TRUE(handedBack.is_object());
    EXPECT_GT(std::stod(handedBack["fileTotalReadingTime"].get<std::string>()), 100.0);
}

TEST_F(ReaderScreenTest, ABookThatCannotBeOpenedKeepsItsMessageAndBack)
{
    for (const char* book : {"notzip.epub", "slip.epub", "nofullpath.epub", "entities.epub"}) {
        handedBack = Json();
        auto reader = openReader(book);
        settle();
        EXPECT_TRUE(reader->openFailed()) << book;
        EXPECT_FALSE(reader->pageViewController) << book;
        ASSERT_TRUE(reader->m_msg) << book;
        EXPECT_EQ(reader->m_msg->labelText(), "文件open失败") << book;
        EXPECT_TRUE(reader->barsShown()) << book;
        tapView(reader->btnBack);
        advance(1.0);
        settle();
        EXPECT_TRUE(handedBack.is_object()) << book;
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
