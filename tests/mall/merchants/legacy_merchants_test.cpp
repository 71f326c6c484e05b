// The older merchant screens: the rows' texts, the directory's and the goods list's calls and
// paging, the merchant page's sections and actions, the booking form, against the scripted
// transport; and a visit from the directory to a booking against the stand-in.
#include <gtest/gtest.h>

#include <cstdlib>

#include "api/requests/api_request_layer.hpp"
#include "app/launch/app_models.hpp"
#include "mall/merchants/legacy/cells/merchant_row_texts.hpp"
#include "mall/merchants/legacy/cells/merchant_rows.hpp"
#include "mall/merchants/legacy/directory_filter_panel.hpp"
#include "mall/merchants/legacy/goods_list_view_controller.hpp"
#include "mall/merchants/legacy/legacy_merchant_screens.hpp"
#include "mall/merchants/legacy/online_book_view_controller.hpp"
#include "mall/merchants/legacy/seller_detail_view_controller.hpp"
#include "mall/merchants/legacy/seller_list_view_controller.hpp"
#include "platform/device/location.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/reachability.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/alert.hpp"
#include "standin/server.hpp"
#include "tests/mall/mall_test.hpp"
#include "tests/support/standin_session.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/text/placeholder_text_views.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Wraps rows in the envelope the scripted replies share, with "data" holding the rows and
// "verification" 1. Any test that declares a local named page hides this helper from that point
// on.
Json page(Json rows) { return {{"data", std::move(rows)}, {"verification", 1}}; }

// Builds count rows with consecutive ids from first and distances from 320 up, so merchantRows(3)
// gives 48001 to 48003 at 320, 321 and 322. Two calls give the same ids, so a list that reaches 20
// rows from two identical pages shows that rows are appended without being merged by id.
Json merchantRows(int count, int first = 48001)
{
    Json rows = Json::array();
    for (int i = 0; i < count; ++i)
        rows.push_back({{"id", first + i}, {"name", "商户" + std::to_string(first + i)}, {"distance", 320 + i}});
    return rows;
}

// Shared ground for the scripted tests and, through StandinFixture, for the visit at the end.
// Screens are made by class name through ScreenRegistry, as the app's own jumps name them.
class LegacyMerchantsTest : public MallTest {
protected:
    // The base set-up runs first, then the legacy screens are registered, because open() can only
    // make a screen whose class name the registry knows.
    void SetUp() override
    {
        MallTest::SetUp();
        merchants::registerLegacyMerchantScreens();
        for (const char* name : {"GoodsDetailViewController", "SearchViewController1", "TQShowNewsImageViewController",
                                 "OVPreferentialDetailViewController", "CollectionViewController"})
            record(name);
    }
    // Makes the screen by name, shows it and pumps once, so the calls it sends on opening can be
    // read as soon as this returns. T must match the class registered under className; otherwise
    // the cast gives null and the caller's first use of the screen fails.
    template <class T> std::shared_ptr<T> open(const char* className, const Json& arguments)
    {
        auto screen = std::dynamic_pointer_cast<T>(ScreenRegistry::make(className, arguments));
        navigation = show(screen);
        pump();
        return screen;
    }
    // Holds the controller around the screen shown last. Each open() replaces it, so
    // topViewController() answers for the latest opening and not for an earlier screen still held
    // by the test.
    std::shared_ptr<UINavigationController> navigation;
};

// Guards the rows' texts: the distance thresholds of merchants, branches and goods, the per-person
// price, the lit stars, the goods subtitle and prices read to the cent from the server's text.
TEST_F(LegacyMerchantsTest, RowTextsFollowTheirThresholds)
{
    using namespace nw::merchants;
    // The rows sit on both sides of each threshold. Merchants and goods keep metres up to 500 and
    // turn to kilometres at 501, where 0.501 prints as "0.5km"; branches keep metres at 999 and
    // turn at 1000. Goods alone show nothing at 100000. Null and 0 give no text, and a distance
    // sent as text, "1234", counts like a number.
    const struct {
        Json metres;
        const char *merchant, *branch, *goods;
    } distances[] = {
        {Json(), "", "", ""},
        {0, "", "", ""},
        {320, "320.000000m", "320.000000m", "320.000000m"},
        {500, "500.000000m", "500.000000m", "500.000000m"},
        {501, "0.5km", "501.000000m", "0.5km"},
        {999, "1.0km", "999.000000m", "1.0km"},
        {1000, "1.0km", "1.0km", "1.0km"},
        {"1234", "1.2km", "1.2km", "1.2km"},
        {100000, "100.0km", "100.0km", ""},
    };
    for (const auto& d : distances) {
        SCOPED_TRACE(d.metres.dump());
        EXPECT_EQ(merchantDistanceText(d.metres), d.merchant);
        EXPECT_EQ(branchDistanceText(d.metres), d.branch);
        EXPECT_EQ(goodsDistanceText(d.metres), d.goods);
    }
    // Zero and a missing value both mean no price text, so a row never reads "￥0/人".
    EXPECT_EQ(perCapitaText(Json(0)), "");
    EXPECT_EQ(perCapitaText(Json()), "");
    EXPECT_EQ(perCapitaText(Json(68)), "￥68/人");
    EXPECT_EQ(litStarWidth(Json(0), 79), 0);
    // The lit part is the level's share of five stars: 3.5 / 5 * 79 = 55.3. The comparison allows
    // for float rounding, which the whole results for 0 and 5 don't need.
    EXPECT_FLOAT_EQ(litStarWidth(Json(3.5), 79), 55.3f);
    EXPECT_EQ(litStarWidth(Json(5), 79), 79);

    // The bracket depends on shopCount: 1 with a circle name shows the circle, and "3", here a
    // text, shows the count of shops. With neither there is no bracket, but the space before the
    // name stays, so the expected texts begin with a blank.
    const struct {
        Json record;
        const char* subtitle;
    } subtitles[] = {
        {{{"shopCount", 1}, {"bscirclename", "中心商圈"}, {"name", "双人餐"}}, "【中心商圈】 双人餐"},
        {{{"shopCount", "3"}, {"name", "双人餐"}}, "【3店通用】 双人餐"},
        {{{"shopCount", 1}, {"name", "双人餐"}}, " 双人餐"},
        {{{"name", "双人餐"}}, " 双人餐"},
    };
    for (const auto& s : subtitles) EXPECT_EQ(goodsSubtitle(s.record), s.subtitle) << s.record.dump();

    // The cent as the server wrote it, never through single precision; nothing for no price.
    const struct {
        // The price may be a text, a number or null. 200000.01 is the telling case: floats near
        // 200000 lie 1/64 apart, so single precision would hold 200000.015625 and print
        // "￥200000.02".
        Json price;
        const char* text;
    } prices[] = {{"19.9", "￥19.90"}, {"200000.01", "￥200000.01"}, {88, "￥88.00"}, {Json(), ""}, {"免费", ""}};
    for (const auto& p : prices) EXPECT_EQ(goodsPriceText(p.price), p.text) << p.price.dump();
}

