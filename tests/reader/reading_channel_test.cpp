// The reading channel against the stand-in on loopback, as a reader uses it: Leafturn's book row
// opens the book's page, "免费阅读" downloads the book once (a second tap while it comes in asks
// for nothing more) and presents the reader; the reader turns into chapter 2 and closes, handing
// back the reading time; with the stand-in gone (offline), the same link opens the stored file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "api/config/api_config.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/touch.hpp"
#include "reader/channel/hh_book_view_controller.hpp"
#include "reader/channel/reading_channel.hpp"
#include "reader/viewer/epub_page_view_controller.hpp"
#include "reader/viewer/epub_read_main_view_controller.hpp"
#include "standin/server.hpp"
#include "tests/support/standin_session.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class ReadingChannelTest : public StandinFixture<UiTest> {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        setenv("NEARWELL_READING_HOST", (server->base() + "/web/read").c_str(), 1);
        UIWebView::setScriptOriginAllowList(api::ownOrigins());
        channel = UIViewController::make<HHBookViewController>();
        channel->strUrl = api::readingRoot() + "/appread/";
        window->setRootViewController(UINavigationController::withRootViewController(channel));
        pump();
    }
    void TearDown() override
    {
        unsetenv("NEARWELL_READING_HOST");
        StandinFixture::TearDown();
    }
    std::shared_ptr<UIWebView> leafturn() const { return channel->pageWebView(1); }
    bool shows(const std::string& title)
    {
        return pumpUntil([&] { return leafturn()->document() && !leafturn()->isLoading() && leafturn()->stringByEvaluatingJavaScriptFromString("document.title").rfind(title, 0) == 0; });
    }
    // Taps an element of the page shown, as a finger does.
    void tapElement(const std::string& id)
    {
        auto node = leafturn()->document()->elementById(id);
        ASSERT_TRUE(node) << id;
        const CGRect frame = leafturn()->convertRectToView(leafturn()->pageLayout()->frameOf(*node), nullptr);
        tapAt(CGPointMake(frame.origin.x + 10, CGRectGetMidY(frame)));
    }
    std::shared_ptr<EPUBReadMainViewController> presentedReader() const
    {
        return std::dynamic_pointer_cast<EPUBReadMainViewController>(channel->navigationController()->presentedViewController());
    }
    std::shared_ptr<EPUBPageViewController> shownPage(const EPUBReadMainViewController& reader) const
    {
        if (!reader.pageViewController || reader.pageViewController->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<EPUBPageViewController>(reader.pageViewController->viewControllers().front());
    }
    void settle()
    {
        for (int i = 0; i < 6; ++i) {
            pump();
            advance(0.4);
        }
    }
    std::size_t bookDownloads() const
    {
        std::size_t count = 0;
        for (const auto& request : server->requests())
            if (request.value("target", "").find("/media/books/serial.epub") != std::string::npos) ++count;
        return count;
    }

    std::shared_ptr<HHBookViewController> channel;
};

TEST_F(ReadingChannelTest, ABookDownloadedOnceIsReadAndReopenedOffline)
{
    ASSERT_TRUE(shows("Leafturn"));
    tapElement("book");
    ASSERT_TRUE(shows("书籍详情")) << leafturn()->stringByEvaluatingJavaScriptFromString("document.title");

    LogCapture log;
    tapElement("read");
    tapElement("read");  // a second tap while the book comes in
    ASSERT_TRUE(pumpUntil([&] { return presentedReader() != nullptr; }, 10.0));
    EXPECT_EQ(bookDownloads(), 1u);
    EXPECT_TRUE(std::filesystem::is_regular_file(reader::booksFolder() / "serial.epub"));

    auto reader = presentedReader();
    advance(0.5);
    settle();
    ASSERT_TRUE(shownPage(*reader));
    EXPECT_EQ(shownPage(*reader)->titleLabel->text(), "第一章 春汛");
    const auto pagesOfFirst = reader->pageCountOfChapter(0);
    ASSERT_GT(pagesOfFirst, 0);
    for (std::int64_t n = 0; n < pagesOfFirst; ++n) {
        drag(CGPointMake(280, 300), CGPointMake(40, 300));
        settle();
    }
    ASSERT_TRUE(shownPage(*reader));
    EXPECT_EQ(reader->currentPageRefIndex, 1);
    EXPECT_EQ(shownPage(*reader)->titleLabel->text(), "第二章 夏夜");

    // Reading a while, then back: the time goes back with the file, and the reader goes.
    advance(75.5);
    tapAt(CGPointMake(160, 300));
    settle();
    ASSERT_TRUE(reader->barsShown());
    tapView(reader->btnBack);
    advance(1.0);
    settle();
    EXPECT_FALSE(presentedReader());
    std::string handedBack;
    for (const auto& line : log.messages())
        if (line.rfind("回调=", 0) == 0) handedBack = line.substr(std::string("回调=").size());
    const Json info = Json::parse(handedBack, nullptr, false);
    ASSERT_TRUE(info.is_object()) << handedBack;
    EXPECT_EQ(info.value("fileFullPath", ""), (reader::booksFolder() / "serial.epub").string());
    EXPECT_GE(std::stod(info.value("fileTotalReadingTime", "0")), 75.5);

    // Offline: nothing answers any more; the stored book opens at its start.
    server->stop();
    tapElement("read");
    ASSERT_TRUE(pumpUntil([&] { return presentedReader() != nullptr; }));
    auto again = presentedReader();
    advance(0.5);
    settle();
    EXPECT_FALSE(again->openFailed());
    ASSERT_TRUE(shownPage(*again));
    EXPECT_EQ(again->currentPageRefIndex, 0);
    EXPECT_EQ(shownPage(*again)->titleLabel->text(), "第一章 春汛");
    tapAt(CGPointMake(160, 300));
    settle();
    tapView(again->btnBack);
    advance(1.0);
    settle();
    EXPECT_FALSE(presentedReader());
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
