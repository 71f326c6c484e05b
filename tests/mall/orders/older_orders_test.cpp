#include <gtest/gtest.h>

#include "mall/orders/older/my_order_cell.hpp"
#include "platform/ui/table_view.hpp"
#include "tests/mall/mall_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

Json olderLine(const Json& price, const Json& count)
{
    return {{"ProductName", "老杭帮菜馆双人套餐"},
            {"ProductPic", "http://news.test/pics/46001.jpg"},
            {"actualprice", price},
            {"BuyCount", count},
            {"ProductID", 46101}};
}

Json olderOrder(const Json& state, Json lines)
{
    return {{"orderid", "46001"}, {"orderstate", state}, {"orderamount", "59.70"}, {"OrderItem", std::move(lines)}};
}

class MyOrderCellTest : public MallTest {
protected:
    std::shared_ptr<MyOrderCell> cell()
    {
        return UITableViewCell::withStyle<MyOrderCell>(UITableViewCellStyleDefault, "Cell2");
    }
};

// Guards the state column: every listed state has its own text, numeric texts read as numbers,
// anything else (unlisted, missing) is empty.
TEST_F(MyOrderCellTest, StateTexts)
{
    const std::vector<std::pair<Json, const char*>> cases = {
        {0, "未付款"},     {1, "已付款"},       {2, "等待发货"},
        {3, "未消费"},     {4, "待评价"},       {5, "已完成"},
        {-1, "用户取消"},  {-2, "管理员取消"},  {-3, "收到申请退款"},
        {-4, "退款完成"},  {-5, "申请退货中"},  {-6, "已退货"},
        {-7, "商家取消"},  {-8, "审核完成"},    {-9, "已换货"},
        {-10, "申请报修"}, {-11, "已完成报修"}, {-12, "同意退货"},
        {-13, "同意换货"}, {"-7", "商家取消"},  {6, ""},
        {-14, ""},         {nullptr, "未付款"}};
    auto row = cell();
    for (const auto& [state, text] : cases) {
        row->refershUI1(olderLine("19.9", 3), olderOrder(state, Json::array()));
        EXPECT_EQ(row->stateLable->text(), text) << state.dump();
    }
}

// Guards the quantity line: the count as the server sent it and the total in whole cents (a
// single-precision product would show 99999.99 x 100 as 9999999.22).
TEST_F(MyOrderCellTest, QuantityAndTotal)
{
    struct Case {
        Json price, count;
        const char* shown;
    } cases[] = {
        {19.9, 3, "数量：3  总价59.70元"},        {"19.90", "3", "数量：3  总价59.70元"},
        {"0.1", 7, "数量：7  总价0.70元"},        {"128", 1, "数量：1  总价128.00元"},
        {"abc", 2, "数量：2  总价0.00元"},        {"99999.99", 100, "数量：100  总价9999999.00元"},
        {nullptr, nullptr, "数量：  总价0.00元"},
    };
    auto row = cell();
    for (const auto& c : cases) {
        row->refershUI1(olderLine(c.price, c.count), olderOrder(3, Json::array()));
        EXPECT_EQ(row->numberLable->text(), c.shown) << c.price.dump() << " x " << c.count.dump();
    }
    EXPECT_EQ(row->nameLable->text(), "老杭帮菜馆双人套餐");
    EXPECT_EQ(row->orderLable->text(), "订单号：46001");
    EXPECT_EQ(row->orderLable->superview(), nullptr);
}

// Guards the layout the list and the seller centre rely on, and that filling a reused row
// replaces everything it showed, leaves the action button to the list and empties the goods
// columns of an order without goods lines.
TEST_F(MyOrderCellTest, LayoutAndReuse)
{
    auto row = cell();
    EXPECT_EQ(row->payButton->frame(), CGRectMake(320 - 84, 46, 64, 24));
    EXPECT_EQ(row->img_big->frame(), CGRectMake(10, 10, 80, 60));
    EXPECT_EQ(row->numberLable->frame(), CGRectMake(100, 30, 220, 20));
    EXPECT_TRUE(row->deleteOrderButton->hidden());
    EXPECT_EQ(row->payButton->superview().get(), row.get());

    row->payButton->setTitle("发货", UIControlStateNormal);
    row->refershUI1(olderLine("19.9", 3), olderOrder(0, Json::array()));
    EXPECT_EQ(row->payButton->titleForState(UIControlStateNormal), "发货");

    const Json none = olderOrder(-7, nullptr);
    row->refershUI1(Json(), none);
    EXPECT_EQ(row->nameLable->text(), "");
    EXPECT_EQ(row->numberLable->text(), "");
    EXPECT_EQ(row->stateLable->text(), "商家取消");
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
