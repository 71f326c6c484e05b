/*
 * Runs a minutes-and-seconds countdown in two labels, and a round skip button whose ring is filled
 * by a layer animation. For the countdown, setTimestamp starts a repeating timer, each tick lowers
 * the count and rewrites the labels, and the tick that reaches zero stops the timer and runs the
 * stop block. In the skip button, setLineWidth builds the disc and the ring that the title and
 * colour setters and startWithProgress then work on. The ring's completion and the tap handler
 * share finished_, so whichever comes first in a run shuts the other out.
 */
#include "ui-kit/controls/countdown_views.hpp"

#include <cmath>
#include <cstdio>
#include <mutex>
#include <numbers>

#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/gesture_recognizer.hpp"

namespace {

// A countdown's centred label in `slot`, made and added to `view` on first use.
std::shared_ptr<UILabel> centredCountdownLabel(UIView& view, std::shared_ptr<UILabel>& slot)
{
    if (!slot) {
        slot = UIView::make<UILabel>();
        slot->textAlignment = NSTextAlignmentCenter;
        view.addSubview(slot);
    }
    return slot;
}

}  // namespace

// ---- CZCountDownView

std::shared_ptr<CZCountDownView> CZCountDownView::cz_countDown() { return UIView::make<CZCountDownView>(); }

std::shared_ptr<CZCountDownView> CZCountDownView::cz_shareCountDown()
{
    // One view for the whole process: its callers share a single count and a single stop block, so
    // starting a count in one place replaces the count of another.
    static std::once_flag once;
    static std::shared_ptr<CZCountDownView> shared;
    std::call_once(once, [] { shared = UIView::make<CZCountDownView>(); });
    return shared;
}

std::shared_ptr<UILabel> CZCountDownView::minuesLabel() { return centredCountdownLabel(*this, minuesLabel_); }

std::shared_ptr<UILabel> CZCountDownView::secondsLabel() { return centredCountdownLabel(*this, secondsLabel_); }

std::vector<std::shared_ptr<UILabel>>& CZCountDownView::separateLabelArrM()
{
    if (!separateLabelArrM_) {
        // Laid out but never shown: the colon is part of the minutes text.
        auto colon = UIView::make<UILabel>();
        colon->textAlignment = NSTextAlignmentCenter;
        colon->setText(":");
        separateLabelArrM_.emplace(1, colon);
    }
    return *separateLabelArrM_;
}

void CZCountDownView::setBackgroundImageName(const std::string& name)
{
    backgroundImageName_ = name;
    backgroundImageView_ = UIView::make<UIImageView>(bounds());
    backgroundImageView_->setImage(UIImage::imageNamed(name));
}

void CZCountDownView::setTimestamp(std::int64_t seconds)
{
    // A count already running is stopped first, so that two timers never count down together.
    stop();
    timestamp_ = seconds;
    // The stop block runs inside this call, so it has to be set before the timestamp.
    if (seconds <= 0) {
        timestamp_ = 0;
        show(0);
        if (timerStopBlock) timerStopBlock();
        return;
    }
    std::weak_ptr<CZCountDownView> weak = std::static_pointer_cast<CZCountDownView>(sharedView());
    auto timer =
        NSTimer::timerWithTimeInterval(1.0, sharedView(), nw::weakCall(weak, &CZCountDownView::tick), nullptr, true);
    // In the common modes the timer goes on firing while the user drags a scroll view.
    timer->addToRunLoop(nw::RunLoopMode::Common);
    // Held weakly here; the run loop is what keeps the timer alive, until stop() invalidates it.
    timer_ = timer;
}

void CZCountDownView::stop()
{
    // With no count running there is nothing to lock, so a repeated stop does no harm.
    if (auto running = timer_.lock()) running->invalidate();
    timer_.reset();
}

void CZCountDownView::tick()
{
    // Lowered before it is shown: a count set to 90 first writes 01 and 29, one second after the
    // start.
    timestamp_ -= 1;
    show(timestamp_);
    if (timestamp_ == 0) {
        // Stopping comes before the block, so that the block can start a new count with
        // setTimestamp; in the other order that new timer would be stopped at once.
        stop();
        if (timerStopBlock) timerStopBlock();
    }
}

void CZCountDownView::show(std::int64_t seconds)
{
    // Whole days and hours are dropped, so only the part within the hour shows: 3725 leaves 125,
    // written as 02 and 05.
    std::int64_t rest = (seconds % 86400) % 3600;
    std::int64_t minutes = rest / 60, secs = rest % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld :", static_cast<long long>(minutes));
    minuesLabel()->setText(text);
    std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(secs));
    secondsLabel()->setText(text);
    // Set at each update, so a font given to these labels from outside lasts only until the next
    // one.
    minuesLabel()->font = UIFont::systemFontOfSize(10);
    secondsLabel()->font = UIFont::systemFontOfSize(10);
}

void CZCountDownView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGFloat W = frame().size.width, H = frame().size.height, w = W * 0.5;
    minuesLabel()->setFrame(CGRectMake(15, 0, w, H));
    secondsLabel()->setFrame(CGRectMake(w + 10, 0, w, H));
    auto& colons = separateLabelArrM();
    for (std::size_t i = 0; i < colons.size(); ++i)
        colons[i]->setFrame(CGRectMake((w - 1) * static_cast<CGFloat>(i + 1), 0, 5, H));
}

