#pragma once
// The system bars a container owns: the navigation bar over a navigation controller's screens and
// the tab bar under a tab controller's. They hold their settings; the tab bar lays out one button
// per item and reports taps to its owner. Bar button items keep a target-action.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/attributed_string.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/view.hpp"
#include "platform/ui/view_controller.hpp"

enum UIBarButtonItemStyle { UIBarButtonItemStylePlain, UIBarButtonItemStyleBordered, UIBarButtonItemStyleDone };
enum UIBarButtonSystemItem { UIBarButtonSystemItemDone = 0, UIBarButtonSystemItemCancel = 1, UIBarButtonSystemItemFlexibleSpace = 5, UIBarButtonSystemItemFixedSpace = 6 };
enum UIBarStyle { UIBarStyleDefault, UIBarStyleBlack };

class UIBarButtonItem {
public:
    using Action = std::function<void(const std::shared_ptr<UIBarButtonItem>& item)>;
    static std::shared_ptr<UIBarButtonItem> withTitle(const std::string& title, UIBarButtonItemStyle style, Action action);
    static std::shared_ptr<UIBarButtonItem> withImage(std::shared_ptr<UIImage> image, UIBarButtonItemStyle style, Action action);
    static std::shared_ptr<UIBarButtonItem> withSystemItem(UIBarButtonSystemItem item, Action action);
    static std::shared_ptr<UIBarButtonItem> withCustomView(std::shared_ptr<UIView> view);

    std::string title;
    std::shared_ptr<UIImage> image;
    UIBarButtonItemStyle style = UIBarButtonItemStylePlain;
    std::optional<UIBarButtonSystemItem> systemItem;
    std::shared_ptr<UIView> customView;
    std::optional<UIColor> tintColor;
    CGFloat width = 0;
    bool enabled = true;
    long tag = 0;
    Action action;
    // Runs the action as a tap on the item would.
    void press(const std::shared_ptr<UIBarButtonItem>& self);
};

class UINavigationBar : public UIView {
public:
    bool translucent = true;
    UIBarStyle barStyle = UIBarStyleDefault;
    std::optional<UIColor> barTintColor;
    std::shared_ptr<UIImage> backgroundImage;
    std::shared_ptr<UIImage> shadowImage;
    NSAttributes titleTextAttributes;
};

class UITabBar : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    const std::vector<std::shared_ptr<UITabBarItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<UITabBarItem>> items);
    std::shared_ptr<UITabBarItem> selectedItem;
    bool translucent = true;
    std::optional<UIColor> barTintColor;
    std::optional<UIColor> selectedImageTintColor;
    std::shared_ptr<UIImage> backgroundImage;
    std::shared_ptr<UIImage> shadowImage;
    std::shared_ptr<UIImage> selectionIndicatorImage;
    // One button per item, in order.
    const std::vector<std::shared_ptr<UIButton>>& itemButtons() const { return buttons_; }
    // Called with the index of a tapped item.
    std::function<void(std::size_t index)> onSelect;
    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<UITabBarItem>> items_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
};

// A bar of items, left to right inside 12-point margins: a titled or pictured item shows as a
// button as wide as its content (its tap presses the item), a custom view keeps its width, a fixed
// space takes its width and the flexible spaces share what is left. The items are laid out again
// whenever `items` changed by the next layout pass.
class UIToolbar : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    std::vector<std::shared_ptr<UIBarButtonItem>> items;
    UIBarStyle barStyle = UIBarStyleDefault;
    std::optional<UIColor> barTintColor;
    bool translucent = true;
    // The view shown for each item, in order (null for a space).
    const std::vector<std::shared_ptr<UIView>>& itemViews() const { return itemViews_; }
    void layoutSubviews() override;

private:
    void makeItemViews();
    std::vector<std::shared_ptr<UIBarButtonItem>> shownItems_;
    std::vector<std::shared_ptr<UIView>> itemViews_;
};
