/*
 * Builds the bar in two stages: the button and the top line when the frame is set, the amount
 * label on the first call of amountLB(). Later amounts go through the same label, and the caption
 * is coloured again with each new text.
 */
#include "mall/orders/mall/verify_order_view.hpp"

#include "foundation/categories/image_categories.hpp"
#include "mall/orders/mall/order_look.hpp"
#include "platform/ui/screen.hpp"

using nw::orders::byHeight;
using nw::orders::byWidth;

namespace {

constexpr CGFloat kVerifyButtonWidth = 100, kLabelHeight = 30, kLabelSide = 20;
constexpr const char* kPlaceholder = "合计：￥ 294";
// Counted in characters, not bytes: in UTF-8 the caption takes nine.
constexpr std::size_t kCaptionLength = 3;  // "合计："

UIColor buttonRed() { return UIColor::colorWithRed(214 / 255.0, 75 / 255.0, 73 / 255.0, 1); }
UIColor amountRed() { return UIColor::colorWithRed(0.893, 0.227, 0.258, 1); }

}  // namespace

void VerifyOrderView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width, buttonWidth = byWidth(kVerifyButtonWidth);
    verifyBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    // Starts one point down and is one point shorter, which leaves the top line free: in a bar 50
    // high the button covers 1 to 50.
    verifyBtn->setFrame(CGRectMake(W - buttonWidth, 1, buttonWidth, frame.size.height - 1));
    verifyBtn->setBackgroundColor(buttonRed());
    verifyBtn->setTitle(kSubmitTitle, UIControlStateNormal);
    verifyBtn->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    addSubview(verifyBtn);
    auto line = UIView::make<UIView>(CGRectMake(0, 0, W, 1));
    line->setBackgroundColor(UIColor::colorWithWhite(0.853, 1));
    addSubview(line);
}

std::shared_ptr<UILabel> VerifyOrderView::amountLB()
{
    if (amount_) return amount_;
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width, height = byHeight(kLabelHeight);
    // Centred in the height the bar has at the first call; a later change of frame does not move
    // it. A label 30 high in a bar of 50 starts at 10.
    amount_ = UIView::make<UILabel>(CGRectMake(kLabelSide, (frame().size.height - height) / 2,
                                               W - byWidth(kVerifyButtonWidth) - 2 * kLabelSide, height));
    amount_->textColor = amountRed();
    amount_->font = UIFont::systemFontOfSize(nw::orders::largeOr(22, 20));
    amount_->textAlignment = NSTextAlignmentRight;
    UILabel_VariousTextColor::setTextStyleWithColor(*amount_, UIColor::blackColor(), 0, kCaptionLength, kPlaceholder);
    addSubview(amount_);
    return amount_;
}

void VerifyOrderView::showAmount(const std::string& yuan)
{
    UILabel_VariousTextColor::setTextStyleWithColor(*amountLB(), UIColor::blackColor(), 0, kCaptionLength,
                                                    "合计：￥" + yuan);
}
