/*
 * Builds a white card inside a larger dialog view and moves only the card, by animating its y
 * between the resting top and the dialog's bottom edge. The factories make the dialog, then the
 * card, then the buttons; the order matters because the buttons are placed from the card's height.
 * Closing runs from the cancel button through closeView to hideCard, which each dialog type
 * overrides with its own way of hiding, and ends in a delayed removeView.
 */
#include "ui-kit/alerts/confirm_cards.hpp"

#include "foundation/categories/image_categories.hpp"
#include "foundation/categories/layout_categories.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/timer.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/controls/button_utility.hpp"

namespace {

bool largePhone() { return nw::isLargePhoneScreen(); }


std::shared_ptr<UIButton> cardButton(CGRect frame, const std::string& title)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    UIButton_Utility::normalTitle(*button, title);
    UIButton_Utility::normalTitleColor(*button, UIColor_ColorUtil::colorwithHexString("#2595E3"));
    button->titleLabel()->font = UIFont::systemFontOfSize(largePhone() ? 20 : 18);
    return button;
}

// Puts the card at `from`, then slides it to `toY` over half a second, easing out.
void slideConfirmCard(UIView& card, CGRect from, CGFloat toY)
{
    // This first setFrame is outside the animation block, so the card jumps to its start; only the
    // second one, between begin and commit, is animated.
    card.setFrame(from);
    from.origin.y = toY;
    UIView::beginAnimations("View Flip");
    UIView::setAnimationDuration(0.5);
    UIView::setAnimationCurve(UIViewAnimationCurveEaseOut);
    card.setFrame(from);
    UIView::commitAnimations();
}

}  // namespace

namespace nw {

CGFloat confirmCardTop()
{
    const CGFloat height = UIScreen::mainScreen()->bounds().size.height;
    // The scaling gives 176 at 568 points and about 206.7 at 667. At 480 it would give only about
    // 148.7, so short screens get the fixed 176 instead.
    return height <= 480 ? 176 : height / 568 * 176;
}

void ConfirmCard::makeCard(CGFloat height)
{
    bgView_ = UIView::make({{30, confirmCardTop()}, {nw::screenWidth() - 60, height}});
    bgView_->setBackgroundColor(UIColor::whiteColor());
    addSubview(bgView_);
}

void ConfirmCard::makeButtons()
{
    const CGFloat width = nw::screenWidth() - 60;
    const CGFloat half = width / 2;
    // The line takes the one point above the 60-point buttons, which end at the card's bottom
    // edge: in a 155-point card it lies at 94 and the buttons run from 95 to 155.
    auto line = Unit::createImgLine({{0, bgView_->frame().size.height - 61}, {width, 1}});
    line->setBackgroundColor(UIColor_ColorUtil::colorwithHexString("#f4f4f4"));
    bgView_->addSubview(line);
    const CGFloat top = CGRectGetMaxY(line->frame());

    btnSure_ = cardButton({{0, top}, {half, 60}}, "确定");
    bgView_->addSubview(btnSure_);
    btnCancle_ = cardButton({{half, top}, {half, 60}}, "取消");
    // The dialog owns the button and the button keeps this action, so a strong capture would form
    // a cycle and the dialog would never be freed.
    std::weak_ptr<ConfirmCard> weak = sharedAs<ConfirmCard>();
    btnCancle_->addTarget(sharedAs<ConfirmCard>(), "closeView", [weak](const auto&) {
        if (auto dialog = weak.lock()) dialog->closeView();
    }, UIControlEventTouchUpInside);
    bgView_->addSubview(btnCancle_);

    auto upright = Unit::createImgLine({{half, top}, {1, 60}});
    upright->setBackgroundColor(UIColor_ColorUtil::colorwithHexString("#f4f4f4"));
    bgView_->addSubview(upright);
}

void ConfirmCard::slideIn()
{
    CGRect frame = bgView_->frame();
    // A y equal to the dialog's own height puts the card just below its bottom edge, whatever
    // place the card had before.
    frame.origin = {30, bounds().size.height};
    slideConfirmCard(*bgView_, frame, confirmCardTop());
}

void ConfirmCard::slideOut()
{
    CGRect frame = bgView_->frame();
    frame.origin.y = confirmCardTop();
    slideConfirmCard(*bgView_, frame, bounds().size.height);
}

void ConfirmCard::closeView()
{
    hideCard();
    auto self = sharedAs<ConfirmCard>();
    // The 0.6 s outlasts the 0.5 s slide, so a DeOrderView stays in the view tree while its card
    // moves. The captured self keeps the dialog alive until the call.
    nw::performSelectorAfterDelay(self, "removeView", 0.6, [self] { self->removeView(); });
}

void ConfirmCard::removeView() { removeFromSuperview(); }

}  // namespace nw

std::shared_ptr<DeOrderView> DeOrderView::initWithFrame(CGRect frame, const std::string& message, int labCenter)
{
    auto dialog = UIView::make<DeOrderView>(frame);
    dialog->makeCard(155);
    auto card = dialog->bgView();
    UIView_Corner::setCornerRadius(*card, 5);
    auto label = Unit::createLable({{20, 15}, {card->frame().size.width - 40, 60}}, message, largePhone() ? 18 : 16);
    if (labCenter == 0) label->textAlignment = NSTextAlignmentCenter;
    card->addSubview(label);
    dialog->makeButtons();
    return dialog;
}

void DeOrderView::showDeOrderView() { slideIn(); }

void DeOrderView::hiddenDeOrderView() { slideOut(); }

std::shared_ptr<BaseAlertView> BaseAlertView::initWithFrame(CGRect frame, std::optional<UIColor> bgColor,
                                                            double Height, long type)
{
    auto dialog = UIView::make<BaseAlertView>(frame);
    dialog->setBackgroundColor(std::move(bgColor));
    dialog->makeCard(Height);
    UIView_Corner::setCornerRadius(*dialog->bgView(), 4);
    if (type == 1) dialog->makeButtons();
    return dialog;
}

void BaseAlertView::showBaseAlertView() { slideIn(); }

void BaseAlertView::hiddenBaseAlertView()
{
    slideOut();
    removeFromSuperview();
}
