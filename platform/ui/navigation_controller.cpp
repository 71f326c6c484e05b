/*
 * Keeps a stack of screens and shows the last one under a navigation bar. Pushing, popping and
 * replacing the list each work out a new stack and hand it to transition(), which stores it,
 * adopts new children, exchanges the views and lets the removed children go when the change
 * finishes. The edge gesture moves the top view during a drag and changes the stack only on
 * release, through an ordinary pop. Child frames depend on both bars, so a change in either asks
 * for a new layout.
 */
#include "platform/core/weak_call.hpp"
#include "platform/ui/navigation_controller.hpp"

#include <malloc.h>

#include <algorithm>

#include "platform/core/run_loop.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/interactive_pop.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/tab_bar_controller.hpp"

namespace {

constexpr CGFloat kBarHeight = 44;
// An edge drag let go faster than this to the right pops, however short it was (points a second).
constexpr CGFloat kPopFlickSpeed = 500;

bool contains(const std::vector<std::shared_ptr<UIViewController>>& list, const std::shared_ptr<UIViewController>& c)
{
    return std::find(list.begin(), list.end(), c) != list.end();
}

// The edge gesture of a navigation controller (interactive_pop.hpp). It fails at once when there is
// nothing to pop; while it is dragged the top screen follows the finger. The screen under it comes
// into the tree only when the pop runs, so that its appearance calls come once, in the pop's order.
class PopGestureRecognizer final : public UIScreenEdgePanGestureRecognizer {
public:
    // The controller owns this gesture, so the reference back is weak; a strong one would keep
    // both alive for good.
    explicit PopGestureRecognizer(const std::shared_ptr<UINavigationController>& navigation) : navigation_(navigation)
    {
        edges = UIRectEdgeLeft;
    }

    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override
    {
        auto stack = navigation_.lock();
        if (!stack || stack->viewControllers().size() < 2) {
            // Calls the base recogniser directly, passing over the edge pan's own handling, before
            // failing.
            UIGestureRecognizer::touchesBegan(touches, event);
            return setState(UIGestureRecognizerStateFailed);
        }
        UIScreenEdgePanGestureRecognizer::touchesBegan(touches, event);
    }

    // The recogniser's action.
    void follow()
    {
        auto stack = navigation_.lock();
        if (!stack) return;
        switch (state()) {
        case UIGestureRecognizerStateBegan:
            begin(*stack);
            // Falls through so that the distance already covered when the drag is recognised shows
            // at once.
            [[fallthrough]];
        case UIGestureRecognizerStateChanged:
            // Measured in the controller's view, which stays still while the top view moves. A
            // drag to the left counts as 0, so the screen never leaves its place on that side.
            if (auto top = dragged_.lock())
                top->view()->setTransform(
                    CGAffineTransformMakeTranslation(std::max<CGFloat>(0, translationInView(stack->view()).x), 0));
            break;
        case UIGestureRecognizerStateEnded: {
            // Read before end(), which clears dragged_. A gesture that never took hold of a screen
            // cannot pop one.
            const bool dragging = !dragged_.expired();
            const CGFloat moved = translationInView(stack->view()).x;
            // In a view 320 wide, a drag of more than 160 pops at any speed; one of 40 pops only
            // when let go at more than 500 points a second.
            const bool pop = moved > stack->view()->bounds().size.width / 2 ||
                             (moved > 0 && velocityInView(stack->view()).x > kPopFlickSpeed);
            // The transform is taken off before the pop, so the transition starts with the screen
            // in its normal place.
            end();
            if (dragging && pop) stack->popViewControllerAnimated(true);
            break;
        }
        default:
            end();
            break;
        }
    }

private:
    void begin(UINavigationController& stack)
    {
        end();
        auto top = stack.topViewController();
        // The isViewLoaded() checks come before view(), so that a touch does not load one. The top
        // view must also sit directly in this controller's view, or there is nothing to drag and
        // dragged_ stays empty.
        if (stack.viewControllers().size() < 2 || !stack.isViewLoaded() || !top || !top->isViewLoaded() ||
            top->view()->superview() != stack.view())
            return;
        dragged_ = top;
    }

    // The dragged screen back in place.
    void end()
    {
        if (auto top = dragged_.lock(); top && top->isViewLoaded()) top->view()->setTransform(CGAffineTransformIdentity);
        dragged_.reset();
    }

    std::weak_ptr<UINavigationController> navigation_;
    std::weak_ptr<UIViewController> dragged_;
};

}  // namespace

