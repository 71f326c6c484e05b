/*
 * Measures the titles, lays them out as a row of buttons and moves one indicator view between
 * them. The setters here store their value and call rebuild(), which drops the old buttons, makes
 * new ones and selects the first; when the content is narrower than the bar, spreadItems() then
 * widens items. Taps and selectItemAtIndex() both lead to itemClick(), which tells the delegate,
 * switches the selected state and starts the animation. These steps share buttons_, selectbutton_
 * and the line geometry, and a button's tag, kTagBase plus its index, links it to its title.
 */
#include "ui-kit/bars/rq_column_view.hpp"

#include <algorithm>
#include <limits>

#include "platform/graphics/font.hpp"
#include "platform/graphics/text_layout.hpp"

std::shared_ptr<RQColumnView> RQColumnView::make(CGRect frame, long styleType)
{
    // A shared_ptr has to own the view before rebuild() runs, because that calls
    // shared_from_this().
    auto view = std::make_shared<RQColumnView>();
    view->initWithFrame(frame, styleType);
    return view;
}

void RQColumnView::initWithFrame(CGRect frame, long styleType)
{
    UIScrollView::initWithFrame(frame);
    columnType_ = styleType;
    applyDefaults();
}

void RQColumnView::initWithFrame(CGRect frame)
{
    initWithFrame(frame, Underline);
}

void RQColumnView::applyDefaults()
{
    itemMargin_ = 20;
    itemFontSize_ = 18;
    normalColor_ = UIColor::lightGrayColor();
    selcetColor_ = UIColor::redColor();
    lineColor_ = UIColor::redColor();
    buttons_.clear();
    showsHorizontalScrollIndicator = false;
}

std::shared_ptr<UIView> RQColumnView::lineView()
{
    // Takes lineY_ and lineHeigh_ as they are at the first call, so rebuild() sets them before it
    // asks for the view. Later rebuilds reuse the same view, and its width comes from a button.
    if (!lineView_) lineView_ = UIView::make<UIView>(CGRect{{0, lineY_}, {lineWidth_, lineHeigh_}});
    return lineView_;
}

void RQColumnView::setColumnArray(const std::vector<std::string>& titles)
{
    titles_ = titles;
    rebuild();
}

void RQColumnView::setItemSelectColor(const UIColor& color)
{
    selcetColor_ = color;
    rebuild();
}

void RQColumnView::setItemDefaultColor(const UIColor& color)
{
    normalColor_ = color;
    rebuild();
}

void RQColumnView::setItemMargin(double margin)
{
    if (margin == 0) return;
    itemMargin_ = margin;
    rebuild();
}

void RQColumnView::setItemFontSize(double size)
{
    if (size == 0) return;
    itemFontSize_ = size;
    rebuild();
}

void RQColumnView::rebuild()
{
    // This takes the indicator out too; lineView_ keeps it alive until the first new button puts
    // it back.
    removeAllSubviews();
    buttons_.clear();
    // The earlier selection is not restored: the first title becomes the selected one, and the
    // delegate is not told.
    selectbutton_.reset();
    // Holds the left edge of the next item. With margin 20 and widths 50 and 70, the items start
    // at 20 and 90, and the content ends at 180.
    maxWidth_ = itemMargin_;
    const CGFloat barWidth = bounds().size.width;
    const CGFloat barHeight = bounds().size.height;

    switch (columnType_) {
    case Underline:
        lineY_ = barHeight - 2;
        lineHeigh_ = 2;
        break;
    case RoundedBlock:
        // The block is inset by 8 points above and below, so a bar 40 points high gets a block of
        // 24.
        lineY_ = 8;
        lineHeigh_ = barHeight - 16;
        cornerRadius_ = 6;
        isClipButton_ = true;
        // The block marks the selected title, which keeps the normal colour.
        selcetColor_ = normalColor_;
        lineView()->layer()->cornerRadius = cornerRadius_;
        lineView()->setClipsToBounds(true);
        break;
    case NoIndicator:
        lineY_ = 0;
        lineHeigh_ = 0;
        isClipButton_ = false;
        break;
    default:
        break;
    }
    lineView()->setBackgroundColor(lineColor_);

    if (titles_.empty()) return;

    const UIFont font = UIFont::systemFontOfSize(itemFontSize_);
    // The view owns the buttons, so a strong reference in their action would form a cycle and keep
    // both alive.
    const auto weakSelf = std::weak_ptr<RQColumnView>(std::static_pointer_cast<RQColumnView>(shared_from_this()));
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        // The width limit is unbounded, so a long title is measured without being wrapped to fit.
        CGFloat width = nw::boundingRectWithSize(titles_[i], CGSize{std::numeric_limits<CGFloat>::max(), barHeight},
                                                 NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesFontLeading,
                                                 {{NSFontAttributeName, font}})
                            .size.width;
        // Leaves the block wider than its text: a title 50 points wide gets an item of 66.
        if (columnType_ == RoundedBlock) width += 16;

        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRect{{maxWidth_, 0}, {width, barHeight}});
        button->titleLabel()->font = font;
        button->setTitle(titles_[i], UIControlStateNormal);
        button->tag = kTagBase + static_cast<long>(i);
        button->setTitleColor(normalColor_, UIControlStateNormal);
        button->setTitleColor(selcetColor_, UIControlStateSelected);
        button->addTarget(shared_from_this(), "itemClick:",
                          [weakSelf](const std::shared_ptr<UIControl>& sender) {
                              if (auto self = weakSelf.lock()) self->itemClick(std::static_pointer_cast<UIButton>(sender));
                          },
                          UIControlEventTouchUpInside);
        maxWidth_ += width + itemMargin_;
        buttons_.push_back(button);

        if (i == 0) {
            selectbutton_ = button;
            button->setSelected(true);
            // Changes just x and width, so the indicator keeps the vertical place its style gave
            // it.
            CGRect line = lineView()->frame();
            line.origin.x = button->frame().origin.x;
            line.size.width = width;
            lineView()->setFrame(line);
            // Added before the first button, so the indicator lies beneath the titles; added
            // later, a rounded block would cover them.
            addSubview(lineView());
        }
        addSubview(button);
        setContentSize(CGSize{button->frame().origin.x + width + itemMargin_, 0});
    }

    if (contentSize().width < barWidth) spreadItems();
}

