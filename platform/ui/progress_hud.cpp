/*
 * A HUD's life runs from show, which fades it in, through hide, which marks it as hiding and fades
 * it out, to finishHiding, which takes it down and reports. The static helpers keep no registry:
 * they scan the covered view's subviews for HUDs. layoutSubviews works out the box and indicator
 * frames and drawRect paints from those stored frames, so a change of text or geometry needs a
 * layout pass before it shows. One delayed hide at most is pending, held in delayed_.
 */
#include "platform/core/weak_call.hpp"
#include "platform/ui/progress_hud.hpp"

#include <algorithm>
#include <numbers>

#include "platform/graphics/bezier_path.hpp"
#include "platform/graphics/context.hpp"

namespace nw {

std::shared_ptr<ProgressHud> ProgressHud::showHUDAddedTo(const std::shared_ptr<UIView>& view, bool animated)
{
    // Without a view there is nothing to cover and the caller gets null.
    if (!view) return nullptr;
    auto hud = UIView::make<ProgressHud>(view->bounds());
    view->addSubview(hud);
    hud->show(animated);
    return hud;
}

std::vector<std::shared_ptr<ProgressHud>> ProgressHud::allHUDsForView(const std::shared_ptr<UIView>& view)
{
    // HUDs that are already fading out are included; callers that care check hiding_ themselves.
    std::vector<std::shared_ptr<ProgressHud>> out;
    if (!view) return out;
    for (auto& sub : view->subviews())
        if (auto hud = std::dynamic_pointer_cast<ProgressHud>(sub)) out.push_back(hud);
    return out;
}

std::shared_ptr<ProgressHud> ProgressHud::HUDForView(const std::shared_ptr<UIView>& view)
{
    auto all = allHUDsForView(view);
    // Searched from the end: with HUDs A then B in the view and B already fading, this returns A.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (!(*it)->hiding_) return *it;
    return nullptr;
}

bool ProgressHud::hideHUDForView(const std::shared_ptr<UIView>& view, bool animated)
{
    auto hud = HUDForView(view);
    if (!hud) return false;
    // Overrides the caller's own setting, so a HUD hidden through its view does leave it.
    hud->removeFromSuperViewOnHide = true;
    hud->hide(animated);
    return true;
}

std::size_t ProgressHud::hideAllHUDsForView(const std::shared_ptr<UIView>& view, bool animated)
{
    std::size_t count = 0;
    // Walks a separate vector, because an unanimated hide removes the HUD from the view's subviews
    // during the loop.
    for (auto& hud : allHUDsForView(view)) {
        if (hud->hiding_) continue;
        hud->removeFromSuperViewOnHide = true;
        hud->hide(animated);
        ++count;
    }
    return count;
}

void ProgressHud::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    opaque = false;
    setBackgroundColor(UIColor::clearColor());
    autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    label_ = UIView::make<UILabel>();
    label_->font = UIFont::boldSystemFontOfSize(16);
    label_->textColor = UIColor::whiteColor();
    label_->textAlignment = NSTextAlignmentCenter;
    detailsLabel_ = UIView::make<UILabel>();
    detailsLabel_->font = UIFont::boldSystemFontOfSize(12);
    detailsLabel_->textColor = UIColor::whiteColor();
    detailsLabel_->textAlignment = NSTextAlignmentCenter;
    detailsLabel_->numberOfLines = 0;
    indicator_ = UIActivityIndicatorView::withStyle(UIActivityIndicatorViewStyleWhiteLarge);
    indicator_->startAnimating();
    addSubview(indicator_);
    addSubview(label_);
    addSubview(detailsLabel_);
    // Starts transparent, so a HUD stays unseen until show raises its alpha.
    setAlpha(0);
}

