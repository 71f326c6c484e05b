/*
 * Checks how the channel page turns server records into screens, pages its goods and builds its
 * strip. The functions that map records are called directly on JSON and give a SquareTarget, or
 * nothing when the value leads nowhere. The page itself runs against a scripted transport, a
 * simulated location and a simulated network, which the fixture prepares before a screen is made.
 * Tests queue replies first, then cause requests by a pull or a location fix, and pump so that the
 * answers arrive before the page's fields are read.
 */
#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "api/requests/api_request_layer.hpp"
#include "community/square/channel/channel_view_controller.hpp"
#include "community/square/discover/qj_dis_jump_manager.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/device/location.hpp"
#include "platform/net/reachability.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"
#include "tests/news/legacy/legacy_replies.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using nw::square::SquareTarget;

// Puts the records under "data" in the envelope that the ad, goods and column replies below share.
Json page(const Json& records) { return {{"data", records}, {"verification", 1}}; }

// Ids run from first to first + count - 1, so goodsPage(1, 10) holds 1 to 10 and goodsPage(11, 10)
// follows with 11 to 20, without repeats.
Json goodsPage(int first, int count)
{
    Json rows = Json::array();
    for (int id = first; id < first + count; ++id)
        rows.push_back({{"goodsid", id}, {"goodsname", "商品" + std::to_string(id)}});
    return page(rows);
}

// Slots and ads read the same kind of JSON but need separate checks: a shopdetail slot passes its
// id as text in goodID, while the ad hands on the whole record in dataDic, and newsdetail opens
// from a slot but not from an ad.
TEST(ChannelRoutesTest, SlotsAdsAndTheBarFollowTheirValues)
{
    // The goodslist slot must hand on this record unchanged as dataDic, while the shoplist slot
    // builds a new record around its own id, "31".
    const Json channel = {{"mobilecolumnid", 0}};
    struct Slot {
        const char* value;
        // Holds no target when the value must open no screen.
        std::optional<SquareTarget> target;
    } slots[] = {
        {R"({"type": "goodsdetail", "id": 700})",
         SquareTarget{"GoodsDetailViewController", {{"dataDic", {{"type", "goodsdetail"}, {"id", 700}}}}, false}},
        {R"({"type": "shopdetail", "id": 88})",
         SquareTarget{"SellerDetailViewController", {{"goodID", "88"}, {"strType", "1"}}, false}},
        {R"({"type": "goodslist", "id": 5})",
         SquareTarget{"GoodsListViewController", {{"place", "5"}, {"dataDic", channel}, {"strType", "1"}}, false}},
        {R"({"type": "shoplist", "id": 31})",
         SquareTarget{"SellerListViewController", {{"dataDic", {{"mobilecolumnid", "31"}}}}, false}},
        {R"({"type": "newsdetail", "id": 200})",
         SquareTarget{"NVRNewsDetailViewController", {{"dataDictionary", {{"type", "newsdetail"}, {"id", 200}}}}}},
        {"http://m.test/page.html", SquareTarget{"WebViewController", {{"URL", "http://m.test/page.html"}}}},
        {"", std::nullopt},
    };
    for (const auto& s : slots) {
        SCOPED_TRACE(s.value);
        EXPECT_EQ(square::channelSlotTarget(s.value, channel), s.target);
    }
    EXPECT_EQ(square::channelAdTarget({{"url", R"({"type": "shopdetail", "id": 8})"}}),
              (SquareTarget{"SellerDetailViewController", {{"dataDic", {{"type", "shopdetail"}, {"id", 8}}}}, false}));
    EXPECT_FALSE(square::channelAdTarget({{"url", R"({"type": "newsdetail", "id": 8})"}}));
    EXPECT_FALSE(square::channelAdTarget({{"url", "abc"}}));
    // Nested past the reader's depth limit, a known word is no JSON: the text is taken as an address.
    const std::string deep =
        R"({"type": "goodsdetail", "id": 700, "x": )" + std::string(40000, '[') + std::string(40000, ']') + "}";
    EXPECT_EQ(square::channelSlotTarget(deep, channel), (SquareTarget{"WebViewController", {{"URL", deep}}}));
    EXPECT_EQ(square::channelAdTarget({{"url", deep}}), (SquareTarget{"KWAdViewController", {{"URL", deep}}}));
    EXPECT_EQ(square::channelAdTarget({{"url", "http://m.test/ad"}}),
              (SquareTarget{"KWAdViewController", {{"URL", "http://m.test/ad"}}}));

    struct Bar {
        CGFloat offset;
        // Offsets 0, 32 and 64 give 0, 0.5 and 1, the offset over 64. At 200 the result stays
        // capped at 1, and a negative offset gives no alpha at all.
        std::optional<CGFloat> alpha;
    } bars[] = {{-5, std::nullopt}, {0, 0}, {32, 0.5}, {64, 1}, {200, 1}};
    for (const auto& b : bars) EXPECT_EQ(square::channelBarAlpha(b.offset), b.alpha) << b.offset;

    // The arguments are latitude, longitude and page. Coordinates are sent as text with six
    // decimals, so 45.7569671 is cut to "45.756967" and 126.6424 is padded to "126.642400";
    // pageSize and pageIndex stay numbers.
    const Json parameters = square::channelGoodsParameters(45.7569671, 126.6424, 2);
    EXPECT_EQ(parameters, (Json{{"pageSize", 10},
                                {"lng", "126.642400"},
                                {"lat", "45.756967"},
                                {"place", "5"},
                                {"pageIndex", 2},
                                {"picwidth", "160"},
                                {"picheight", "120"}}));
}

