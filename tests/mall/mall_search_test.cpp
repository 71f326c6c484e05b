#include <gtest/gtest.h>

#include "mall/catalogue/search/mall_search_history.hpp"
#include "mall/catalogue/search/rq_mall_classify_cells.hpp"
#include "mall/catalogue/search/rq_mall_classify_vc.hpp"
#include "mall/catalogue/search/rq_mall_search_cell.hpp"
#include "mall/catalogue/search/rq_mall_search_details_vc.hpp"
#include "mall/catalogue/search/rq_mall_search_vc.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/touch.hpp"
#include "tests/mall/mall_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

namespace history = mall::search_history;

Json goodsRows(int count, int first = 1)
{
    Json rows = Json::array();
    for (int i = 0; i < count; ++i)
        rows.push_back(
            {{"goodsid", first + i}, {"goodsname", "商品" + std::to_string(first + i)}, {"groupprice", 9.9}});
    return rows;
}

void storeWords(const std::vector<std::string>& words)
{
    NSUserDefaults::standardUserDefaults().setObject(Json(words), history::kKey);
}

std::vector<std::string> titlesIn(const UIView& area)
{
    std::vector<std::string> titles;
    for (const auto& view : area.subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(view))
            titles.push_back(button->titleForState(UIControlStateNormal).value_or(""));
    return titles;
}

// ---- the search page and its history

class MallSearchPageTest : public MallTest {
protected:
    void SetUp() override
    {
        MallTest::SetUp();
        transport().on("", "get.goods.hotsearch",
                       ScriptedTransport::Reply::json(
                           {{"data", {{{"keyword", "茶"}}, {{"keyword", "月饼"}}, {{"keyword", "运动鞋"}}}}}));
    }
    std::shared_ptr<RQMallSearchVC> open()
    {
        auto page = UIViewController::make<RQMallSearchVC>();
        show(page);
        page->viewWillAppear(false);
        pump();
        return page;
    }
    std::vector<std::string> searched() const
    {
        std::vector<std::string> words;
        for (const auto& [name, arguments] : opened)
            if (name == "RQMallSearchDetailsVC") words.push_back(arguments.value("searchKey", ""));
        return words;
    }
};

// The store keeps each word once in search order, newest last; the page shows it newest first.
// A typed or hot word moves to the newest place, a tapped recent word leaves the store alone, and
// words are kept exactly as searched (spaces and case).
TEST_F(MallSearchPageTest, TheHistoryKeepsWordsOnceInSearchOrder)
{
    storeWords({"a", "b", "c"});
    auto page = open();
    EXPECT_EQ(titlesIn(*page->historyView), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_FALSE(page->btnDelete->hidden());

    struct Case {
        const char* how;  // "type", "hot" or "recent"
        std::string word;
        std::vector<std::string> stored;
    };
    const Case cases[] = {
        {"type", "a", {"b", "c", "a"}},
        {"recent", "c", {"b", "c", "a"}},
        {"type", " 鞋 ", {"b", "c", "a", " 鞋 "}},
        {"type", "Phone", {"b", "c", "a", " 鞋 ", "Phone"}},
        {"type", "phone", {"b", "c", "a", " 鞋 ", "Phone", "phone"}},
        {"hot", "茶", {"b", "c", "a", " 鞋 ", "Phone", "phone", "茶"}},
        {"hot", "茶", {"b", "c", "a", " 鞋 ", "Phone", "phone", "茶"}},
    };
    std::vector<std::string> expectedSearches;
    for (const auto& c : cases) {
        page->viewWillAppear(false);
        const std::string how = c.how;
        if (how == "type") {
            page->filedSearch->setText(c.word);
            page->btnRightClicked();
        } else {
            const auto& area = how == "hot" ? page->hotView : page->historyView;
            for (const auto& view : area->subviews())
                if (auto button = std::dynamic_pointer_cast<UIButton>(view);
                    button && button->titleForState(UIControlStateNormal) == c.word)
                    how == "hot" ? page->btnClickedForSearch(button) : page->btnClickedForHistory(button);
        }
        expectedSearches.push_back(c.word);
        EXPECT_EQ(history::words(), c.stored) << c.how << " " << c.word;
    }
    EXPECT_EQ(searched(), expectedSearches);
    page->viewWillAppear(false);
    EXPECT_EQ(titlesIn(*page->historyView).front(), "茶");
}

// A word of spaces only is refused with a toast and stores and opens nothing.
TEST_F(MallSearchPageTest, AWordOfSpacesIsRefused)
{
    auto page = open();
    resetToasts();
    for (const char* typed : {"", "   "}) {
        page->filedSearch->setText(typed);
        page->btnRightClicked();
    }
    ASSERT_EQ(toastLog().size(), 2u);
    EXPECT_EQ(toastLog()[1].text, "请输入正确的搜索关键词");
    EXPECT_TRUE(searched().empty());
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults().objectForKey(history::kKey).is_array());
}

