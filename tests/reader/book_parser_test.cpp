// The book parser over books made by an independent tool (Python's zipfile, through the
// stand-in's book script): the readable books as one table, the hostile set (nothing written
// outside epubcache, nothing half-written left), a retry after a failed extraction, the chapter
// HTML the reader loads (no book script, nothing from outside the book, the reader's script in
// the head), the cap on spine, manifest and catalogue (a package's lists counted as it is parsed,
// the parse stopped at the cap), and the one on the package's and the navigation file's size,
// judged before either is read.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/file_manager.hpp"
#include "platform/net/url.hpp"
#include "platform/web/html_document.hpp"
#include "reader/book/book_files.hpp"
#include "reader/book/epub_parser.hpp"
#include "tests/reader/test_books.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

namespace fs = std::filesystem;

std::set<std::string> everythingBelow(const fs::path& folder)
{
    std::set<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
        out.insert(fs::relative(it->path(), folder).string());
    return out;
}

class BookParserTest : public PlatformTest {
protected:
    fs::path books() const { return scratch() / "books"; }
    void SetUp() override
    {
        PlatformTest::SetUp();
        makeTestBooks(books());
    }
    // The reader's opening: book folder, unzip when needed, package, spine.
    struct Opened {
        bool unzipped = false;
        std::optional<std::string> opf;
        std::vector<std::string> spine;
        std::string folder;
    };
    Opened open(EPUBParser& parser, const std::string& name)
    {
        Opened out;
        const std::string path = (books() / name).string();
        out.folder = reader::bookFolderFor(path).string();
        const std::string container = out.folder + "/META-INF/container.xml";
        out.unzipped = EPUBParser::isFileExist(container) || parser.openFilePath(path, out.folder);
        if (!out.unzipped) return out;
        out.opf = parser.opfFilePathWithManifestFile(container, out.folder);
        if (out.opf) out.spine = parser.epubPageRefWithOpfFile(*out.opf).value_or(std::vector<std::string>{});
        return out;
    }
};

TEST_F(BookParserTest, ReadsTheReadableBooks)
{
    // Guards: the EPUB 2 quirks (no namespace, "toc", nested points, creators) read as the reader
    // expects, and a catalogue comes only from top-level points.
    EPUBParser parser;
    auto serial = open(parser, "serial.epub");
    ASSERT_TRUE(serial.opf) << parser.lastError;
    EXPECT_EQ(serial.spine, (std::vector<std::string>{"chapter-1", "chapter-2", "chapter-3", "chapter-4", "chapter-5"}));
    auto info = parser.epubFileInfoWithOpfFile(*serial.opf);
    ASSERT_TRUE(info);
    EXPECT_EQ((*info)["dc:title"], "河埠头的四季");
    EXPECT_EQ((*info)["dc:creator"], "苏小河");  // the last of two creators
    EXPECT_EQ((*info)["meta"], "");
    auto ncx = parser.ncxFilePathWithOpfFile(*serial.opf, serial.folder);
    ASSERT_TRUE(ncx);
    auto catalog = parser.epubCatalogWithNcxFile(*ncx);
    ASSERT_TRUE(catalog);
    ASSERT_EQ(catalog->size(), 5u);
    EXPECT_EQ((*catalog)[1], (Json{{"id", "nav-2"}, {"playOrder", "2"}, {"text", "第二章 夏夜"}, {"src", "chapter-2.xhtml"}}));
    auto items = parser.epubPageItemWithOpfFile(*serial.opf);
    ASSERT_TRUE(items);
    EXPECT_EQ(items->size(), 7u);
    // The reader's one reading of the package gives what the single steps give.
    auto book = parser.bookWithOpfFile(*serial.opf);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->ncxFilePath, *ncx);
    EXPECT_EQ(book->info, *info);
    EXPECT_EQ(book->catalogs, *catalog);
    EXPECT_EQ(book->pageRefs, serial.spine);
    EXPECT_EQ(book->pageItems, *items);

    auto collection = open(parser, "collection.epub");
    ASSERT_TRUE(collection.opf);
    EXPECT_EQ(collection.spine, (std::vector<std::string>{"s1", "s2", "s3"}));
    EXPECT_FALSE(parser.epubFileInfoWithOpfFile(*collection.opf));  // no OPF namespace: no metadata
    auto tocNcx = parser.ncxFilePathWithOpfFile(*collection.opf, collection.folder);
    ASSERT_TRUE(tocNcx) << "the spine's toc names the NCX";
    EXPECT_EQ(parser.epubCatalogWithNcxFile(*tocNcx)->size(), 3u);
    const fs::path opfFolder = fs::path(*collection.opf).parent_path();
    EXPECT_TRUE(reader::fileInsideBook(collection.folder, opfFolder, "second%20note.xhtml")) << "tried decoded";
    EXPECT_TRUE(reader::fileInsideBook(collection.folder, opfFolder, "s1.xhtml#top")) << "tried without the fragment";
    EXPECT_FALSE(reader::fileInsideBook(collection.folder, opfFolder, "missing.xhtml"));
    EXPECT_FALSE(reader::fileInsideBook(collection.folder, opfFolder, "../../../../etc/passwd"));
    EXPECT_FALSE(reader::fileInsideBook(collection.folder, opfFolder, "file:///etc/passwd"));
}

