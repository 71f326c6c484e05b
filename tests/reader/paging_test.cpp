// The reader's arithmetic on its own: the column script, page counts, the page a chapter shows,
// turns across chapter ends, progress, text size, colours and the reading time; and the reading
// channel's rules (addresses, book links, the title, the tip amount).
#include <string>
#include <vector>

#include "api/cipher/fb_encryptor_des.hpp"
#include "api/config/api_config.hpp"
#include "reader/channel/reading_channel.hpp"
#include "reader/viewer/epub_paging.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using namespace nw::reader;

TEST(ReaderPaging, TheColumnScriptForAPage)
{
    const std::string script = paginationScript(CGRectMake(0, 0, 280, 508), 18, "Helvetica", "");
    EXPECT_EQ(script.substr(0, 45), "\n<style>img {  max-width:100% ; }</style>\n\n<s");
    EXPECT_NE(script.find("addCSSRule('body', ' font-size:18px;');\naddCSSRule('body', ' font-family:\"Helvetica\";');"),
              std::string::npos);
    EXPECT_NE(script.find("addCSSRule('html', 'padding: 0px; height: 508px; -webkit-column-gap: 0px; -webkit-column-width: 280px;');\n</script>"),
              std::string::npos);
    EXPECT_NE(paginationScript(CGRectMake(0, 0, 320.5, 508), 18, "Helvetica", "").find("column-width: 320.5px"), std::string::npos);
    EXPECT_EQ(fontFaceStyle("DFPShaoNvW5.ttf"),
              "<style type=\"text/css\"> @font-face{ font-family: 'DFPShaoNvW5'; src: url('DFPShaoNvW5.ttf'); } </style>");
}

TEST(ReaderPaging, CountsSettledPagesAndTurns)
{
    EXPECT_EQ(pageCount(1600, 320), 5);
    EXPECT_EQ(pageCount(1700, 320), 5);
    EXPECT_EQ(pageCount(1600, 320.9), 5);
    EXPECT_EQ(pageCount(100, 0), 0);
    EXPECT_EQ(settledPage(7, 5, false), 4) << "page 7 after a size change that left 5";
    EXPECT_EQ(settledPage(-1, 5, false), 0);
    EXPECT_EQ(settledPage(0, 5, true), 4) << "entered backwards: the last page";
    EXPECT_EQ(settledPage(3, 0, false), 0);

    struct Turn {
        const char* what;
        Position at;
        std::int64_t count;
        bool forward;
        std::optional<Position> to;
    };
    const std::vector<Turn> turns = {
        {"4 of 5 to the next chapter's first", {2, 4}, 5, true, Position{3, 0, false}},
        {"inside a chapter", {2, 1}, 5, true, Position{2, 2, false}},
        {"0 back to the previous chapter's last", {2, 0}, 5, false, Position{1, 0, true}},
        {"back inside the first chapter", {0, 2}, 5, false, Position{0, 1, false}},
        {"the book's start", {0, 0}, 5, false, std::nullopt},
        {"the book's end", {4, 4}, 5, true, std::nullopt},
        {"unmeasured", {2, 0}, 0, true, std::nullopt},
    };
    for (const auto& t : turns) {
        EXPECT_EQ(neighbour(t.at, t.count, 5, t.forward), t.to) << t.what;
    }
}

