/*
 * Wires a button's tap to an animated pop of its screen, and builds a bar with that tap already
 * attached, so a screen only has to add the bar to its view.
 */
#include "ui-kit/bars/back_controls.hpp"

#include "platform/graphics/image.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace nw {

void popOnTap(const std::shared_ptr<UIButton>& button, const std::shared_ptr<UIViewController>& screen)
{
    // Held weakly, so the button's action does not keep the screen alive. The navigation
    // controller is looked up at the tap, so the bar can be built before the screen is pushed.
    std::weak_ptr<UIViewController> weak = screen;
    button->addTarget(
        nullptr, "back",
        [weak](const std::shared_ptr<UIControl>&) {
            auto self = weak.lock();
            if (!self) return;
            if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
        },
        UIControlEventTouchUpInside);
}

std::shared_ptr<KWWhiteNavigationBarChange> yellowBackBar(const std::shared_ptr<UIViewController>& screen, CGRect frame,
                                                          const std::string& title)
{
    auto bar = UIView::make<KWWhiteNavigationBarChange>(frame);
    bar->navTitle->setText(title);
    bar->backButton->setFrame(CGRectMake(5, 20, 44, 44));
    bar->backButton->setBackgroundImage(UIImage::imageNamed("back_btn_yellow"), UIControlStateNormal);
    bar->backButton->setBackgroundImage(UIImage::imageNamed("back_btn_yellow_h"), UIControlStateHighlighted);
    popOnTap(bar->backButton, screen);
    return bar;
}

}  // namespace nw
