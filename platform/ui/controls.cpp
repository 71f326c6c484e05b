/*
 * Implements the value controls, the indicators and the pickers: how each is drawn, laid out and
 * driven by touch. Controls that track touches do so through the hooks of UIControl, change their
 * value there and then send value-changed, while setters called from code stay silent. The picker
 * view works differently: it handles raw touches, rebuilds its row views on each layout pass and
 * reports to a delegate. Stored values and indexes are brought into range on the way in, so
 * drawing and layout can rely on them.
 */
#include "platform/ui/controls.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/run_loop.hpp"
#include "platform/graphics/bezier_path.hpp"
#include "platform/graphics/context.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/animation.hpp"

namespace {

// UIControl calls endTracking wherever the finger lifts, so a control that acts on a tap has to
// test the place itself.
bool liftedInside(UIView& view, const std::shared_ptr<UITouch>& touch)
{
    return CGRectContainsPoint(view.bounds(), touch->locationInView(view.sharedView()));
}

}  // namespace

// ---- switch

void UISwitch::initWithFrame(CGRect frame)
{
    // Keeps the origin but ignores the size asked for.
    UIControl::initWithFrame({frame.origin, {51, 31}});
}

// The second argument is ignored: the new state simply shows at the next draw.
void UISwitch::setOn(bool on, bool)
{
    on_ = on;
    setNeedsDisplay();
}

namespace {

// A capsule filling the rectangle (its ends half circles).
void addCapsule(CGContextRef context, CGRect r)
{
    // The half circles are centred one radius in from each end, and the straight edges come from
    // joining the arcs and closing the path. For 51 by 31 the radius is 15.5 and the centres lie
    // at x = 15.5 and 35.5.
    const CGFloat radius = r.size.height / 2;
    CGContextBeginPath(context);
    CGContextAddArc(context, r.origin.x + radius, r.origin.y + radius, radius, std::numbers::pi / 2,
                    3 * std::numbers::pi / 2, 0);
    CGContextAddArc(context, CGRectGetMaxX(r) - radius, r.origin.y + radius, radius, -std::numbers::pi / 2,
                    std::numbers::pi / 2, 0);
    CGContextClosePath(context);
}

}  // namespace

void UISwitch::drawRect(CGRect)
{
    CGContextRef context = UIGraphicsGetCurrentContext();
    if (!context) return;
    const CGRect b = bounds();
    // An image for the current state replaces the whole drawing, centred at its own size and not
    // scaled. The two states are separate, so one may use an image while the other is drawn below.
    if (const auto& picture = on_ ? onImage : offImage) {
        const CGSize size = picture->size();
        picture->drawInRect(CGRectMake(b.origin.x + (b.size.width - size.width) / 2,
                                       b.origin.y + (b.size.height - size.height) / 2, size.width, size.height));
        return;
    }
    const UIColor edge = UIColor::colorWithWhite(0.85, 1);
    CGContextSetFillColorWithColor(context,
                                   on_ ? onTintColor.value_or(UIColor::colorWithRed(0.3, 0.85, 0.39, 1)) : edge);
    addCapsule(context, b);
    CGContextFillPath(context);
    // When off, a white capsule 1.5 points smaller on each side covers the first one, whose colour
    // then shows as a border.
    if (!on_) {
        CGContextSetFillColorWithColor(context, UIColor::whiteColor());
        addCapsule(context, CGRectInset(b, 1.5, 1.5));
        CGContextFillPath(context);
    }
    // The knob keeps 2 points from the edges. At 51 by 31 it is 27 wide and starts at x = 2 when
    // off and at 51 - 27 - 2 = 22 when on.
    const CGFloat thumb = b.size.height - 4;
    const CGRect knob = CGRectMake(on_ ? CGRectGetMaxX(b) - thumb - 2 : b.origin.x + 2, b.origin.y + 2, thumb, thumb);
    CGContextSetFillColorWithColor(context, edge);
    CGContextFillEllipseInRect(context, knob);
    CGContextSetFillColorWithColor(context, thumbTintColor.value_or(UIColor::whiteColor()));
    CGContextFillEllipseInRect(context, CGRectInset(knob, 0.5, 0.5));
}

void UISwitch::endTracking(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>&)
{
    if (!liftedInside(*this, touch)) return;
    setOn(!on_);
    sendActionsForControlEvents(UIControlEventValueChanged);
}

// ---- slider

void UISlider::initWithFrame(CGRect frame)
{
    UIControl::initWithFrame(frame);
}

void UISlider::setValue(float value, bool)
{
    // The limits are put in order first because std::clamp is undefined when the low bound exceeds
    // the high one. Limits given as 10 and 0 therefore clamp to the range 0 to 10.
    value_ = std::clamp(value, std::min(minimumValue, maximumValue), std::max(minimumValue, maximumValue));
    setNeedsLayout();
    setNeedsDisplay();
}

