/*
 * Brings up the home tab in two asynchronous steps: initChannels asks for the channel list, then
 * channelsArrived orders and stores it and hands it to loadWithChannels, which creates the paged
 * container. From there the container drives the screen through its delegate calls: itemDidInit
 * gives a page's table its search header, didScroll makes the shown page current, and itemChange
 * applies a new channel order. `bar` stays null until a non-empty list has come. The requests are
 * given a weak pointer to the controller, since an answer can come after the screen is gone.
 */
#include "news/home/dovuza_view_controller.hpp"

#include "news/legacy/news_view_controller.hpp"

#include "api/config/api_config.hpp"
#include "api/news/dovuza_data.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "news/home/cells/row_look.hpp"
#include "platform/core/log.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/tab_bar_controller.hpp"
#include "platform/ui/window.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/list_load_state.hpp"

namespace {

using Records = std::vector<std::shared_ptr<QJModel>>;

// The bar top also places the reload view, and the tab bar height is used both there and in
// moveTabBar, so changing either moves more than one view.
constexpr long kHomeBarTop = 64;
constexpr long kHomeBarHeight = 43;
constexpr long kHomeItemPadding = 12;
constexpr double kHomeCornerRadius = 5;
constexpr const char* kHomeSelectedColor = "#ee0a00";
constexpr const char* kHomeArrowImage = "jiahao_new";
constexpr const char* kHomeSearchIcon = "sousuo_new";
constexpr const char* kHomeSearchBackground = "#f4f4f4";
constexpr const char* kHomeSearchPlaceholderText = "搜索";
constexpr const char* kHomeSearchKeyDefault = "QJSearchKey";
constexpr CGFloat kHomeTabBarHeight = 49;

}  // namespace

DOVuzaViewController::~DOVuzaViewController()
{
    // The container is shared and may outlive this controller, so its delegate is cleared before
    // the members go.
    if (bar) bar->delegate.reset();
}

// ---- UIViewController

void DOVuzaViewController::viewDidLoad()
{
    QJBaseViewController::viewDidLoad();
    initChannels();
    if (auto right = rightView()) right->setHidden(!Unit::checkIOSSettingReview());
}

