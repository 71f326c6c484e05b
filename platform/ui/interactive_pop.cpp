/*
 * Narrows a pan to single-touch drags that leave a chosen window edge, and answers whether a
 * navigation stack may go back. The start of the touch fixes the edge and the origin; moves are
 * measured against both while the recogniser is still possible. Other recognisers may be waiting
 * on the outcome, so a wrong start or direction fails it at once.
 */
#include "platform/ui/interactive_pop.hpp"

#include <cmath>

#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/view.hpp"
#include "platform/ui/window.hpp"

namespace {

// The UIRectEdge bits.
constexpr unsigned kEdgeTop = 1u << 0, kEdgeLeft = 1u << 1, kEdgeBottom = 1u << 2, kEdgeRight = 1u << 3;

}  // namespace

void UIScreenEdgePanGestureRecognizer::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    UIPanGestureRecognizer::touchesBegan(touches, event);
    if (state() != UIGestureRecognizerStatePossible) return;
    if (touches.size() != 1) return setState(UIGestureRecognizerStateFailed);
    auto v = view();
    auto window = v ? v->window() : nullptr;
    const CGRect area = window ? window->bounds() : UIScreen::mainScreen()->bounds();
    origin_ = windowLocation_;
    edge_ = 0;
    // The first match wins: a corner touch at (5, 5) with left and top both set counts as left.
    // The width is inclusive, so with the area starting at 0, x = 20 still matches.
    if ((edges & kEdgeLeft) && origin_.x - CGRectGetMinX(area) <= kEdgeWidth) edge_ = kEdgeLeft;
    else if ((edges & kEdgeRight) && CGRectGetMaxX(area) - origin_.x <= kEdgeWidth) edge_ = kEdgeRight;
    else if ((edges & kEdgeTop) && origin_.y - CGRectGetMinY(area) <= kEdgeWidth) edge_ = kEdgeTop;
    else if ((edges & kEdgeBottom) && CGRectGetMaxY(area) - origin_.y <= kEdgeWidth) edge_ = kEdgeBottom;
    if (!edge_) return setState(UIGestureRecognizerStateFailed);
    auto self = shared_from_this();
    // Edge pans, this one included, are skipped so that this loop never makes one wait for another
    // or for itself.
    for (const auto& touch : touches) {
        for (const auto& weak : touch->gestureRecognizers) {
            auto other = weak.lock();
            const bool directional = std::dynamic_pointer_cast<UIPanGestureRecognizer>(other) ||
                                     std::dynamic_pointer_cast<UISwipeGestureRecognizer>(other);
            if (directional && !std::dynamic_pointer_cast<UIScreenEdgePanGestureRecognizer>(other))
                other->requireGestureRecognizerToFail(self);
        }
    }
}

void UIScreenEdgePanGestureRecognizer::touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    if (state() == UIGestureRecognizerStatePossible && !isWaiting() && !touches.empty()) {
        const CGPoint at = touches.front()->windowLocation;
        const CGFloat dx = at.x - origin_.x, dy = at.y - origin_.y;
        if (std::hypot(dx, dy) >= kHysteresis) {
            const bool sideways = edge_ == kEdgeLeft || edge_ == kEdgeRight;
            // Signed so that movement inward from the edge is positive.
            const CGFloat along = edge_ == kEdgeLeft ? dx : edge_ == kEdgeRight ? -dx : edge_ == kEdgeTop ? dy : -dy;
            const CGFloat across = std::abs(sideways ? dy : dx);
            // Once past the hysteresis, a left-edge drag of dx 12, dy 5 goes on to the pan, while
            // dx 5, dy 12 fails; equal parts pass.
            if (along <= 0 || along < across) {
                UIGestureRecognizer::touchesMoved(touches, event);
                return setState(UIGestureRecognizerStateFailed);
            }
        }
    }
    UIPanGestureRecognizer::touchesMoved(touches, event);
}

namespace nw {

bool interactivePopAllowed(UINavigationController& navigation)
{
    auto gesture = navigation.interactivePopGestureRecognizer();
    if (navigation.viewControllers().size() < 2 || !gesture || !gesture->enabled()) return false;
    // Asked last, so the delegate is not consulted when there is nothing to pop; no delegate means
    // yes.
    auto d = gesture->delegate.lock();
    return !d || d->gestureRecognizerShouldBegin(*gesture);
}

}  // namespace nw
