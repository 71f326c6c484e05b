/*
 * Builds a horizontally scrolling title bar over a row of full-width pages and keeps the two in
 * step, with a drop-down grid in which titles are removed, added and reordered. The bar is laid
 * out once, when the view loads, from the given items, the saved titles and the style settings.
 * Taps, finished swipes and picks in the grid all end in select, which moves the strip, the
 * indicator and the pages and then tells the delegate. Entries, page views and page controllers
 * sit in three parallel lists, where one index, also stored as the entry's tag, names one channel.
 * Changes from the grid edit all three lists and then lay everything out again.
 */
#include "news/home/qj_nav_swipe_view_controller.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/tools/qj_tool.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "news/home/list_rows.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/screen.hpp"

namespace {

// Fallbacks that initConfig uses for settings left at zero or unset.
constexpr long kSwipeDefaultBarHeight = 35;
constexpr long kSwipeDefaultBottomBar = 49;
constexpr CGFloat kSwipeDefaultFont = 14;
constexpr double kSwipeDefaultDuration = 0.25;
constexpr long kSwipeDefaultArrowWidth = 35;
constexpr long kSwipeDefaultLineHeight = 3;

// Narrows the four colour components to float for the blend in setScale, which reads the first
// three and sets the opacity to 1 itself.
std::array<float, 4> swipeColourFractions(const UIColor& colour)
{
    const auto rgb = QJTool::RGBWithColor(colour);
    return {static_cast<float>(rgb[0]), static_cast<float>(rgb[1]), static_cast<float>(rgb[2]),
            static_cast<float>(rgb[3])};
}

// Pages are placed and counted in screen widths, so the offset of page i is i times this value; on
// a 375-point screen page 2 starts at 750.
CGFloat swipeScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }
CGFloat swipeScreenHeight() { return UIScreen::mainScreen()->bounds().size.height; }

}  // namespace

const nw::ModelSchema& QJNavSwipeViewItemModel::modelSchema()
{
    // Built once, on the first call, on top of the base model's schema. It lists itemId and
    // itemName but not itemClass, the callable that creates the item's page.
    static const nw::ModelSchema schema("QJNavSwipeViewItemModel", &QJModel::modelSchema(), {
        nw::property("itemId", &QJNavSwipeViewItemModel::itemId),
        nw::property("itemName", &QJNavSwipeViewItemModel::itemName),
    });
    return schema;
}

// ---- QJNavSwipeButton

void QJNavSwipeButton::setHighlighted(bool)
{
    // Passes false whatever was asked, so a pressed entry shows no highlighted look and changes
    // its appearance through selection or blending alone.
    UIButton::setHighlighted(false);
}

CGRect QJNavSwipeButton::titleRectForContentRect(CGRect contentRect) const
{
    // Gives the title label the same inset rectangle as the selection block, so a label background
    // and the block cover the same area of an entry.
    return QJNavSwipeViewController::hudOfFrame(contentRect);
}

// Blends between the normal look at 0 and the selected look at 1. With scaleSize 0.2 and s 0.5 the
// entry is drawn at 1.1 times its size, in the colour halfway between originalRGB and scaleRGB.
// Set scaleSize before calling this for any s other than 0; at 0 the size is normal regardless.
void QJNavSwipeButton::setScale(double s)
{
    scale_ = s;
    auto blend = [s](float from, float to) { return from + (to - from) * s; };
    titleLabel()->textColor = UIColor::colorWithRed(blend(originalRGB[0], scaleRGB[0]), blend(originalRGB[1], scaleRGB[1]),
                                                    blend(originalRGB[2], scaleRGB[2]), 1);
    const CGFloat grown = 1 + scaleSize * s;
    setTransform(CGAffineTransformMakeScale(grown, grown));
}

// ---- QJNavSwipeViewController

std::shared_ptr<QJNavSwipeViewController> QJNavSwipeViewController::initWithItems(Items items, Items fullItems,
                                                                                 long selectedIndex)
{
    // Stores the lists and the index and creates no views. Style settings have to be set after
    // this and before the view loads, because initConfig reads them once to build the bar.
    auto controller = std::make_shared<QJNavSwipeViewController>();
    controller->items_ = std::move(items);
    controller->fullItems_ = std::move(fullItems);
    controller->selectedIndex_ = selectedIndex;
    return controller;
}

std::shared_ptr<QJNavSwipeViewController> QJNavSwipeViewController::initWithItems(Items items)
{
    // An empty full list is replaced in initConfig by the items themselves.
    return initWithItems(std::move(items), Items{}, 0);
}

std::shared_ptr<QJNavSwipeViewController> QJNavSwipeViewController::initWithItems(Items items, Items fullItems)
{
    return initWithItems(std::move(items), std::move(fullItems), 0);
}