void DOVuzaViewController::viewWillAppear(bool animated)
{
    QJBaseViewController::viewWillAppear(animated);
    // Set on every appearance, not once at load, so that coming back from a screen with another
    // status bar style restores the default.
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

// ---- channels

void DOVuzaViewController::initChannels()
{
    std::weak_ptr<DOVuzaViewController> weak = sharedAs<DOVuzaViewController>();
    DOVuzaData::channels(nw::weakForward(weak, &DOVuzaViewController::channelsArrived));
}

// A list that came is filtered, ordered and stored; a missing one (nullopt) falls back to the
// stored list. A list that came empty does not fall back and ends at the reload view.
void DOVuzaViewController::channelsArrived(std::optional<Records> records)
{
    if (bar) return;  // the container is built once
    auto& defaults = NSUserDefaults::standardUserDefaults();
    channels.clear();
    if (records) {
        for (const auto& record : *records)
            if (auto channel = std::dynamic_pointer_cast<DOVuzaCategory>(record)) channels.push_back(channel);
        // Ordering has to come before the selected title is written below, because that title is
        // the front channel's.
        initSortItemsWithItem(nw::news::savedNavTitles());
    } else {
        const Json stored = defaults.objectForKey(nw::news::kChannelsColumnsKey);
        if (stored.is_array())
            for (const auto& dictionary : stored)
                if (dictionary.is_object()) channels.push_back(QJModel::modelOfDictionary<DOVuzaCategory>(dictionary));
    }
    // With no channel the key is removed, so a title from an earlier list does not stay selected.
    if (channels.empty()) defaults.removeObjectForKey(nw::news::kChannelsColumnsSelectedKey);
    else defaults.setObject(channels.front()->mobilecolumnname, nw::news::kChannelsColumnsSelectedKey);
    defaults.synchronize();

    // With nothing to show yet, the reload view asks for the channels again.
    std::weak_ptr<DOVuzaViewController> weak = sharedAs<DOVuzaViewController>();
    // On a screen 667 points high the reload view starts at 64 and is 667 - 64 - 49 = 554 high,
    // ending where the tab bar begins.
    const CGFloat W = nw::news::screenWidth(), H = nw::news::screenHeight();
    nw::updateListReloader(reloader_, channels.empty(), view(),
                           CGRectMake(0, kHomeBarTop, W, H - kHomeBarTop - kHomeTabBarHeight),
                           nw::weakCall(weak, &DOVuzaViewController::initChannels));
    // `bar` is left null for an empty list, which lets the answer to a later retry pass the check
    // at the top.
    if (!channels.empty()) loadWithChannels(channels);
}

void DOVuzaViewController::initSortItemsWithItem(const std::optional<std::vector<std::string>>& titles)
{
    channels = nw::news::orderChannels(channels, titles);
    Json dictionaries = Json::array();
    for (const auto& channel : channels) dictionaries.push_back(channel->dictionary());
    // An empty list is not written, so the last stored list stays available to the fallback in
    // channelsArrived.
    if (!dictionaries.empty()) {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.setObject(dictionaries, nw::news::kChannelsColumnsKey);
        defaults.synchronize();
    }
    // On the first build there is no page yet; makeCurrent hands it the channels later.
    if (currentController) currentController->setChannels(channels);
}

void DOVuzaViewController::loadWithChannels(const std::vector<std::shared_ptr<DOVuzaCategory>>& list)
{
    QJNavSwipeViewController::Items items;
    for (const auto& channel : list) {
        auto item = std::make_shared<QJNavSwipeViewItemModel>();
        item->itemId = channel->mobilecolumnid;
        item->itemName = channel->mobilecolumnname;
        item->itemClass = [] { return UIViewController::make<DOVuzaTableViewController>(); };
        items.push_back(item);
    }
    bar = QJNavSwipeViewController::initWithItems(items);
    // Set before the view is added below, so that delegate calls made while the container loads
    // can reach this class.
    bar->delegate = sharedAs<QJNavSwipeViewControllerDelegate>();
    bar->barMarginTop = kHomeBarTop;
    bar->barHeight = kHomeBarHeight;
    bar->fontSize = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 18 : 16);
    bar->itemPadding = kHomeItemPadding;
    bar->cornerRadius = kHomeCornerRadius;
    bar->itemSelectedBackgroundColor = UIColor::colorWithHexString(kHomeSelectedColor);
    bar->itemSelectedAnimation = true;
    bar->itemSelectedColor = UIColor::whiteColor();
    bar->itemNormalColor = UIColor::blackColor();
    bar->showArrowNormalImage = UIImage::imageNamed(kHomeArrowImage);
    bar->sortStyle = 1;
    bar->keyItem = list.empty() ? std::string() : list.front()->mobilecolumnname;
    bar->noColumnWithAll = true;
    addChildViewController(bar);
    view()->addSubview(bar->view());

    // The first page is made current and refreshed by hand here, without waiting for a didScroll
    // call.
    makeCurrent(0);
    if (currentController) currentController->beginRefreshing();

    std::weak_ptr<DOVuzaViewController> weak = sharedAs<DOVuzaViewController>();
    DOVuzaData::searchKeyWithChannel(0, nw::weakForward(weak, &DOVuzaViewController::keywordsArrived));
}

// Needs `bar`. If the container's front page is not a DOVuzaTableViewController, currentController
// becomes null and the rest is skipped, so callers check it before use.
void DOVuzaViewController::makeCurrent(long index)
{
    currentController = std::dynamic_pointer_cast<DOVuzaTableViewController>(bar->currentController());
    if (!currentController) return;
    currentController->setChannels(channels);
    currentController->setCurrentIndex(index);
    currentController->setDelegate(navigationController());
    // The table owns its header and only a weak reference is kept here. It is renewed on a page
    // change because itemDidInit makes a separate header for each table.
    searchBar_ = std::dynamic_pointer_cast<QJSearchBar>(currentController->tableView()->tableHeaderView());
    showSearchKey();
}

// An empty reply is treated like a failed one: both read the stored keywords, and only a non-empty
// reply overwrites them. With neither, searchKey ends up empty.
void DOVuzaViewController::keywordsArrived(std::optional<Records> records)
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    if (records && !records->empty()) {
        // Keywords are read by their dictionary form; the search screen reads the same list.
        Json dictionaries = Json::array();
        for (const auto& record : *records) dictionaries.push_back(record->dictionary());
        searchKey = dictionaries.front().value("curxWord", std::string());
        defaults.setObject(dictionaries, kHomeSearchKeyDefault);
        defaults.synchronize();
    } else {
        const Json stored = defaults.objectForKey(kHomeSearchKeyDefault);
        searchKey = stored.is_array() && !stored.empty() && stored.front().is_object()
                        ? stored.front().value("curxWord", std::string())
                        : std::string();
    }
    // The page in front may have changed while the request was running, so its header is looked up
    // again.
    if (currentController)
        searchBar_ = std::dynamic_pointer_cast<QJSearchBar>(currentController->tableView()->tableHeaderView());
    showSearchKey();
}

