#include <gtest/gtest.h>

#include "api/models/qj_response.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "app-kit/ads/list_ads.hpp"
#include "news/article/article_records.hpp"
#include "news/home/cells/dovuza_cell.hpp"
#include "news/home/dovuza_view_controller.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/net/reachability.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/tab_bar_controller.hpp"
#include "tests/api/api_test.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

Json envelope(const Json& rows) { return {{"data", rows}, {"total", rows.size()}, {"verification", 1}}; }

Json channelRows(const std::vector<std::pair<int, std::string>>& channels)
{
    Json rows = Json::array();
    for (const auto& [id, title] : channels) rows.push_back({{"mobilecolumnid", id}, {"mobilecolumnname", title}});
    return envelope(rows);
}

Json newsRows(int from, int count)
{
    Json rows = Json::array();
    for (int id = from; id < from + count; ++id)
        rows.push_back({{"newsid", id}, {"tlilte", "新闻" + std::to_string(id)}, {"articletype", 0},
                        {"updatetime", "2026-12-14 07:00:00"}});
    return envelope(rows);
}

Json listAds()
{
    auto ad = [](int pid, int style, int slot) {
        return Json{{"pid", pid}, {"pname", "广告" + std::to_string(pid)}, {"url", "http://ad.test/" + std::to_string(pid)},
                    {"imgurl", ""}, {"adshowstyle", style}, {"isshowhead", 1}, {"newscateshow", slot}};
    };
    return envelope(Json::array({{{"total", 4},
                                  {"lunbolist", Json::array({ad(1, 1, 0), ad(2, 1, 1)})},
                                  {"adlist", Json::array({ad(3, 0, 0), ad(4, 0, 2)})}}}));
}

// The layout of a news list: "n" news, "C" the ad strip, a digit an ad's slot, "-" a placeholder.
std::string layoutOf(const news::NewsRows& rows)
{
    std::string text;
    for (const auto& row : rows) {
        if (row.kind == news::NewsRow::Kind::News) text += 'n';
        else if (row.kind == news::NewsRow::Kind::AdCarousel) text += 'C';
        else if (row.isPlaceholderAd()) text += '-';
        else text += static_cast<char>('0' + row.ad->newscateshow);
    }
    return text;
}

class NewsHomeTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        useTestHosts();
        registerModelClass<QJResponse>();
        news::registerHomeRecords();
        news::registerArticleRecords();
        app::registerAdRecords();
    }

    void TearDown() override
    {
        // Recording makers hold the test's own state.
        ScreenRegistry::reset();
        UiTest::TearDown();
    }

    void serveHeadline()
    {
        transport().on("", "get.nextcolumn.list", Reply::json(channelRows({{8, "头条"}, {17, "本地"}, {84, "图集"}})));
        transport().on("", "get.newsad.list", Reply::json(listAds()));
        transport().on("", "get.news.picture",
                       Reply::json(envelope(Json::array({{{"newsid", "9"}, {"title", "焦点"}, {"articletype", "0"}}}))));
    }

    std::shared_ptr<DOVuzaViewController> openHome()
    {
        auto home = UIViewController::make<DOVuzaViewController>();
        showAsRoot(home);
        return home;
    }

    static std::vector<std::string> barTitles(const DOVuzaViewController& home)
    {
        std::vector<std::string> titles;
        for (const auto& entry : home.bar->navItems()) titles.push_back(entry->titleLabel()->text());
        return titles;
    }
};