std::shared_ptr<QJNavSwipeViewController> QJNavSwipeViewController::initWithItems(Items items, long selectedIndex)
{
    return initWithItems(std::move(items), Items{}, selectedIndex);
}

// Works from the size alone and ignores the frame's origin, so callers add the x offset
// themselves. An entry 100 wide and 35 high gives x 5, width 90, height 20.5 and y 7.25, which is
// centred vertically.
CGRect QJNavSwipeViewController::hudOfFrame(CGRect frame)
{
    const CGFloat w = frame.size.width, h = frame.size.height;
    return CGRectMake(0.05 * w, (h - (0.5 * h + 3)) / 2, 0.9 * w, 0.5 * h + 3);
}

void QJNavSwipeViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    initConfig();
}

bool QJNavSwipeViewController::isShown(const QJNavSwipeViewItemModel& item,
                                       const std::optional<std::vector<std::string>>& saved) const
{
    // An item without a title or a page creator is refused before any saved list is consulted;
    // makePage relies on this, since it calls the creator unchecked.
    if (item.itemName.empty() || !item.itemClass) return false;
    // With no saved list at all, this one setting decides for every valid item: either all of them
    // are shown or none.
    if (!saved) return noColumnWithAll;
    return std::find(saved->begin(), saved->end(), item.itemName) != saved->end();
}

// Creates one entry as wide as its measured title plus padding on both sides. It needs the font
// and colours that initConfig fills in, since it dereferences them. The tag must equal the entry's
// index in navItems_, because doClick and select find the page through it.
std::shared_ptr<QJNavSwipeButton> QJNavSwipeViewController::makeEntry(const std::string& title, CGFloat x, long tag)
{
    auto entry = UIView::make<QJNavSwipeButton>();
    const CGFloat width = nw::measureText(title, *fontSize).width + 2 * itemPadding;
    entry->setFrame(CGRectMake(x, 0, width, barHeight));
    entry->tag = tag;
    entry->setTitle(title, UIControlStateNormal);
    entry->titleLabel()->font = *fontSize;
    entry->titleLabel()->textAlignment = NSTextAlignmentCenter;
    entry->setTitleColor(itemNormalColor, UIControlStateNormal);
    entry->setTitleColor(itemSelectedColor, UIControlStateSelected);
    entry->titleLabel()->setBackgroundColor(*itemNormalBackgroundColor);
    entry->originalColor = itemNormalColor;
    entry->scaleColor = itemSelectedColor;
    entry->originalRGB = swipeColourFractions(*itemNormalColor);
    entry->scaleRGB = swipeColourFractions(*itemSelectedColor);
    if (cornerRadius != 0) {
        entry->titleLabel()->layer()->cornerRadius = cornerRadius;
        entry->titleLabel()->setClipsToBounds(true);
    }
    // The handler is stored in the entry itself, so holding the entry strongly here would make it
    // keep itself alive; the controller is held weakly for the same reason.
    std::weak_ptr<QJNavSwipeViewController> weak = sharedAs<QJNavSwipeViewController>();
    std::weak_ptr<QJNavSwipeButton> weakEntry = entry;
    entry->addTarget(shared_from_this(), "btnClicked:", [weak, weakEntry](const auto&) {
        auto self = weak.lock();
        auto tapped = weakEntry.lock();
        if (self && tapped) self->btnClicked(tapped);
    }, UIControlEventTouchDown);
    return entry;
}