// Clearing stores an empty array and shows the empty label at once; the clear button hides only
// when the page comes into view again. An empty store shows the label every time.
TEST_F(MallSearchPageTest, ClearingEmptiesTheStore)
{
    storeWords({"a", "b"});
    auto page = open();
    page->btnClickedForClear();
    pump();
    page->sureClear();
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().objectForKey(history::kKey), Json::array());
    EXPECT_TRUE(titlesIn(*page->historyView).empty());
    EXPECT_EQ(page->noSearchLab()->superview(), page->historyView);
    EXPECT_FALSE(page->btnDelete->hidden());
    for (int shown = 0; shown < 2; ++shown) {
        page->viewWillAppear(false);
        EXPECT_TRUE(page->btnDelete->hidden());
        EXPECT_EQ(page->noSearchLab()->superview(), page->historyView);
        EXPECT_EQ(page->noSearchLab()->text(), "暂无搜索历史");
    }
}

// The recent row places what fits and skips a word that does not, while a later narrower one is
// still placed; the hot words fill the first row up to the limit and put every later word on the
// second, even when it runs past the screen.
TEST(MallSearchLayout, RowsPlaceWhatFits)
{
    const auto recent = history::historyFrames({100, 250, 90, 60}, 310, 30);
    ASSERT_EQ(recent.size(), 4u);
    EXPECT_EQ(recent[0]->origin.x, 10);
    EXPECT_FALSE(recent[1]);
    EXPECT_EQ(recent[2]->origin.x, 120);
    EXPECT_EQ(recent[3]->origin.x, 220);
    EXPECT_EQ(recent[3]->origin.y, 15);

    const auto hot = history::hotFrames({100, 100, 100, 20, 200, 200}, 310, 30);
    const std::vector<std::pair<CGFloat, CGFloat>> expected = {{10, 15},  {120, 15}, {10, 60},
                                                               {120, 60}, {150, 60}, {360, 60}};
    ASSERT_EQ(hot.size(), expected.size());
    for (std::size_t i = 0; i < hot.size(); ++i) {
        EXPECT_EQ(hot[i].origin.x, expected[i].first) << i;
        EXPECT_EQ(hot[i].origin.y, expected[i].second) << i;
    }
}

// ---- the result list

class MallResultsTest : public MallTest {
protected:
    void SetUp() override
    {
        MallTest::SetUp();
        recordDetails();
        mall::registerSearchScreens();
        transport().on("", "get.goods.list", ScriptedTransport::Reply::json({{"data", goodsRows(5)}}));
    }
    std::shared_ptr<RQMallSearchDetailsVC> open(const Json& arguments)
    {
        auto page = std::dynamic_pointer_cast<RQMallSearchDetailsVC>(
            ScreenRegistry::make(RQMallSearchDetailsVC::kClassName, arguments));
        show(page);
        pump();
        return page;
    }
    std::vector<Json> requests() { return sentParameters(transport(), "get.goods.list"); }
    std::shared_ptr<UIButton> sortButton(RQMallSearchDetailsVC& page, long tag)
    {
        return page.sortButtons[static_cast<std::size_t>(tag - mall::GoodsResultQuery::kOverallTag)];
    }
};

// Each opener sends its own filter: a word with "classid" 0, a class, an ad's goods type or place.
TEST_F(MallResultsTest, EachOpenerSendsItsFilter)
{
    struct Case {
        Json arguments;
        Json request;
        bool searchBox;
    };
    const Case cases[] = {
        {{{"searchKey", "手机"}}, {{"classid", 0}, {"ordertype", 0}, {"pageindex", 1}, {"searchkey", "手机"}}, true},
        {{{"classId", 12}, {"isHiddenSearch", 1}}, {{"classid", 12}, {"ordertype", 0}, {"pageindex", 1}}, false},
        {{{"classId", -3}, {"isHiddenSearch", 1}, {"isAdPush", 1}},
         {{"place", 3}, {"ordertype", 0}, {"pageindex", 1}},
         false},
        {{{"classId", 0}, {"isHiddenSearch", 1}, {"isAdPush", 1}},
         {{"goodstype", 0}, {"ordertype", 0}, {"pageindex", 1}},
         false},
    };
    for (const auto& c : cases) {
        transport().clearRecord();
        auto page = open(c.arguments);
        ASSERT_EQ(requests().size(), 1u);
        EXPECT_EQ(requests()[0], c.request) << c.arguments.dump();
        EXPECT_EQ(!page->searchBox->hidden(), c.searchBox);
    }
}

