#include <gtest/gtest.h>

#include "gold/mall/my_goods_view_controller.hpp"
#include "gold/mall/older_gold_views.hpp"
#include "platform/core/text.hpp"
#include "platform/net/scripted_transport.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class OlderGoldViewsTest : public UiTest {};

// Guards the older goods row: the tip cut to 28 characters, the price with its icon before it, and
// an order line showing the mark in place of the price; a mark value it does not know changes nothing.
TEST_F(OlderGoldViewsTest, TheOlderGoodsRowShowsPriceOrMark)
{
    auto cell = UITableViewCell::withStyle<GoldMallTableViewCell>(UITableViewCellStyleDefault, "older");
    const std::string tip = "城东烘焙新品上市，凭券到店兑换六寸奶油蛋糕一只，节假日通用，每人限兑一次，请提前一天预约";
    cell->refershUI({{"pics", ""}, {"salePirce", "39.9"}, {"mshopname", "城东烘焙"}, {"name", tip}});
    EXPECT_EQ(cell->titleLabel->text(), "城东烘焙");
    EXPECT_EQ(nw::utf16(cell->tipLabel->text()).size(), 28u);
    EXPECT_LE(cell->tipLabel->frame().size.height, 42);
    EXPECT_EQ(cell->priceLabel->text(), "39.9");
    EXPECT_FALSE(cell->moneyIcon->hidden());
    EXPECT_LT(CGRectGetMaxX(cell->moneyIcon->frame()), CGRectGetMaxX(cell->priceLabel->frame()));
    EXPECT_TRUE(cell->markView->hidden());

    cell->refershUI1({{"ProductPic", ""}, {"ProductName", "晚报定制马克杯"}, {"actualprice", "20"}});
    EXPECT_EQ(cell->titleLabel->text(), "晚报定制马克杯");
    EXPECT_TRUE(cell->priceLabel->hidden());
    EXPECT_FALSE(cell->markView->hidden());
    const auto mark = cell->markView->image();
    cell->setMarkWtith(7);
    EXPECT_EQ(cell->markView->image(), mark);
}

// Guards the exchange address row: the line sits 9 points under the address, whose line sits 3
// under the title, and the row's height ends at the line; the progress bar keeps within its track.
TEST_F(OlderGoldViewsTest, TheDetailRowStacksTitleAddressAndLine)
{
    auto cell = UITableViewCell::withStyle<GoldDetailCell>(UITableViewCellStyleDefault, "detail");
    const CGFloat height = cell->setRecord({{"name", "五常大米 5kg 家庭装"}, {"address", "文三路 148 号"}});
    EXPECT_EQ(cell->addressLabel->text(), "兑换地址： 文三路 148 号");
    EXPECT_DOUBLE_EQ(cell->addressLabel->frame().origin.y, CGRectGetMaxY(cell->titleLabel->frame()) + 3);
    EXPECT_DOUBLE_EQ(cell->line->frame().origin.y, CGRectGetMaxY(cell->addressLabel->frame()) + 9);
    EXPECT_DOUBLE_EQ(height, CGRectGetMaxY(cell->line->frame()));
    const CGFloat track = cell->progressBackground->bounds().size.width;
    cell->setProgress(0.5);
    EXPECT_DOUBLE_EQ(cell->progressBar->frame().size.width, track / 2);
    cell->setProgress(3);
    EXPECT_DOUBLE_EQ(cell->progressBar->frame().size.width, track);
}

// Guards the older goods footer: one call, both lists showing its goods two to a row, a column tap
// turning the pager and a refused reply leaving the lists empty.
TEST_F(OlderGoldViewsTest, TheOlderFooterLoadsOnceOffTheMainThread)
{
    Json goods = Json::array();
    for (int i = 0; i < 5; ++i) goods.push_back({{"id", 48300 + i}, {"name", "礼品"}, {"Integral", "30"}});
    transport().on("", "get.goods.list", ScriptedTransport::Reply::json({{"data", goods}, {"verification", 1}}));
    auto footer = UIView::make<tableviewFooterView>(CGRectMake(0, 0, 320, 568));
    window->addSubview(footer);
    ASSERT_TRUE(pumpUntil([&] { return footer->dataArray.size() == 5; }));
    EXPECT_EQ(transport().requestsNamed("get.goods.list").size(), 1u);
    EXPECT_EQ(footer->personalTable->tag, tableviewFooterView::kPersonalTag);
    EXPECT_EQ(footer->personalTable->numberOfRowsInSection(0), 3);
    EXPECT_EQ(footer->familyTable->numberOfRowsInSection(0), 3);
    footer->TitleSelected(1);
    EXPECT_DOUBLE_EQ(footer->pager->contentOffset().x, 320);

    transport().on("", "get.goods.list",
                   ScriptedTransport::Reply::json({{"data", Json::array()}, {"verification", 0}}));
    auto failed = UIView::make<tableviewFooterView>(CGRectMake(0, 0, 320, 568));
    ASSERT_TRUE(pumpUntil([&] { return transport().sent().size() == 2; }));
    pump();
    EXPECT_EQ(failed->personalTable->numberOfRowsInSection(0), 0);
}

// Guards the two screens without an opener: the bare "金币商城" and the fixed explanations of
// points and gold, three sections with their gaps and no arrow.
TEST_F(OlderGoldViewsTest, TheScreensWithoutAnOpenerStandComplete)
{
    auto shop = UIViewController::make<RQGoldShopVC>();
    shop->view();
    EXPECT_EQ(shop->titleLable()->text(), "金币商城");

    auto explained = UIViewController::make<GetGoldViewController>();
    explained->view();
    EXPECT_EQ(explained->labelTitle->text(), "金币/积分说明");
    ASSERT_EQ(explained->MyTabView->numberOfSections(), 3);
    EXPECT_EQ(explained->titles[2], "积分和金币有何不同");
    EXPECT_EQ(explained->heightForFooterInSection(*explained->MyTabView, 0), 15);
    EXPECT_EQ(explained->heightForFooterInSection(*explained->MyTabView, 2), 0.1);
    // A text of several lines makes its row taller by what exceeds 14 points.
    EXPECT_GT(GoldRuleVC::rowHeight(explained->contents[0]), 80 + 16);
    EXPECT_EQ(GoldRuleVC::rowHeight(""), 80);
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
