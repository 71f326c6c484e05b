#include <gtest/gtest.h>

#include <cstdint>

#include "mall/catalogue/home/rq_mall_home_cells.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "tests/mall/mall_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class MallRecordsTest : public MallTest {};

// A tile shows the goods display rules whatever form the reply used, and reports its own row.
TEST_F(MallRecordsTest, ATileShowsTheDisplayRulesForEveryFormOfTheRow)
{
    struct Case {
        Json row;
        const char* price;
        const char* sold;
        bool badge;
    };
    const Case cases[] = {
        {{{"goodsid", "25"}, {"groupprice", "9.9"}, {"actualbuynum", 10}, {"virtualcount", 100}, {"isdownprice", 1}},
         "￥9.90",
         "已售110",
         true},
        {{{"goodsid", 25}, {"isdownprice", 2}}, "￥0.00", "已售0", false},
        {{{"groupprice", 12.5}, {"actualbuynum", "3"}, {"isdownprice", 0}}, "￥12.50", "已售3", false},
        // Counts that would overflow their sum hold at the largest and smallest count.
        {{{"actualbuynum", INT64_MAX}, {"virtualcount", 1}}, "￥0.00", "已售9223372036854775807", false},
        {{{"actualbuynum", INT64_MIN}, {"virtualcount", -1}}, "￥0.00", "已售-9223372036854775808", false},
    };
    struct Listener : WMallDetailsDelegate {
        std::vector<Json> rows;
        void btnClickedForGoodsDetails(const Json& row) override { rows.push_back(row); }
    };
    auto listener = std::make_shared<Listener>();
    auto tile = UIView::make<RQGCollectionView>(CGRectMake(0, 0, 147, 220));
    tile->delegate = listener;
    for (const auto& c : cases) {  // one tile reused for every row
        tile->setGoodsDic(c.row);
        EXPECT_EQ(tile->labPrice->text(), c.price) << c.row.dump();
        EXPECT_EQ(tile->labSellNum->text(), c.sold) << c.row.dump();
        EXPECT_EQ(!tile->markView->hidden(), c.badge) << c.row.dump();
        EXPECT_TRUE(tile->labSellNum->attributedText().has_value());
        tile->btnClickedForGoodsDetails();
        EXPECT_EQ(listener->rows.back(), c.row);
    }
}

// The goods id opens the same detail page whether the reply wrote it as text or as a number.
TEST_F(MallRecordsTest, GoodsOpenTheDetailPageOfTheirIdWrittenEitherWay)
{
    recordDetails();
    for (const Json& row : {Json{{"goodsid", "25"}}, Json{{"goodsid", 25}}}) {
        auto screen = mall::goodsDetailScreen(modelOfDictionary<RQMallGoodsModel>(row)->goodsid);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->hidesBottomBarWhenPushed);
    }
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].second, (Json{{"goodId", 25}}));
    EXPECT_EQ(opened[1].second, opened[0].second);
}

// The ad jump rule: web addresses open the ad page, three JSON words open their screens, nothing
// else opens anything.
TEST_F(MallRecordsTest, TheAdJumpRuleOpensWebPagesAndThreeJsonWordsOnly)
{
    recordDetails();
    struct Case {
        Json ad;
        const char* screen;  // nullptr: nothing opens
        Json arguments;
    };
    const Case cases[] = {
        {{{"url", "http://shop.test/a"}, {"isshowhead", 1}},
         "RQAdDetailsVC",
         {{"type", 1}, {"strUrl", "http://shop.test/a"}}},
        {{{"url", "https://shop.test/b"}, {"isshowhead", 0}},
         "RQAdDetailsVC",
         {{"type", 0}, {"strUrl", "https://shop.test/b"}}},
        {{{"url", "HTTP://shop.test/c"}}, nullptr, nullptr},
        {{{"url", R"({"type":"goodsdetail","id":101})"}}, "RQWMallDetailsVC", {{"goodId", 101}}},
        {{{"url", R"({"type":"goodslist","id":"7"})"}},
         "RQMallSearchDetailsVC",
         {{"classId", 7}, {"isHiddenSearch", 1}, {"isAdPush", 1}}},
        {{{"url", R"({"type":"newsdetail","id":3301})"}}, "DOVuzaDetailViewController", {{"newsId", 3301}}},
        {{{"url", R"({"type":"newsdetail"})"}}, "DOVuzaDetailViewController", {{"newsId", 0}}},
        {{{"url", R"({"type":"livedetail","id":5})"}}, nullptr, nullptr},
        {{{"url", "not json"}}, nullptr, nullptr},
        // Nested past the reader's depth limit: no JSON, however known its word.
        {{{"url", R"({"type":"goodsdetail","id":101,"x":)" + std::string(40000, '[') + std::string(40000, ']') + "}"}},
         nullptr,
         nullptr},
        {{{"url", "[1,2]"}}, nullptr, nullptr},
        {{{"url", ""}}, nullptr, nullptr},
        {Json::object(), nullptr, nullptr},
    };
    for (const auto& c : cases) {
        opened.clear();
        auto screen = mall::adJumpScreen(c.ad);
        if (!c.screen) {
            EXPECT_FALSE(screen) << c.ad.dump();
            EXPECT_TRUE(opened.empty()) << c.ad.dump();
            continue;
        }
        ASSERT_TRUE(screen) << c.ad.dump();
        EXPECT_TRUE(screen->hidesBottomBarWhenPushed);
        ASSERT_EQ(opened.size(), 1u) << c.ad.dump();
        EXPECT_EQ(opened[0].first, c.screen);
        EXPECT_EQ(opened[0].second, c.arguments) << c.ad.dump();
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
