#pragma once
// The list page of one channel of the news tab. The paged channel container makes one per channel;
// the home tells it which channel it shows (setChannels, setCurrentIndex, setDelegate) and starts
// its refresh the first time the page is shown. One instance keeps separate rows for every channel
// it has been told to show.
//
// Ordinary channels (any id but 84, 97 and 1000000): section 0 the focus-picture carousel (one row
// when the channel has pictures), section 1 the top notices (headline channel 8 only), section 2
// the news rows with the list ads laid in (list_rows.hpp). A refresh asks the facade for the focus
// pictures, the top notices and the list ads together, then news page 1 once the ads answered; the
// footer asks for pages 2, 3, ... (news only). Video (1000000), live (97) and album (84) channels
// show one full-width picture row per record, page 1 on refresh and further pages from the footer.
//
// Offline the facade answers page 1 from its feed cache and nothing further. A refresh that ends
// with no rows stored for the channel shows the kit's reload view ("网络不太顺畅喔~", "重新加载");
// its button refreshes again, and it goes when rows arrive. A failed or empty reply never clears
// rows shown. A load-more reply that comes back after a newer refresh of its channel started is
// dropped (its footer still stops).
//
// A tap opens its target on the home's navigation controller: the news jump manager first, then
// the special topic (link type 8), the album (6) or the article, by their class names through the
// screen registry. Ads go to the jump manager's ad link.
#include <cstdint>
#include <memory>
#include <vector>

#include "news/home/cells/dovuza_adv_cell.hpp"
#include "news/home/list_rows.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/table_view_controller.hpp"
#include "ui-kit/carousels/qj_swipe_image.hpp"

class XTNetReloader;

class DOVuzaTableViewController : public UITableViewController,
                                  public QJSwipeImageDelegate,
                                  public DOVuzaAdvCellBDelegate {
public:
    static constexpr double kEndRefreshDuration = 0.2999;
    static constexpr CGFloat kSearchHeaderHeight = 40;

    // ---- set by the home
    void setChannels(const std::vector<std::shared_ptr<DOVuzaCategory>>& channels) { channels_ = channels; }
    void setCurrentIndex(long index) { currentIndex_ = index; }
    void setDelegate(const std::shared_ptr<UINavigationController>& navigation) { delegate_ = navigation; }
    long currentIndex() const { return currentIndex_; }
    // The channel shown: the id of channels[currentIndex], 0 when there is none.
    std::int64_t channelId() const;

    // YES once a refresh of the current channel has started.
    bool getIsLoad() const;
    // The pull-to-refresh action (also when the header is started from code).
    void initNews();
    // The load-more action of the footer.
    void loadNews();
    // Ends the pull-to-refresh and scrolls the search header just out of sight.
    void endRefresh();
    // A tap on the status bar while the home is on top: the search header scrolls out of sight.
    void navgationBarPlusStatusBarDidClick();
    // Starts the pull-to-refresh header from code (the home does this for a page never loaded).
    void beginRefreshing();

    // ---- what the page shows, for the home and tests
    const nw::news::ChannelStore* store() const { return stores_.find(channelId()); }
    std::shared_ptr<XTNetReloader> reloader() const { return reloader_; }

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void willDisplayCell(UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell,
                         const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- QJSwipeImageDelegate
    void swipeImageDidClick(long index, const std::shared_ptr<QJSwipeImageModel>& obj) override;
    // ---- DOVuzaAdvCellBDelegate
    void newsAdvViewDidClick(const std::shared_ptr<DOVuzaAdv>& adv) override;

    // ---- opening targets
    void jumpTopicWithConnectId(std::int64_t connectId);
    void jumpToAlbumWithNewsId(std::int64_t newsId, std::int64_t albumId, const std::string& title,
                               const std::string& image);
    void jumpToDetailWithNewsId(std::int64_t newsId);

private:
    void loadNewsDidCallBack(std::int64_t channelId, std::uint64_t refresh, std::optional<std::vector<std::shared_ptr<QJModel>>> records,
                             std::int64_t pageIndex);
    void requestSpecial(std::int64_t channelId, std::int64_t pageIndex,
                        std::function<void(std::optional<std::vector<std::shared_ptr<QJModel>>>)> completion);
    void refreshEnded(std::int64_t channelId);
    void showData();
    void updateReloader();
    void push(const std::shared_ptr<UIViewController>& screen);
    void openLink(std::int64_t linktype, const std::string& connectUrl, std::int64_t connectId, const std::string& veer,
                  std::int64_t newsId, const std::string& title, const std::string& image);
    std::shared_ptr<UITableViewCell> carouselCell();
    std::shared_ptr<UITableViewCell> newsRowCell(UITableView& tableView, const nw::news::NewsRow& row);
    std::shared_ptr<UITableViewCell> specialCell(UITableView& tableView, const std::shared_ptr<QJModel>& record);

    std::vector<std::shared_ptr<DOVuzaCategory>> channels_;
    long currentIndex_ = 0;
    std::weak_ptr<UINavigationController> delegate_;
    nw::news::ChannelStores stores_;
    std::shared_ptr<XTNetReloader> reloader_;
};
