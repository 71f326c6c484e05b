/*
 * Checks the decisions of the older article page apart from its views: which key supplies an id,
 * how a stored size or a pinch becomes points, how addresses and documents are put together, and
 * which screen a router text leads to. The functions take JSON or plain values and return values,
 * so most tests simply compare input with output. Tests that depend on the hosts or the stored
 * member run on a fixture, because those rules read shared state besides their arguments.
 */
#include <gtest/gtest.h>

#include "api/cipher/tq_3des_encrypt.hpp"
#include "api/session/member_session.hpp"
#include "news/legacy-article/legacy_article_rules.hpp"
#include "platform/core/user_defaults.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

namespace rules = news::legacyarticle;

// Adds nothing to ApiTest; it gives the tests that touch hosts or stored defaults a prepared
// environment and a name of their own.
class LegacyArticleRulesTest : public ApiTest {};

TEST(LegacyArticleRules, TheArticleIdIsTheFirstPresentKey)
{
    // Guards the key order of every request's id: a router's "id" alone, "connectid" before
    // "newsId", nothing gives "".
    EXPECT_EQ(rules::articleId({{"id", 77}}), "77");
    // The value may be a number or a text, and the result is text either way. Here connectid 12
    // wins over newsId "9".
    EXPECT_EQ(rules::articleId({{"newsId", "9"}, {"connectid", 12}}), "12");
    EXPECT_EQ(rules::articleId({{"id", 1}, {"timenewsid", "4"}}), "4");
    EXPECT_EQ(rules::articleId({{"newsid", 3}, {"connectid", 12}}), "3");
    EXPECT_EQ(rules::articleId({{"title", "x"}}), "");
}

TEST(LegacyArticleRules, ArticleTypesOneAndTwoAreKeptAsZero)
{
    // Guards the opener's record: 1 and 2 (numbers or texts) become "0", others stay.
    EXPECT_EQ(rules::storedDictionary({{"articletype", 2}})["articletype"], "0");
    EXPECT_EQ(rules::storedDictionary({{"articletype", "1"}})["articletype"], "0");
    EXPECT_EQ(rules::storedDictionary({{"articletype", 9}})["articletype"], 9);
    // A record without the key stays without it; no "0" is put in.
    EXPECT_FALSE(rules::storedDictionary({{"newsid", 1}}).contains("articletype"));
}

TEST(LegacyArticleRules, TheFontSizeComesFromTheStoredWordOrTheScreen)
{
    // Guards "font_type": words on appear, digits on load, the screen's default when missing.
    const CGSize six{750, 1334}, five{640, 1136};
    EXPECT_EQ(rules::fontSizeOnAppear("大", five, 16), 18);
    EXPECT_EQ(rules::fontSizeOnAppear("超大", five, 16), 20);
    EXPECT_EQ(rules::fontSizeOnAppear("小", six, 16), 14);
    EXPECT_EQ(rules::fontSizeOnAppear("中", six, 20), 16);
    // The last argument is the size in use. An empty word ignores it and takes the default of the
    // screen, so 14 becomes 18.
    EXPECT_EQ(rules::fontSizeOnAppear("", six, 14), 18);
    EXPECT_EQ(rules::fontSizeOnAppear("", five, 14), 16);
    // Without a known screen the smaller default applies.
    EXPECT_EQ(rules::fontSizeOnAppear("", std::nullopt, 14), 16);
    // An unknown word is the one case that keeps the size in use, here 19.
    EXPECT_EQ(rules::fontSizeOnAppear("巨大", five, 19), 19);
    EXPECT_EQ(rules::fontSizeOnLoad("20", five), 20);
    EXPECT_EQ(rules::fontSizeOnLoad("", six), 18);
    // On load the stored text is read as digits, and a word has none, so the result is 0 and the
    // proper size comes from the words on appearing.
    EXPECT_EQ(rules::fontSizeOnLoad("大", six), 0);
}

