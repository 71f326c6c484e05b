#include "news/home/channel_manager.hpp"

#include <algorithm>
#include <cmath>

#include "news/home/list_rows.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/screen.hpp"

namespace {

constexpr CGFloat kSortMargin = 12;
constexpr CGFloat kSortGap = 15;
constexpr CGFloat kSortBarHeight = 30;
constexpr const char* kSortTileColor = "#f4f4f4";
constexpr const char* kSortRed = "#ee0a00";
constexpr const char* kSortGrey = "#999999";
constexpr const char* kSortBarColor = "#f0f0f0";

CGFloat sortScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

std::string sortSelectedKey() { return NSUserDefaults::standardUserDefaults().stringForKey(nw::news::kChannelsColumnsSelectedKey); }

}  // namespace

namespace nw::news {

CGSize channelTileSize(CGFloat screenWidth)
{
    // Single precision, halves away from zero, as the grid always measured its tiles.
    const float width = std::round(static_cast<float>((screenWidth - 24 - 45) / 4));
    const float height = std::round(width * 0.43f);
    return CGSizeMake(width, height);
}

}  // namespace nw::news

// ---- QJNavSwipeSortItem

void QJNavSwipeSortItem::initWithFrame(CGRect frame)
{
    UIButton::initWithFrame(frame);
    setBackgroundColor(UIColor::colorWithHexString(kSortTileColor));
    layer()->cornerRadius = 3;
    titleLabel()->font = UIFont::systemFontOfSize(14);
    titleLabel()->textAlignment = NSTextAlignmentCenter;
    badge = UIView::make<UILabel>(CGRectMake(frame.size.width - 14, 0, 14, 14));
    badge->setText("×");
    badge->font = UIFont::systemFontOfSize(12);
    badge->textAlignment = NSTextAlignmentCenter;
    badge->textColor = UIColor::whiteColor();
    badge->setBackgroundColor(UIColor::colorWithHexString(kSortGrey));
    badge->layer()->cornerRadius = 7;
    badge->setClipsToBounds(true);
    badge->setHidden(true);
    addSubview(badge);
}

void QJNavSwipeSortItem::setup(const std::string& title, long where)
{
    title_ = title;
    location = where;
    setTitle(title, UIControlStateNormal);
    setItemSelected(false);
}

void QJNavSwipeSortItem::setAllowDeleted(bool allow)
{
    allowDeleted_ = allow && !keyItem;
    badge->setHidden(!allowDeleted_);
}

void QJNavSwipeSortItem::setItemSelected(bool selected)
{
    const char* colour = selected ? kSortRed : (keyItem ? kSortGrey : "#333333");
    setTitleColor(UIColor::colorWithHexString(colour), UIControlStateNormal);
}

// ---- QJNavSwipeMoreBar

void QJNavSwipeMoreBar::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::colorWithHexString(kSortBarColor));
    label = UIView::make<UILabel>(CGRectMake(kSortMargin, 0, frame.size.width - 2 * kSortMargin, frame.size.height));
    label->setText(kTitle);
    label->font = UIFont::systemFontOfSize(13);
    label->textColor = UIColor::colorWithHexString(kSortGrey);
    addSubview(label);
}

// ---- QJNavSwipeSortView

std::shared_ptr<QJNavSwipeSortView> QJNavSwipeSortView::make(CGRect frame, const std::vector<std::string>& titles,
                                                             bool style, const std::string& keyItem)
{
    auto grid = UIView::make<QJNavSwipeSortView>(frame);
    grid->build(titles, style, keyItem);
    return grid;
}

CGRect QJNavSwipeSortView::topSlot(std::size_t index) const
{
    const CGSize tile = nw::news::channelTileSize(sortScreenWidth());
    const auto column = static_cast<CGFloat>(index % 4), row = static_cast<CGFloat>(index / 4);
    return CGRectMake(kSortMargin + column * (tile.width + kSortGap), kSortMargin + row * (tile.height + kSortGap),
                      tile.width, tile.height);
}

