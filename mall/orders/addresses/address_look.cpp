/*
 * Builds the shared pieces of the address screens. `addressBar` only returns its bar, leaving the
 * caller to place it, while `wideButton` also adds its button to the view. Both keep the given
 * action inside the button, so an action that needs the screen should capture it weakly.
 */
#include "mall/orders/addresses/address_look.hpp"

#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"

namespace nw::addresses {

std::shared_ptr<KWNavigationBar> addressBar(std::function<void()> back)
{
    auto bar = UIView::make<KWNavigationBar>(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, 64));
    bar->backgroudView->setImage(UIImage::imageNamed("top_white_64"));
    bar->leftBtn->setHidden(false);
    bar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
    bar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_black_h"), UIControlStateHighlighted);
    bar->leftBtn->addTarget(
        nullptr, "back", [back = std::move(back)](const auto&) { back(); }, UIControlEventTouchUpInside);
    bar->titleLable->setHidden(false);
    bar->titleLable->textColor = UIColor::colorWithHexString("#000000");
    bar->titleLable->setText(kAddressTitle);
    return bar;
}

// The 255.0 matters: whole-number division would turn each part into 0 and the grey into black.
UIColor addressGrey() { return UIColor::colorWithRed(239 / 255.0, 239 / 255.0, 236 / 255.0, 1); }

std::shared_ptr<UIButton> wideButton(const std::shared_ptr<UIView>& view, CGFloat tableBottom, const std::string& title,
                                     std::function<void()> action)
{
    const CGRect bounds = view->bounds();
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    // In a view 320 by 568 with the table ending at 498, the button is 230 wide and 50 high at y
    // 508. The table must leave more than 20 points below it, or no height remains. The bounds are
    // read once, so the view needs its final size by now.
    button->setFrame(CGRectMake(45, tableBottom + 10, bounds.size.width - 90, bounds.size.height - tableBottom - 20));
    button->setBackgroundImage(UIImage::imageNamed("btn"), UIControlStateNormal);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->addTarget(
        nullptr, "wideButton", [action = std::move(action)](const auto&) { action(); }, UIControlEventTouchUpInside);
    view->addSubview(button);
    return button;
}

}  // namespace nw::addresses