void QJNavSwipeViewController::initConfig()
{
    const CGFloat W = swipeScreenWidth(), H = swipeScreenHeight();
    // Zero or unset means "not configured", so a setting that was deliberately given as 0 also
    // ends up with the default.
    if (barHeight == 0) barHeight = kSwipeDefaultBarHeight;
    if (bottomBarHeight == 0) bottomBarHeight = kSwipeDefaultBottomBar;
    if (!fontSize) fontSize = UIFont::systemFontOfSize(kSwipeDefaultFont);
    if (!backgroundColor) backgroundColor = UIColor::whiteColor();
    if (!itemNormalColor) itemNormalColor = UIColor::blackColor();
    if (!itemSelectedColor) itemSelectedColor = UIColor::redColor();
    if (!itemNormalBackgroundColor) itemNormalBackgroundColor = UIColor::clearColor();
    if (!itemSelectedBackgroundColor) itemSelectedBackgroundColor = UIColor::clearColor();
    if (showLineHeight == 0) showLineHeight = kSwipeDefaultLineHeight;
    if (!showLineColor) showLineColor = UIColor::redColor();
    if (scrollAnimationDuration == 0) scrollAnimationDuration = kSwipeDefaultDuration;
    if (showArrowWidth == 0) showArrowWidth = kSwipeDefaultArrowWidth;

    auto root = view();
    root->setFrame(CGRectMake(0, barMarginTop, W, H - barMarginTop));
    if (backgroundImage) {
        auto picture = UIView::make<UIImageView>(CGRectMake(0, 0, W, barHeight));
        picture->setImage(backgroundImage);
        picture->userInteractionEnabled = true;
        bar_ = picture;
    } else {
        bar_ = UIView::make<UIView>(CGRectMake(0, 0, W, barHeight));
        bar_->setBackgroundColor(*backgroundColor);
    }
    // The arrow takes its width away from the strip. With a 375-point screen and a 35-point arrow
    // the strip is 340 wide, starting at 35 if the arrow is on the left and at 0 otherwise.
    const CGFloat stripWidth = showArrow ? W - showArrowWidth : W;
    const CGFloat stripX = showArrow && showArrowPositionIsLeft ? showArrowWidth : 0;
    strip_ = UIView::make<UIScrollView>(CGRectMake(stripX, 0, stripWidth, barHeight));
    strip_->setBackgroundColor(*backgroundColor);
    strip_->showsHorizontalScrollIndicator = false;
    strip_->showsVerticalScrollIndicator = false;

    // Which items get entries; a saved list that no longer matches is dropped with its keys. An
    // item the bar cannot show (no title or no page) never gets one.
    for (const auto& item : items_)
        if (item->itemName.empty() || !item->itemClass)
            NSLog("Channel bar: channel %lld has no %s and is left out", static_cast<long long>(item->itemId),
                  item->itemName.empty() ? "title" : "page");
    auto saved = nw::news::savedNavTitles();
    // With saved titles, their order wins over the order of items_, and the first valid item of
    // each name is taken. The lambda captures saved by reference, so calling it again after the
    // reset below takes the branch without a saved list.
    auto shownItems = [&] {
        Items shown;
        if (saved) {
            for (const auto& title : *saved)
                for (const auto& item : items_)
                    if (item->itemName == title && isShown(*item, saved)) {
                        shown.push_back(item);
                        break;
                    }
        } else {
            for (const auto& item : items_)
                if (isShown(*item, saved)) shown.push_back(item);
        }
        return shown;
    };
    Items shown = shownItems();
    // Without one item it could show, the bar leaves the stored lists as they are (a reset would
    // only throw away the channel list kept for offline).
    const bool showable = std::any_of(items_.begin(), items_.end(), [](const auto& item) {
        return !item->itemName.empty() && item->itemClass;
    });
    // A size mismatch means that some saved title has no valid item: five saved titles with four
    // matches drop the whole saved arrangement. What is shown afterwards depends on
    // noColumnWithAll.
    if (showable && saved && shown.size() != saved->size()) {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.removeObjectForKey(nw::news::kNavColumnsKey);
        defaults.removeObjectForKey(nw::news::kChannelsColumnsKey);
        defaults.removeObjectForKey(nw::news::kChannelsColumnsSelectedKey);
        saved.reset();
        shown = shownItems();
    }

    // The indicator lies behind all entries: the block, else the underline; none while blending.
    if (itemSelectedAnimation && !itemScale) {
        block_ = UIView::make<UIView>();
        block_->setBackgroundColor(*itemSelectedBackgroundColor);
        if (cornerRadius != 0) {
            block_->layer()->cornerRadius = cornerRadius;
            block_->setClipsToBounds(true);
        }
        strip_->addSubview(block_);
    } else if (showLine && !itemScale) {
        block_ = UIView::make<UIView>();
        block_->setBackgroundColor(*showLineColor);
        strip_->addSubview(block_);
    }
    // Entries start one padding in from the left, so after the loop x - itemPadding is the sum of
    // their widths, the value stripContentWidth expects.
    CGFloat x = itemPadding;
    Json titles = Json::array();
    for (const auto& item : shown) {
        // The current list size serves as the tag, which makes it the index the entry is about to
        // get.
        auto entry = makeEntry(item->itemName, x, static_cast<long>(navItems_.size()));
        x += entry->frame().size.width;
        navItems_.push_back(entry);
        strip_->addSubview(entry);
        titles.push_back(item->itemName);
    }
    // The saved titles are never replaced by a list the bar cannot show (none at all).
    if (!titles.empty()) {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.setObject(titles, nw::news::kNavColumnsKey);
        defaults.synchronize();
    }
    // The full list supplies the titles of the manager grid and is where getItemWithName looks, so
    // it must not stay empty.
    if (fullItems_.empty()) fullItems_ = items_;
    strip_->setContentSize(CGSizeMake(stripContentWidth(x - itemPadding), 0));
    bar_->addSubview(strip_);

    if (showArrow) {
        arrow_ = UIView::make<QJNavSwipeButton>(
            CGRectMake(showArrowPositionIsLeft ? 0 : W - showArrowWidth, 0, showArrowWidth, barHeight));
        if (showArrowNormalImage) arrow_->setImage(showArrowNormalImage, UIControlStateNormal);
        if (showArrowSelectedImage) arrow_->setImage(showArrowSelectedImage, UIControlStateSelected);
        if (!showArrowNormalImage && !showArrowSelectedImage) {
            arrow_->setTitle("→", UIControlStateNormal);
            arrow_->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
        }
        std::weak_ptr<QJNavSwipeViewController> weak = sharedAs<QJNavSwipeViewController>();
        arrow_->addTarget(shared_from_this(),
                          "btnArrowClicked:", nw::weakCall(weak, &QJNavSwipeViewController::btnArrowClicked),
                          UIControlEventTouchDown);
        bar_->addSubview(arrow_);
    }

    // Pages are shorter than the scroller by the bottom bar, so their content ends above it. With
    // a height of 667, no top margin, a bar of 35 and a bottom bar of 49, the scroller is 632 high
    // and a page 583.
    const CGFloat pageHeight = H - barHeight - barMarginTop - bottomBarHeight;
    scroller_ = UIView::make<UIScrollView>(CGRectMake(0, barHeight, W, H - barHeight - barMarginTop));
    scroller_->pagingEnabled = true;
    scroller_->showsHorizontalScrollIndicator = false;
    scroller_->showsVerticalScrollIndicator = false;
    scroller_->bounces = false;
    scroller_->setDelegate(sharedAs<UIScrollViewDelegate>());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // The page for every shown item is created here, in the same order as the entries, so that
        // one index fits all three lists.
        auto pageView = makePage(shown[i]->itemClass);
        pageView->tag = static_cast<long>(i);
        pageView->setFrame(CGRectMake(static_cast<CGFloat>(i) * W, 0, W, pageHeight));
        if (i == 0) {
            currentView_ = pageView;
            currentController_ = subviewControllers_.front();
        }
        if (auto listener = delegate.lock()) listener->itemDidInit(*this, pageView, shown[i], static_cast<long>(i), true);
    }
    // At least one screen wide, even without pages. The zero content height leaves nothing to
    // scroll vertically.
    scroller_->setContentSize(CGSizeMake(std::max(static_cast<CGFloat>(shown.size()) * W, W), 0));
    root->addSubview(scroller_);
    root->addSubview(bar_);

    // The delete bar over the strip and the manager grid, both hidden until the button opens them.
    deleteBar_ = UIView::make<QJNavSwipeDeleteBar>(CGRectMake(stripX, 0, stripWidth, barHeight));
    deleteBar_->hintForTitle = sortStyle != 0;
    deleteBar_->delegate = sharedAs<QJNavSwipeDeleteBarDelegate>();
    deleteBar_->setHidden(true);
    bar_->addSubview(deleteBar_);
    // The manager's open frame, kept because btnArrowClicked collapses the grid's height to 0 and
    // needs this rectangle to open it again.
    sortFrame_ = CGRectMake(0, barHeight, W, H - barHeight - barMarginTop);
    std::vector<std::string> allTitles;
    // Applies the same title and page test as the bar, so the grid does not offer a channel that
    // could not be opened.
    for (const auto& item : fullItems_)
        if (!item->itemName.empty() && item->itemClass) allTitles.push_back(item->itemName);
    sortView_ = QJNavSwipeSortView::make(sortFrame_, allTitles, sortStyle != 0, keyItem);
    sortView_->sortDelegate = sharedAs<QJNavSwipeSortViewDelegate>();
    sortView_->setHidden(true);
    sortView_->setClipsToBounds(true);
    root->addSubview(sortView_);

    // The first entry starts selected, without a report.
    if (!navItems_.empty()) {
        auto first = navItems_.front();
        first->setSelected(true);
        selected_ = first;
        const CGRect e = first->frame();
        if (!itemSelectedAnimation) first->titleLabel()->setBackgroundColor(*itemSelectedBackgroundColor);
        // This first frame also fixes the indicator's y and height, since moveIndicatorTo changes
        // just x and width. For an entry at x 10, 60 wide, with a padding of 10, a bar of 35 and a
        // line of 3, the underline at the bottom gets x 20, y 32 and width 40.
        if (block_ && itemSelectedAnimation) block_->setFrame(CGRectOffset(hudOfFrame(e), e.origin.x, 0));
        else if (block_)
            block_->setFrame(CGRectMake(e.origin.x + itemPadding, showLinePositionIsTop ? 0 : barHeight - showLineHeight,
                                        e.size.width - 2 * itemPadding, showLineHeight));
        if (itemScale) {
            const CGFloat grown = 1 + itemScaleSize;
            first->setTransform(CGAffineTransformMakeScale(grown, grown));
        }
    }
    // Any other starting index goes through the normal selection, so unlike the first entry it is
    // reported to the delegate. An index no entry has leaves the first one selected.
    if (selectedIndex_ != 0) doClick(selectedIndex_);
}