// "价格" flips between down and up and always reloads; the order in force sends nothing; another
// order restores the price button; a sort asks for page 1 again and shows only that page.
TEST_F(MallResultsTest, SortingSendsTheOrderAndStartsAtPageOne)
{
    auto page = open({{"searchKey", "茶"}});
    page->loadMoreData();
    pump();
    page->loadMoreData();
    pump();
    EXPECT_EQ(page->query.page(), 3);
    EXPECT_EQ(page->goods.size(), 15u);

    struct Case {
        long tag;
        std::optional<int> sent;  // the "ordertype" sent, none when nothing is sent
        const char* picture;
        const char* priceColour;
    };
    const Case cases[] = {
        {20, std::nullopt, "icon_jiage", "#333333"},
        {23, 4, "icon_jiage_down", "#EE0C00"},
        {23, 3, "icon_jiage_top", "#EE0C00"},
        {23, 4, "icon_jiage_down", "#EE0C00"},
        {20, 0, "icon_jiage", "#333333"},
        {21, 1, "icon_jiage", "#333333"},
        {22, 2, "icon_jiage", "#333333"},
        {22, std::nullopt, "icon_jiage", "#333333"},
    };
    for (const auto& c : cases) {
        transport().clearRecord();
        page->btnClickedForSortTable(sortButton(*page, c.tag));
        pump();
        const auto sent = requests();
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1u) << c.tag;
            EXPECT_EQ(sent[0]["ordertype"], *c.sent);
            EXPECT_EQ(sent[0]["pageindex"], 1);
            EXPECT_EQ(page->goods.size(), 5u);
        } else {
            EXPECT_TRUE(sent.empty()) << c.tag;
        }
        EXPECT_EQ(page->priceImageName(), c.picture);
        auto price = sortButton(*page, 23);
        EXPECT_EQ(price->titleColorForState(UIControlStateNormal)->hexString(), c.priceColour);
    }
}

// Only an accepted page moves the page number on; a reply overtaken by a refresh is dropped.
TEST_F(MallResultsTest, FailedPagesAndOvertakenRepliesChangeNothing)
{
    auto page = open({{"classId", 12}});
    transport().once("", "get.goods.list", ScriptedTransport::Reply::failure(HttpError::Code::TimedOut));
    page->loadMoreData();
    pump();
    EXPECT_EQ(page->query.page(), 1);
    EXPECT_EQ(page->goods.size(), 5u);
    transport().clearRecord();
    page->loadMoreData();
    pump();
    EXPECT_EQ(requests().back()["pageindex"], 2);
    EXPECT_EQ(page->query.page(), 2);

    transport().setHolding(true);
    page->loadMoreData();
    page->loadNewData();
    transport().release(1);
    pump();
    transport().release(0);
    pump();
    EXPECT_EQ(page->goods.size(), 5u);
    EXPECT_EQ(page->query.page(), 1);
}

// Five goods fill three grid rows (the last with one tile) or five list rows; the toggle moves
// the table up and down by 10 points and keeps the rows; a goods opens its detail page.
TEST_F(MallResultsTest, GridAndListShowTheSameGoods)
{
    auto page = open({{"classId", 12}});
    auto& table = *page->tableViewDefault;
    EXPECT_EQ(page->numberOfRowsInSection(table, 0), 3);
    auto last = std::dynamic_pointer_cast<RQGCollectionCell>(
        page->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(2, 0)));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->leftView->labTitle->text(), "商品5");
    EXPECT_TRUE(last->rightView->hidden());
    const CGFloat gridTop = table.frame().origin.y;

    page->btnClickedForTable();
    EXPECT_EQ(page->numberOfRowsInSection(table, 0), 5);
    EXPECT_EQ(table.frame().origin.y, gridTop - 10);
    auto row = std::dynamic_pointer_cast<RQMallSearchCell>(
        page->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(3, 0)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->labTitle->text(), "商品4");
    EXPECT_EQ(row->labPrice->text(), "￥9.90");
    EXPECT_EQ(*page->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0)), 110);
    page->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(3, 0));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].second, Json({{"goodId", 4}}));

    page->btnClickedForTable();
    EXPECT_EQ(table.frame().origin.y, gridTop);
    EXPECT_EQ(page->goods.size(), 5u);
}