TEST_F(NewsHomeTest, TheFirstScreenShowsEveryChannelAndTheHeadlineRowsWithTheirAds)
{
    // Guards the road of the first screen: channels in the bar, the first page with the ad strip
    // second and one ad after every three rows, and the search header shown once rows came.
    serveHeadline();
    transport().once("", "get.news.list", Reply::json(newsRows(1, 10)));
    auto home = openHome();

    ASSERT_TRUE(home->bar);
    EXPECT_EQ(barTitles(*home), (std::vector<std::string>{"头条", "本地", "图集"}));
    EXPECT_TRUE(home->bar->navItems().front()->selected());
    auto& defaults = NSUserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults.objectForKey(news::kNavColumnsKey), Json::array({"头条", "本地", "图集"}));
    EXPECT_EQ(defaults.stringForKey(news::kChannelsColumnsSelectedKey), "头条");

    auto page = home->currentController;
    ASSERT_TRUE(page && page->store());
    EXPECT_TRUE(page->getIsLoad());
    EXPECT_EQ(layoutOf(page->store()->news), "nCnnn0nnn-nnn");
    EXPECT_EQ(page->store()->images.size(), 1u);
    EXPECT_FALSE(page->tableView()->tableHeaderView()->hidden());
    EXPECT_FALSE(page->reloader());
    auto sent = transport().requestsNamed("get.news.list");
    ASSERT_EQ(sent.size(), 1u);

    // Load-more lays the slots out again over all rows; the empty third page keeps the page number.
    transport().once("", "get.news.list", Reply::json(newsRows(11, 10)));
    page->loadNews();
    pump();
    EXPECT_EQ(layoutOf(page->store()->news), "nCnnn0nnn-nnn2nnn-nnn-nnn-n");
    EXPECT_EQ(page->store()->pageIndex, 2);
    transport().once("", "get.news.list", Reply::json(envelope(Json::array())));
    page->loadNews();
    pump();
    EXPECT_EQ(page->store()->pageIndex, 2);
    EXPECT_EQ(page->store()->news.size(), 27u);
}

TEST_F(NewsHomeTest, AChannelLoadsWhenFirstShownAndNotAgain)
{
    // Guards the page life cycle: a second visit does not refresh.
    serveHeadline();
    transport().on("", "get.news.list", Reply::json(newsRows(1, 10)));
    transport().on("", "get.atlas.list",
                   Reply::json(envelope(Json::array({{{"newsid", 1}, {"albumId", 2}, {"albumTitle", "图集一"}}}))));
    auto home = openHome();
    home->bar->doClick(2);
    pump();
    ASSERT_EQ(home->currentController->channelId(), news::kAlbumChannel);
    EXPECT_EQ(home->currentController->store()->special.size(), 1u);
    EXPECT_EQ(transport().requestsNamed("get.atlas.list").size(), 1u);
    home->bar->doClick(0);
    pump();
    home->bar->doClick(2);
    pump();
    EXPECT_EQ(transport().requestsNamed("get.atlas.list").size(), 1u);
    EXPECT_EQ(transport().requestsNamed("get.news.list").size(), 1u);
}

TEST_F(NewsHomeTest, OfflineTheHeadlineComesFromTheFeedCacheAndANewChannelShowsTheReloadView)
{
    // Guards the offline road: page 1 (at most 10 rows) from the feed cache, nothing further, and
    // the reload view for a channel with nothing stored, which goes once rows arrive.
    serveHeadline();
    transport().once("", "get.news.list", Reply::json(newsRows(1, 15)));
    openHome();

    NetworkMonitor::shared().simulate(NetworkConditions::offline());
    transport().setNetworkAvailable(false);
    auto home = openHome();
    auto page = home->currentController;
    ASSERT_TRUE(page && page->store());
    EXPECT_EQ(barTitles(*home), (std::vector<std::string>{"头条", "本地", "图集"}));
    EXPECT_EQ(news::newsRowsOnly(page->store()->news).size(), 10u);
    page->loadNews();
    pump();
    EXPECT_EQ(page->store()->pageIndex, 1);

    home->bar->doClick(1);
    pump();
    auto local = home->currentController;
    ASSERT_TRUE(local->reloader());
    EXPECT_FALSE(local->reloader()->hidden());

    NetworkMonitor::shared().simulate(NetworkConditions::wifi());
    transport().setNetworkAvailable(true);
    transport().once("", "get.news.list", Reply::json(newsRows(50, 3)));
    local->reloader()->reloadButtonClicked();
    pump();
    EXPECT_FALSE(local->reloader());
    EXPECT_EQ(news::newsRowsOnly(local->store()->news).size(), 3u);
}