// Looks the entry up by tag; an index without an entry is ignored.
void QJNavSwipeViewController::doClick(long index)
{
    for (const auto& entry : navItems_)
        if (entry->tag == index) {
            btnClicked(entry);
            return;
        }
}

void QJNavSwipeViewController::btnClicked(const std::shared_ptr<QJNavSwipeButton>& entry)
{
    select(entry, true, true);
}

// The single path for changing the selection. `report` tells the delegate, and `follow` passes the
// new title on to the manager grid.
void QJNavSwipeViewController::select(const std::shared_ptr<QJNavSwipeButton>& entry, bool report, bool follow)
{
    // Choosing the selected entry again stops here, so a swipe that falls back to the same page
    // causes no second report.
    if (!entry || entry == selected_.lock()) return;
    const CGFloat W = swipeScreenWidth();
    // Has to change before the scroller moves, because scrollViewDidScroll measures its distance
    // from this index.
    selectedIndex_ = entry->tag;
    const auto index = static_cast<std::size_t>(selectedIndex_);
    if (index < navTabs_.size()) currentView_ = navTabs_[index];
    if (index < subviewControllers_.size()) currentController_ = subviewControllers_[index];
    auto previous = selected_.lock();
    if (previous) previous->setSelected(false);
    entry->setSelected(true);
    // Without the moving block, the selected background is painted on the labels, so the old label
    // must be set back by hand.
    if (!itemSelectedAnimation) {
        entry->titleLabel()->setBackgroundColor(*itemSelectedBackgroundColor);
        if (previous) previous->titleLabel()->setBackgroundColor(*itemNormalBackgroundColor);
    }
    selected_ = entry;

    scrollStripTo(entry, itemSelectedScrollCenter, scrollAnimation);
    moveIndicatorTo(entry->frame(), scrollAnimation);
    // The pages jump without animation, so the end-of-scroll handler is called directly to bring
    // the other entries back to their normal look.
    scroller_->setContentOffset(CGPointMake(static_cast<CGFloat>(selectedIndex_) * W, 0));
    scrollViewDidEndScrollingAnimation(*scroller_);
    if (follow && sortView_) sortView_->changeSelectedKey(entry->titleLabel()->text());
    if (report)
        if (auto listener = delegate.lock())
            listener->didScroll(*this, selectedIndex_, entry->titleLabel()->text(), currentView(), true);
}

