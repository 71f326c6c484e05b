// The favourites: the paging decisions, what each call sends, what a row opens, the goods states,
// edit mode per table and the removals' outcomes.
#include "foundation/screens/wm_my_order_cell.hpp"
#include "me/favourites/paged_list.hpp"
#include "me/favourites/rq_collection_vc.hpp"
#include "me/favourites/rq_news_collection_cell.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/render.hpp"
#include "platform/ui/touch.hpp"
#include "tests/me/me_test.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace {
namespace NW_UNITY_ID {

using namespace nw::test;
using nw::me::PagedList;

Json rows(std::initializer_list<int> ids)
{
    Json list = Json::array();
    for (int id : ids)
        list.push_back({{"connectid", id}, {"othertype", 1}, {"connectname", "第" + std::to_string(id) + "条"}});
    return list;
}

std::vector<long> idsOf(const PagedList& list)
{
    std::vector<long> ids;
    for (const auto& row : list.rows()) ids.push_back(row.value("connectid", 0L));
    return ids;
}

TEST(MePagedListTest, PagesAppendFailuresGiveTheirIndexBackAndStaleRepliesAreDropped)
{
    // Guards the decided paging: a failed later page is asked for again, and a reply of a load
    // started before the latest pull-down never lands on the new first page.
    PagedList list;
    const auto first = list.refresh();
    EXPECT_TRUE(list.take(first, rows({1, 2})));
    const auto second = list.more();
    EXPECT_EQ(second.page, 2);
    list.take(second, std::nullopt);
    EXPECT_EQ(list.page(), 1);
    EXPECT_EQ(list.more().page, 2);
    const auto empty = list.more();  // past the end: counts up, appends nothing
    EXPECT_EQ(empty.page, 3);
    list.take(empty, Json::array());
    EXPECT_EQ(list.page(), 3);
    const auto late = list.more();
    const auto fresh = list.refresh();
    EXPECT_FALSE(list.take(late, rows({9})));
    list.take(fresh, rows({1}));
    EXPECT_EQ(idsOf(list), std::vector<long>{1});
    // A failed pull-down keeps page 1 and the rows shown; the next accepted first page replaces them.
    list.take(list.more(), rows({2, 3}));
    const auto again = list.refresh();
    EXPECT_EQ(idsOf(list), (std::vector<long>{1, 2, 3}));
    list.take(again, std::nullopt);
    EXPECT_EQ(list.page(), 1);
    EXPECT_EQ(idsOf(list), (std::vector<long>{1, 2, 3}));
    list.take(list.refresh(), rows({7}));
    EXPECT_EQ(idsOf(list), std::vector<long>{7});
}

class MeFavouritesTest : public MeTest {
protected:
    void SetUp() override
    {
        MeTest::SetUp();
        signIn({{"userid", 10086}});
        Json news = rows({101, 30, 710, 5});
        news[1]["othertype"] = 2;
        news[1]["aboutnewsid"] = 103;
        news[1]["breviaryimges"] = "http://news.test/a.jpg";
        news[2]["othertype"] = 3;
        news[3]["othertype"] = 0;
        transport().on("", "get.member.collection", Reply::json(meEnvelope(news)));
        transport().on(
            "", "get.onlineshop.mycollection",
            Reply::json(meEnvelope(
                {{{"goodsid", 101}, {"goodsname", "龙井"}, {"groupPrice", 168}, {"marketPrice", 218.5}, {"status", 1}},
                 {{"goodsid", 105}, {"goodsname", "蛋糕"}, {"groupPrice", 88.8}, {"marketPrice", 114.4}, {"status", 2}},
                 {{"goodsid", 103}, {"goodsname", "马克杯"}, {"status", 3}},
                 {{"goodsid", 108}, {"goodsname", "手表"}, {"status", 4}}})));
        screen = open(UIViewController::make<RQCollectionVC>());
    }
    std::shared_ptr<UITableView> newsTable() { return screen->table(0); }
    std::shared_ptr<UITableView> goodsTable() { return screen->table(1); }
    void tap(const std::shared_ptr<UITableView>& table, long row)
    {
        screen->didSelectRowAtIndexPath(*table, NSIndexPath::indexPathForRow(row, 0));
    }
    void removeAt(const std::shared_ptr<UITableView>& table, long row)
    {
        auto cell = screen->cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(row, 0));
        std::shared_ptr<UIButton> button;
        if (auto news = std::dynamic_pointer_cast<RQNewsCollectionCell>(cell)) button = news->btnEdit;
        if (auto goods = std::dynamic_pointer_cast<WMMyOrderCell>(cell)) button = goods->btnEdit;
        button->sendActionsForControlEvents(UIControlEventTouchUpInside);
        pump();
    }
    std::shared_ptr<RQCollectionVC> screen;
};