void UISlider::setThumbImage(std::shared_ptr<UIImage> image, unsigned state) { thumbs_[state] = std::move(image); }

std::shared_ptr<UIImage> UISlider::thumbImageForState(unsigned state) const
{
    auto it = thumbs_.find(state);
    // A state that has an entry wins even if the image stored there is null; only a state without
    // an entry falls back to the normal one.
    if (it != thumbs_.end()) return it->second;
    it = thumbs_.find(UIControlStateNormal);
    return it == thumbs_.end() ? nullptr : it->second;
}

CGRect UISlider::trackRectForBounds(CGRect b) const
{
    return {{b.origin.x, b.origin.y + (b.size.height - 2) / 2}, {b.size.width, 2}};
}

CGRect UISlider::thumbRectForBounds(CGRect b, CGRect track, float value) const
{
    CGSize thumb = nw::imageSize(currentThumbImage());
    // A zero size means there is no image to measure, so the drawn thumb's size is used.
    if (thumb == CGSizeZero) thumb = {kThumbSize, kThumbSize};
    float span = maximumValue - minimumValue;
    // Equal limits would divide by zero; the thumb then rests at the left end.
    CGFloat f = span != 0 ? (value - minimumValue) / span : 0;
    // The thumb travels the track's width less its own, so it stays within the track's ends. With
    // a track 200 wide from 0, a thumb 30 wide and f = 0.25, x is 0.25 * 170 = 42.5 and the centre
    // is 57.5.
    CGFloat x = track.origin.x + f * (track.size.width - thumb.width);
    return {{x, b.origin.y + (b.size.height - thumb.height) / 2}, thumb};
}

void UISlider::drawRect(CGRect)
{
    CGContextRef context = UIGraphicsGetCurrentContext();
    if (!context) return;
    const CGRect b = bounds();
    CGRect trackRect = trackRectForBounds(b);
    const CGRect thumb = thumbRectForBounds(b, trackRect, value_);
    // The track is drawn centred on the thumb's line whatever height its rectangle sits at.
    trackRect.origin.y = b.origin.y + (b.size.height - trackRect.size.height) / 2;
    // The colours meet at the middle of the thumb, which is drawn last and covers the join.
    const CGFloat split = CGRectGetMidX(thumb);
    CGContextSetFillColorWithColor(context, minimumTrackTintColor.value_or(UIColor::colorWithRed(0, 122 / 255.0, 1, 1)));
    CGContextFillRect(context, CGRectMake(trackRect.origin.x, trackRect.origin.y, split - trackRect.origin.x,
                                          trackRect.size.height));
    CGContextSetFillColorWithColor(context, maximumTrackTintColor.value_or(UIColor::colorWithWhite(0.8, 1)));
    CGContextFillRect(context, CGRectMake(split, trackRect.origin.y, CGRectGetMaxX(trackRect) - split,
                                          trackRect.size.height));
    if (auto image = currentThumbImage()) {
        image->drawInRect(thumb);
        return;
    }
    CGContextSetFillColorWithColor(context, thumbTintColor.value_or(UIColor::colorWithWhite(0.85, 1)));
    CGContextFillEllipseInRect(context, thumb);
    CGContextSetFillColorWithColor(context, UIColor::whiteColor());
    CGContextFillEllipseInRect(context, CGRectInset(thumb, 1, 1));
}

void UISlider::track(const std::shared_ptr<UITouch>& touch, bool send)
{
    CGRect b = bounds();
    CGRect trackRect = trackRectForBounds(b);
    // Undoes thumbRectForBounds by taking the finger as the thumb's centre. With a track 200 wide
    // and a thumb 30 wide, a finger at 57.5 gives (57.5 - 15) / 170 = 0.25, and one within 15
    // points of either end clamps to 0 or 1.
    CGFloat thumbW = thumbRectForBounds(b, trackRect, value_).size.width;
    CGFloat span = trackRect.size.width - thumbW;
    CGPoint p = touch->locationInView(sharedView());
    // A track no wider than the thumb leaves no travel, so f is 0 instead of the result of a bad
    // division.
    CGFloat f = span > 0 ? std::clamp((p.x - trackRect.origin.x - thumbW / 2) / span, 0.0, 1.0) : 0;
    float old = value_;
    setValue(static_cast<float>(minimumValue + f * (maximumValue - minimumValue)));
    // Compares the stored value, after clamping and rounding to float, so a move that changes
    // nothing sends nothing.
    if (send && value_ != old) sendActionsForControlEvents(UIControlEventValueChanged);
}

bool UISlider::beginTracking(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>&)
{
    // With continuous off the value and the drawing still follow the finger; only the event waits
    // for endTracking.
    track(touch, continuous);
    return true;
}