void ProgressHud::drawRect(CGRect)
{
    CGContextRef c = UIGraphicsGetCurrentContext();
    if (!c) return;
    if (dimBackground) {
        c->setFillColor(UIColor::colorWithWhite(0, 0.5));
        c->fillRect(bounds());
    }
    // The box is empty until the first layout; then only the dimming, if any, is drawn.
    if (bezel_.size.width <= 0 || bezel_.size.height <= 0) return;
    c->beginPath();
    c->addPath(UIBezierPath::bezierPathWithRoundedRect(bezel_, cornerRadius)->CGPath());
    c->setFillColor(color.value_or(UIColor::colorWithWhite(0, 0.8)));
    c->fillPath();
    if (mode != ProgressHudMode::Determinate && mode != ProgressHudMode::AnnularDeterminate) return;
    // The progress round: a pie inside a circle, or a ring over a faint one.
    const CGRect box = CGRectInset(indicatorFrame_, 2, 2);
    const CGPoint centre{CGRectGetMidX(box), CGRectGetMidY(box)};
    const CGFloat radius = std::min(box.size.width, box.size.height) / 2;
    // The sweep starts at twelve o'clock: progress 0.25 ends at angle 0, progress 1 at 3π/2.
    // Clamping keeps a value outside 0 to 1 from drawing more than one turn.
    const double start = -std::numbers::pi / 2, end = start + 2 * std::numbers::pi * std::clamp(progress, 0.0f, 1.0f);
    c->setLineWidth(2);
    c->setStrokeColor(UIColor::whiteColor());
    if (mode == ProgressHudMode::AnnularDeterminate) {
        c->setStrokeColor(UIColor::colorWithWhite(1, 0.1));
        c->strokeEllipseInRect(CGRectInset(box, 1, 1));
        c->setStrokeColor(UIColor::whiteColor());
        c->setLineCap(kCGLineCapRound);
        c->beginPath();
        // Follows the faint ring's line: a 37-point frame gives a 33-point box, radius 16.5, and
        // both lie at 15.5.
        c->addArc(centre.x, centre.y, radius - 1, start, end, 0);
        c->strokePath();
        return;
    }
    c->strokeEllipseInRect(CGRectInset(box, 1, 1));
    c->setFillColor(UIColor::whiteColor());
    c->beginPath();
    c->moveToPoint(centre.x, centre.y);
    // Starting from the centre makes the arc a wedge. The radius of 13.5 leaves a 1-point gap
    // inside the 2-point circle line at 15.5.
    c->addArc(centre.x, centre.y, radius - 3, start, end, 0);
    c->closePath();
    c->fillPath();
}

void ProgressHud::setCustomView(const std::shared_ptr<UIView>& view)
{
    if (customView_) customView_->removeFromSuperview();
    // Null just clears the old view. Layout decides whether the new one is visible, by the mode.
    customView_ = view;
    if (view) addSubview(view);
    setNeedsLayout();
}

void ProgressHud::show(bool animated)
{
    hiding_ = false;
    if (delayed_) {
        nw::RunLoop::main().cancel(delayed_);
        delayed_ = 0;
    }
    setNeedsLayout();
    if (animated) UIView::animateWithDuration(kFadeDuration, [self = sharedView()] { self->setAlpha(1); });
    else setAlpha(1);
}

void ProgressHud::hide(bool animated)
{
    // hiding_ stays set until the next show, so repeated hides do not run the completion twice.
    if (hiding_) return;
    hiding_ = true;
    if (delayed_) {
        nw::RunLoop::main().cancel(delayed_);
        delayed_ = 0;
    }
    // Unanimated, the completion block and the delegate run before this call returns.
    if (!animated) return finishHiding();
    std::weak_ptr<ProgressHud> weak = sharedAs<ProgressHud>();
    UIView::animateWithDuration(kFadeDuration, nw::weakCall(weak, &ProgressHud::setAlpha, 0.02),
                                nw::weakCall(weak, &ProgressHud::finishHiding));
}

void ProgressHud::hide(bool animated, double afterDelay)
{
    // A new delay replaces the old one: hide after 2 and then after 5 leaves only the second.
    if (delayed_) nw::RunLoop::main().cancel(delayed_);
    std::weak_ptr<ProgressHud> weak = sharedAs<ProgressHud>();
    delayed_ = nw::RunLoop::main().schedule(afterDelay, [weak, animated] {
        if (auto self = weak.lock()) {
            // This entry has fired, so its id is cleared before hide would try to cancel it.
            self->delayed_ = 0;
            self->hide(animated);
        }
    });
}

