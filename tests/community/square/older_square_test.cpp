/*
 * Covers the older square page from its pure rules up to the running screen. The routing functions
 * turn JSON texts and records into a SquareTarget, and the metric functions give sizes and
 * positions for a screen profile, so both are checked with tables of cases. Cells and the title
 * switch are then built on their own, and finally the whole page is loaded from scripted replies.
 * The screen profile, the user defaults and the screen registry are shared state, which is why
 * tests set the values they need before building a view.
 */
#include <gtest/gtest.h>

#include "api/requests/api_request_layer.hpp"
#include "community/square/discover/qj_dis_jump_manager.hpp"
#include "community/square/older/rq_square_router.hpp"
#include "community/square/older/rq_square_title_view.hpp"
#include "community/square/older/rq_square_view_controller.hpp"
#include "community/square/older/rq_type_cells.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/touch.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using nw::square::SquareTarget;

// The reply envelope for this page's lists, with the rows under "data".
Json page(const Json& records) { return {{"data", records}, {"verification", 1}}; }

// Row i links to the vote with id i, so the id in an opened screen tells which tile was used. For
// count 5 the ids are 0 to 4.
Json items(std::size_t count)
{
    Json rows = Json::array();
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back({{"title", "类型" + std::to_string(i)},
                        {"subtitle", "说明"},
                        {"icon", ""},
                        {"jumpurl", "{\"type\": \"votedetail\", \"id\": " + std::to_string(i) + "}"}});
    return rows;
}

class OlderSquareTest : public ApiUiTest {
protected:
    // Some tests change the screen profile, which is global, so it goes back to the 320-point-wide
    // phone for whichever test comes next.
    void TearDown() override
    {
        ScreenRegistry::reset();
        UIScreen::setProfile(ScreenProfile::phone4());
        ApiUiTest::TearDown();
    }
    // Takes the profile by value, so the caller's copy keeps its mode. The tile row test uses this
    // to show that title size depends on modePixels and not on the size in points alone.
    static ScreenProfile withoutMode(ScreenProfile profile)
    {
        profile.modePixels.reset();
        return profile;
    }
};

