/*
 * Shows one child controller at a time above a tab bar that is created on first use. Index changes
 * from code and from taps meet in setSelectedIndex, which swaps the views and pairs the appearance
 * calls, while replacing the whole list goes through setViewControllers and show. Until the
 * container's view is loaded a selection is merely recorded, and viewDidLoad then puts the
 * selected child's view in place. The selected index is the shared state, and the selected
 * controller is looked up from it each time.
 */
#include "platform/core/weak_call.hpp"
#include "platform/ui/tab_bar_controller.hpp"

#include <algorithm>

#include "platform/ui/screen.hpp"

std::shared_ptr<UITabBar> UITabBarController::tabBar()
{
    if (!tabBar_) {
        // The bar may be asked for before the container's view exists, so it starts from the
        // screen's size; viewDidLoad sets the frame again from the real bounds.
        CGRect screen = UIScreen::mainScreen()->bounds();
        tabBar_ = UIView::make<UITabBar>(
            CGRectMake(0, screen.size.height - kTabBarHeight, screen.size.width, kTabBarHeight));
        tabBar_->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin;
        // The controller owns the bar, so the bar's callback holds the controller weakly to avoid
        // an ownership cycle. shared_from_this also means the controller must already be owned by
        // a shared_ptr here.
        std::weak_ptr<UITabBarController> weak = std::static_pointer_cast<UITabBarController>(shared_from_this());
        tabBar_->onSelect = nw::weakForward(weak, &UITabBarController::userSelectIndex);
    }
    return tabBar_;
}

std::shared_ptr<UINavigationController> UITabBarController::moreNavigationController()
{
    if (!more_) more_ = UINavigationController::withRootViewController(nullptr);
    return more_;
}

void UITabBarController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto bar = tabBar();
    CGRect b = view()->bounds();
    bar->setFrame(CGRectMake(0, b.size.height - kTabBarHeight, b.size.width, kTabBarHeight));
    view()->addSubview(bar);
    if (auto selected = selectedViewController()) {
        auto v = selected->view();
        v->setFrame(frameForChild(*selected));
        // Index 0 puts the child's view underneath the bar that was added just before.
        view()->insertSubview(v, 0);
    }
}

void UITabBarController::viewDidLayoutSubviews()
{
    UIViewController::viewDidLayoutSubviews();
    // The isViewLoaded test keeps a layout pass from loading the child's view as a side effect.
    if (auto selected = selectedViewController(); selected && selected->isViewLoaded())
        selected->view()->setFrame(frameForChild(*selected));
}

CGRect UITabBarController::frameForChild(const UIViewController& child) const
{
    // Asking isViewLoaded first means that working out a frame does not load the container's view.
    CGRect frame = isViewLoaded() ? const_cast<UITabBarController*>(this)->view()->bounds()
                                  : UIScreen::mainScreen()->bounds();
    bool barShows = tabBar_ && !tabBar_->hidden();
    bool extends = (child.edgesForExtendedLayout & UIRectEdgeBottom) && tabBar_ && tabBar_->translucent;
    // Takes the bar's 49 points off the child unless the bar is hidden, the child extends under a
    // translucent bar, or the child is a navigation controller, which gets the full height. In a
    // container 568 high, a plain child that does not extend gets 519.
    if (barShows && !extends && !std::dynamic_pointer_cast<const UINavigationController>(child.shared_from_this()))
        frame.size.height -= kTabBarHeight;
    return frame;
}

std::vector<std::shared_ptr<UIViewController>> UITabBarController::visibleChildren() const
{
    if (auto s = selectedViewController()) return {s};
    return {};
}

std::shared_ptr<UIViewController> UITabBarController::selectedViewController() const
{
    // The range test also covers an empty tab list, where selected_ is 0 and there is nothing to
    // return.
    return selected_ < tabs_.size() ? tabs_[selected_] : nullptr;
}

