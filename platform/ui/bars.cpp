/*
 * Creates bar button items and lays out two bars that show items as subviews. The tab bar builds
 * its buttons as soon as items are set, and its layout pass spreads them evenly and refreshes
 * their selected and enabled states. The toolbar waits: its layout pass compares the item list
 * with the one last shown, rebuilds the views if they differ, then measures and places them. Both
 * bars match views to items by index, so the lists must stay in step.
 */
#include "platform/ui/bars.hpp"

#include <algorithm>

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::withTitle(const std::string& title, UIBarButtonItemStyle style, Action action)
{
    auto item = std::make_shared<UIBarButtonItem>();
    item->title = title;
    item->style = style;
    item->action = std::move(action);
    return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::withImage(std::shared_ptr<UIImage> image, UIBarButtonItemStyle style,
                                                            Action action)
{
    auto item = std::make_shared<UIBarButtonItem>();
    item->image = std::move(image);
    item->style = style;
    item->action = std::move(action);
    return item;
}

// The title stays empty here; the toolbar supplies a text for Done and Cancel when it builds the
// button.
std::shared_ptr<UIBarButtonItem> UIBarButtonItem::withSystemItem(UIBarButtonSystemItem system, Action action)
{
    auto item = std::make_shared<UIBarButtonItem>();
    item->systemItem = system;
    item->action = std::move(action);
    return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::withCustomView(std::shared_ptr<UIView> view)
{
    auto item = std::make_shared<UIBarButtonItem>();
    item->customView = std::move(view);
    return item;
}

// The caller passes the item's own shared pointer, which is handed on to the action. A disabled
// item, or one without an action, ignores the press.
void UIBarButtonItem::press(const std::shared_ptr<UIBarButtonItem>& self)
{
    if (enabled && action) action(self);
}

void UITabBar::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
}

// Title, images and tag are copied into the buttons here, so a later change to them on an item
// shows only after another call. The bar must already be owned by a shared pointer, because
// shared_from_this is used below.
void UITabBar::setItems(std::vector<std::shared_ptr<UITabBarItem>> items)
{
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    items_ = std::move(items);
    // The bar holds its buttons, so a strong pointer in their handlers would form a cycle and keep
    // the bar alive.
    std::weak_ptr<UITabBar> weak = std::static_pointer_cast<UITabBar>(shared_from_this());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setTitle(items_[i]->title, UIControlStateNormal);
        button->setImage(items_[i]->image, UIControlStateNormal);
        button->setImage(items_[i]->selectedImage, UIControlStateSelected);
        button->tag = items_[i]->tag;
        // A tap reports the index and leaves selectedItem alone; the highlight follows
        // selectedItem at the next layout.
        button->addTarget(nullptr, "selectItem", [weak, i](auto&) {
            if (auto bar = weak.lock(); bar && bar->onSelect) bar->onSelect(i);
        }, UIControlEventTouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
    }
    setNeedsLayout();
}

void UITabBar::layoutSubviews()
{
    if (buttons_.empty()) return;
    CGRect b = bounds();
    // With a width of 320 and four buttons each gets 80, and the third starts 160 from the left
    // edge. The empty bar has returned by now, so the divisor is at least one.
    CGFloat w = b.size.width / buttons_.size();
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setFrame({{b.origin.x + w * i, b.origin.y}, {w, b.size.height}});
        // Selection compares pointers, so an equal copy of the item does not count as selected.
        buttons_[i]->setSelected(i < items_.size() && items_[i] == selectedItem);
        buttons_[i]->setEnabled(i < items_.size() && items_[i]->enabled);
    }
}

// ---- UIToolbar

namespace {
constexpr CGFloat kToolbarMargin = 12, kToolbarItemPadding = 8, kToolbarTitleSize = 16;

// A custom view takes precedence: an item that has one is not a space, whatever its systemItem
// says.
bool toolbarSpace(const UIBarButtonItem& item)
{
    return !item.customView && (item.systemItem == UIBarButtonSystemItemFlexibleSpace ||
                                item.systemItem == UIBarButtonSystemItemFixedSpace);
}
}  // namespace

void UIToolbar::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
}

