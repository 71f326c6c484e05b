#pragma once
// The root of the window: five tabs under the custom tab bar (KWTabBar laid over the tab
// controller's own bar).
//
//   0 "新闻" news (DOVuzaViewController)          3 "商城" mall (RQMallWebViewController)
//   1 "政务" government (ChannelHomeViewController) 4 "我"   me (RQMyViewController)
//   2 "广场" square (QJSquareViewController, with its discover and recommend pages)
//
// Each root screen comes from the screen registry and is wrapped in a navigation controller whose
// bar is hidden (each screen draws its own); a tab whose root no feature library registered yet
// shows a placeholder with the tab's title. "商城" does not switch tabs: it presents the native
// mall (RQMallRootVC) in a navigation controller from the news tab, and the bar keeps the
// highlight where it was. The news tab's stack (index 0) is where the shell pushes every screen
// it opens, whatever tab is selected.
#include <memory>

#include "foundation/screens/app_frame.hpp"
#include "ui-kit/bars/kw_tab_bar.hpp"

class RootViewController : public QJTabBarController, public KWTabBarDelegate {
public:
    static constexpr long kMallIndex = 3;

    void viewDidLoad() override;
    // ---- KWTabBarDelegate
    void didSelectTabIndex(KWTabBar& tabBar, long index) override;

    // The news tab's navigation controller (index 0).
    std::shared_ptr<UINavigationController> newsNavigationController() const;

    std::shared_ptr<KWTabBar> tabbar;
};