std::shared_ptr<UINavigationController> UINavigationController::withRootViewController(
    const std::shared_ptr<UIViewController>& root)
{
    return withRoot<UINavigationController>(root);
}

// The gesture needs shared_from_this(), which does not work in a constructor, so it is made here.
void UINavigationController::init()
{
    UIViewController::init();
    auto gesture = std::make_shared<PopGestureRecognizer>(std::static_pointer_cast<UINavigationController>(shared_from_this()));
    // The gesture stores this callback itself, so a strong pointer in it would make the gesture
    // own itself.
    std::weak_ptr<PopGestureRecognizer> weak = gesture;
    gesture->addTarget(nullptr, "", nw::weakCall(weak, &PopGestureRecognizer::follow));
    popGesture_ = gesture;
}

std::shared_ptr<UINavigationBar> UINavigationController::navigationBar()
{
    if (!bar_) {
        CGFloat top = UIApplication::sharedApplication()->statusBarFrame().size.height;
        bar_ = UIView::make<UINavigationBar>(CGRectMake(0, top, UIScreen::mainScreen()->bounds().size.width, kBarHeight));
        bar_->autoresizingMask = UIViewAutoresizingFlexibleWidth;
        // The bar is made on first use, so a hidden setting chosen before that is applied here.
        bar_->setHidden(barHidden_);
    }
    return bar_;
}

void UINavigationController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->addSubview(navigationBar());
    view()->addGestureRecognizer(popGesture_);
    if (auto top = topViewController()) {
        auto v = top->view();
        v->setFrame(frameForChild(*top));
        // Index 0 puts the screen beneath the bar added above. A stack filled before the view
        // loaded gets its top screen on show here, since transition() skips the exchange until
        // then.
        view()->insertSubview(v, 0);
    }
}

void UINavigationController::viewDidLayoutSubviews()
{
    UIViewController::viewDidLayoutSubviews();
    if (auto top = topViewController(); top && top->isViewLoaded()) top->view()->setFrame(frameForChild(*top));
}