TEST(LegacyArticleRules, APinchStepsSnapsAndNamesTheSize)
{
    // Guards the pinch: three points per 0.2, held to 14...20, snapped to 16 and 18.
    struct Case {
        double start, scale, size;
        const char* word;
    };
    // Whole steps count from scale 1. 16 at 1.25 is one step up, 19; at 1.45 two steps give 22,
    // held to 20; at 0.75 one step down gives 13, held to 14; 1.1 is less than a step. 18 at 0.7
    // reaches 15 and snaps to 16.
    const Case cases[] = {
        {16, 1.25, 19, "大"}, {16, 1.45, 20, "超大"}, {16, 0.75, 14, "小"}, {16, 1.1, 16, "中"},
        {18, 0.7, 16, "中"},  {14, 0.5, 14, "小"},    {20, 3.0, 20, "超大"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rules::pinchedFontSize(c.start, c.scale), c.size) << c.start << " x " << c.scale;
        // 19 and 20 have different words, and fontSizeOnAppear reads "大" back as 18, so a size
        // pinched to 19 is not restored exactly.
        EXPECT_EQ(rules::fontWordFor(c.size), c.word);
    }
}

TEST_F(LegacyArticleRulesTest, TheSurveyPageGetsThePlainIdOnlyOnOwnHosts)
{
    // Guards the survey suffix: "?" or "&", a guest's "0", and no id for an outside host.
    EXPECT_EQ(rules::surveyAddress("http://news.test/survey.html", "7"), "http://news.test/survey.html?uid=7");
    // The address already has a query, so the id is joined with "&"; a second "?" would become
    // part of the value of id.
    EXPECT_EQ(rules::surveyAddress("http://news.test/survey.html?id=3", "7"), "http://news.test/survey.html?id=3&uid=7");
    EXPECT_EQ(rules::surveyAddress("http://news.test/s", ""), "http://news.test/s?uid=0");
    // The outside address comes back untouched, even though the member's id is known.
    EXPECT_EQ(rules::surveyAddress("http://forms.example.com/s?id=3", "7"), "http://forms.example.com/s?id=3");
}

TEST(LegacyArticleRules, HeaderTimeBadgeAndDocument)
{
    // Guards the header's time (zero only before minutes), the badge's cap and the document's
    // bytes with the body tag last.
    EXPECT_EQ(rules::headerTime("2026-08-03 09:05:00"), "8-3 9:05");
    // The minutes keep both digits while hour, day and month lose a leading zero, as 9:05 in the
    // line above shows.
    EXPECT_EQ(rules::headerTime("2026-12-14 21:45:10"), "12-14 21:45");
    // A text that is not a full date gives an empty string, so the header shows no time instead of
    // a broken one.
    EXPECT_EQ(rules::headerTime("昨天"), "");
    EXPECT_EQ(rules::badgeText(999), "999");
    // The cap starts above 999, so 999 itself is still shown in full.
    EXPECT_EQ(rules::badgeText(1000), "999+");
    EXPECT_EQ(rules::bodyDocument("<p>正文</p>", 16),
              "<style type=\"text/css\">img{max-width:100%;height:auto;} </style><style type=\"text/css\">*{font-size:16px; "
              "} </style><p>正文</p><body style=\"background-color: white;margin-right:16px;margin-left:16px;;\">");
}

