/*
 * Shows the chosen delivery address as one row, or a prompt when there is none. The views are
 * created once with empty frames; setting a record changes the texts and requests a layout, and
 * layoutSubviews then computes every frame from the current bounds and the width of the phone
 * number. The prompt shares the text area with the record's labels, so it is hidden whenever a
 * record is present.
 */
#include "mall/orders/addresses/user_address_cell.hpp"

#include <algorithm>

#include "foundation/categories/layout_categories.hpp"
#include "mall/orders/mall/order_look.hpp"
#include "platform/graphics/image.hpp"

namespace {

constexpr CGFloat kChosenIcon = 30, kChosenGap = 5, kChosenRight = 30, kChosenTop = 10, kChosenStrip = 2;

std::shared_ptr<UILabel> chosenAddressLabel(CGFloat size)
{
    auto label = UIView::make<UILabel>(CGRectZero);
    label->font = UIFont::systemFontOfSize(size);
    label->textAlignment = NSTextAlignmentLeft;
    return label;
}

std::shared_ptr<UIImageView> edgeStrip()
{
    auto strip = UIView::make<UIImageView>(CGRectZero);
    strip->setImage(UIImage::imageNamed("icon_dizhi_kuang"));
    strip->contentMode = UIViewContentModeScaleAspectFill;
    // Aspect fill lets the picture grow beyond the 2-point strip, so clipping is needed to keep it
    // off the rest of the row.
    strip->setClipsToBounds(true);
    return strip;
}

}  // namespace

// No record is set here, so the caller has to follow with setUserAddressModel, also for a null
// one.
std::shared_ptr<UserAddressCell> UserAddressCell::cellWithTableView(UITableView& tableView)
{
    // The row lays itself out in initWithStyle.
    return tableView.dequeueOrMakeCell<UserAddressCell>(kReuseIdentifier);
}

void UserAddressCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    setBackgroundColor(UIColor::whiteColor());
    accessoryType = UITableViewCellAccessoryDisclosureIndicator;
    auto content = contentView();
    addressIconImageView = UIView::make<UIImageView>(CGRectZero);
    addressIconImageView->setImage(UIImage::imageNamed("icon_dizhi_zuobiao"));
    addressIconImageView->contentMode = UIViewContentModeCenter;
    addressIconImageView->setClipsToBounds(true);
    content->addSubview(addressIconImageView);
    receiveNameLabel = chosenAddressLabel(17);
    content->addSubview(receiveNameLabel);
    phoneLabel = chosenAddressLabel(17);
    content->addSubview(phoneLabel);
    addressDetailLabel = chosenAddressLabel(15);
    // Zero lifts the line limit, so a long address wraps within the height that layoutSubviews
    // leaves for it.
    addressDetailLabel->numberOfLines = 0;
    content->addSubview(addressDetailLabel);
    writAddressLabel = chosenAddressLabel(15);
    writAddressLabel->setText(kPrompt);
    writAddressLabel->textColor = UIColor::grayColor();
    content->addSubview(writAddressLabel);
    // The strips are added last and so lie above the icon and labels, whose frames reach the row's
    // edges.
    topLineImageView = edgeStrip();
    content->addSubview(topLineImageView);
    bootomLineImageView = edgeStrip();
    content->addSubview(bootomLineImageView);
}

void UserAddressCell::setUserAddressModel(std::shared_ptr<UserAddressModel> record)
{
    userAddressModel_ = std::move(record);
    // Null shows the prompt and empties the other labels, which removes the texts of a record
    // shown earlier.
    writAddressLabel->setHidden(userAddressModel_ != nullptr);
    if (!userAddressModel_) {
        receiveNameLabel->setText("");
        phoneLabel->setText("");
        addressDetailLabel->setText("");
    } else {
        receiveNameLabel->setText("收件人:" + userAddressModel_->receivename);
        phoneLabel->setText(userAddressModel_->mobilephone);
        addressDetailLabel->setText("收货地址:" + userAddressModel_->fullAddress());
    }
    // The phone's width may have changed with its text, and the name's width depends on it.
    setNeedsLayout();
}

void UserAddressCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGFloat w = bounds().size.width, h = bounds().size.height;
    addressIconImageView->setFrame(CGRectMake(0, 0, kChosenIcon, h));
    const CGFloat textX = kChosenIcon + kChosenGap;
    writAddressLabel->setFrame(CGRectMake(textX, 0, w - kChosenIcon - textX, h));
    // The phone is measured first because the name gets what is left. At w = 320 and a phone 100
    // wide, the phone starts at 320 - 30 - 100 = 190 and the name, from x = 35, is 155 wide.
    UILabel_AutoSize::resizeLabelHorizontal(*phoneLabel);
    UILabel_AutoSize::resizeLabelVertical(*phoneLabel);
    CGRect phone = phoneLabel->frame();
    phone.origin = CGPointMake(w - kChosenRight - phone.size.width, kChosenTop);
    phoneLabel->setFrame(phone);
    // The clamp to 0 prevents a negative width when a phone number reaches back past x = 35 in a
    // narrow row.
    receiveNameLabel->setFrame(
        CGRectMake(textX, kChosenTop, std::max<CGFloat>(0, phone.origin.x - textX), phone.size.height));
    const CGFloat nameBottom = CGRectGetMaxY(receiveNameLabel->frame());
    // The address takes the remaining height: with h = 80 and a name ending at 30, it gets 50
    // points.
    addressDetailLabel->setFrame(CGRectMake(textX, nameBottom, w - kChosenRight - textX, h - nameBottom));
    topLineImageView->setFrame(CGRectMake(0, 0, w, kChosenStrip));
    bootomLineImageView->setFrame(CGRectMake(0, h - kChosenStrip, w, kChosenStrip));
}