std::shared_ptr<UIViewController> UINavigationController::topViewController() const
{
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<UIViewController> UINavigationController::visibleViewController() const
{
    if (presentedViewController()) return presentedViewController();
    auto top = topViewController();
    if (top && top->presentedViewController()) return top->presentedViewController();
    return top;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::visibleChildren() const
{
    auto top = topViewController();
    if (!top) return {};
    return {top};
}

CGRect UINavigationController::frameForChild(const UIViewController& child) const
{
    // The loaded check keeps this from loading the view as a side effect; before that, the
    // screen's size serves.
    CGRect frame = isViewLoaded() ? const_cast<UINavigationController*>(this)->view()->bounds()
                                  : UIScreen::mainScreen()->bounds();
    if (!barHidden_ && !(child.edgesForExtendedLayout & UIRectEdgeTop)) {
        // With a status bar of 20 the top is 64, so a child in a view 480 high starts at 64 and is
        // 416 high. A child that extends under the top edge keeps the full height.
        CGFloat top = UIApplication::sharedApplication()->statusBarFrame().size.height + kBarHeight;
        frame.origin.y += top;
        frame.size.height -= top;
    }
    if (auto tab = tabBarController(); tab && tab->isViewLoaded() && !tab->tabBar()->hidden() &&
                                       !(child.edgesForExtendedLayout & UIRectEdgeBottom)) {
        frame.size.height -= kTabBarHeight;
    }
    return frame;
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool)
{
    barHidden_ = hidden;
    if (bar_) bar_->setHidden(hidden);
    if (isViewLoaded()) view()->setNeedsLayout();
}

void UINavigationController::pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated)
{
    if (!controller || contains(stack_, controller)) return;
    // Works on a copy, because transition() compares the new stack with the one still in stack_.
    auto stack = stack_;
    stack.push_back(controller);
    transition(std::move(stack), animated);
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated)
{
    if (stack_.size() < 2) return nullptr;
    auto popped = stack_.back();
    auto stack = stack_;
    stack.pop_back();
    transition(std::move(stack), animated);
    return popped;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToRootViewControllerAnimated(bool animated)
{
    if (stack_.size() < 2) return {};
    return popToViewController(stack_.front(), animated);
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToViewController(
    const std::shared_ptr<UIViewController>& controller, bool animated)
{
    // The argument may refer to an element of stack_, as it does from
    // popToRootViewControllerAnimated(), so it must not be used after transition() replaces the
    // stack.
    auto it = std::find(stack_.begin(), stack_.end(), controller);
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    // Going back to B in [A, B, C, D] returns [C, D] and leaves [A, B]. A controller that is
    // missing or already on top changes nothing.
    std::vector<std::shared_ptr<UIViewController>> popped(it + 1, stack_.end());
    std::vector<std::shared_ptr<UIViewController>> stack(stack_.begin(), it + 1);
    transition(std::move(stack), animated);
    return popped;
}

void UINavigationController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated)
{
    std::vector<std::shared_ptr<UIViewController>> unique;
    // Nulls and repeats are dropped and the first of each is kept: [A, B, A] becomes [A, B].
    for (auto& c : controllers)
        if (c && !contains(unique, c)) unique.push_back(c);
    transition(std::move(unique), animated);
}

void UINavigationController::transition(std::vector<std::shared_ptr<UIViewController>> newStack, bool animated)
{
    auto self = std::static_pointer_cast<UINavigationController>(shared_from_this());
    auto oldTop = topViewController();
    auto oldStack = stack_;
    // Stored before any callback or view change, so the delegate and the screens find the new
    // stack already in place.
    stack_ = std::move(newStack);
    auto newTop = topViewController();
    for (auto& c : stack_)
        if (c->parentViewController() != self) addChildViewController(c);
    std::vector<std::shared_ptr<UIViewController>> removed;
    for (auto& c : oldStack)
        if (!contains(stack_, c)) removed.push_back(c);
    // Comes before the exchange of views, because frameForChild() leaves room for the tab bar only
    // while it shows.
    updateBottomBar();

    auto finishRemoval = [self, removed, newTop, animated] {
        for (auto& c : removed) {
            // Checked again because the stack may have changed while an animation ran: a screen
            // popped and pushed again meanwhile must keep its parent.
            if (c->parentViewController() == self && !contains(self->stack_, c)) {
                c->willMoveToParentViewController(nullptr);
                c->removeFromParentViewController();
            }
        }
        // A page that goes frees its memory between what stays: hand the free pages back to the
        // system on a later turn, once the page itself is gone, so that pages opened and closed
        // again and again do not leave the process larger each time.
        if (!removed.empty()) nw::RunLoop::main().post([] { malloc_trim(0); });
        if (newTop) {
            if (auto d = self->delegate.lock()) d->didShowViewController(*self, *newTop, animated);
        }
    };
    // The same top means no view changes: going from [A, B, C] to [A, C] only releases B and
    // reports C as shown.
    if (oldTop == newTop) {
        finishRemoval();
        return;
    }
    if (newTop) {
        if (auto d = delegate.lock()) d->willShowViewController(*self, *newTop, animated);
    }
    auto swap = [self, oldTop, newTop] {
        if (!self->isViewLoaded()) return;
        if (oldTop && oldTop->isViewLoaded() && oldTop->view()->superview() == self->view())
            oldTop->view()->removeFromSuperview();
        if (newTop) {
            auto v = newTop->view();
            v->setFrame(self->frameForChild(*newTop));
            // The screen goes in below the bar, which would otherwise be covered by it.
            if (self->bar_ && self->bar_->superview() == self->view()) self->view()->insertSubviewBelow(v, self->bar_);
            else self->view()->addSubview(v);
        }
    };
    if (isAppeared()) {
        if (newTop) newTop->view();  // the incoming screen loads before the appearance calls
        nw::runAppearanceTransition({oldTop}, {newTop}, animated, swap, finishRemoval);
    } else {
        // Off screen there is nothing to animate and no appearance call to make, so the exchange
        // and the removal run at once, whatever animated says.
        swap();
        finishRemoval();
    }
}

void UINavigationController::updateBottomBar()
{
    auto tab = tabBarController();
    if (!tab) return;
    bool hide = false;
    // Starts at 1 because the root was not pushed. One screen asking for it is enough, even under
    // others: in [A, B, C] with only B asking, the bar stays hidden while C shows.
    for (std::size_t i = 1; i < stack_.size(); ++i) hide = hide || stack_[i]->hidesBottomBarWhenPushed;
    // Only the selected tab's stack decides.
    if (tab->selectedViewController().get() != this) return;
    tab->tabBar()->setHidden(hide);
    if (tab->isViewLoaded()) tab->view()->setNeedsLayout();
    if (isViewLoaded()) view()->setNeedsLayout();
}
