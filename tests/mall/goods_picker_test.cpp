#include <gtest/gtest.h>

#include "foundation/tools/unit.hpp"
#include "mall/catalogue/detail/rq_attribute_view.hpp"
#include "platform/ui/toast.hpp"
#include "tests/mall/mall_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

Json attribute(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values)
{
    Json pvs = Json::array();
    for (const auto& [valueName, id] : values) pvs.push_back({{"name", valueName}, {"pvid", id}});
    return {{"name", name}, {"cpid", "1"}, {"pvs", pvs}};
}

Json sku(const std::string& key, Json price, const std::string& stock)
{
    return {{"sgaids", key}, {"price", std::move(price)}, {"stock", stock}};
}

// Tea: 规格 250g (12) / 500g (13), 包装 简装 (40) / 礼盒 (41); 13-41 has no SKU, 12-41 stock 2.
Json tea()
{
    return {
        {"goodsid", 101},
        {"name", "西湖龙井"},
        {"groupprice", "168"},
        {"marketprice", 218},
        {"stock", 80},
        {"goodstype", 1},
        {"detailimgs", "http://img.test/1.jpg,http://img.test/2.jpg"},
        {"attrs",
         {attribute("规格", {{"250g", "12"}, {"500g", "13"}}), attribute("包装", {{"简装", "40"}, {"礼盒", "41"}})}},
        {"hideattr",
         {sku("12-40", 0, "3"), sku("12-41", "30", "2"), sku("13-40", 150.5, "18"), sku("12-40", 99, "9")}}};
}

class GoodsPickerTest : public MallTest {
protected:
    std::shared_ptr<RQAttributeView> picker(const Json& row)
    {
        auto view = RQAttributeView::make(CGRectMake(0, 0, 320, 568), RQMallDetailsModel::fromRow(row));
        window->addSubview(view);
        return view;
    }
    static void tapValue(RQAttributeView& view, std::size_t row, std::size_t value)
    {
        view.rows[row]->btnClickedForPvs(view.rows[row]->buttons[value]);
    }
    static std::shared_ptr<UIButton> stepper(long tag)
    {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->tag = tag;
        return button;
    }
};

// Keys and choice texts are built from the chosen values in attribute order, and only an exact key
// finds a SKU (the first of equal keys).
TEST_F(GoodsPickerTest, SkuKeysAndLookupsAreExactTexts)
{
    EXPECT_EQ(mall::skuKey({"12", "40"}), "12-40");
    EXPECT_EQ(mall::skuKey({"7"}), "7");
    EXPECT_EQ(mall::skuKey({}), "");
    EXPECT_EQ(mall::choiceText({"A", "B"}, {"a", "b"}), "A:a - B:b");
    EXPECT_EQ(mall::choiceText({}, {}), "");

    const auto goods = RQMallDetailsModel::fromRow(tea());
    struct Case {
        const char* key;
        std::optional<money::Cents> unit;
        const char* stock;
    };
    const Case cases[] = {{"12-40", 16800, "3"},       {"12-41", 19800, "2"},        {"13-40", 31850, "18"},
                          {"40-12", std::nullopt, ""}, {"12-040", std::nullopt, ""}, {"13-41", std::nullopt, ""},
                          {"", std::nullopt, ""}};
    for (const auto& c : cases) {
        const auto found = mall::lookupSku(*goods, c.key);
        ASSERT_EQ(found.has_value(), c.unit.has_value()) << c.key;
        if (!found) continue;
        EXPECT_EQ(found->unitPrice, *c.unit) << c.key;
        EXPECT_EQ(found->stock, c.stock) << c.key;
    }
    Json empty = tea();
    empty["hideattr"] = Json::array();
    EXPECT_FALSE(mall::lookupSku(*RQMallDetailsModel::fromRow(empty), "12-40"));
    // Goods without attributes: the empty key, the group price and the goods' stock.
    Json plain = tea();
    plain.erase("attrs");
    const auto single = mall::lookupSku(*RQMallDetailsModel::fromRow(plain), "");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->unitPrice, 16800);
    EXPECT_EQ(single->stock, "80");
}

// Value buttons flow in lines of W − 30 starting at x 20, 15 apart, 46 between lines.
TEST_F(GoodsPickerTest, ValueButtonsFlowIntoLinesOfTheScreensWidth)
{
    useFixedTextMetric();
    const auto four = attribute("口味", {{"桂花藕粉", "1"}, {"椒盐桃酥", "2"}, {"红枣糕点", "3"}, {"绿豆酥饼", "4"}});
    const auto row = RQPvsView::make(CGRectMake(0, 0, 320, 100), 0, *modelOfDictionary<MallGoodsAttrsModel>(four));
    const CGFloat b = Unit::widthWithString("桂花藕粉", UIFont::systemFontOfSize(14)) + 20;
    ASSERT_GT(4 * b + 45, 290);  // the fourth does not fit the first line
    ASSERT_EQ(row->buttons.size(), 4u);
    EXPECT_EQ(row->buttons[0]->frame(), CGRectMake(20, 48, b, 36));
    EXPECT_EQ(row->buttons[1]->frame().origin, CGPointMake(20 + b + 15, 48));
    EXPECT_EQ(row->buttons[2]->frame().origin, CGPointMake(20 + 2 * (b + 15), 48));
    EXPECT_EQ(row->buttons[3]->frame().origin, CGPointMake(20, 94));
    EXPECT_EQ(row->pvsHeight, 140);
    EXPECT_TRUE(row->buttons[0]->selected());
    EXPECT_EQ(row->pvsID, "1");

    // A value wider than the line begins a new line even as the first button.
    const auto wide = attribute("规格", {{"特级明前龙井礼盒装二百五十克两罐装赠手提袋", "9"}});
    const auto alone = RQPvsView::make(CGRectMake(0, 0, 320, 100), 0, *modelOfDictionary<MallGoodsAttrsModel>(wide));
    EXPECT_EQ(alone->buttons[0]->frame().origin, CGPointMake(20, 94));
    EXPECT_EQ(alone->pvsHeight, 140);
}

