#include <gtest/gtest.h>

#include "mall/orders/mall/order_cells.hpp"
#include "mall/orders/mall/verify_order_view.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/table_view.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Whether a label in the view's tree shows exactly this text.
bool showsText(const UIView& view, const std::string& text)
{
    if (auto label = dynamic_cast<const UILabel*>(&view); label && label->text() == text) return true;
    for (const auto& child : view.subviews())
        if (showsText(*child, text)) return true;
    return false;
}

class OrderCellsTest : public UiTest {
protected:
    std::shared_ptr<UITableView> table()
    {
        return UITableView::withStyle(UIScreen::mainScreen()->bounds(), UITableViewStylePlain);
    }
};

// Guards the address row's height: it follows the address's lines at the screen's width, not the
// width the row happened to have, and a later short address shrinks it again.
TEST_F(OrderCellsTest, TheAddressRowGrowsWithItsAddress)
{
    auto tableView = table();
    auto row = WMAdressCell::cellWithTableView(*tableView);
    ASSERT_TRUE(row);
    row->labName->setText("收件人：林晓岚");
    row->labTel->setText("13905710088");
    row->labAdress->setText("收货地址：杭州文三路 148 号");
    const CGFloat oneLine = row->cellHeight();
    EXPECT_EQ(oneLine, CGRectGetMaxY(row->labAdress->frame()) + 10);
    EXPECT_EQ(row->frame().size.width, 320);

    row->labAdress->setText(
        "收货地址：浙江省杭州市西湖区文三路 148 号塔恩威克晚报社大楼东侧门卫室代收，工作日白天送货，周末请先电话联系");
    row->setFrame(CGRectMake(0, 0, 100, 80));  // a narrow frame is not what is measured
    const CGFloat wrapped = row->cellHeight();
    EXPECT_GT(wrapped, oneLine);
    EXPECT_EQ(row->frame().size.width, 320);
    EXPECT_EQ(row->frame().size.height, 80);

    row->labAdress->setText("收货地址：杭州文三路 9 号");
    EXPECT_EQ(row->cellHeight(), oneLine);
}

// Guards the notice row the same way: a longer notice, a taller row.
TEST_F(OrderCellsTest, TheNoticeRowGrowsWithItsNotice)
{
    auto tableView = table();
    auto row = RQSurePromptCell::cellWithTableView(*tableView);
    ASSERT_TRUE(row);
    row->labPrompt->setText("跨境商品需实名认证");
    const CGFloat short_ = row->cellHeight();
    EXPECT_EQ(short_, CGRectGetMaxY(row->labPrompt->frame()) + 10);
    row->labPrompt->setText(
        "温馨提示：跨境商品需要填写收货人的真实姓名和身份证号码，用于海关清关；订单提交后如需修改地址请联系客服，"
        "节假日期间发货可能延迟一到两天，敬请谅解。");
    EXPECT_GT(row->cellHeight(), short_);
}

// Guards loading by name: each row comes from its own layout resource with its outlets and
// captions, and the address row's texts take the larger type on the large phones.
TEST_F(OrderCellsTest, RowsLoadByNameAndAreReused)
{
    auto tableView = table();
    auto address = WMAdressCell::cellWithTableView(*tableView);
    auto none = WMNoDefaultCell::cellWithTableView(*tableView);
    auto freight = freightCell::cellWithTableView(*tableView);
    auto prompt = RQSurePromptCell::cellWithTableView(*tableView);
    auto number = WMSeNumCell::cellWithTableView(*tableView);
    ASSERT_TRUE(address && none && freight && prompt && number);
    EXPECT_TRUE(address->labName && address->labTel && address->labAdress);
    EXPECT_TRUE(freight->labFreght);
    EXPECT_TRUE(prompt->labPrompt);
    EXPECT_TRUE(number->labSeNum);
    const struct {
        std::shared_ptr<UITableViewCell> cell;
        const char* identifier;
    } rows[] = {{address, "WMAdressCell"},
                {none, "WMNoDefaultCell"},
                {freight, "freightCell"},
                {prompt, "RQSurePromptCell"},
                {number, "WMSeNumCell"}};
    for (const auto& row : rows) EXPECT_EQ(row.cell->reuseIdentifier(), row.identifier);
    EXPECT_TRUE(showsText(*none, WMNoDefaultCell::kHint));
    EXPECT_TRUE(showsText(*freight, freightCell::kCaption));
    EXPECT_EQ(address->labAdress->font.pointSize(), 14);
    EXPECT_EQ(prompt->labPrompt->font.pointSize(), 15);

    UIScreen::setProfile(ScreenProfile::phone55());
    auto large = WMAdressCell::cellWithTableView(*table());
    auto largePrompt = RQSurePromptCell::cellWithTableView(*table());
    EXPECT_EQ(large->labName->font.pointSize(), 16);
    EXPECT_EQ(large->labAdress->font.pointSize(), 16);
    EXPECT_EQ(largePrompt->labPrompt->font.pointSize(), 17);
    EXPECT_EQ(large->frame().size.width, 414);
}

// Guards the pay-way row's fixed places, which the older payment screens' taps rely on, and the
// pay ways' pictures that fit them.
TEST_F(OrderCellsTest, ThePayWayRowsPlaces)
{
    auto row = UITableViewCell::withStyle<PayWayTableViewCell>(UITableViewCellStyleDefault, "PayWayTableViewCell");
    EXPECT_EQ(row->img_payWay->frame(), CGRectMake(20, 7, 50, 30));
    EXPECT_EQ(row->btn_select->frame(), CGRectMake(320 - 46, 9, 26, 26));
    // The row names its way only by its picture: each is drawn at the picture's place, unstretched.
    for (const char* way : {"pay_pic01", "pay_pic03"}) {
        SCOPED_TRACE(way);
        auto picture = UIImage::imageNamed(way);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->size(), row->img_payWay->frame().size);
    }
}

// Guards the bar on the small 320 x 480 phone: no scaling there, so the button is 100 points wide
// and the amount 30 points high.
TEST_F(OrderCellsTest, TheBarIsUnscaledOnTheSmallPhone)
{
    const struct {
        ScreenProfile profile;
        CGFloat buttonWidth, labelHeight;
    } cases[] = {
        {ScreenProfile::phone35(), 100, 30},
        {ScreenProfile::phone47(), 100 * 375 / 320.0, 30 * 667 / 568.0},
    };
    for (const auto& c : cases) {
        UIScreen::setProfile(c.profile);
        const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
        auto bar = UIView::make<VerifyOrderView>(CGRectMake(0, 0, W, 50));
        EXPECT_DOUBLE_EQ(bar->verifyBtn->frame().size.width, c.buttonWidth);
        EXPECT_DOUBLE_EQ(bar->verifyBtn->frame().origin.x, W - c.buttonWidth);
        EXPECT_DOUBLE_EQ(bar->amountLB()->frame().size.height, c.labelHeight);
        EXPECT_DOUBLE_EQ(bar->amountLB()->frame().origin.y, (50 - c.labelHeight) / 2);
        EXPECT_EQ(bar->amountLB()->text(), "合计：￥ 294");
    }
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
