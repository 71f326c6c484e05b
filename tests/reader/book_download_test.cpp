// Book downloads and stored books that do not open, over a stand-in that serves the book file a
// test puts there: a transfer cut short (it still starts like a zip) is not kept, while the whole
// book is, both judged as Python's zipfile judges them; a stored book that fails to open is
// forgotten when the reader closes, with its book folder, so its link downloads it again and the
// whole book then opens.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/core/file_manager.hpp"
#include "platform/net/http.hpp"
#include "platform/ui/touch.hpp"
#include "reader/book/book_files.hpp"
#include "reader/channel/book_opening.hpp"
#include "reader/viewer/epub_page_view_controller.hpp"
#include "standin/server.hpp"
#include "tests/reader/reader_fixture.hpp"
#include "tests/support/command.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

namespace fs = std::filesystem;

std::string fileBytes(const fs::path& path)
{
    const auto bytes = readFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

class BookDownloadTest : public ReaderFixture {
protected:
    void SetUp() override
    {
        ReaderFixture::SetUp();
        standin::StandinServer::Options options;
        options.mediaFolder = scratch() / "media";
        server = std::make_unique<standin::StandinServer>(options);
        ASSERT_TRUE(server->start());
        setHttpTransport(makeCurlTransport());
        fs::create_directories(scratch() / "media" / "books");
        whole = fileBytes(scratch() / "books" / "serial.epub");
        link = {server->base() + "/media/books/serial.epub", "serial.epub"};
    }
    void TearDown() override
    {
        server->stop();
        ReaderFixture::TearDown();
    }
    void serve(const std::string& bytes)
    {
        std::ofstream(scratch() / "media" / "books" / "serial.epub", std::ios::binary | std::ios::trunc) << bytes;
    }
    // What the download kept, once it is over.
    std::optional<fs::path> download()
    {
        std::optional<std::optional<fs::path>> got;
        reader::downloadBook(link, [&](std::optional<fs::path> stored) { got = stored; });
        EXPECT_TRUE(pumpUntil([&] { return got.has_value(); }, 10.0));
        return got.value_or(std::nullopt);
    }
    // Whether Python's zipfile reads the archive's entries.
    bool zipfileReads(const std::string& bytes)
    {
        const auto path = scratch() / "judged.zip";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return runCommand("python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).namelist()' " +
                          shellQuote(path.string()) + " 2>/dev/null")
                   .exitCode == 0;
    }
    std::shared_ptr<EPUBReadMainViewController> presentStored()
    {
        auto stored = reader::storedBook(link);
        EXPECT_TRUE(stored);
        if (!stored) return nullptr;
        reader::presentBook(*window->rootViewController(), parser, stored->string());
        settle();
        return std::dynamic_pointer_cast<EPUBReadMainViewController>(
            window->rootViewController()->presentedViewController());
    }

    std::unique_ptr<standin::StandinServer> server;
    std::string whole;
    reader::BookLink link;
};

TEST_F(BookDownloadTest, OnlyAWholeArchiveIsKept)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"the first 55 %", whole.substr(0, whole.size() * 55 / 100)},
        {"all but the last 10 bytes", whole.substr(0, whole.size() - 10)},
        {"the whole book", whole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.bytes.substr(0, 4), std::string("PK\x03\x04", 4)) << "every one starts like a zip";
        serve(c.bytes);
        const bool whole = zipfileReads(c.bytes);
        EXPECT_EQ(download().has_value(), whole);
        EXPECT_EQ(reader::storedBook(link).has_value(), whole);
        for (const auto& entry : fs::directory_iterator(reader::booksFolder()))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "a part left: " << entry.path();
    }
    EXPECT_EQ(fileBytes(reader::booksFolder() / "serial.epub"), whole);
}

TEST_F(BookDownloadTest, AStoredBookThatDoesNotOpenIsDownloadedAgain)
{
    window->setRootViewController(UIViewController::make<UIViewController>());
    settle();
    // A stored file under the book's name that unzips but is no book: its folder keeps a container.
    serve(fileBytes(scratch() / "books" / "nofullpath.epub"));
    ASSERT_TRUE(download());
    auto failed = presentStored();
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->openFailed());
    EXPECT_FALSE(fs::exists(reader::bookFolderFor((reader::booksFolder() / "serial.epub").string())));
    tapView(failed->btnBack);
    advance(1.0);
    settle();
    EXPECT_FALSE(window->rootViewController()->presentedViewController());
    EXPECT_FALSE(reader::storedBook(link)) << "the next tap downloads it";

    // Now the server has the whole book: it is downloaded and opens, nothing of the failure reused.
    serve(whole);
    ASSERT_TRUE(download());
    auto opened = presentStored();
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->openFailed());
    ASSERT_TRUE(opened->pageViewController);
    auto page =
        std::dynamic_pointer_cast<EPUBPageViewController>(opened->pageViewController->viewControllers().front());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->titleLabel->text(), "第一章 春汛");
    opened->closeTimerTime();
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
