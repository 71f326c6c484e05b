#include <gtest/gtest.h>

#include <string>

#include "gold/mall/gold_details_view_controller.hpp"
#include "gold/mall/gold_mall_rows.hpp"
#include "gold/mall/gold_mall_view_controller.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Guards the price row's button over stock, gold, family role and mode: sold out before too dear,
// the exchange detail and the family-only mark over both.
TEST(GoldDetailButtonTest, TheButtonFollowsStockGoldAndRole)
{
    const Json plenty = {{"stock", 5}, {"Integral", "30"}};
    const Json soldOut = {{"stock", 0}, {"Integral", "30"}};
    const struct {
        const char* what;
        Json goods;
        bool family, detail;
        long role;
        std::int64_t own, home;
        const char* title;
        bool enabled;
    } cases[] = {
        {"own gold enough", plenty, false, false, 0, 35, 0, "立即兑换", true},
        {"own gold short", plenty, false, false, 0, 29, 500, "金币不足", false},
        {"sold out and short", soldOut, false, false, 0, 0, 0, "已抢光", false},
        {"family gold enough, master", plenty, true, false, 1, 0, 120, "立即兑换", true},
        {"family gold short", plenty, true, false, 1, 500, 10, "金币不足", false},
        {"family good, no family", plenty, true, false, 0, 500, 500, "家庭账户专享", false},
        {"family good, member", plenty, true, false, 2, 0, 120, "立即兑换", true},
        {"exchange detail, sold out", soldOut, false, true, 0, 0, 0, "已兑换", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto state = gold::exchangeButtonState(c.goods, c.family, c.detail, c.role, c.own, c.home);
        EXPECT_EQ(state.title, c.title);
        EXPECT_EQ(state.enabled, c.enabled);
    }
}

// Guards the exchange call's products text: one piece, single quotes, and an id whose quote or
// backslash cannot end its text early.
TEST(GoldExchangeTest, ProductsAndReplies)
{
    EXPECT_EQ(gold::exchangeProducts(48302), "[{'productid':'48302','skuid':'0','quetity':'1'}]");
    EXPECT_EQ(gold::exchangeProducts("7','skuid':'9"),
              "[{'productid':'7\\',\\'skuid\\':\\'9','skuid':'0','quetity':'1'}]");
    EXPECT_EQ(gold::exchangeProducts("a\\"), "[{'productid':'a\\\\','skuid':'0','quetity':'1'}]");

    using gold::ExchangeOutcome;
    const struct {
        Json reply;
        ExchangeOutcome outcome;
    } cases[] = {
        {Json(), ExchangeOutcome::Failed},
        {{{"data", "x"}}, ExchangeOutcome::Failed},
        {{{"data", Json::array()}}, ExchangeOutcome::Nothing},
        {{{"data", Json::array({{{"state", "1"}, {"orderid", "JB1"}}})}}, ExchangeOutcome::Success},
        {{{"data", Json::array({{{"state", 0}, {"msg", "库存不足"}}})}}, ExchangeOutcome::Refused},
        {{{"data", Json::array({{{"state", -1}}})}}, ExchangeOutcome::Failed},
    };
    for (const auto& c : cases) EXPECT_EQ(gold::exchangeOutcome(c.reply), c.outcome) << c.reply.dump();
}

// Guards the goods rows: two records a row, the last of an odd list alone; and the paging, where
// a failed or empty next page keeps the page number and the rows.
TEST(GoldGoodsListTest, RowsAndPaging)
{
    EXPECT_EQ(HHCell::rowCount(5), 3);
    EXPECT_EQ(HHCell::rowCount(0), 0);
    EXPECT_EQ(HHCell::rowRecords(5, 1), (std::pair<std::size_t, std::size_t>{2, 2}));
    EXPECT_EQ(HHCell::rowRecords(5, 2), (std::pair<std::size_t, std::size_t>{4, 1}));
    EXPECT_EQ(HHCell::rowRecords(4, 2), (std::pair<std::size_t, std::size_t>{4, 0}));

    const auto page = [](int first, int count) {
        Json data = Json::array();
        for (int i = 0; i < count; ++i) data.push_back({{"id", first + i}});
        return Json{{"data", data}, {"verification", 1}};
    };
    gold::GoldGoodsList list{"4"};
    EXPECT_TRUE(list.apply(1, page(1, 20)));
    EXPECT_TRUE(list.apply(2, page(21, 5)));
    EXPECT_EQ(list.records.size(), 25u);
    EXPECT_EQ(list.pageIndex, 2);
    EXPECT_TRUE(list.apply(3, page(0, 0)));
    EXPECT_FALSE(list.apply(3, {{"data", Json::array()}, {"verification", 0}}));
    EXPECT_FALSE(list.apply(3, Json::object()));
    EXPECT_EQ(list.pageIndex, 2);
    EXPECT_EQ(list.records.size(), 25u);
    EXPECT_TRUE(list.apply(1, page(1, 3)));
    EXPECT_EQ(list.records.size(), 3u);
    EXPECT_EQ(list.pageIndex, 1);
}

// Guards the banner's links: nothing for an empty link or a text that is no jump, a web page for
// an http link, the app's router for its words, and a web page for a word of its own only when
// its id is an http(s) address.
TEST(GoldBannerTest, LinksLeadWhereTheyName)
{
    using Kind = gold::BannerTarget::Kind;
    const struct {
        const char* link;
        Kind kind;
        const char* address;
    } cases[] = {
        {"", Kind::None, ""},
        {"http://127.0.0.1/static/mall-ad.html", Kind::Web, "http://127.0.0.1/static/mall-ad.html"},
        {"{\"type\":\"livelist\"}", Kind::Jump, ""},
        {"{\"type\":\"drawdetail\",\"id\":5,\"state\":1}", Kind::Jump, ""},
        {"{\"type\":\"mystery\",\"id\":\"https://tarnwick.example/a\"}", Kind::Web, "https://tarnwick.example/a"},
        {"{\"type\":\"mystery\",\"id\":\"javascript:alert(1)\"}", Kind::None, ""},
        {"{\"id\":3}", Kind::None, ""},
        {"not a jump", Kind::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const auto target = gold::bannerTarget(c.link);
        EXPECT_EQ(target.kind, c.kind);
        EXPECT_EQ(target.address, c.address);
    }
}

// Guards the scroll hand-over between the outer list and the goods lists: with a banner the lists
// scroll only while the outer list stands a goods row up; without one as soon as it moves; a goods
// list or the pager keeps them scrolling only off its top.
TEST(GoldScrollHandOverTest, TheListsTakeOverAfterOneRow)
{
    const struct {
        CGFloat offset;
        long rows;
        bool banner, scrolls;
    } cases[] = {
        {0, 3, true, false},   {100, 3, true, false}, {160, 3, true, true},   {300, 3, true, true},
        {320, 3, true, false}, {160, 1, true, false}, {0, 3, false, true},    {50, 3, false, true},
        {200, 3, false, false}, {-5, 3, false, true}, {900, 3, false, true},  {10, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + (c.banner ? " banner" : ""));
        EXPECT_EQ(gold::goodsListsScrollAfterOuter(c.offset, 160, c.rows, c.banner, 2000), c.scrolls);
    }
    // A guest's header is shorter than a goods row: at the outer list's end the lists take over.
    EXPECT_FALSE(gold::goodsListsScrollAfterOuter(100, 178, 3, true, 170));
    EXPECT_TRUE(gold::goodsListsScrollAfterOuter(170, 178, 3, true, 170));
    EXPECT_FALSE(gold::goodsListsScrollAfterInner(0));
    EXPECT_TRUE(gold::goodsListsScrollAfterInner(0.5));
    EXPECT_TRUE(gold::goodsListsScrollAfterInner(-3));
}

// Guards the home's two goods columns as a reader pages them: each list shows its goods two to a
// row in its own table, a column tap turns the pager, and the lists scroll only once the outer list
// has been pushed up by a goods row (and stop when a list is back at its top).
class GoldMallScreenTest : public UiTest {};

TEST_F(GoldMallScreenTest, TheColumnsPageAndHandOverScrolling)
{
    Json goods = Json::array();
    for (int i = 0; i < 5; ++i)
        goods.push_back({{"id", 48301 + i}, {"name", "晚报定制马克杯"}, {"Integral", "30"}, {"pics", ""}});
    transport().on("", "get.goods.list", ScriptedTransport::Reply::json({{"data", goods}, {"verification", 1}}));
    transport().on("", "get.ad.list",
                   ScriptedTransport::Reply::json(
                       {{"data", Json::array({{{"imgurl", ""}, {"pname", "金币商城"}, {"url", ""}}})},
                        {"verification", 1}}));
    auto navigation = UINavigationController::withRootViewController(UIViewController::make<UIViewController>());
    window->setRootViewController(navigation);
    auto mall = UIViewController::make<GoldMallViewController>();
    navigation->pushViewController(mall, false);
    mall->refreshOwnData();  // whatever the reachability probe says here
    ASSERT_TRUE(pumpUntil([&] { return mall->ownList.records.size() == 5 && mall->familyList.records.size() == 5; }));
    pump();
    EXPECT_EQ(mall->tableView->numberOfSections(), 2);
    EXPECT_EQ(mall->ownTable->numberOfRowsInSection(0), 3);
    EXPECT_EQ(mall->familyTable->numberOfRowsInSection(0), 3);
    EXPECT_FALSE(mall->ownTable->scrollEnabled());

    // A guest: the member row is absent, so the outer list's end comes before a whole goods row.
    const CGFloat end = mall->tableView->contentSize().height - mall->tableView->bounds().size.height;
    mall->tableView->setContentOffset(CGPointMake(0, end / 2));
    EXPECT_FALSE(mall->ownTable->scrollEnabled());
    mall->tableView->setContentOffset(CGPointMake(0, end));
    EXPECT_TRUE(mall->ownTable->scrollEnabled());
    EXPECT_TRUE(mall->familyTable->scrollEnabled());
    mall->ownTable->setContentOffset(CGPointMake(0, 40));
    EXPECT_TRUE(mall->familyTable->scrollEnabled());
    mall->ownTable->setContentOffset(CGPointMake(0, 0));
    EXPECT_FALSE(mall->familyTable->scrollEnabled());

    mall->columnView->selectTitle(1);
    mall->TitleSelected(1);
    EXPECT_DOUBLE_EQ(mall->pager->contentOffset().x, 320);
    EXPECT_EQ(mall->column, GoldMallViewController::kFamily);
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