// Runs the real channel page with an empty ad list and ten goods as its standing replies, so a
// test scripts just the replies that matter to it.
class ChannelPageTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        api::registerRequestLayer();
        square::registerChannelScreen();
        LocationSimulator::reset();
        LocationSimulator::setServicesEnabled(true);
        registerNotingScreens({"WebViewController", "HHBookViewController"}, opened);
        // A reply set with on() stays in force, while those queued with once() are used up first,
        // in order.
        transport().on("", "get.ad.list", Reply::json(page(Json::array())));
        transport().on("", "get.goods.list", Reply::json(goodsPage(1, 10)));
    }
    // The registry and the location simulator are shared by all tests, so both are reset here or
    // the next test would inherit this one's screens and fixes.
    void TearDown() override
    {
        ScreenRegistry::reset();
        LocationSimulator::reset();
        ApiUiTest::TearDown();
    }
    // Makes the page through the registry, which works only after SetUp has registered it. The
    // first replies have been handled on return, so tests read goods without another pump.
    std::shared_ptr<ChannelViewController> show()
    {
        auto screen = std::dynamic_pointer_cast<ChannelViewController>(ScreenRegistry::make("ChannelViewController"));
        nav = pushOverRoot(screen);
        return screen;
    }
    // Parameters of the recorded goods requests, oldest first; clearRecord() starts the list
    // afresh.
    std::vector<Json> goodsAsked() { return legacy_replies::paramsOfCalls(transport(), "get.goods.list"); }
    std::shared_ptr<UINavigationController> nav;
    // One text per opened screen: the name, a space, then its parameters as JSON.
    std::vector<std::string> opened;
};

TEST_F(ChannelPageTest, AFixAsksForTheFirstPageThereAndAFailedNextPageIsAskedAgain)
{
    // Guards the decided paging: a fix replaces the goods with page 1 at the position (no page
    // shown twice), and a failed pull up does not skip its page. Only when-in-use is asked for.
    auto screen = show();
    ASSERT_EQ(screen->goods.size(), 10u);
    EXPECT_EQ(LocationSimulator::authorizationRequests(), (std::vector<std::string>{"whenInUse", "whenInUse"}));
    transport().once("", "get.goods.list", Reply::json(goodsPage(11, 10)));
    screen->pullTableViewDidTriggerLoadMore(*screen->tableView);
    pump();
    ASSERT_EQ(screen->goods.size(), 20u);
    EXPECT_EQ(screen->pageIndex, 2);
    // The third page times out. pageIndex must stay at 2, the last page that arrived, and the 20
    // goods already shown must remain.
    transport().once("", "get.goods.list", Reply::failure(HttpError::TimedOut));
    screen->pullTableViewDidTriggerLoadMore(*screen->tableView);
    pump();
    EXPECT_EQ(screen->pageIndex, 2);
    EXPECT_EQ(screen->goods.size(), 20u);

    // Drops the requests made so far, so that asked.back() can come only from the fix.
    transport().clearRecord();
    LocationSimulator::scheduleFix(0, CLLocation(45.756967, 126.642464));
    advance(0.1);
    pump();
    auto asked = goodsAsked();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back()["pageIndex"], 1);
    EXPECT_EQ(asked.back()["lat"], "45.756967");
    EXPECT_EQ(asked.back()["lng"], "126.642464");
    // The standing reply holds ten goods. Had they been added instead of replacing the old ones,
    // there would be 30.
    EXPECT_EQ(screen->goods.size(), 10u);
}

