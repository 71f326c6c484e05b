/*
 * Pins down the pure rules behind one kind of article page by feeding small JSON records and plain
 * strings to news::gambit and comparing the results exactly. Each test stands alone and needs no
 * screen or transport; the address test first installs the test hosts, because one of its rules
 * depends on the host. Several tests hand in records holding more than one id key, since which key
 * wins differs from rule to rule.
 */
#include <gtest/gtest.h>

#include "news/legacy-article/gambit_rules.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

namespace gambit = news::gambit;

// Each case drops the key that won the case before, so the order reads id, timenewsid, newsId,
// newsid, connectid. Numbers and texts both come back as text, and a record without an id key
// gives an empty string.
TEST(GambitRules, TheArticleIdFollowsTheKeysInOrderOfPreference)
{
    const struct {
        const char* dictionary;
        const char* id;
    } cases[] = {{R"({"connectid": 5, "newsid": 4, "newsId": 3, "timenewsid": 2, "id": 1})", "1"},
                 {R"({"connectid": 5, "newsid": 4, "newsId": 3, "timenewsid": 2})", "2"},
                 {R"({"connectid": 5, "newsid": 4, "newsId": 3})", "3"},
                 {R"({"connectid": 5, "newsid": "4"})", "4"},
                 {R"({"connectid": 5})", "5"},
                 {R"({"tlilte": "无编号"})", ""}};
    for (const auto& c : cases) EXPECT_EQ(gambit::articleId(Json::parse(c.dictionary)), c.id) << c.dictionary;
}

// An unknown text falls back to the middle size: "18" is made of digits, yet it gives 16 just as
// the empty string does.
TEST(GambitRules, TheTextSizeComesOnlyFromTheWords)
{
    const struct {
        const char* fontType;
        double size;
    } cases[] = {{"超大", 22}, {"大", 19}, {"中", 16}, {"小", 14}, {"", 16}, {"18", 16}};
    for (const auto& c : cases) EXPECT_EQ(gambit::fontSize(c.fontType), c.size) << c.fontType;
}

// The size is printed with six decimals, so 16 becomes 16.000000px. The body tag comes after the
// content, and moving it or changing a space breaks this byte-for-byte comparison.
TEST(GambitRules, TheDocumentCarriesTheFontRuleAndEndsWithTheBodyTag)
{
    EXPECT_EQ(gambit::bodyDocument("<p>正文</p>", 16),
              "<style type=\"text/css\">img{max-width:100%;height:auto;} </style>"
              "<style type=\"text/css\">*{font-size:16.000000px;color:#6d6d6d; } </style>"
              "<p>正文</p>"
              "<body style=\"background-color: white;margin-right:16px;margin-left:16px;;\">");
    EXPECT_NE(gambit::bodyDocument("", 22).find("*{font-size:22.000000px;color:#6d6d6d; } "), std::string::npos);
}

// A record with one of the two keys gives an empty line, not half of one.
TEST(GambitRules, TheTimeLineNeedsBothTimeAndSource)
{
    EXPECT_EQ(gambit::timeLine(Json{{"updatetime", "2026-12-14 08:10:00"}, {"newsorigin", "晚报"}}),
              "2026-12-14 08:10:00        来源：晚报");
    EXPECT_EQ(gambit::timeLine(Json{{"updatetime", "2026-12-14 08:10:00"}}), "");
    EXPECT_EQ(gambit::timeLine(Json{{"newsorigin", "晚报"}}), "");
}