TEST_F(NewsHomeTest, NoChannelListAtAllShowsTheReloadViewThatAsksAgain)
{
    // Guards the first launch offline: the tab is not left empty for good.
    transport().setNetworkAvailable(false);
    NetworkMonitor::shared().simulate(NetworkConditions::offline());
    auto home = openHome();
    EXPECT_FALSE(home->bar);
    ASSERT_TRUE(home->reloader());
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults().objectForKey(news::kChannelsColumnsSelectedKey).is_string());

    NetworkMonitor::shared().simulate(NetworkConditions::wifi());
    transport().setNetworkAvailable(true);
    serveHeadline();
    transport().on("", "get.news.list", Reply::json(newsRows(1, 10)));
    home->reloader()->reloadButtonClicked();
    pump();
    ASSERT_TRUE(home->bar);
    EXPECT_FALSE(home->reloader());
    EXPECT_EQ(home->bar->navItems().size(), 3u);
}

TEST_F(NewsHomeTest, NamelessChannelsAndAManagerVisitLeaveTheOfflineTabItsChannels)
{
    // Guards the blank news tab: a channel reply of nameless rows rewrote the kept channel list,
    // and after a visit to the manager the next offline launch had no channel bar and no reload
    // button, though channels and news were kept.
    transport().once("", "get.nextcolumn.list", Reply::json(channelRows({{8, "头条"}, {17, "本地"}})));
    transport().on("", "get.news.list", Reply::json(newsRows(1, 10)));
    openHome();
    Json nameless = channelRows({{30, ""}, {31, " "}});
    nameless["data"].push_back({{"mobilecolumnid", 32}});
    transport().on("", "get.nextcolumn.list", Reply::json(nameless));
    auto home = openHome();
    EXPECT_EQ(barTitles(*home), (std::vector<std::string>{"头条", "本地"}));

    // The manager: 本地 goes, then the manager closes.
    home->bar->btnArrowClicked();
    advance(0.4);
    home->bar->deleteBar()->buttonClicked();
    auto grid = home->bar->sortView();
    grid->itemClicked(grid->topViews()[1]);
    pump();
    home->bar->btnArrowClicked();
    advance(0.8);
    EXPECT_EQ(barTitles(*home), std::vector<std::string>{"头条"});

    NetworkMonitor::shared().simulate(NetworkConditions::offline());
    transport().setNetworkAvailable(false);
    auto offline = openHome();
    ASSERT_TRUE(offline->bar);
    EXPECT_EQ(barTitles(*offline), std::vector<std::string>{"头条"});
    ASSERT_TRUE(offline->currentController && offline->currentController->store());
    EXPECT_EQ(news::newsRowsOnly(offline->currentController->store()->news).size(), 10u);
    EXPECT_FALSE(offline->reloader());
}

TEST_F(NewsHomeTest, SavedTitlesOrderTheBarAndAStaleListIsReset)
{
    // Guards the member's channel choice across launches.
    auto& defaults = NSUserDefaults::standardUserDefaults();
    transport().on("", "get.nextcolumn.list", Reply::json(channelRows({{1, "A"}, {2, "B"}, {3, "C"}})));
    struct Case {
        Json saved;
        std::vector<std::string> bar;
        std::vector<std::string> stored;
    };
    const Case cases[] = {
        {Json::array({"A", "C"}), {"A", "C"}, {"A", "C", "B"}},
        {Json::array({"C", "A"}), {"C", "A"}, {"C", "A", "B"}},
        // A saved title the server no longer sends: the keys are reset (the stored channel list
        // with them) and every channel shows.
        {Json::array({"A", "gone"}), {"A", "B", "C"}, {}},
    };
    for (const auto& c : cases) {
        defaults.setObject(c.saved, news::kNavColumnsKey);
        auto home = openHome();
        EXPECT_EQ(barTitles(*home), c.bar) << c.saved;
        std::vector<std::string> stored;
        for (const auto& channel : defaults.objectForKey(news::kChannelsColumnsKey))
            stored.push_back(channel["mobilecolumnname"].get<std::string>());
        EXPECT_EQ(stored, c.stored) << c.saved;
        EXPECT_EQ(defaults.objectForKey(news::kNavColumnsKey).size(), c.bar.size()) << c.saved;
    }
}

