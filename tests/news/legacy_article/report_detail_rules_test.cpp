/*
 * Checks the rules behind the report detail page by calling them directly, with no page and no
 * scripted transport. Where many inputs matter, a test walks a table of cases and prints the
 * failing input. Body is the piece that keeps state: repeated build() calls on one object share a
 * list of picture addresses. linkAction() takes such a list and turns a tapped address into a
 * position in it, so the order and the duplicates of the list matter.
 */
#include <gtest/gtest.h>


#include "news/legacy-article/report_detail_rules.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

namespace report = news::reportdetail;

// The four words give 22, 19, 16 and 13. Digits are taken as they are from 13 to 22; "12", "23",
// "1x", an unknown word and an empty setting fall back to 16.
TEST(ReportDetailRules, TheStartingSizeComesFromTheWordOrTheDigits)
{
    const struct {
        const char* fontType;
        double size;
    } cases[] = {{"超大", 22}, {"大", 19}, {"中", 16}, {"小", 13}, {"", 16},   {"18", 18},
                 {"13", 13},   {"22", 22}, {"12", 16},  {"23", 16},  {"1x", 16}, {"巨", 16}};
    for (const auto& c : cases) EXPECT_EQ(report::fontSize(c.fontType), c.size) << c.fontType;
}

TEST(ReportDetailRules, APinchMovesTheSizeInStepsOfThree)
{
    // The rows agree with one step of 3 for each full 0.2 that the scale is away from 1, held
    // between 13 and 22. So 22 at 0.5 loses two steps and gives 16, 19 at 1.19 stays, and 19 at
    // 1.5 stops at 22 instead of 25.
    const struct {
        double start, scale, size;
    } cases[] = {{19, 1.3, 22}, {19, 1.5, 22}, {22, 0.5, 16}, {16, 0.7, 13}, {19, 0.81, 19},
                 {19, 1.19, 19}, {16, 1.21, 19}, {13, 0.5, 13}, {16, 0.79, 13}};
    for (const auto& c : cases)
        EXPECT_EQ(report::pinchedFontSize(c.start, c.scale), c.size) << c.start << " at " << c.scale;
}

TEST(ReportDetailRules, VideoButtonsKeepTheIndexOfTheirPiece)
{
    // "a,,b" has three pieces. The empty one gets no button but keeps its number, so the second
    // button has index 2.
    const auto both = report::videos("a,,b");
    EXPECT_EQ(both.indices, (std::vector<long>{0, 2}));
    EXPECT_EQ(both.height, 310);
    // The lookup counts pieces the same way as the indices above; an index past the end gives an
    // empty string.
    EXPECT_EQ(report::videoAddress("a,,b", 2), "b");
    EXPECT_EQ(report::videoAddress("a,,b", 3), "");
    EXPECT_TRUE(report::videos("").indices.empty());
    EXPECT_EQ(report::videos("").height, 0);
}

TEST(ReportDetailRules, TheBodyCarriesTheFontRuleAndWrapsEachPictureOnce)
{
    // One object serves both builds below, since the list it keeps between them is what is tested.
    report::Body body;
    const std::string details = "<p>a</p><img src=\"p1.jpg\"><IMG SRC=\"p1.jpg\"><img src=\"p2.jpg\"><img src=\"p1.jpg\">";
    const std::string page = body.build(details, 19, false);
    // rfind from position 0 can match only at the very start, so this checks that the style rules
    // come before the body text.
    EXPECT_EQ(page.rfind("<style type=\"text/css\">img{width:100%;height:auto;} </style>"
                         "<style type=\"text/css\">*{font-size:19.000000px; } </style><p>a</p>",
                         0),
              0u);
    // Both spellings of the first tag are wrapped (compared ignoring case), the second once.
    EXPECT_NE(page.find("<a href=\"p1.jpg\"><img src=\"p1.jpg\"></a><a href=\"p1.jpg\"><img src=\"p1.jpg\"></a>"
                        "<a href=\"p2.jpg\"><img src=\"p2.jpg\"></a>"),
              std::string::npos);
    // Addresses stand in the order they first appear; p1.jpg occurs three more times in other tags
    // or spellings without being listed again.
    EXPECT_EQ(body.addresses(), (std::vector<std::string>{"p1.jpg", "p2.jpg"}));

    // A second build at another size adds no addresses; a new tag is added at the end.
    body.build(details + "<img src=\"p3.jpg\">", 22, false);
    EXPECT_EQ(body.addresses(), (std::vector<std::string>{"p1.jpg", "p2.jpg", "p3.jpg"}));
    // The records follow the same rule as the addresses: three different pictures, three records.
    EXPECT_EQ(body.records().size(), 3u);
}

TEST(ReportDetailRules, NoPictureModeKeepsTheLinksAroundThePlaceholders)
{
    report::Body body;
    const std::string page = body.build("<img src=\"p1.jpg\"><img alt=\"x\">", 16, true);
    // With the last argument true the original tag must be gone, or the picture would still be
    // loaded.
    EXPECT_EQ(page.find("<img src=\"p1.jpg\">"), std::string::npos);
    // The link keeps the real address around the local placeholder, so a tap can still open the
    // picture.
    EXPECT_NE(page.find("<a href=\"p1.jpg\"><img src=\"file://"), std::string::npos);
    EXPECT_NE(page.find("gallery_pic_d"), std::string::npos);
    // The tag without "src" is not recorded, though it too shows the placeholder.
    EXPECT_EQ(body.addresses(), (std::vector<std::string>{"p1.jpg"}));
}

