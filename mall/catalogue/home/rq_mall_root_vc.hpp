#pragma once
// The native mall that the "商城" tab presents (a new one each time, in a navigation controller with
// its bar hidden): a tab bar controller whose own bar is covered by the mall's KWTabBar, "首页"
// (RQMallHomeVC), "分类" (RQMallClassifyVC) and "购物车" (RQMallShopCartVC), each page in a
// navigation controller of its own with the system bar hidden. A tap on an item selects its page;
// each tab keeps its own stack. A page not registered yet shows a plain page with its title. The
// only way out is the home page's back button.
#include <memory>

#include "platform/core/notification_center.hpp"
#include "platform/ui/tab_bar_controller.hpp"
#include "ui-kit/bars/kw_tab_bar.hpp"

class RQMallRootVC : public UITabBarController, public KWTabBarDelegate {
public:
    static constexpr const char* kClassName = "RQMallRootVC";

    ~RQMallRootVC() override;

    std::shared_ptr<KWTabBar> mallTabbar;

    void viewDidLoad() override;
    // `tabBar:didSelectTabIndex:`.
    void didSelectTabIndex(KWTabBar& tabBar, long index) override;
    // "refreshMallTabbar" from a page inside this mall, {"tabIndex": n}: selects tab n and its
    // item in the mall's bar. Other senders change nothing.
    void refreshMallTabbar(const NSNotification& notification);
};

namespace nw::mall {
// Registers the mall's screens of the catalogue: RQMallRootVC, RQWMallDetailsVC ("goodId") and
// RQMallShopCartVC ("isDetailsPush").
void registerMallScreens();
}  // namespace nw::mall
