/*
 * Builds a strip of title buttons, each with an underline view beneath it, and keeps exactly one
 * pair marked once titles are set. Both ways of choosing, a tap through clicked and the page's
 * selectTitle, meet in choose, which swaps the selected button and lets moveColumn recolour the
 * lines and scroll. The strip is made on first use from the view's bounds and isTop_, so the frame
 * and setIsTop have to come before setColumnArray.
 */
#include "community/square/older/rq_square_title_view.hpp"

#include <algorithm>

#include "foundation/tools/unit.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace {

constexpr const char* kSwitchTitleColour = "#333333";
constexpr const char* kSwitchTopColour = "#C9CACA";
constexpr CGFloat kSwitchFirstX = 20, kSwitchDrop = 30, kSwitchGap = 30, kSwitchEnd = 20;
constexpr CGFloat kSwitchWideTitle = 120, kSwitchWideButton = 80, kSwitchTitlePadding = 30;
// Titles are measured at this size on every phone, although large ones draw them at 20, so button
// widths do not depend on the phone.
constexpr CGFloat kSwitchMeasureFont = 18;
constexpr long kSwitchButtonTag = 100, kSwitchLineTag = 200;

// Stretches the gaps in proportion to a 568-point screen height; 480 or less stays at 1. At 667
// points the factor is about 1.17, so a gap of 30 becomes about 35.
CGFloat switchHeightScale()
{
    const CGFloat H = UIScreen::mainScreen()->bounds().size.height;
    return H > 480 ? H / 568 : 1;
}

}  // namespace

void RQSquareTitleView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
}

void RQSquareTitleView::setIsTop(bool isTop)
{
    // Stored before bgSrollView() is called, because that call may build the strip and reads the
    // flag for its vertical position. Once the strip exists, a change no longer moves it.
    isTop_ = isTop;
    bgSrollView()->setBackgroundColor(UIColor::colorWithHexString(kSwitchTopColour));
}

std::shared_ptr<UIScrollView> RQSquareTitleView::bgSrollView()
{
    if (!bgSrollView_) {
        CGRect frame = bounds();
        frame.origin.y = isTop_ ? 0 : kSwitchDrop;
        // The strip keeps the view's full height even when moved down by 30; setColumnArray
        // shortens the buttons by the same amount instead.
        frame.size.height = bounds().size.height;
        bgSrollView_ = UIView::make<UIScrollView>(frame);
        bgSrollView_->setBackgroundColor(UIColor::clearColor());
        bgSrollView_->showsHorizontalScrollIndicator = false;
        bgSrollView_->showsVerticalScrollIndicator = false;
    }
    return bgSrollView_;
}

void RQSquareTitleView::setColumnArray(const std::vector<std::string>& titles)
{
    columnArray_ = titles;
    auto strip = bgSrollView();
    addSubview(strip);
    const bool large = nw::isLargePhoneScreen();
    // In a view 63 points high that is not on top this gives 63 - 5 - 30 = 28. The line then ends
    // at 28 + 1.5 + 3 = 32.5 in the strip, 62.5 in the view, just inside it.
    const CGFloat buttonHeight = bounds().size.height - 5 - (isTop_ ? 0 : kSwitchDrop);
    // The view owns its buttons through the strip, so a handler holding the view strongly would
    // keep both alive for good.
    std::weak_ptr<RQSquareTitleView> weak = sharedAs<RQSquareTitleView>();
    CGFloat x = kSwitchFirstX, right = 0;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const CGFloat t = Unit::widthWithString(titles[i], UIFont::systemFontOfSize(kSwitchMeasureFont));
        // A title measuring 120 gets 150 points, one measuring 121 gets 80.
        const CGFloat w = t > kSwitchWideTitle ? kSwitchWideButton : t + kSwitchTitlePadding;
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRect{x, 0, w, buttonHeight});
        button->tag = kSwitchButtonTag + static_cast<long>(i);
        button->titleLabel()->font = UIFont::systemFontOfSize(large ? 20 : 18);
        button->setTitle(titles[i], UIControlStateNormal);
        button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithHexString(kSwitchTitleColour), UIControlStateSelected);
        button->addTarget(
            nullptr, "clicked",
            [weak](const std::shared_ptr<UIControl>& sender) {
                auto self = weak.lock();
                if (self) self->clicked(std::dynamic_pointer_cast<UIButton>(sender));
            },
            UIControlEventTouchUpInside);
        auto line = UIView::make<UIView>(CGRect{x, buttonHeight + 1.5, w, 3});
        line->setBackgroundColor(UIColor::colorWithHexString(kLine));
        line->tag = kSwitchLineTag + static_cast<long>(i);
        strip->addSubview(line);
        // The first title starts out chosen, without passing through choose and without a call to
        // the delegate.
        if (i == 0) {
            line->setBackgroundColor(UIColor::colorWithHexString(kSelectedLine));
            button->setSelected(true);
            selectedButton_ = button;
            selectedLine_ = line;
        }
        strip->addSubview(button);
        right = x + w;
        x = right + kSwitchGap * switchHeightScale();
    }
    CGRect frame = strip->frame();
    // The right edge leaves out the gap after the last button. If that edge is at 86 in a view 320
    // wide, the strip becomes 106 wide and starts at 107. No content size is set in that case,
    // which makes moveColumn skip its scrolling.
    if (right > frame.size.width) {
        strip->setContentSize(CGSize{right + kSwitchEnd, frame.size.height});
    } else {
        frame.size.width = right + kSwitchEnd;
        frame.origin.x = (bounds().size.width - right - kSwitchEnd) / 2;
        strip->setFrame(frame);
    }
}

bool RQSquareTitleView::choose(const std::shared_ptr<UIButton>& button)
{
    // A null button, as from an index without a title, is refused like a repeated choice, so
    // callers need no check of their own.
    if (!button || button == selectedButton_) return false;
    if (selectedButton_) selectedButton_->setSelected(false);
    button->setSelected(true);
    selectedButton_ = button;
    moveColumn(button);
    return true;
}

void RQSquareTitleView::selectTitle(long index)
{
    choose(std::dynamic_pointer_cast<UIButton>(bgSrollView()->viewWithTag(kSwitchButtonTag + index)));
}

void RQSquareTitleView::clicked(const std::shared_ptr<UIButton>& button)
{
    if (!choose(button)) return;
    // Told only after the new choice is in place, so a listener that reads selectedButton() sees
    // the new one.
    if (auto listener = delegete.lock()) listener->TitleSelected(button->tag - kSwitchButtonTag);
}

void RQSquareTitleView::moveColumn(const std::shared_ptr<UIButton>& button)
{
    auto strip = bgSrollView();
    if (auto line = strip->viewWithTag(button->tag + kSwitchButtonTag)) {
        line->setBackgroundColor(UIColor::colorWithHexString(kSelectedLine));
        // Without the comparison, a call for the line already marked would paint it plain again.
        if (selectedLine_ && selectedLine_ != line)
            selectedLine_->setBackgroundColor(UIColor::colorWithHexString(kLine));
        selectedLine_ = line;
    }
    const CGFloat width = strip->frame().size.width, content = strip->contentSize().width;
    if (content <= width) return;
    const CGFloat centre = button->frame().origin.x + button->frame().size.width / 2;
    // Aims at putting the button's centre in the middle of the strip. With a width of 375 and
    // content of 600, a centre of 300 gives offset 112.5, 100 gives 0 and 560 gives 225. The early
    // return above keeps the upper bound positive, as std::clamp needs.
    strip->setContentOffset(CGPoint{std::clamp(centre - width / 2, CGFloat{0}, content - width), 0}, true);
}
