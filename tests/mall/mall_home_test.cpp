/*
 * Drives the mall home screen against a scripted transport and checks its row heights, taps,
 * member shortcuts and paging. SetUp scripts empty ad and goods lists as the standing replies, so
 * a test starts with no content of its own. The layout and tap tests then write rows straight into
 * the screen's arrays and reload the table, while the paging test queues replies and reads back
 * the parameters that were sent. Screens opened by a tap are collected in `opened`, which has to
 * be cleared before each step whose openings are counted.
 */
#include <gtest/gtest.h>

#include "mall/catalogue/home/rq_mall_home_vc.hpp"
#include "platform/ui/screen.hpp"
#include "tests/mall/mall_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// The id is also the price and the end of the name, so a label's text tells which row filled it:
// id 24 shows as "商品24".
Json goodsRow(int id) { return {{"goodsid", id}, {"goodsname", "商品" + std::to_string(id)}, {"groupprice", id}}; }

// Ids run on from `first`: goodsRows(5, 20) gives 20 to 24, and a count of 0 gives an empty list.
std::vector<Json> goodsRows(int count, int first = 1)
{
    std::vector<Json> rows;
    for (int i = 0; i < count; ++i) rows.push_back(goodsRow(first + i));
    return rows;
}

Json pageReply(int count, int first) { return {{"data", goodsRows(count, first)}}; }

class MallHomeTest : public MallTest {
protected:
    void SetUp() override
    {
        MallTest::SetUp();
        recordDetails();
        // Replies set with `on` stay in force. One queued with `once` is used up first, after
        // which requests get these empty lists again.
        transport().on("", "get.ad.list", ScriptedTransport::Reply::json({{"data", Json::array()}}));
        transport().on("", "get.goods.list", ScriptedTransport::Reply::json({{"data", Json::array()}}));
    }
    std::shared_ptr<RQMallHomeVC> open()
    {
        auto home = UIViewController::make<RQMallHomeVC>();
        show(home);
        return home;
    }
    // Holds every goods list request so far, including those sent while the screen opened, so the
    // latest one is at the back.
    std::vector<Json> recommendPages() { return sentParameters(transport(), "get.goods.list"); }
};