TEST_F(NewsHomeTest, AdsAreKeptPerChannelAndALateLoadMoreIsDropped)
{
    // Guards two faults: another channel's ads laid into a channel whose ad reply failed, and a
    // load-more reply that lands after a newer refresh skipping a page.
    transport().on("", "get.nextcolumn.list", Reply::json(channelRows({{8, "头条"}, {17, "本地"}})));
    transport().once("", "get.newsad.list", Reply::json(listAds()));
    transport().once("", "get.news.list", Reply::json(newsRows(1, 10)));
    auto home = openHome();
    EXPECT_EQ(layoutOf(home->currentController->store()->news), "nCnnn0nnn-nnn");

    transport().once("", "get.newsad.list", Reply::failure(HttpError::TimedOut));
    transport().once("", "get.news.list", Reply::json(newsRows(20, 10)));
    home->bar->doClick(1);
    pump();
    auto local = home->currentController;
    EXPECT_EQ(layoutOf(local->store()->news), "nnnnnnnnnn");

    transport().setHolding(true);
    transport().once("", "get.news.list", Reply::json(newsRows(40, 10)));
    local->loadNews();
    pump();
    transport().once("", "get.newsad.list", Reply::failure(HttpError::TimedOut));
    local->initNews();
    pump();
    transport().once("", "get.news.list", Reply::json(newsRows(60, 10)));
    transport().setHolding(false);
    transport().releaseAll();
    pump();
    EXPECT_EQ(local->store()->pageIndex, 1);
    ASSERT_EQ(local->store()->news.size(), 10u);
    EXPECT_EQ(local->store()->news.front().news->newsid, 60);
    EXPECT_EQ(local->tableView()->refreshFooter()->state(), RefreshStateIdle);
}

TEST_F(NewsHomeTest, TheManagerAddsRemovesAndStoresAndMovesTheTabBarOnTheClock)
{
    // Guards the manager road: 0.35 s to open (tab bar below the screen) and close (back at
    // H - 49), a removal and an addition each saved before the bar and the stored list follow.
    serveHeadline();
    transport().on("", "get.news.list", Reply::json(newsRows(1, 10)));
    auto tabs = std::make_shared<UITabBarController>();
    tabs->init();
    auto home = UIViewController::make<DOVuzaViewController>();
    tabs->setViewControllers({UINavigationController::withRootViewController(home)});
    window->setRootViewController(tabs);
    home->view();
    pump();
    auto& defaults = NSUserDefaults::standardUserDefaults();
    auto grid = home->bar->sortView();
    ASSERT_TRUE(grid && grid->hidden());

    home->bar->btnArrowClicked();
    advance(0.2);
    EXPECT_LT(grid->frame().size.height, 560);
    advance(0.2);
    EXPECT_FALSE(grid->hidden());
    EXPECT_DOUBLE_EQ(grid->frame().size.height, 568 - 43 - 64);
    advance(0.4);
    EXPECT_DOUBLE_EQ(tabs->tabBar()->frame().origin.y, 568);

    // Editing: the pinned first channel cannot be removed; 本地 can.
    home->bar->deleteBar()->buttonClicked();
    EXPECT_TRUE(grid->editStatus());
    EXPECT_FALSE(grid->topViews()[0]->allowDeleted());
    grid->itemClicked(grid->topViews()[1]);
    EXPECT_EQ(defaults.objectForKey(news::kNavColumnsKey), Json::array({"头条", "图集"}));
    pump();
    EXPECT_EQ(barTitles(*home), (std::vector<std::string>{"头条", "图集"}));
    EXPECT_EQ(home->bar->subviewControllers().size(), 2u);
    EXPECT_EQ(defaults.objectForKey(news::kChannelsColumnsKey)[2]["mobilecolumnname"], "本地");

    home->bar->deleteBar()->buttonClicked();
    EXPECT_FALSE(grid->editStatus());
    ASSERT_EQ(grid->bottomViews().size(), 1u);
    grid->itemClicked(grid->bottomViews()[0]);
    pump();
    EXPECT_EQ(barTitles(*home), (std::vector<std::string>{"头条", "图集", "本地"}));
    EXPECT_EQ(defaults.objectForKey(news::kNavColumnsKey), Json::array({"头条", "图集", "本地"}));
    // The added page got its search header.
    auto added = std::dynamic_pointer_cast<UITableViewController>(home->bar->subviewControllers().back());
    ASSERT_TRUE(added);
    EXPECT_TRUE(std::dynamic_pointer_cast<QJSearchBar>(added->tableView()->tableHeaderView()));

    home->bar->btnArrowClicked();
    advance(0.4);
    EXPECT_TRUE(grid->hidden());
    advance(0.4);
    EXPECT_DOUBLE_EQ(tabs->tabBar()->frame().origin.y, 568 - 49);
}