TEST_F(BookParserTest, HostileBooksWriteNothingOutsideTheCacheAndLeaveNoHalfBook)
{
    // Guards: zip slip, links out, bombs, entities and missing parts end in a failed opening or a
    // missing chapter, and never write outside epubcache nor leave a half-extracted book.
    struct Case {
        const char* file;
        bool unzips;
    };
    const std::vector<Case> cases = {{"notzip.epub", false},  {"slip.epub", false},      {"absolute.epub", false},
                                      {"linkout.epub", false}, {"bomb.epub", false},      {"entities.epub", true},
                                      {"nofullpath.epub", true}, {"bigchapter.epub", true}, {"...epub", true}};
    const auto home = AppHome::root();
    const auto before = everythingBelow(home);
    for (const auto& c : cases) {
        EPUBParser parser;
        auto opened = open(parser, c.file);
        EXPECT_EQ(opened.unzipped, c.unzips) << c.file;
        EXPECT_TRUE(reader::isInsideEpubCache(opened.folder)) << c.file;
        if (!c.unzips) {
            EXPECT_FALSE(fs::exists(opened.folder)) << c.file;
        }
        if (c.unzips && std::string(c.file) != "bigchapter.epub") {
            EXPECT_TRUE(opened.spine.empty()) << c.file;
        }
        if (std::string(c.file) == "bigchapter.epub") {
            ASSERT_TRUE(opened.opf);
            const auto chapter = fs::path(*opened.opf).parent_path() / "c.xhtml";
            EXPECT_GT(fs::file_size(chapter), reader::kMaxChapterBytes);
            EXPECT_FALSE(parser.HTMLContentFromFile(chapter.string(), "<script>x</script>")) << "over the cap";
        }
    }
    EXPECT_FALSE(fs::exists("/tmp/nearwell-reader-absolute.txt"));
    for (const auto& path : everythingBelow(home)) {
        if (!before.count(path)) {
            EXPECT_TRUE(path.starts_with("Library/Caches/epubcache")) << path;
        }
    }
    for (const auto& entry : fs::directory_iterator(reader::epubCacheFolder()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "a half-written book: " << entry.path();
}

TEST_F(BookParserTest, AFailedExtractionIsRetriedAtTheNextOpening)
{
    // Guards: a failed opening leaves no container behind, so the next one unzips again.
    const auto book = books() / "later.epub";
    fs::copy_file(books() / "notzip.epub", book);
    EPUBParser parser;
    EXPECT_FALSE(open(parser, "later.epub").unzipped);
    fs::remove(book);
    fs::copy_file(books() / "serial.epub", book);
    auto second = open(parser, "later.epub");
    EXPECT_TRUE(second.unzipped);
    EXPECT_EQ(second.spine.size(), 5u);
}

TEST_F(BookParserTest, ChaptersLoseTheirScriptsAndGetTheReadersInTheHead)
{
    // Guards: a book's script never runs in the reader, and heads with attributes or none at all
    // still take the reader's script.
    struct Case {
        const char* html;
    };
    const std::vector<Case> cases = {
        {"<html><head><title>t</title><script>evil()</script></head><body onload=\"evil()\"><p>正文</p></body></html>"},
        {"<html><HEAD profile=\"x\"><title>t</title></HEAD><body><a href=\"javascript:evil()\">正文</a></body></html>"},
        {"<html><body><p onclick=\"evil()\">正文</p><script src=\"x.js\"></script></body></html>"},
    };
    for (const auto& c : cases) {
        const std::string out = reader::chapterWithScript(c.html, "<script>reader()</script>", scratch(), scratch());
        EXPECT_EQ(out.find("evil"), std::string::npos) << out;
        EXPECT_NE(out.find("正文"), std::string::npos) << out;
        const auto script = out.find("<script>reader()</script>");
        ASSERT_NE(script, std::string::npos) << out;
        EXPECT_LT(script, out.find("</head>"));
    }
    EXPECT_EQ(reader::chapterWithScript("<p>x</p>", "s", scratch(), scratch()).find("s</head>"), std::string::npos)
        << "one character: no script";
}

TEST_F(BookParserTest, ChaptersLoadPicturesOnlyFromInsideTheBook)
{
    // A real file elsewhere on the device, named by file: and by climbing out with "../".
    const auto outside = scratch() / "elsewhere" / "private.png";
    fs::create_directories(outside.parent_path());
    std::ofstream(outside) << "not the book's";
    makeReaderCases(books(), outside);
    EPUBParser parser;
    auto opened = open(parser, "pictures.epub");
    ASSERT_TRUE(opened.opf) << parser.lastError;
    const auto chapter = fs::path(*opened.opf).parent_path() / "c.xhtml";
    auto html = parser.HTMLContentFromFile(chapter.string(), "<script>reader()</script>");
    ASSERT_TRUE(html);
    auto document = HtmlDocument::parse(*html, NSURL::fileURLWithPath(chapter.string()).absoluteString());
    EXPECT_TRUE(document->elementsByTagName("base").empty()) << "the chapter's addresses stay its own";
    const fs::path folder = chapter.parent_path();
    // The book ships a file whose path reads like a server's address: only a plain path names it.
    const fs::path colon = folder / "http:" / "localhost:18777" / "colon.png";
    ASSERT_TRUE(fs::is_regular_file(colon));
    struct Case {
        const char* id;
        std::optional<fs::path> file;  // none: no src left
    };
    const Case cases[] = {
        {"inside", folder / "images" / "in.png"},
        {"beside", folder.parent_path() / "pics" / "beside.png"},  // inside the book, outside the package's folder
        {"climbing", std::nullopt},
        {"device", std::nullopt},
        {"server", std::nullopt},
        {"missing", std::nullopt},
        {"colon", std::nullopt},
        {"colon-one-slash", std::nullopt},
        {"colon-path", colon},
        {"colon-escaped", colon},
    };
    for (const auto& c : cases) {
        auto img = document->elementById(c.id);
        ASSERT_TRUE(img) << c.id;
        if (!c.file) {
            EXPECT_FALSE(img->attribute("src")) << c.id;
            continue;
        }
        // Written as the file's own address, which no reading of the book's text can change.
        EXPECT_EQ(img->attributeValue("src"), NSURL::fileURLWithPath(fs::canonical(*c.file).string()).absoluteString())
            << c.id;
    }
}

TEST_F(BookParserTest, SpineManifestAndCatalogueAreCappedLikeTheArchive)
{
    // Guards a small book that costs gigabytes: a list past the archive's entry cap refuses it.
    makeReaderCases(books(), scratch() / "none.png");
    struct Case {
        const char* file;
        bool read;
        std::size_t refs, items, catalogs;
    };
    const Case cases[] = {
        {"spine-5000.epub", true, 5000, 2, 1},    {"spine-5001.epub", false, 0, 0, 0},
        {"manifest-5000.epub", true, 1, 5000, 1}, {"manifest-5001.epub", false, 0, 0, 0},
        {"catalog-5000.epub", true, 1, 2, 5000},  {"catalog-5001.epub", false, 0, 0, 0},
        {"spine-200000.epub", false, 0, 0, 0},    {"navbytes.epub", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EPUBParser parser;
        auto opened = open(parser, c.file);
        ASSERT_TRUE(opened.opf) << c.file;
        auto book = parser.bookWithOpfFile(*opened.opf);
        ASSERT_EQ(book.has_value(), c.read) << c.file;
        if (!book) continue;
        EXPECT_EQ(book->pageRefs.size(), c.refs) << c.file;
        EXPECT_EQ(book->pageItems.size(), c.items) << c.file;
        EXPECT_EQ(book->catalogs.size(), c.catalogs) << c.file;
    }
    EPUBParser parser;
    auto spine = open(parser, "spine-5001.epub");
    EXPECT_FALSE(parser.epubPageRefWithOpfFile(*spine.opf)) << "the single steps refuse it too";
}

TEST_F(BookParserTest, TheStreamingCountStopsAPackageAtItsEntryCap)
{
    // Guards a package parsed whole before its lists are counted: every other over-cap book is also
    // refused by the count after the parse. Here the package of 5,001 items (under the byte cap)
    // ends malformed, and only a parse stopped at the 5,001st item says why it was refused without
    // having reached that end; with 5,000 items the end is reached and refused as malformed.
    for (const std::size_t count : {std::size_t{5001}, std::size_t{5000}}) {
        std::string opf = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"2.0\"><manifest>\n";
        for (std::size_t k = 0; k < count; ++k)
            opf += "<item id=\"c" + std::to_string(k) + "\" href=\"c.xhtml\" media-type=\"application/xhtml+xml\"/>\n";
        opf += "</manifest><spine><itemref idref=\"c0\"/></spine>\n<unclosed>";
        ASSERT_LT(opf.size(), reader::kMaxBookXmlBytes);
        const auto path = scratch() / ("package-" + std::to_string(count) + ".opf");
        std::ofstream(path, std::ios::binary) << opf;
        EPUBParser parser;
        EXPECT_FALSE(parser.bookWithOpfFile(path.string())) << count;
        EXPECT_EQ(parser.lastError.find("a list longer than 5000 entries") != std::string::npos, count > 5000)
            << count << ": " << parser.lastError;
        EXPECT_FALSE(parser.lastError.empty()) << count;
    }
}

// What the process has read from files so far, as the kernel counts it.
std::uint64_t bytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string name;
    std::uint64_t value = 0;
    while (io >> name >> value)
        if (name == "rchar:") return value;
    return 0;
}

TEST_F(BookParserTest, AFileTooBigIsRefusedBeforeItIsRead)
{
    // Guards a refused book that costs what a huge one does: its package of 200,000 spine items
    // (5 MB) or navigation file of 2.4 MB is judged by its size, not read and parsed to be counted.
    if (!fs::exists("/proc/self/io")) GTEST_SKIP() << "no count of the bytes read";
    makeReaderCases(books(), scratch() / "none.png");
    for (const char* file : {"spine-200000.epub", "navbytes.epub"}) {
        EPUBParser parser;
        auto opened = open(parser, file);
        ASSERT_TRUE(opened.opf) << file;
        const auto before = bytesReadSoFar();
        EXPECT_FALSE(parser.bookWithOpfFile(*opened.opf)) << file;
        EXPECT_LT(bytesReadSoFar() - before, 64u * 1024) << file;
    }
}

TEST_F(BookParserTest, BookFoldersAreNamedSafelyInsideTheCache)
{
    const auto cache = reader::epubCacheFolder();
    EXPECT_EQ(reader::bookFolderFor("/a/b/Spring.epub"), cache / "Spring");
    EXPECT_EQ(reader::bookFolderFor("/a/b/Spring.epub"), reader::bookFolderFor("/c/Spring.epub"));
    for (const char* odd : {"/a/...epub", "/a/..", "/a/"}) {
        const auto folder = reader::bookFolderFor(odd);
        EXPECT_EQ(folder.parent_path(), cache) << odd;
        EXPECT_EQ(folder.filename().string().size(), 32u) << odd;
    }
    EXPECT_TRUE(reader::isInsideEpubCache(cache / "x"));
    EXPECT_FALSE(reader::isInsideEpubCache(cache));
    EXPECT_FALSE(reader::isInsideEpubCache(cache / ".." / "x"));
    EXPECT_FALSE(reader::isInsideEpubCache("/tmp/x"));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