void QJNavSwipeViewController::scrollStripTo(const std::shared_ptr<QJNavSwipeButton>& entry, bool centred, bool animated)
{
    const CGFloat content = strip_->contentSize().width, frame = strip_->frame().size.width;
    const CGRect e = entry->frame();
    if (centred) {
        if (content > frame) {
            // The clamp keeps the strip from scrolling past either end, and the check above keeps
            // its upper bound positive. With content 800 and a frame of 340, an entry centred at
            // 700 asks for 530 and gets 460; one centred at 100 asks for -70 and gets 0.
            const CGFloat target = std::clamp(CGRectGetMidX(e) - frame / 2, CGFloat(0), content - frame);
            strip_->setContentOffset(CGPointMake(target, 0), animated);
        }
    } else {
        // Scrolls just far enough to show the whole entry. At offset 0 in a 340-point strip, an
        // entry at 320 that is 60 wide ends at 380, so the offset becomes 40; an entry cut off on
        // the left is aligned with the left edge.
        const CGFloat offset = strip_->contentOffset().x;
        if (e.origin.x < offset) strip_->setContentOffset(CGPointMake(e.origin.x, 0), animated);
        else if (e.origin.x + e.size.width >= offset + frame)
            strip_->setContentOffset(CGPointMake(e.origin.x + e.size.width - frame, 0), animated);
    }
}

// The underline spans the entry's title text; the block its title rectangle. Without animation
// the indicator still follows the selection.
void QJNavSwipeViewController::moveIndicatorTo(const CGRect& e, bool animated)
{
    if (!block_) return;
    const CGRect now = block_->frame();
    // For an entry at x 100, 60 wide, the block goes to x 103 with width 54, and with a padding of
    // 10 the underline goes to x 110 with width 40. Y and height are carried over from the present
    // frame.
    const CGRect target = itemSelectedAnimation
                              ? CGRectMake(e.origin.x + 0.05 * e.size.width, now.origin.y, 0.9 * e.size.width, now.size.height)
                              : CGRectMake(e.origin.x + itemPadding, now.origin.y, e.size.width - 2 * itemPadding,
                                           now.size.height);
    std::weak_ptr<UIView> weakBlock = block_;
    auto move = [weakBlock, target] {
        if (auto moving = weakBlock.lock()) moving->setFrame(target);
    };
    if (animated) UIView::animateWithDuration(scrollAnimationDuration, move);
    else move();
}

void QJNavSwipeViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    if (&scrollView != scroller_.get()) return;
    const CGFloat W = swipeScreenWidth();
    const CGFloat x = scrollView.contentOffset().x;
    // Announces the page being approached once per swipe. The distance is cut to whole points, so
    // the test repeats while it is still 0 and is then settled until deceleration ends. With page
    // 1 selected and a width of 375, an offset of 380 gives 5 and page 2, and 370 gives -5 and
    // page 0.
    if (!pagesMoving_ || pagesMoveOffset_ == 0) {
        pagesMoveOffset_ = static_cast<long>(x - static_cast<CGFloat>(selectedIndex_) * W);
        pagesMoving_ = true;
        const long neighbour = pagesMoveOffset_ >= 1 ? selectedIndex_ + 1 : pagesMoveOffset_ < 0 ? selectedIndex_ - 1 : -1;
        // Rejects -1, which stands for no movement yet, as well as positions beyond the first or
        // last page.
        if (neighbour >= 0 && neighbour < static_cast<long>(navItems_.size())
            && neighbour < static_cast<long>(navTabs_.size()))
            if (auto listener = delegate.lock())
                listener->willScroll(*this, neighbour, navItems_[static_cast<std::size_t>(neighbour)]->titleLabel()->text(),
                                     navTabs_[static_cast<std::size_t>(neighbour)]);
    }
    if (!itemScale || navItems_.empty()) return;
    const CGFloat width = scrollView.frame().size.width;
    // Position in pages: its whole part is the page on the left and the fraction is how far the
    // next has come in. An offset of 450 at width 375 is 1.2, so entry 1 is set to 0.8 and entry 2
    // to 0.2.
    const CGFloat f = x / width;
    if (f < 0 || f > static_cast<CGFloat>(navItems_.size() - 1)) return;
    const auto i = static_cast<std::size_t>(f);
    const CGFloat part = f - static_cast<CGFloat>(i);
    auto& from = navItems_[i];
    from->scaleSize = itemScaleSize;
    from->setScale(1 - part);
    // The last entry has no neighbour to blend. Within the first point of a page the next entry is
    // left alone; scrollViewDidEndScrollingAnimation returns it to 0.
    if (x - static_cast<CGFloat>(i) * W >= 1 && i + 1 < navItems_.size()) {
        auto& to = navItems_[i + 1];
        to->scaleSize = itemScaleSize;
        to->setScale(part);
    }
}

void QJNavSwipeViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    if (&scrollView != scroller_.get()) return;
    // Lets the next swipe determine its direction afresh.
    pagesMoving_ = false;
    // The page at rest becomes the selection: offset 750 at width 375 gives index 2.
    doClick(static_cast<long>(scrollView.contentOffset().x / swipeScreenWidth()));
}

// Resets every entry except the selected one, not just the neighbours, because a blend may have
// left any of them part way. select also calls this directly.
void QJNavSwipeViewController::scrollViewDidEndScrollingAnimation(UIScrollView&)
{
    auto selectedEntry = selected_.lock();
    for (const auto& entry : navItems_)
        if (entry != selectedEntry) entry->setScale(0);
}

void QJNavSwipeViewController::btnArrowClicked()
{
    if (!arrow_) return;
    // The arrow's selected state is the record of whether the manager is open, so this method is a
    // toggle.
    const bool opening = !arrow_->selected();
    arrow_->setSelected(opening);
    if (auto listener = delegate.lock()) listener->didArrowClicked(*this, opening);
    if (!opening)
        if (auto listener = delegate.lock()) listener->navSwipeViewControllerSortViewWillDisappear();
    const CGRect current = sortView_->frame();
    // Opening grows the grid from height 0 to sortFrame_, and closing shrinks it from its present
    // frame to height 0. When opening, the views must be unhidden before the animation starts for
    // it to be seen.
    CGRect target = CGRectMake(current.origin.x, current.origin.y, current.size.width, 0);
    if (opening) {
        deleteBar_->setAlpha(0);
        deleteBar_->setHidden(false);
        sortView_->setHidden(false);
        sortView_->setFrame(target);
        target = sortFrame_;
    }
    std::weak_ptr<QJNavSwipeViewController> weak = sharedAs<QJNavSwipeViewController>();
    // An eighth of a turn, added to the present rotation. Closing turns back by the same angle,
    // unless the loop setting makes the arrow keep turning the same way.
    const CGFloat turn = (opening || showArrowAnimateDirectionLoop ? 1 : -1) * std::numbers::pi / 4;
    UIView::animateWithDuration(
        kManagerDuration,
        [weak, turn, target, opening] {
            auto self = weak.lock();
            if (!self) return;
            self->deleteBar_->setAlpha(opening ? 1 : 0);
            self->arrow_->setTransform(CGAffineTransformRotate(self->arrow_->transform(), turn));
            self->sortView_->setFrame(target);
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            // Tests the present alpha instead of the captured `opening`, so a closing animation
            // that finishes after the manager was reopened does not hide it.
            if (self->deleteBar_->alpha() == 0) {
                self->deleteBar_->setHidden(true);
                self->sortView_->setHidden(true);
            }
            if (self->arrow_->selected())
                if (auto listener = self->delegate.lock()) listener->navSwipeViewControllerSortViewDidAppear();
        });
    // Opening and closing both end edit mode.
    deleteBar_->resetDeleteItem(true);
}