// The stepper stops at 1 and at the SKU's stock; the quantity survives a change of choice; a choice
// without a SKU keeps the last price and cannot be bought.
TEST_F(GoodsPickerTest, TheStepperKeepsWithinTheStockAndChoicesKeepTheQuantity)
{
    auto view = picker(tea());
    EXPECT_EQ(view->strPvids, "12-40");
    EXPECT_EQ(view->strAtts, "规格:250g - 包装:简装");
    EXPECT_EQ(view->labPrice->text(), "￥168.00");
    EXPECT_EQ(view->labStock->text(), "库存：3件");
    resetToasts();
    for (int i = 0; i < 3; ++i) view->btnClickedForCart(stepper(RQAttributeView::kPlusTag));
    EXPECT_EQ(view->goodsNum, 3);
    EXPECT_EQ(view->fieldNum->text(), "3");
    ASSERT_EQ(toastLog().size(), 1u);
    EXPECT_EQ(toastLog()[0].text, RQAttributeView::kStockToast);
    for (int i = 0; i < 5; ++i) view->btnClickedForCart(stepper(RQAttributeView::kMinusTag));
    EXPECT_EQ(view->goodsNum, 1);

    view->goodsNum = 5;
    tapValue(*view, 1, 1);  // 礼盒: SKU 12-41, stock 2
    EXPECT_EQ(view->strPvids, "12-41");
    EXPECT_EQ(view->strAtts, "规格:250g - 包装:礼盒");
    EXPECT_EQ(view->price, 19800);
    EXPECT_EQ(view->goodsNum, 5);
    view->btnClickedForCart(stepper(RQAttributeView::kPlusTag));
    EXPECT_EQ(view->goodsNum, 5);
    view->btnClickedForCart(stepper(RQAttributeView::kMinusTag));
    EXPECT_EQ(view->goodsNum, 4);

    tapValue(*view, 0, 1);  // 500g + 礼盒: no SKU
    EXPECT_EQ(view->strPvids, "13-41");
    EXPECT_FALSE(view->hasSku());
    EXPECT_EQ(view->labPrice->text(), "￥198.00");
    EXPECT_EQ(view->labStock->text(), "库存：2件");

    struct Listener : WAttributeViewDelegate {
        int taps = 0;
        void btnClickedForBuyGoods(const std::shared_ptr<UIButton>&) override { ++taps; }
    };
    auto listener = std::make_shared<Listener>();
    view->delegate = listener;
    view->btnClickedForBuyGoods(stepper(RQAttributeView::kBuyNowTag));
    EXPECT_EQ(listener->taps, 0);
    tapValue(*view, 1, 0);
    view->btnClickedForBuyGoods(stepper(RQAttributeView::kBuyNowTag));
    EXPECT_EQ(listener->taps, 1);
}

// A typed quantity is taken when typing ends, within 1 and the stock.
TEST_F(GoodsPickerTest, ATypedQuantityIsTakenWithinOneAndTheStock)
{
    auto view = picker(tea());
    const std::pair<const char*, long> cases[] = {{"2", 2}, {"0", 1}, {"12abc", 3}, {"abc", 1}, {"-4", 1}};
    for (const auto& [typed, taken] : cases) {
        view->fieldNum->setText(typed);
        view->textFieldDidEndEditing(*view->fieldNum);
        EXPECT_EQ(view->goodsNum, taken) << typed;
        EXPECT_EQ(view->fieldNum->text(), std::to_string(taken));
    }
}

// The foot bar: both buttons by goodstype 1, buy now alone otherwise, "确定" in modes 1 and 2; the
// sheet slides away and the picker hides 0.6 s after closing.
TEST_F(GoodsPickerTest, FootModesFollowTheGoodsTypeAndClosingHidesAfterTheSlide)
{
    struct Case {
        long goodstype, mode;
        std::vector<std::pair<std::string, long>> buttons;
    };
    const Case cases[] = {{1, 0, {{"加入购物车", 90}, {"立即购买", 91}}},
                          {0, 0, {{"立即购买", 91}}},
                          {0, 1, {{"确定", 90}}},
                          {1, 2, {{"确定", 91}}}};
    for (const auto& c : cases) {
        Json row = tea();
        row["goodstype"] = c.goodstype;
        auto view = picker(row);
        view->addButtonForFootView(c.mode);
        const auto& buttons = view->footView->subviews();
        ASSERT_EQ(buttons.size(), c.buttons.size()) << c.goodstype << " " << c.mode;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            auto button = std::dynamic_pointer_cast<UIButton>(buttons[i]);
            EXPECT_EQ(button->titleForState(UIControlStateNormal), c.buttons[i].first);
            EXPECT_EQ(button->tag, c.buttons[i].second);
        }
    }
    auto view = picker(tea());
    view->setHidden(false);
    view->showAttributeView();
    advance(0.5);
    EXPECT_NEAR(view->bgView->frame().origin.y, 568 - 350, 1e-6);
    view->closeView();
    advance(0.5);
    EXPECT_FALSE(view->hidden());
    advance(0.1);
    EXPECT_TRUE(view->hidden());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