// Guards the merchant row's marks, "推荐" and picture as rows are reused for other merchants;
// with pictures on Wi-Fi only, a row on the mobile network keeps "list_default" and loads nothing.
TEST_F(LegacyMerchantsTest, AReusedMerchantRowShowsTheNewMerchantsMarks)
{
    // The setting is fixed here because the expected loads depend on it: with it true, the Wi-Fi
    // rows fetch their picture and the mobile-network row does not.
    NSUserDefaults::standardUserDefaults().setBool(true, "isHavePicture");
    // One cell serves every case in turn, so each record must also undo what the record before it
    // left showing. Reordering the cases changes what is tested.
    auto cell = UITableViewCell::withStyle<ChannelDetailCell>(UITableViewCellStyleDefault, "cell3");
    // "isding" alone puts "order_pic" on the right mark. With "istuanshop" as well, the right mark
    // turns to "group_pic" and the left one appears too. "istuanshop" alone uses only the right
    // mark, so the third case must hide the left mark that the second one showed.
    const struct {
        Json record;
        bool left, right;
        const char* rightImage;
        bool recommended;
        // Cases that leave this out run on Wi-Fi; only the second sets it.
        bool cellular = false;
    } cases[] = {
        {{{"isding", 1}, {"iscommend", 1}, {"img", "http://x/48001.jpg"}}, false, true, "order_pic", true},
        {{{"istuanshop", 1}, {"isding", 1}, {"img", "http://x/48002.jpg"}}, true, true, "group_pic", false, true},
        {{{"istuanshop", 1}}, false, true, "group_pic", false},
        {{{"renjun", 0}}, false, false, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.dump());
        // The network must be set before the cell is refreshed, since the refresh is what decides
        // whether to request the picture.
        NetworkMonitor::shared().simulate(c.cellular ? NetworkConditions::cellular() : NetworkConditions::wifi());
        // Clearing the record makes the count below belong to this record alone, not to the
        // pictures of earlier cases.
        WebImageManager::shared().clearRecord();
        cell->refershCell(c.record);
        // A request needs both a picture address and Wi-Fi. The first case has both; the second
        // has an address but is on the mobile network; the last two have no address.
        const bool loads = c.record.contains("img") && !c.cellular;
        EXPECT_EQ(WebImageManager::shared().requestedURLs().size(), loads ? 1u : 0u);
        if (!loads) {
            EXPECT_EQ(cell->imgView->image(), UIImage::imageNamed("list_default"));
        }
        EXPECT_EQ(!cell->markImg0->hidden(), c.left);
        EXPECT_EQ(!cell->markImg->hidden(), c.right);
        // A null name stands for a hidden right mark, whose picture doesn't matter and is not
        // compared.
        if (c.rightImage) {
            EXPECT_EQ(cell->markImg->image(), UIImage::imageNamed(c.rightImage));
        }
        EXPECT_EQ(!cell->commend->hidden(), c.recommended);
    }
    // The price label is shown and then hidden on the same cell, so a "renjun" of 0 has to take
    // away the price of the merchant before it. Level 5 lights the full 79 points.
    cell->refershCell({{"renjun", 68}, {"starlevel", 5}});
    EXPECT_EQ(cell->priceLab->text(), "￥68/人");
    EXPECT_FALSE(cell->priceLab->hidden());
    EXPECT_EQ(cell->starImg->frame().size.width, 79);
    cell->refershCell({{"renjun", 0}});
    EXPECT_TRUE(cell->priceLab->hidden());
}

