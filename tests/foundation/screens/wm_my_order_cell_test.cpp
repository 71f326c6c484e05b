#include <gtest/gtest.h>

#include "foundation/screens/wm_my_order_cell.hpp"
#include "platform/ui/table_view.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class WMMyOrderCellTest : public UiTest {
protected:
    std::shared_ptr<WMMyOrderCell> cell()
    {
        auto table = UITableView::withStyle(CGRectMake(0, 0, 320, 480), UITableViewStylePlain);
        return WMMyOrderCell::cellWithTableView(*table);
    }
};

// Guards the message shown under a goods row: the row grows with the message's lines, an empty
// message still takes one line, and the height is 0 until a message is shown.
TEST_F(WMMyOrderCellTest, TheShownMessageSetsTheRowsHeight)
{
    auto row = cell();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->cellHeight, 0);
    EXPECT_TRUE(row->messageTextView->hidden());
    EXPECT_TRUE(row->msgView->hidden());
    row->refershCellMsg("");
    const double oneLine = row->cellHeight;
    const double lineHeight = row->labMsg->frame().size.height;
    EXPECT_GT(oneLine, WMMyOrderCell::kHeight);
    EXPECT_EQ(row->labMsg->text(), "留言：");
    EXPECT_TRUE(row->imgLine->hidden());
    EXPECT_FALSE(row->imgMsg->hidden());
    EXPECT_EQ(row->imgMsg->frame().origin.y, oneLine - 1);
    row->refershCellMsg("请在工作日白天送货，小区东门进，门卫处代收也可以，谢谢！茶叶请不要挤压，外包装要完好无损");
    EXPECT_GT(row->cellHeight, oneLine);
    EXPECT_EQ(row->cellHeight - oneLine, row->labMsg->frame().size.height - lineHeight);
}

// Guards the row in edit mode (favourites): the content moves right and narrows, and the second
// price, the count and the marks keep inside it, so "￥218.50" is not cut to "￥21".
TEST_F(WMMyOrderCellTest, EditModeKeepsThePriceWhole)
{
    auto row = cell();
    ASSERT_TRUE(row);
    row->labPrice->setText("￥218.50");
    row->priceView->setHidden(false);
    row->setEditing(true, false);
    row->setNeedsLayout();
    row->layoutIfNeeded();
    const CGFloat content = row->contentView()->bounds().size.width;
    EXPECT_LT(content, 320);
    for (const auto& block :
         {std::static_pointer_cast<UIView>(row->priceView), std::static_pointer_cast<UIView>(row->labNum),
          std::static_pointer_cast<UIView>(row->labRefund)})
        EXPECT_LE(CGRectGetMaxX(block->frame()), content - 10);
    const CGFloat priceTextLeft = CGRectGetMaxX(row->priceView->frame()) - row->labPrice->sizeThatFits({0, 0}).width;
    EXPECT_LE(CGRectGetMaxX(row->labTitle->frame()), priceTextLeft);

    row->setEditing(false, false);
    row->setNeedsLayout();
    row->layoutIfNeeded();
    EXPECT_EQ(CGRectGetMaxX(row->priceView->frame()), 310);
}

// Guards the message input's placeholder and the edit button with nobody listening.
// Guards the title beside the second price (favourites and orders show it top right): the title
// stops short of the price's text while it shows and takes the row's width again when it hides.
TEST_F(WMMyOrderCellTest, TheTitleKeepsClearOfTheSecondPrice)
{
    auto row = cell();
    ASSERT_TRUE(row);
    row->labTitle->setText("西湖龙井明前茶 250g 罐装");
    row->labPrice->setText("￥218.50");
    row->priceView->setHidden(false);
    row->setNeedsLayout();
    row->layoutIfNeeded();
    const CGRect price = row->priceView->frame();
    const CGFloat priceTextLeft = CGRectGetMaxX(price) - row->labPrice->sizeThatFits({0, 0}).width;
    EXPECT_LE(CGRectGetMaxX(row->labTitle->frame()), priceTextLeft);
    EXPECT_GT(row->labTitle->frame().size.width, 100);  // room for more than a few characters

    row->priceView->setHidden(true);
    row->setNeedsLayout();
    row->layoutIfNeeded();
    EXPECT_GT(CGRectGetMaxX(row->labTitle->frame()), priceTextLeft);
}

TEST_F(WMMyOrderCellTest, ThePlaceholderReturnsOnlyToAnEmptyInput)
{
    auto row = cell();
    row->messageTextView->setHidden(false);
    EXPECT_EQ(row->placeHolderLB->superview(), row->messageTextView);
    row->textViewDidBeginEditing(*row->messageTextView);
    EXPECT_EQ(row->placeHolderLB->superview(), nullptr);
    row->hideKeyboard();
    EXPECT_EQ(row->placeHolderLB->superview(), row->messageTextView);
    row->textViewDidBeginEditing(*row->messageTextView);
    row->messageTextView->setText("周末送货");
    row->hideKeyboard();
    EXPECT_EQ(row->placeHolderLB->superview(), nullptr);
    row->btnClickedForDeleteGoods();  // no delegate: nothing happens
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
