/*
 * Assembles the pickers' bar from the caller's texts and actions, and tells by pointer comparison
 * whether a screen is still on its navigation controller's stack.
 */
#include "ui-kit/bars/picker_bar.hpp"

#include <algorithm>

#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"

namespace nw {

std::shared_ptr<MyCustomNavView> pickerBar(const std::string& title, const std::string& rightTitle,
                                           std::function<void()> back, std::function<void()> right)
{
    auto bar =
        UIView::make<MyCustomNavView>(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, kPickerBarHeight));
    bar->setBackgroundColor(UIColor::whiteColor());
    bar->titleLabel->setText(title);
    // Both actions are moved into their button's handler and called without a check, so they must
    // be set: calling an empty std::function throws.
    bar->leftButton->addTarget(
        nullptr, "back", [back = std::move(back)](const auto&) { back(); }, UIControlEventTouchUpInside);
    bar->rightButton->setTitle(rightTitle, UIControlStateNormal);
    bar->rightButton->setTitleColor(UIColor::colorWithHexString("#D64B49"), UIControlStateNormal);
    bar->rightButton->addTarget(
        nullptr, "confirm", [right = std::move(right)](const auto&) { right(); }, UIControlEventTouchUpInside);
    return bar;
}

bool leftNavigationStack(const std::shared_ptr<const UIViewController>& controller)
{
    // The controller must not be null. One still on the stack but covered by a later screen counts
    // as not having left.
    auto navigation = controller->navigationController();
    if (!navigation) return true;
    const auto stack = navigation->viewControllers();
    return std::none_of(stack.begin(), stack.end(), [&](const auto& shown) { return shown == controller; });
}

}  // namespace nw