struct SortReports : QJNavSwipeSortViewDelegate {
    std::vector<std::tuple<long, long, long>> changes;
    void navSwipeSortViewDidSortIndex(long from, long to, long type) override { changes.emplace_back(from, to, type); }
};

TEST_F(NewsHomeTest, DraggingATileAcrossThreeSlotsReportsThreeMovesAndThePinnedTileStays)
{
    // Guards the drag: one report per slot crossed, the list saved at each step, the pinned first
    // tile never displaced, and a second drag free to take a slot the first one took.
    auto grid = QJNavSwipeSortView::make(CGRectMake(0, 0, 320, 400), {"头条", "本地", "时政", "图集", "直播"}, true, "头条");
    auto reports = std::make_shared<SortReports>();
    grid->sortDelegate = reports;
    grid->sortBtnDidClick(true);
    auto dragged = grid->topViews()[4];  // 直播, slot 4: second row, first column
    const CGSize tile = news::channelTileSize(320);
    auto centreOf = [&](long slot) {
        return CGPointMake(12 + (slot % 4) * (tile.width + 15) + tile.width / 2,
                           12 + (slot / 4) * (tile.height + 15) + tile.height / 2);
    };
    grid->itemMoved(dragged, UIGestureRecognizerStateBegan, centreOf(4));
    for (long slot : {3, 2, 1, 0}) grid->itemMoved(dragged, UIGestureRecognizerStateChanged, centreOf(slot));
    grid->itemMoved(dragged, UIGestureRecognizerStateEnded, centreOf(0));
    using Change = std::tuple<long, long, long>;
    EXPECT_EQ(reports->changes, (std::vector<Change>{{4, 3, 2}, {3, 2, 2}, {2, 1, 2}}));
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().objectForKey(news::kNavColumnsKey),
              Json::array({"头条", "直播", "本地", "时政", "图集"}));
    advance(0.4);
    EXPECT_EQ(dragged->frame().origin, CGPointMake(12 + tile.width + 15, 12));

    // The next drag starts afresh: the slot the last one ended on can be taken at once.
    auto other = grid->topViews()[2];  // 本地
    grid->itemMoved(other, UIGestureRecognizerStateBegan, centreOf(2));
    grid->itemMoved(other, UIGestureRecognizerStateChanged, centreOf(1));
    ASSERT_EQ(reports->changes.size(), 4u);
    EXPECT_EQ(reports->changes.back(), (Change{2, 1, 2}));
    // The pinned tile does not drag.
    grid->itemMoved(grid->topViews()[0], UIGestureRecognizerStateChanged, centreOf(3));
    EXPECT_EQ(grid->topViews()[0]->title(), "头条");
}

