// The older favourites: tabs loaded once, replies kept to the tab that asked, "shanchu", the mall
// removal (a tap on the row's ✕) and what each row opens.
#include "foundation/screens/wm_my_order_cell.hpp"
#include "me/favourites/collection_view_controller.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/ui/touch.hpp"
#include "tests/me/me_test.hpp"

namespace {
namespace NW_UNITY_ID {

using namespace nw::test;

Json collectionReply(const Json& rows) { return {{"data", rows}, {"verification", 1}}; }
const Json kNewsRows = {{{"connectname", "地铁三号线贯通"}, {"othertype", 1}, {"connectid", 101}, {"addtime", "2026-12-13"}},
                        {{"connectname", "夜色滨江"}, {"othertype", 2}, {"connectid", 30}},
                        {{"connectname", "议事厅直播"}, {"othertype", 3}, {"LiveID", 710}},
                        {{"connectname", "读者热线"}, {"othertype", 4}}};
const Json kGroupRows = {{{"connectname", "手工月饼礼盒"}, {"connectid", 43001}}};
const Json kMallRows = {{{"goodsid", 101}, {"goodsname", "西湖龙井"}, {"goodsurl", "goods/101.html"}, {"status", 1}}};

class OlderFavouritesTest : public MeTest {
protected:
    void SetUp() override
    {
        MeTest::SetUp();
        for (const char* name : {"TQAtlasDetailViewController", "NVRNewsDetailViewController", "RQGoodsDetailsVC",
                                 "GoodsDetailViewController"})
            standIn(name);
        signIn({{"userid", 10086}});
        defaults().setObject(Json(10086), "userid");
    }
    long rowsOf(CollectionViewController& screen, long tab)
    {
        return screen.numberOfRowsInSection(*screen.table(tab), 0);
    }
};

TEST_F(OlderFavouritesTest, AReplyFillsTheTabThatAskedEvenAfterATabChange)
{
    // Guards the decided per-screen tab: a news reply arriving on the group-buy tab stays news.
    transport().on("", "get.member.collection", Reply::json(collectionReply(kNewsRows)));
    transport().setHolding(true);
    auto screen = open(UIViewController::make<CollectionViewController>());
    transport().on("", "get.member.collection", Reply::json(collectionReply(kGroupRows)));
    screen->channelDetail(557);
    transport().releaseAll();
    pump();
    transport().setHolding(false);
    EXPECT_EQ(rowsOf(*screen, 0), 4);
    EXPECT_EQ(rowsOf(*screen, 2), 1);
    // Tabs load once: going back and forth asks nothing more.
    const auto asked = sentParameters(transport(), "get.member.collection").size();
    screen->channelDetail(555);
    screen->channelDetail(557);
    pump();
    EXPECT_EQ(sentParameters(transport(), "get.member.collection").size(), asked);
    EXPECT_EQ(asked, 2u);
}

TEST_F(OlderFavouritesTest, EmptyTabsShowTheMarkAndShanchuReloadsTheTabOnDisplay)
{
    // Guards the empty mark and the notification's reload of the tab shown.
    transport().on("", "get.member.collection", Reply::json(collectionReply(Json::array())));
    auto screen = open(UIViewController::make<CollectionViewController>());
    EXPECT_FALSE(screen->table(0)->viewWithTag(1314)->hidden());
    EXPECT_FALSE(screen->table(0)->viewWithTag(2314)->hidden());
    transport().on("", "get.member.collection", Reply::json(collectionReply(kNewsRows)));
    NSNotificationCenter::defaultCenter().postNotificationName("shanchu");
    pump();
    EXPECT_EQ(rowsOf(*screen, 0), 4);
    EXPECT_TRUE(screen->table(0)->viewWithTag(1314)->hidden());
    // A failed reload keeps the rows.
    transport().on("", "get.member.collection", Reply::failure(nw::HttpError::Code::NotConnectedToInternet));
    NSNotificationCenter::defaultCenter().postNotificationName("shanchu");
    pump();
    EXPECT_EQ(rowsOf(*screen, 0), 4);
}

TEST_F(OlderFavouritesTest, RowsOpenTheirItemsAndAMallGoodsIsRemoved)
{
    // Guards taps by "othertype", the goods page address and the mall removal's reload.
    transport().on("", "get.member.collection", Reply::json(collectionReply(kNewsRows)));
    transport().on("", "get.onlineshop.mycollection", Reply::json(meEnvelope(kMallRows)));
    transport().on("", "set.onlineshop.mycollection", Reply::json(meEnvelope({{{"state", 1}, {"msg", "ok"}}})));
    auto screen = open(UIViewController::make<CollectionViewController>());
    for (long r = 0; r < 4; ++r)
        screen->didSelectRowAtIndexPath(*screen->table(0), NSIndexPath::indexPathForRow(r, 0));
    EXPECT_EQ(takeOpened(), (std::vector<std::string>{"NVRNewsDetailViewController", "TQAtlasDetailViewController",
                                                      "LivingViewController"}));
    navigation->popToViewController(screen, false);
    advance(1.0);  // the loading HUD has gone
    pump();
    nw::tapView(screen->view()->viewWithTag(556));  // "商城商品"
    pump();
    advance(1.0);
    pump();
    ASSERT_EQ(rowsOf(*screen, 1), 1);
    screen->didSelectRowAtIndexPath(*screen->table(1), NSIndexPath::indexPathForRow(0, 0));
    ASSERT_EQ(opened.size(), 1u);
    // The mall site's goods page, its query after the path (the site's base and the record's path
    // joined as they stand would put the path inside the query).
    EXPECT_EQ(opened[0].second["goodsUrl"], "http://shop.test/goods/101.html?isapp=1&siteid=10000");
    navigation->popToViewController(screen, false);
    pump();
    // The red ✕ of the row on screen, tapped with the finger (the button had no action, so the
    // removal was never sent).
    const auto cells = screen->table(1)->visibleCells();
    ASSERT_EQ(cells.size(), 1u);
    auto cell = std::dynamic_pointer_cast<WMMyOrderCell>(cells[0]);
    ASSERT_TRUE(cell);
    transport().clearRecord();
    EXPECT_EQ(nw::tapView(cell->btnDelete), cell->btnDelete);
    pump();
    const auto removals = sentParameters(transport(), "set.onlineshop.mycollection");
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0]["collectid"], 101);
    const auto again = sentParameters(transport(), "get.onlineshop.mycollection");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]["pageindex"], 1);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"取消收藏成功"});
}

}  // namespace NW_UNITY_ID
}  // namespace
