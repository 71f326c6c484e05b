/*
 * Puts a full-width title bar on a city page and ties its left button to popping that page off its
 * navigation stack.
 */
#include "search/city/city_bar.hpp"

#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/view_controller.hpp"

namespace nw::search {

std::shared_ptr<KWNavigationBar> addCityBar(const std::shared_ptr<UIViewController>& page, const std::string& title)
{
    auto bar = UIView::make<KWNavigationBar>(CGRect{0, 0, UIScreen::mainScreen()->bounds().size.width, kCityBarHeight});
    bar->titleLable->setText(title);
    bar->titleLable->textColor = UIColor::whiteColor();
    bar->leftBtn->setHidden(false);
    bar->leftBtn->setImage(UIImage::imageNamed("back2_new"), UIControlStateNormal);
    // The bar lives in the page's own view, so a strong pointer here would form a cycle and keep
    // the page alive. With the page gone, a tap does nothing.
    std::weak_ptr<UIViewController> weak = page;
    bar->leftBtn->addTarget(nullptr, "back", [weak](const std::shared_ptr<UIControl>&) {
        if (auto shown = weak.lock())
            if (auto navigation = shown->navigationController()) navigation->popViewControllerAnimated(true);
    }, UIControlEventTouchUpInside);
    page->view()->addSubview(bar);
    return bar;
}

}  // namespace nw::search
