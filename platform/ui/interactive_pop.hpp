#pragma once
// The phone's own way back out of a navigation stack.
//
// A navigation controller's interactivePopGestureRecognizer() is a screen-edge pan on its view: a
// drag from the left edge of the screen pops the top controller. The top screen follows the
// finger (the screen under it is not drawn meanwhile); let go past half the width, or with a flick
// to the right, and it pops, anywhere else and it stays. On a first screen (nothing to pop) it fails at once, so
// the screen keeps its drags. A screen turns it off with setEnabled(false); a delegate set on the
// recogniser is asked before it begins. The window's back key goes the same way back
// (ScreenInput::goBack).
#include <memory>

#include "platform/ui/gesture_recognizer.hpp"

class UINavigationController;

// A pan that starts at an edge of the screen (the window): the touch must begin within kEdgeWidth
// points of one of `edges` (UIRectEdge bits) and move away from that edge, more along than across,
// before it begins; anything else fails it. While it has not failed, the other pans and swipes of
// its touch wait for it, so that a drag from its edge is its own and a list or a pager under the
// edge does not move with it.
class UIScreenEdgePanGestureRecognizer : public UIPanGestureRecognizer {
public:
    static constexpr CGFloat kEdgeWidth = 20;
    unsigned edges = 0;

    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

private:
    unsigned edge_ = 0;  // the edge the touch began at
    CGPoint origin_{};
};

namespace nw {

// Whether the phone's back may pop `navigation` now: a controller under the top one, its edge
// gesture on, and the gesture's delegate, if any, agreeing.
bool interactivePopAllowed(UINavigationController& navigation);

}  // namespace nw
