#include <gtest/gtest.h>

#include "foundation/tools/html_text.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/net/reachability.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class ArticleHtmlTest : public PlatformTest {};

std::string linked(const std::string& address, const std::string& tag)
{
    return "<a href=\"" + address + "\">" + tag + "</a>";
}

TEST_F(ArticleHtmlTest, PictureTagsAreWrappedAndListedByTheirFirstSrc)
{
    // Guards the scanner: no tags, double quotes, one tag twice, one address in two tags, data-src
    // first, single quotes giving the tail, capitals untouched, a tag across lines not found.
    struct Case {
        std::string html;
        std::string processed;
        std::vector<std::string> addresses;
    };
    const std::string a = "<img src=\"a.jpg\">";
    const std::string b = "<img class=\"big\" src=\"a.jpg\">";
    const std::string dataSrc = "<img data-src=\"x.jpg\" src=\"y.jpg\">";
    const std::string single = "<img src='a.jpg'>";
    const std::vector<Case> cases{
        {"<p>没有图片</p>", "<p>没有图片</p>", {}},
        {"", "", {}},
        {"<p>" + a + "</p>", "<p>" + linked("a.jpg", a) + "</p>", {"a.jpg"}},
        {a + "<br>" + a, linked("a.jpg", a) + "<br>" + linked("a.jpg", a), {"a.jpg"}},
        {a + b, linked("a.jpg", a) + linked("a.jpg", b), {"a.jpg", "a.jpg"}},
        {dataSrc, linked("x.jpg", dataSrc), {"x.jpg"}},
        {single, linked("='a.jpg'>", single), {"='a.jpg'>"}},
        {"<IMG SRC=\"a.jpg\">", "<IMG SRC=\"a.jpg\">", {}},
        {"<img\nsrc=\"a.jpg\">", "<img\nsrc=\"a.jpg\">", {}},
        {"<img alt=\"无\">", "<img alt=\"无\">", {}},
    };
    for (const auto& c : cases) {
        const TQHTML html(c.html);
        EXPECT_EQ(html.htmlString(), c.processed) << c.html;
        EXPECT_EQ(html.imageURLs(), c.addresses) << c.html;
    }
}

TEST_F(ArticleHtmlTest, WithoutWifiInNoPictureModeThePlaceholderStandsInsideTheLink)
{
    // Guards the no-picture mode: off the Wi-Fi the picture becomes the bundle's placeholder
    // inside the link to the real address; on Wi-Fi, or with the setting off, it stays.
    const std::string tag = "<img src=\"http://p.test/a.jpg\">";
    NSUserDefaults::standardUserDefaults().setBool(true, "isHavePicture");
    for (const auto& conditions : {NetworkConditions::cellular(), NetworkConditions::offline()}) {
        NetworkMonitor::shared().simulate(conditions);
        const TQHTML html(tag);
        EXPECT_EQ(html.htmlString().rfind("<a href=\"http://p.test/a.jpg\"><img src=\"file://", 0), 0u) << html.htmlString();
        EXPECT_NE(html.htmlString().find("gallery_pic_d"), std::string::npos);
        EXPECT_EQ(html.imageURLs(), std::vector<std::string>{"http://p.test/a.jpg"});
    }
    NetworkMonitor::shared().simulate(NetworkConditions::wifi());
    EXPECT_EQ(TQHTML(tag).htmlString(), linked("http://p.test/a.jpg", tag));
    NetworkMonitor::shared().simulate(NetworkConditions::cellular());
    NSUserDefaults::standardUserDefaults().setBool(false, "isHavePicture");
    EXPECT_EQ(TQHTML(tag).htmlString(), linked("http://p.test/a.jpg", tag));
}

TEST_F(ArticleHtmlTest, TheFetcherListsRecordsAndLeavesItsInput)
{
    // Guards the picture records of a speak text: tag order, the three keys, the input as it was.
    const std::string text = "<p>现场</p><img src=\"1.jpg\"><img src=\"2.jpg\" width=\"10\">";
    const std::string copy = text;
    const auto records = NVRHtmlImageFecth::nvr_fetchImageFromHtmlString(text);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (Json{{"image", "<img src=\"1.jpg\">"}, {"scr", "1.jpg"},
                                {"hrefImage", "<a href=\"1.jpg\"><img src=\"1.jpg\"></a>"}}));
    EXPECT_EQ(records[1]["scr"], "2.jpg");
    EXPECT_EQ(text, copy);
    EXPECT_TRUE(NVRHtmlImageFecth::nvr_fetchImageFromHtmlString("").empty());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