// Guards the directory's calls: the position "0.000000" before the fix and the real one after,
// one page index for both lists, a reply overtaken by a later request dropped, a failed load-more
// stepping the page back, and branch mode without "coulmntype" showing the passed branches.
TEST_F(LegacyMerchantsTest, TheDirectoryPagesBothListsWithOneIndex)
{
    // Services and permission are in place before the screen opens, so the fix scheduled below can
    // reach it.
    LocationSimulator::setServicesEnabled(true);
    LocationSimulator::setAuthorization(CLAuthorizationStatus::AuthorizedWhenInUse);
    // A reply set with on() answers each later call of that method until it is replaced, so page 2
    // brings the same ten merchants as page 1.
    transport().on("", "get.merchant.list", Reply::json(page(merchantRows(10))));
    transport().on(
        "", "get.goodsgroup.list",
        Reply::json(page({{{"msid", 48001}, {"products", {{{"name", "双人餐"}, {"GroupPrice", "19.9"}}}}}})));
    // The fix is due one second after this, later than the pump inside open(), which is why the
    // first calls still carry the zero position.
    LocationSimulator::scheduleFix(1, CLLocation(45.757, 126.642));
    auto list = open<SellerListViewController>("SellerListViewController",
                                               {{"dataDic", {{"mobilecolumnid", 31}, {"showinshop", 0}}}});
    auto sent = sentParameters(transport(), "get.merchant.list");
    ASSERT_EQ(sent.size(), 1u);
    // The whole object is compared, so an added or missing parameter fails, and so does a changed
    // type: the page numbers are numbers, while the picture sizes, "ordertype" and "searchlimit"
    // are texts. "coulmntype" takes its 31 from the opening's "mobilecolumnid".
    EXPECT_EQ(sent[0], (Json{{"coulmntype", 31},
                             {"area", ""},
                             {"bscircleid", ""},
                             {"iscommend", 0},
                             {"searchkey", ""},
                             {"pageSize", 10},
                             {"pageIndex", 1},
                             {"picwidth", "160"},
                             {"picheight", "120"},
                             {"lat", "0.000000"},
                             {"lng", "0.000000"},
                             {"ordertype", "0"},
                             {"searchlimit", "0"}}));
    // The goods list is asked at the same opening, with the same position; at(0) would throw if
    // that call had not been sent.
    EXPECT_EQ(sentParameters(transport(), "get.goodsgroup.list").at(0)["lat"], "0.000000");
    EXPECT_EQ(list->mode(), SellerListViewController::Mode::groupBuy);
    EXPECT_EQ(list->groups.size(), 1u);
    // Passing the one-second mark delivers the fix, and the directory asks again with the position
    // written to six decimals.
    advance(1.5);
    sent = sentParameters(transport(), "get.merchant.list");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["lat"], "45.757000");
    EXPECT_EQ(sent[1]["lng"], "126.642000");

    list->pullUp();
    pump();
    EXPECT_EQ(sentParameters(transport(), "get.merchant.list").back()["pageIndex"], 2);
    EXPECT_EQ(sentParameters(transport(), "get.goodsgroup.list").back()["pageIndex"], 2);
    // Ten rows from page 1 plus ten from page 2. The call made after the fix therefore replaced
    // the first rows; had it appended, there would be 30 here.
    EXPECT_EQ(list->merchants.size(), 20u);

    // A failed next page: the rows stay and the next pull-up asks that page again.
    transport().once("", "get.merchant.list", Reply::failure(HttpError::Code::NotConnectedToInternet));
    // Both calls of the pull fail, each for one time only, since once() leaves the lasting reply
    // in place for later calls.
    transport().once("", "get.goodsgroup.list", Reply::failure(HttpError::Code::NotConnectedToInternet));
    list->pullUp();
    pump();
    // The index is back at the last page that arrived. Two calls failed but the pull is undone
    // once: a step back for each failure would leave 1 here.
    EXPECT_EQ(list->pageIndex, 2);
    EXPECT_EQ(list->merchants.size(), 20u);

    // Two pulls in flight: only the later one's rows show.
    transport().setHolding(true);
    // With replies held, both pulls are under way before either is answered. Releasing entry 0
    // answers the first pull's merchant call, which the second has already overtaken, so the 20
    // rows must stay untouched.
    list->pullDown();
    list->pullDown();
    transport().release(0);
    pump();
    EXPECT_EQ(list->merchants.size(), 20u);
    transport().releaseAll();
    pump();
    // The later pull's first page replaces the 20 rows with its own ten.
    EXPECT_EQ(list->merchants.size(), 10u);
    // Holding has to end here, or the replies the rest of the test waits for would stay held.
    transport().setHolding(false);

    // An empty first page shows "暂无数据".
    transport().on("", "get.merchant.list", Reply::json(page(Json::array())));
    list->pullDown();
    pump();
    EXPECT_FALSE(list->emptyLabel->hidden());

    // Clearing the record makes at(0) below the branch screen's own first call, not one of the
    // directory's.
    transport().clearRecord();
    // Three merchants are scripted against two passed branches, so a size of 2 proves that the
    // reply did not take the place of the branches.
    transport().on("", "get.merchant.list", Reply::json(page(merchantRows(3))));
    const Json branches = {{{"sid", 48012}, {"sname", "河畔店"}, {"distance", 999}},
                           {{"sid", 48005}, {"sname", "港口店"}, {"distance", 1000}}};
    auto branch = open<SellerListViewController>("SellerListViewController", {{"otherArr", branches}});
    EXPECT_FALSE(sentParameters(transport(), "get.merchant.list").at(0).contains("coulmntype"));
    ASSERT_EQ(branch->merchants.size(), 2u);
    EXPECT_EQ(branch->merchants[1]["sname"], "港口店");
    auto row = std::dynamic_pointer_cast<ChannelDetailCell>(
        branch->cellForRowAtIndexPath(*branch->merchantTable, NSIndexPath::indexPathForRow(0, 0)));
    // A branch row follows the branch threshold, so 999 stays in metres where a merchant row would
    // read "1.0km".
    EXPECT_EQ(row->distanceLab->text(), "999.000000m");
    EXPECT_TRUE(branch->navBar->rightBtn->hidden());
    // The second branch is chosen. Its numeric "sid" 48005 must reach the merchant page as the
    // text "48005".
    branch->didSelectRowAtIndexPath(*branch->merchantTable, NSIndexPath::indexPathForRow(1, 0));
    pump();
    auto page = std::dynamic_pointer_cast<SellerDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->otherID, "48005");
}

