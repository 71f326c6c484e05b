/*
 * Gives the order screens their shared measures, labels and top bar. Lengths are scaled from a 320
 * x 568 base by the main screen's bounds, read on each call, while largeOr and bySizeClass choose
 * between fixed values by screen class.
 */
#include "mall/orders/mall/order_look.hpp"

#include "foundation/screens/screen_class.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace nw::orders {

namespace {

constexpr CGFloat kSmallScreenHeight = 480, kBaseHeight = 568, kBaseWidth = 320;

}  // namespace

CGFloat byHeight(CGFloat length)
{
    const CGFloat height = UIScreen::mainScreen()->bounds().size.height;
    // On a height of 667, 44 becomes 44 x 667 / 568, about 51.7; at 480 or less it stays 44.
    return height > kSmallScreenHeight ? length * height / kBaseHeight : length;
}

CGFloat byWidth(CGFloat length)
{
    const CGRect bounds = UIScreen::mainScreen()->bounds();
    // The height decides whether to scale and the width by how much: 100 on a 375 x 667 screen
    // becomes 117.2.
    return bounds.size.height > kSmallScreenHeight ? length * bounds.size.width / kBaseWidth : length;
}

CGFloat largeOr(CGFloat large, CGFloat other) { return nw::screenClass() == nw::ScreenClass::large ? large : other; }

std::shared_ptr<UILabel> orderLabel(CGRect frame, CGFloat size, const char* colour)
{
    auto label = UIView::make<UILabel>(frame);
    label->font = UIFont::systemFontOfSize(size);
    label->textColor = UIColor::colorWithHexString(colour);
    return label;
}

std::shared_ptr<MyCustomNavView> addOrderBar(const std::shared_ptr<UIViewController>& screen)
{
    auto bar =
        UIView::make<MyCustomNavView>(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, kOrderBarHeight));
    // The screen's view holds the bar and the bar's button holds this handler, so a strong pointer
    // would keep the screen alive in a cycle.
    std::weak_ptr<UIViewController> weak = screen;
    bar->leftButton->addTarget(
        nullptr, "leftButtonClicked",
        [weak](const auto&) {
            if (auto self = weak.lock(); self && self->navigationController())
                self->navigationController()->popViewControllerAnimated(true);
        },
        UIControlEventTouchUpInside);
    screen->view()->addSubview(bar);
    return bar;
}

CGFloat bySizeClass(CGFloat large, CGFloat medium, CGFloat small)
{
    switch (nw::screenClass()) {
    case nw::ScreenClass::large: return large;
    case nw::ScreenClass::medium: return medium;
    default: return small;
    }
}

}  // namespace nw::orders