// The layout follows the lists: section heights scale with the screen, footers are minimal, the
// rows follow the ad lists and the recommended goods two a row.
TEST_F(MallHomeTest, TheSectionsFollowTheirListsOnTwoScreens)
{
    struct Case {
        ScreenProfile profile;
        CGFloat w, h;
    };
    for (const auto& c : {Case{ScreenProfile::phone4(), 320, 568}, Case{ScreenProfile::phone47(), 375, 667}}) {
        // The profile is set before the screen is opened, so that the screen is built at the size
        // its heights are checked against.
        UIScreen::setProfile(c.profile);
        auto home = open();
        auto& table = *home->tableViewDefault;
        home->arrCenterAd = {Json{{"imgurl", ""}}};
        home->arrGlobalAd = {Json::object(), Json::object()};
        home->arrGlobalGoods = goodsRows(4);
        home->arrLocalAd = {Json::object()};
        home->arrLocalGoods = goodsRows(6, 10);
        home->recommended = goodsRows(5, 20);
        table.reloadData();
        // Heights are given for a 320 x 568 screen. There both factors are 1; at 375 x 667, H is
        // about 1.174 and W about 1.172, so the 80 point row becomes about 93.9.
        const CGFloat H = c.h / 568, W = c.w / 320;
        EXPECT_NEAR(*home->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0)), 80 * H, 1e-6);
        EXPECT_NEAR(*home->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 1)), 110 * H + 6, 1e-6);
        // Only the 96 point part scales with the width, and the gaps 6, 5, 25 and 6 do not scale.
        // The sum is 318 on the small screen and about 365.9 on the large one.
        EXPECT_NEAR(*home->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 2)),
                    150 * H + 6 + 96 * W + 5 + 30 * H + 25 + 6, 1e-6);
        EXPECT_NEAR(*home->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 4)), 220 * H + 6, 1e-6);
        EXPECT_NEAR(*home->heightForHeaderInSection(table, 2), 35 * H, 1e-6);
        EXPECT_EQ(*home->heightForHeaderInSection(table, 0), RQMallHomeVC::kMinimalHeight);
        EXPECT_EQ(*home->heightForFooterInSection(table, 1), 6);
        for (long section : {0L, 2L, 3L, 4L})
            EXPECT_EQ(*home->heightForFooterInSection(table, section), RQMallHomeVC::kMinimalHeight);
        // Sections 2 and 3 get one row per ad, so six local goods with a single ad still make one
        // row. Five recommended goods, two a row, round up to three.
        EXPECT_EQ(home->numberOfRowsInSection(table, 2), 2);
        EXPECT_EQ(home->numberOfRowsInSection(table, 3), 1);
        EXPECT_EQ(home->numberOfRowsInSection(table, 4), 3);

        // Five recommended goods: the last row shows one tile on the left.
        auto last = std::dynamic_pointer_cast<RQGCollectionCell>(
            home->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(2, 4)));
        ASSERT_TRUE(last);
        // Row 2 starts at index 2 * 2 = 4, the fifth goods, whose id is 20 + 4 = 24.
        EXPECT_EQ(last->leftView->labTitle->text(), "商品24");
        EXPECT_TRUE(last->rightView->hidden());
        // Two ads, four goods: the second row keeps its placeholders; one ad, six goods: goods 0-2.
        auto second = std::dynamic_pointer_cast<RQGoodsCell>(
            home->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(1, 2)));
        ASSERT_TRUE(second);
        // Each row takes three goods. Row 1 would need indexes 3 to 5, but four goods end at index
        // 3, so the row is not filled in part.
        EXPECT_EQ(second->labDetailsLeft->text(), "Trovia商城");
        auto local = std::dynamic_pointer_cast<RQGoodsCell>(
            home->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 3)));
        EXPECT_EQ(local->labDetailsRight->text(), "商品12");
        // Without a centre ad its row has no height.
        home->arrCenterAd.clear();
        // The table is not reloaded here: the height is worked out from the list at the moment of
        // the call.
        EXPECT_EQ(*home->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0)), 0);
    }
}

// Taps open goods by their tag and position; places the goods list does not reach open nothing.
TEST_F(MallHomeTest, TapsOpenTheGoodsOfTheirTagAndPlaceholdersOpenNothing)
{
    auto home = open();
    auto& table = *home->tableViewDefault;
    home->arrHotGoods = goodsRows(3, 40);
    // The url is itself JSON text. Goods 7 is in none of the goods lists, so opening it can come
    // only from the ad.
    home->arrGlobalAd = {Json{{"url", R"({"type":"goodsdetail","id":7})"}}, Json::object()};
    home->arrGlobalGoods = goodsRows(4);
    table.reloadData();
    pump();
    // Scrolls the row into view and lays the table out first, because a table view returns no cell
    // for a row that is off screen. The result is null if there is no such cell.
    const auto shown = [&](long row, long section) {
        table.scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(row, section), UITableViewScrollPositionTop, false);
        table.layoutIfNeeded();
        return std::dynamic_pointer_cast<BaseCell>(
            table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section)));
    };
    // The section comes before the row here, while `shown` takes the row first.
    struct Case {
        long section, row;
        long tag;
        Json opens;  // null: nothing
    };
    // A goods place opens index row * 3 + offset: row 0 with offset 2 is index 2, id 3. Row 1 with
    // offset 0 is index 3, which exists, yet it opens nothing because its row is not full.
    const Case cases[] = {
        {1, 0, RQHotCell::kBigTag, {{"goodId", 40}}}, {1, 0, RQHotCell::kBottomTag, {{"goodId", 42}}},
        {2, 0, RQGoodsCell::kAdTag, {{"goodId", 7}}}, {2, 0, RQGoodsCell::kFirstGoodsTag + 2, {{"goodId", 3}}},
        {2, 1, RQGoodsCell::kFirstGoodsTag, nullptr}, {2, 1, RQGoodsCell::kAdTag, nullptr},
    };
    for (const auto& c : cases) {
        auto cell = shown(c.row, c.section);
        ASSERT_TRUE(cell) << c.section << " " << c.row;
        auto button = std::dynamic_pointer_cast<UIButton>(cell->contentView()->viewWithTag(c.tag));
        ASSERT_TRUE(button) << c.tag;
        opened.clear();
        advance(1);
        auto hit = tapView(button);
        // The tap must land on the button itself. Otherwise a case that expects nothing could pass
        // because another view took the touch.
        EXPECT_EQ(hit, button) << c.tag;
        if (c.opens.is_null()) {
            EXPECT_TRUE(opened.empty()) << c.tag;
            continue;
        }
        ASSERT_EQ(opened.size(), 1u) << c.tag;
        EXPECT_EQ(opened[0].second, c.opens);
        // Returns to the home screen, so that the next case does not tap a table covered by the
        // page just opened. Cases that open nothing skip this.
        home->navigationController()->popToRootViewControllerAnimated(false);
        pump();
    }
}

