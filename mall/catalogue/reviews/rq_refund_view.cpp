/*
 * Builds a dimmed overlay with a white card, and moves the card in and out. make() only assembles
 * the views, with the card at its resting place. The caller puts the overlay on screen and then
 * calls showRefundView(). The button starts hiddenRefundView(), which slides the card away and
 * leaves the removal to a timer.
 */
#include "mall/catalogue/reviews/rq_refund_view.hpp"

#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/label.hpp"
#include "ui-kit/alerts/confirm_cards.hpp"

using namespace nw::mall;

namespace {
// kRemoveAfter has to stay longer than kSlide: the overlay leaves its superview 0.1 seconds after
// the card has finished sliding out. A shorter delay would cut the animation off.
constexpr CGFloat kCardHeight = 155, kSlide = 0.5, kRemoveAfter = 0.6;
}  // namespace

std::shared_ptr<RQRefundView> RQRefundView::make(CGRect frame, const std::string& title)
{
    auto notice = UIView::make<RQRefundView>(frame);
    notice->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
    const CGFloat w = screenW(), cardWidth = w - 60;
    notice->bgView = UIView::make(CGRectMake(30, nw::confirmCardTop(), cardWidth, kCardHeight));
    notice->bgView->setBackgroundColor(UIColor::whiteColor());
    notice->bgView->layer()->cornerRadius = 5;
    notice->bgView->setClipsToBounds(true);
    const CGFloat fontSize = plusSize(20, 18);
    auto message = Unit::createLable(CGRectMake(20, 15, cardWidth - 40, 60), title, fontSize);
    notice->bgView->addSubview(message);
    notice->btnSure = UIButton::buttonWithType(UIButtonTypeCustom);
    // The card height follows from these numbers: the message ends at 15 + 60 = 75, the button
    // runs from 95 to 140, and 15 points stay free below it. A quarter of the width on either side
    // centres the button.
    notice->btnSure->setFrame(CGRectMake(cardWidth / 4, CGRectGetMaxY(message->frame()) + 20, cardWidth / 2, 45));
    notice->btnSure->setTitle("我知道了", UIControlStateNormal);
    notice->btnSure->setTitleColor(hex(kGreyText), UIControlStateNormal);
    notice->btnSure->titleLabel()->font = UIFont::systemFontOfSize(fontSize);
    notice->btnSure->layer()->borderWidth = 1;
    notice->btnSure->layer()->borderColor = hex(kPageGrey);
    notice->btnSure->layer()->cornerRadius = 4;
    onTouchUp(notice->btnSure, notice,
              "hiddenRefundView:", [](RQRefundView& self, const auto&) { self.hiddenRefundView(); });
    notice->bgView->addSubview(notice->btnSure);
    notice->addSubview(notice->bgView);
    return notice;
}

// The start position is set before the animation block opens, so the card jumps there at once and
// only the move to `toTop` is animated.
void RQRefundView::slide(CGFloat fromTop, CGFloat toTop)
{
    CGRect card = bgView->frame();
    card.origin.y = fromTop;
    bgView->setFrame(card);
    card.origin.y = toTop;
    UIView::beginAnimations("View Flip");
    UIView::setAnimationDuration(kSlide);
    UIView::setAnimationCurve(UIViewAnimationCurveEaseOut);
    bgView->setFrame(card);
    UIView::commitAnimations();
}

void RQRefundView::showRefundView() { slide(frame().size.height, nw::confirmCardTop()); }

void RQRefundView::hiddenRefundView()
{
    slide(nw::confirmCardTop(), frame().size.height);
    // The timer holds the view weakly, so a view released in the meantime is not kept alive for
    // the removal.
    std::weak_ptr<RQRefundView> weak = std::static_pointer_cast<RQRefundView>(shared_from_this());
    nw::RunLoop::main().schedule(kRemoveAfter, nw::weakCall(weak, &RQRefundView::removeView));
}

void RQRefundView::removeView() { removeFromSuperview(); }
