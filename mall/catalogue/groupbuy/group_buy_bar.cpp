/*
 * Dresses a screen-wide navigation bar in pictures and wires its back button to the navigation
 * controller of the screen it is built for.
 */
#include "mall/catalogue/groupbuy/group_buy_bar.hpp"

#include "mall/catalogue/home/mall_look.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace nw::mall {

std::shared_ptr<KWNavigationBar> makeGroupBuyBar(const std::shared_ptr<UIViewController>& screen)
{
    auto bar = UIView::make<KWNavigationBar>(CGRectMake(0, 0, screenW(), kBar));
    bar->backgroudView->setImage(UIImage::imageNamed("top_white_64"));
    bar->leftBtn->setHidden(false);
    bar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
    bar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_black_h"), UIControlStateHighlighted);
    // The handler is handed the screen as `self` and captures nothing; on a screen without a
    // navigation controller the touch does nothing.
    onTouchUp(bar->leftBtn, screen, "back", [](UIViewController& self, const auto&) {
        if (auto navigation = self.navigationController()) navigation->popViewControllerAnimated(true);
    });
    return bar;
}

}  // namespace nw::mall