bool UISlider::continueTracking(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>&)
{
    track(touch, continuous);
    return true;
}

void UISlider::endTracking(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>&)
{
    if (continuous) {
        track(touch, true);
    } else {
        // Sends one event without comparing values, because the earlier moves changed the value
        // silently and this last step may change nothing.
        track(touch, false);
        sendActionsForControlEvents(UIControlEventValueChanged);
    }
}

// ---- page control

void UIPageControl::setNumberOfPages(long pages)
{
    pages_ = std::max(0L, pages);
    // Must come before rebuild, whose restyle reads current_. Going from five pages to two moves
    // page 4 to page 1; with no pages the index rests at 0.
    current_ = std::clamp(current_, 0L, std::max(0L, pages_ - 1));
    rebuild();
}

void UIPageControl::setCurrentPage(long page)
{
    current_ = std::clamp(page, 0L, std::max(0L, pages_ - 1));
    restyle();
}

CGSize UIPageControl::sizeForNumberOfPages(long pages) const
{
    // There is one gap fewer than there are dots, so without this return a count of zero would
    // give a negative width.
    if (pages <= 0) return {0, 37};
    return {pages * kDotSize + (pages - 1) * kDotSpacing, 37};
}

void UIPageControl::rebuild()
{
    // Every subview counts as a dot, here and in restyle and layoutSubviews. One added from
    // outside would be removed, recoloured or moved with them.
    removeAllSubviews();
    for (long i = 0; i < pages_; ++i) {
        auto dot = UIView::make(CGRectMake(0, 0, kDotSize, kDotSize));
        dot->layer()->cornerRadius = kDotSize / 2;
        // Lets touches land on the control itself and not on a dot.
        dot->userInteractionEnabled = false;
        addSubview(dot);
    }
    restyle();
    setNeedsLayout();
}

void UIPageControl::restyle()
{
    const auto& dots = subviews();
    for (std::size_t i = 0; i < dots.size(); ++i) {
        bool current = static_cast<long>(i) == current_;
        auto colour = current ? currentPageIndicatorTintColor.value_or(UIColor::whiteColor())
                              : pageIndicatorTintColor.value_or(UIColor::colorWithWhite(1, 0.2));
        dots[i]->setBackgroundColor(colour);
    }
    // With the flag on this sets visibility both ways, so it overrides a setHidden made by the
    // caller.
    if (hidesForSinglePage) setHidden(pages_ <= 1);
}

void UIPageControl::layoutSubviews()
{
    CGSize total = sizeForNumberOfPages(pages_);
    CGRect b = bounds();
    // Centres the row of dots; if it is wider than the bounds, it sticks out equally on both
    // sides.
    CGFloat x = b.origin.x + (b.size.width - total.width) / 2;
    CGFloat y = b.origin.y + (b.size.height - kDotSize) / 2;
    for (auto& dot : subviews()) {
        dot->setFrame(CGRectMake(x, y, kDotSize, kDotSize));
        x += kDotSize + kDotSpacing;
    }
}

void UIPageControl::endTracking(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>&)
{
    if (!liftedInside(*this, touch) || pages_ == 0) return;
    CGPoint p = touch->locationInView(sharedView());
    // A tap in the left half goes back a page and one in the right half goes forward. A step past
    // either end is dropped without an event and doesn't wrap round.
    long next = p.x < CGRectGetMidX(bounds()) ? current_ - 1 : current_ + 1;
    if (next < 0 || next >= pages_) return;
    setCurrentPage(next);
    sendActionsForControlEvents(UIControlEventValueChanged);
}

// ---- progress

void UIProgressView::setProgress(float progress, bool)
{
    // NaN is caught first because both comparisons in std::clamp are false for it, and it would be
    // stored unchanged.
    progress_ = std::isnan(progress) ? 0 : std::clamp(progress, 0.0f, 1.0f);
    setNeedsDisplay();
}

// ---- activity indicator

std::shared_ptr<UIActivityIndicatorView> UIActivityIndicatorView::withStyle(UIActivityIndicatorViewStyle style)
{
    auto v = UIView::make<UIActivityIndicatorView>();
    v->setStyle(style);
    return v;
}

void UIActivityIndicatorView::initWithFrame(CGRect frame)
{
    if (frame.size == CGSizeZero) frame.size = {20, 20};
    UIView::initWithFrame(frame);
    userInteractionEnabled = false;
    // A new indicator isn't turning yet, so it starts out hidden if it hides when stopped.
    setHidden(hidesWhenStopped);
}

