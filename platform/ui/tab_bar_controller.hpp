#pragma once
// The tab container: one child shown at a time, selected by index in code or by a tap on the tab
// bar (which asks the delegate first; a tap on the selected tab of a navigation stack pops it to
// its root). The tab bar lies along the bottom of the container's view, 49 points high.
#include <memory>
#include <vector>

#include "platform/ui/bars.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/view_controller.hpp"

class UITabBarController;

// The height of the tab bar, which also comes off the frames of the screens above it.
inline constexpr CGFloat kTabBarHeight = 49;

class UITabBarControllerDelegate {
public:
    virtual ~UITabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(UITabBarController&, UIViewController&) { return true; }
    virtual void didSelectViewController(UITabBarController&, UIViewController&) {}
};

class UITabBarController : public UIViewController {
public:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return tabs_; }
    void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated = false);
    std::size_t selectedIndex() const { return selected_; }
    void setSelectedIndex(std::size_t index);
    std::shared_ptr<UIViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<UIViewController>& controller);
    // What a tap on tab `index` does: asks the delegate, then selects.
    void userSelectIndex(std::size_t index);

    std::shared_ptr<UITabBar> tabBar();
    std::shared_ptr<UINavigationController> moreNavigationController();
    std::weak_ptr<UITabBarControllerDelegate> delegate;

    std::vector<std::shared_ptr<UIViewController>> visibleChildren() const override;

protected:
    CGRect frameForChild(const UIViewController& child) const override;

private:
    void show(const std::shared_ptr<UIViewController>& controller);

    std::vector<std::shared_ptr<UIViewController>> tabs_;
    std::size_t selected_ = 0;
    std::shared_ptr<UITabBar> tabBar_;
    std::shared_ptr<UINavigationController> more_;
};
