/*
 * Builds the mall's tab controller and fills the screen registry that opens mall pages by class
 * name. One table drives the tabs: its order fixes the index shared by the pages, the bar items,
 * the titles and the range checks. The visible bar is a custom view laid over the system one, so a
 * tab change has to reach both the controller and that view. A tap starts in the custom bar and
 * moves the controller, while a cart notification starts outside and moves both. Register the
 * screens before the mall's view loads, because the tabs look up their pages at that moment.
 */
#include "mall/catalogue/home/rq_mall_root_vc.hpp"

#include "foundation/screens/screen_makers.hpp"
#include "mall/catalogue/groupbuy/goods_detail_view_controller.hpp"

#include "foundation/screens/base_screens.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "mall/catalogue/cart/rq_mall_shop_cart_vc.hpp"
#include "mall/catalogue/detail/rq_w_mall_details_vc.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_home_vc.hpp"
#include "mall/catalogue/reviews/discuss_view_controller.hpp"
#include "mall/catalogue/reviews/wm_discuss_view_controller.hpp"
#include "mall/catalogue/search/rq_mall_classify_vc.hpp"
#include "mall/catalogue/search/rq_mall_search_details_vc.hpp"
#include "mall/catalogue/search/rq_mall_search_vc.hpp"
#include "mall/catalogue/web/mall_web_page.hpp"
#include "mall/catalogue/web/rq_new_goods_list_vc.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace {

struct MallTab {
    const char* pageClass;
    const char* title;
    const char* normalImage;
    const char* selectedImage;
};

// The position in this table is the tab index, so the cart is 2. Reordering the rows changes which
// page a given "tabIndex" opens.
constexpr MallTab kMallTabs[] = {
    {"RQMallHomeVC", "首页", "icon_home_befor", "icon_home_after"},
    {"RQMallClassifyVC", "分类", "icon_fenlei_befor", "icon_fenlei_after"},
    {"RQMallShopCartVC", "购物车", "icon_gouwuche_befor", "icon_gouwuche_after"},
};

// A page whose screen has not landed yet: the mall's bar with the tab's title, no back button.
class MallPlaceholderPage : public BaseMallViewController {
public:
    // Set this before the view loads, since viewDidLoad copies it into the bar once.
    std::string title;
    void viewDidLoad() override
    {
        BaseMallViewController::viewDidLoad();
        labelTitle->setText(title);
        btnLeft->setHidden(true);
    }
};

// The home page is made directly and needs no registration. The others come from the registry, and
// a name that is unknown or whose maker returns null gets the placeholder, so every tab has a
// page.
std::shared_ptr<UIViewController> mallPage(const MallTab& tab)
{
    if (std::string(tab.pageClass) == "RQMallHomeVC") return UIViewController::make<RQMallHomeVC>();
    if (nw::ScreenRegistry::isRegistered(tab.pageClass))
        if (auto page = nw::ScreenRegistry::make(tab.pageClass)) return page;
    auto placeholder = UIViewController::make<MallPlaceholderPage>();
    placeholder->title = tab.title;
    return placeholder;
}

}  // namespace

void RQMallRootVC::viewDidLoad()
{
    UITabBarController::viewDidLoad();
    edgesForExtendedLayout = UIRectEdgeNone;

    std::vector<std::shared_ptr<UIViewController>> pages;
    std::vector<std::optional<KWTabBarItem>> items;
    std::vector<std::string> titles;
    // Pages, items and titles are filled in the same pass and must stay equally long, because the
    // custom bar reports an index that is used on the controller unchanged.
    for (const auto& tab : kMallTabs) {
        auto navigation = UINavigationController::withRoot(mallPage(tab));
        // The pages draw their own bar with title and buttons, so the navigation controller's bar
        // would be a second one above it.
        navigation->setNavigationBarHidden(true, false);
        pages.push_back(navigation);
        items.push_back(KWTabBarItem{UIImage::imageNamed(tab.normalImage), UIImage::imageNamed(tab.selectedImage)});
        titles.emplace_back(tab.title);
    }
    setViewControllers(pages);

    // A web goods list inside this mall asks for the cart tab ("gocarlist").
    std::weak_ptr<RQMallRootVC> weak = sharedAs<RQMallRootVC>();
    // Registered under this object's address, which the destructor uses to remove it. The callback
    // holds a weak reference, so the notification centre does not keep the mall alive.
    NSNotificationCenter::defaultCenter().addObserver(this, nw::weakForward(weak, &RQMallRootVC::refreshMallTabbar),
                                                      nw::mall::MallWebPage::kCartNotification);

    auto systemBar = tabBar();
    // Sized to the system bar and added as its subview, so it covers that bar and goes away with
    // it when a pushed screen hides the bottom bar.
    mallTabbar = KWTabBar::make(systemBar->bounds(), items, titles);
    mallTabbar->delegate = sharedAs<KWTabBarDelegate>();
    systemBar->addSubview(mallTabbar);
}

