#include <gtest/gtest.h>

#include "mall/orders/addresses/user_address_cell.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class UserAddressCellTest : public UiTest {};

// Guards the chosen-address row: an address fills the three labels and hides the hint; none
// empties them and shows "请填写收货地址"; the phone ends 30 points from the right and the name stops
// where the phone begins.
TEST_F(UserAddressCellTest, AnAddressOrTheHint)
{
    auto table = UITableView::withStyle(CGRectMake(0, 0, 320, 480), UITableViewStylePlain);
    auto row = UserAddressCell::cellWithTableView(*table);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->reuseIdentifier(), "UserAddressCellID");
    row->setFrame(CGRectMake(0, 0, 320, 90));
    auto record = std::make_shared<UserAddressModel>();
    record->setValuesForKeysWithDictionary({{"receivename", "周明远"},
                                            {"mobilephone", "13757102266"},
                                            {"province", "浙江省"},
                                            {"city", "宁波市"},
                                            {"county", "鄞州区"},
                                            {"address", "天童南路 588 号"}});
    row->setUserAddressModel(record);
    row->layoutIfNeeded();
    EXPECT_EQ(row->receiveNameLabel->text(), "收件人:周明远");
    EXPECT_EQ(row->addressDetailLabel->text(), "收货地址:浙江省宁波市鄞州区天童南路 588 号");
    EXPECT_TRUE(row->writAddressLabel->hidden());
    const CGRect phone = row->phoneLabel->frame();
    EXPECT_EQ(CGRectGetMaxX(phone), 320 - 30);
    EXPECT_EQ(CGRectGetMaxX(row->receiveNameLabel->frame()), phone.origin.x);
    EXPECT_EQ(row->bootomLineImageView->frame().origin.y, 88);

    row->setUserAddressModel(nullptr);
    EXPECT_FALSE(row->writAddressLabel->hidden());
    EXPECT_EQ(row->writAddressLabel->text(), UserAddressCell::kPrompt);
    for (const auto& label : {row->receiveNameLabel, row->phoneLabel, row->addressDetailLabel})
        EXPECT_EQ(label->text(), "");
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
