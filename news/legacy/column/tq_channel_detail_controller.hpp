#pragma once
// The column page: one column of the older column tree as one mixed page. Opened by class name
// ("TQChannelDetailController" with "dataDic", the column record, and "typeStr", its "modeltype").
//
// Type "1" is the compact layout: three position slots, a three-per-row sub-column grid, the block
// of three news and the column's name as the bar title, no strip. Any other type (or none) is the
// standard layout: a strip of four entries (the column, "商户", its forum, "资讯"), four slots, a
// four-per-row grid, no news block.
//
// Calls, sent together on opening and on each pull: "get.nextcolumn.list" (the sub-columns),
// "get.goods.list" (recommended goods, 10 a page, with the phone's position, "0.000000" until the
// first fix, which asks for the goods once more), "get.news.list" (three news of the column). The
// table appears with the first good goods reply; a failed goods call shows "网络不给力呀" and keeps
// the list; failed sub-column or news calls change nothing. A further goods page moves the page
// number only when it brought goods.
//
// Slots and outside-link tiles: column_slots.hpp. Rows of other libraries (`GoodsCell`) come from
// the row registry; screens of other libraries open by class name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "news/legacy/column/column_slots.hpp"
#include "platform/core/json.hpp"
#include "platform/device/location.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;
class ThreeNewsCell;

class TQChannelDetailController : public UIViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public PullTableViewDelegate,
                                  public CLLocationManagerDelegate,
                                  public UIAlertViewDelegate {
public:
    Json dataDic = Json::object();
    std::string typeStr;

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- PullTableViewDelegate
    void pullTableViewDidTriggerRefresh(PullTableView&) override;
    void pullTableViewDidTriggerLoadMore(PullTableView&) override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return 4; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- CLLocationManagerDelegate
    bool didUpdateLocations(CLLocationManager& manager, const std::vector<CLLocation>& locations) override;
    void didFailWithError(CLLocationManager&, const CLError& error) override;

    // ---- UIAlertViewDelegate
    void clickedButtonAtIndex(UIAlertView& alertView, long index) override;

    // ---- the page's own steps
    bool isCompact() const;
    void postDataFromServer();
    void getNextColumnList();
    void getMerchantList(std::int64_t page, bool more);
    void getNewsList();
    // Strip taps by tag (1314 to 1317).
    void channelDetail(long tag);
    // Sub-column tile taps by tile index.
    void showChannelDetail(long index);
    void showDetailUrl(long index);
    // Slot taps by tag (2014 to 2017).
    void selectType(long tag);
    // News block: the news at an index of the news list.
    void openNews(std::size_t index);
    void btnClick();
    void searchChannel();
    // The bar's user button: the older member centre, tab bar hidden.
    void openMemberCentre();
    void back();

    // State, public for the page's tests.
    std::int64_t pageIndex = 1;
    bool moreDataFlag = false;
    bool createUiFlag = false;
    double latitude = 0, longitude = 0;
    Json subColumns = Json::array();
    Json newsList = Json::array();
    Json goodsList = Json::array();
    bool gridBuilt = false;
    std::vector<std::string> outsideAddresses;
    std::string currentOutsideAddress;
    nw::news::legacy::ColumnSlots slots;

    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UIView> stripView;
    std::shared_ptr<UIView> gridView;
    std::shared_ptr<PullTableView> myTableView;
    std::shared_ptr<CLLocationManager> locationManager;

    // Tiles the grid shows (sub-columns, with "全部" or "更多" in the last place when more come).
    std::size_t tileCount() const;
    bool isAllTile(std::size_t index) const;

private:
    // A pull (`more`: the pull-up) asks for its page; the table's running state (`setRunning`)
    // ends on the next turn of the main queue.
    void pullTriggered(bool more, void (PullTableView::*setRunning)(bool));
    void creatTopMainUI();
    void startDingWei();
    void creatBottomMainUI();
    void creatTopView(const std::shared_ptr<UIView>& content);
    std::shared_ptr<UIView> makeSlotRow(CGFloat height);
    void fillNewsBlock(ThreeNewsCell& cell);
    void push(const std::string& className, const Json& arguments);
    CGFloat stripBottom() const;
};

namespace nw::news::legacy {
void registerColumnPage();
}  // namespace nw::news::legacy