TEST(ReaderPaging, ProgressSizesColoursAndTime)
{
    EXPECT_FLOAT_EQ(progressValue(1, 8), 0.25f);
    EXPECT_EQ(progressText(progressValue(1, 8)), "25.0%");
    EXPECT_EQ(progressTarget(0.6f, 8), 4);
    EXPECT_EQ(progressTarget(1.0f, 8), 7);
    EXPECT_EQ(steppedTextSize(38, 2, 12, 38), 38);
    EXPECT_EQ(steppedTextSize(12, -2, 12, 38), 12);
    EXPECT_EQ(steppedTextSize(18, 2, 12, 38), 20);

    ASSERT_TRUE(colorFromRGBString("#ffffff"));
    EXPECT_EQ(*colorFromRGBString("#ffffff"), UIColor::colorWithRed(1, 1, 1, 1));
    EXPECT_EQ(*colorFromRGBString("00ff0000"), UIColor::colorWithRed(1, 0, 0, 1)) << "alpha 00 is opaque";
    EXPECT_FALSE(colorFromRGBString("#fffff"));
    EXPECT_FALSE(colorFromRGBString("#fffffffff"));
    EXPECT_EQ(colorFromARGBString("zz"), UIColor::clearColor());

    auto themes = themesFromXml("<t><item name='a'><bodycolor>#fff</bodycolor></item>"
                                "<item name='b'><bodycolor>#111111</bodycolor><textcolor>#eeeeee</textcolor></item></t>");
    ASSERT_EQ(themes.size(), 1u);
    EXPECT_EQ(themes[0].name, "b");
    EXPECT_EQ(themeAt(themes, 5).bodycolor, "#ffffff") << "a theme beyond the list: white pages";
    EXPECT_EQ(themeAt(themes, 5).textcolor, "#000000");

    EXPECT_EQ(totalReadingTime(Json(100), 75.5), "175.50");
    EXPECT_EQ(totalReadingTime(Json("100"), 75.5), "175.50");
    EXPECT_EQ(totalReadingTime(Json(), 3), "3.00");
}

class ReadingChannelRules : public PlatformTest {};

TEST_F(ReadingChannelRules, AddressesLinksTitlesAndTips)
{
    const std::string own = api::readingRoot() + "/appread/";
    EXPECT_EQ(channelPageAddress(own, ChannelPage::Start, "T", false), own + "?userid=T");
    EXPECT_EQ(channelPageAddress(own, ChannelPage::Leafturn, "T", true), own + "barlist?userid=T");
    EXPECT_EQ(channelPageAddress(own, ChannelPage::Leafturn, "T", false), own + "barlist");
    EXPECT_EQ(channelPageAddress(own, ChannelPage::Mine, "T", false), own + "member?uid=T");
    EXPECT_EQ(channelPageAddress(own + "?a=1", ChannelPage::Leafturn, "T", true), own + "barlist?a=1&userid=T");
    EXPECT_EQ(channelPageAddress(own + "?a=1", ChannelPage::Mine, "T", false), own + "member?a=1&uid=T");
    EXPECT_EQ(channelPageAddress("http://elsewhere.example/r/", ChannelPage::Start, "T", false), "http://elsewhere.example/r/")
        << "no token off the client's hosts";
    EXPECT_EQ(channelToken(), FBEncryptorDES::encrypt("-10000", api::requestKey())) << "a guest";

    auto link = bookLinkOf("http://h/page?x=objc://http://h:8080/books/a.epub");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->download, "http://h:8080/books/a.epub") << "the port is kept";
    EXPECT_EQ(link->fileName, "a.epub");
    EXPECT_FALSE(bookLinkOf("objc://ftp://h/a.epub"));
    EXPECT_FALSE(bookLinkOf("objc://http://h/"));
    EXPECT_FALSE(bookLinkOf("objc://http://h/books/.."));
    EXPECT_TRUE(looksLikeZip(std::string("PK\x03\x04rest", 8)));
    EXPECT_FALSE(looksLikeZip("<html>"));

    EXPECT_EQ(titleParts("书籍详情-河埠头-pic").title, "书籍详情");
    EXPECT_EQ(titleParts("书籍详情-河埠头-pic").shareTitle, "河埠头");
    EXPECT_EQ(titleParts("书籍详情-河埠头-pic").shareImage, "pic");
    EXPECT_EQ(titleParts("Leafturn").shareTitle, "Leafturn");

    const std::string range = "此数值输入有误，请填写1-200金额！";
    const std::string decimals = "打赏金额应控制在小数点后两位";
    struct Tip {
        const char* amount;
        std::optional<std::string> problem;
    };
    for (const auto& tip : std::vector<Tip>{{"100", std::nullopt}, {"150.50", std::nullopt}, {"0.5", range},
                                            {"200.01", range}, {"abc", range}, {"12.345", decimals}})
        EXPECT_EQ(tipAmountProblem(tip.amount), tip.problem) << tip.amount;

    EXPECT_EQ(sharedAddress("http://h/appread/book/?uid=AB&x=1&userid=CD"), "http://h/read/book/?x=1");
    EXPECT_EQ(sharedAddress("http://h/appread/?userid=CD"), "http://h/read/");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