TEST(ReportDetailRules, BodyLinksOpenPicturesOrWebPagesAndNothingElse)
{
    using Kind = report::LinkAction::Kind;
    // a.jpg is listed twice on purpose: the expected index 2 shows that the last match wins.
    const std::vector<std::string> addresses{"a.jpg", "b.jpg", "a.jpg"};
    const struct {
        const char* address;
        Kind kind;
        long index;
    } cases[] = {{"a.jpg", Kind::Pictures, 2},  {"b.jpg", Kind::Pictures, 1},
                 {"http://x.cn/p", Kind::Web, 0}, {"HTTPS://x.cn", Kind::Web, 0},
                 {"tel:110", Kind::Refuse, 0},    {"javascript:alert(1)", Kind::Refuse, 0},
                 {"httpx:a", Kind::Refuse, 0},    {"c.jpg", Kind::Refuse, 0}};
    // The address list is tried for pictures, and the scheme is compared ignoring case. "httpx:a"
    // shows that starting with "http" is not enough, and c.jpg is refused because it is neither
    // listed nor a web address. The index stays 0 for anything but a picture.
    for (const auto& c : cases) {
        const auto action = report::linkAction(c.address, addresses);
        EXPECT_EQ(action.kind, c.kind) << c.address;
        EXPECT_EQ(action.index, c.index) << c.address;
    }
}

TEST(ReportDetailRules, TheFieldTakesThe501stCharacterButNotThe502nd)
{
    // The length before the change decides: at 500 one more character is taken, at 501 it is
    // refused.
    std::string field(500, 'a');
    EXPECT_TRUE(report::acceptsChange(field, "b"));
    field += "b";
    EXPECT_FALSE(report::acceptsChange(field, "c"));
    // An empty replacement is a deletion and must pass even in a full field, or the text could not
    // be shortened.
    EXPECT_TRUE(report::acceptsChange(field, ""));
    // Characters, not bytes: 500 Chinese characters still take one more.
    std::string chinese;
    // "字" takes three bytes in UTF-8, so this is 1500 bytes but 500 characters.
    for (int i = 0; i < 500; ++i) chinese += "字";
    EXPECT_TRUE(report::acceptsChange(chinese, "字"));
}

TEST(ReportDetailRules, CallsCarryTheMemberOrTheGuest)
{
    const Json row{{"sourceid", 88}, {"title", "路灯坏了"}, {"image", "http://p/1.jpg"}};
    // An empty member id means a guest: the detail call leaves "userid" out, while the reply call
    // below sends "0" and "游客".
    EXPECT_EQ(report::detailParameters(row, ""), Json::parse(R"({"sourceid": "88"})"));
    EXPECT_EQ(report::detailParameters(row, "7"), Json::parse(R"({"sourceid": "88", "userid": "7"})"));
    EXPECT_EQ(report::replyParameters(row, "好", "", ""),
              Json::parse(R"({"sourceid": "88", "comment": "好", "userid": "0", "username": "游客"})"));
    EXPECT_EQ(report::replyParameters(row, "好", "7", "阿明"),
              Json::parse(R"({"sourceid": "88", "comment": "好", "userid": "7", "username": "阿明"})"));
    EXPECT_EQ(report::favouriteParameters(row, "7"),
              Json::parse(R"({"userid": "7", "connecttype": 2, "connectid": "88", "connectname": "路灯坏了",
                              "breviaryimges": "http://p/1.jpg"})"));
    // "newsId" goes before "sourceid" when the row has both, giving "5" and not "88". A missing
    // title or image leaves its key out instead of sending an empty value.
    EXPECT_EQ(report::favouriteParameters({{"sourceid", 88}, {"newsId", "5"}}, "7"),
              Json::parse(R"({"userid": "7", "connecttype": 2, "connectid": "5"})"));
}

TEST(ReportDetailRules, RepliesAreAcceptedOnlyOnStateOne)
{
    // State 1 counts as a number or as text. The message is judged separately: an accepted reply
    // without "msg" still gets the fallback text, and an empty or absent "data" is refused with
    // the same text.
    const struct {
        const char* reply;
        bool accepted;
        const char* message;
    } cases[] = {{R"({"data": [{"state": 1, "msg": "评论成功"}]})", true, "评论成功"},
                 {R"({"data": [{"state": "1"}]})", true, "服务器无响应，请稍后重试"},
                 {R"({"data": [{"state": 0, "msg": "已收藏"}]})", false, "已收藏"},
                 {R"({"data": []})", false, "服务器无响应，请稍后重试"},
                 {R"({})", false, "服务器无响应，请稍后重试"}};
    for (const auto& c : cases) {
        const Json reply = Json::parse(c.reply);
        EXPECT_EQ(report::replyAccepted(reply), c.accepted) << c.reply;
        EXPECT_EQ(report::replyMessage(reply), c.message) << c.reply;
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
