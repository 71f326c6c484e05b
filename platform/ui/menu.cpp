/*
 * Shows the edit menu as a bar of buttons and sends the chosen action along the responder chain.
 * setTargetRect() only records where to point, so it has to come before setMenuVisible(true),
 * which builds the bar from the items and rect of that moment. A tap goes through performAction(),
 * which hides the bar once the responders have been asked.
 */
#include "platform/ui/menu.hpp"

#include <algorithm>

#include "platform/graphics/text_layout.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/responder.hpp"
#include "platform/ui/view.hpp"
#include "platform/ui/window.hpp"

namespace {

constexpr CGFloat kMenuBarHeight = 36;
constexpr CGFloat kMenuItemPadding = 12;
constexpr CGFloat kMenuFontSize = 14;
constexpr CGFloat kMenuGap = 8;
// Below the status bar.
constexpr CGFloat kMenuTopInset = 20;
// The items the system offers before the client's, for the responders that answer them.
const UIMenuItem kSystemMenuItems[] = {{"拷贝", "copy:"}};

// Returned by reference so that reset() can put a new controller in its place.
std::shared_ptr<UIMenuController>& sharedMenu()
{
    static auto menu = std::make_shared<UIMenuController>();
    return menu;
}

}  // namespace

std::shared_ptr<UIMenuController> UIMenuController::sharedMenuController() { return sharedMenu(); }
void UIMenuController::reset()
{
    if (sharedMenu()->bar_) sharedMenu()->bar_->removeFromSuperview();
    sharedMenu() = std::make_shared<UIMenuController>();
}

void UIMenuController::setTargetRect(CGRect rect, const std::shared_ptr<UIView>& view)
{
    rect_ = rect;
    view_ = view;
}

void UIMenuController::setMenuVisible(bool visible, bool)
{
    visible_ = visible;
    // The old bar goes even when the menu is shown again, so a second call rebuilds it from the
    // current items and never leaves two in the window.
    if (bar_) bar_->removeFromSuperview();
    bar_.reset();
    if (visible) showBar();
}

void UIMenuController::showBar()
{
    auto view = view_.lock();
    auto window = view ? view->window() : nullptr;
    if (!window) return;
    std::shared_ptr<UIResponder> asked = UIResponder::currentFirstResponder();
    if (!asked) asked = view;
    std::vector<UIMenuItem> items;
    for (const auto& item : kSystemMenuItems)
        if (asked->canPerformAction(item.action, nullptr)) items.push_back(item);
    for (const auto& item : menuItems)
        if (asked->canPerformAction(item.action, nullptr)) items.push_back(item);
    if (items.empty()) return;

    auto bar = UIView::make<UIView>();
    bar->setBackgroundColor(UIColor::colorWithWhite(0.1, 0.92));
    bar->layer()->cornerRadius = 6;
    bar->layer()->masksToBounds = true;
    CGFloat x = 0;
    // The controller owns the bar, which owns the buttons and their callbacks; a strong pointer in
    // a callback would close a cycle and keep them all alive.
    std::weak_ptr<UIMenuController> weak = shared_from_this();
    for (const auto& item : items) {
        if (x > 0) {
            auto line = UIView::make<UIView>(CGRectMake(x, 6, 1, kMenuBarHeight - 12));
            line->setBackgroundColor(UIColor::colorWithWhite(1, 0.3));
            bar->addSubview(line);
            x += 1;
        }
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setTitle(item.title, UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->titleLabel()->font = UIFont::systemFontOfSize(kMenuFontSize);
        const CGFloat width = button->sizeThatFits(CGSizeMake(CGFLOAT_MAX, kMenuBarHeight)).width + 2 * kMenuItemPadding;
        button->setFrame(CGRectMake(x, 0, width, kMenuBarHeight));
        const std::string action = item.action;
        button->addTarget(nullptr, action, [weak, action](const std::shared_ptr<UIControl>&) {
            if (auto menu = weak.lock()) menu->performAction(action);
        }, UIControlEventTouchUpInside);
        bar->addSubview(button);
        x += width;
    }
    const CGRect target = view->convertRectToView(rect_, window);
    const CGRect room = window->bounds();
    // A target at y 100 puts the bar at 100 - 8 - 36 = 56. At y 50 it would be 6, above the
    // 20-point inset, so the bar goes 8 points below the target.
    CGFloat y = target.origin.y - kMenuGap - kMenuBarHeight;
    if (y < room.origin.y + kMenuTopInset) y = target.origin.y + target.size.height + kMenuGap;
    y = std::min(y, room.size.height - kMenuBarHeight);
    // The inner max keeps the upper limit from falling under the lower one, which std::clamp
    // requires. A bar 400 wide in a window of 320 would give -88; the limit becomes 8 and the bar
    // starts there.
    const CGFloat left = std::clamp<CGFloat>(CGRectGetMidX(target) - x / 2, kMenuGap, std::max<CGFloat>(kMenuGap, room.size.width - x - kMenuGap));
    bar->setFrame(CGRectMake(left, y, x, kMenuBarHeight));
    window->addSubview(bar);
    bar_ = bar;
}

bool UIMenuController::performAction(const std::string& action)
{
    bool done = false;
    for (auto r = UIResponder::currentFirstResponder(); r && !done; r = r->nextResponder()) done = r->performAction(action, nullptr);
    setMenuVisible(false);
    return done;
}
