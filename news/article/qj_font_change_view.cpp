/*
 * Lets the reader pick one of several named sizes by a button, a slider drag or a tap on the
 * slider. All three, and setCurrentIndex() with a valid index, end in btnItemClicked(), which
 * moves the highlight, the slider and currentIndex_ together and then tells the delegate. An
 * item's index is at once its place in itemButtons, its slider value and its button tag less 100,
 * so these must stay in step.
 */
#include "news/article/qj_font_change_view.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"

namespace {

constexpr const char* kFontPanelTitle = "阅读设置";
constexpr const char* kFontPanelGrey = "#909090";
constexpr const char* kFontPanelRed = "#d21114";
constexpr const char* kFontPanelTrack = "#cccccc";
constexpr std::int64_t kFontPanelTagBase = 100;
constexpr CGFloat kFontPanelSliderHeight = 34, kFontPanelTapInset = 15;

// Halves go to the even neighbour, as a "0" number pattern rounds.
long fontPanelStop(double value) { return std::lrint(value); }

}  // namespace

void QJFontChangeView::initWithFrame(CGRect frame) { initWithFrame(frame, kFontPanelTitle, {"小", "中", "大", "特大"}); }

void QJFontChangeView::initWithFrame(CGRect frame, const std::string& title, const std::vector<std::string>& items)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    items_ = items;
    lblTitle = UIView::make<UILabel>(CGRectZero);
    lblTitle->setText(title);
    lblTitle->font = UIFont::systemFontOfSize(12);
    lblTitle->textColor = UIColor::colorWithHexString(kFontPanelGrey);
    addSubview(lblTitle);
    std::weak_ptr<QJFontChangeView> weak = std::static_pointer_cast<QJFontChangeView>(shared_from_this());
    slider = UIView::make<QJSlider>(CGRectZero);
    slider->minimumValue = 0;
    // Four items give stops 0 to 3. The empty case is separate because size() - 1 would wrap round
    // to a huge unsigned number.
    slider->maximumValue = items_.empty() ? 0 : static_cast<float>(items_.size() - 1);
    slider->minimumTrackTintColor = UIColor::colorWithHexString(kFontPanelRed);
    slider->maximumTrackTintColor = UIColor::colorWithHexString(kFontPanelTrack);
    slider->thumbTintColor = UIColor::redColor();
    slider->addTarget(nullptr, "sliderValueChanged", nw::weakCall(weak, &QJFontChangeView::sliderValueChanged),
                      UIControlEventValueChanged);
    slider->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        [weak](const std::shared_ptr<UIGestureRecognizer>& recognizer) {
            auto self = weak.lock();
            if (self) self->tapAction(recognizer->locationInView(self->slider).x);
        }));
    addSubview(slider);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->tag = static_cast<long>(kFontPanelTagBase) + static_cast<long>(i);
        button->setTitle(items_[i], UIControlStateNormal);
        // The size is read here and again on deselection, so a later change to itemNormalFontSize
        // reaches a name only when it is deselected.
        button->titleLabel()->font = UIFont::systemFontOfSize(itemNormalFontSize);
        button->setTitleColor(UIColor::colorWithHexString(kFontPanelGrey), UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithHexString(kFontPanelRed), UIControlStateSelected);
        button->addTarget(nullptr, "btnItemClicked", [weak](const std::shared_ptr<UIControl>& sender) {
            if (auto self = weak.lock()) self->btnItemClicked(std::static_pointer_cast<UIButton>(sender));
        }, UIControlEventTouchUpInside);
        addSubview(button);
        itemButtons.push_back(button);
    }
}

void QJFontChangeView::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height;
    // An empty list counts as one column, which avoids dividing by zero.
    const CGFloat n = itemButtons.empty() ? 1 : static_cast<CGFloat>(itemButtons.size());
    lblTitle->setFrame(CGRectMake(10, 10, W - 20, 20));
    // Half a column is left free at each end so that the stops fall over the middles of the names.
    // With W = 320 and 4 items the slider runs from 40 to 280, and the 80-wide names are centred
    // at 40, 120, 200 and 280.
    slider->setFrame(CGRectMake(W / n / 2, (H - 54) / 2 + 20, W - W / n, kFontPanelSliderHeight));
    const CGFloat itemsTop = CGRectGetMaxY(slider->frame());
    for (std::size_t i = 0; i < itemButtons.size(); ++i)
        itemButtons[i]->setFrame(CGRectMake(static_cast<CGFloat>(i) * W / n, itemsTop, W / n, 20));
}

void QJFontChangeView::setCurrentIndex(std::int64_t index)
{
    currentIndex_ = index;
    if (index >= 0 && index < static_cast<std::int64_t>(itemButtons.size()))
        btnItemClicked(itemButtons[static_cast<std::size_t>(index)]);
}

void QJFontChangeView::btnItemClicked(const std::shared_ptr<UIButton>& button)
{
    auto previous = selectedBtn_.lock();
    // Choosing the selected item again changes and reports nothing. At first no item is selected,
    // so even index 0 is reported the first time.
    if (!button || (previous && previous->tag == button->tag)) return;
    if (previous) {
        previous->setSelected(false);
        previous->titleLabel()->font = UIFont::systemFontOfSize(itemNormalFontSize);
    }
    button->setSelected(true);
    // The selected state switches only the title colour; the font has to be changed by hand, here
    // and on deselection above.
    button->titleLabel()->font = UIFont::systemFontOfSize(itemSelectedFontSize);
    selectedBtn_ = button;
    currentIndex_ = button->tag - kFontPanelTagBase;
    slider->setValue(static_cast<float>(currentIndex_));
    // Called last, so a listener that reads currentIndex() already gets the new index.
    if (auto listener = delegate.lock()) listener->fontChangeViewDidChange(currentIndex_);
}

void QJFontChangeView::setSliderTouchImage(const std::string& name)
{
    auto image = UIImage::imageNamed(name);
    slider->setThumbImage(image, UIControlStateNormal);
    slider->setThumbImage(image, UIControlStateHighlighted);
}

void QJFontChangeView::sliderValueChanged()
{
    if (itemButtons.empty()) return;
    const long stop = std::clamp(fontPanelStop(slider->value()), 0L, static_cast<long>(itemButtons.size()) - 1);
    // Snaps the thumb before the choice is handled, because btnItemClicked() returns early for the
    // selected item: a drag from 1 to 1.3 rounds to 1 and only this line puts the thumb back.
    slider->setValue(static_cast<float>(stop));
    btnItemClicked(itemButtons[static_cast<std::size_t>(stop)]);
}

void QJFontChangeView::tapAction(CGFloat x)
{
    const CGFloat width = slider->bounds().size.width;
    // A single item makes the slider zero wide, so this also guards the division below.
    if (itemButtons.empty() || width <= 0) return;
    // With 4 items on a 240-wide slider, x = 95 gives 80 / 240 * 3 = 1, the second item. Left of
    // the inset the result is negative, and rounding and clamping bring it to 0.
    const double position = (x - kFontPanelTapInset) / width * static_cast<double>(itemButtons.size() - 1);
    const long stop = std::clamp(fontPanelStop(position), 0L, static_cast<long>(itemButtons.size()) - 1);
    slider->setValue(static_cast<float>(stop));
    btnItemClicked(itemButtons[static_cast<std::size_t>(stop)]);
}
