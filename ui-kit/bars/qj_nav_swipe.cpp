/*
 * Turns a list of titles or pictures into a scrolling row of buttons and keeps track of the
 * selected one. Setting the items throws the old views away, builds new ones and then selects the
 * stored index. That step, a tap and a selection from code all end in btnClicked, which moves the
 * selected state, scrolls the entry into view, slides the underline and reports last. Selecting
 * from code is ignored until there are items.
 */
#include "ui-kit/bars/qj_nav_swipe.hpp"

#include "platform/graphics/image.hpp"

std::shared_ptr<QJNavSwipe> QJNavSwipe::make(CGRect frame, long selectedIndex, long type)
{
    auto bar = UIView::make<QJNavSwipe>(frame);
    bar->selectedIndex_ = selectedIndex;
    bar->type = type;
    return bar;
}

CGFloat QJNavSwipe::contentWidthOf(const Item& item) const
{
    return item.image ? item.image->size().width : nw::measureText(item.title, font()).width;
}

std::shared_ptr<UIButton> QJNavSwipe::entryAt(long index) const
{
    for (const auto& entry : entries_)
        if (entry->tag == index + kTagBase) return entry;
    return nullptr;
}

void QJNavSwipe::setItems(std::vector<Item> items)
{
    items_ = std::move(items);
    loadItems();
}

void QJNavSwipe::loadItems()
{
    const auto old = subviews();
    for (const auto& view : old)
        if (view) view->removeFromSuperview();
    entries_.clear();
    selected_.reset();
    line_.reset();
    const CGFloat Wb = bounds().size.width, Hb = bounds().size.height;
    const CGFloat p = padding();
    scroller_ = UIView::make<UIScrollView>(bounds());
    scroller_->setDelegate(sharedAs<UIScrollViewDelegate>());
    scroller_->showsHorizontalScrollIndicator = false;
    scroller_->showsVerticalScrollIndicator = false;
    addSubview(scroller_);

    const auto n = static_cast<CGFloat>(items_.size());
    // x serves only entries sized by their content. With padding 8 and texts 30 and 40 wide, they
    // start at 8 and 54 and are 46 and 56 wide; sum is 102, so the content width is 118 unless the
    // bar is wider.
    CGFloat x = p, sum = 0;
    std::weak_ptr<QJNavSwipe> weak = sharedAs<QJNavSwipe>();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto& item = items_[i];
        CGFloat entryX = 0, width = 0;
        if (itemAvg) {
            entryX = static_cast<CGFloat>(i) * Wb / n;
            width = Wb / n;
        } else {
            entryX = x;
            width = contentWidthOf(item) + 2 * p;
            x += width;
        }
        sum += width;
        auto entry = UIView::make<UIButton>(CGRectMake(entryX, 0, width, Hb));
        if (item.image) entry->setBackgroundImage(item.image, UIControlStateNormal);
        else {
            entry->setTitle(item.title, UIControlStateNormal);
            entry->titleLabel()->font = font();
        }
        entry->setTitleColor(itemNormalColor.value_or(UIColor::grayColor()), UIControlStateNormal);
        entry->setTitleColor(itemSelectedColor.value_or(UIColor::redColor()), UIControlStateSelected);
        entry->tag = static_cast<long>(i) + kTagBase;
        // The entry is given this action, so capturing it strongly would make the button hold
        // itself.
        std::weak_ptr<UIButton> weakEntry = entry;
        entry->addTarget(shared_from_this(), "btnClicked:", [weak, weakEntry](const auto&) {
            auto self = weak.lock();
            auto tapped = weakEntry.lock();
            if (self && tapped) self->btnClicked(tapped);
        }, UIControlEventTouchDown);
        scroller_->addSubview(entry);
        entries_.push_back(entry);
        // Made once, with the first entry, so an empty bar gets neither line. The underline goes
        // into the scroller and moves with the titles, while the hairline goes on the bar and
        // stays put.
        if (i == 0) {
            if (showLine) {
                const CGFloat lineHeight = showLineHeight == 0 ? 3 : showLineHeight;
                line_ = UIView::make<UILabel>(itemAvg ? CGRectMake(p, Hb - lineHeight, contentWidthOf(item) + 2 * p, lineHeight)
                                                      : CGRectMake(0, Hb - lineHeight, width + 2 * p, lineHeight));
                line_->setBackgroundColor(showLineColor.value_or(UIColor::redColor()));
                scroller_->addSubview(line_);
            }
            if (bottomLine) {
                const CGFloat lineHeight = bottomLineHeight == 0 ? 1 : bottomLineHeight;
                auto hairline = UIView::make<UIView>(CGRectMake(0, Hb - lineHeight, Wb, lineHeight));
                hairline->setBackgroundColor(bottomLineColor.value_or(UIColor::groupTableViewBackgroundColor()));
                addSubview(hairline);
            }
        }
    }
    scroller_->setContentSize(CGSizeMake(std::max(itemAvg ? sum : sum + 2 * p, Wb), 0));
    // Half a bar of inset on both sides gives the first and last entries room to reach the middle.
    if (type == 1) scroller_->setContentInset(UIEdgeInsets{0, Wb / 2, 0, Wb / 2});
    // Comes last because selecting needs the entries, the underline and the content size. An index
    // with no entry selects and reports nothing.
    if (auto entry = entryAt(selectedIndex_)) btnClicked(entry);
}