// ---- QJLoadView

void QJLoadView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::clearColor());
    // Has to precede setLineWidth below, which takes the ring's centre and radius from it.
    radius = frame.size.height * 0.5;
    layer()->cornerRadius = radius;
    setClipsToBounds(true);
    setLineWidth(5);
    duration = 3.0;
    unexpected = true;
    std::weak_ptr<QJLoadView> weak = std::static_pointer_cast<QJLoadView>(sharedView());
    addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &QJLoadView::tapped)));
}

void QJLoadView::setLineWidth(double width)
{
    lineWidth_ = width;
    CGFloat fw = frame().size.width;
    // A width larger than the view is drawn as the radius, while lineWidth_ keeps the value asked
    // for.
    if (width > fw) width = radius;
    if (!lineColor_) lineColor_ = UIColor::redColor();
    // Zero leaves a disc and ring built earlier as they are.
    if (width == 0) return;

    // A new width replaces the disc and ring built before.
    if (auto old = lblTitle()) old->removeFromSuperview();
    if (auto old = shapeLayer()) old->removeFromSuperlayer();

    // The disc is inset by half the line width on each side: a view 40 wide with a line of 5 gets
    // a disc 35 across at 2.5, with a corner radius of 17.5.
    auto label = UIView::make<UILabel>(CGRectMake(width / 2, width / 2, fw - width, fw - width));
    // A rebuilt disc starts from these defaults, so title, font and title colours have to be set
    // again after a change of width. The ring's colour survives in lineColor_.
    label->setText("跳过");
    label->font = UIFont::systemFontOfSize(13);
    label->textColor = UIColor::whiteColor();
    label->setBackgroundColor(UIColor::blackColor());
    label->layer()->cornerRadius = (fw - width) / 2;
    label->setClipsToBounds(true);
    label->textAlignment = NSTextAlignmentCenter;
    addSubview(label);
    lblTitle_ = label;

    auto ring = CAShapeLayer::layer();
    ring->setFrame(CGRectMake(0, 0, radius, radius));
    CGPath path;
    // Starts at twelve o'clock and spans 2.5 pi, a turn and a quarter. The circle is therefore
    // closed at a stroke end of 0.8, which is what startWithProgress reaches for progress 1 when
    // unexpected is on.
    path.arc({radius, radius}, radius, -std::numbers::pi / 2, 2 * std::numbers::pi, true);
    ring->path = path;
    ring->fillColor = UIColor::clearColor();
    ring->strokeColor = lineColor_;
    ring->lineWidth = width;
    ring->strokeStart = 0;
    // Nothing of the ring shows until an animation moves the stroke end.
    ring->strokeEnd = 0;
    layer()->addSublayer(ring);
    shapeLayer_ = ring;
}

void QJLoadView::setLineColor(const UIColor& color)
{
    lineColor_ = color;
    if (auto ring = shapeLayer()) ring->strokeColor = color;
}

void QJLoadView::setTitle(const std::string& title)
{
    if (auto label = lblTitle()) label->setText(title);
}

void QJLoadView::setTitleColor(const UIColor& color)
{
    if (auto label = lblTitle()) label->textColor = color;
}

void QJLoadView::setTitleFont(const UIFont& font)
{
    if (auto label = lblTitle()) label->font = font;
}

void QJLoadView::setTitleBackgroundColor(const UIColor& color)
{
    if (auto label = lblTitle()) label->setBackgroundColor(color);
}

void QJLoadView::startWithProgress(double progress, std::function<void()> completion)
{
    auto ring = shapeLayer();
    // Without a ring nothing starts, and the completion block is not called either.
    if (!ring) return;
    progress = std::min(progress, 1.0);
    // Opens a new run, so the button can be started again after a tap or a finished ring.
    finished_ = false;
    std::weak_ptr<QJLoadView> weak = std::static_pointer_cast<QJLoadView>(sharedView());
    CATransaction::begin();
    // Set before the animation is added, because a transaction's completion block covers the
    // animations added after it. It does nothing if a tap has ended the run or the view is gone.
    CATransaction::setCompletionBlock([weak, completion = std::move(completion)] {
        auto self = weak.lock();
        if (!self || self->finished_) return;
        self->finished_ = true;
        if (completion) completion();
    });
    auto animation = CABasicAnimation::animationWithKeyPath("strokeEnd");
    animation->duration = duration;
    animation->fromValue = 0.0;
    animation->toValue = unexpected ? progress / 1.25 : progress;
    animation->timingFunction = kCAMediaTimingFunctionLinear;
    // The layer's own strokeEnd stays 0, so the finished animation is kept in place; otherwise the
    // ring would jump back to empty.
    animation->fillMode = kCAFillModeBoth;
    animation->removedOnCompletion = false;
    ring->addAnimation(animation, "strokeEnd");
    CATransaction::commit();
}

void QJLoadView::tapped()
{
    auto listener = delegate.lock();
    // A tap with no delegate does not end the run, so the completion block can still fire.
    if (!listener || finished_) return;
    finished_ = true;
    listener->loadViewDidClick();
}