void UIActivityIndicatorView::setStyle(UIActivityIndicatorViewStyle style)
{
    style_ = style;
    CGFloat side = style == UIActivityIndicatorViewStyleWhiteLarge ? 37 : 20;
    // The centre is read before the size changes and set again after, so switching between 20 and
    // 37 points keeps the indicator centred on the same spot. The style's size replaces one given
    // to initWithFrame.
    CGPoint c = center();
    setBounds({{0, 0}, {side, side}});
    setCenter(c);
}

void UIActivityIndicatorView::startAnimating()
{
    // Starting again while it turns adds no second animation, so the motion doesn't jump back to
    // its beginning.
    if (!animating_) {
        // Turns a twelfth at a time, once a second, for as long as it animates.
        auto spin = CAKeyframeAnimation::animationWithKeyPath("transform.rotation.z");
        spin->values.resize(kSpokes);
        // Discrete mode holds each angle and then jumps to the next. As a jump is exactly the
        // angle between two spokes, they land on each other's places and only the brightness seems
        // to move round.
        for (int step = 0; step < kSpokes; ++step) spin->values[step].emplace<double>(2 * std::numbers::pi * step / kSpokes);
        spin->calculationMode = "discrete";
        spin->duration = 1;
        spin->repeatCount = HUGE_VALF;
        layer()->addAnimation(spin, kSpinKey);
    }
    animating_ = true;
    setHidden(false);
}

void UIActivityIndicatorView::stopAnimating()
{
    animating_ = false;
    layer()->removeAnimationForKey(kSpinKey);
    // Without hidesWhenStopped the wheel stays visible, just still.
    if (hidesWhenStopped) setHidden(true);
}

void UIActivityIndicatorView::drawRect(CGRect rect)
{
    CGContextRef context = UIGraphicsGetCurrentContext();
    if (!context) return;
    const UIColor tint = color ? *color
                         : style_ == UIActivityIndicatorViewStyleGray ? UIColor::colorWithWhite(0.42, 1)
                                                                      : UIColor::whiteColor();
    const CGFloat side = std::min(rect.size.width, rect.size.height);
    const CGPoint centre{CGRectGetMidX(rect), CGRectGetMidY(rect)};
    // Taken as shares of the side, so one drawing serves both sizes. At 20 points the spokes run
    // from 4.8 to 9.4 from the centre and are 1.7 wide.
    const CGFloat outer = side * 0.47, inner = side * 0.24, width = side * 0.085;
    context->saveGState();
    context->setLineWidth(width);
    context->setLineCap(kCGLineCapRound);
    // The spoke at the top is the brightest; the others fade round the circle behind it.
    for (int i = 0; i < kSpokes; ++i) {
        // Taking off a quarter turn puts spoke 0 at the top instead of at the right.
        const double angle = 2 * std::numbers::pi * i / kSpokes - std::numbers::pi / 2;
        // The remainder counts how many places a spoke is behind the top one. With twelve spokes,
        // spoke 0 gives 0 and full alpha, spoke 11 gives 1 and 0.9375, and spoke 1 gives 11 and
        // 0.3125. Without the remainder spoke 0 would count as 12 and be the faintest.
        context->setStrokeColor(tint.colorWithAlphaComponent(tint.alpha() * (1 - 0.75 * ((kSpokes - i) % kSpokes) / kSpokes)));
        context->beginPath();
        context->moveToPoint(centre.x + inner * std::cos(angle), centre.y + inner * std::sin(angle));
        context->addLineToPoint(centre.x + outer * std::cos(angle), centre.y + outer * std::sin(angle));
        context->strokePath();
    }
    context->restoreGState();
}

// ---- segmented control

std::shared_ptr<UISegmentedControl> UISegmentedControl::withItems(const std::vector<std::string>& titles)
{
    auto control = UIView::make<UISegmentedControl>();
    // Inserting at the current count appends, so the titles keep their order.
    for (auto& t : titles) control->insertSegmentWithTitle(t, control->numberOfSegments());
    control->setFrame(CGRectMake(0, 0, 60.0 * titles.size(), 29));
    return control;
}

void UISegmentedControl::insertSegmentWithTitle(const std::string& title, long index, bool)
{
    index = std::clamp(index, 0L, numberOfSegments());
    // titles_ and enabled_ run in parallel, one entry for each segment, so any insert or erase
    // must be made in both.
    titles_.insert(titles_.begin() + index, title);
    enabled_.insert(enabled_.begin() + index, true);
    // Keeps the selection on the same segment: with 1 selected, inserting at 0 or 1 makes it 2.
    // The test relies on kNoSegment lying below any valid index.
    if (selected_ >= index) ++selected_;
}

void UISegmentedControl::removeSegmentAtIndex(long index, bool)
{
    if (index < 0 || index >= numberOfSegments()) return;
    titles_.erase(titles_.begin() + index);
    enabled_.erase(enabled_.begin() + index);
    // Removing the selected segment leaves none selected, while removing one before it shifts the
    // index down: with 2 selected, removing 0 leaves 1.
    if (selected_ == index) selected_ = kNoSegment;
    else if (selected_ > index) --selected_;
}

