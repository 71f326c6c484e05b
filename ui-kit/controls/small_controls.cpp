/*
 * Implements five independent controls: a sliding switch, a one-column string picker, a count
 * button, a slider with its own track and thumb geometry, and a gradient view. The switch and the
 * picker keep their value themselves and pass changes on, the switch as a control event and the
 * picker through a weakly held delegate. The other three mostly adjust what their base class draws
 * or lays out. The switch and the picker call sharedView() while initialising, so a shared pointer
 * must already own them by then.
 */
#include "ui-kit/controls/small_controls.hpp"

#include <algorithm>

#include "platform/core/weak_call.hpp"
#include "platform/graphics/context.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/screen.hpp"

// ---- TQSwitch

void TQSwitch::initWithFrame(CGRect frame)
{
    // The switch is 41 by 21 whatever size is asked for; only the origin is kept. The strip inside
    // does use the requested size, so a 41-point width makes it 82 wide, enough for the "on" image
    // that ends at 71.
    UIControl::initWithFrame(CGRectMake(frame.origin.x, frame.origin.y, 41, 21));
    onPosition_X = 32;
    setClipsToBounds(true);
    layer()->cornerRadius = 10.5;

    backgroundView = UIView::make(CGRectMake(0, 0, 2 * frame.size.width, frame.size.height));
    backgroundView->setBackgroundColor(UIColor::clearColor());
    backgroundView->setClipsToBounds(true);
    addSubview(backgroundView);

    onImageView = UIView::make<UIImageView>(CGRectMake(30, 0, 41, 21));
    onImageView->setImage(UIImage::imageNamed("on_btn@2x.png"));
    backgroundView->addSubview(onImageView);
    offImageView = UIView::make<UIImageView>(CGRectMake(4, 0, 41, 21));
    offImageView->setImage(UIImage::imageNamed("off_btn@2x.png"));
    backgroundView->addSubview(offImageView);

    std::weak_ptr<TQSwitch> weak = std::static_pointer_cast<TQSwitch>(sharedView());
    auto pan = UIGestureRecognizer::make<UIPanGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& r) {
        if (auto self = weak.lock()) self->handlePan(static_cast<UIPanGestureRecognizer&>(*r));
    });
    addGestureRecognizer(pan);
    auto tap = UIGestureRecognizer::make<UITapGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& r) {
        auto self = weak.lock();
        if (self && r->state() == UIGestureRecognizerStateEnded) self->seton(!self->on(), true);
    });
    addGestureRecognizer(tap);
}

// Shows a state by sliding the strip under the clipped bounds: at -32 the "on" image, placed at
// 30, lands at -2. The images overlap between 30 and 45, so the one shown has to be in front.
// Sends no event.
void TQSwitch::setOn(bool on)
{
    on_ = on;
    CGRect f = backgroundView->frame();
    f.origin.x = on ? -onPosition_X : 0;
    backgroundView->setFrame(f);
    backgroundView->bringSubviewToFront(on ? onImageView : offImageView);
}

// Sends the value-changed event on each call, even if the state stays the same, as when a drag
// ends on the side it began.
void TQSwitch::seton(bool on, bool animation)
{
    if (animation) {
        std::weak_ptr<TQSwitch> weak = std::static_pointer_cast<TQSwitch>(sharedView());
        UIView::animateWithDuration(0.15, nw::weakCall(weak, &TQSwitch::setOn, on));
    } else {
        setOn(on);
    }
    sendActionsForControlEvents(UIControlEventValueChanged);
}

void TQSwitch::handlePan(UIPanGestureRecognizer& pan)
{
    CGRect f = backgroundView->frame();
    switch (pan.state()) {
    case UIGestureRecognizerStateBegan:
        // Translation is measured from the start of the drag, so the strip's starting position is
        // kept and added to it.
        begin_X = static_cast<float>(f.origin.x);
        backgroundView->bringSubviewToFront(onImageView);
        break;
    case UIGestureRecognizerStateChanged: {
        CGFloat x = begin_X + pan.translationInView(sharedView()).x;
        f.origin.x = std::clamp<CGFloat>(x, -onPosition_X, 0);
        backgroundView->setFrame(f);
        break;
    }
    case UIGestureRecognizerStateEnded:
        // Past the halfway point counts as on: a strip left at -20 is below -16 and turns on,
        // while exactly -16 turns off.
        seton(f.origin.x < -onPosition_X / 2, true);
        break;
    default:
        break;
    }
}