RQMallRootVC::~RQMallRootVC() { NSNotificationCenter::defaultCenter().removeObserver(this); }

// The index may come as a number or as text, so both 2 and "2" select the cart. User info that is
// no object gives -1 and is ignored, while an object without "tabIndex" reads as 0, the home tab.
void RQMallRootVC::refreshMallTabbar(const NSNotification& notification)
{
    const Json& info = notification.userInfo;
    const long index = info.is_object() ? static_cast<long>(nw::mall::integerOf(info.value("tabIndex", Json()))) : -1;
    if (index < 0 || index >= static_cast<long>(std::size(kMallTabs))) return;
    // Only a page inside this mall's own stacks may switch its tabs.
    bool ours = false;
    // Looks through the whole stack of each tab, not just the top page, and compares the sender by
    // identity.
    for (const auto& page : viewControllers())
        if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(page))
            for (const auto& screen : navigation->viewControllers()) ours = ours || screen.get() == notification.object;
    if (!ours) return;
    setSelectedIndex(static_cast<std::size_t>(index));
    // The observer is added before the bar is created, so the bar can still be null here. Setting
    // the controller's index does not touch the custom bar, which therefore gets its own update.
    if (!mallTabbar) return;
    mallTabbar->currentSelected = index;
    mallTabbar->selectButton(index);
}

// The tap comes from the custom bar itself, so just the controller has to follow.
void RQMallRootVC::didSelectTabIndex(KWTabBar&, long index)
{
    if (index < 0 || index >= static_cast<long>(std::size(kMallTabs))) return;
    setSelectedIndex(static_cast<std::size_t>(index));
}

namespace nw::mall {

// The makers registered here run later, once per screen opened, with the arguments of that call.
void registerMallScreens()
{
    registerPlainScreen<RQMallRootVC>(RQMallRootVC::kClassName);
    ScreenRegistry::registerScreen(
        RQWMallDetailsVC::kClassName, [](const Json& arguments) -> std::shared_ptr<UIViewController> {
            auto page = UIViewController::make<RQWMallDetailsVC>();
            const Json id = arguments.is_object() ? arguments.value("goodId", Json()) : Json();
            // Accepts integers only, so a text id would become 0; goodsDetailScreen always passes
            // an integer.
            page->setGoodId(id.is_number_integer() ? id.get<std::int64_t>() : 0);
            return page;
        });
    ScreenRegistry::registerScreen(
        RQMallShopCartVC::kClassName, [](const Json& arguments) -> std::shared_ptr<UIViewController> {
            auto page = UIViewController::make<RQMallShopCartVC>();
            const Json pushed = arguments.is_object() ? arguments.value("isDetailsPush", Json()) : Json();
            // Stays 0 when the argument is absent or not an integer, as when the cart is made as a
            // tab without arguments.
            page->isDetailsPush = pushed.is_number_integer() ? pushed.get<long>() : 0;
            return page;
        });
    registerSearchScreens();
    registerSearchPage();
    registerClassifyPage();
    registerWebScreens();
    registerGoodsListScreen();
    registerReviewScreens();
    registerGroupBuyScreens();
    registerGroupBuyReviewScreen();
}

}  // namespace nw::mall
