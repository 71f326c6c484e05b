/*
 * Builds one address row, fills it from a record and places its parts. The subviews are made once
 * in initWithStyle, so a reused row only gets new texts and images through setUserAddressModel.
 * That call asks for a new layout, because layoutSubviews measures the receiver and the phone and
 * places the parts by their widths. A tap on the edit button goes through the weak delegate to the
 * list, which works out the row.
 */
#include "mall/orders/addresses/user_address_list_cell.hpp"

#include "mall/orders/addresses/address_look.hpp"
#include "mall/orders/mall/order_look.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"

namespace {

// Offered to sizeThatFits both ways, so a label reports the natural size of its text.
constexpr CGFloat kUnbounded = 100000;

}  // namespace

std::shared_ptr<UserAddressListCell> UserAddressListCell::cellWithTableView(UITableView& tableView)
{
    // The row lays itself out in initWithStyle.
    return tableView.dequeueOrMakeCell<UserAddressListCell>(kReuseIdentifier);
}

void UserAddressListCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    setBackgroundColor(UIColor::whiteColor());
    auto content = contentView();
    selectIconImageView = UIView::make<UIImageView>();
    selectIconImageView->contentMode = UIViewContentModeScaleAspectFit;
    selectIconImageView->setClipsToBounds(true);
    selectIconImageView->setImage(UIImage::imageNamed("choose_btn_01"));
    content->addSubview(selectIconImageView);
    receiveNameLabel = UIView::make<UILabel>();
    receiveNameLabel->font = UIFont::systemFontOfSize(17);
    content->addSubview(receiveNameLabel);
    phoneLabel = UIView::make<UILabel>();
    phoneLabel->font = UIFont::systemFontOfSize(17);
    content->addSubview(phoneLabel);
    defaultButton = UIButton::buttonWithType(UIButtonTypeCustom);
    defaultButton->setBackgroundImage(UIImage::imageNamed("icon_dizhi_moren@2x"), UIControlStateNormal);
    defaultButton->setTitle("默认", UIControlStateNormal);
    defaultButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    defaultButton->titleLabel()->font = UIFont::systemFontOfSize(13);
    defaultButton->setClipsToBounds(true);
    content->addSubview(defaultButton);
    addressDetailLabel = UIView::make<UILabel>();
    addressDetailLabel->numberOfLines = 0;
    addressDetailLabel->font = UIFont::systemFontOfSize(14);
    addressDetailLabel->textColor = UIColor::grayColor();
    content->addSubview(addressDetailLabel);
    verticalLineView = UIView::make<UIView>();
    verticalLineView->setBackgroundColor(nw::addresses::addressGrey());
    content->addSubview(verticalLineView);
    editButton = UIButton::buttonWithType(UIButtonTypeCustom);
    editButton->setImage(UIImage::imageNamed("icon_dizhi_bianji@2x"), UIControlStateNormal);
    editButton->imageView()->contentMode = UIViewContentModeScaleAspectFit;
    // The cell owns the button and the button its action, so the action holds the cell weakly; a
    // strong pointer would keep both alive for good.
    std::weak_ptr<UserAddressListCell> weak = sharedAs<UserAddressListCell>();
    editButton->addTarget(nullptr, "editButtonClick", nw::weakCall(weak, &UserAddressListCell::editButtonClick),
                          UIControlEventTouchUpInside);
    content->addSubview(editButton);
    // Added last, so it is drawn over the mark and the edit button, whose frames run the full
    // height of the row.
    grayView = UIView::make<UIView>();
    grayView->setBackgroundColor(nw::addresses::addressGrey());
    content->addSubview(grayView);
}

void UserAddressListCell::setUserAddressModel(std::shared_ptr<UserAddressModel> record)
{
    userAddressModel = std::move(record);
    // A null record is stored, but the texts and images stay as they were.
    if (!userAddressModel) return;
    receiveNameLabel->setText(userAddressModel->receivename);
    phoneLabel->setText(userAddressModel->mobilephone);
    // The badge and the mark test different values: 0 hides the badge, and only 1 picks the
    // "_after" mark.
    defaultButton->setHidden(userAddressModel->isdefault == 0);
    selectIconImageView->setImage(
        UIImage::imageNamed(userAddressModel->isdefault == 1 ? "choose_btn_01_after" : "choose_btn_01"));
    addressDetailLabel->setText(userAddressModel->fullAddress());
    setNeedsLayout();
}

void UserAddressListCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGFloat w = bounds().size.width, h = bounds().size.height;
    selectIconImageView->setFrame(CGRectMake(5, 0, 20, h));
    // The order matters, as each frame starts from the edge of the one before: a name 60 wide
    // spans 35 to 95, the phone starts at 105, and the badge follows the phone by another 10.
    const CGSize name = receiveNameLabel->sizeThatFits(CGSizeMake(kUnbounded, kUnbounded));
    receiveNameLabel->setFrame(
        CGRectMake(CGRectGetMaxX(selectIconImageView->frame()) + 10, 10, name.width, name.height));
    const CGSize phone = phoneLabel->sizeThatFits(CGSizeMake(kUnbounded, kUnbounded));
    phoneLabel->setFrame(CGRectMake(CGRectGetMaxX(receiveNameLabel->frame()) + 10, 10, phone.width, phone.height));
    defaultButton->setFrame(CGRectMake(CGRectGetMaxX(phoneLabel->frame()) + 10, 10, 30, phone.height));
    editButton->setFrame(CGRectMake(w - 45, 0, 45, h));
    // In a row 375 wide and 85 high the edit button starts at 330, so the line stands at 329 from
    // y 15 to 60, and the address gets 329 - 35 = 294.
    verticalLineView->setFrame(CGRectMake(editButton->frame().origin.x - 1, 15, 1, h - 40));
    const CGFloat nameX = receiveNameLabel->frame().origin.x, nameBottom = CGRectGetMaxY(receiveNameLabel->frame());
    addressDetailLabel->setFrame(
        CGRectMake(nameX, nameBottom, verticalLineView->frame().origin.x - nameX, h - nameBottom - 5));
    grayView->setFrame(CGRectMake(0, h - 10, w, 10));
}

void UserAddressListCell::editButtonClick()
{
    // Once the listener is gone the lock fails and the tap does nothing.
    if (auto listener = delegate.lock()) listener->didClickEditButton(*this, *editButton);
}
