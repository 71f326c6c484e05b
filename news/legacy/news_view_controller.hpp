#pragma once
// The older news home, opened by the typed-jump word "newslist" (tqvb://open?type=newslist&id=0,
// splash and pop-up ads, the older routers): a bar with the logo, the channel strip (TQColumnView)
// and a sideways pager with one pull-to-refresh table per channel. Given a column id (`str`) it
// shows a back button, no strip, and the news of that column in its ordinary channels. The home
// shows the back button too, beside the logo, when it is pushed over another screen (every
// opener pushes it with the tab bar hidden); as a navigation root it has none.
//
// Calls: "get.nextcolumn.list" ("mobilecolumnid" 1) once; per channel on its first visit and on
// each pull: focus pictures ("get.news.picture"), for the headline channel 8 the list ads
// ("get.ad.list" "appnewsad") and the top list (three rows, "place" 101), then page 1 by kind:
// news ("get.news.list", 20 a page), gallery and album (17, 84: "get.atlas.list"), live (97:
// "get.live.online", filed into "今日直播", "预告", "往期"), subscribed media (6:
// "get.media.subscribe", one section per account). The footer asks for further pages; a page adds
// only records whose "newsid" is new, a short page says "已无更多数据", and the page number moves
// on only when a page brought records.
//
// Channel list: the member's own list ("NEWS", from "我的定制") while the server's list keeps the
// count of the last one ("NEWS1"). Offline at open, or a failed list with nothing saved: the toast
// "网络不给力呀", then the kit's reload view under the bar, whose button asks again. A reply ends
// the refreshing state of, and reloads, the table of the channel that asked.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "news/legacy/legacy_lists.hpp"
#include "news/legacy/tq_column_view.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/carousels/hh_cyclic_image_view.hpp"

class KWNavigationBar;
class XTNetReloader;

class NewsViewController : public UIViewController,
                           public TQColumnViewDelegate,
                           public PullTableViewDelegate,
                           public UITableViewDataSource,
                           public UITableViewDelegate,
                           public HHCylicImageViewDelegate {
public:
    static constexpr long kFirstTableTag = 1000;
    static constexpr long kMediaHeaderTag = 666;

    // Set by the opener before the view loads: a column id, or empty for the home.
    std::string str;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void leftBarClicked();
    // The bar's user button: the older member centre, tab bar hidden.
    void openMemberCentre();

    // ---- loading
    void getData();
    void refershData(long channel);
    void loadData(long channel);
    // The channel editor's new list.
    void userSetCustomArray(const Json& channels);

    // ---- TQColumnViewDelegate
    void currentSelcect(long index, const std::string& titleString) override;
    void mustShowAddColumnView(const std::shared_ptr<UIButton>& button) override;
    // ---- PullTableViewDelegate
    void pullTableViewDidTriggerRefresh(PullTableView& tableView) override;
    void pullTableViewDidTriggerLoadMore(PullTableView& tableView) override;
    // ---- UIScrollViewDelegate
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView&, long) override { return 0; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- HHCylicImageViewDelegate
    void cyclicImageViewSelectIndex(long index, const Json& dataDictionary) override;

    // ---- opening targets
    void jump(const std::string& link);
    void pushTyep(const std::string& jumpText);
    void dingyueDetail(long section);

    // ---- what the screen holds, for tests
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<TQColumnView> columnView;
    std::shared_ptr<UIScrollView> bgScrollerView;
    std::shared_ptr<XTNetReloader> reloader;
    Json titleDataArray = Json::array();
    std::vector<std::string> titleArray;
    long currentIndex() const { return currentIndex_; }
    std::shared_ptr<PullTableView> tableAt(long channel) const;
    const Json& rowsOf(long channel) const;
    const Json& topListOf(long channel) const;
    const Json& picturesOf(long channel) const;
    std::optional<std::int64_t> pageIndexOf(long channel) const;
    const nw::news::legacy::LiveFiling& live() const { return live_; }
    const Json& adArray() const { return ADArray; }
    const Json& mediaList() const { return mediaListArray; }

private:
    void buildView();
    bool isPushed() const;
    void creatColumnView();
    void refershMainView();
    void showReloader();
    void selectChannel(long index);
    std::int64_t channelIdAt(long channel) const;
    std::string idTextAt(long channel) const;
    std::string keyAt(long channel) const;
    long channelOf(const UITableView& tableView) const { return tableView.tag - kFirstTableTag; }
    void endStates(long channel, bool reload);
    void push(const std::shared_ptr<UIViewController>& screen);
    void open(const std::string& className, const Json& arguments);

    void getNewsList(long channel);
    void getADList(long channel);
    void getNewsTopList(long channel);
    void getFirstPage(long channel);
    void getNewsPage(long channel, std::optional<std::int64_t> page, bool first);
    void getAtlasPage(long channel, std::optional<std::int64_t> page, bool first);
    // Posts `call` for a page of `channel`'s list: the first page goes to takeFirstPage; a later
    // one ends the pull-up and, when the server took the call, goes to `further`.
    void postChannelPage(const char* call, const Json& parameters, long channel, bool first,
                         void (NewsViewController::*further)(long, const Json&));
    // A later news page is taken on the next turn of the main queue; the table reloads either way.
    void newsPageArrived(long channel, const Json& reply);
    // A later gallery page is taken at once; the table reloads only when the page was good.
    void atlasPageArrived(long channel, const Json& reply);
    void getLivePage(long channel, std::optional<std::int64_t> page, bool first);
    void getMediaList(long channel);
    void takeFirstPage(long channel, const std::string& key, const std::string& id, const Json& reply);
    void takeFurtherPage(long channel, const Json& records);

    std::shared_ptr<UITableViewCell> carouselCell(UITableView& tableView, long channel);
    std::shared_ptr<UITableViewCell> newsCell(UITableView& tableView, long channel, const NSIndexPath& indexPath);

    long currentIndex_ = 0;
    std::vector<bool> isLoadArray;
    Json dataMutableDictionary = Json::object();
    Json topNewsMutableDictionary = Json::object();
    Json topPictureDictionary = Json::object();
    std::map<std::string, std::int64_t> pageIndexMutableDictionary;
    nw::news::legacy::LiveFiling live_;
    const std::vector<std::string> headArray{"今日直播", "预告", "往期"};
    Json mediaListArray = Json::array();
    Json ADArray = Json::array();
};

namespace nw::news::legacy {
// Registers the older news home ("NewsViewController") with the screen registry.
void registerLegacyScreens();
}  // namespace nw::news::legacy