void QJNavSwipeViewController::navSwipeDeleteBarSortBtnDidClick(bool edit)
{
    // The controller relays edit mode between the delete bar and the grid;
    // navSwipeSortViewDidEventCallWithDeletebar carries it the other way.
    sortView_->sortBtnDidClick(edit);
}

void QJNavSwipeViewController::navSwipeSortViewDidEventCallWithDeletebar(bool on)
{
    deleteBar_->switchDeleteItem(on);
}

void QJNavSwipeViewController::navSwipeSortViewDidItemDidClickJump(const std::string&, long index)
{
    // The tap comes from the open grid, so the toggle closes it. The selection below does not
    // follow back into the grid, which is where the choice was made.
    btnArrowClicked();
    for (const auto& entry : navItems_)
        if (entry->tag == index) {
            select(entry, true, false);
            return;
        }
}

void QJNavSwipeViewController::navSwipeSortViewDidSortIndex(long from, long to, long type)
{
    std::weak_ptr<QJNavSwipeViewController> weak = sharedAs<QJNavSwipeViewController>();
    // The change is applied in a later turn of the main queue, after the grid's own call has
    // returned, and is dropped if the controller is gone by then.
    dispatch_async(dispatch_get_main_queue(),
                   nw::weakCall(weak, &QJNavSwipeViewController::applySortChange, from, to, type));
}

std::shared_ptr<QJNavSwipeViewItemModel> QJNavSwipeViewController::getItemWithName(const std::string& title) const
{
    // The first item with that title wins; null means that none has it.
    for (const auto& item : fullItems_.empty() ? items_ : fullItems_)
        if (item->itemName == title) return item;
    return nullptr;
}

std::function<std::shared_ptr<UIViewController>()> QJNavSwipeViewController::getItemClassWithName(
    const std::string& title) const
{
    auto item = getItemWithName(title);
    // An unknown title gives an empty function, which has to be tested before it is called.
    return item ? item->itemClass : nullptr;
}

// Appends the controller and its view together, which keeps those lists parallel to navItems_. The
// caller must pass a non-empty creator, have scroller_ in place, and set the frame itself or
// through moveTabs.
std::shared_ptr<UIView> QJNavSwipeViewController::makePage(
    const std::function<std::shared_ptr<UIViewController>()>& pageClass)
{
    auto page = pageClass();
    addChildViewController(page);
    subviewControllers_.push_back(page);
    auto pageView = page->view();
    scroller_->addSubview(pageView);
    navTabs_.push_back(pageView);
    return pageView;
}

// Applies one change from the grid: type 0 removes the entry at `from`, 1 appends the newest saved
// title, and 2 moves an entry from `from` to `to`. Other types and rejected indexes return early,
// without a report to the delegate.
void QJNavSwipeViewController::applySortChange(long from, long to, long type)
{
    const auto count = static_cast<long>(navItems_.size());
    if (type == 0) {
        if (from < 0 || from >= count) return;
        const long selected = selectedIndex_;
        const auto at = static_cast<std::size_t>(from);
        navItems_[at]->removeFromSuperview();
        navItems_.erase(navItems_.begin() + from);
        navTabs_[at]->removeFromSuperview();
        navTabs_.erase(navTabs_.begin() + from);
        subviewControllers_[at]->removeFromParentViewController();
        subviewControllers_.erase(subviewControllers_.begin() + from);
        // Removing an entry left of the selection shifts it down: with 3 selected, removing 1
        // makes it 2.
        if (from < selected) --selectedIndex_;
        moveItems();
        moveTabs();
        // When the selected channel itself goes, the first remaining one takes over. The old
        // selection is cleared so that select does not treat the removed entry as the previous
        // one, and the layout comes first because select relies on fresh tags.
        if (from == selected && !navItems_.empty()) {
            selected_.reset();
            select(navItems_.front(), true, true);
        }
    } else if (type == 1) {
        const auto saved = nw::news::savedNavTitles();
        if (!saved) return;
        // The added channel is taken to be the last saved title. If it has no page creator,
        // nothing changes and nothing is reported.
        const auto pageClass = getItemClassWithName(saved->back());
        if (!pageClass) return;
        // The x of 0 is a placeholder; moveItems gives the entry its place and adds it to the
        // strip.
        auto entry = makeEntry(saved->back(), 0, count);
        navItems_.push_back(entry);
        auto pageView = makePage(pageClass);
        moveItems();
        moveTabs();
        // Here the delegate gets index -1 and false, where initConfig passes the position and
        // true.
        if (auto listener = delegate.lock())
            listener->itemDidInit(*this, pageView, getItemWithName(saved->back()), -1, false);
    } else if (type == 2) {
        if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
        // Erases first and inserts afterwards, so `to` is the final position: moving 0 to 2 in A B
        // C D gives B C A D. All three lists must go through the same move.
        auto moveOne = [from, to](auto& list) {
            auto moving = list[static_cast<std::size_t>(from)];
            list.erase(list.begin() + from);
            list.insert(list.begin() + to, moving);
        };
        moveOne(navItems_);
        moveOne(navTabs_);
        moveOne(subviewControllers_);
        moveItems();
        moveTabs();
    } else {
        return;
    }
    callChangeDelegate();
}