TEST(LegacyArticleRules, FavouriteAndShareRecordsTakeTheirKeysInOrder)
{
    // Guards the favourite's id keys: "id" wins on an add, "newsId" on a removal; absent sources
    // send nothing; the share record takes "newsid" and "tlilte".
    const Json router{{"type", "newsdetail"}, {"id", 300}};
    const Json row{{"newsid", 5}, {"newsId", 6}, {"tlilte", "标题"}, {"breviaryimges", "a.jpg"}};
    auto add = rules::favouriteAddParameters(router, "7");
    // The router's record has no title or picture, so connectname and breviaryimges are left out
    // entirely, not sent empty.
    EXPECT_EQ(add, (Json{{"userid", "7"}, {"type", 2}, {"connecttype", 1}, {"othertype", 1}, {"connectid", 300}}));
    add = rules::favouriteAddParameters(row, "7");
    // The row has no "id", so the add goes on to newsId 6 before newsid 5.
    EXPECT_EQ(add["connectid"], 6);
    EXPECT_EQ(add["connectname"], "标题");
    EXPECT_EQ(add["breviaryimges"], "a.jpg");
    EXPECT_EQ(rules::favouriteRemoveParameters(row, "7"), (Json{{"userid", "7"}, {"connecttype", "1"}, {"connectid", 6}}));
    // A removal does not fall back to "id": the router's record lacks newsId and the value stays
    // null.
    EXPECT_EQ(rules::favouriteRemoveParameters(router, "7")["connectid"], nullptr);
    const auto share = rules::shareRecord(row, "");
    // A guest's empty id leaves the key out of the share record.
    EXPECT_FALSE(share.contains("userid"));
    // Sharing takes newsid 5 from the same row whose favourite uses newsId 6, so the two ids must
    // not be swapped.
    EXPECT_EQ(share["connectid"], 5);
    EXPECT_EQ(share["connectname"], "标题");
    EXPECT_EQ(share["ShareCollectType"], 1);
}

TEST(LegacyArticleRules, TableRowsAndTheAdRowsHeight)
{
    // Guards the table's counts and the ad row on 568 and 667 point screens.
    EXPECT_EQ(rules::relatedRows(5), 3);
    EXPECT_EQ(rules::relatedRows(0), 0);
    EXPECT_EQ(rules::commentRows(3), 3);
    EXPECT_EQ(rules::commentRows(2), 2);
    // The row is the picture plus a fixed 41 points, here 100 + 41.
    EXPECT_DOUBLE_EQ(rules::adRowHeight(568), 141);
    EXPECT_DOUBLE_EQ(rules::adPictureHeight(568), 100);
    // The picture grows with the screen, 100 × 667 / 568 = 117.43, and the fixed 41 is added
    // unscaled.
    EXPECT_NEAR(rules::adRowHeight(667), 158.43, 0.01);
    EXPECT_NEAR(rules::adPictureHeight(667), 117.43, 0.01);
    // A screen shorter than 568 keeps the base height; the row is not scaled down.
    EXPECT_DOUBLE_EQ(rules::adRowHeight(480), 141);
}