TEST_F(MeFavouritesTest, TheCallsSendTheirParametersAsNumbersAndTexts)
{
    // Guards the parameter types the server reads: page indexes and ids as numbers.
    screen->btnClickedForGoods();
    pump();
    EXPECT_EQ(sentParameters(transport(), "get.member.collection").front(),
              (Json{{"userid", 10086}, {"collectiontype", "1"}, {"pageindex", 1}}));
    EXPECT_EQ(sentParameters(transport(), "get.onlineshop.mycollection").front(),
              (Json{{"userid", 10086}, {"pageindex", 1}, {"pagesize", "10"}, {"siteid", "10000"}}));
    screen->btnRightClicked();
    removeAt(goodsTable(), 1);
    screen->btnClickedForNews();
    screen->btnRightClicked();
    removeAt(newsTable(), 2);
    EXPECT_EQ(sentParameters(transport(), "set.onlineshop.mycollection").front(),
              (Json{{"userid", 10086}, {"collectid", 105}, {"siteid", "10000"}}));
    EXPECT_EQ(sentParameters(transport(), "set.delete.collection").front(),
              (Json{{"userid", 10086}, {"connectid", 710}, {"connecttype", "1"}}));
}

TEST_F(MeFavouritesTest, RowsOpenTheirItemByKindAndGoodsShowTheirState)
{
    // Guards the taps: each kind must reach its own screen with its ids; kind 0 opens nothing.
    for (long row = 0; row < 4; ++row) tap(newsTable(), row);
    screen->btnClickedForGoods();
    pump();
    tap(goodsTable(), 3);
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0], (std::pair<std::string, Json>{"DOVuzaDetailViewController", {{"newsId", 101}}}));
    EXPECT_EQ(opened[1].first, "DOVuzaAlbumViewController");
    EXPECT_EQ(opened[1].second,
              (Json{{"newsId", 103}, {"albumId", 30}, {"title", "第30条"}, {"image", "http://news.test/a.jpg"}}));
    EXPECT_EQ(opened[2].first, "LivingViewController");
    EXPECT_EQ(opened[2].second["dataDic"].value("connectid", 0), 710);
    EXPECT_EQ(opened[3], (std::pair<std::string, Json>{"RQWMallDetailsVC", {{"goodId", 108}}}));
    const std::vector<std::pair<long, std::string>> states{{0, ""}, {1, "未开始"}, {2, "已结束"}, {3, "已下架"}};
    for (const auto& [row, mark] : states) {
        auto cell = std::dynamic_pointer_cast<WMMyOrderCell>(
            screen->cellForRowAtIndexPath(*goodsTable(), NSIndexPath::indexPathForRow(row, 0)));
        EXPECT_EQ(cell->StateView->hidden(), mark.empty()) << row;
        if (!mark.empty()) {
            EXPECT_EQ(cell->labState->text(), mark);
        }
    }
    auto cake = std::dynamic_pointer_cast<WMMyOrderCell>(
        screen->cellForRowAtIndexPath(*goodsTable(), NSIndexPath::indexPathForRow(1, 0)));
    EXPECT_EQ(cake->labDiscout->text(), "￥88.80");
    EXPECT_EQ(cake->labPrice->text(), "￥114.40");
}

