// The single reading page against the stand-in on loopback: its page loads under "正在加载数据",
// the book link downloads the serial and opens the reader, a search over the served book lists
// its hits in spine order and opens one; the stored book opens again without the network; the
// page's "goback" on its first page leaves the screen; a page that fails says so.
#include <filesystem>

#include "foundation/screens/screen_registry.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/progress_hud.hpp"
#include "platform/ui/toast.hpp"
#include "platform/web/web_view.hpp"
#include "reader/channel/hh_book_view_controller.hpp"
#include "reader/channel/reading_channel.hpp"
#include "reader/channel/reading_channel_view_controller.hpp"
#include "reader/viewer/epub_page_search_text_view_controller.hpp"
#include "reader/viewer/epub_page_view_controller.hpp"
#include "reader/viewer/epub_read_main_view_controller.hpp"
#include "standin/server.hpp"
#include "tests/reader/test_books.hpp"
#include "tests/support/standin_session.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class ReadingPageStandinTest : public StandinFixture<UiTest> {
protected:
    void SetUp() override
    {
        // The base goes first: the server whose address is read below is ready only after it.
        StandinFixture::SetUp();
        // Must precede openPage, which makes the screen by name through the registry.
        nw::reader::registerReaderScreens();
        useReaderBundle(scratch() / "bundle");
        root = server->base();
        UIWebView::setScriptOriginAllowList({root});
        navigation = showNavigation();
    }
    std::shared_ptr<ReadingChannelViewController> openPage(const std::string& address)
    {
        // The cast gives null if the registry makes nothing or another type, so callers assert the
        // result before using it.
        auto screen = std::dynamic_pointer_cast<ReadingChannelViewController>(
            ScreenRegistry::make("ReadingChannelViewController", {{"strUrl", address}}));
        if (!screen) return nullptr;
        navigation->pushViewController(screen, false);
        return screen;
    }
    // False when no document is loaded or the id is not in it, so a test stops at the click and
    // not in a later wait.
    bool click(ReadingChannelViewController& screen, const char* id)
    {
        auto document = screen.detailWeb->document();
        auto element = document ? document->elementById(id) : nullptr;
        return element && screen.detailWeb->clickElement(element);
    }
    void settle()
    {
        pumpAndAdvance(6, 0.4);
        pump();
    }
    // The reader may be presented by the screen itself or by its navigation controller, so both
    // are asked, the screen first. Null also means that something other than a reader is
    // presented, which lets tests use it to check that the reader has gone.
    std::shared_ptr<EPUBReadMainViewController> readerOver(UIViewController& screen)
    {
        auto shown = screen.presentedViewController();
        if (!shown && screen.navigationController()) shown = screen.navigationController()->presentedViewController();
        return std::dynamic_pointer_cast<EPUBReadMainViewController>(shown);
    }

    std::string root;
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(ReadingPageStandinTest, ABookLinkOpensTheServedBookWhoseSearchOpensAHit)
{
    auto screen = openPage(root + "/web/read/appread/single/");
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->detailWeb);
    ASSERT_TRUE(nw::ProgressHud::HUDForView(screen->view()));
    EXPECT_EQ(nw::ProgressHud::HUDForView(screen->view())->label()->text(), "正在加载数据");
    // A finished load is not enough: the screen's context must be set too before the link is
    // clicked.
    ASSERT_TRUE(pumpUntil([&] { return !screen->detailWeb->isLoading() && screen->context; }, 10.0));
    EXPECT_FALSE(nw::ProgressHud::HUDForView(screen->view())) << "the HUD comes down with the page";

    ASSERT_TRUE(click(*screen, "read"));
    ASSERT_TRUE(pumpUntil([&] { return readerOver(*screen) != nullptr; }, 10.0));
    EXPECT_TRUE(std::filesystem::is_regular_file(nw::reader::booksFolder() / "serial.epub"));
    auto reader = readerOver(*screen);
    settle();
    ASSERT_TRUE(reader->pageViewController);

    reader->btnClick(205);
    settle();
    auto search = std::dynamic_pointer_cast<EPUBPageSearchTextViewController>(reader->presentedViewController());
    ASSERT_TRUE(search);
    search->searchBar->setText("阿婆");
    search->searchBarSearchButtonClicked(*search->searchBar);
    ASSERT_TRUE(pumpUntil([&] { return !search->isSearching(); }, 20.0));
    ASSERT_EQ(reader->arrSearchResult.size(), 4u);
    // One hit per chapter: row 0 holds "0" and row 3 holds "3". The index is stored as text, hence
    // to_string.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(reader->arrSearchResult[i]["PageRefIndex"], std::to_string(i));
    // Row 2 carries index "2", counted from zero, so the third chapter must show.
    search->didSelectRowAtIndexPath(*search->tableView, NSIndexPath::indexPathForRow(2, 0));
    settle();
    auto page = std::dynamic_pointer_cast<EPUBPageViewController>(reader->pageViewController->viewControllers().front());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->pageRefIndex, 2);
    EXPECT_EQ(page->titleLabel->text(), "第三章 秋收");

    // Back from the reader; the stored book opens again with the stand-in gone.
    reader->btnClick(200);
    advance(1.0);
    settle();
    EXPECT_FALSE(readerOver(*screen));
    // Stopped only now, with the book already stored and the page still loaded, so its link can be
    // clicked again.
    server->stop();
    ASSERT_TRUE(click(*screen, "read"));
    settle();
    ASSERT_TRUE(readerOver(*screen)) << "opened from the file without the network";
    // The reader's clock holds the reader until it is closed.
    readerOver(*screen)->closeTimerTime();
}

TEST_F(ReadingPageStandinTest, GobackOnTheFirstPageLeavesAndAFailedPageSaysSo)
{
    auto screen = openPage(root + "/web/read/appread/single/");
    ASSERT_TRUE(screen);
    ASSERT_TRUE(pumpUntil([&] { return !screen->detailWeb->isLoading() && screen->context; }, 10.0));
    ASSERT_TRUE(click(*screen, "goback"));
    settle();
    EXPECT_NE(navigation->topViewController(), screen);

    server->stop();
    auto failed = openPage("http://127.0.0.1:9/web/read/");
    ASSERT_TRUE(failed);
    // Only the end of loading is awaited, not a context, because this page is meant to fail.
    ASSERT_TRUE(pumpUntil([&] { return !failed->detailWeb->isLoading(); }, 10.0));
    pump();
    EXPECT_FALSE(nw::ProgressHud::HUDForView(failed->view()));
    // Asserted, not just expected, because back() on an empty log is undefined.
    ASSERT_FALSE(nw::toastLog().empty());
    EXPECT_EQ(nw::toastLog().back().text, "网络不给力呀");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