// ---- SelectPicker

std::shared_ptr<SelectPicker> SelectPicker::make(CGRect frame, std::vector<std::string> dataArray)
{
    auto picker = std::make_shared<SelectPicker>();
    // Initialisation is a separate step because it makes the picker its own wheel's delegate and
    // data source, which needs the shared pointer created above.
    picker->initWithFrame(frame, std::move(dataArray));
    return picker;
}

void SelectPicker::initWithFrame(CGRect frame, std::vector<std::string> data)
{
    UIView::initWithFrame(frame);
    dataArray = std::move(data);
    MyPicker = UIView::make<UIPickerView>(frame);
    auto self = std::static_pointer_cast<SelectPicker>(sharedView());
    MyPicker->delegate = std::static_pointer_cast<UIPickerViewDelegate>(self);
    MyPicker->dataSource = std::static_pointer_cast<UIPickerViewDataSource>(self);
    MyPicker->showsSelectionIndicator = true;
    addSubview(MyPicker);
}

long SelectPicker::numberOfRowsInComponent(UIPickerView&, long) { return static_cast<long>(dataArray.size()); }

std::shared_ptr<UIView> SelectPicker::viewForRow(UIPickerView&, long row, long, const std::shared_ptr<UIView>&)
{
    auto label = UIView::make<UILabel>(CGRectMake(0, 0, 200, 25));
    label->textAlignment = NSTextAlignmentCenter;
    label->font = UIFont::systemFontOfSize(14);
    label->setBackgroundColor(UIColor::clearColor());
    label->textColor = UIColor::colorWithHexString("#E60006");
    // A row outside the data gets a blank label instead of reading past the array.
    if (row >= 0 && row < static_cast<long>(dataArray.size())) label->setText(dataArray[static_cast<std::size_t>(row)]);
    return label;
}

void SelectPicker::didSelectRow(UIPickerView& picker, long row, long component)
{
    if (component != 0 || dataArray.empty()) return;
    if (row < 0 || row >= static_cast<long>(dataArray.size())) return;
    // Stored before the delegate is told, so a listener that reads selectString sees the new
    // choice.
    selectString = dataArray[static_cast<std::size_t>(row)];
    if (auto listener = delegate.lock()) listener->selectNowString(selectString);
    picker.reloadAllComponents();
}

// Chooses and reports the first string without touching the wheel, for an owner that needs a value
// before the user scrolls.
void SelectPicker::first()
{
    // An empty array has no first string: nothing to choose and nothing to report.
    if (dataArray.empty()) return;
    selectString = dataArray.front();
    if (auto listener = delegate.lock()) listener->selectNowString(selectString);
}

// ---- QJSupportButton

namespace {

bool largePhone()
{
    auto mode = UIScreen::mainScreen()->currentMode();
    if (!mode) return false;
    // The match is exact and width first, so 2208 by 1242 does not count.
    return mode->size == CGSize{1125, 2001} || mode->size == CGSize{1242, 2208};
}

}  // namespace

void QJSupportButton::initWithFrame(CGRect frame)
{
    UIButton::initWithFrame(frame);
    // Both states share one image, so selection shows only in the title colour.
    setImage(UIImage::imageNamed("zan_new"), UIControlStateNormal);
    setImage(UIImage::imageNamed("zan_new"), UIControlStateSelected);
    setTitleColor(UIColor::colorWithHexString("#8e8e8e"), UIControlStateNormal);
    setTitleColor(UIColor::colorWithHexString("#b6292f"), UIControlStateSelected);
    setTitle(std::optional<std::string>("0"));
    titleLabel()->font = UIFont::boldSystemFontOfSize(largePhone() ? 20 : 18);
}

