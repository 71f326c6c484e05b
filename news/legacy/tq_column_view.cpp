/*
 * Builds a row of title buttons and moves the selection along it. Building lays out a scroll area,
 * a highlight image and, if asked for, an arrow; a new title list then replaces the buttons and
 * selects the first one. A tap and a selection from code meet in beginAnimation, which centres the
 * button, slides the highlight and, once the slide has ended, marks the button and tells the
 * delegate. Whether the delegate hears of it rests on isRunDelegate_, which is set before the
 * slide and read after it. Buttons are found again by tag, counted up from kFirstButtonTag.
 */
#include "news/legacy/tq_column_view.hpp"

#include <algorithm>

#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace {

constexpr CGFloat kStripButtonHeight = 28;
constexpr CGFloat kStripEdge = 12;
constexpr CGFloat kStripMeasureWidth = 100;
constexpr const char* kStripLine = "#EEEEEE";

CGFloat stripScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

}  // namespace

CGFloat TQColumnView::stripHeight() { return nw::isLargePhoneScreen() ? 40 : 35; }
CGFloat TQColumnView::titleFontSize() { return nw::isLargePhoneScreen() ? 17 : 16; }

void TQColumnView::initWithFrame(CGRect frame) { build(frame, false, false); }

// Passing false here is not the same as the one-argument form: it gives the 34-point arrow with
// its own pressed picture, while the other gives the 24-point one.
void TQColumnView::initWithFrame(CGRect frame, bool withoutArrow) { build(frame, withoutArrow, !withoutArrow); }

void TQColumnView::build(CGRect frame, bool withoutArrow, bool smallArrow)
{
    // Takes the origin alone from the frame; the width is the screen's and the height the strip's,
    // whatever size the caller gave.
    const CGFloat width = stripScreenWidth(), height = stripHeight();
    UIView::initWithFrame(CGRect{frame.origin.x, frame.origin.y, width, height});
    setBackgroundColor(UIColor::colorWithHexString("FFFFFF"));
    scrollView = UIView::make<UIScrollView>(CGRect{0, 0, withoutArrow ? width : width - 30, height});
    scrollView->showsHorizontalScrollIndicator = false;
    addSubview(scrollView);
    if (!withoutArrow) {
        addButton = UIButton::buttonWithType(UIButtonTypeCustom);
        if (smallArrow) {
            addButton->setFrame(CGRect{width - 27, 0.5, 34, 34});
            addButton->setBackgroundImage(UIImage::imageNamed("arrow_down_big"), UIControlStateNormal);
            addButton->setBackgroundImage(UIImage::imageNamed("arrow_down_after"), UIControlStateHighlighted);
        } else {
            addButton->setFrame(CGRect{width - 27, 6, 24, 24});
            addButton->setBackgroundImage(UIImage::imageNamed("arrow_down_big"), UIControlStateNormal);
            addButton->setBackgroundImage(UIImage::imageNamed("arrow_down_big"), UIControlStateHighlighted);
        }
        std::weak_ptr<TQColumnView> weak = sharedAs<TQColumnView>();
        addButton->addTarget(shared_from_this(), "showAddColumnView:", [weak](const std::shared_ptr<UIControl>& sender) {
            if (auto self = weak.lock()) self->showAddColumnView(std::dynamic_pointer_cast<UIButton>(sender));
        }, UIControlEventTouchUpInside);
        addSubview(addButton);
    }
    // Goes into the scroll area before the title buttons exist, so it lies behind them and scrolls
    // with them.
    buttonBackgroudImageView = UIView::make<UIImageView>(CGRect{});
    buttonBackgroudImageView->setImage(UIImage::imageNamed("subnav_btn.png"));
    scrollView->addSubview(buttonBackgroudImageView);
    auto line = UIView::make<UIView>(CGRect{0, height - 0.5, width, 0.5});
    line->setBackgroundColor(UIColor::colorWithHexString(kStripLine));
    addSubview(line);
}

