#include "news/home/qj_nav_swipe_view_controller.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/dispatch.hpp"
#include "news/home/list_rows.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/screen.hpp"

namespace {

constexpr long kSwipeDefaultBarHeight = 35;
constexpr long kSwipeDefaultBottomBar = 49;
constexpr CGFloat kSwipeDefaultFont = 14;
constexpr double kSwipeDefaultDuration = 0.25;
constexpr long kSwipeDefaultArrowWidth = 35;

CGFloat swipeScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }
CGFloat swipeScreenHeight() { return UIScreen::mainScreen()->bounds().size.height; }

}  // namespace

const nw::ModelSchema& QJNavSwipeViewItemModel::modelSchema()
{
    static const nw::ModelSchema schema("QJNavSwipeViewItemModel", &QJModel::modelSchema(), {
        nw::property("itemId", &QJNavSwipeViewItemModel::itemId),
        nw::property("itemName", &QJNavSwipeViewItemModel::itemName),
    });
    return schema;
}

// ---- QJNavSwipeButton

void QJNavSwipeButton::setHighlighted(bool)
{
    UIButton::setHighlighted(false);
}

CGRect QJNavSwipeButton::titleRectForContentRect(CGRect contentRect) const
{
    return QJNavSwipeViewController::hudOfFrame(contentRect);
}

// ---- QJNavSwipeViewController

std::shared_ptr<QJNavSwipeViewController> QJNavSwipeViewController::initWithItems(Items items)
{
    auto controller = std::make_shared<QJNavSwipeViewController>();
    controller->items_ = std::move(items);
    return controller;
}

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
    if (item.itemName.empty() || !item.itemClass) return false;
    if (!saved) return noColumnWithAll;
    return std::find(saved->begin(), saved->end(), item.itemName) != saved->end();
}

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
    if (cornerRadius != 0) {
        entry->titleLabel()->layer()->cornerRadius = cornerRadius;
        entry->titleLabel()->setClipsToBounds(true);
    }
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
    if (barHeight == 0) barHeight = kSwipeDefaultBarHeight;
    if (bottomBarHeight == 0) bottomBarHeight = kSwipeDefaultBottomBar;
    if (!fontSize) fontSize = UIFont::systemFontOfSize(kSwipeDefaultFont);
    if (!backgroundColor) backgroundColor = UIColor::whiteColor();
    if (!itemNormalColor) itemNormalColor = UIColor::blackColor();
    if (!itemSelectedColor) itemSelectedColor = UIColor::redColor();
    if (!itemSelectedBackgroundColor) itemSelectedBackgroundColor = UIColor::clearColor();
    if (scrollAnimationDuration == 0) scrollAnimationDuration = kSwipeDefaultDuration;
    if (showArrowWidth == 0) showArrowWidth = kSwipeDefaultArrowWidth;

    auto root = view();
    root->setFrame(CGRectMake(0, barMarginTop, W, H - barMarginTop));
    bar_ = UIView::make<UIView>(CGRectMake(0, 0, W, barHeight));
    bar_->setBackgroundColor(*backgroundColor);
    const CGFloat stripWidth = showArrow ? W - showArrowWidth : W;
    strip_ = UIView::make<UIScrollView>(CGRectMake(0, 0, stripWidth, barHeight));
    strip_->setBackgroundColor(*backgroundColor);
    strip_->showsHorizontalScrollIndicator = false;
    strip_->showsVerticalScrollIndicator = false;

    // Which items get entries; a saved list that no longer matches is dropped with its keys.
    auto saved = nw::news::savedNavTitles();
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
    if (saved && shown.size() != saved->size()) {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.removeObjectForKey(nw::news::kNavColumnsKey);
        defaults.removeObjectForKey(nw::news::kChannelsColumnsKey);
        defaults.removeObjectForKey(nw::news::kChannelsColumnsSelectedKey);
        saved.reset();
        shown = shownItems();
    }

    if (itemSelectedAnimation) {
        block_ = UIView::make<UIView>();
        block_->setBackgroundColor(*itemSelectedBackgroundColor);
        if (cornerRadius != 0) {
            block_->layer()->cornerRadius = cornerRadius;
            block_->setClipsToBounds(true);
        }
        strip_->addSubview(block_);
    }
    CGFloat x = itemPadding;
    Json titles = Json::array();
    for (const auto& item : shown) {
        auto entry = makeEntry(item->itemName, x, static_cast<long>(navItems_.size()));
        x += entry->frame().size.width;
        navItems_.push_back(entry);
        strip_->addSubview(entry);
        titles.push_back(item->itemName);
    }
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(titles, nw::news::kNavColumnsKey);
    defaults.synchronize();
    const CGFloat sum = x - itemPadding;
    strip_->setContentSize(CGSizeMake(sum < stripWidth ? (showArrow ? stripWidth + itemPadding : W) : sum + itemPadding, 0));
    bar_->addSubview(strip_);

    if (showArrow) {
        arrow_ = UIView::make<QJNavSwipeButton>(CGRectMake(W - showArrowWidth, 0, showArrowWidth, barHeight));
        if (showArrowNormalImage) arrow_->setImage(showArrowNormalImage, UIControlStateNormal);
        else {
            arrow_->setTitle("→", UIControlStateNormal);
            arrow_->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
        }
        std::weak_ptr<QJNavSwipeViewController> weak = sharedAs<QJNavSwipeViewController>();
        arrow_->addTarget(shared_from_this(), "btnArrowClicked:", [weak](const auto&) {
            if (auto self = weak.lock()) self->btnArrowClicked();
        }, UIControlEventTouchDown);
        bar_->addSubview(arrow_);
    }

    const CGFloat pageHeight = H - barHeight - barMarginTop - bottomBarHeight;
    scroller_ = UIView::make<UIScrollView>(CGRectMake(0, barHeight, W, H - barHeight - barMarginTop));
    scroller_->pagingEnabled = true;
    scroller_->showsHorizontalScrollIndicator = false;
    scroller_->showsVerticalScrollIndicator = false;
    scroller_->bounces = false;
    scroller_->setDelegate(sharedAs<UIScrollViewDelegate>());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        auto pageView = makePage(shown[i]);
        pageView->tag = static_cast<long>(i);
        pageView->setFrame(CGRectMake(static_cast<CGFloat>(i) * W, 0, W, pageHeight));
        if (i == 0) {
            currentView_ = pageView;
            currentController_ = subviewControllers_.front();
        }
        if (auto listener = delegate.lock()) listener->itemDidInit(*this, pageView, shown[i], static_cast<long>(i), true);
    }
    scroller_->setContentSize(CGSizeMake(std::max(static_cast<CGFloat>(shown.size()) * W, W), 0));
    root->addSubview(scroller_);
    root->addSubview(bar_);

    // The delete bar over the strip and the manager grid, both hidden until the button opens them.
    deleteBar_ = UIView::make<QJNavSwipeDeleteBar>(CGRectMake(0, 0, stripWidth, barHeight));
    deleteBar_->hintForTitle = sortStyle != 0;
    deleteBar_->delegate = sharedAs<QJNavSwipeDeleteBarDelegate>();
    deleteBar_->setHidden(true);
    bar_->addSubview(deleteBar_);
    sortFrame_ = CGRectMake(0, barHeight, W, H - barHeight - barMarginTop);
    std::vector<std::string> allTitles;
    for (const auto& item : items_)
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
        if (block_) block_->setFrame(CGRectOffset(hudOfFrame(first->frame()), first->frame().origin.x, 0));
    }
    if (selectedIndex_ != 0) doClick(selectedIndex_);
}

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