void UISegmentedControl::removeAllSegments()
{
    titles_.clear();
    enabled_.clear();
    selected_ = kNoSegment;
}

void UISegmentedControl::setTitle(const std::string& title, long segment)
{
    if (segment >= 0 && segment < numberOfSegments()) titles_[segment] = title;
}

std::string UISegmentedControl::titleForSegmentAtIndex(long segment) const
{
    return segment >= 0 && segment < numberOfSegments() ? titles_[segment] : "";
}

void UISegmentedControl::setEnabledForSegment(bool enabled, long segment)
{
    if (segment >= 0 && segment < numberOfSegments()) enabled_[segment] = enabled;
}

bool UISegmentedControl::isEnabledForSegment(long segment) const
{
    return segment >= 0 && segment < numberOfSegments() && enabled_[segment];
}

void UISegmentedControl::setSelectedSegmentIndex(long index)
{
    // An index out of range clears the selection; it is not moved to the nearest segment.
    selected_ = index >= 0 && index < numberOfSegments() ? index : kNoSegment;
    setNeedsDisplay();
}

long UISegmentedControl::segmentAtPoint(CGPoint point) const
{
    if (titles_.empty()) return kNoSegment;
    const CGRect b = bounds();
    const CGFloat width = b.size.width / static_cast<CGFloat>(titles_.size());
    if (width <= 0) return kNoSegment;
    const long segment = static_cast<long>(std::floor((point.x - b.origin.x) / width));
    // Brings points on or past the edges back in. In a control 180 wide with three segments, x =
    // 180 gives 3, which becomes 2.
    return std::clamp(segment, 0L, numberOfSegments() - 1);
}

void UISegmentedControl::drawRect(CGRect)
{
    CGContextRef context = UIGraphicsGetCurrentContext();
    if (!context || titles_.empty()) return;
    const CGRect b = CGRectInset(bounds(), 0.5, 0.5);
    if (b.size.width <= 0 || b.size.height <= 0) return;
    const UIColor tint = tintColor().value_or(UIColor::colorWithRed(0, 122 / 255.0, 1, 1));
    const CGFloat radius = std::min<CGFloat>(4, b.size.height / 2);
    const CGFloat width = b.size.width / static_cast<CGFloat>(titles_.size());
    context->saveGState();
    // The clip gives the selected segment's fill the rounded corners at either end. It must be
    // dropped by restoreGState before the outline is stroked, or the outer half of that line would
    // be cut off.
    UIBezierPath::bezierPathWithRoundedRect(b, radius)->addClip();
    if (selected_ != kNoSegment) {
        context->setFillColor(tint);
        context->fillRect(CGRectMake(b.origin.x + width * static_cast<CGFloat>(selected_), b.origin.y, width,
                                     b.size.height));
    }
    context->restoreGState();
    context->setStrokeColor(tint);
    context->setLineWidth(1);
    UIBezierPath::bezierPathWithRoundedRect(b, radius)->stroke();
    context->beginPath();
    for (std::size_t i = 1; i < titles_.size(); ++i) {
        // A half coordinate lets a 1-point line fill one whole point. For three segments in 180
        // points, width is 59.67 and the first divider falls at round(60.17) + 0.5 = 60.5,
        // covering 60 to 61.
        const CGFloat x = std::round(b.origin.x + width * static_cast<CGFloat>(i)) + 0.5;
        context->moveToPoint(x, b.origin.y);
        context->addLineToPoint(x, CGRectGetMaxY(b));
    }
    context->strokePath();
    nw::TextLayoutOptions options;
    options.font = UIFont::systemFontOfSize(13);
    options.maxLines = 1;
    options.alignment = NSTextAlignmentCenter;
    options.lineBreakMode = NSLineBreakByTruncatingTail;
    const CGFloat lineHeight = nw::fontMetrics(options.font).lineHeight;
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        const bool on = static_cast<long>(i) == selected_;
        UIColor colour = on ? UIColor::whiteColor() : tint;
        // The vector holds a flag for each segment, while enabled() speaks for the whole control;
        // either one dims the title.
        if (!enabled_[i] || !enabled()) colour = colour.colorWithAlphaComponent(colour.alpha() * 0.4);
        const NSAttributedString title(titles_[i], {{NSForegroundColorAttributeName, colour}});
        const CGRect cell = CGRectInset(CGRectMake(b.origin.x + width * static_cast<CGFloat>(i), b.origin.y, width,
                                                   b.size.height),
                                        3, 0);
        options.width = cell.size.width;
        nw::drawText(*context, title, CGRectMake(cell.origin.x, cell.origin.y + (cell.size.height - lineHeight) / 2,
                                            cell.size.width, lineHeight),
                 options);
    }
}

