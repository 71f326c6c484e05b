#pragma once
// The older interaction channel "互动": three fixed tabs under a title strip, each a pull-to-refresh
// list in a sideways pager, with 49 points kept free at the bottom for a tab bar. Made for a tab
// or a router to host (registry "InteractionViewController"); the bar's member button opens the
// older member centre ("AdminViewController", through the registry). Pushed over another screen
// it shows a back button.
// - "活动": activity articles ("get.news.list" "coulmntype" "34", 20 a page; later pages add
//   "place" "103" and skip rows whose "newsid" is already shown). A gallery row (type 10) shows
//   three pictures; a tap opens the special topic (11), the gallery (10) or the article.
// - "直播": "get.live.online" ("livetype" "-1") grouped into "今日直播" ("LiveState" 2), "预告"
//   (0) and "往期" (4); other states are not shown. A live opens its live room.
// - "报料": citizen reports ("get.source.list" "sourcetype" "3", later pages "get.interact.list"),
//   loaded on the tab's first visit; a report opens its detail. The strip's write button, shown on
//   this tab only, opens the report composer.
// "pageSize" and "pageIndex" go as numbers, every other value as text. The activity list and the
// lives load when the screen is built. A failed first page says "网络不给力呀" and keeps the rows
// (unless the request layer brings its stored copy of that page); a failed later page or live
// call keeps the rows silently. Every outcome ends the table's pull indicators.
#include <array>
#include <map>
#include <memory>
#include <string>

#include "foundation/models/small_models.hpp"
#include "news/legacy/tq_column_view.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;

namespace nw::interaction::older {

// Puts each live by its "LiveState" (2 now, 0 upcoming, 4 past); other states are dropped.
void sortLives(const Json& records, Json& now, Json& upcoming, Json& past);
// Appends the records whose "newsid" no row has yet (a row or record without one is never a
// repeat); returns how many were added.
std::size_t appendNewRows(Json& rows, const Json& records);
// The row's summary: the first 28 characters of the text, then "...".
std::string summaryOf(const std::string& notes);

}  // namespace nw::interaction::older

class InteractionViewController : public UIViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public PullTableViewDelegate,
                                  public TQColumnViewDelegate {
public:
    static constexpr const char* kClassName = "InteractionViewController";
    static constexpr long kActivityTab = 0, kLiveTab = 1, kReportTab = 2, kTabCount = 3;
    static constexpr long kFirstTableTag = 1000;
    static constexpr long kPageSize = 20;

    ~InteractionViewController() override;

    // The current tab, shared by every instance of the screen.
    static long currentIndex;

    std::array<std::string, kTabCount> titleArray{"活动", "直播", "报料"};
    std::array<RefershModel, kTabCount> loadMarks;
    // The next page of each tab, by its title.
    std::map<std::string, long> nextPages;
    Json dataListArray1 = Json::array();  // activities
    Json dataListArray2 = Json::array();  // reports
    Json liveNow = Json::array(), liveWill = Json::array(), liveOld = Json::array();
    long livePageIndex = 1;
    bool zhiboMoreFlag = false;

    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<TQColumnView> columnView;
    std::shared_ptr<UIScrollView> pager;
    std::array<std::shared_ptr<PullTableView>, kTabCount> tables;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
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
    // ---- UIScrollViewDelegate
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    // ---- PullTableViewDelegate
    void pullTableViewDidTriggerRefresh(PullTableView& tableView) override;
    void pullTableViewDidTriggerLoadMore(PullTableView& tableView) override;
    // ---- TQColumnViewDelegate
    void currentSelcect(long index, const std::string& titleString) override;
    void mustShowAddColumnView(const std::shared_ptr<UIButton>& button) override;

    // ---- the screen's own
    void setUp();
    void creatTableViews();
    void loadFirstPage(long tab);
    void loadNextPage(long tab);
    void loadLiveData();
    void openMemberCentre();
    const Json& liveSection(long section) const;

private:
    long tabOf(const UITableView& tableView) const;
    void showTab(long tab, bool refreshing);
    void push(const std::shared_ptr<UIViewController>& screen);
    std::shared_ptr<UIView> makeBar();
};

namespace nw::interaction {
void registerOlderChannelScreen();
}  // namespace nw::interaction