void QJNavSwipe::setSelectedIndex(long index)
{
    if (index < 0 || index >= static_cast<long>(items_.size())) return;
    selectedIndex_ = index;
    if (auto entry = entryAt(index)) btnClicked(entry);
}

void QJNavSwipe::btnClicked(const std::shared_ptr<UIButton>& entry)
{
    // Compared by button, not by index: after a rebuild the buttons are new, so the same index is
    // selected and reported again.
    if (!entry || entry == selected_.lock()) return;
    selectedIndex_ = entry->tag - kTagBase;
    if (auto previous = selected_.lock()) previous->setSelected(false);
    entry->setSelected(true);
    selected_ = entry;

    const CGRect e = entry->frame();
    const CGFloat p = padding();
    CGRect place = e;
    if (itemAvg) {
        const auto& item = items_.at(static_cast<std::size_t>(selectedIndex_));
        // The underline is inset by the padding when the content fits: an entry 80 wide with
        // padding 8 gets a 64-wide line for a 40-wide text, but the full 80 for one of 70. Only x
        // and width of this rectangle are used.
        if (contentWidthOf(item) <= e.size.width - 2 * p) place = CGRectMake(e.origin.x + p, 0, e.size.width - 2 * p, 0);
    }
    const CGFloat F = scroller_->frame().size.width;
    if (type == 1) {
        const CGFloat x = selectedIndex_ == 0 ? 0 : e.origin.x;
        std::weak_ptr<UIScrollView> weakScroller = scroller_;
        // An entry at x 100, 60 wide, in a scroller 320 wide gives 100 + 30 - 160 = -30; the inset
        // makes such negative offsets reachable.
        UIView::animateWithDuration(duration(), [weakScroller, x, e, F] {
            if (auto scroller = weakScroller.lock()) scroller->setContentOffset(CGPointMake(x + e.size.width / 2 - F / 2, 0));
        });
    } else {
        // With offset 0 and width 320, an entry from 300 to 360 moves the offset to 40, while one
        // cut off at the left is brought to the left edge.
        const CGFloat o = scroller_->contentOffset().x;
        if (e.origin.x < o) scroller_->setContentOffset(CGPointMake(e.origin.x, 0), true);
        else if (e.origin.x + e.size.width >= o + F) scroller_->setContentOffset(CGPointMake(e.origin.x + e.size.width - F, 0), true);
    }
    if (showLine && line_) {
        std::weak_ptr<UILabel> weakLine = line_;
        const CGFloat x = place.origin.x, width = place.size.width;
        UIView::animateWithDuration(duration(), [weakLine, x, width] {
            if (auto line = weakLine.lock()) {
                const CGRect current = line->frame();
                line->setFrame(CGRectMake(x, current.origin.y, width, current.size.height));
            }
        });
    }
    // Told last, so a listener that reads selectedIndex sees the new value.
    if (auto listener = delegate.lock()) listener->didScroll(*this, selectedIndex_);
}