void UISegmentedControl::endTracking(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>&)
{
    if (!liftedInside(*this, touch) || titles_.empty()) return;
    const long segment = segmentAtPoint(touch->locationInView(sharedView()));
    if (segment == kNoSegment || !enabled_[segment]) return;
    bool changed = segment != selected_;
    // A momentary control keeps no selection, so each tap on an enabled segment sends the event.
    // Otherwise a second tap on the selected segment sends nothing.
    selected_ = momentary ? kNoSegment : segment;
    if (changed || momentary) sendActionsForControlEvents(UIControlEventValueChanged);
}

// ---- stepper

void UIStepper::initWithFrame(CGRect frame) { UIControl::initWithFrame({frame.origin, {94, 29}}); }

void UIStepper::setValue(double value)
{
    // Wrapping jumps to the opposite limit and drops the excess. With limits 0 and 10, stepping by
    // 3 from 9 gives 0; without wraps the clamp gives 10.
    if (wraps && maximumValue > minimumValue) {
        if (value > maximumValue) value = minimumValue;
        else if (value < minimumValue) value = maximumValue;
    }
    value_ = std::clamp(value, minimumValue, maximumValue);
}

void UIStepper::endTracking(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>&)
{
    if (!liftedInside(*this, touch)) return;
    double old = value_;
    bool up = touch->locationInView(sharedView()).x >= CGRectGetMidX(bounds());
    setValue(value_ + (up ? stepValue : -stepValue));
    // A step that clamping cancels, as at a limit without wraps, sends no event.
    if (value_ != old) sendActionsForControlEvents(UIControlEventValueChanged);
}

// ---- picker

void UIPickerView::initWithFrame(CGRect frame)
{
    if (frame.size == CGSizeZero) frame.size = {320, 216};
    UIView::initWithFrame(frame);
}

long UIPickerView::numberOfComponents() const
{
    auto ds = dataSource.lock();
    // The data source takes a picker it may modify, hence the cast in a const method. No data
    // source, or a negative count, gives 0.
    return ds ? std::max(0L, ds->numberOfComponentsInPickerView(const_cast<UIPickerView&>(*this))) : 0;
}

long UIPickerView::numberOfRowsInComponent(long component) const
{
    auto ds = dataSource.lock();
    if (!ds || component < 0 || component >= numberOfComponents()) return 0;
    return std::max(0L, ds->numberOfRowsInComponent(const_cast<UIPickerView&>(*this), component));
}

void UIPickerView::clampSelection()
{
    // Fits the stored rows to the data source's present counts: surplus components are dropped and
    // new ones start at row 0.
    selected_.resize(static_cast<std::size_t>(numberOfComponents()), 0);
    for (std::size_t c = 0; c < selected_.size(); ++c) {
        long rows = numberOfRowsInComponent(static_cast<long>(c));
        // A component without rows holds -1 and goes to row 0 once it gains some. Row 7 of a
        // component that now has five rows becomes 4.
        selected_[c] = rows == 0 ? -1 : std::clamp(selected_[c] < 0 ? 0 : selected_[c], 0L, rows - 1);
    }
}

void UIPickerView::reloadAllComponents()
{
    clampSelection();
    setNeedsLayout();
}

// The argument is ignored, as clamping and layout cover all components anyway.
void UIPickerView::reloadComponent(long) { reloadAllComponents(); }

void UIPickerView::selectRow(long row, long component, bool)
{
    // Sizes selected_ before it is indexed below, since no reload or layout may have run yet.
    clampSelection();
    if (component < 0 || component >= static_cast<long>(selected_.size())) return;
    long rows = numberOfRowsInComponent(component);
    if (rows == 0) return;
    selected_[component] = std::clamp(row, 0L, rows - 1);
    setNeedsLayout();
}

long UIPickerView::selectedRowInComponent(long component) const
{
    if (component < 0 || component >= static_cast<long>(selected_.size())) {
        // Before selected_ has been sized, gives the answer that clampSelection would store.
        return numberOfRowsInComponent(component) > 0 ? 0 : -1;
    }
    return selected_[component];
}

std::optional<std::string> UIPickerView::titleForRow(long row, long component)
{
    auto d = delegate.lock();
    return d ? d->titleForRow(*this, row, component) : std::nullopt;
}

std::shared_ptr<UIView> UIPickerView::viewForRow(long row, long component)
{
    auto d = delegate.lock();
    return d ? d->viewForRow(*this, row, component, nullptr) : nullptr;
}

