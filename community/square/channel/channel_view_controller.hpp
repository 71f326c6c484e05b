#pragma once
// "本地", the older discover page of the local channel: one list whose header is the city picture
// with a paged strip of column icons, then four promoted position slots, the discover ad banner
// and the group-buy goods near the phone under "热门推荐". A clear top bar with the channel name
// and a search box lies over the header and turns red as the list scrolls up; pulling down hides
// it. No screen opens it; the registry has it as "ChannelViewController".
//
// Calls: "get.nextcolumn.list" ("mobilecolumnid" 2, the strip: built once per page, from the
// first reply with columns that comes while a network is up), "get.goods.list" ("place" "5", the
// phone's position with six decimals, pages of 10), "get.ad.list" ("appfaxianad", only while no
// ads are held) and "get.nextcolumn.list" ("mobilecolumnid" "0": its second record is the channel
// with the slots and the header picture). A pull asks for all of them again; a pull up asks for
// the next page of goods. A location fix asks for the goods from page 1 again. Only when-in-use
// location permission is asked for.
//
// Failure: "网络不给力呀"; the goods stay, and a failed next page is asked for again on the next
// pull up. With pictures on Wi-Fi only and no Wi-Fi, the icons show "default_icon", the slots
// "kw" and the header "fx_bg01", and none of their pictures is downloaded.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "community/square/older/rq_square_router.hpp"
#include "news/legacy/main_news/tq_show_news_image_view.hpp"
#include "platform/core/json.hpp"
#include "platform/device/location.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/view_controller.hpp"

namespace nw::square {
// Where a position slot leads: its target text, JSON with "type" and "id" or a web address.
std::optional<SquareTarget> channelSlotTarget(const std::string& value, const Json& channel);
// Where a tapped ad of the banner leads.
std::optional<SquareTarget> channelAdTarget(const Json& ad);
// Where a column icon leads: its column page, or its outside link (the member token only on the
// client's own hosts; the mobile site's reading channel "/read/" in the reading page).
std::optional<SquareTarget> channelColumnTarget(const Json& column);
// The goods call's parameters at a position and page.
Json channelGoodsParameters(double latitude, double longitude, long pageIndex);
// The top bar's red at a list offset: none while the list is pulled down (the bar hides).
std::optional<CGFloat> channelBarAlpha(CGFloat offset);
}  // namespace nw::square

class ChannelViewController : public UIViewController,
                              public UITableViewDataSource,
                              public UITableViewDelegate,
                              public PullTableViewDelegate,
                              public CLLocationManagerDelegate,
                              public TQShowNewsImageViewDelegate {
public:
    static constexpr const char* kClassName = "ChannelViewController";
    static constexpr const char* kTitle = "本地";
    static constexpr const char* kHot = "热门推荐";
    static constexpr const char* kSearchHint = "请输入商户名、地点";
    enum Section : long { kSlots = 0, kAds = 1, kGoods = 2, kSections = 3 };

    long pageIndex = 1;
    bool moreDataFlag = false;
    std::optional<Json> columtDict;
    double latitude = 0, longitude = 0;
    Json columns = Json::array();
    Json goods = Json::array();
    Json ads = Json::array();
    std::vector<std::string> slotTitles, slotPictures;

    std::shared_ptr<PullTableView> tableView;
    std::shared_ptr<UIScrollView> headView;
    std::shared_ptr<UIImageView> headImageView;
    std::shared_ptr<UIScrollView> headScrollView;
    std::shared_ptr<UIView> navBarView;
    std::shared_ptr<UIView> searchImgNew;
    std::shared_ptr<CLLocationManager> firstManager, secondManager;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    // ---- PullTableViewDelegate
    void pullTableViewDidTriggerRefresh(PullTableView& tableView) override;
    void pullTableViewDidTriggerLoadMore(PullTableView& tableView) override;
    // ---- CLLocationManagerDelegate
    bool didUpdateLocations(CLLocationManager& manager, const std::vector<CLLocation>& locations) override;
    void didFailWithError(CLLocationManager& manager, const CLError& error) override;
    // ---- TQShowNewsImageViewDelegate
    void tapDictionary(UIView& imageView, const Json& item) override;

    // ---- the page's own actions
    void getMerchantList();
    void selectType(long slot);
    void search();
    void open(const std::optional<nw::square::SquareTarget>& target);

private:
    void startDingWei();
    void initMainUI();
    void setUpNavBar();
    void postDataFromServer();
    void getNextColumnList();
    void getColumList();
    void getImages();
    void creatScrollView(const Json& records);
    void addSubviewsOnCell(const std::shared_ptr<UITableViewCell>& cell);
    void fillSlots(const std::shared_ptr<UITableViewCell>& cell);
    std::shared_ptr<UIView> band(CGFloat height);

    bool stripBuilt_ = false;
};

namespace nw::square {
void registerChannelScreen();
}  // namespace nw::square
