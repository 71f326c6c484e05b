/*
 * Builds a directory row whose frames are computed once, at creation, from the scaled icon and
 * button sizes and the values that look() returns; the virtual look() lets a derived row change
 * those values and share all the rest. Each fill then changes only the texts, the icon picture and
 * the button's colours, never a frame. The button's title doubles as the row's state: refershCell
 * writes one of three fixed titles and dingyue compares the title it reads back to choose whom to
 * call. A fill must therefore come before a tap can mean anything.
 */
#include "government/hall/cells/institution_rows.hpp"

#include "government/hall/hall_look.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr CGFloat kIconOrigin = 14, kIconSide = 42, kIconInset = 2, kNameGap = 12;
constexpr CGFloat kOrderButtonWidth = 50, kOrderButtonHeight = 26, kButtonRight = 15, kLineGap = 10;
constexpr const char* kRed = "#E60006";
constexpr const char* kGreyButton = "#cccccc";
constexpr const char* kCountColour = "#999999";
constexpr const char* kInstitutionLineColour = "#EEEEEE";
constexpr CGFloat kRowHeight = 70, kRowScaled = 42, kRowFixed = 28;

}  // namespace

using namespace nw::government;

namespace nw::government {
// The fixed 28 is the icon's 14-point origin counted above and below it, so the row grows with the
// scaled icon. At 480 points or less the height is the unscaled sum, 42 + 28 = 70.
CGFloat institutionRowHeight() { return screenHeight() > 480 ? scaledV(kRowScaled) + kRowFixed : kRowHeight; }
}  // namespace nw::government

RightCell::Look RightCell::look() const { return {nullptr, "#f4f4f4", 8, 0.75, true}; }

DingyueCell::Look DingyueCell::look() const { return {"#f4f4f4", "#e6e6e6", 10, 1.0, false}; }

void RightCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const Look shape = look();
    const CGFloat width = screenWidth();
    // A null background means the look sets none, and the cell keeps the colours it already has.
    if (shape.background) {
        setBackgroundColor(UIColor::colorWithHexString(shape.background));
        contentView()->setBackgroundColor(UIColor::colorWithHexString(shape.background));
    }
    imgView = UIView::make<UIImageView>(CGRect{10, 10, 60, 60});
    imgView->setImage(UIImage::imageNamed("list_default"));

    imgBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    imgBtn->setFrame(CGRect{kIconOrigin, kIconOrigin, scaledH(kIconSide), scaledV(kIconSide)});
    imgBtn->layer()->borderWidth = 1;
    imgBtn->layer()->borderColor = UIColor::colorWithHexString(shape.iconBorder);
    imgBtn->imageEdgeInsets = UIEdgeInsets{kIconInset, kIconInset, kIconInset, kIconInset};
    contentView()->addSubview(imgBtn);

    buton = UIButton::buttonWithType(UIButtonTypeCustom);
    const CGFloat buttonWidth = scaledH(kOrderButtonWidth), buttonHeight = scaledV(kOrderButtonHeight);
    // The right edge is 15 points inside the row's part of the screen: on a width of 320 with part
    // 0.75 it falls at 240 - 15 = 225. The y centres the button on the icon.
    buton->setFrame(CGRect{shape.rowWidthPart * width - buttonWidth - kButtonRight,
                           CGRectGetMidY(imgBtn->frame()) - buttonHeight / 2, buttonWidth, buttonHeight});
    buton->layer()->cornerRadius = buttonHeight / 2;
    buton->setClipsToBounds(true);
    buton->titleLabel()->font = UIFont::systemFontOfSize(12);
    buton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    contentView()->addSubview(buton);

    const CGFloat textX = CGRectGetMaxX(imgBtn->frame()) + kNameGap;
    // The width takes off the same gap that the x adds, so the name ends exactly at the button's
    // left edge.
    titleLab = UIView::make<UILabel>(
        CGRect{textX, kIconOrigin, buton->frame().origin.x - CGRectGetMaxX(imgBtn->frame()) - kNameGap, scaledH(20)});
    titleLab->setText("暂无信息");
    titleLab->font = UIFont::systemFontOfSize(plusSize(16, 18));
    contentView()->addSubview(titleLab);

    addressLab = UIView::make<UILabel>(
        CGRect{textX, CGRectGetMaxY(titleLab->frame()) + shape.countGap, titleLab->frame().size.width, scaledV(16)});
    addressLab->setText("订阅量：13万");
    addressLab->font = UIFont::systemFontOfSize(plusSize(12, 14));
    addressLab->textColor = UIColor::colorWithHexString(kCountColour);
    contentView()->addSubview(addressLab);

    // The separator is created for each look, so lineView is set even when the look leaves it out
    // of the view tree.
    lineView =
        UIView::make<UIView>(CGRect{0, CGRectGetMaxY(addressLab->frame()) + kLineGap, shape.rowWidthPart * width, 1});
    lineView->setBackgroundColor(UIColor::colorWithHexString(kInstitutionLineColour));
    if (shape.showsLine) contentView()->addSubview(lineView);

    // The cell owns the button, so the action holds the cell weakly; a strong pointer here would
    // keep both alive.
    std::weak_ptr<RightCell> weak = sharedAs<RightCell>();
    buton->addTarget(nullptr, "dingyue:", nw::weakForward(weak, &RightCell::dingyue), UIControlEventTouchUpInside);
}

void RightCell::refershCell(const Json& record, bool iaAsk)
{
    // Anything but an object becomes an empty one, so record() can be read by key after any fill.
    record_ = record.is_object() ? record : Json::object();
    nw::showWebPicture(imgBtn, UIControlStateNormal, textOf(record_, "icon"), "default_icon");
    titleLab->setText(textOf(record_, "name"));
    addressLab->setText("订阅量： " + textOf(record_, "ordernum"));
    const bool subscribed = nw::integerValue(nw::objectForKey(record_, "isorder")) == 1;
    // Ask mode wins over the subscription: a subscribed institution still gets the ask title, and
    // red below.
    const char* title = iaAsk ? kAskTitle : subscribed ? kUnsubscribeTitle : kSubscribeTitle;
    buton->setTitle(title, UIControlStateNormal);
    buton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    buton->setBackgroundColor(UIColor::colorWithHexString(!iaAsk && subscribed ? kGreyButton : kRed));
}

void RightCell::dingyue(const std::shared_ptr<UIControl>& sender)
{
    const auto button = std::dynamic_pointer_cast<UIButton>(sender);
    if (!button) return;
    const std::string title = button->currentTitle();
    if (title == kAskTitle) {
        if (block) block(sharedAs<RightCell>());
        return;
    }
    // Every title but the ask one arrives here, and only the exact unsubscribe title gives true.
    // An expired delegate drops the tap.
    if (auto listener = delegate.lock()) listener->subscribeCell(sharedAs<RightCell>(), title == kUnsubscribeTitle);
}