TEST_F(MeFavouritesTest, EditModeBelongsToEachTableAndATabSwitchResetsTheButton)
{
    // Guards the per-table edit mode: the button follows the visible table only.
    screen->btnRightClicked();
    EXPECT_TRUE(newsTable()->editing());
    EXPECT_EQ(screen->btnRight->currentTitle(), "完成");
    screen->btnClickedForGoods();
    pump();
    EXPECT_EQ(screen->btnRight->currentTitle(), "编辑");
    EXPECT_FALSE(goodsTable()->editing());
    screen->btnClickedForNews();
    EXPECT_TRUE(newsTable()->editing());
    EXPECT_EQ(screen->btnRight->currentTitle(), "编辑");
}

TEST_F(MeFavouritesTest, RemovalsReloadFromPageOneOrTellTheRefusalAndFailuresChangeNothing)
{
    // Guards the outcomes: only "state" 1 reloads; a refusal says the server's "msg".
    screen->loadMoreData();
    pump();
    ASSERT_EQ(screen->news.page(), 2);
    screen->btnRightClicked();
    transport().once("", "set.delete.collection", Reply::json(meEnvelope({{{"state", 0}, {"msg", "收藏不存在"}}})));
    removeAt(newsTable(), 0);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"收藏不存在"});
    transport().once("", "set.delete.collection", Reply::failure(nw::HttpError::Code::NotConnectedToInternet));
    removeAt(newsTable(), 0);
    EXPECT_TRUE(toastTexts().empty());
    EXPECT_EQ(screen->news.page(), 2);
    const auto asked = transport().requestsNamed("get.member.collection").size();
    transport().once("", "set.delete.collection", Reply::json(meEnvelope({{{"state", 1}, {"msg", "ok"}}})));
    transport().once("", "get.member.collection", Reply::json(meEnvelope(Json::array())));
    removeAt(newsTable(), 0);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"取消收藏成功"});
    EXPECT_EQ(transport().requestsNamed("get.member.collection").size(), asked + 1);
    EXPECT_EQ(sentParameters(transport(), "get.member.collection").back().value("pageindex", 0), 1);
    // The last favourite gone: the empty view and "编辑" again.
    EXPECT_TRUE(screen->news.empty());
    EXPECT_FALSE(screen->NoNewsView->hidden());
    EXPECT_EQ(screen->NoNewsView->labTitle->text(), "您还没有收藏任何新闻~");
    EXPECT_EQ(screen->btnRight->currentTitle(), "编辑");
}

TEST_F(MeFavouritesTest, AFailedPullDownKeepsTheRowsDrawnAndStopsTheHeader)
{
    // Guards the pull offline: the rows stay on screen (the next draw reads them) and the header
    // stops, so the reader can pull again (an accepted first page then replaces the rows: the
    // paging test above).
    advance(1.0);  // the loading HUD has gone
    pump();
    transport().once("", "get.member.collection", Reply::failure(nw::HttpError::Code::NotConnectedToInternet));
    const CGPoint top = newsTable()->convertPointToView({160, 40}, nullptr);
    nw::drag(top, {top.x, top.y + 200}, 0.5, 10);
    pump();
    advance(1.0);
    pump();
    nw::drawScreen();
    EXPECT_EQ(screen->numberOfRowsInSection(*newsTable(), 0), 4);
    EXPECT_EQ(newsTable()->visibleCells().size(), 4u);
    EXPECT_EQ(newsTable()->refreshHeader()->state(), nw::RefreshStateIdle);
    EXPECT_EQ(transport().requestsNamed("get.member.collection").size(), 2u);
}

TEST_F(MeFavouritesTest, AFailedPageKeepsTheRowsAndIsAskedForAgain)
{
    // Guards the decided retry: the page after a failure is the same page, and rows stay.
    transport().once("", "get.member.collection", Reply::failure(nw::HttpError::Code::NotConnectedToInternet));
    screen->loadMoreData();
    pump();
    EXPECT_EQ(screen->numberOfRowsInSection(*newsTable(), 0), 4);
    screen->loadMoreData();
    pump();
    const auto sent = sentParameters(transport(), "get.member.collection");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].value("pageindex", 0), 2);
    EXPECT_EQ(sent[2].value("pageindex", 0), 2);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