void QJSupportButton::setTitle(const std::optional<std::string>& title)
{
    // A missing title becomes "0", but an empty string is kept as it is.
    UIButton::setTitle(title ? *title : "0", UIControlStateNormal);
}

std::string QJSupportButton::title() const { return titleForState(UIControlStateNormal).value_or(""); }

void QJSupportButton::setIsBigSupport(bool big)
{
    auto image = UIImage::imageNamed(big ? "bigzan_new" : "zan_new");
    setImage(image, UIControlStateNormal);
    setImage(image, UIControlStateSelected);
}

// Ignores the requested value, so a press never gives the button its highlighted look.
void QJSupportButton::setHighlighted(bool) { UIButton::setHighlighted(false); }

void QJSupportButton::layoutSubviews()
{
    UIButton::layoutSubviews();
    CGRect f = imageView()->frame();
    // The shift must follow the base layout, which positions the image and would otherwise undo
    // it.
    f.origin.x -= 4;
    imageView()->setFrame(f);
}

// ---- QJSlider

void QJSlider::setTrackHeight(double height) { trackHeight_ = std::min(height, 10.0); }

CGRect QJSlider::trackRectForBounds(CGRect bounds) const
{
    // Zero stands for a height not yet set and becomes 2.5 on first use. The setter caps larger
    // values at 10.
    if (trackHeight_ == 0) trackHeight_ = 2.5;
    return CGRectMake(0, 0, bounds.size.width, trackHeight_);
}

CGRect QJSlider::thumbRectForBounds(CGRect bounds, CGRect trackRect, float value) const
{
    // Lengthening the track by 10 at each end offsets the inset below, so the smaller thumb can
    // still reach both ends. If the base class puts a 30-point thumb at x = -10, the result starts
    // at 0 and is 10 wide.
    CGRect longer = CGRectMake(trackRect.origin.x - 10, trackRect.origin.y, trackRect.size.width + 20,
                               trackRect.size.height);
    return CGRectInset(UISlider::thumbRectForBounds(bounds, longer, value), 10, 10);
}

// ---- QJGradientView

void QJGradientView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    opaque = false;
    foreground_.reset();
    background_.reset();
}

void QJGradientView::setForegroundColorRef(std::optional<UIColor> color)
{
    foreground_ = std::move(color);
    setNeedsDisplay();
}

void QJGradientView::setBackgroundColorRef(std::optional<UIColor> color)
{
    background_ = std::move(color);
    setNeedsDisplay();
}

// Style 0 runs vertically and style 1 horizontally, with direction 1 reversing either. For 100 by
// 50, style 0 and direction 0 give (50, 0) to (50, 50). Any other combination falls through to
// right-to-left.
std::pair<CGPoint, CGPoint> QJGradientView::gradientPoints(CGSize size) const
{
    CGFloat w = size.width, h = size.height;
    if (style == 0 && direction == 0) return {{w / 2, 0}, {w / 2, h}};
    if (style == 0 && direction == 1) return {{w / 2, h}, {w / 2, 0}};
    if (style == 1 && direction == 0) return {{0, h / 2}, {w, h / 2}};
    return {{w, h / 2}, {0, h / 2}};
}

void QJGradientView::drawRect(CGRect rect)
{
    if (!hasGradient) return;
    CGContextRef context = UIGraphicsGetCurrentContext();
    if (!context) return;
    // Without colours set, the gradient runs from fully clear to black at 0.8 alpha. It relies on
    // the view being non-opaque for the content behind to show through.
    UIColor from = foreground_.value_or(UIColor::colorWithWhite(0, 0));
    UIColor to = background_.value_or(UIColor::colorWithWhite(0, 0.8));
    auto gradient = CGGradientCreateWithColors({from, to}, {0, 1});
    auto [start, end] = gradientPoints(rect.size);
    context->drawLinearGradient(gradient, start, end, 0);
}
