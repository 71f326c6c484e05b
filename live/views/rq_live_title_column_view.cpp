/*
 * Builds a strip of title buttons in one scroll view, each with a bar below it, and keeps track of
 * the selected pair in midBtn and midView. setColumnArray() lays out the strip and selects the
 * first title. Later changes come from a tap through clicked() or from code through selectTitle();
 * both end in choose(), which swaps the selection and lets moveColumn() recolour the bars and
 * scroll.
 */
#include "live/views/rq_live_title_column_view.hpp"

#include <algorithm>

#include "foundation/tools/unit.hpp"
#include "platform/ui/screen.hpp"

namespace {

constexpr const char* kColumnRed = "#ee0c00";
constexpr const char* kColumnText = "#333333";
constexpr const char* kColumnButtonBackground = "#ffbc00";
constexpr const char* kColumnStripBackground = "#2595e3";
constexpr CGFloat kColumnFontSize = 16;
constexpr CGFloat kColumnBarHeight = 5;

}  // namespace

void RQLiveTitleColumnView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
}

void RQLiveTitleColumnView::setIsTop(bool isTop)
{
    isTop_ = isTop;
    bgSrollView()->setBackgroundColor(UIColor::whiteColor());
}

// Made on first use from the bounds at that moment, so the view needs its size before setIsTop(),
// setColumnArray() or selectTitle() is called.
std::shared_ptr<UIScrollView> RQLiveTitleColumnView::bgSrollView()
{
    if (!scroll_) {
        scroll_ = UIView::make<UIScrollView>(CGRectMake(bounds().origin.x, 0, bounds().size.width, bounds().size.height));
        scroll_->setBackgroundColor(UIColor::whiteColor());
        scroll_->showsHorizontalScrollIndicator = false;
        scroll_->showsVerticalScrollIndicator = false;
    }
    return scroll_;
}

void RQLiveTitleColumnView::setColumnArray(std::vector<std::string> titles)
{
    columnArray_ = std::move(titles);
    auto scroll = bgSrollView();
    addSubview(scroll);
    const CGFloat H = UIScreen::mainScreen()->bounds().size.height;
    const CGFloat gap = H > 480 ? H / 568 * 30 : 30;
    const UIFont font = UIFont::systemFontOfSize(kColumnFontSize);
    CGFloat x = 0, right = 0;
    // The action holds the view and its own button weakly: the view owns the strip and the strip
    // its buttons, so strong pointers here would form cycles and nothing would be freed.
    std::weak_ptr<RQLiveTitleColumnView> weak = std::static_pointer_cast<RQLiveTitleColumnView>(shared_from_this());
    for (std::size_t i = 0; i < columnArray_.size(); ++i) {
        const CGFloat w = Unit::widthWithString(columnArray_[i], font);
        // A title 60 points wide gets a button of 85; one wider than 120 gets a fixed 80.
        const CGFloat b = w > 120 ? 80 : w + 25;
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(x, 0, b, frame().size.height - kColumnBarHeight));
        button->tag = kButtonTag + static_cast<long>(i);
        button->titleLabel()->font = font;
        button->setTitle(columnArray_[i], UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithHexString(kColumnRed), UIControlStateSelected);
        button->setTitleColor(UIColor::colorWithHexString(kColumnText), UIControlStateNormal);
        std::weak_ptr<UIButton> weakButton = button;
        button->addTarget(nullptr, "clicked:", [weak, weakButton](const auto&) {
            auto self = weak.lock();
            auto tapped = weakButton.lock();
            if (self && tapped) self->clicked(tapped);
        }, UIControlEventTouchUpInside);
        // The bar runs 15 points past its button into the gap, which is more than 25, so it ends
        // before the next button.
        auto bar = UIView::make<UIView>(CGRectMake(x, CGRectGetMaxY(button->frame()), b + 15, kColumnBarHeight));
        bar->setBackgroundColor(UIColor::whiteColor());
        bar->tag = kBarTag + static_cast<long>(i);
        if (i == 0) {
            button->setSelected(true);
            midBtn = button;
            bar->setBackgroundColor(UIColor::colorWithHexString(kColumnRed));
            midView = bar;
        }
        scroll->addSubview(button);
        scroll->addSubview(bar);
        button->setBackgroundColor(UIColor::colorWithHexString(kColumnButtonBackground));
        right = CGRectGetMaxX(button->frame());
        x = right + gap;
    }
    // A strip that is too wide scrolls sideways, and the content height of 0 keeps it from
    // scrolling vertically. Otherwise the scroll view shrinks to the buttons and is centred:
    // buttons ending at 280 in a view 375 wide give a width of 300 at x = 37.5.
    if (right > scroll->frame().size.width) {
        scroll->setContentSize(CGSizeMake(right + 20, 0));
    } else {
        CGRect frame = scroll->frame();
        frame.size.width = right + 20;
        frame.origin.x = (this->frame().size.width - right - 20) / 2;
        scroll->setFrame(frame);
    }
    scroll->setBackgroundColor(UIColor::colorWithHexString(kColumnStripBackground));
}

// The button must not be midBtn already: it is selected first and midBtn deselected after, which
// would leave it unselected. Both callers check this.
void RQLiveTitleColumnView::choose(const std::shared_ptr<UIButton>& button)
{
    button->setSelected(true);
    if (midBtn) midBtn->setSelected(false);
    midBtn = button;
    moveColumn(button);
}

void RQLiveTitleColumnView::clicked(const std::shared_ptr<UIButton>& button)
{
    if (!button || button == midBtn) return;
    choose(button);
    // Told last, so the delegate already finds the new title in midBtn.
    if (auto delegate = delegete.lock()) delegate->TitleSelected(button->tag - kButtonTag);
}

void RQLiveTitleColumnView::selectTitle(long index)
{
    // An index without a title does nothing. The cast also turns away a bar whose tag happens to
    // match.
    auto button = std::dynamic_pointer_cast<UIButton>(bgSrollView()->viewWithTag(index + kButtonTag));
    if (button && button != midBtn) choose(button);
}

void RQLiveTitleColumnView::moveColumn(const std::shared_ptr<UIButton>& button)
{
    auto scroll = bgSrollView();
    auto bar = scroll->viewWithTag(button->tag + (kBarTag - kButtonTag));
    if (bar) bar->setBackgroundColor(UIColor::colorWithHexString(kColumnRed));
    if (midView && midView != bar) midView->setBackgroundColor(UIColor::whiteColor());
    if (bar) midView = bar;
    const CGFloat width = scroll->frame().size.width, content = scroll->contentSize().width;
    if (content <= width) return;
    // With a width of 375 and a content of 600, a button centred at 300 gives 112.5, while one at
    // 550 is held at 225. The return above keeps the upper bound positive, as clamp needs it not
    // to be below the lower one.
    const CGFloat wanted = std::clamp(button->center().x - width / 2, CGFloat(0), content - width);
    scroll->setContentOffset(CGPointMake(wanted, scroll->contentOffset().y), true);
}