// Adds one entry to itemViews_ per item, null for spaces and null items, so that layoutSubviews
// can use the same index for both lists.
void UIToolbar::makeItemViews()
{
    for (const auto& view : itemViews_)
        if (view) view->removeFromSuperview();
    itemViews_.clear();
    for (const auto& item : items) {
        std::shared_ptr<UIView> shown;
        if (item && item->customView) {
            shown = item->customView;
        } else if (item && !toolbarSpace(*item)) {
            auto button = UIButton::buttonWithType(UIButtonTypeSystem);
            std::string title = item->title;
            if (title.empty() && item->systemItem == UIBarButtonSystemItemDone) title = "Done";
            if (title.empty() && item->systemItem == UIBarButtonSystemItemCancel) title = "Cancel";
            button->setTitle(title, UIControlStateNormal);
            if (item->image) button->setImage(item->image, UIControlStateNormal);
            button->titleLabel()->font = item->style == UIBarButtonItemStyleDone
                                             ? UIFont::boldSystemFontOfSize(kToolbarTitleSize)
                                             : UIFont::systemFontOfSize(kToolbarTitleSize);
            // The item's own tint wins over the bar's; with neither, the button keeps its default
            // title colour.
            if (auto tint = item->tintColor ? item->tintColor : tintColor())
                button->setTitleColor(*tint, UIControlStateNormal);
            button->setEnabled(item->enabled);
            // The handler looks the item up at press time, so press checks the item's current
            // enabled flag and action rather than values copied here.
            std::weak_ptr<UIBarButtonItem> weakItem = item;
            button->addTarget(
                nullptr, "press",
                [weakItem](const std::shared_ptr<UIControl>&) {
                    if (auto pressed = weakItem.lock()) pressed->press(pressed);
                },
                UIControlEventTouchUpInside);
            shown = button;
        }
        if (shown) addSubview(shown);
        itemViews_.push_back(shown);
    }
    // The snapshot holds pointers, so adding, replacing or reordering items triggers a rebuild at
    // the next layout, while editing a field of the same item does not.
    shownItems_ = items;
}

void UIToolbar::layoutSubviews()
{
    // Must come first: both loops below index itemViews_ by position in items.
    if (items != shownItems_) makeItemViews();
    const CGRect b = bounds();
    std::vector<CGFloat> widths(items.size(), 0);
    CGFloat used = 0;
    long flexible = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        if (!item) continue;
        if (toolbarSpace(*item) && item->systemItem == UIBarButtonSystemItemFlexibleSpace) {
            ++flexible;
            continue;
        }
        // A fixed space takes its width as given and a custom view keeps its frame width. A button
        // uses a positive item width, or else its fitting width plus padding on both sides: 40
        // becomes 56.
        if (toolbarSpace(*item))
            widths[i] = item->width;
        else if (item->customView)
            widths[i] = item->customView->frame().size.width;
        else
            widths[i] =
                item->width > 0 ? item->width : itemViews_[i]->sizeThatFits(b.size).width + 2 * kToolbarItemPadding;
        used += widths[i];
    }
    // In a bar 320 wide with items of 60 and 80, 320 - 24 - 140 leaves 156. One flexible space
    // between them puts the second item at 12 + 60 + 156 = 228, ending at 308, the right margin.
    // When the items overfill the bar, flexible spaces shrink to zero.
    const CGFloat free = std::max<CGFloat>(0, b.size.width - 2 * kToolbarMargin - used);
    CGFloat x = b.origin.x + kToolbarMargin;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        if (item && toolbarSpace(*item) && item->systemItem == UIBarButtonSystemItemFlexibleSpace) {
            // The first loop counted this same space, so flexible is at least one here.
            x += free / flexible;
            continue;
        }
        // Spaces and null items have no view but still advance x, by their width or by zero. A
        // view implies a non-null item, so item can be read inside.
        if (const auto& view = itemViews_[i]) {
            // A custom view keeps its height up to the bar's and is centred: 30 in a bar of 44
            // sits 7 from the top. Buttons fill the full height.
            const CGFloat height =
                item->customView ? std::min(view->frame().size.height, b.size.height) : b.size.height;
            view->setFrame({{x, b.origin.y + (b.size.height - height) / 2}, {widths[i], height}});
        }
        x += widths[i];
    }
}