// Guests get the login screen from the two member shortcuts; members their pages; the web lists
// open for everybody.
TEST_F(MallHomeTest, TheMemberShortcutsAskGuestsToSignIn)
{
    auto home = open();
    // The guest round has to come first, since the sign-in lasts for the rest of the test. Both
    // rounds use the same screen, so membership must be read at the tap and not when the screen
    // opens.
    for (bool member : {false, true}) {
        if (member) signIn();
        opened.clear();
        // The buttons are handled in list order, so opened[i] belongs to button i.
        for (const auto& button : home->shortcuts->buttons) home->btnClickedWButton(button);
        ASSERT_EQ(opened.size(), 4u);
        EXPECT_EQ(opened[0].first, member ? "RobRedViewController" : "LoginViewController");
        EXPECT_EQ(opened[1].first, member ? "GetCouponViewController" : "LoginViewController");
        EXPECT_EQ(opened[2].second, (Json{{"goodsListType", "discountlist"}}));
        EXPECT_EQ(opened[3].second, (Json{{"goodsListType", "grouplist"}}));
    }
}

// Paging: the page number moves on only with an accepted page, so a failed page is asked for
// again; an empty page counts; a pull-down starts over at page 1.
TEST_F(MallHomeTest, AFailedPageIsAskedForAgainAndAPullDownStartsOver)
{
    auto home = open();
    EXPECT_EQ(transport().requestsNamed("get.ad.list").size(), 4u);
    EXPECT_EQ(transport().requestsNamed("get.goods.list").size(), 4u);
    EXPECT_FALSE(home->loadAnimotion);
    auto& table = *home->tableViewDefault;

    // A request without a page number yields null, which fails the comparison with a number.
    // Opening the screen has already sent requests, so back() has an element.
    const auto pageOfLastCall = [this] { return recommendPages().back().value("pageindex", Json()); };
    // The failed request asks for page 2, but `page` stays at 1, so the next call asks for page 2
    // again.
    transport().once("", "get.goods.list", ScriptedTransport::Reply::failure(HttpError::NotConnectedToInternet));
    home->loadMoreData();
    pump();
    EXPECT_EQ(pageOfLastCall(), 2);
    EXPECT_EQ(home->page, 1);
    transport().once("", "get.goods.list", ScriptedTransport::Reply::json(pageReply(10, 11)));
    home->loadMoreData();
    pump();
    EXPECT_EQ(pageOfLastCall(), 2);
    // The first page was empty, so the ten goods of page 2 are all there is: ten, two a row, make
    // five rows.
    EXPECT_EQ(home->numberOfRowsInSection(table, 4), 5);
    home->loadMoreData();  // an empty page
    pump();
    // No queued reply is left, so the standing empty list answers, and `page` still moves from 2
    // to 3.
    EXPECT_EQ(home->page, 3);
    home->loadNewData();
    pump();
    EXPECT_EQ(pageOfLastCall(), 1);
    // The empty first page replaces the ten goods instead of being added to them. The next call
    // asks for page 2 and not 4, which shows that the count started over as well.
    EXPECT_EQ(home->numberOfRowsInSection(table, 4), 0);
    home->loadMoreData();
    pump();
    EXPECT_EQ(pageOfLastCall(), 2);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
