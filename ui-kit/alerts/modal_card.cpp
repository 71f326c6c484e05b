/*
 * Covers the key window with a dimmed view that holds the caller's content in its centre. The
 * cover is the card itself, so fading its alpha fades the content too, and a touch that ends
 * outside the content can lead to dismiss. Once dismissing has begun it cannot be undone or
 * restarted on the same card.
 */
#include "ui-kit/alerts/modal_card.hpp"

#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"

namespace nw {
namespace {

constexpr CGFloat kModalCardDim = 0.4;

}  // namespace

std::shared_ptr<ModalCard> ModalCard::show(const std::shared_ptr<UIView>& content, bool dismissOnBackgroundTouch)
{
    auto window = UIWindow::keyWindow();
    if (!window || !content) return nullptr;
    auto card = UIView::make<ModalCard>(window->bounds());
    card->content_ = content;
    card->dismissOnBackgroundTouch_ = dismissOnBackgroundTouch;
    card->setBackgroundColor(UIColor::colorWithWhite(0, kModalCardDim));
    CGRect frame = content->frame();
    // Equal margins on both sides: a 200-point wide content in a 320-point window starts at x 60.
    frame.origin = {(card->bounds().size.width - frame.size.width) / 2,
                    (card->bounds().size.height - frame.size.height) / 2};
    content->setFrame(frame);
    card->addSubview(content);
    // The card goes into the window already transparent, so the fade starts from nothing instead
    // of flashing at full strength.
    card->setAlpha(0);
    window->addSubview(card);
    UIView::animateWithDuration(kFadeDuration, [card] { card->setAlpha(1); });
    return card;
}

void ModalCard::dismiss(std::function<void()> completion)
{
    if (dismissing_) return;
    // Set before the fade starts, so a further touch or call during the 0.2 s returns early; the
    // completion passed to that later call is dropped.
    dismissing_ = true;
    auto self = std::static_pointer_cast<ModalCard>(shared_from_this());
    UIView::animateWithDuration(
        kFadeDuration, [self] { self->setAlpha(0); },
        [self, completion = std::move(completion)](bool) {
            self->removeFromSuperview();
            if (completion) completion();
        });
}

void ModalCard::touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    // Touches on the content reach the content's own controls first; what comes here fell on the
    // cover (or on the content's plain background).
    if (dismissOnBackgroundTouch_ && !touches.empty()) {
        auto touch = *touches.begin();
        // The point is taken in the content's own coordinates, so the test rectangle starts at 0,
        // 0: for a 200 x 100 content, a touch at 250, 50 is outside and dismisses.
        CGPoint point = touch->locationInView(content_);
        CGRect inside{{0, 0}, content_->bounds().size};
        if (!CGRectContainsPoint(inside, point)) dismiss();
    }
    UIView::touchesEnded(touches, event);
}

}  // namespace nw