// Called both on a page change and when the keywords arrive, since either can come first. Without
// a header or a keyword the text is left alone.
void DOVuzaViewController::showSearchKey()
{
    if (auto header = searchBar(); header && !searchKey.empty()) header->setText(searchKey);
}

// ---- QJNavSwipeViewControllerDelegate

void DOVuzaViewController::itemDidInit(QJNavSwipeViewController&, const std::shared_ptr<UIView>& view,
                                       const std::shared_ptr<QJNavSwipeViewItemModel>&, long, bool)
{
    auto table = std::dynamic_pointer_cast<UITableView>(view);
    if (!table) return;
    auto header = QJSearchBar::make(CGRectMake(12, 5, nw::news::screenWidth(), DOVuzaTableViewController::kSearchHeaderHeight),
                                    "", 3);
    header->setIcon(kHomeSearchIcon);
    header->setBackgroundColor(UIColor::colorWithHexString(kHomeSearchBackground));
    header->setPlaceholder(kHomeSearchPlaceholderText);
    header->setDelegate(sharedAs<QJSearchBarDelegate>());
    // Replaces the frame passed to make: the header now starts at 0, 0 and has the table's width.
    header->setFrame(CGRectMake(0, 0, table->bounds().size.width, DOVuzaTableViewController::kSearchHeaderHeight));
    header->setHidden(true);
    table->setTableHeaderView(header);
}

void DOVuzaViewController::didScroll(QJNavSwipeViewController&, long index, const std::string&,
                                     const std::shared_ptr<UIView>&, bool)
{
    makeCurrent(index);
    if (currentController && !currentController->getIsLoad()) currentController->beginRefreshing();
}

// The titles from the container are passed straight on, so the new order does not depend on what
// is saved under the titles key at this moment.
void DOVuzaViewController::itemChange(QJNavSwipeViewController&, const std::vector<std::string>& titles, long index)
{
    if (currentController) currentController->setCurrentIndex(index);
    initSortItemsWithItem(titles);
}

// `y` is the tab bar's new top edge. On a 667-point screen it slides to 667, just below the
// visible area, while the sort view is up, and back to 667 - 49 = 618 afterwards. Nothing happens
// unless the key window's root is a tab bar controller.
void DOVuzaViewController::moveTabBar(CGFloat y)
{
    auto window = UIApplication::sharedApplication()->keyWindow();
    auto tabs = window ? std::dynamic_pointer_cast<UITabBarController>(window->rootViewController()) : nullptr;
    if (!tabs) return;
    std::weak_ptr<UITabBar> weakBar = tabs->tabBar();
    const CGFloat W = nw::news::screenWidth();
    UIView::animateWithDuration(kTabBarDuration, [weakBar, y, W] {
        if (auto tabBar = weakBar.lock()) tabBar->setFrame(CGRectMake(0, y, W, kHomeTabBarHeight));
    });
}

void DOVuzaViewController::navSwipeViewControllerSortViewDidAppear()
{
    moveTabBar(nw::news::screenHeight());
}

void DOVuzaViewController::navSwipeViewControllerSortViewWillDisappear()
{
    moveTabBar(nw::news::screenHeight() - kHomeTabBarHeight);
}

// ---- QJSearchBarDelegate

void DOVuzaViewController::didClicked(QJSearchBar&, const std::string& text)
{
    auto search = nw::ScreenRegistry::make("QJSearchViewController", {{"value", text}});
    auto navigation = navigationController();
    if (!search || !navigation) return;
    navigation->presentViewController(UINavigationController::withRootViewController(search), true);
}

// ---- the bar

bool DOVuzaViewController::navgationBarPlusDidClicked(const std::shared_ptr<UIView>&, long side, long)
{
    // Only side 2 opens a page; the result is true whether or not one was pushed.
    if (side != 2) return true;
    auto page = nw::ScreenRegistry::make("DOVuzaReadViewController", {{"url", nw::api::epaperRoot() + kEpaperPath}});
    auto navigation = navigationController();
    if (page && navigation) {
        // Has to be set before the push, because UIKit reads it while pushing.
        page->hidesBottomBarWhenPushed = true;
        navigation->pushViewController(page, true);
    }
    return true;
}

bool DOVuzaViewController::navgationBarPlusStatusBarDidClick()
{
    if (currentController) currentController->navgationBarPlusStatusBarDidClick();
    return true;
}

namespace nw::news {

void registerNewsScreens()
{
    // The factory ignores its parameters, so values passed when opening this screen by name have
    // no effect.
    ScreenRegistry::registerScreen("DOVuzaViewController",
                                   [](const Json&) { return UIViewController::make<DOVuzaViewController>(); });
    legacy::registerLegacyScreens();
}

}  // namespace nw::news