TEST_F(LegacyArticleRulesTest, TheRouterOpensTheScreenOfEachWord)
{
    // Guards the page's router: the seventeen words, a missing type, an unknown word with a web,
    // schemeless or other address.
    struct Case {
        std::string text;
        std::string className;
        Json arguments;
    };
    // Survey and vote details depend on the id: a web address opens the page that takes "jumpUrl",
    // while a number goes as text to the native screen. A missing type or unreadable text falls
    // back to the article page, the latter with an empty record.
    const std::vector<Case> cases{
        {R"({"type":"newsdetail","id":3})", "NVRNewsDetailViewController", {{"dataDictionary", {{"type", "newsdetail"}, {"id", 3}}}}},
        {R"({"type":"goodsdetail","id":700})", "GoodsDetailViewController", {{"dataDic", {{"type", "goodsdetail"}, {"id", 700}}}}},
        {R"({"type":"surveydetail","id":"http://a.test/s"})", "NewSurveyDetailViewController", {{"jumpUrl", "http://a.test/s"}}},
        {R"({"type":"surveydetail","id":12})", "SurveyViewController", {{"str", "12"}}},
        {R"({"type":"baoliaodetail","id":5})", "HHReportDetailVC", {{"str", "5"}}},
        {R"({"type":"votedetail","id":"http://a.test/v"})", "NewCastVoteDetailViewController", {{"jumpUrl", "http://a.test/v"}}},
        {R"({"type":"votedetail","id":8})", "VoteDetailsViewController", {{"str", "8"}}},
        {R"({"type":"enrolldetail","id":4})", "SignUpDetailViewController", {{"str", "4"}}},
        {R"({"type":"livedetail","id":6})", "ZhiBoDetailVC", {{"pushLiveID", "6"}, {"isSquare", "1"}}},
        {R"({"type":"goodslist","id":1})", "GoodsListViewController", {{"dataDic", {{"type", "goodslist"}, {"id", 1}}}}},
        {R"({"type":"surveylist"})", "CastVoteViewController", Json::object()},
        {R"({"type":"votelist"})", "CastVoteViewController", Json::object()},
        {R"({"type":"drawlist"})", "ShakeTableViewController", Json::object()},
        {R"({"type":"baoliao"})", "RQRebellionViewController", Json::object()},
        {R"({"type":"enrolllist"})", "SignUpViewController", Json::object()},
        {R"({"type":"livelist"})", "RQLiveViewController", Json::object()},
        {R"({"type":"showlist"})", "InteractionVC", {{"str", "1"}}},
        {R"({"type":"newslist"})", "NewsViewController", Json::object()},
        {R"({"id":300})", "NVRNewsDetailViewController", {{"dataDictionary", {{"id", 300}}}}},
        {"not json", "NVRNewsDetailViewController", {{"dataDictionary", Json::object()}}},
        {R"({"type":"other","id":"http://a.test/x"})", "WebViewController", {{"URL", "http://a.test/x"}}},
        {R"({"type":"other","id":"www.example.com/x"})", "WebViewController", {{"URL", "www.example.com/x"}}},
    };
    for (const auto& c : cases) {
        auto jump = rules::pageJump(c.text);
        ASSERT_TRUE(jump) << c.text;
        EXPECT_EQ(jump->className, c.className) << c.text;
        EXPECT_EQ(jump->arguments, c.arguments) << c.text;
        // Holds for these targets; the mobile binding page in the next test is an exception.
        EXPECT_TRUE(jump->hidesBottomBar) << c.text;
    }
    // An unknown word opens a web page for a web or schemeless address, but other schemes give no
    // jump. The raw string needs its own delimiter because the text itself contains a bracket
    // followed by a quote.
    EXPECT_FALSE(rules::pageJump(R"j({"type":"other","id":"javascript:alert(1)"})j"));
    EXPECT_FALSE(rules::pageJump(R"({"type":"other","id":"mailto:desk@paper.test"})"));
}

TEST_F(LegacyArticleRulesTest, TheDrawWordDependsOnStateAndMember)
{
    // Guards "drawdetail": states 2 and 0 the prize overview; others by member and mobile.
    auto& defaults = NSUserDefaults::standardUserDefaults();
    EXPECT_EQ(rules::pageJump(R"({"type":"drawdetail","id":12,"state":2})")->arguments["stateType"], 2);
    // A missing state counts as 0 and so leads to the prize overview, with no member needed.
    EXPECT_EQ(rules::pageJump(R"({"type":"drawdetail","id":12})")->className, "PrizeBrowseViewController");
    // For state 1 the checks run in order: first a member, then a mobile number, then the draw
    // itself. Nobody is signed in yet, so login comes first.
    EXPECT_EQ(rules::pageJump(R"({"type":"drawdetail","id":12,"state":1})")->className, "LoginViewController");
    // The stored member has no mobile number, so the same router text now leads to binding one.
    defaults.setObject(Json{{"userid", "7"}}, "infoDic");
    defaults.setBool(true, "isLogin");
    auto bind = rules::pageJump(R"({"type":"drawdetail","id":12,"state":1})");
    EXPECT_EQ(bind->className, "BindPhoneViewController");
    EXPECT_FALSE(bind->hidesBottomBar);
    // The login flag set above still holds; adding the number is the last thing needed to reach
    // the draw, and isnoaward travels on as prizeGone.
    defaults.setObject(Json{{"userid", "7"}, {"usermobile", "13800001111"}}, "infoDic");
    auto shake = rules::pageJump(R"({"type":"drawdetail","id":12,"state":1,"isnoaward":1})");
    EXPECT_EQ(shake->className, "ShakeViewController");
    EXPECT_EQ(shake->arguments["prizeGone"], 1);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