// A first page without goods shows the empty view; a failed refresh keeps it as it was.
TEST_F(MallResultsTest, NoGoodsShowsTheEmptyView)
{
    transport().on("", "get.goods.list", ScriptedTransport::Reply::json({{"data", Json::array()}}));
    auto page = open({{"searchKey", "无此物"}});
    EXPECT_FALSE(page->NoView->hidden());
    EXPECT_EQ(page->NoView->labTitle->text(), "暂无符合您要求的商品");
    transport().on("", "get.goods.list", ScriptedTransport::Reply::json({{"data", goodsRows(2)}}));
    page->loadNewData();
    pump();
    EXPECT_TRUE(page->NoView->hidden());
    transport().on("", "get.goods.list", ScriptedTransport::Reply::json({{"state", 0}}));
    page->loadNewData();
    pump();
    EXPECT_TRUE(page->NoView->hidden());
    EXPECT_TRUE(page->goods.empty());
}

// ---- the category page

class MallClassifyTest : public MallTest {
protected:
    void SetUp() override
    {
        MallTest::SetUp();
        transport().on(
            "", "get.goods.class",
            ScriptedTransport::Reply::json(
                {{"data", {{{"classid", 2}, {"name", "食品茶饮"}}, {{"classid", 3}, {"name", "数码家电"}}}}}));
        transport().on("", "get.ad.list",
                       ScriptedTransport::Reply::json(
                           {{"data", {{{"imgurl", ""}, {"url", R"({"type": "goodslist", "id": -2})"}}}}}));
    }
    std::shared_ptr<RQMallClassifyVC> open()
    {
        auto page = UIViewController::make<RQMallClassifyVC>();
        show(page);
        pump();
        return page;
    }
};

// Set-up asks for the first level and the ad, then the first class's second level; a tap on
// another class asks for its second level once and hides the ad header.
TEST_F(MallClassifyTest, ClassesAreAskedForInOrderAndOnce)
{
    transport().setHolding(true);
    auto page = open();
    transport().release(0);
    pump();
    transport().release(1);
    pump();
    transport().releaseAll();
    pump();
    std::vector<std::string> calls;
    for (const auto& sent : transport().requests())
        calls.push_back((sent.url + sent.body).find("get.ad.list") != std::string::npos ? "ad" : "class");
    EXPECT_EQ(calls, (std::vector<std::string>{"class", "ad", "class"}));
    ASSERT_EQ(transport().requests().size(), 3u);
    const auto classes = sentParameters(transport(), "get.goods.class");
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0], Json::object());
    EXPECT_EQ(classes[1], Json({{"headid", 2}}));
    EXPECT_EQ(sentParameters(transport(), "get.ad.list")[0], Json({{"adtype", "AppgoodsclassAD"}}));
    transport().setHolding(false);

    auto& grid = *page->collect;
    auto& layout = *grid.collectionViewLayout();
    EXPECT_EQ(*page->referenceSizeForHeaderInSection(grid, layout, 0), CGSizeMake(320, 100));
    auto& table = *page->tableViewDefault;
    for (int tap = 0; tap < 2; ++tap) page->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(1, 0));
    pump();
    EXPECT_EQ(sentParameters(transport(), "get.goods.class").size(), 3u);
    EXPECT_EQ(*page->referenceSizeForHeaderInSection(grid, layout, 0), CGSizeMake(10, 10));
    page->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(*page->referenceSizeForHeaderInSection(grid, layout, 0), CGSizeMake(320, 100));

    // A second-level item opens its class without a search box; the ad follows the jump rule.
    page->arrGoods = {Json{{"classid", 57}, {"name", "名茶"}}};
    page->didSelectItemAtIndexPath(grid, NSIndexPath::indexPathForItem(0, 0));
    page->imgClickedForAd();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].second, Json({{"classId", 57}, {"isHiddenSearch", 1}}));
    EXPECT_EQ(opened[1].second, Json({{"classId", -2}, {"isAdPush", 1}, {"isHiddenSearch", 1}}));
}

// The table and the items scale with the screen.
TEST_F(MallClassifyTest, SizesFollowTheScreen)
{
    struct Case {
        ScreenProfile profile;
        CGFloat table, itemWidth, itemHeight;
    };
    for (const auto& c : {Case{ScreenProfile::phone35(), 90, 60, 95},
                          Case{ScreenProfile::phone47(), 90.0 * 375 / 320, 60.0 * 667 / 568, 60.0 * 667 / 568 + 35}}) {
        UIScreen::setProfile(c.profile);
        EXPECT_NEAR(RQMallClassifyVC::tableWidth(), c.table, 1e-6);
        EXPECT_NEAR(RQMallClassifyVC::itemSize().width, c.itemWidth, 1e-6);
        EXPECT_NEAR(RQMallClassifyVC::itemSize().height, c.itemHeight, 1e-6);
    }
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