// Lays out all entries from their list order and renews their tags, then brings the strip, pages
// and indicator back to the selected entry, wherever it now stands.
void QJNavSwipeViewController::moveItems()
{
    const CGFloat W = swipeScreenWidth();
    auto selectedEntry = selected_.lock();
    CGFloat x = itemPadding;
    for (std::size_t i = 0; i < navItems_.size(); ++i) {
        auto& entry = navItems_[i];
        const CGFloat width = nw::measureText(entry->titleLabel()->text(), *fontSize).width + 2 * itemPadding;
        entry->setFrame(CGRectMake(x, 0, width, barHeight));
        entry->tag = static_cast<long>(i);
        x += width;
        if (!entry->superview()) strip_->addSubview(entry);
    }
    strip_->setContentSize(CGSizeMake(stripContentWidth(x - itemPadding), 0));
    // A removed entry keeps its old tag, which may now belong to its successor, so the object
    // itself is compared as well. Without a valid selection the scrolling is left to
    // applySortChange.
    if (!selectedEntry || selectedEntry->tag < 0 || static_cast<std::size_t>(selectedEntry->tag) >= navItems_.size()
        || navItems_[static_cast<std::size_t>(selectedEntry->tag)] != selectedEntry)
        return;
    selectedIndex_ = selectedEntry->tag;
    scroller_->setContentOffset(CGPointMake(static_cast<CGFloat>(selectedIndex_) * W, 0));
    // Centring waits for an animated strip; the edge rule scrolls either way.
    if (!itemSelectedScrollCenter) scrollStripTo(selectedEntry, false, scrollAnimation);
    else if (scrollAnimation) {
        std::weak_ptr<QJNavSwipeViewController> weak = sharedAs<QJNavSwipeViewController>();
        std::weak_ptr<QJNavSwipeButton> weakEntry = selectedEntry;
        UIView::animateWithDuration(scrollAnimationDuration, [weak, weakEntry] {
            auto self = weak.lock();
            auto entry = weakEntry.lock();
            // The offset is set without its own animation because the surrounding block already
            // animates it, over scrollAnimationDuration.
            if (self && entry) self->scrollStripTo(entry, true, false);
        });
    }
    moveIndicatorTo(selectedEntry->frame(), scrollAnimation);
}

// The strip reaches a little past its last entry, and at least across the bar.
CGFloat QJNavSwipeViewController::stripContentWidth(CGFloat entriesWidth) const
{
    const CGFloat W = swipeScreenWidth();
    // With a 375-point screen, a 35-point arrow and a padding of 10, entries totalling 200 give
    // 350 and entries totalling 500 give 510. Without the arrow the results are 375 and 510.
    if (showArrow) return entriesWidth < W - showArrowWidth ? W - showArrowWidth + itemPadding : entriesWidth + itemPadding;
    return entriesWidth < W ? W : entriesWidth + itemPadding;
}

// Repeats the page geometry of initConfig for the present order, so the two must be changed
// together.
void QJNavSwipeViewController::moveTabs()
{
    const CGFloat W = swipeScreenWidth(), H = swipeScreenHeight();
    const CGFloat pageHeight = H - barHeight - barMarginTop - bottomBarHeight;
    for (std::size_t i = 0; i < navTabs_.size(); ++i) {
        navTabs_[i]->tag = static_cast<long>(i);
        navTabs_[i]->setFrame(CGRectMake(static_cast<CGFloat>(i) * W, 0, W, pageHeight));
    }
    scroller_->setContentSize(CGSizeMake(std::max(static_cast<CGFloat>(navTabs_.size()) * W, W), 0));
}

void QJNavSwipeViewController::callChangeDelegate()
{
    // The delegate receives the saved titles, or an empty list if none are stored, together with
    // the index that is selected after the change.
    const auto titles = nw::news::savedNavTitles().value_or(std::vector<std::string>{});
    if (auto listener = delegate.lock()) listener->itemChange(*this, titles, selectedIndex_);
}