TEST_F(NewsHomeTest, TapsOpenTheJumpManagersTargetElseTheTopicAlbumOrArticle)
{
    // Guards the tap road: the jump manager first, then link type 8 the topic, 6 the album, any
    // other the article; ads open their link with the bar by "isshowhead"; the ad strip opens nothing.
    std::vector<std::pair<std::string, Json>> opened;
    registerNotingScreens({"DOVuzaSpecialTopicViewController", "DOVuzaAlbumViewController",
                           "DOVuzaDetailViewController", "KWAdViewController", "RQWebView"},
                          opened);
    transport().on("", "get.nextcolumn.list", Reply::json(channelRows({{8, "头条"}})));
    transport().on("", "get.newsad.list", Reply::json(listAds()));
    auto row = [](int id, int linktype, int connectid, const std::string& veer) {
        return Json{{"newsid", id}, {"tlilte", "新闻"}, {"linktype", linktype}, {"connectid", connectid}, {"veer", veer},
                    {"breviaryimges", "a.jpg"}};
    };
    transport().once("", "get.news.list",
                     Reply::json(envelope(Json::array({row(1, 8, 31, ""), row(2, 6, 5, ""), row(3, 0, 0, ""),
                                                       row(4, 1, 0, ""), row(5, 0, 0, "http://ad.test/veer")}))));
    auto home = openHome();
    auto page = home->currentController;
    // Rows: 0 news 1, 1 the ad strip, 2..4 news 2..4, 5 the ad of slot 0, 6 news 5.
    ASSERT_EQ(layoutOf(page->store()->news), "nCnnn0n");
    for (long index : {0, 1, 2, 3, 4, 6}) page->didSelectRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(index, 2));
    ASSERT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened[0], (std::pair<std::string, Json>{"DOVuzaSpecialTopicViewController", {{"connectId", 31}}}));
    EXPECT_EQ(opened[1].first, "DOVuzaAlbumViewController");
    EXPECT_EQ(opened[1].second["albumId"], 5);
    EXPECT_EQ(opened[1].second["newsId"], 2);
    EXPECT_EQ(opened[2], (std::pair<std::string, Json>{"DOVuzaDetailViewController", {{"newsId", 3}}}));
    // Link type 1 without a connect id is declined by the jump manager: the article.
    EXPECT_EQ(opened[3], (std::pair<std::string, Json>{"DOVuzaDetailViewController", {{"newsId", 4}}}));
    EXPECT_EQ(opened[4].first, "KWAdViewController");

    opened.clear();
    page->didSelectRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(5, 2));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "RQWebView");
    EXPECT_EQ(opened[0].second["OutUrl"], "http://ad.test/3");
    EXPECT_EQ(opened[0].second["type"], true);
}

TEST(ChannelTiles, SizesRoundHalvesAwayFromZero)
{
    EXPECT_EQ(news::channelTileSize(320), CGSizeMake(63, 27));
    EXPECT_EQ(news::channelTileSize(375), CGSizeMake(77, 33));
    EXPECT_EQ(news::channelTileSize(414), CGSizeMake(86, 37));
}

TEST_F(NewsHomeTest, TheChannelBarHasThePaperMeasures)
{
    // Guards the bar's numbers on a 375 x 667 screen: 56-point entries for two-character titles
    // (16-point font, padding 12), the block 50.4 x 24.5 at y 9.25, pages 511 high in a 560 scroller.
    UIScreen::setProfile(ScreenProfile::phone47());
    useFixedTextMetric();
    serveHeadline();
    transport().on("", "get.news.list", Reply::json(newsRows(1, 10)));
    auto home = openHome();
    const auto& entries = home->bar->navItems();
    ASSERT_EQ(entries.size(), 3u);
    const CGFloat titleWidth = measureText("头条", UIFont::systemFontOfSize(16)).width;
    EXPECT_DOUBLE_EQ(entries[0]->frame().origin.x, 12);
    EXPECT_DOUBLE_EQ(entries[0]->frame().size.width, titleWidth + 24);
    EXPECT_DOUBLE_EQ(entries[1]->frame().origin.x, CGRectGetMaxX(entries[0]->frame()));
    const CGRect block = home->bar->selectionBlock()->frame();
    EXPECT_DOUBLE_EQ(block.size.width, 0.9 * (titleWidth + 24));
    EXPECT_DOUBLE_EQ(block.size.height, 24.5);
    EXPECT_DOUBLE_EQ(block.origin.y, 9.25);
    EXPECT_DOUBLE_EQ(block.origin.x, 12 + 0.05 * (titleWidth + 24));
    EXPECT_DOUBLE_EQ(home->bar->pageScroller()->frame().size.height, 560);
    EXPECT_DOUBLE_EQ(home->currentController->view()->frame().size.height, 511);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