TEST(GambitRules, AddressesForTheSurveyPageAndForSharing)
{
    // Must run before the first surveyAddress call, which decides by host whether the id may be
    // added.
    useTestHosts();
    // The survey page gets the plain id right after its address, only on an own host.
    EXPECT_EQ(gambit::surveyAddress("http://news.test/apply.html?uid=", "7"), "http://news.test/apply.html?uid=7");
    // A guest has an empty id and is sent as 0, so the query never ends in a bare "uid=" on an own
    // host.
    EXPECT_EQ(gambit::surveyAddress("http://news.test/apply.html?uid=", ""), "http://news.test/apply.html?uid=0");
    EXPECT_EQ(gambit::surveyAddress("http://forms.example.com/s?uid=", "7"), "http://forms.example.com/s?uid=");

    // A shared address never carries the sharer's token.
    const struct {
        const char* url;
        const char* shared;
    } cases[] = {{"http://m.test/a.html?id=1&uid=9F3A", "http://m.test/a.html?id=1&uid="},
                 {"http://m.test/a.html?uid=9F3A&from=app", "http://m.test/a.html?uid=&from=app"},
                 {"http://m.test/a.html?uid=9F3A#top", "http://m.test/a.html?uid=#top"},
                 {"http://m.test/a.html?uid=1&x=2&uid=3", "http://m.test/a.html?uid=&x=2&uid="},
                 {"http://m.test/a.html?id=1", "http://m.test/a.html?id=1"},
                 {"", ""}};
    // The value is cut up to the next "&" or "#", or to the end, while the key itself stays. With
    // two uid parameters both are emptied, and an address without one comes back unchanged.
    for (const auto& c : cases) EXPECT_EQ(gambit::shareAddress(c.url), c.shared) << c.url;
    EXPECT_EQ(gambit::shareText("夜跑团招募", "每周两次。"), "夜跑团招募每周两次。\n（来自：Tarnwick客户端http://m.test）");
}

TEST(GambitRules, CommentsFromGuestsAndMembers)
{
    const Json opened{{"id", 9}, {"newsid", 203}};
    const Json comment{{"newsid", 203}, {"commentid", 77}};
    // With no comment to answer, headid is "0"; an empty user id leaves userid out and an empty
    // name becomes 游客.
    EXPECT_EQ(gambit::commentParameters(opened, Json(), "好", "", ""),
              Json::parse(R"({"newsid": "203", "headid": "0", "username": "游客", "comment": "好"})"));
    EXPECT_EQ(gambit::commentParameters(opened, comment, "同意", "7", "明仔"),
              Json::parse(R"({"newsid": "203", "headid": "77", "username": "明仔", "userid": "7", "comment": "同意"})"));
    // newsid is preferred when posting a comment, and id 9 serves when it is absent.
    EXPECT_EQ(gambit::commentParameters(Json{{"id", 9}}, Json(), "好", "", "")["newsid"], "9");
    // The detail request prefers the other way round: the same record holds id 9 and newsid 203,
    // and 9 is sent.
    EXPECT_EQ(gambit::detailParameters(opened, ""), Json::parse(R"({"newsid": "9"})"));
    EXPECT_EQ(gambit::detailParameters(opened, "7"), Json::parse(R"({"newsid": "9", "userid": "7"})"));
}

TEST(GambitRules, FavouriteParameters)
{
    const Json row{{"newsId", 3}, {"connectid", 5}, {"tlilte", "夜跑团"}, {"breviaryimges", "http://p/1.jpg"}};
    // newsId 3 wins over connectid 5 and stays a number. The last argument picks connecttype: 0
    // for false here, 5 for true below.
    EXPECT_EQ(gambit::favouriteAddParameters(row, "7", false),
              Json::parse(R"({"userid": "7", "type": 2, "connecttype": 0, "connectid": 3, "connectname": "夜跑团",
                              "breviaryimges": "http://p/1.jpg"})"));
    EXPECT_EQ(gambit::favouriteAddParameters(Json{{"id", 1}, {"title", "活动"}}, "7", true),
              Json::parse(R"({"userid": "7", "type": 2, "connecttype": 5, "connectid": 1, "connectname": "活动"})"));
    // Removal sends the id as collectionid, again newsId first, with connectid as the fallback on
    // the next line.
    EXPECT_EQ(gambit::favouriteRemoveParameters(row, "7"), Json::parse(R"({"userid": "7", "collectionid": 3})"));
    EXPECT_EQ(gambit::favouriteRemoveParameters(Json{{"connectid", 5}}, "7"), Json::parse(R"({"userid": "7", "collectionid": 5})"));
    EXPECT_TRUE(gambit::removalLeaves(row));
    EXPECT_FALSE(gambit::removalLeaves(Json{{"newsid", 4}}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