void ProgressHud::finishHiding()
{
    // Leaving the superview may drop the last reference to the HUD; this one keeps it alive for
    // the callbacks below.
    auto keep = sharedAs<ProgressHud>();
    setAlpha(0);
    if (removeFromSuperViewOnHide) removeFromSuperview();
    if (completionBlock) {
        // Moved out first, so it runs once and may itself set a new completionBlock.
        auto block = std::move(completionBlock);
        completionBlock = nullptr;
        block();
    }
    if (auto d = delegate.lock()) d->hudWasHidden(*this);
}

void ProgressHud::layoutSubviews()
{
    UIView::layoutSubviews();
    if (auto parent = superview()) setFrame(parent->bounds());
    CGRect b = bounds();
    // Leaves two margins on each side, one outside the box and one within: 320 wide with margin 20
    // gives 240.
    CGFloat maxWidth = std::max<CGFloat>(0, b.size.width - 4 * margin);
    bool indicator = mode != ProgressHudMode::Text;
    // CustomView mode without a view falls back to the 37-point square.
    CGSize indicatorSize = !indicator ? CGSizeZero
                           : mode == ProgressHudMode::CustomView && customView_ ? customView_->frame().size
                                                                                : CGSize{37, 37};
    CGSize labelSize = label_->text().empty() ? CGSizeZero : label_->sizeThatFits({maxWidth, 1e9});
    labelSize.width = std::min(labelSize.width, maxWidth);
    CGSize detailsSize = detailsLabel_->text().empty() ? CGSizeZero : detailsLabel_->sizeThatFits({maxWidth, 1e9});
    detailsSize.width = std::min(detailsSize.width, maxWidth);
    CGFloat padding = 4;
    CGFloat width = std::max({indicatorSize.width, labelSize.width, detailsSize.width}) + 2 * margin;
    CGFloat height = indicatorSize.height + labelSize.height + detailsSize.height + 2 * margin;
    // With a 37-point indicator, a 100 by 20 label and no details, the box is 140 by 101. A
    // 30-point label would give 77 wide, which the rule below raises to 101.
    if (indicatorSize.height > 0 && labelSize.height > 0) height += padding;
    if (detailsSize.height > 0) height += padding;
    width = std::max(width, height);  // never narrower than tall
    bezel_ = {(b.size.width - width) / 2 + xOffset, (b.size.height - height) / 2 + yOffset, width, height};
    CGFloat y = bezel_.origin.y + margin;
    indicatorFrame_ = {CGRectGetMidX(bezel_) - indicatorSize.width / 2, y, indicatorSize.width, indicatorSize.height};
    // The determinate modes hide the spinner and draw into the same frame in drawRect.
    indicator_->setHidden(mode != ProgressHudMode::Indeterminate);
    indicator_->setCenter({CGRectGetMidX(indicatorFrame_), CGRectGetMidY(indicatorFrame_)});
    setNeedsDisplay();
    if (customView_) {
        customView_->setHidden(mode != ProgressHudMode::CustomView);
        customView_->setFrame({CGRectGetMidX(bezel_) - indicatorSize.width / 2, y, indicatorSize.width, indicatorSize.height});
    }
    // These gaps must match the ones added to height above, or the labels drift out of the box.
    y += indicatorSize.height + (indicatorSize.height > 0 && labelSize.height > 0 ? padding : 0);
    label_->setFrame({CGRectGetMidX(bezel_) - labelSize.width / 2, y, labelSize.width, labelSize.height});
    y += labelSize.height + (detailsSize.height > 0 ? padding : 0);
    detailsLabel_->setFrame({CGRectGetMidX(bezel_) - detailsSize.width / 2, y, detailsSize.width, detailsSize.height});
}

}  // namespace nw