std::shared_ptr<QJNavSwipeSortItem> QJNavSwipeSortView::makeItem(const std::string& title, long location)
{
    const CGSize tile = nw::news::channelTileSize(sortScreenWidth());
    auto item = UIView::make<QJNavSwipeSortItem>(CGRectMake(0, 0, tile.width, tile.height));
    item->setup(title, location);
    std::weak_ptr<QJNavSwipeSortView> weak = sharedAs<QJNavSwipeSortView>();
    std::weak_ptr<QJNavSwipeSortItem> weakItem = item;
    item->addTarget(shared_from_this(), "itemClicked:", [weak, weakItem](const auto&) {
        auto self = weak.lock();
        auto tapped = weakItem.lock();
        if (self && tapped) self->itemClicked(tapped);
    }, UIControlEventTouchUpInside);
    item->addGestureRecognizer(UIGestureRecognizer::make<UILongPressGestureRecognizer>(
        shared_from_this(), "longPress:", [weak, weakItem](const std::shared_ptr<UIGestureRecognizer>& gesture) {
            auto self = weak.lock();
            auto pressed = weakItem.lock();
            if (!self || !pressed) return;
            if (gesture->state() == UIGestureRecognizerStateBegan) self->itemLongPressed(pressed);
            self->itemMoved(pressed, gesture->state(), gesture->locationInView(self));
        }));
    addSubview(item);
    return item;
}

void QJNavSwipeSortView::build(const std::vector<std::string>& titles, bool style, const std::string& keyItem)
{
    style_ = style;
    setBackgroundColor(UIColor::whiteColor());
    showsHorizontalScrollIndicator = false;
    showsVerticalScrollIndicator = false;
    topTitles_ = nw::news::savedNavTitles().value_or(titles);
    moreBar_ = UIView::make<QJNavSwipeMoreBar>(CGRectMake(0, 0, frame().size.width, kSortBarHeight));
    addSubview(moreBar_);
    std::string selected = sortSelectedKey();
    for (const auto& title : topTitles_) {
        auto item = makeItem(title, 0);
        if (title == keyItem) {
            item->keyItem = true;
            keyItem_ = item;
            if (selected.empty()) selected = title;
        }
        item->setItemSelected(title == selected);
        topViews_.push_back(item);
    }
    for (const auto& title : titles)
        if (std::find(topTitles_.begin(), topTitles_.end(), title) == topTitles_.end())
            bottomViews_.push_back(makeItem(title, 1));
    // The pinned tile always leads.
    if (auto pinned = keyItem_.lock()) {
        topViews_.erase(std::remove(topViews_.begin(), topViews_.end(), pinned), topViews_.end());
        topViews_.insert(topViews_.begin(), pinned);
    }
    layoutGroups(false);
}

void QJNavSwipeSortView::layoutGroups(bool animated, const std::shared_ptr<UIView>& except)
{
    const CGSize tile = nw::news::channelTileSize(sortScreenWidth());
    const auto count = topViews_.size();
    const CGFloat rows = count == 0 ? 1 : static_cast<CGFloat>((count - 1) / 4 + 1);
    const CGRect barFrame = CGRectMake(0, kSortMargin + rows * (tile.height + kSortGap), frame().size.width, kSortBarHeight);
    std::vector<std::pair<std::shared_ptr<UIView>, CGRect>> targets;
    for (std::size_t i = 0; i < topViews_.size(); ++i)
        if (topViews_[i] != except) targets.emplace_back(topViews_[i], topSlot(i));
    targets.emplace_back(moreBar_, barFrame);
    const CGFloat bottom = CGRectGetMaxY(barFrame);
    for (std::size_t j = 0; j < bottomViews_.size(); ++j) {
        CGRect slot = topSlot(j);
        slot.origin.y += bottom;
        targets.emplace_back(bottomViews_[j], slot);
    }
    auto apply = [targets] {
        for (const auto& [view, target] : targets) view->setFrame(target);
    };
    if (animated) UIView::animateWithDuration(kMoveDuration, apply);
    else apply();
    // Room for every tile, whichever group it ends in.
    const auto all = static_cast<CGFloat>((topViews_.size() + bottomViews_.size() + 3) / 4 + 1);
    setContentSize(CGSizeMake(0, 2 * kSortMargin + kSortBarHeight + all * (tile.height + kSortGap)));
}