// Shares out the width left after the margins. Items wider than an equal share keep their width
// and the others divide the remainder. For a bar of 320, margin 20 and widths 150, 40 and 30, free
// is 240 and fair is 80; the 150 stays, and the other two get (240 - 150) / 2 = 45.
void RQColumnView::spreadItems()
{
    const CGFloat barWidth = bounds().size.width;
    const CGFloat barHeight = bounds().size.height;
    const auto n = static_cast<CGFloat>(buttons_.size());
    const CGFloat m = itemMargin_;
    // There is one margin before each item and one after the last, hence n + 1.
    const CGFloat free = barWidth - (n + 1) * m;
    const CGFloat fair = free / n;
    CGFloat wideCount = 0;
    CGFloat wideSum = 0;
    for (const auto& button : buttons_) {
        if (button->frame().size.width > fair) {
            wideCount += 1;
            wideSum += button->frame().size.width;
        }
    }
    // Content narrower than the bar leaves at least one item no wider than its fair share.
    const CGFloat share = wideCount < n ? (free - wideSum) / (n - wideCount) : fair;

    maxWidth_ = m;
    for (const auto& button : buttons_) {
        const CGFloat own = button->frame().size.width;
        // An item is never made narrower than its measured title.
        const CGFloat width = own < share ? share : own;
        button->setFrame(CGRect{{maxWidth_, 0}, {width, barHeight}});
        maxWidth_ += width + m;
        // The selected button has just moved and perhaps grown, so the indicator must be placed
        // again.
        if (button == selectbutton_) {
            lineView()->setFrame(CGRect{{button->frame().origin.x, lineY_}, {width, lineHeigh_}});
        }
    }
    // The negative height keeps the strip from scrolling vertically.
    setContentSize(CGSize{maxWidth_, -4});
}

void RQColumnView::selectItemAtIndex(long index)
{
    for (const auto& button : buttons_) {
        // Index 2 matches tag 102. The call then takes the same path as a tap, including the
        // delegate call.
        if (button->tag == kTagBase + index) {
            itemClick(button);
            return;
        }
    }
}

void RQColumnView::itemClick(const std::shared_ptr<UIButton>& button)
{
    // Choosing the selected item again neither tells the delegate nor animates.
    if (!button || button == selectbutton_) return;
    // The delegate is called before the state changes, so selectedButton() still returns the
    // previous item during the call.
    if (auto delegate = columnDelegate.lock()) delegate->columunViewSelectItem(button->tag - kTagBase);

    if (selectbutton_) selectbutton_->setSelected(false);
    button->setSelected(true);
    selectbutton_ = button;

    const auto weakSelf = std::weak_ptr<RQColumnView>(std::static_pointer_cast<RQColumnView>(shared_from_this()));
    // A rebuild can drop the button while the animation runs; the blocks then find nothing to lock
    // and leave the strip alone.
    const std::weak_ptr<UIButton> weakButton = button;
    UIView::animateWithDuration(
        kSlideDuration,
        [weakSelf, weakButton] {
            auto self = weakSelf.lock();
            auto item = weakButton.lock();
            if (!self || !item) return;
            CGRect line = self->lineView()->frame();
            line.origin.x = item->frame().origin.x;
            line.size.width = item->frame().size.width;
            self->lineView()->setFrame(line);
        },
        [weakSelf, weakButton](bool) {
            auto self = weakSelf.lock();
            auto item = weakButton.lock();
            if (!self || !item) return;
            const CGFloat barWidth = self->bounds().size.width;
            const CGFloat contentWidth = self->contentSize().width;
            // Besides skipping a needless scroll, this keeps the upper limit of the clamp below
            // from becoming negative, which std::clamp does not allow with a lower limit of 0.
            if (contentWidth <= barWidth) return;
            const CGFloat centreX = item->frame().origin.x + item->frame().size.width / 2;
            // With a bar of 320 and content of 600, an item centred at 400 gives offset 240; one
            // centred at 550 would give 390 and is held at 280, the end of the content.
            const CGFloat x = std::clamp(centreX - barWidth / 2, CGFloat{0}, contentWidth - barWidth);
            self->setContentOffset(CGPoint{x, self->contentOffset().y}, true);
        });
}
