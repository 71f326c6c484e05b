/*
 * Builds the row's subviews once and refills them for each order. initWithStyle creates the
 * picture, labels and buttons, and refershUI1 dereferences them, so it has to run first.
 * refershUI1 writes the name, state, quantity and picture on every path, including the ones
 * without data, so a cell filled a second time shows nothing of its former order. The action
 * button is the exception: its title, image and visibility stay as they were until the list sets
 * them again.
 */
#include "mall/orders/older/my_order_cell.hpp"

#include <array>

#include "foundation/tools/money.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/orders/older/older_payment.hpp"
#include "platform/graphics/image.hpp"
#include "platform/core/values.hpp"
#include "ui-kit/lists/image_views.hpp"

using nw::mall::hex;
using nw::mall::screenW;

namespace {

constexpr CGFloat kRowFont = 14;
constexpr const char* kStateGrey = "#8C8C8C";
constexpr const char* kRowLine = "#EEEEEE";

// The state texts of states 0 to 5 and -1 to -13.
constexpr std::array<const char*, 6> kPositiveStates = {"未付款", "已付款", "等待发货", "未消费", "待评价", "已完成"};
// Position i holds the text of state -(i + 1), so the order of the entries is the mapping;
// inserting one in the middle shifts the text of every state after it.
constexpr std::array<const char*, 13> kNegativeStates = {
    "用户取消", "管理员取消", "收到申请退款", "退款完成",   "申请退货中", "已退货",  "商家取消",
    "审核完成", "已换货",     "申请报修",     "已完成报修", "同意退货",   "同意换货"};

std::shared_ptr<UILabel> orderRowLabel(CGRect frame)
{
    auto label = UIView::make<UILabel>(frame);
    label->font = UIFont::systemFontOfSize(kRowFont);
    return label;
}

}  // namespace

std::string MyOrderCell::stateText(long orderstate)
{
    if (orderstate >= 0 && orderstate < static_cast<long>(kPositiveStates.size())) return kPositiveStates[orderstate];
    // Negative states start at -1 while the array starts at 0, hence the shift by one: -3 reads
    // index 2, "收到申请退款", and -13 reads the last, index 12. With the bounds taken from the array
    // sizes, 6 and -14 both fall through to the empty text.
    if (orderstate < 0 && -orderstate <= static_cast<long>(kNegativeStates.size()))
        return kNegativeStates[-orderstate - 1];
    return "";
}

void MyOrderCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    // All frames are worked out here from the screen width, not from the cell's later size. At a
    // width of 320 the name runs from 100 to 310 and the action button from 236 to 300.
    const CGFloat w = screenW();
    setFrame(CGRectMake(0, 0, w, kHeight));

    img_big = UIView::make<UIImageView>(CGRectMake(10, 10, 80, 60));
    img_big->contentMode = UIViewContentModeScaleAspectFill;
    // Aspect fill lets a picture of another shape spill over its 80 by 60 frame; clipping cuts
    // that off before it reaches the texts.
    img_big->setClipsToBounds(true);
    img_big->setImage(UIImage::imageNamed(kPlaceholder));
    addSubview(img_big);

    nameLable = orderRowLabel(CGRectMake(100, 10, w - 110, 20));
    nameLable->numberOfLines = 0;
    addSubview(nameLable);
    stateLable = orderRowLabel(CGRectMake(100, 50, 100, 20));
    stateLable->textColor = hex(kStateGrey);
    addSubview(stateLable);
    numberLable = orderRowLabel(CGRectMake(100, 30, w - 100, 20));
    numberLable->textColor = UIColor::grayColor();
    addSubview(numberLable);
    // Filled with the order number but, as in the row's design, never placed.
    orderLable = orderRowLabel(CGRectZero);

    payButton = UIButton::buttonWithType(UIButtonTypeCustom);
    payButton->setFrame(CGRectMake(w - 84, 46, 64, 24));
    payButton->titleLabel()->font = UIFont::systemFontOfSize(kRowFont);
    addSubview(payButton);

    deleteOrderButton = UIButton::buttonWithType(UIButtonTypeCustom);
    // Lies over the right end of the name label, which is no clash as long as the button stays
    // hidden.
    deleteOrderButton->setFrame(CGRectMake(w - 54, 10, 44, 20));
    deleteOrderButton->titleLabel()->font = UIFont::systemFontOfSize(12);
    deleteOrderButton->setTitle("删除", UIControlStateNormal);
    deleteOrderButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    deleteOrderButton->setBackgroundColor(UIColor::redColor());
    deleteOrderButton->setHidden(true);
    addSubview(deleteOrderButton);

    // Takes the bottom point of the row, 79 to 80.
    auto separator = UIView::make<UIView>(CGRectMake(0, kHeight - 1, w, 1));
    separator->setBackgroundColor(hex(kRowLine));
    addSubview(separator);
}

void MyOrderCell::refershUI1(const Json& line, const Json& order)
{
    const bool hasLine = line.is_object();
    nameLable->setText(hasLine ? nw::older::valueText(nw::objectForKey(line, "ProductName")) : "");
    stateLable->setText(stateText(static_cast<long>(nw::integerValue(nw::objectForKey(order, "orderstate")))));
    orderLable->setText("订单号：" + nw::description(nw::objectForKey(order, "orderid")));
    if (hasLine) {
        const Json* count = nw::objectForKey(line, "BuyCount");
        const Json* price = nw::objectForKey(line, "actualprice");
        // The total is reckoned in whole cents, so no rounding error creeps in: 19.90 gives 1990,
        // times 3 is 5970, shown as "59.70". A missing or unreadable price, or a product without a
        // value, counts as 0.
        const auto cents = price ? nw::money::centsOfReplyYuan(*price).value_or(0) : 0;
        const auto total = nw::money::multiply(cents, nw::integerValue(count)).value_or(0);
        numberLable->setText("数量：" + nw::older::valueText(count) + "  总价" + nw::money::yuanTextTwoDecimals(total) +
                             "元");
    } else {
        numberLable->setText("");
    }
    const Json* picture = hasLine ? nw::objectForKey(line, "ProductPic") : nullptr;
    nw::showWebPicture(img_big, picture ? nw::description(picture) : "", kPlaceholder);
}