void QJNavSwipeSortView::titleSave()
{
    topTitles_.clear();
    Json titles = Json::array();
    for (const auto& item : topViews_) {
        topTitles_.push_back(item->itemTitle());
        titles.push_back(item->itemTitle());
    }
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(titles, nw::news::kNavColumnsKey);
    defaults.synchronize();
}

void QJNavSwipeSortView::sortBtnDidClick(bool edit)
{
    const std::string selected = sortSelectedKey();
    for (const auto& item : topViews_) {
        item->setAllowDeleted(edit);
        if (item->itemTitle() == selected) item->setItemSelected(!edit);
    }
    editStatus_ = edit;
    if (style_) {
        moreBar_->setHidden(edit);
        for (const auto& item : bottomViews_) item->setHidden(edit);
    }
}

void QJNavSwipeSortView::changeSelectedKey(const std::string& title)
{
    NSUserDefaults::standardUserDefaults().setObject(title, nw::news::kChannelsColumnsSelectedKey);
    for (const auto& item : topViews_) item->setItemSelected(item->itemTitle() == title);
}

void QJNavSwipeSortView::itemClicked(std::shared_ptr<QJNavSwipeSortItem> item)
{
    const std::string selected = sortSelectedKey();
    auto listener = sortDelegate.lock();
    if (item->location == 1) {
        bottomViews_.erase(std::remove(bottomViews_.begin(), bottomViews_.end(), item), bottomViews_.end());
        item->location = 0;
        item->setAllowDeleted(editStatus_);
        item->setItemSelected(false);
        topViews_.push_back(item);
        layoutGroups(true);
        titleSave();
        if (listener) listener->navSwipeSortViewDidSortIndex(0, static_cast<long>(topViews_.size()) - 1, 1);
        return;
    }
    const auto found = std::find(topTitles_.begin(), topTitles_.end(), item->itemTitle());
    const long index = found == topTitles_.end() ? -1 : static_cast<long>(found - topTitles_.begin());
    if (item->allowDeleted()) {
        topViews_.erase(std::remove(topViews_.begin(), topViews_.end(), item), topViews_.end());
        item->setAllowDeleted(false);
        item->location = 1;
        if (style_) item->setHidden(true);
        if (item->itemTitle() == selected)
            if (auto pinned = keyItem_.lock()) {
                NSUserDefaults::standardUserDefaults().setObject(pinned->itemTitle(), nw::news::kChannelsColumnsSelectedKey);
                pinned->setItemSelected(true);
            }
        item->setItemSelected(false);
        bottomViews_.insert(bottomViews_.begin(), item);
        layoutGroups(true);
        titleSave();
        if (listener) listener->navSwipeSortViewDidSortIndex(index, 0, 0);
        return;
    }
    NSUserDefaults::standardUserDefaults().setObject(item->itemTitle(), nw::news::kChannelsColumnsSelectedKey);
    for (const auto& top : topViews_) top->setItemSelected(top == item);
    if (listener) listener->navSwipeSortViewDidItemDidClickJump(item->itemTitle(), index);
}

void QJNavSwipeSortView::itemLongPressed(const std::shared_ptr<QJNavSwipeSortItem>& item)
{
    if (item->location != 0) return;
    sortBtnDidClick(true);
    if (auto listener = sortDelegate.lock()) listener->navSwipeSortViewDidEventCallWithDeletebar(false);
}

