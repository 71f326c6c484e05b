#pragma once
// The modal card kit: a caller's own view shown in the middle of the key window over a dimmed
// cover. A touch on the cover dismisses the card only when the caller allows it; the caller
// dismisses it with a completion that runs once the card has faded out (0.2 s on the clock).
// Main thread only.
#include <functional>
#include <memory>

#include "platform/ui/view.hpp"

namespace nw {

class ModalCard : public UIView {
public:
    static constexpr double kFadeDuration = 0.2;

    // Puts `content` (its size kept, centred) over a cover the size of the key window and fades
    // both in. Null when there is no key window.
    static std::shared_ptr<ModalCard> show(const std::shared_ptr<UIView>& content, bool dismissOnBackgroundTouch);

    // Fades out, leaves the window, then runs the completion; a second call does nothing.
    void dismiss(std::function<void()> completion = {});

    std::shared_ptr<UIView> content() const { return content_; }
    bool dismissOnBackgroundTouch() const { return dismissOnBackgroundTouch_; }
    bool dismissing() const { return dismissing_; }

    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

private:
    std::shared_ptr<UIView> content_;
    bool dismissOnBackgroundTouch_ = false;
    bool dismissing_ = false;
};

}  // namespace nw