// Each word is sent through both routers in the same text, so a difference in a row is a
// difference in routing. For livedetail the ad opens ZhiBoDetailVC with pushLiveID, while the tile
// opens RQLiveListDetailController with liveID.
TEST_F(OlderSquareTest, BothRoutersSendEachWordToItsScreen)
{
    // Guards the two routers' tables, including the words on which they differ on purpose.
    const std::string id = "\"id\": 12";
    struct Case {
        const char* type;
        // What pushTyep (ad) and jump (tile) must give. The last row, weather, is a word neither
        // router knows: the ad then uses the id as a web address, while the tile passes the whole
        // text on as jumpUrl.
        std::optional<SquareTarget> ad, tile;
    } cases[] = {
        {"newsdetail",
         SquareTarget{"NVRNewsDetailViewController", {{"dataDictionary", {{"type", "newsdetail"}, {"id", 12}}}}},
         SquareTarget{"NVRNewsDetailViewController", {{"newsDictionary", {{"newsid", "12"}}}}}},
        {"goodsdetail", SquareTarget{"GoodsDetailViewController", {{"dataDic", {{"type", "goodsdetail"}, {"id", 12}}}}},
         SquareTarget{"GoodsDetailViewController", {{"dataDic", {{"type", "goodsdetail"}, {"id", 12}}}}, false}},
        {"surveydetail", SquareTarget{"SurveyViewController", {{"str", "12"}}},
         SquareTarget{"SurveyViewController", {{"str", "12"}}}},
        {"baoliaodetail", SquareTarget{"HHReportDetailVC", {{"str", "12"}}},
         SquareTarget{"HHReportDetailVC", {{"str", "12"}}}},
        {"votedetail", SquareTarget{"VoteDetailsViewController", {{"str", "12"}}},
         SquareTarget{"VoteDetailsViewController", {{"str", "12"}}}},
        {"enrolldetail", SquareTarget{"SignUpDetailViewController", {{"str", "12"}}},
         SquareTarget{"SignUpDetailViewController", {{"str", "12"}}}},
        {"livedetail", SquareTarget{"ZhiBoDetailVC", {{"pushLiveID", "12"}, {"isSquare", "1"}}},
         SquareTarget{"RQLiveListDetailController", {{"liveID", "12"}, {"isSquare", "1"}}}},
        {"goodslist", SquareTarget{"GoodsListViewController", {{"dataDic", {{"type", "goodslist"}, {"id", 12}}}}},
         SquareTarget{"GoodsListViewController", {{"place", "12"}, {"strType", "1"}}, false}},
        {"surveylist", SquareTarget{"CastVoteViewController"}, SquareTarget{"CastVoteViewController"}},
        {"votelist", SquareTarget{"CastVoteViewController"}, SquareTarget{"CastVoteViewController"}},
        {"drawlist", SquareTarget{"ShakeTableViewController"}, SquareTarget{"ShakeTableViewController"}},
        {"baoliao", SquareTarget{"RQRebellionViewController"}, SquareTarget{"RQRebellionViewController"}},
        {"enrolllist", SquareTarget{"SignUpViewController"}, SquareTarget{"SignUpViewController"}},
        {"livelist", SquareTarget{"RQLiveViewController"}, SquareTarget{"RQLiveListController"}},
        {"showlist", SquareTarget{"InteractionVC", {{"str", "1"}}}, SquareTarget{"InteractionVC", {{"str", "1"}}}},
        {"newslist", SquareTarget{"NewsViewController"}, SquareTarget{"NewsViewController", {{"str", "12"}}}},
        {"drawdetail", SquareTarget{"PrizeBrowseViewController", {{"stateType", 0}, {"prizeID", 12}}, false},
         SquareTarget{"PrizeBrowseViewController", {{"stateType", 3}, {"prizeID", 12}}}},
        {"weather", SquareTarget{"WebViewController", {{"URL", "12"}}},
         SquareTarget{"NewCastVoteDetailViewController", {{"jumpUrl", "{\"type\": \"weather\", \"id\": 12}"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Gives, for example, {"type": "votedetail", "id": 12}. The id is a number here, yet most
        // targets expect the text "12"; the two drawdetail targets keep it a number.
        const std::string text = std::string("{\"type\": \"") + c.type + "\", " + id + "}";
        EXPECT_EQ(square::pushTyep(text), c.ad);
        EXPECT_EQ(square::jump(text), c.tile);
    }
    // Web pages by the "http" prefix come only from ads.
    EXPECT_EQ(square::pushTyep("{\"type\": \"votedetail\", \"id\": \"http://m.test/v\"}"),
              (SquareTarget{"NewCastVoteDetailViewController", {{"jumpUrl", "http://m.test/v"}}}));
    // The same word with the plain id 12 opens SurveyViewController in the table above; an id that
    // starts with "http" switches to the web version of the screen.
    EXPECT_EQ(square::pushTyep("{\"type\": \"surveydetail\", \"id\": \"http://m.test/s\"}"),
              (SquareTarget{"NewSurveyDetailViewController", {{"jumpUrl", "http://m.test/s"}}}));
    // Bad texts: an ad opens nothing, a tile opens the vote web page with the text.
    EXPECT_FALSE(square::pushTyep("not json"));
    // Nested past the reader's depth limit, a known word is no JSON either.
    const std::string deep =
        R"({"type": "goodsdetail", "id": 12, "x": )" + std::string(40000, '[') + std::string(40000, ']') + "}";
    // An ad has no fallback for text it cannot read, whereas the tile on the next line hands the
    // full text to the vote web page.
    EXPECT_FALSE(square::pushTyep(deep));
    EXPECT_EQ(square::jump(deep), (SquareTarget{"NewCastVoteDetailViewController", {{"jumpUrl", deep}}}));
    // Valid JSON without a type is treated like unreadable text.
    EXPECT_FALSE(square::pushTyep("{\"id\": 3}"));
    EXPECT_EQ(square::jump("not json"), (SquareTarget{"NewCastVoteDetailViewController", {{"jumpUrl", "not json"}}}));
    // A tile id that is no number is used as text.
    EXPECT_EQ(square::jump("{\"type\": \"votedetail\", \"id\": \"v-9\"}"),
              (SquareTarget{"VoteDetailsViewController", {{"str", "v-9"}}}));
}

// The draw's state decides first, and the member matters only while it is running. State 2 opens
// the prize page even for a guest, and a missing state counts as 0 even for a member with a phone.
// In state 1 a guest goes to the login, a member without a number to the phone binding, and one
// with a number to the draw.
TEST_F(OlderSquareTest, AnAdDrawOpensByStateAndMember)
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    struct Case {
        const char* name;
        // Carries its own trailing comma, so that leaving the pair out still gives valid JSON. The
        // last row writes the state as text to show that "1" counts like 1.
        const char* state;  // the "state" pair, or ""
        bool member;
        const char* mobile;
        SquareTarget target;
    } cases[] = {
        {"over", "\"state\": 2,", false, "",
         SquareTarget{"PrizeBrowseViewController", {{"stateType", 2}, {"prizeID", 31}}, false}},
        {"no state", "", true, "138",
         SquareTarget{"PrizeBrowseViewController", {{"stateType", 0}, {"prizeID", 31}}, false}},
        {"running, phone", "\"state\": 1,", true, "13800000000",
         SquareTarget{"ShakeViewController", {{"prizeID", 31}, {"prizeGone", 1}}, false}},
        {"running, no phone", "\"state\": 1,", true, "",
         SquareTarget{"BindPhoneViewController", {{"dicBind", {{"userid", "58"}, {"usermobile", ""}}}}, false}},
        {"running, guest", "\"state\": \"1\",", false, "", SquareTarget{"LoginViewController", Json::object(), false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both defaults are written for each row, so nothing from the row before decides the
        // route.
        defaults.setObject(c.member, "isLogin");
        defaults.setObject(Json{{"userid", "58"}, {"usermobile", c.mobile}}, "infoDic");
        // For the first row this reads {"type": "drawdetail", "state": 2,"id": 31, "isnoaward":
        // 1}.
        const std::string text = std::string("{\"type\": \"drawdetail\", ") + c.state + "\"id\": 31, \"isnoaward\": 1}";
        EXPECT_EQ(square::pushTyep(text), c.target);
    }
}

TEST_F(OlderSquareTest, AdsColumnsAndServicesOpenTheirPages)
{
    // Guards the taps that open fixed pages and the decided token rule: only the client's own
    // hosts get the member token, read from the tapped column's own record.
    EXPECT_EQ(square::adTarget({{"url", "http://m.test/a"}, {"isshowhead", 0}}),
              (SquareTarget{"KWAdViewController", {{"URL", "http://m.test/a"}}}));
    // A nonzero isshowhead picks the other web screen, even when it arrives as the text "2".
    EXPECT_EQ(square::adTarget({{"url", "http://m.test/a"}, {"isshowhead", "2"}}),
              (SquareTarget{"RQWebView", {{"type", true}, {"OutUrl", "http://m.test/a"}}}));
    // An ad with an empty or missing url opens nothing, whatever its other fields say.
    EXPECT_FALSE(square::adTarget({{"url", ""}}));
    EXPECT_FALSE(square::adTarget({{"isshowhead", 1}}));
    // An ad's url may hold JSON instead of an address, and is then routed by its type; a list word
    // such as baoliao needs no id.
    EXPECT_EQ(square::adTarget({{"url", "{\"type\": \"baoliao\"}"}}), (SquareTarget{"RQRebellionViewController"}));

    // The address as the current member gets it. The check after it makes sure a token was really
    // added, because the cases below cut its value out after the first "=".
    const std::string guest = square::addressWithMemberToken("http://news.test/col");
    ASSERT_NE(guest.find("?userid="), std::string::npos);
    struct Case {
        // The tapped column's record. The rows vary isoutlink first, since 0 leads to the channel
        // screen and the other fields are then just passed on, and after that the host, the query
        // and isshowhead.
        Json column;
        // The token joins with "?" on a bare address and with "&" when a query is there already. A
        // foreign host is left as it is, and so is an address with appread=1, which goes to the
        // book screen. An outlink that is no address gives nothing.
        std::optional<SquareTarget> target;
    } cases[] = {
        {{{"isoutlink", "0"}, {"modeltype", 2}, {"mobilecolumnid", 7}},
         SquareTarget{"TQChannelDetailController",
                      {{"dataDic", {{"isoutlink", "0"}, {"modeltype", 2}, {"mobilecolumnid", 7}}}, {"typeStr", "2"}},
                      false}},
        {{{"isoutlink", 1}, {"outlink", "http://news.test/col"}, {"isshowhead", 0}},
         SquareTarget{"WebViewController", {{"URL", guest}}}},
        {{{"isoutlink", 1}, {"outlink", "http://news.test/col?a=1"}, {"isshowhead", 1}},
         SquareTarget{"RQVegetablesViewController",
                      {{"URL", "http://news.test/col?a=1&userid=" + guest.substr(guest.find('=') + 1)}}}},
        {{{"isoutlink", 1}, {"outlink", "http://other.test/col"}},
         SquareTarget{"WebViewController", {{"URL", "http://other.test/col"}}}},
        {{{"isoutlink", 1}, {"outlink", "http://news.test/x?appread=1"}},
         SquareTarget{"HHBookViewController", {{"strUrl", "http://news.test/x?appread=1"}}}},
        {{{"isoutlink", 1}, {"outlink", "abc"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        // Names a failing row by its whole record, as the rows have no titles.
        SCOPED_TRACE(c.column.dump());
        EXPECT_EQ(square::columnTargetOf(c.column), c.target);
    }

    EXPECT_EQ(square::pluginTarget({{"Plugname", "公交"}, {"Plugaddress", "http://m.test/bus"}, {"isshowhead", 1}}),
              (SquareTarget{"ConvenienceWebViewController", {{"strTitle", "公交"}, {"strUrl", "http://m.test/bus"}}}));
    // Without isshowhead a service opens with its title, as if the value were 1. Columns go the
    // other way: a missing isshowhead there gives the plain WebViewController.
    EXPECT_EQ(square::pluginTarget({{"Plugname", "公交"}, {"Plugaddress", "http://m.test/bus"}}),
              (SquareTarget{"ConvenienceWebViewController", {{"strTitle", "公交"}, {"strUrl", "http://m.test/bus"}}}));
    // Only an explicit 0 selects the plain web screen, which receives no title.
    EXPECT_EQ(square::pluginTarget({{"Plugname", "公交"}, {"Plugaddress", "http://m.test/bus"}, {"isshowhead", 0}}),
              (SquareTarget{"WebViewController", {{"URL", "http://m.test/bus"}}}));
}

// A tag names a button in its row, and the number of items decides which item stands there. Three
// and five items start with a row of three, tagged 101 to 103; four and six start with a row of
// four, whose last two buttons are 104 and 105. A second row goes on where the first ended.
TEST_F(OlderSquareTest, TileTagsStandForTheirItems)
{
    struct Case {
        std::size_t items;
        // With five items, row 1 and tag 102 give 3 + 1 = 4, the last item. With six, the same
        // button gives 4 + 1 = 5.
        long row, tag;
        // Empty for a tag the row does not have, such as 103 in a row of four, and for seven
        // items, a count that has no tile layout.
        std::optional<std::size_t> index;
    } cases[] = {{3, 0, 103, 2},           {4, 0, 103, std::nullopt},
                 {4, 0, 104, 2},           {4, 0, 105, 3},
                 {5, 0, 101, 0},           {5, 1, 101, 3},
                 {5, 1, 102, 4},           {6, 1, 101, 4},
                 {6, 1, 102, 5},           {6, 1, 104, std::nullopt},
                 {7, 0, 101, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + "/" + std::to_string(c.row) + "/" + std::to_string(c.tag));
        EXPECT_EQ(square::tileItemIndex(c.items, c.row, c.tag), c.index);
    }
}

// Pins the numbers behind the layout on several screen sizes. The profile is switched halfway
// through, so the order of the checks matters: those before the first switch count on a screen 320
// points wide.
TEST_F(OlderSquareTest, TheListIsMeasuredByItsContentAndScreen)
{
    using M = square::OlderSquareMetrics;
    // Tile rows by item count.
    for (auto [count, rows] :
         std::vector<std::pair<std::size_t, long>>{{0, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 0}})
        EXPECT_EQ(M::typeRows(count), rows) << count;
    // The second row of five items holds two tiles and is half as high as a first row, which is
    // 120 points.
    EXPECT_DOUBLE_EQ(M::typeRowHeight(5, 1), 60);
    EXPECT_DOUBLE_EQ(M::typeRowHeight(6, 0), 120);
    // Strip pages: a thirteenth column lies past the third page.
    for (auto [count, pages] :
         std::vector<std::pair<std::size_t, long>>{{1, 1}, {4, 1}, {5, 2}, {8, 2}, {9, 3}, {12, 3}, {13, 3}})
        EXPECT_EQ(M::stripPages(count), pages) << count;
    // Up to four columns fit one page: three share the 320 points at about 106.7 each, four take
    // 80 each.
    EXPECT_DOUBLE_EQ(M::columnWidth(3), 320.0 / 3);
    EXPECT_DOUBLE_EQ(M::columnWidth(4), 80);
    // Twelve columns fill three pages of 320, or 960 points, so the thirteenth starts at or beyond
    // the end of the strip.
    EXPECT_GE(M::columnWidth(13) * 12, 320.0 * M::stripPages(13));
    // The inset limit X = 70s × R + T.
    EXPECT_DOUBLE_EQ(M::insetLimit(true, 3), 70 * 3 + 40);
    // Here R is 2 and T is 20, which gives 160, against 3 and 40, or 250, when the first argument
    // is true.
    EXPECT_DOUBLE_EQ(M::insetLimit(false, 3), 70 * 2 + 20);
    // On the shorter screen R grows by one in both cases, to 4 and 3, and T is 40 in both, giving
    // 320 and 250.
    UIScreen::setProfile(ScreenProfile::phone35());
    EXPECT_DOUBLE_EQ(M::insetLimit(true, 3), 70 * 4 + 40);
    EXPECT_DOUBLE_EQ(M::insetLimit(false, 3), 70 * 3 + 40);
    // Four buttons make a row, so index 5 is the second button of the second row. The step is 70 +
    // 8 = 78, which puts x at 8 + 78 = 86 and y at 78 + 50 = 128.
    EXPECT_EQ(M::gridButton(5), CGRectMake(8 + 78, 78 + 50, 70, 70));
    UIScreen::setProfile(ScreenProfile::phone47());
    // On a larger screen the button side grows with the height (70 × 667 / 568, about 82.2) and
    // the left margin with the width (8 × 375 / 320 = 9.375). The vertical gap of 8 and the offset
    // of 50 stay unscaled.
    const CGFloat s = 667.0 / 568, g = 70 * s, c = 8 * 375.0 / 320;
    EXPECT_EQ(M::gridButton(4), CGRectMake(c, g + 8 + 50, g, g));
    // The badge docks at the nearer edge, then rests when it is left too high or too low.
    EXPECT_EQ(M::dockedCentre(CGPointMake(100, 300), 73), CGPointMake(36.5, 300));
    // Half of 375 is 187.5, so x = 200 is nearer the right edge. The centre stops half the badge's
    // 73 points short of it, at 338.5, and y is kept.
    EXPECT_EQ(M::dockedCentre(CGPointMake(200, 300), 73), CGPointMake(375 - 36.5, 300));
    // No rest position means the badge may stay where it docked.
    EXPECT_FALSE(M::restCentre(CGPointMake(36.5, 300), 73));
    // Both a too high and a too low badge go to the same place near the lower right, (348, 476).
    EXPECT_EQ(M::restCentre(CGPointMake(36.5, 20), 73), CGPointMake(375 - 27, 667 - 127 - 64));
    EXPECT_EQ(M::restCentre(CGPointMake(36.5, 500), 73), CGPointMake(375 - 27, 667 - 127 - 64));
}

TEST_F(OlderSquareTest, TheTileRowsSplitByScaledLinesAndReportTheirTags)
{
    // Guards the rows' scaling and their tags: 60 and 120 points unscaled on 320 × 480, 140.9 on
    // 375 × 667; the four-entry row reports 104 and 105; no block means no tap.
    struct Case {
        ScreenProfile profile;
        // Height of a full tile row. It grows with the screen height over 568, but the 480-point
        // screen keeps 120 and is not scaled down.
        CGFloat tall;
        // The larger title needs both the big screen and its mode pixels: the last row has the
        // same points without the mode and stays at 14.
        CGFloat titleSize;
    } cases[] = {{ScreenProfile::phone35(), 120, 14},
                 {ScreenProfile::phone47(), 120 * 667.0 / 568, 14},
                 {ScreenProfile::phone55(), 120 * 736.0 / 568, 16},
                 {withoutMode(ScreenProfile::phone55()), 120 * 736.0 / 568, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tall);
        // The profile has to be in place before the cells are made, as their lines and fonts are
        // measured for it.
        UIScreen::setProfile(c.profile);
        auto table = UITableView::withStyle(CGRectMake(0, 0, 320, 400), UITableViewStylePlain);
        auto base = RQTypeBaseCell::creatCellinTableView(*table);
        const CGFloat W = c.profile.points.width;
        ASSERT_EQ(base->separators().size(), 3u);
        // The first line closes the row at its full height; the third splits the right half in the
        // middle, leaving one tall tile on the left and two stacked on the right.
        EXPECT_EQ(base->separators()[0]->frame(), CGRectMake(0, c.tall, W, 0.5));
        EXPECT_EQ(base->separators()[2]->frame(), CGRectMake(W / 2, c.tall / 2, W / 2, 0.5));
        EXPECT_EQ(base->titleLabel->font.pointSize(), c.titleSize);
        EXPECT_EQ(base->titleSubLabel->font.pointSize(), c.titleSize - 2);
        auto four = RQTypeFoundationCell::creatCellinTableView(*table);
        // In the row of four the first line crosses the full width at half height, making two rows
        // of two.
        EXPECT_EQ(four->separators()[0]->frame(), CGRectMake(0, c.tall / 2, W, 0.5));
    }
    UIScreen::setProfile(ScreenProfile::phone47());
    EXPECT_NEAR(square::typeCellScaled(120), 140.9, 0.05);

    auto table = UITableView::withStyle(CGRectMake(0, 0, 320, 400), UITableViewStylePlain);
    auto four = RQTypeFoundationCell::creatCellinTableView(*table);
    four->button3->tag = 104;
    four->button4->tag = 105;
    // Tapped before a block is set. This must neither crash nor be kept for later, which the exact
    // list at the end confirms.
    four->button3->sendActionsForControlEvents(UIControlEventTouchUpInside);
    std::vector<long> heard;
    four->buttonClickBlock = [&heard](long tag) { heard.push_back(tag); };
    four->button3->sendActionsForControlEvents(UIControlEventTouchUpInside);
    four->button4->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(heard, (std::vector<long>{104, 105}));
}

// Title i has its button tagged 100 + i and its line tagged 200 + i. The test finds both by tag,
// first in a strip that fits the view and then in one that has to scroll.
TEST_F(OlderSquareTest, TheTitleSwitchSizesCentresScrollsAndTellsOnlyChanges)
{
    // Records the indexes it is told, so the test can check which selections were reported and
    // which were not.
    struct Listener : RQTitleDelegete {
        std::vector<long> told;
        void TitleSelected(long index) override { told.push_back(index); }
    };
    auto listener = std::make_shared<Listener>();
    // One short title: centred in the view.
    auto one = UIView::make<RQSquareTitleView>(CGRectMake(0, 0, 320, 63));
    one->setColumnArray({"发现"});
    auto strip = one->bgSrollView();
    auto only = std::dynamic_pointer_cast<UIButton>(strip->viewWithTag(100));
    ASSERT_TRUE(only);
    // The right edge of the only button. Adding the margin of 20 gives the width of the strip, and
    // half of what is left of 320 must lie on each side.
    const CGFloat right = only->frame().origin.x + only->frame().size.width;
    EXPECT_EQ(only->frame().origin.x, 20);
    EXPECT_DOUBLE_EQ(strip->frame().origin.x, (320 - right - 20) / 2);
    // The view's 63 points less 5 and 30 leave a button 28 points high.
    EXPECT_EQ(only->frame().size.height, 63 - 5 - 30);
    EXPECT_EQ(strip->viewWithTag(200)->backgroundColor(),
              UIColor::colorWithHexString(RQSquareTitleView::kSelectedLine));

    // Many titles: the strip scrolls, a title wider than 120 gets an 80-point button.
    auto many = UIView::make<RQSquareTitleView>(CGRectMake(0, 0, 320, 63));
    many->delegete = listener;
    many->setColumnArray({"发现", "这是一个非常非常非常长的频道标题", "本地", "服务", "活动", "投票", "直播", "商城"});
    auto wide = std::dynamic_pointer_cast<UIButton>(many->bgSrollView()->viewWithTag(101));
    EXPECT_EQ(wide->frame().size.width, 80);
    const CGFloat content = many->bgSrollView()->contentSize().width;
    // Without content wider than the view there would be nothing to scroll, and the offsets
    // checked below would prove nothing.
    ASSERT_GT(content, 320);
    many->clicked(std::dynamic_pointer_cast<UIButton>(many->bgSrollView()->viewWithTag(107)));
    advance(1);
    // Centring the last title would move past the end, so the offset stops where the content's
    // right edge meets the view's.
    EXPECT_DOUBLE_EQ(many->bgSrollView()->contentOffset().x, content - 320);
    // A second tap on the title already selected changes nothing and must not be reported.
    many->clicked(std::dynamic_pointer_cast<UIButton>(many->bgSrollView()->viewWithTag(107)));
    // A selection made by code moves the line and scrolls the strip back to 0, but the listener is
    // not told. Its list therefore holds just the 7 from the first tap.
    many->selectTitle(0);
    advance(1);
    EXPECT_DOUBLE_EQ(many->bgSrollView()->contentOffset().x, 0);
    EXPECT_EQ(listener->told, std::vector<long>{7});
    EXPECT_EQ(many->selectedLine()->tag, 200);
}

// Adds the running page to the shared clean-up: the request layer and the real screens are
// registered, and three target screens are replaced by ones that note their opening.
class OlderSquarePageTest : public OlderSquareTest {
protected:
    void SetUp() override
    {
        OlderSquareTest::SetUp();
        api::registerRequestLayer();
        square::registerOlderSquareScreens();
        registerNotingScreens({"RQRebellionViewController", "WebViewController", "VoteDetailsViewController"}, opened);
    }
    // Works only after SetUp has registered the screens. The first replies are in when it returns,
    // so tests can read the table at once.
    std::shared_ptr<RQSquareViewController> show()
    {
        auto screen = std::dynamic_pointer_cast<RQSquareViewController>(ScreenRegistry::make("RQSquareViewController"));
        nav = pushOverRoot(screen);
        return screen;
    }
    std::shared_ptr<UINavigationController> nav;
    // Name and parameters of each noted screen, in the order they were opened.
    std::vector<std::string> opened;
};

// Each section has its own request, so three replies stay fixed while the tile list changes from
// row to row. After that one tile, the report button and one service button are tapped, to follow
// each kind of tap to its screen.
TEST_F(OlderSquarePageTest, SectionsFillFromTheirOwnRepliesAndTilesOpenTheirItems)
{
    transport().on("", "get.ad.list", Reply::json(page(Json::array({{{"imgurl", ""}, {"url", "http://m.test/a"}}}))));
    transport().on("", "get.nextcolumn.list",
                   Reply::json(page(Json::array({{{"mobilecolumnname", "服务"}}, {{"mobilecolumnname", "快评"}}}))));
    transport().on("", "get.plug.list",
                   Reply::json(page(
                       Json::array({{{"Plugname", "公交"}, {"Plugaddress", "http://m.test/b"}, {"isshowhead", 0}}}))));
    struct Case {
        std::size_t items;
        long rows;
        // Reuse identifiers of the tile rows, top to bottom. Five items give a row of three and
        // then two more, six a row of four and then two more.
        std::vector<std::string> cells;
    } cases[] = {{3, 1, {"RQTypeBaseCell"}},
                 {4, 1, {"RQTypeFoundationCell"}},
                 {5, 2, {"RQTypeBaseCell", "RQTypeMoreCell"}},
                 {6, 2, {"RQTypeFoundationCell", "RQTypeMoreCell"}},
                 {7, 0, {}},
                 {0, 0, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        // Setting the standing reply again replaces the one of the previous row. A new page is
        // then shown, so no tiles are carried over.
        transport().on("", "get.mobile.gclist", Reply::json(page(items(c.items))));
        auto screen = show();
        auto table = screen->squareTableView;
        ASSERT_TRUE(table);
        EXPECT_EQ(screen->numberOfRowsInSection(*table, RQSquareViewController::kTiles), c.rows);
        // The 10-point footer goes away together with the tile rows, for 0 as well as for 7 items,
        // while the header keeps its 90 points.
        EXPECT_EQ(screen->heightForFooterInSection(*table, RQSquareViewController::kTiles), c.rows ? 10 : 0);
        EXPECT_EQ(screen->heightForHeaderInSection(*table, RQSquareViewController::kTiles), 90);
        EXPECT_EQ(
            screen->heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, RQSquareViewController::kAds)), 80);
        for (std::size_t row = 0; row < c.cells.size(); ++row) {
            auto cell = screen->cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(static_cast<long>(row), 1));
            EXPECT_EQ(cell->reuseIdentifier(), c.cells[row]);
        }
    }
    // The last tile of five opens its own item.
    transport().on("", "get.mobile.gclist", Reply::json(page(items(5))));
    auto screen = show();
    opened.clear();
    // Second row, second button: with five items this is index 3 + 1 = 4, whose link carries the
    // id 4.
    screen->tileTapped(1, 102);
    EXPECT_EQ(opened, std::vector<std::string>{"VoteDetailsViewController {\"str\":\"4\"}"});
    // The report row and a service button.
    auto report = std::dynamic_pointer_cast<RQBrokeCell>(screen->cellForRowAtIndexPath(
        *screen->squareTableView, NSIndexPath::indexPathForRow(0, RQSquareViewController::kReport)));
    report->baoliaoButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // Service buttons are tagged from 100 in the order of the reply, so this is the first and only
    // one.
    auto service = std::dynamic_pointer_cast<UIButton>(screen->scrView->viewWithTag(100));
    ASSERT_TRUE(service);
    service->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[1], "RQRebellionViewController {}");
    EXPECT_EQ(opened[2], "WebViewController {\"URL\":\"http://m.test/b\"}");
}

// Loads the page once with good replies and once more with all four requests failing. What was
// shown before must survive, and the refresh header must stop although nothing succeeded.
TEST_F(OlderSquarePageTest, FailuresKeepEachPartAndEveryReplyEndsThePull)
{
    transport().on("", "get.ad.list", Reply::json(page(Json::array())));
    transport().on("", "get.nextcolumn.list", Reply::json(page(Json::array({{{"mobilecolumnname", "服务"}}}))));
    transport().on("", "get.plug.list", Reply::json(page(Json::array({{{"Plugname", "公交"}}}))));
    transport().on("", "get.mobile.gclist", Reply::json(page(items(4))));
    auto screen = show();
    ASSERT_TRUE(screen->squareTableView);
    // An empty ad list leaves its row in place with no height; with an ad the row is 80 points
    // high.
    EXPECT_EQ(screen->heightForRowAtIndexPath(*screen->squareTableView, NSIndexPath::indexPathForRow(0, 0)), 0);
    // From here on the standing replies are failures, so they affect the pull below and not the
    // first load.
    transport().on("", "get.nextcolumn.list", Reply::failure(HttpError::TimedOut));
    transport().on("", "get.plug.list", Reply::failure(HttpError::TimedOut));
    transport().on("", "get.mobile.gclist", Reply::failure(HttpError::TimedOut));
    transport().on("", "get.ad.list", Reply::failure(HttpError::TimedOut));
    // Starts the pull through the table's own header, so that both its start and its end are
    // covered.
    screen->squareTableView->refreshHeader()->beginRefreshing();
    pump();
    EXPECT_FALSE(screen->squareTableView->refreshHeader()->isRefreshing());
    // Four tiles, one column and one service button are still those of the first load; a failed
    // reply clears none of them.
    EXPECT_EQ(screen->typeBaseArr.size(), 4u);
    EXPECT_EQ(screen->channelMutableArray.size(), 1u);
    EXPECT_EQ(screen->arrBtn.size(), 1u);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
