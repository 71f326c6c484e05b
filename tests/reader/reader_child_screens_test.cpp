// The reader's catalogue, book information and picture preview as a member meets them: the
// catalogue lists only top-level entries, selects the chapter being read after half a second and
// opens an entry's first page (by id, else by file, else chapter 0); the information text with its
// full-width signs; the preview centres a small picture, fits a large one, resets with a tap,
// closes with a double tap without resetting first, and shows black for a missing picture or one
// outside the book.
#include <filesystem>
#include <fstream>

#include "platform/graphics/image.hpp"
#include "platform/ui/touch.hpp"
#include "reader/book/epub_parser.hpp"
#include "reader/viewer/epub_file_info.hpp"
#include "reader/viewer/epub_page_catalog_view_controller.hpp"
#include "reader/viewer/epub_page_view_controller.hpp"
#include "reader/viewer/epub_read_main_view_controller.hpp"
#include "tests/reader/reader_fixture.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using ReaderChildScreensTest = ReaderFixture;

TEST_F(ReaderChildScreensTest, TheCatalogueSelectsTheChapterReadAndOpensAnEntrysFirstPage)
{
    openBook("serial.epub");
    // Deep in the long chapter.
    reader->gotoPageWithPageRefIndex(1, 5);
    settle();
    ASSERT_EQ(shownPage()->offYIndexInPage, 5);
    reader->btnClick(201);
    pump();
    auto catalog = presented<EPUBPageCatalogViewController>();
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->lbTitle->text(), "河埠头的四季");
    EXPECT_EQ(catalog->tableView->numberOfRowsInSection(0), 5) << "the nested entry is not listed";
    advance(0.4);
    pump();
    EXPECT_FALSE(catalog->tableView->indexPathForSelectedRow());
    advance(0.2);
    pump();
    ASSERT_TRUE(catalog->tableView->indexPathForSelectedRow());
    EXPECT_EQ(catalog->tableView->indexPathForSelectedRow()->row, 1) << "found by its file: its id is not the spine's";

    // An entry of the chapter being read opens its first page.
    catalog->didSelectRowAtIndexPath(*catalog->tableView, NSIndexPath::indexPathForRow(1, 0));
    settle();
    EXPECT_FALSE(reader->presentedViewController());
    ASSERT_TRUE(shownPage());
    EXPECT_EQ(shownPage()->pageRefIndex, 1);
    EXPECT_EQ(shownPage()->offYIndexInPage, 0);

    // Another entry opens its chapter; "返回" opens nothing.
    reader->btnClick(201);
    pump();
    catalog = presented<EPUBPageCatalogViewController>();
    ASSERT_TRUE(catalog);
    catalog->didSelectRowAtIndexPath(*catalog->tableView, NSIndexPath::indexPathForRow(2, 0));
    settle();
    EXPECT_EQ(shownPage()->pageRefIndex, 2);
    reader->btnClick(201);
    pump();
    catalog = presented<EPUBPageCatalogViewController>();
    ASSERT_TRUE(catalog);
    tapView(catalog->btnBack);
    settle();
    EXPECT_FALSE(reader->presentedViewController());
    EXPECT_EQ(shownPage()->pageRefIndex, 2);
}

TEST_F(ReaderChildScreensTest, TheCatalogueOfANestedListAndOfABookWithoutMetadata)
{
    // A navigation file of 12 top-level entries, each with a nested one.
    std::string points;
    for (int n = 1; n <= 12; ++n) {
        const std::string id = "c" + std::to_string(n);
        points += "<navPoint id=\"" + id + "\" playOrder=\"" + std::to_string(n) + "\"><navLabel><text>第" + std::to_string(n) +
                  "节</text></navLabel><content src=\"" + id + ".xhtml\"/><navPoint id=\"" + id + "-1\"><navLabel><text>小节</text>"
                  "</navLabel><content src=\"" + id + ".xhtml#a\"/></navPoint></navPoint>";
    }
    const auto ncx = scratch() / "toc.ncx";
    std::ofstream(ncx) << "<?xml version=\"1.0\"?><ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\"><navMap>" << points
                       << "</navMap></ncx>";
    reader = UIViewController::make<EPUBReadMainViewController>();
    reader->epubCatalogs = parser->epubCatalogWithNcxFile(ncx.string()).value_or(Json::array());
    for (int n = 1; n <= 12; ++n) reader->epubPageRefs.push_back("c" + std::to_string(n));
    reader->currentPageRefIndex = 10;
    auto catalog = UIViewController::make<EPUBPageCatalogViewController>();
    catalog->epubVC = reader;
    Json answer;
    catalog->backBlock = [&answer](const Json& a) { answer = a; };
    window->setRootViewController(catalog);
    pump();
    EXPECT_EQ(catalog->lbTitle->text(), "") << "no metadata, no title";
    EXPECT_EQ(catalog->tableView->numberOfRowsInSection(0), 12);
    advance(0.5);
    settle();
    ASSERT_TRUE(catalog->tableView->indexPathForSelectedRow());
    EXPECT_EQ(catalog->tableView->indexPathForSelectedRow()->row, 10);
    EXPECT_GT(catalog->tableView->contentOffset().y, 0) << "scrolled towards the middle";

    // An id the spine does not hold opens the first chapter.
    reader->epubCatalogs[4]["id"] = "elsewhere";
    reader->epubCatalogs[4]["src"] = "nowhere.xhtml";
    catalog->didSelectRowAtIndexPath(*catalog->tableView, NSIndexPath::indexPathForRow(4, 0));
    EXPECT_EQ(answer, Json({{"pageRefIndex", "0"}}));
    catalog->didSelectRowAtIndexPath(*catalog->tableView, NSIndexPath::indexPathForRow(7, 0));
    EXPECT_EQ(answer, Json({{"pageRefIndex", "7"}}));
}

