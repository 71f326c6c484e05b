#pragma once
// A row of the address list (85 points): the default mark, receiver, phone, the "默认" badge, the
// full address in grey, the edit button at the right and a grey strip as the gap to the next row.
// The mark and the badge follow the address's own default flag.
#include <memory>

#include "mall/orders/addresses/address_records.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

class UserAddressListCell;

class UserAddressListCellDelegate {
public:
    virtual ~UserAddressListCellDelegate() = default;
    virtual void didClickEditButton(UserAddressListCell&, UIButton&) {}
};

class UserAddressListCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "UserAddressListCellID";
    static constexpr CGFloat kHeight = 85;

    static std::shared_ptr<UserAddressListCell> cellWithTableView(UITableView& tableView);

    std::shared_ptr<UserAddressModel> userAddressModel;
    std::shared_ptr<UserAddressModel> userAddressModelCheck;
    std::weak_ptr<UserAddressListCellDelegate> delegate;

    std::shared_ptr<UIImageView> selectIconImageView;
    std::shared_ptr<UILabel> receiveNameLabel, phoneLabel, addressDetailLabel;
    std::shared_ptr<UIButton> defaultButton, editButton;
    std::shared_ptr<UIView> verticalLineView, grayView;

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setUserAddressModel(std::shared_ptr<UserAddressModel> record);
    void layoutSubviews() override;
    void editButtonClick();
};
