// What the reader ships and reads, checked by tools that are not ours: the serial the stand-in
// serves is a valid EPUB 2 book for Debian's epubcheck, and the second font's file is a face whose
// family fontconfig reads as "DFPShaoNvW5" and whose text looks unlike the system face's.
// Each check skips where its tool or file is not on the machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/file_manager.hpp"
#include "platform/graphics/resources.hpp"
#include "platform/graphics/text_layout.hpp"
#include "tests/reader/test_books.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

namespace fs = std::filesystem;

class ReaderResourcesTest : public PlatformTest {};

TEST_F(ReaderResourcesTest, TheSerialPassesEpubcheck)
{
    const char* jar = "/usr/share/java/epubcheck.jar";
    if (!fs::exists(jar) || runCommand("command -v java").exitCode != 0) GTEST_SKIP() << "Debian's epubcheck is not installed";
    makeTestBooks(scratch() / "books");
    const auto checked = runCommand("java -jar " + shellQuote(jar) + " " + shellQuote((scratch() / "books" / "serial.epub").string()) + " 2>&1");
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    EXPECT_NE(checked.output.find("No errors or warnings detected"), std::string::npos) << checked.output;
}

TEST_F(ReaderResourcesTest, TheSecondFontIsARenamedFaceUnlikeTheSystemOne)
{
    NSBundle::mainBundle().setResourcePath(defaultResourcesRoot());
    const std::string path = NSBundle::mainBundle().pathForResource("DFPShaoNvW5", "ttf");
    if (path.empty() || !fs::exists(path)) GTEST_SKIP() << "fonts-smiley-sans is not installed: no second face";
    EXPECT_TRUE(fs::exists(fs::path(path).parent_path() / "DFPShaoNvW5.LICENSE.txt")) << "the licence goes beside the face";
    const auto scanned = runCommand("fc-scan --format '%{family}|%{postscriptname}' " + shellQuote(path));
    EXPECT_EQ(scanned.output, "DFPShaoNvW5|DFPShaoNvW5");

    ASSERT_EQ(registerFontFile(path), "DFPShaoNvW5");
    TextLayoutOptions options;
    const NSAttributedString text("春汛过后，河埠头的石阶上又坐满了洗衣的人。",
                                  {{NSFontAttributeName, UIFont::fontWithName("DFPShaoNvW5", 18)}});
    const NSAttributedString system("春汛过后，河埠头的石阶上又坐满了洗衣的人。",
                                    {{NSFontAttributeName, UIFont::systemFontOfSize(18)}});
    EXPECT_NE(fontFamilyFor(UIFont::fontWithName("DFPShaoNvW5", 18)), fontFamilyFor(UIFont::systemFontOfSize(18)));
    EXPECT_NE(realTextEngine().layout(text, options).size.width, realTextEngine().layout(system, options).size.width)
        << "the face's own glyphs, not the system's";
    unregisterFontFile(path);
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
