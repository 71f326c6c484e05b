/*
 * Builds the five tabs from one table and routes taps on the custom bar. viewDidLoad wraps each
 * root screen in a navigation controller and lays a KWTabBar over the system bar; that bar reports
 * taps to didSelectTabIndex, which either switches tabs or presents the mall from the news tab's
 * controller. Table, controllers, bar items and titles share one index order.
 */
#include "app/root/root_view_controller.hpp"

#include <array>

#include "app/root/placeholder_screen.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/graphics/image.hpp"

namespace {

struct Tab {
    const char* rootClass;
    bool kitNavigation;  // QJNavigationController rather than a plain one
    const char* normalImage;
    const char* selectedImage;
    const char* title;
};

// The order is the tab index: kMallIndex (3) must stay the mall's row, and row 0 must stay the
// news, whose controller newsNavigationController returns.
constexpr std::array<Tab, 5> kTabs{{
    {"DOVuzaViewController", true, "xinwenmoren", "xinwen", "新闻"},
    {"ChannelHomeViewController", false, "zhengwumoren", "zhengwu", "政务"},
    {"QJSquareViewController", true, "guangchangmoren", "guangchang", "广场"},
    {"RQMallWebViewController", false, "shangchengmoren", "shangcheng", "商城"},
    {"RQMyViewController", false, "womoren", "wo", "我"},
}};

// Presented on a tap, unlike the mall row's own root class, which only fills the tab's place in
// the controller list.
constexpr const char* kNativeMall = "RQMallRootVC";

// The registered screen of that class, else a placeholder with the title.
std::shared_ptr<UIViewController> screenOrPlaceholder(const char* className, const char* title, bool dismissable)
{
    // A registered class whose make returns null also falls through to the placeholder.
    if (nw::ScreenRegistry::isRegistered(className))
        if (auto screen = nw::ScreenRegistry::make(className)) return screen;
    return nw::app::PlaceholderScreen::make(title, dismissable);
}

}  // namespace

void RootViewController::viewDidLoad()
{
    QJTabBarController::viewDidLoad();
    edgesForExtendedLayout = UIRectEdgeNone;

    std::vector<std::shared_ptr<UIViewController>> navigations;
    std::vector<std::optional<KWTabBarItem>> items;
    std::vector<std::string> titles;
    for (const auto& tab : kTabs) {
        auto root = screenOrPlaceholder(tab.rootClass, tab.title, false);
        std::shared_ptr<UINavigationController> navigation =
            tab.kitNavigation ? UINavigationController::withRoot<QJNavigationController>(root)
                              : UINavigationController::withRoot(root);
        navigation->setNavigationBarHidden(true, false);
        navigations.push_back(navigation);
        items.push_back(KWTabBarItem{UIImage::imageNamed(tab.normalImage), UIImage::imageNamed(tab.selectedImage)});
        titles.emplace_back(tab.title);
    }
    setViewControllers(navigations);

    auto systemBar = tabBar();
    // Takes its size from the system bar's bounds, and covers it as a subview.
    tabbar = KWTabBar::make(systemBar->bounds(), items, titles);
    // The cast yields null unless this object is a KWTabBarDelegate; taps reach didSelectTabIndex
    // through it.
    tabbar->delegate = std::dynamic_pointer_cast<KWTabBarDelegate>(shared_from_this());
    systemBar->addSubview(tabbar);
}

void RootViewController::didSelectTabIndex(KWTabBar& /*tabBar*/, long index)
{
    // Guards the table and the cast to size_t below against a negative or too large index.
    if (index < 0 || index >= static_cast<long>(kTabs.size())) return;
    if (index != kMallIndex) {
        setSelectedIndex(static_cast<std::size_t>(index));
        return;
    }
    // Dismissable, since a presented placeholder has no other tab to leave by.
    auto mall = UINavigationController::withRoot(screenOrPlaceholder(kNativeMall, kTabs[kMallIndex].title, true));
    mall->setNavigationBarHidden(true, false);
    if (auto news = newsNavigationController()) news->presentViewController(mall, true);
}

std::shared_ptr<UINavigationController> RootViewController::newsNavigationController() const
{
    const auto& tabs = viewControllers();
    if (tabs.empty()) return nullptr;
    // Null before viewDidLoad has set the controllers, so callers must check.
    return std::dynamic_pointer_cast<UINavigationController>(tabs.front());
}