void TQColumnView::setColumnArray(const std::vector<std::string>& titles)
{
    columnArray_ = titles;
    // Works on a copy, since removing a view changes the subview list. The highlight image is no
    // UIButton and so stays.
    const auto old = scrollView->subviews();
    for (const auto& view : old)
        if (std::dynamic_pointer_cast<UIButton>(view)) view->removeFromSuperview();
    const CGFloat height = frame().size.height;
    const UIFont measureFont = UIFont::boldSystemFontOfSize(13);
    CGFloat right = 0;
    std::weak_ptr<TQColumnView> weak = sharedAs<TQColumnView>();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->tag = kFirstButtonTag + static_cast<long>(i);
        button->setTitle(titles[i], UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithHexString("#000000"), UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithHexString("#B6292F"), UIControlStateHighlighted);
        button->setTitleColor(UIColor::colorWithHexString("#E60006"), UIControlStateSelected);
        button->titleLabel()->font = UIFont::systemFontOfSize(titleFontSize());
        // Widths come from 13-point bold text cut off at 100, with padding added: titles measuring
        // 26 and 39 give buttons from 12 to 48 and from 58 to 113, and a content width of 125.
        const CGFloat w = std::min(nw::measureText(titles[i], measureFont, kStripMeasureWidth, 0).width, kStripMeasureWidth);
        const CGFloat y = (height - kStripButtonHeight) / 2;
        if (i == 0)
            button->setFrame(CGRect{kStripEdge, y, w + 10, kStripButtonHeight});
        else
            button->setFrame(CGRect{right + 10, y, w + 16, kStripButtonHeight});
        right = button->frame().origin.x + button->frame().size.width;
        button->addTarget(shared_from_this(), "showTitleButton:", [weak](const std::shared_ptr<UIControl>& sender) {
            if (auto self = weak.lock()) self->showTitleButton(std::dynamic_pointer_cast<UIButton>(sender));
        }, UIControlEventTouchUpInside);
        scrollView->addSubview(button);
    }
    scrollView->setContentSize(CGSize{titles.empty() ? kStripEdge : right + kStripEdge, 0});
    // A new list therefore reports index 0 to the delegate when the slide ends; with no titles
    // there is no button and nothing is reported.
    setCurrentPage(0, true);
}

// Returns null for an index without a button, which beginAnimation takes as nothing to do.
std::shared_ptr<UIButton> TQColumnView::buttonAt(long index) const
{
    if (index < 0) return nullptr;
    for (const auto& view : scrollView->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(view); button && button->tag == kFirstButtonTag + index)
            return button;
    return nullptr;
}

void TQColumnView::setCurrentPage(long index, bool runDelegate)
{
    isRunDelegate_ = runDelegate;
    beginAnimation(buttonAt(index));
}

void TQColumnView::showTitleButton(const std::shared_ptr<UIButton>& button)
{
    isRunDelegate_ = true;
    beginAnimation(button);
}

void TQColumnView::showAddColumnView(const std::shared_ptr<UIButton>& button)
{
    if (auto target = delegate.lock()) target->mustShowAddColumnView(button);
}

void TQColumnView::beginAnimation(const std::shared_ptr<UIButton>& button)
{
    if (!button) return;
    const CGFloat contentWidth = scrollView->contentSize().width, areaWidth = scrollView->frame().size.width;
    // Centres the button as far as the ends allow. With an area of 345, a content width of 600 and
    // a button at 300 that is 56 wide, x is 328 - 172.5 = 155.5, within 0 to 255. Shorter content
    // is left alone, which also keeps the upper bound of the clamp above zero.
    if (contentWidth > areaWidth) {
        const CGRect f = button->frame();
        CGFloat x = f.origin.x + f.size.width / 2 - areaWidth / 2;
        x = std::clamp(x, CGFloat{0}, contentWidth - areaWidth);
        scrollView->setContentOffset(CGPoint{x, scrollView->contentOffset().y}, true);
    }
    std::weak_ptr<TQColumnView> weak = sharedAs<TQColumnView>();
    // Weak, so the slide does not keep alive a button that a new title list has removed.
    std::weak_ptr<UIButton> weakButton = button;
    const CGRect target = button->frame();
    auto highlight = buttonBackgroudImageView;
    UIView::animateWithDuration(kSlideDuration, [highlight, target] { highlight->setFrame(target); },
                                [weak, weakButton](bool) {
        auto self = weak.lock();
        auto chosen = weakButton.lock();
        if (!self || !chosen) return;
        // Clears the whole strip first, so that one title at most stays selected.
        for (const auto& view : self->scrollView->subviews())
            if (auto other = std::dynamic_pointer_cast<UIButton>(view)) {
                other->setSelected(false);
                other->titleLabel()->font = UIFont::systemFontOfSize(titleFontSize());
            }
        chosen->setSelected(true);
        chosen->titleLabel()->font = UIFont::boldSystemFontOfSize(titleFontSize());
        // The tag test keeps a button from outside the strip's numbering from reaching the
        // delegate as a negative index.
        if (!self->isRunDelegate_ || chosen->tag < kFirstButtonTag) return;
        if (auto target = self->delegate.lock())
            target->currentSelcect(chosen->tag - kFirstButtonTag, chosen->currentTitle());
    });
}