// Guards the filter panel behind the hidden bar: which menus each bar control opens and closes,
// the area reply (its first area chosen, "没有数据" for none), and each menu choice's filters on a
// page-1 merchant call whose rows replace the list.
TEST_F(LegacyMerchantsTest, TheFilterMenusAskTheFirstPageAgainWithTheirChoice)
{
    using merchants::DirectoryFilterPanel;
    transport().on("", "get.merchant.list", Reply::json(page(merchantRows(10))));
    // The circles come in three shapes: a text "scid", a numeric "scid" beside an "id", and an
    // "id" alone. The choices further down check which value each shape sends.
    transport().on(
        "", "get.area.list",
        Reply::json(
            page({{{"areaid", 51001},
                   {"name", "老城区"},
                   {"data", {{{"scid", "51011"}, {"name", "解放路"}}, {{"scid", 7}, {"id", 51012}, {"name", "鼓楼"}}}}},
                  {{"areaid", 51002}, {"name", "滨江区"}, {"data", {{{"id", 51021}, {"name", "滨江大道"}}}}}})));
    auto list = open<SellerListViewController>("SellerListViewController",
                                               {{"dataDic", {{"mobilecolumnid", 31}, {"showinshop", 1}}}});
    // The panel belongs to the list, so this reference is good only while list is alive.
    auto& panel = *list->filterPanel;
    // The hidden bar takes no height, so the merchant table starts at 64 with no gap left for it.
    EXPECT_TRUE(panel.bar->hidden());
    EXPECT_EQ(panel.bar->frame().size.height, 0);
    EXPECT_EQ(list->merchantTable->frame().origin.y, 64);

    // The taps form one sequence, each starting from the menus the tap before it left. A control
    // opens its own menu and closes another's, and a second tap on the same control closes
    // everything. The area and circle tables open and close together.
    const struct {
        long tag;
        bool dim, area, sort, distance;
    } taps[] = {
        {1314, true, true, false, false}, {1315, true, false, true, false},   {1315, false, false, false, false},
        {1316, true, false, false, true}, {1314, true, true, false, false},   {1314, false, false, false, false},
        {1316, true, false, false, true}, {1316, false, false, false, false},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(t.tag);
        list->selectType(t.tag);
        pump();
        EXPECT_EQ(!panel.blackView->hidden(), t.dim);
        EXPECT_EQ(!panel.areaTable->hidden(), t.area);
        EXPECT_EQ(!panel.circleTable->hidden(), t.area);
        EXPECT_EQ(!panel.sortTable->hidden(), t.sort);
        EXPECT_EQ(!panel.distanceTable->hidden(), t.distance);
        EXPECT_TRUE(panel.oneRowTable->hidden());
        // The tag gives the control's place in the row: 1315 - 1314 = 1, the second arrow. The
        // same picture is expected whether the tap opened or closed the menu.
        EXPECT_EQ(panel.arrows[t.tag - 1314]->image(), UIImage::imageNamed("arrow_up@2x"));
    }
    EXPECT_EQ(sentParameters(transport(), "get.area.list").back(), (Json{{"area", 182}}));
    EXPECT_EQ(panel.areaTable->numberOfRowsInSection(0), 2);
    // The first area is chosen without a tap, so its name is in the title and its two circles are
    // already listed.
    EXPECT_EQ(panel.areaTable->indexPathForSelectedRow(), NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(panel.titles[0]->text(), "老城区");
    EXPECT_EQ(panel.circleTable->numberOfRowsInSection(0), 2);

    // Open the area menu, then choose as a finger on each menu would.
    list->selectType(1314);
    pump();
    // Goes through the menu's own delegate, as a touch would, then pumps so that the call and its
    // reply are finished before anything is read. It also works on a menu that is hidden at the
    // time.
    const auto choose = [&](const std::shared_ptr<UITableView>& menu, long row) {
        menu->tableDelegate()->didSelectRowAtIndexPath(*menu, NSIndexPath::indexPathForRow(row, 0));
        pump();
    };
    // The choices add up, so their order matters. Sort row 1 sets order "1" and limit "5"; the
    // one-row menu then changes only the order to "4"; distance row 2 changes only the limit to
    // "2"; sort row 0 resets the order and keeps that "2".
    const struct {
        std::shared_ptr<UITableView> menu;
        long row;
        const char *area, *circle, *order, *limit;
    } choices[] = {
        {panel.circleTable, 1, "51001", "51012", "0", "0"},  // "scid" not a text: "id"
        {panel.circleTable, 0, "51001", "51011", "0", "0"}, {panel.sortTable, 3, "51001", "51011", "3", "0"},
        {panel.sortTable, 1, "51001", "51011", "1", "5"},  // "离我最近" narrows the search too
        {panel.oneRowTable, 0, "51001", "51011", "4", "5"}, {panel.distanceTable, 2, "51001", "51011", "4", "2"},
        {panel.sortTable, 0, "51001", "51011", "0", "2"},
    };
    for (const auto& c : choices) {
        SCOPED_TRACE(std::string(c.circle) + " " + c.order + " " + c.limit);
        // Loading a second page first gives each choice something to undo. Without it, page 1 and
        // ten rows would be true even if the choice had no effect.
        list->pullUp();
        pump();
        ASSERT_EQ(list->merchants.size(), 20u);
        choose(c.menu, c.row);
        const Json sent = sentParameters(transport(), "get.merchant.list").back();
        EXPECT_EQ(sent["area"], c.area);
        EXPECT_EQ(sent["bscircleid"], c.circle);
        EXPECT_EQ(sent["ordertype"], c.order);
        EXPECT_EQ(sent["searchlimit"], c.limit);
        EXPECT_EQ(sent["pageIndex"], 1);
        EXPECT_EQ(list->merchants.size(), 10u);
    }
    // The circle choice closed the area menu; the chosen circle and the sort row's text show.
    EXPECT_TRUE(panel.areaTable->hidden());
    EXPECT_TRUE(panel.blackView->hidden());
    // The title shows the text of sort row 0, the last row chosen in that menu.
    EXPECT_EQ(panel.titles[1]->text(), "默认排序");
    // Circle row 0 is "51011", still the chosen circle after the later sort and distance choices,
    // so it is drawn in the highlight colour.
    auto circle = panel.cellForRowAtIndexPath(*panel.circleTable, NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(circle->textLabel()->textColor, UIColor::colorWithHexString("#E60006"));

    // Another area lists its circles and sends nothing; its circle carries the numeric "id".
    const auto merchantCalls = sentParameters(transport(), "get.merchant.list").size();
    // The count taken just before must not move: choosing an area alone sends no merchant call
    // until one of its circles is chosen.
    choose(panel.areaTable, 1);
    EXPECT_EQ(sentParameters(transport(), "get.merchant.list").size(), merchantCalls);
    EXPECT_EQ(panel.titles[0]->text(), "滨江区");
    choose(panel.circleTable, 0);
    EXPECT_EQ(sentParameters(transport(), "get.merchant.list").back()["area"], "51002");
    EXPECT_EQ(sentParameters(transport(), "get.merchant.list").back()["bscircleid"], "51021");

    // No areas: the alert, nothing chosen from it.
    list->loadArea(page(Json::array()));
    EXPECT_EQ(alertMessages().back(), "没有数据");
    list->hiddenBlackView();
    EXPECT_TRUE(panel.blackView->hidden());
}

// Guards the goods list's three calls: the typed jump (no "place", the jump's id as the column),
// the column slot, the merchant's goods (no paging).
TEST_F(LegacyMerchantsTest, TheGoodsListAsksByItsMode)
{
    transport().on("", "", Reply::json(page({{{"name", "双人餐"}, {"salePirce", "19.9"}}})));
    // With "type" in the dictionary, "id" 12 goes out as "coulmntype". The exact comparison also
    // proves that "place" is left out rather than sent empty.
    auto jump =
        open<GoodsListViewController>("GoodsListViewController", {{"dataDic", {{"type", "goodslist"}, {"id", 12}}}});
    EXPECT_EQ(sentParameters(transport(), "get.goods.list").back(),
              (Json{{"coulmntype", 12}, {"lng", "0.000000"}, {"lat", "0.000000"}, {"pageIndex", 1}}));
    jump->pullUp();
    // The next page is looked for after 0.6 seconds of test time, not after a plain pump as in the
    // directory.
    advance(0.6);
    EXPECT_EQ(sentParameters(transport(), "get.goods.list").back()["pageIndex"], 2);
    // Each page brings one row, so two rows mean that page 2 was added to page 1.
    EXPECT_EQ(jump->dataArray1.size(), 2u);

    // The column slot passes "place" through as the text it was given and takes the column from
    // "mobilecolumnid", not from "id".
    open<GoodsListViewController>("GoodsListViewController",
                                  {{"place", "5"}, {"strType", "1"}, {"dataDic", {{"mobilecolumnid", 31}}}});
    EXPECT_EQ(sentParameters(transport(), "get.goods.list").back(),
              (Json{{"place", "5"}, {"coulmntype", 31}, {"lng", "0.000000"}, {"lat", "0.000000"}, {"pageIndex", 1}}));

    auto merchant = open<GoodsListViewController>("GoodsListViewController", {{"stringID", "48001"}});
    // The exact comparison shows that no "pageIndex" is sent for a merchant's goods, only a fixed
    // page size of 20.
    EXPECT_EQ(sentParameters(transport(), "get.merchanttuan.list").back(),
              (Json{{"merchantid", "48001"}, {"picwidth", "160"}, {"picheight", "120"}, {"pageSize", 20}}));
    EXPECT_TRUE(merchant->navBar->rightBtn->hidden());
    // Opening with "msId" instead of "stringID" uses another method, and this one does carry a
    // page number.
    open<GoodsListViewController>("GoodsListViewController", {{"msId", "48002"}});
    EXPECT_EQ(sentParameters(transport(), "get.goodsgroup.more").back()["pageIndex"], 1);
}

// Guards the merchant page: the merchant id of each opening, the sections the replies make, the
// description page and the favourite's rules.
TEST_F(LegacyMerchantsTest, TheMerchantPageFollowsItsReplies)
{
    // The merchant's id may come from "otherID", "goodID" or the dictionary. There "id" wins over
    // "connectid" (48003, not 9), and "connectid" serves when "id" is missing. Numbers are sent as
    // text.
    const struct {
        Json arguments;
        Json merchantid;
        // Only the "otherID" opening leaves "userid" out. The check is for the key's presence,
        // whatever its value.
        bool sendsUser;
    } openings[] = {
        {{{"otherID", "48005"}}, "48005", false},
        {{{"goodID", "48002"}, {"strType", "1"}}, "48002", true},
        {{{"dataDic", {{"id", 48003}, {"connectid", 9}}}}, "48003", true},
        {{{"dataDic", {{"connectid", 48004}}}}, "48004", true},
        {{{"dataDic", {{"name", "无名"}}}}, Json(), true},
    };
    for (const auto& o : openings) {
        SCOPED_TRACE(o.arguments.dump());
        transport().clearRecord();
        open<SellerDetailViewController>("SellerDetailViewController", o.arguments);
        const Json detail = sentParameters(transport(), "get.merchant.detial").at(0);
        // A missing "merchantid" reads as null through the default, which is what the last opening
        // expects when its dictionary holds neither id.
        EXPECT_EQ(detail.value("merchantid", Json()), o.merchantid);
        EXPECT_EQ(detail.contains("userid"), o.sendsUser);
    }

    const Json merchant = {{"name", "老城区湘菜馆"},
                           {"tel", "0571-8866 8001"},
                           {"bewrite", "<p>老店</p>"},
                           {"allowonlineorder", 1},
                           {"pics", "http://x/a.jpg,http://x/b.jpg"}};
    // The merchant's own fields sit one level down, under "data" in the first row, beside
    // "iscollection", "files" and "preferential". The method's spelling must match what the page
    // sends, or this reply is never used.
    transport().on("", "get.merchant.detial",
                   Reply::json(page({{{"data", merchant},
                                      {"iscollection", 0},
                                      {"files", {{"ext12", "本店团购"}}},
                                      {"preferential", {{{"type", 8}, {"note", "九折"}}}}}})));
    // The section has one row more than the goods it shows, and it shows two at most: 1 +
    // min(goods, 2). The third item adds no row but brings the footer of 30.
    const struct {
        int goods;
        long rows;
        CGFloat footer;
    } goods[] = {{0, 1, 0}, {1, 2, 0}, {2, 3, 0}, {3, 3, 30}};
    for (const auto& g : goods) {
        Json rows = Json::array();
        for (int i = 0; i < g.goods; ++i) rows.push_back({{"name", "团购" + std::to_string(i)}});
        transport().on("", "get.merchanttuan.list", Reply::json(page(rows)));
        // A new page is opened for each count, so no rows carry over from the one before.
        auto shown =
            open<SellerDetailViewController>("SellerDetailViewController", {{"goodID", "48001"}, {"strType", "1"}});
        ASSERT_EQ(shown->tableView->numberOfSections(), 8);
        EXPECT_EQ(shown->numberOfRowsInSection(*shown->tableView, SellerDetailViewController::kGroupBuys), g.rows);
        // The height comes back as an optional, so the section must return a value, even if it is
        // 0.
        EXPECT_EQ(*shown->heightForFooterInSection(*shown->tableView, SellerDetailViewController::kGroupBuys),
                  g.footer);
    }
    EXPECT_EQ(SellerDetailViewController::descriptionHtml("<p>老店</p>"),
              "<style type=\"text/css\">img{max-width:100%;height:auto;} </style>"
              "<style type=\"text/css\">*{font-size:14.000000px; } </style><p>老店</p>");

    // Opened by id, the favourite still names the merchant; a refusal leaves the button as it was.
    signIn("880");
    // The member's record is stored before the page opens, since the favourite call has to name
    // user 880.
    NSUserDefaults::standardUserDefaults().setObject(Json{{"userid", "880"}}, "infoDic");
    transport().on("", "set.member.collection", Reply::json(page({{{"state", 0}, {"msg", "已收藏过"}}})));
    auto shown =
        open<SellerDetailViewController>("SellerDetailViewController", {{"goodID", "48001"}, {"strType", "1"}});
    shown->collection();
    pump();
    // No dictionary was passed here, so "connectid" can only come from the "goodID" of the
    // opening.
    EXPECT_EQ(sentParameters(transport(), "set.member.collection").back(),
              (Json{{"userid", "880"}, {"type", 2}, {"connecttype", 3}, {"connectid", "48001"}}));
    EXPECT_FALSE(shown->navBar->rightBtn->selected());
    EXPECT_EQ(alertMessages().back(), "已收藏过");
}

// Guards the booking form: its checks in order, then the call's parameters, and the answers.
TEST_F(LegacyMerchantsTest, TheBookingChecksItsFieldsInOrder)
{
    using Book = OnlineBookViewController;
    // Each call fills one more field than the last, so the answer names the first check that still
    // fails. The number is refused at ten digits, and also at eleven when it starts with 2. No
    // value means the form may be sent.
    EXPECT_EQ(Book::entryProblem("", "", "", ""), "请输入人数");
    EXPECT_EQ(Book::entryProblem("4", "", "", ""), "请输入您的姓名");
    EXPECT_EQ(Book::entryProblem("4", "王", "", ""), "请输入您的手机号");
    EXPECT_EQ(Book::entryProblem("4", "王", "1391234567", ""), "请输入正确的手机号");
    EXPECT_EQ(Book::entryProblem("4", "王", "23912345678", ""), "请输入正确的手机号");
    EXPECT_EQ(Book::entryProblem("4", "王", "13912345678", ""), "请输入备注");
    EXPECT_EQ(Book::entryProblem("4", "王", "13912345678", "靠窗"), std::nullopt);

    NSUserDefaults::standardUserDefaults().setObject("880", "userid");
    auto form =
        std::dynamic_pointer_cast<Book>(ScreenRegistry::make("OnlineBookViewController", {{"sellerID", "48001"}}));
    navigation = show(UIViewController::make<UIViewController>());
    // The form is pushed over a blank root instead of going through open(), because a successful
    // booking pops it and needs a screen beneath to return to.
    navigation->pushViewController(form, false);
    pump();
    // Date and time are read from the form, not from the clock, so the comparison at the end holds
    // even if the minute changes during the test.
    const std::string today = form->dateField->text(), now = form->timeField->text();
    EXPECT_EQ(today.size(), 10u);
    EXPECT_EQ(now.size(), 5u);
    form->peopleField->setText("4");
    form->nameField->setText("王先生");
    form->mobileField->setText("13912345678");
    form->noteView->setText("靠窗");
    // Both choices are clicked, 1000 last, and the call below must then carry "usersex" "2". The
    // visit test expects the same value from a form where neither was clicked.
    form->btn_chooseClick(1001);
    form->btn_chooseClick(1000);
    // The success comes last because it takes the form away. The second reply holds no rows at
    // all, so the form falls back to its own "订座失败"; the others show the server's "msg".
    const struct {
        Json reply;
        const char* message;
        bool stays;
    } answers[] = {
        {page({{{"state", 0}, {"msg", "该时段已满"}}}), "该时段已满", true},
        {{{"data", "none"}}, "订座失败", true},
        {page({{{"state", 1}, {"msg", "订座成功"}}}), "订座成功", false},
    };
    for (const auto& a : answers) {
        transport().on("", "set.reservation.list", Reply::json(a.reply));
        form->btn_submitClick();
        pump();
        // A second of test time lets the form leave the stack after a success, and shows that it
        // is still there after a refusal.
        advance(1);
        EXPECT_EQ(alertMessages().back(), a.message);
        EXPECT_EQ(navigation->topViewController() == form, a.stays);
    }
    // Every value goes out as text, the number of people included, and date and time are exactly
    // what the fields showed.
    EXPECT_EQ(sentParameters(transport(), "set.reservation.list").back(), (Json{{"merchantid", "48001"},
                                                                                {"userid", "880"},
                                                                                {"bseatdata", today},
                                                                                {"bseattime", now},
                                                                                {"population", "4"},
                                                                                {"usersex", "2"},
                                                                                {"appellation", "王先生"},
                                                                                {"contact", "13912345678"},
                                                                                {"noto", "靠窗"}}));
}

// Guards the booking form's editing: each entry scrolls the table to its place as it starts (the
// note to 220), the one "完成" bar over every entry ends editing and scrolls back to the top, and
// so does a finger on the page outside the entries.
TEST_F(LegacyMerchantsTest, TheBookingFormFollowsTheEntryBeingEdited)
{
    using Book = OnlineBookViewController;
    auto form =
        std::dynamic_pointer_cast<Book>(ScreenRegistry::make("OnlineBookViewController", {{"sellerID", "48001"}}));
    navigation = show(UIViewController::make<UIViewController>());
    navigation->pushViewController(form, false);
    pump();
    // This has to hold before the comparisons below: if the bar were null, entries without any
    // accessory view would match it and pass.
    ASSERT_TRUE(form->keyboardBar);
    for (const auto& input : {form->dateField, form->timeField, form->peopleField, form->nameField, form->mobileField})
        EXPECT_EQ(input->inputAccessoryView, form->keyboardBar);
    // The note is a different type from the fields, so it cannot join their braced list and is
    // checked apart.
    EXPECT_EQ(form->noteView->inputAccessoryView, form->keyboardBar);

    const struct {
        // The common base type lets text fields and the note share one table.
        std::shared_ptr<UIResponder> entry;
        CGFloat offset;
    } entries[] = {{form->peopleField, 60}, {form->nameField, 100}, {form->mobileField, 160}, {form->noteView, 220}};
    for (const auto& e : entries) {
        SCOPED_TRACE(e.offset);
        ASSERT_TRUE(e.entry->becomeFirstResponder());
        // The scroll is animated, so the offset is read only after time has passed.
        advance(1);
        EXPECT_EQ(form->tableView->contentOffset().y, e.offset);
        ASSERT_EQ(form->keyboardBar->itemViews().size(), 2u);
        // The second of the bar's two items is the "完成" button; the count is asserted first so
        // that the index is valid.
        nw::tapView(form->keyboardBar->itemViews()[1]);
        advance(1);
        EXPECT_FALSE(e.entry->isFirstResponder());
        // The table is back at the top before the next entry starts, so each offset is reached
        // from 0 and not from the entry before.
        EXPECT_EQ(form->tableView->contentOffset().y, 0);
    }

    // The note again (its placeholder giving way), then a finger on the gap between the note and
    // "提交订单".
    form->noteView->becomeFirstResponder();
    advance(1);
    EXPECT_EQ(form->tableView->contentOffset().y, 220);
    EXPECT_TRUE(UITextView_PlaceHolder::placeHolderTextView(*form->noteView)->hidden());
    // The note's frame is taken in window coordinates, and only after the scroll to 220, because
    // the scroll moves the note on the screen.
    const CGRect note = form->noteView->convertRectToView(form->noteView->bounds(), nullptr);
    // The point is 20 below the note's lower edge, outside every entry.
    nw::tapAt({160, note.origin.y + note.size.height + 20});
    advance(1);
    EXPECT_FALSE(form->noteView->isFirstResponder());
    EXPECT_EQ(form->tableView->contentOffset().y, 0);
}

class LegacyMerchantsStandinTest : public StandinFixture<LegacyMerchantsTest> {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        api::registerRequestLayer();
        app::registerModelClasses();
    }
};

// Guards the whole visit against the stand-in: the directory's first merchant, its page, and the
// booking the stand-in records.
TEST_F(LegacyMerchantsStandinTest, ADirectoryVisitEndsInABookingTheServerRecords)
{
    NSUserDefaults::standardUserDefaults().setObject("10086", "userid");
    auto list = open<SellerListViewController>("SellerListViewController",
                                               {{"dataDic", {{"mobilecolumnid", 31}, {"showinshop", 1}}}});
    // Replies come from a server here, so the test pumps until the rows are in, for at most 10
    // seconds. A timeout ends the test before row 0 is read.
    ASSERT_TRUE(pumpUntil([&] { return list->merchants.size() == 10; }, 10.0));
    EXPECT_EQ(list->merchants[0]["name"], "老城区湘菜馆");
    list->didSelectRowAtIndexPath(*list->merchantTable, NSIndexPath::indexPathForRow(0, 0));
    auto page = std::dynamic_pointer_cast<SellerDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(page);
    // The details and the replies must both be in before the page is read, so the wait covers the
    // two together.
    ASSERT_TRUE(pumpUntil([&] { return !page->detailRecords.empty() && page->replyList.size() == 23; }, 10.0));
    EXPECT_EQ(page->merchant()["name"], "老城区湘菜馆");
    EXPECT_EQ(page->tuanList.size(), 4u);
    // For this merchant the call leads to the booking form, which is then on top of the stack.
    page->callPhone();
    pump();
    auto form = std::dynamic_pointer_cast<OnlineBookViewController>(navigation->topViewController());
    ASSERT_TRUE(form);
    form->peopleField->setText("6");
    form->nameField->setText("李女士");
    form->mobileField->setText("13800001111");
    form->noteView->setText("包间");
    // Calls from the directory and the merchant page are dropped, so what is counted below follows
    // the submit.
    server->clearCalls();
    form->btn_submitClick();
    // The form closes onto the very page object it was opened from, not onto a new one.
    ASSERT_TRUE(pumpUntil([&] { return navigation->topViewController() == page; }, 10.0));
    std::vector<Json> bookings;
    for (const auto& call : server->calls())
        if (call["Method"] == "set.reservation.list") bookings.push_back(call["params"]);
    // One press of submit must record one booking. Other methods are filtered out above, since the
    // page may send calls of its own when it shows again.
    ASSERT_EQ(bookings.size(), 1u);
    EXPECT_EQ(bookings[0]["merchantid"], "48001");
    EXPECT_EQ(bookings[0]["population"], "6");
    // No choice was clicked on this form, so "2" is what it sends by default.
    EXPECT_EQ(bookings[0]["usersex"], "2");
    EXPECT_EQ(bookings[0]["contact"], "13800001111");
    EXPECT_EQ(alertMessages().back(), "订座成功，商家会尽快与您电话确认");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