TEST_F(ChannelPageTest, TheStripWaitsForAnOnlineReplyAndTheChannelNeedsItsSecondRecord)
{
    // Guards the decided strip rule and a one-record channel reply.
    const Json columns =
        page(Json::array({{{"mobilecolumnname", "美食"}, {"isoutlink", 1}, {"outlink", "http://news.test/read/"}},
                          {{"mobilecolumnname", "酒店"}}}));
    // Offline, the first request takes the queued columns and the second gets this single record,
    // which must not fill columtDict.
    transport().on("", "get.nextcolumn.list", Reply::json(page(Json::array({{{"positionname", "只有一条"}}}))));
    NetworkMonitor::shared().simulate(NetworkConditions::offline());
    transport().once("", "get.nextcolumn.list", Reply::json(columns));
    auto screen = show();
    EXPECT_FALSE(screen->headScrollView);
    EXPECT_FALSE(screen->columtDict);
    EXPECT_EQ(screen->heightForRowAtIndexPath(*screen->tableView, NSIndexPath::indexPathForRow(0, 0)), 0);
    EXPECT_EQ(screen->heightForHeaderInSection(*screen->tableView, 0), 0);

    // The two replies are queued in the order the page asks: the strip's columns first, then the
    // channel's own records. Swapping them would feed each part the other's data.
    NetworkMonitor::shared().simulate(NetworkConditions::wifi());
    transport().once("", "get.nextcolumn.list", Reply::json(columns));
    transport().once("", "get.nextcolumn.list",
                     Reply::json(page(Json::array(
                         {Json::object(), {{"positionname", "限时抢购"}, {"positionurl", "http://m.test/p"}}}))));
    screen->pullTableViewDidTriggerRefresh(*screen->tableView);
    pump();
    ASSERT_TRUE(screen->headScrollView);
    // Holding the old strip keeps it alive, so a rebuilt one could not take its address and pass
    // the comparison below.
    auto strip = screen->headScrollView;
    ASSERT_TRUE(screen->columtDict);
    EXPECT_EQ(screen->slotTitles[0], "限时抢购");
    // Slot 0 takes its address from positionurl in the second record; the first record is empty.
    screen->selectType(0);
    EXPECT_EQ(opened.back(), "WebViewController {\"URL\":\"http://m.test/p\"}");
    // Built once per page.
    transport().once("", "get.nextcolumn.list", Reply::json(columns));
    screen->pullTableViewDidTriggerRefresh(*screen->tableView);
    pump();
    EXPECT_EQ(screen->headScrollView, strip);
}

TEST_F(ChannelPageTest, ColumnLinksGetTheTokenOnlyOnOwnHosts)
{
    // Cuts off the plain address, leaving just the text that is appended for the current member,
    // so the expectations below need no fixed token.
    const std::string token =
        square::addressWithMemberToken("http://news.test/a").substr(std::string("http://news.test/a").size());
    EXPECT_EQ(square::channelColumnTarget({{"isoutlink", 1}, {"outlink", "http://news.test/a"}}),
              (SquareTarget{"WebViewController", {{"URL", "http://news.test/a" + token}}}));
    EXPECT_EQ(square::channelColumnTarget({{"isoutlink", 1}, {"outlink", "http://other.test/a"}}),
              (SquareTarget{"WebViewController", {{"URL", "http://other.test/a"}}}));
    // An address with /read/ goes to the book screen under strUrl, and still gets the token
    // because m.test is an own host.
    EXPECT_EQ(square::channelColumnTarget({{"isoutlink", 1}, {"outlink", "http://m.test/read/"}}),
              (SquareTarget{"HHBookViewController", {{"strUrl", "http://m.test/read/" + token}}}));
    EXPECT_FALSE(square::channelColumnTarget({{"isoutlink", 1}, {"outlink", "abc"}}));
    // A column that is no outside link passes its whole record on, with modeltype turned into the
    // text "1".
    EXPECT_EQ(square::channelColumnTarget({{"isoutlink", 0}, {"modeltype", 1}}),
              (SquareTarget{"TQChannelDetailController",
                            {{"dataDic", {{"isoutlink", 0}, {"modeltype", 1}}}, {"typeStr", "1"}},
                            false}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
