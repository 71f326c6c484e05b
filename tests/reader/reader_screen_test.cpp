// The reader as a member meets it: a real book (made by the stand-in's book script) opens on its
// first page, the bars hide one second later on the virtual clock, a drag turns into the next
// chapter while a short one is cancelled and moves nothing, a tap in the middle brings the bars
// back, and back hands the reading time over. A page asks no server for the book's pictures. A
// reader left without its back is freed. A book that cannot be opened keeps its message, its book
// folder goes, and whatever its buttons open, back stays on screen and works.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/ui/touch.hpp"
#include "reader/book/epub_parser.hpp"
#include "reader/viewer/epub_page_catalog_view_controller.hpp"
#include "reader/viewer/epub_page_search_text_view_controller.hpp"
#include "reader/viewer/epub_page_view_controller.hpp"
#include "reader/viewer/epub_page_web_view.hpp"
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
        makeReaderCases(scratch() / "books", scratch() / "none.png");
    }
    std::shared_ptr<EPUBReadMainViewController> openReader(const std::string& book)
    {
        return openReaderWith(Json{{"fileFullPath", (scratch() / "books" / book).string()}, {"fileTotalReadingTime", 100}});
    }
    std::shared_ptr<EPUBReadMainViewController> openReaderWith(const Json& fileInfo)
    {
        auto reader = UIViewController::make<EPUBReadMainViewController>();
        reader->epubParser = parser;
        reader->fileInfo = fileInfo;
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

TEST_F(ReaderScreenTest, APageAsksNoServerForItsPictures)
{
    // Guards a book that makes the reader fetch from a server: it ships a file at
    // OEBPS/http:/localhost:18777/colon.png and names it "http://localhost:18777/colon.png".
    auto reader = openReader("pictures.epub");
    settle();
    auto page = shownPage(*reader);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->pageWebView->stringByEvaluatingJavaScriptFromString("document.getElementsByTagName('img').length"),
              "10");
    for (const auto& request : transport().requests()) ADD_FAILURE() << "asked for " << request.url;
}

TEST_F(ReaderScreenTest, AReaderLeftWithoutItsBackIsFreed)
{
    // Guards a reader kept alive by its own page clock once another screen takes the window.
    std::weak_ptr<EPUBReadMainViewController> weakReader;
    std::weak_ptr<UIWebView> weakPage;
    {
        auto reader = openReader("pictures.epub");
        settle();
        auto page = shownPage(*reader);
        ASSERT_TRUE(page);
        weakReader = reader;
        weakPage = page->pageWebView;
    }
    window->setRootViewController(UIViewController::make<UIViewController>());
    settle();
    EXPECT_TRUE(weakReader.expired());
    EXPECT_TRUE(weakPage.expired());
}

TEST_F(ReaderScreenTest, ABookThatCannotBeOpenedKeepsItsMessageAndBack)
{
    for (const char* book : {"notzip.epub", "slip.epub", "nofullpath.epub", "entities.epub", "spine-5001.epub",
                             "catalog-5001.epub", "spine-200000.epub"}) {
        handedBack = Json();
        auto reader = openReader(book);
        settle();
        EXPECT_TRUE(reader->openFailed()) << book;
        EXPECT_FALSE(reader->pageViewController) << book;
        ASSERT_TRUE(reader->m_msg) << book;
        EXPECT_EQ(reader->m_msg->labelText(), "文件open失败") << book;
        EXPECT_TRUE(reader->barsShown()) << book;
        EXPECT_FALSE(std::filesystem::exists(reader->unzipEpubFolder)) << book << ": nothing of it is read again";
        tapView(reader->btnBack);
        advance(1.0);
        settle();
        EXPECT_TRUE(handedBack.is_object()) << book;
    }
}

TEST_F(ReaderScreenTest, WithoutPagesEveryButtonLeavesAWayBack)
{
    // Guards a reader whose bars hide behind a child screen or panel when no page is there to
    // bring them back: each route is taken with taps, then back must still be hit and close it.
    useReaderBundle(scratch() / "bundle");
    struct Route {
        const char* name;
        std::function<void(EPUBReadMainViewController&)> take;
    };
    auto closeWithItsBack = [this](EPUBReadMainViewController& reader, auto screenType) {
        using Screen = typename decltype(screenType)::type;
        auto screen = std::dynamic_pointer_cast<Screen>(reader.presentedViewController());
        ASSERT_TRUE(screen);
        tapView(screen->btnBack);
        settle();
        EXPECT_FALSE(reader.presentedViewController());
    };
    const Route routes[] = {
        {"目录 and 返回",
         [&](EPUBReadMainViewController& reader) {
             tapView(reader.btnCatalog);
             settle();
             closeWithItsBack(reader, std::type_identity<EPUBPageCatalogViewController>{});
         }},
        {"搜索 and 返回",
         [&](EPUBReadMainViewController& reader) {
             tapView(reader.btnSearch);
             settle();
             closeWithItsBack(reader, std::type_identity<EPUBPageSearchTextViewController>{});
         }},
        {"进度",
         [&](EPUBReadMainViewController& reader) {
             tapView(reader.btnProgress);
             settle();
         }},
        {"设置",
         [&](EPUBReadMainViewController& reader) {
             tapView(reader.btnOption);
             settle();
         }},
    };
    for (const char* book : {"broken.epub", ""}) {
        for (const auto& route : routes) {
            SCOPED_TRACE(std::string(book) + " " + route.name);
            handedBack = Json();
            auto reader = book[0] ? openReader(book) : openReaderWith(Json::object());
            settle();
            ASSERT_FALSE(reader->pageViewController);
            route.take(*reader);
            EXPECT_TRUE(reader->barsShown());
            EXPECT_EQ(tapView(reader->btnBack), reader->btnBack);
            advance(1.0);
            settle();
            EXPECT_TRUE(handedBack.is_object());
        }
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