void UITabBarController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool)
{
    // The old selection has to be read before tabs_ is replaced, because it is found through the
    // index.
    auto old = selectedViewController();
    for (auto& c : tabs_) {
        if (std::find(controllers.begin(), controllers.end(), c) != controllers.end()) continue;
        // The child on screen gets its disappearance calls around the removal of its view, and
        // this happens before it is detached from its parent.
        if (c == old && isAppeared()) {
            c->beginAppearanceTransition(false, false);
            if (c->isViewLoaded()) c->view()->removeFromSuperview();
            c->endAppearanceTransition();
        } else if (c->isViewLoaded() && isViewLoaded() && c->view()->superview() == view()) {
            c->view()->removeFromSuperview();
        }
        c->willMoveToParentViewController(nullptr);
        c->removeFromParentViewController();
    }
    tabs_ = std::move(controllers);
    std::vector<std::shared_ptr<UITabBarItem>> items;
    for (auto& c : tabs_) {
        addChildViewController(c);
        c->didMoveToParentViewController(std::static_pointer_cast<UIViewController>(shared_from_this()));
        items.push_back(c->tabBarItem());
    }
    tabBar()->setItems(items);
    // The index is kept rather than the controller. With tab 2 selected, a new list of two tabs
    // falls back to tab 0.
    if (selected_ >= tabs_.size()) selected_ = 0;
    auto now = selectedViewController();
    tabBar()->selectedItem = now ? now->tabBarItem() : nullptr;
    if (now != old) show(now);
}

void UITabBarController::show(const std::shared_ptr<UIViewController>& controller)
{
    // Before the view is loaded there is nothing to insert into; viewDidLoad does it later from
    // the selected index.
    if (!controller || !isViewLoaded()) return;
    bool appeared = isAppeared();
    if (appeared) controller->beginAppearanceTransition(true, false);
    auto v = controller->view();
    v->setFrame(frameForChild(*controller));
    view()->insertSubviewBelow(v, tabBar());
    if (appeared) controller->endAppearanceTransition();
}

void UITabBarController::setSelectedIndex(std::size_t index)
{
    if (index >= tabs_.size() || index == selected_) return;
    auto old = selectedViewController();
    auto now = tabs_[index];
    bool appeared = isAppeared();
    // Loads the new child's view ahead of the appearance calls, so that its viewDidLoad runs
    // before it is told that it will appear.
    if (isViewLoaded()) now->view();
    if (appeared && old) old->beginAppearanceTransition(false, false);
    if (appeared) now->beginAppearanceTransition(true, false);
    // The index changes after both begin calls and before both end calls, so an end callback that
    // asks for the selection already gets the new tab.
    selected_ = index;
    tabBar()->selectedItem = now->tabBarItem();
    tabBar()->setNeedsLayout();
    if (isViewLoaded()) {
        if (old && old->isViewLoaded() && old->view()->superview() == view()) old->view()->removeFromSuperview();
        auto v = now->view();
        v->setFrame(frameForChild(*now));
        view()->insertSubviewBelow(v, tabBar());
    }
    // The new tab's stack decides whether the bar shows.
    if (auto nav = std::dynamic_pointer_cast<UINavigationController>(now)) {
        bool hide = false;
        // Starts at 1 because the root was not pushed. A single pushed controller with the flag
        // hides the bar, even when another one without it lies on top.
        for (std::size_t i = 1; i < nav->viewControllers().size(); ++i)
            hide = hide || nav->viewControllers()[i]->hidesBottomBarWhenPushed;
        tabBar()->setHidden(hide);
    } else {
        tabBar()->setHidden(false);
    }
    if (appeared && old) old->endAppearanceTransition();
    if (appeared) now->endAppearanceTransition();
}

void UITabBarController::setSelectedViewController(const std::shared_ptr<UIViewController>& controller)
{
    auto it = std::find(tabs_.begin(), tabs_.end(), controller);
    if (it != tabs_.end()) setSelectedIndex(static_cast<std::size_t>(it - tabs_.begin()));
}

void UITabBarController::userSelectIndex(std::size_t index)
{
    if (index >= tabs_.size()) return;
    auto target = tabs_[index];
    // Strong references to the container and the target keep both alive across the delegate calls
    // and the selection between them.
    auto self = std::static_pointer_cast<UITabBarController>(shared_from_this());
    if (auto d = delegate.lock(); d && !d->shouldSelectViewController(*self, *target)) return;
    if (index == selected_) {
        if (auto nav = std::dynamic_pointer_cast<UINavigationController>(target)) nav->popToRootViewControllerAnimated(true);
    } else {
        setSelectedIndex(index);
    }
    // The delegate is looked up again because the calls in between may have replaced or released
    // it. It also hears about a tap on the tab that was already selected.
    if (auto d = delegate.lock()) d->didSelectViewController(*self, *target);
}
