#pragma once
// The chosen address of an order form: the pin, "收件人:" and the receiver, the phone at the right,
// "收货地址:" and the full address below, between two edge strips, with a disclosure arrow; without
// an address only the grey "请填写收货地址". The form sets the row's height (90 with an address, 50
// without). Reused under "UserAddressCellID".
#include <memory>

#include "mall/orders/addresses/address_records.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

class UserAddressCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "UserAddressCellID";
    static constexpr const char* kPrompt = "请填写收货地址";

    static std::shared_ptr<UserAddressCell> cellWithTableView(UITableView& tableView);

    std::shared_ptr<UserAddressModel> userAddressModel() const { return userAddressModel_; }
    void setUserAddressModel(std::shared_ptr<UserAddressModel> record);

    std::shared_ptr<UIImageView> addressIconImageView, topLineImageView, bootomLineImageView;
    std::shared_ptr<UILabel> receiveNameLabel, phoneLabel, addressDetailLabel, writAddressLabel;

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<UserAddressModel> userAddressModel_;
};