void QJNavSwipeViewController::select(const std::shared_ptr<QJNavSwipeButton>& entry, bool report, bool follow)
{
    if (!entry || entry == selected_.lock()) return;
    const CGFloat W = swipeScreenWidth();
    selectedIndex_ = entry->tag;
    const auto index = static_cast<std::size_t>(selectedIndex_);
    if (index < navTabs_.size()) currentView_ = navTabs_[index];
    if (index < subviewControllers_.size()) currentController_ = subviewControllers_[index];
    if (auto previous = selected_.lock()) previous->setSelected(false);
    entry->setSelected(true);
    selected_ = entry;

    const CGFloat content = strip_->contentSize().width, frame = strip_->frame().size.width;
    const CGRect e = entry->frame();
    if (itemSelectedScrollCenter) {
        if (content > frame) {
            const CGFloat target = std::clamp(CGRectGetMidX(e) - frame / 2, CGFloat(0), content - frame);
            strip_->setContentOffset(CGPointMake(target, 0), scrollAnimation);
        }
    } else {
        const CGFloat offset = strip_->contentOffset().x;
        if (e.origin.x < offset) strip_->setContentOffset(CGPointMake(e.origin.x, 0), scrollAnimation);
        else if (e.origin.x + e.size.width >= offset + frame)
            strip_->setContentOffset(CGPointMake(e.origin.x + e.size.width - frame, 0), scrollAnimation);
    }
    if (block_) {
        std::weak_ptr<UIView> weakBlock = block_;
        const CGRect target = CGRectMake(e.origin.x + 0.05 * e.size.width, block_->frame().origin.y, 0.9 * e.size.width,
                                         block_->frame().size.height);
        auto move = [weakBlock, target] {
            if (auto moving = weakBlock.lock()) moving->setFrame(target);
        };
        if (scrollAnimation) UIView::animateWithDuration(scrollAnimationDuration, move);
        else move();
    }
    scroller_->setContentOffset(CGPointMake(static_cast<CGFloat>(selectedIndex_) * W, 0));
    if (follow && sortView_) sortView_->changeSelectedKey(entry->titleLabel()->text());
    if (report)
        if (auto listener = delegate.lock())
            listener->didScroll(*this, selectedIndex_, entry->titleLabel()->text(), currentView(), true);
}

void QJNavSwipeViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    if (&scrollView != scroller_.get()) return;
    doClick(static_cast<long>(scrollView.contentOffset().x / swipeScreenWidth()));
}

void QJNavSwipeViewController::btnArrowClicked()
{
    if (!arrow_) return;
    const bool opening = !arrow_->selected();
    arrow_->setSelected(opening);
    if (auto listener = delegate.lock()) listener->didArrowClicked(*this, opening);
    if (!opening)
        if (auto listener = delegate.lock()) listener->navSwipeViewControllerSortViewWillDisappear();
    const CGRect current = sortView_->frame();
    CGRect target = CGRectMake(current.origin.x, current.origin.y, current.size.width, 0);
    if (opening) {
        deleteBar_->setAlpha(0);
        deleteBar_->setHidden(false);
        sortView_->setHidden(false);
        sortView_->setFrame(target);
        target = sortFrame_;
    }
    std::weak_ptr<QJNavSwipeViewController> weak = sharedAs<QJNavSwipeViewController>();
    const CGFloat turn = (opening ? 1 : -1) * std::numbers::pi / 4;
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
    sortView_->sortBtnDidClick(edit);
}

void QJNavSwipeViewController::navSwipeSortViewDidEventCallWithDeletebar(bool on)
{
    deleteBar_->switchDeleteItem(on);
}

void QJNavSwipeViewController::navSwipeSortViewDidItemDidClickJump(const std::string&, long index)
{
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
    dispatch_async(dispatch_get_main_queue(), [weak, from, to, type] {
        if (auto self = weak.lock()) self->applySortChange(from, to, type);
    });
}

std::shared_ptr<QJNavSwipeViewItemModel> QJNavSwipeViewController::getItemWithName(const std::string& title) const
{
    for (const auto& item : items_)
        if (item->itemName == title) return item;
    return nullptr;
}

std::shared_ptr<UIView> QJNavSwipeViewController::makePage(const std::shared_ptr<QJNavSwipeViewItemModel>& item)
{
    auto page = item->itemClass();
    addChildViewController(page);
    subviewControllers_.push_back(page);
    auto pageView = page->view();
    scroller_->addSubview(pageView);
    navTabs_.push_back(pageView);
    return pageView;
}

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
        if (from < selected) --selectedIndex_;
        moveItems();
        moveTabs();
        if (from == selected && !navItems_.empty()) {
            selected_.reset();
            select(navItems_.front(), true, true);
        }
    } else if (type == 1) {
        const auto saved = nw::news::savedNavTitles();
        if (!saved) return;
        auto item = getItemWithName(saved->back());
        if (!item || !item->itemClass) return;
        auto entry = makeEntry(item->itemName, 0, count);
        navItems_.push_back(entry);
        auto pageView = makePage(item);
        moveItems();
        moveTabs();
        if (auto listener = delegate.lock()) listener->itemDidInit(*this, pageView, item, -1, false);
    } else if (type == 2) {
        if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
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
        if (entry == selectedEntry) {
            selectedIndex_ = static_cast<long>(i);
            scroller_->setContentOffset(CGPointMake(static_cast<CGFloat>(i) * W, 0));
            if (block_) block_->setFrame(CGRectOffset(hudOfFrame(entry->frame()), entry->frame().origin.x, 0));
        }
    }
    const CGFloat stripWidth = strip_->frame().size.width, sum = x - itemPadding;
    strip_->setContentSize(CGSizeMake(sum < stripWidth ? stripWidth + itemPadding : sum + itemPadding, 0));
}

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
    const auto titles = nw::news::savedNavTitles().value_or(std::vector<std::string>{});
    if (auto listener = delegate.lock()) listener->itemChange(*this, titles, selectedIndex_);
}