void UIPickerView::pickRow(long row, long component)
{
    selectRow(row, component);
    // Reads the row back because selectRow may have clamped it, so the delegate hears the row
    // really chosen. Only this path tells the delegate; selectRow alone doesn't.
    long chosen = selectedRowInComponent(component);
    if (chosen < 0) return;
    if (auto d = delegate.lock()) d->didSelectRow(*this, chosen, component);
}

namespace {
constexpr CGFloat kPickerRowHeight = 36;
constexpr CGFloat kPickerTapSlop = 6;  // a touch that moves less is a tap on a row
}  // namespace

CGFloat UIPickerView::rowHeightForComponent(long component)
{
    auto d = delegate.lock();
    auto height = d ? d->rowHeightForComponent(*this, component) : std::nullopt;
    // Turning down zero and negative heights also protects the layout and touch code, which divide
    // by this value.
    return height && *height > 0 ? *height : kPickerRowHeight;
}

CGRect UIPickerView::rectForComponent(long component)
{
    const long count = numberOfComponents();
    const CGRect b = bounds();
    if (count <= 0 || component < 0 || component >= count) return CGRectZero;
    auto d = delegate.lock();
    // Each column starts with an equal share, which the delegate may replace with a positive width
    // of its own.
    std::vector<CGFloat> widths(static_cast<std::size_t>(count), b.size.width / static_cast<CGFloat>(count));
    if (d) {
        for (long c = 0; c < count; ++c)
            if (auto w = d->widthForComponent(*this, c); w && *w > 0) widths[static_cast<std::size_t>(c)] = *w;
    }
    CGFloat total = 0;
    for (CGFloat w : widths) total += w;
    // Centres the columns as a group. In 320 points, widths of 100 and 120 total 220, so the
    // columns start at 50 and 150; a total wider than the view starts at 0 and runs off the right.
    CGFloat x = std::max<CGFloat>(0, (b.size.width - total) / 2);
    for (long c = 0; c < component; ++c) x += widths[static_cast<std::size_t>(c)];
    return {x, 0, widths[static_cast<std::size_t>(component)], b.size.height};
}

long UIPickerView::componentAt(CGFloat x)
{
    for (long c = 0; c < numberOfComponents(); ++c) {
        const CGRect r = rectForComponent(c);
        // The right edge is left out, so a point on a shared edge belongs to the column after it.
        // The margins beside the columns give -1.
        if (x >= r.origin.x && x < CGRectGetMaxX(r)) return c;
    }
    return -1;
}

void UIPickerView::layoutSubviews()
{
    // Each pass removes and rebuilds its own views, including the passes a drag asks for, so the
    // delegate's viewForRow and titleForRow are called often. Subviews not listed in wheelViews_
    // are left alone.
    for (const auto& view : wheelViews_) view->removeFromSuperview();
    wheelViews_.clear();
    setClipsToBounds(true);
    // The data may have changed without a reload, so the rows are checked before they index
    // anything.
    clampSelection();
    const CGFloat middle = bounds().size.height / 2;
    for (long c = 0; c < static_cast<long>(selected_.size()); ++c) {
        const long chosen = selected_[static_cast<std::size_t>(c)];
        if (chosen < 0) continue;
        const long rows = numberOfRowsInComponent(c);
        const CGRect column = rectForComponent(c);
        const CGFloat h = rowHeightForComponent(c);
        const CGFloat offset = c == dragComponent_ ? dragOffset_ : 0;
        // Only the rows that can show: the middle one and as many as fit above and below.
        const long reach = static_cast<long>(std::ceil((middle + std::abs(offset)) / h)) + 1;
        // In a view 216 high with rows of 36 and no drag, reach is ceil(108 / 36) + 1 = 4, so row
        // 10 brings in rows 6 to 14, cut to those that exist.
        for (long row = std::max(0L, chosen - reach); row <= std::min(rows - 1, chosen + reach); ++row) {
            // The chosen row is centred on the middle, at y = 108 - 18 = 90 in that example. Later
            // rows follow 36 points apart, and a drag shifts them all.
            const CGFloat y = middle + static_cast<CGFloat>(row - chosen) * h + offset - h / 2;
            const CGRect slot{column.origin.x, y, column.size.width, h};
            std::shared_ptr<UIView> shown = viewForRow(row, c);
            if (shown) {
                CGSize size = shown->frame().size;
                // A delegate's view keeps its own size where it fits and is centred in the slot;
                // an empty or oversized side takes the slot's.
                if (size.width <= 0 || size.width > slot.size.width) size.width = slot.size.width;
                if (size.height <= 0 || size.height > h) size.height = h;
                shown->setFrame({CGRectGetMidX(slot) - size.width / 2, CGRectGetMidY(slot) - size.height / 2, size.width,
                                 size.height});
            } else {
                auto label = UIView::make<UILabel>(slot);
                label->setText(titleForRow(row, c).value_or(""));
                label->font = UIFont::systemFontOfSize(20);
                label->textAlignment = NSTextAlignmentCenter;
                label->setBackgroundColor(UIColor::clearColor());
                shown = label;
            }
            // Rows away from the middle fade, as on a turning wheel.
            const CGFloat away = std::abs(CGRectGetMidY(slot) - middle) / h;
            // Alpha is 0.75 one row away and 0.5 two away; from the third on the floor of 0.35
            // holds.
            shown->setAlpha(std::max<CGFloat>(0.35, 1 - 0.25 * away));
            // Touches must reach the picker itself, which works out rows and columns from
            // positions.
            shown->userInteractionEnabled = false;
            addSubview(shown);
            wheelViews_.push_back(shown);
        }
    }
    if (showsSelectionIndicator && !selected_.empty()) {
        // The two lines frame the middle row using the first component's height, whatever the
        // others use.
        const CGFloat h = rowHeightForComponent(0);
        for (CGFloat y : {middle - h / 2, middle + h / 2}) {
            auto line = UIView::make<UIView>(CGRect{0, y - 0.25, bounds().size.width, 0.5});
            line->setBackgroundColor(UIColor::colorWithRed(0.78, 0.78, 0.80, 1));
            line->userInteractionEnabled = false;
            addSubview(line);
            wheelViews_.push_back(line);
        }
    }
}