void QJNavSwipeSortView::itemMoved(std::shared_ptr<QJNavSwipeSortItem> item, UIGestureRecognizerState state,
                                   CGPoint point)
{
    if (!item || item->location != 0 || item->keyItem || !editStatus_) return;
    bringSubviewToFront(item);
    auto indexOf = [this](const std::shared_ptr<QJNavSwipeSortItem>& tile) {
        return static_cast<long>(std::find(topViews_.begin(), topViews_.end(), tile) - topViews_.begin());
    };
    switch (state) {
    case UIGestureRecognizerStateBegan: dragSlot_ = -1; break;
    case UIGestureRecognizerStateChanged: {
        item->setCenter(point);
        const CGSize tile = nw::news::channelTileSize(sortScreenWidth());
        const long column = point.x <= tile.width + 27 ? 0 : static_cast<long>((point.x - kSortMargin) / (tile.width + kSortGap));
        const long row = point.y <= tile.height + 27 ? 0 : static_cast<long>((point.y - kSortMargin) / (tile.height + kSortGap));
        const long slot = 4 * row + column;
        if (slot == dragSlot_) return;
        dragSlot_ = slot;
        if (slot < 0 || slot >= static_cast<long>(topViews_.size()) || topViews_[static_cast<std::size_t>(slot)]->keyItem)
            return;
        const long from = indexOf(item);
        if (from == slot) return;
        topViews_.erase(topViews_.begin() + from);
        topViews_.insert(topViews_.begin() + slot, item);
        titleSave();
        layoutGroups(true, item);
        if (auto listener = sortDelegate.lock()) listener->navSwipeSortViewDidSortIndex(from, slot, 2);
        break;
    }
    case UIGestureRecognizerStateEnded:
    case UIGestureRecognizerStateCancelled: {
        // A cancelled drag ends like a finished one: the tile settles into its slot.
        const CGRect slot = topSlot(static_cast<std::size_t>(indexOf(item)));
        std::weak_ptr<QJNavSwipeSortItem> weak = item;
        UIView::animateWithDuration(kMoveDuration, [weak, slot] {
            if (auto tile = weak.lock()) tile->setFrame(slot);
        });
        break;
    }
    default: break;
    }
}

// ---- QJNavSwipeDeleteBar

void QJNavSwipeDeleteBar::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    titleLabel = UIView::make<UILabel>();
    titleLabel->font = UIFont::systemFontOfSize(15);
    titleLabel->setText(kTitle);
    button = UIView::make<UIButton>();
    button->setTitle(kDelNormalTitle, UIControlStateNormal);
    button->setTitleColor(UIColor::colorWithHexString(kSortRed), UIControlStateNormal);
    button->titleLabel()->font = UIFont::systemFontOfSize(13);
    button->layer()->borderWidth = 1;
    button->layer()->borderColor = UIColor::colorWithHexString(kSortRed);
    button->layer()->cornerRadius = 11.5;
    std::weak_ptr<QJNavSwipeDeleteBar> weak = sharedAs<QJNavSwipeDeleteBar>();
    button->addTarget(shared_from_this(), "buttonClicked:", [weak](const auto&) {
        if (auto self = weak.lock()) self->buttonClicked();
    }, UIControlEventTouchUpInside);
    addSubview(titleLabel);
    addSubview(button);
}

void QJNavSwipeDeleteBar::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height;
    const CGFloat textWidth = std::min(nw::measureText(titleLabel->text(), titleLabel->font).width, W / 2);
    titleLabel->setFrame(CGRectMake(12, 0, textWidth, H));
    button->setFrame(CGRectMake(W - 65 - 24, (H - 23) / 2, 65, 23));
}

void QJNavSwipeDeleteBar::setEditLook(bool editing)
{
    button->setTitle(editing ? kDelSelectedTitle : kDelNormalTitle, UIControlStateNormal);
    button->setSelected(editing);
    titleLabel->setText(editing ? kHint : kTitle);
    setNeedsLayout();
}

void QJNavSwipeDeleteBar::buttonClicked()
{
    switchDeleteItem(true);
    if (auto listener = delegate.lock()) listener->navSwipeDeleteBarSortBtnDidClick(button->selected());
}

void QJNavSwipeDeleteBar::switchDeleteItem(bool toggle)
{
    setEditLook(!(toggle && button->selected()));
}

void QJNavSwipeDeleteBar::resetDeleteItem(bool report)
{
    if (!button->selected()) return;
    setEditLook(false);
    if (report)
        if (auto listener = delegate.lock()) listener->navSwipeDeleteBarSortBtnDidClick(false);
}
