#pragma once
// The news tab (tab 0): under the paper's bar (logo; the e-paper button only while the server
// switch "checkIosKeytq" is 1) the paged channel container with one DOVuzaTableViewController per
// channel in the bar.
//
// Channels: DOVuzaData::channels (feed cache first, else "get.nextcolumn.list"), ordered by the
// titles saved under "kNavColumnsKey" and stored under "kChannelsColumnsKey"; when the facade gives
// nothing, the list stored there is used as it stands. With no list at all the kit's reload view
// ("网络不太顺畅喔~", "重新加载") shows under the bar; its button asks for the channels again and
// the container is built once a list comes.
//
// Each page gets a 40-point search header (shown once its rows arrive) with the recommended keyword
// ("get.keyword.list", stored under "QJSearchKey", the stored one when the call fails); a tap opens
// the news search (QJSearchViewController) modally. A page refreshes the first time it is shown,
// afterwards only when the member pulls. The e-paper button pushes the e-paper page.
// Other screens open by class name through the screen registry; one not registered opens nothing.
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/qj_view_controller_plus.hpp"
#include "news/home/dovuza_table_view_controller.hpp"
#include "news/home/qj_nav_swipe_view_controller.hpp"
#include "ui-kit/text/qj_search_bar.hpp"

class XTNetReloader;

class DOVuzaViewController : public QJBaseViewController,
                             public QJNavSwipeViewControllerDelegate,
                             public QJSearchBarDelegate {
public:
    static constexpr const char* kEpaperPath = "/enewstqvb/";
    static constexpr double kTabBarDuration = 0.35;

    ~DOVuzaViewController() override;

    std::shared_ptr<QJNavSwipeViewController> bar;
    std::shared_ptr<DOVuzaTableViewController> currentController;
    std::vector<std::shared_ptr<DOVuzaCategory>> channels;
    std::string searchKey;
    std::shared_ptr<QJSearchBar> searchBar() const { return searchBar_.lock(); }
    std::shared_ptr<XTNetReloader> reloader() const { return reloader_; }

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void initChannels();
    // Orders `channels` by the saved titles and stores the result.
    void initSortItemsWithItem(const std::optional<std::vector<std::string>>& titles);
    void loadWithChannels(const std::vector<std::shared_ptr<DOVuzaCategory>>& list);

    // ---- QJNavSwipeViewControllerDelegate
    void itemDidInit(QJNavSwipeViewController& container, const std::shared_ptr<UIView>& view,
                     const std::shared_ptr<QJNavSwipeViewItemModel>& item, long index, bool loadData) override;
    void didScroll(QJNavSwipeViewController& container, long index, const std::string& text,
                   const std::shared_ptr<UIView>& view, bool loadData) override;
    void itemChange(QJNavSwipeViewController& container, const std::vector<std::string>& titles, long index) override;
    void navSwipeViewControllerSortViewDidAppear() override;
    void navSwipeViewControllerSortViewWillDisappear() override;
    // ---- QJSearchBarDelegate
    void didClicked(QJSearchBar& searchBar, const std::string& text) override;
    // ---- the bar
    bool navgationBarPlusDidClicked(const std::shared_ptr<UIView>& view, long side, long index) override;
    bool navgationBarPlusStatusBarDidClick() override;

private:
    void channelsArrived(std::optional<std::vector<std::shared_ptr<QJModel>>> records);
    void keywordsArrived(std::optional<std::vector<std::shared_ptr<QJModel>>> records);
    void makeCurrent(long index);
    void showSearchKey();
    void moveTabBar(CGFloat y);

    std::weak_ptr<QJSearchBar> searchBar_;
    std::shared_ptr<XTNetReloader> reloader_;
};

namespace nw::news {
// Registers the news tab's screens with the screen registry.
void registerNewsScreens();
}  // namespace nw::news