TEST_F(ReaderChildScreensTest, TheBookInformation)
{
    struct Case {
        Json info;
        const char* text;
    };
    const Case cases[] = {
        {{{"dc:title", "河埠头的四季"}, {"dc:creator", "林晚舟"}}, "标题＝河埠头的四季\n作者＝林晚舟\n文件名＝serial.epub"},
        {{{"dc:title", "小城三记"}}, "标题＝小城三记\n作者＝\n文件名＝serial.epub"},
        {Json::object(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nw::reader::fileInfoText(c.info, "/home/a/Library/Caches/books/serial.epub"), c.text) << c.info.dump();

    openBook("serial.epub");
    reader->btnClick(204);
    settle();
    auto info = presented<EPUBFileInfoViewController>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->modalPresentationStyle, UIModalPresentationFormSheet);
    EXPECT_EQ(info->modalTransitionStyle, UIModalTransitionStyleCrossDissolve);
    EXPECT_EQ(info->lbTitle->text(), "文件信息");
    EXPECT_EQ(info->txtView->text(), "标题＝河埠头的四季\n作者＝苏小河\n文件名＝serial.epub") << "a later creator replaces an earlier";
    tapView(info->btnBack);
    settle();
    EXPECT_FALSE(reader->presentedViewController());
}

TEST_F(ReaderChildScreensTest, ThePicturePreview)
{
    openBook("serial.epub");
    const std::string folder = reader->bookFolder();
    // A picture bigger than the screen, inside the book.
    auto big = CGImage::create(640, 1200);
    std::ofstream(folder + "/OEBPS/images/big.png", std::ios::binary) << UIImagePNGRepresentation(UIImage::imageWithCGImage(big));
    std::ofstream(scratch() / "outside.png", std::ios::binary) << UIImagePNGRepresentation(UIImage::imageWithCGImage(big));

    auto preview = [&](const std::string& path) {
        reader->showImagePreView({{"imgFileFullPath", path}});
        settle();
        return presented<EPUBImagePreViewController>();
    };
    auto river = preview(folder + "/OEBPS/images/river.png");
    ASSERT_TRUE(river);
    ASSERT_TRUE(river->image);
    EXPECT_EQ(river->imgView->contentMode, UIViewContentModeCenter) << "240 x 160 shows at its own size";
    EXPECT_EQ(river->imgView->image(), river->image);

    // Rotated and zoomed, a tap sets it upright at 1.0.
    auto rotation = UIGestureRecognizer::make<UIRotationGestureRecognizer>([](const auto&) {});
    rotation->rotation = 0.6;
    river->rotated(*rotation);
    EXPECT_EQ(rotation->rotation, 0) << "the rotation is applied once";
    river->scrollView->setZoomScale(2.5);
    EXPECT_FALSE(CGAffineTransformIsIdentity(river->scrollView->transform()));
    tapAt(CGPointMake(160, 284));
    settle();
    EXPECT_TRUE(CGAffineTransformIsIdentity(river->scrollView->transform()));
    EXPECT_EQ(river->scrollView->zoomScale(), 1.0);

    // A double tap closes it without the tap's reset first.
    river->rotated(*rotation);
    rotation->rotation = 0.6;
    river->rotated(*rotation);
    tapAt(CGPointMake(160, 284));
    tapAt(CGPointMake(160, 284));
    EXPECT_FALSE(CGAffineTransformIsIdentity(river->scrollView->transform()));
    settle();
    EXPECT_FALSE(reader->presentedViewController());

    auto large = preview(folder + "/OEBPS/images/big.png");
    ASSERT_TRUE(large && large->image);
    EXPECT_EQ(large->imgView->contentMode, UIViewContentModeScaleAspectFit);
    large->doubleTaped();
    settle();

    for (const std::string& path : {folder + "/OEBPS/images/none.png", (scratch() / "outside.png").string(),
                                   folder + "/OEBPS/chapter-1.xhtml"}) {
        auto black = preview(path);
        ASSERT_TRUE(black) << path;
        EXPECT_FALSE(black->imgView->image()) << path;
        tapAt(CGPointMake(160, 284));
        tapAt(CGPointMake(160, 284));
        settle();
        EXPECT_FALSE(reader->presentedViewController()) << path;
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