void UIPickerView::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>&)
{
    if (touches.empty()) return;
    const CGPoint at = touches.front()->locationInView(sharedView());
    // A touch beside the columns gives -1, and the later handlers then ignore it.
    dragComponent_ = componentAt(at.x);
    dragStartY_ = at.y;
    dragOffset_ = 0;
}

void UIPickerView::touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>&)
{
    if (touches.empty() || dragComponent_ < 0) return;
    // Measured from the start of the touch and not added up move by move, so a skipped move loses
    // nothing.
    dragOffset_ = touches.front()->locationInView(sharedView()).y - dragStartY_;
    setNeedsLayout();
}

void UIPickerView::touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>&)
{
    const long component = dragComponent_;
    // Cleared before the early return, so layout stops applying the drag offset however the touch
    // ends.
    dragComponent_ = -1;
    if (touches.empty() || component < 0 || component >= static_cast<long>(selected_.size())) return;
    const CGPoint at = touches.front()->locationInView(sharedView());
    // The two cases below have opposite signs. In a view 216 high with rows of 36, a tap at y =
    // 150 gives (150 - 108) / 36, rounded to 1 row later; a drag of 50 points down gives 1.39,
    // rounded and negated to 1 row earlier.
    const CGFloat moved = at.y - dragStartY_;
    dragOffset_ = 0;
    const CGFloat h = rowHeightForComponent(component);
    const long chosen = selected_[static_cast<std::size_t>(component)];
    // A tap picks the row under it; a drag settles on the row that came nearest the middle.
    const long steps = std::abs(moved) < kPickerTapSlop
                           ? std::lround((at.y - bounds().size.height / 2) / h)
                           : -std::lround(moved / h);
    const long rows = numberOfRowsInComponent(component);
    const long row = rows > 0 ? std::clamp(chosen + steps, 0L, rows - 1) : -1;
    // Asked for even if the row stays the same, so that a short drag springs back to the middle.
    setNeedsLayout();
    if (row >= 0 && row != chosen) pickRow(row, component);
}

void UIPickerView::touchesCancelled(const UITouchSet&, const std::shared_ptr<UIEvent>&)
{
    dragComponent_ = -1;
    dragOffset_ = 0;
    // The chosen row wasn't changed during the drag, so a new layout is enough to put the wheel
    // back.
    setNeedsLayout();
}

// ---- date picker

void UIDatePicker::initWithFrame(CGRect frame)
{
    if (frame.size == CGSizeZero) frame.size = {320, 216};
    UIControl::initWithFrame(frame);
    // Starts at the present time of the main run loop's clock, before any limits are applied.
    date_ = NSDate(nw::RunLoop::main().now());
}

void UIDatePicker::setDate(NSDate date, bool)
{
    double t = date.timeIntervalSince1970();
    if (minimumDate && t < minimumDate->timeIntervalSince1970()) t = minimumDate->timeIntervalSince1970();
    // Applied after the minimum, so the maximum decides if the two limits cross. An unset limit is
    // skipped.
    if (maximumDate && t > maximumDate->timeIntervalSince1970()) t = maximumDate->timeIntervalSince1970();
    date_ = NSDate(t);
}

void UIDatePicker::pickDate(NSDate date)
{
    // The event follows setDate, so a handler reads the date after clamping; it is sent even when
    // the date comes out the same.
    setDate(date);
    sendActionsForControlEvents(UIControlEventValueChanged);
}
