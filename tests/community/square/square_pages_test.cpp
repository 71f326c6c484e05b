/*
 * Drives the square's screens (discover, services, recommend and the page that holds them) against
 * scripted replies and checks what they ask for, show and open. A test scripts its replies, puts
 * the screen into a navigation controller, loads its view and pumps until the answers are in; only
 * then are sections, sizes and taps looked at. Replies given with on() stand for the whole test,
 * and those given with once() are used up before them, which is how a single refresh is made to
 * fail or come back empty. Screen profile, reachability and registry are shared, so they are put
 * back after use.
 */
#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "api/session/member_session.hpp"
#include "api/requests/api_request_layer.hpp"
#include "app/launch/app_models.hpp"
#include "community/posts/feed/qj_showme_view_controller.hpp"
#include "community/square/discover/qj_discover_view_controller.hpp"
#include "community/square/qj_square_view_controller.hpp"
#include "community/square/recommend/rq_recom_view_controller.hpp"
#include "community/square/services/qj_dis_service_view_controller.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/touch.hpp"
#include "ui-kit/lists/load_state_views.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/net/reachability.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

Json page(const Json& records) { return {{"data", records}, {"verification", 1}}; }

// Ids start at 101 and titles at 1. The same rows answer both picture calls, the carousel's and
// the bulletin's.
Json notices(int count)
{
    Json rows = Json::array();
    for (int i = 1; i <= count; ++i)
        rows.push_back({{"newsid", std::to_string(100 + i)}, {"title", "快讯" + std::to_string(i)}, {"linktype", "0"}});
    return page(rows);
}

Json columns(int count)
{
    Json rows = Json::array();
    for (int i = 1; i <= count; ++i)
        rows.push_back({{"mobilecolumnid", i}, {"mobilecolumnname", "栏目" + std::to_string(i)}, {"isoutlink", "1"},
                        {"outlink", "http://m.test/c" + std::to_string(i)}});
    return page(rows);
}

// Plugid counts from 1 while tiles count from 0, so the tile at index 2 shows the plug-in with
// Plugid 3.
Json plugins(int count)
{
    Json rows = Json::array();
    for (int i = 1; i <= count; ++i)
        rows.push_back({{"Plugid", i}, {"Plugname", "服务" + std::to_string(i)}, {"Plugaddress", "http://m.test/s"},
                        {"icon", "http://m.test/s.png"}});
    return page(rows);
}

// Makes count posts with ids running on from the first one: posts(11, 10) gives 11 to 20, which
// lets a test tell one page from another.
Json posts(int from, int count)
{
    Json rows = Json::array();
    for (int id = from; id < from + count; ++id)
        rows.push_back({{"sourceid", id}, {"userid", 10086}, {"details", "第" + std::to_string(id) + "条"}});
    return page(rows);
}

// Lists the calls in the order in which the transport recorded them.
std::vector<std::string> callNames(const ScriptedTransport& transport)
{
    std::vector<std::string> names;
    for (const auto& request : transport.requests()) names.push_back(request.callName());
    return names;
}

// Registers the request layer, the models and the square's own screens, then factories for the
// screens that the square opens. Those factories only note their name and arguments in opened.
class SquarePagesTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        api::registerRequestLayer();
        app::registerModelClasses();
        square::registerSquareScreens();
        for (const char* name : {"RQRecomentListVC", "RQNewGoodsListVC", "RQGoodsDetailVC", "ScanViewController",
                                 "QJShowmeDetailViewController", "DOVuzaDetailViewController", "RQWebView"})
            ScreenRegistry::registerScreen(name, [this, name = std::string(name)](const Json& arguments) {
                opened.push_back({name, arguments});
                return UIViewController::make<UIViewController>();
            });
    }
    void TearDown() override
    {
        // The factories point at this fixture and the profile is global, so both are reset here
        // for the tests that follow.
        ScreenRegistry::reset();
        UIScreen::setProfile(ScreenProfile::phone4());
        ApiUiTest::TearDown();
    }

    // Asking for view() loads the screen and so starts its first calls. The pump then delivers
    // whatever the transport is not holding back.
    std::shared_ptr<QJDiscoverViewController> showDiscover()
    {
        auto screen = UIViewController::make<QJDiscoverViewController>();
        nav = UINavigationController::withRootViewController(screen);
        window->setRootViewController(nav);
        screen->view();
        pump();
        return screen;
    }

    // These are standing replies, so a later refresh or page gets the same rows unless a once()
    // reply is waiting for that call.
    void answerEverything(int noticeCount = 3, int columnCount = 6, int pluginCount = 10, int postCount = 10)
    {
        transport().on("", "get.news.picture", Reply::json(notices(noticeCount)));
        transport().on("", "get.nextcolumn.list", Reply::json(columns(columnCount)));
        transport().on("", "get.plug.list", Reply::json(plugins(pluginCount)));
        transport().on("", "get.interact.list", Reply::json(posts(1, postCount)));
    }

    struct Opened {
        std::string className;
        Json arguments;
    };
    std::vector<Opened> opened;
    std::shared_ptr<UINavigationController> nav;
};

// Guards the order of loading: columns, services and posts are asked for only when the bulletin
// has answered, whether or not the carousel has.
TEST_F(SquarePagesTest, TheCarouselAndBulletinComeFirstAndTheRestAfterTheBulletin)
{
    answerEverything();
    // Held replies let the test see what was sent before any answer came.
    transport().setHolding(true);
    auto screen = showDiscover();
    EXPECT_EQ(callNames(transport()), (std::vector<std::string>{"get.news.picture", "get.news.picture"}));
    transport().release(1);  // the bulletin
    pump();
    auto names = callNames(transport());
    ASSERT_EQ(names.size(), 5u);
    // The order among the three later calls is not part of the rule, so they are sorted before
    // comparing.
    std::sort(names.begin() + 2, names.end());
    EXPECT_EQ(std::vector<std::string>(names.begin() + 2, names.end()),
              (std::vector<std::string>{"get.interact.list", "get.nextcolumn.list", "get.plug.list"}));
    transport().setHolding(false);
    transport().releaseAll();
    pump();
    auto table = screen->tableView();
    // The posts section is left out of this loop because it has one row per post; it is checked on
    // its own below.
    for (long section = 0; section < QJDiscoverViewController::kSections - 1; ++section)
        EXPECT_EQ(screen->numberOfRowsInSection(*table, section), 1) << section;
    EXPECT_EQ(screen->numberOfRowsInSection(*table, QJDiscoverViewController::kPosts), 10);
    EXPECT_FALSE(table->refreshHeader()->isRefreshing());
}

TEST_F(SquarePagesTest, BulletinPagesHoldTwoNoticesAndCycleEveryThreeSeconds)
{
    auto record = [](int i) {
        auto notice = std::make_shared<DOVuzaPicture>();
        notice->title = std::to_string(i);
        return notice;
    };
    std::vector<std::shared_ptr<DOVuzaPicture>> five{record(1), record(2), record(3), record(4), record(5)};
    struct Case {
        std::size_t count;
        // One entry per expected page, giving the number of notices on it.
        std::vector<std::size_t> pageSizes;  // 0: a plain notice
    } cases[] = {{1, {0}}, {2, {2}}, {3, {2, 1}}, {5, {2, 2, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Notices are cut into pairs and the last page takes what is left: five give pages of 2, 2
        // and 1.
        auto pages = QJDiscoverViewController::bulletinPages({five.begin(), five.begin() + c.count});
        ASSERT_EQ(pages.size(), c.pageSizes.size());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (c.pageSizes[i] == 0) {
                // A lone notice is put in as the bare record, not as a list of one, so a reader of
                // the pages must try both types. The last page of three or five notices is still a
                // list, though it holds only one.
                EXPECT_TRUE(std::any_cast<std::shared_ptr<DOVuzaPicture>>(&pages[i]));
            } else {
                EXPECT_EQ(std::any_cast<std::vector<std::shared_ptr<DOVuzaPicture>>>(pages[i]).size(), c.pageSizes[i]);
            }
        }
    }

    auto table = UITableView::withStyle(CGRectMake(0, 0, 320, 400), UITableViewStylePlain);
    auto cell = QJBroadcastCell::cellWithTableView(*table);
    cell->setFrame(CGRectMake(0, 0, 320, 75));
    window->addSubview(cell);
    cell->setDatas(QJDiscoverViewController::bulletinPages(five));
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->cirView->frame(), CGRectMake(80, 8, 230, 49));
    EXPECT_EQ(cell->cirView->currentIndex, 0);
    // Pages turn every 3 s, so 3.5 s shows page 1. Another 6 s brings the clock to 9.5 s with
    // turns at 6 and 9: page 2, then back to page 0, as five notices fill three pages.
    advance(3.5);
    EXPECT_EQ(cell->cirView->currentIndex, 1);
    advance(6.0);
    EXPECT_EQ(cell->cirView->currentIndex, 0);
    // A single page stays; a reused row stops cycling.
    cell->setDatas(QJDiscoverViewController::bulletinPages({five[0], five[1]}));
    cell->layoutIfNeeded();
    // Two notices fit on one page, so there is nothing to cycle and no timer may be left over from
    // the five shown before.
    EXPECT_FALSE(cell->cirView->timer());
    cell->setDatas(QJDiscoverViewController::bulletinPages(five));
    cell->layoutIfNeeded();
    EXPECT_TRUE(cell->cirView->timer());
    // A row waiting for reuse must not go on turning pages that nobody sees.
    cell->prepareForReuse();
    EXPECT_FALSE(cell->cirView->timer());
}

// Separates a failure, which leaves the shown rows alone, from an empty answer, which is an answer
// and clears them.
TEST_F(SquarePagesTest, FailedAnswersKeepTheirSectionsAndAnyAnswerReplacesThem)
{
    answerEverything(3, 6, 10, 10);
    auto screen = showDiscover();
    ASSERT_EQ(screen->dycolumns.size(), 6u);
    // A refresh whose three later calls fail keeps columns, services and posts.
    transport().once("", "get.nextcolumn.list", Reply::failure(HttpError::TimedOut));
    transport().once("", "get.plug.list", Reply::failure(HttpError::TimedOut));
    transport().once("", "get.interact.list", Reply::failure(HttpError::TimedOut));
    screen->initData();
    pump();
    EXPECT_EQ(screen->dycolumns.size(), 6u);
    EXPECT_EQ(screen->plugin.size(), 10u);
    EXPECT_EQ(screen->showData().size(), 10u);
    EXPECT_TRUE(screen->aroundLoad);
    // Empty answers replace them (the box and the report entry stay).
    transport().once("", "get.nextcolumn.list", Reply::json(page(Json::array())));
    transport().once("", "get.plug.list", Reply::json(page(Json::array())));
    transport().once("", "get.interact.list", Reply::json(page(Json::array())));
    screen->initData();
    pump();
    // With no posts the header row above them goes too, while the box and the report entry do not
    // depend on an answer and keep their one row.
    auto table = screen->tableView();
    EXPECT_EQ(screen->numberOfRowsInSection(*table, QJDiscoverViewController::kColumns), 0);
    EXPECT_EQ(screen->numberOfRowsInSection(*table, QJDiscoverViewController::kServices), 0);
    EXPECT_EQ(screen->numberOfRowsInSection(*table, QJDiscoverViewController::kShowHeader), 0);
    EXPECT_EQ(screen->numberOfRowsInSection(*table, QJDiscoverViewController::kAround), 1);
    EXPECT_EQ(screen->numberOfRowsInSection(*table, QJDiscoverViewController::kReport), 1);
}

TEST_F(SquarePagesTest, OfflineAnEmptyPageOffersTheReloadAndAPullKeepsThePageAndSaysSo)
{
    // Guards the square offline, the way a reader meets it: opened without network and with
    // nothing kept, the kit's reload view stands there and its button brings the page once the
    // network is back; pulled without network, the carousel, bulletin, columns, services and posts
    // shown stay and the page says the network failed.
    answerEverything(3, 6, 10, 10);
    // Both sides are switched: the monitor tells the app that there is no network, and the
    // transport stops answering. Bringing the network back has to undo both as well.
    NetworkMonitor::shared().simulate(NetworkConditions::offline());
    transport().setNetworkAvailable(false);
    auto screen = showDiscover();
    advance(1.0);
    pump();
    ASSERT_TRUE(screen->reloader && screen->reloader->superview());
    EXPECT_EQ(screen->reloader->lb()->text(), "网络不太顺畅喔~");
    NetworkMonitor::shared().simulate(NetworkConditions::wifi());
    transport().setNetworkAvailable(true);
    // Goes through a real tap on the button, so the way from the button to the new load is covered
    // too.
    tapView(screen->reloader->bt());
    pump();
    advance(1.0);
    pump();
    EXPECT_EQ(screen->showData().size(), 10u);
    // The screen drops its reload view altogether once rows have arrived, and the failed pull
    // below must not bring it back.
    EXPECT_FALSE(screen->reloader);

    NetworkMonitor::shared().simulate(NetworkConditions::offline());
    transport().setNetworkAvailable(false);
    auto table = screen->tableView();
    // Touches are given in window coordinates, and a null view asks for exactly that conversion.
    // Dragging down 200 points from the top of the table is the reader's pull to refresh.
    const CGPoint top = table->convertPointToView({160, 20}, nullptr);
    drag(top, {top.x, top.y + 200}, 0.5, 10);
    pump();
    advance(0.2);
    pump();
    EXPECT_FALSE(screen->images.empty());
    EXPECT_FALSE(screen->broadcast.empty());
    EXPECT_EQ(screen->dycolumns.size(), 6u);
    EXPECT_EQ(screen->plugin.size(), 10u);
    EXPECT_EQ(screen->showData().size(), 10u);
    EXPECT_FALSE(screen->reloader);
    // The toast is found by its tag in the screen's own view, looked for only a fifth of a second
    // after the pull.
    EXPECT_TRUE(screen->view()->viewWithTag(TQTool::kToastTag)) << "the page says the network failed";
}

// The page index may move on only with a page that brought posts, and a page asked for before a
// refresh must not be added to the refreshed list.
TEST_F(SquarePagesTest, PagingStepsBackAndAnOldPageAfterARefreshIsDropped)
{
    answerEverything();
    auto screen = showDiscover();
    ASSERT_EQ(screen->pageIndex, 1);
    // An empty page 2 puts the index back to 1, so the next attempt asks for page 2 again instead
    // of skipping it.
    transport().once("", "get.interact.list", Reply::json(page(Json::array())));
    screen->loadData();
    pump();
    EXPECT_EQ(screen->pageIndex, 1);
    transport().once("", "get.interact.list", Reply::json(posts(11, 10)));
    screen->loadData();
    pump();
    EXPECT_EQ(screen->pageIndex, 2);
    EXPECT_EQ(screen->showData().size(), 20u);
    // Page 3 is on its way when a refresh starts: it joins nothing.
    transport().setHolding(true);
    // Page 3 is sent and held, and the refresh then starts while it is still open. Holding ends
    // before the release, so that the refresh's later calls, sent only after the bulletin has
    // answered, go straight through.
    screen->loadData();
    screen->initData();
    transport().setHolding(false);
    // Scripted after page 3 was sent, so it is the refresh that gets posts 21 to 30.
    transport().once("", "get.interact.list", Reply::json(posts(21, 10)));
    transport().releaseAll();
    pump();
    // Ten posts starting with 21 are the refresh alone; a late page 3 would have made it twenty.
    EXPECT_EQ(screen->showData().size(), 10u);
    EXPECT_EQ(screen->showData().front()->model()->sourceid, 21);
    // The dropped page must still end the footer's spinner, or paging would look busy for good.
    EXPECT_FALSE(screen->tableView()->refreshFooter()->isRefreshing());
}

// The last row's figures fit two scales. Row heights grow with the screen height, 667/568 =
// 1.1743: 150 gives 176.14, and the box gives 145 x 1.1743 + 10 = 180.27, its 10 points of
// separator staying fixed. The carousel view grows with the width, 375/320: 150 gives 175.78. The
// shortest phone keeps the base sizes and is not scaled down.
TEST_F(SquarePagesTest, SectionsMeasureAsOnEachPhone)
{
    struct Case {
        ScreenProfile profile;
        CGFloat carouselRow, carouselView, box, tiles, gap;
    } cases[] = {
        {ScreenProfile::phone35(), 150, 150, 155, 210, 24},
        {ScreenProfile::phone4(), 150, 150, 155, 210, 24},
        {ScreenProfile::phone47(), 176.14, 175.78, 180.27, 244.86, 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile.points.height);
        // The heights are worked out from the current screen, so the profile has to be set before
        // they are asked for.
        UIScreen::setProfile(c.profile);
        EXPECT_NEAR(QJDiscoverViewController::carouselRowHeight(), c.carouselRow, 0.01);
        EXPECT_NEAR(QJDiscoverViewController::carouselViewHeight(), c.carouselView, 0.01);
        EXPECT_NEAR(QJDisAroundCell::rowHeight(), c.box, 0.01);
        EXPECT_NEAR(QJDisServiceCell::rowHeight(), c.tiles, 0.01);
        EXPECT_EQ(QJDisColumnCell::gapFor(c.profile.points.width), c.gap);
    }
}

TEST_F(SquarePagesTest, TheBoxAndTheReportRowStandWhereThePhoneShowsThem)
{
    // Three entries of 95 points with margins of 10 leave 15 points for two gaps: 10 + 95 + 7.5 =
    // 112.5, and 112.5 + 95 + 7.5 = 215.
    auto box = UIView::make<QJDisAroundBox>(CGRectMake(0, 0, 320, 145));
    box->layoutIfNeeded();
    EXPECT_EQ(box->headerView->frame().size.height, 40);
    EXPECT_EQ(box->itemActivity->frame(), CGRectMake(10, 40, 95, 95));
    EXPECT_EQ(box->itemShow->frame().origin.x, 112.5);
    EXPECT_EQ(box->itemLive->frame().origin.x, 215);

    UIScreen::setProfile(ScreenProfile::phone47());
    auto wide = UIView::make<QJDisAroundBox>(CGRectMake(0, 0, 375, 170));
    // On the wider phone the entries and the header grow with the height (95 to 111.56, 40 to
    // 46.97) but the margin with the width (10 to 11.72). The gap is what remains: (375 - 2 x
    // 11.72 - 3 x 111.56) / 2 = 8.44.
    wide->layoutIfNeeded();
    EXPECT_NEAR(wide->headerView->frame().size.height, 46.97, 0.01);
    EXPECT_NEAR(wide->itemActivity->frame().size.width, 111.56, 0.01);
    EXPECT_NEAR(wide->itemActivity->frame().origin.x, 11.72, 0.01);
    EXPECT_NEAR(wide->itemShow->frame().origin.x - CGRectGetMaxX(wide->itemActivity->frame()), 8.44, 0.01);
    // The report row below is measured at the base size, so the smaller profile has to be back
    // first.
    UIScreen::setProfile(ScreenProfile::phone4());

    // The entries report 0, 1 and 2; the red dot follows showNew.
    struct Listener : QJDisAroundBoxDelegate {
        std::vector<long> indexes;
        void disAroundBoxItemDidClick(long index) override { indexes.push_back(index); }
    };
    // The test keeps its own shared pointer to the listener for as long as the box may call it.
    auto listener = std::make_shared<Listener>();
    box->delegate = listener;
    // The recognizer is ended directly, so the wiring from each entry to its index is tested
    // without working out touch points.
    for (const auto& entry : {box->itemActivity, box->itemShow, box->itemLive})
        entry->gestureRecognizers().front()->simulate(UIGestureRecognizerStateEnded);
    EXPECT_EQ(listener->indexes, (std::vector<long>{0, 1, 2}));
    box->setShowNew(true);
    EXPECT_FALSE(box->itemShow->item->hudView->hidden());
    box->setShowNew(false);
    EXPECT_TRUE(box->itemShow->item->hudView->hidden());

    auto table = UITableView::withStyle(CGRectMake(0, 0, 320, 400), UITableViewStylePlain);
    auto report = QJDisReportCell::cellWithTableView(*table);
    report->setFrame(CGRectMake(0, 0, 320, 85));
    report->layoutIfNeeded();
    EXPECT_EQ(report->imgView->frame(), CGRectMake(50, 12.5, 50, 50));
    EXPECT_EQ(report->lblTitle->frame().origin, CGPointMake(120, 12.5));
    EXPECT_EQ(report->lblTip->frame().origin, CGPointMake(120, 37.5));
    // The separator fills the last 10 points of the 85-point row.
    EXPECT_EQ(report->sepView->frame(), CGRectMake(0, 75, 320, 10));
}

// The eighth tile is kept for "more" and never stands for a plug-in. A tap on it reports a null
// plug-in, which is how the listener tells it from the other seven.
TEST_F(SquarePagesTest, ServiceTilesShowSevenPluginsAndTheMoreTile)
{
    struct Listener : QJDisServiceCellDelegate {
        std::vector<std::shared_ptr<QJDisPlugin>> taps;
        void disServiceCellItemDidClick(const std::shared_ptr<QJDisPlugin>& plugin) override { taps.push_back(plugin); }
    };
    auto table = UITableView::withStyle(CGRectMake(0, 0, 320, 400), UITableViewStylePlain);
    struct Case {
        int count;
        bool moreShown;
        // With five plug-ins the tiles 0 to 4 are filled, so tile 6 is empty and a tap on it must
        // report nothing.
        long emptyTile;  // a tile among the first seven without a plug-in, or -1
    } cases[] = {{5, false, 6}, {8, true, -1}, {10, true, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        auto cell = UITableViewCell::withStyle<QJDisServiceCell>(UITableViewCellStyleSubtitle, "");
        cell->setFrame(CGRectMake(0, 0, 320, 210));
        auto listener = std::make_shared<Listener>();
        cell->delegate = listener;
        const auto list = RQModel::jsonModel<QJDisPlugin>(plugins(c.count)["data"]);
        cell->setDatas(list);
        cell->layoutIfNeeded();
        // Four tiles of 80 points fill the 320-point row, so index 4 starts the second line at x
        // 0.
        EXPECT_EQ(cell->tiles[4]->frame(), CGRectMake(0, 120, 80, 80));
        // The picture for "more" is there with eight or ten plug-ins but not with five.
        EXPECT_EQ(cell->tiles[7]->image() != nullptr, c.moreShown);
        if (c.emptyTile >= 0) {
            cell->itemDidClick(c.emptyTile);
            EXPECT_TRUE(listener->taps.empty());
        }
        cell->itemDidClick(2);
        // Reported in all three cases, even with five plug-ins, when the tile has no picture.
        cell->itemDidClick(7);
        ASSERT_EQ(listener->taps.size(), 2u);
        EXPECT_EQ(listener->taps[0]->Plugid, 3);
        EXPECT_FALSE(listener->taps[1]);
    }

    // The services page: one tile per plug-in of the latest list, a rule under each full row.
    transport().once("", "get.plug.list", Reply::json(plugins(10)));
    // Two once() replies for the same call are used in the order given: the first load gets ten
    // plug-ins, the reload below five.
    transport().once("", "get.plug.list", Reply::json(plugins(5)));
    auto services = UIViewController::make<QJDisServiceViewController>();
    showAsRoot(services);
    auto list = services->tableView();
    // Ten plug-ins need three lines of four, and 3 x 80 = 240.
    EXPECT_EQ(*services->heightForRowAtIndexPath(*list, NSIndexPath::indexPathForRow(0, 0)), 240);
    auto full = std::dynamic_pointer_cast<QJDisServiceFullCell>(
        services->cellForRowAtIndexPath(*list, NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->tiles.size(), 10u);
    // Rules go only under full lines: ten plug-ins fill two lines, five fill one.
    EXPECT_EQ(full->line1.size(), 2u);
    EXPECT_EQ(full->line2.size(), 3u);
    services->loadData();
    pump();
    // The same cell is filled again on purpose: its old tiles and rules must be replaced, not
    // added to.
    full->setDatas(services->plugin);
    EXPECT_EQ(full->tiles.size(), 5u);
    EXPECT_EQ(full->line1.size(), 1u);
    EXPECT_EQ(full->line2.size(), 3u);
    // An empty list leaves no row; a failure keeps the tiles.
    transport().once("", "get.plug.list", Reply::failure(HttpError::TimedOut));
    services->loadData();
    pump();
    EXPECT_EQ(services->numberOfRowsInSection(*list, 0), 1);
    // The reload view is for a page with nothing to show, so a failure over existing tiles must
    // not bring it up.
    EXPECT_FALSE(services->reloader());
    transport().once("", "get.plug.list", Reply::json(page(Json::array())));
    services->loadData();
    pump();
    EXPECT_EQ(services->numberOfRowsInSection(*list, 0), 0);
}

// The badge starts with its centre at (284.5, 483.5). Moved by (-200, -400) it would be at (84.5,
// 83.5): the left side is nearer, so x becomes 35.5, and y is held at the upper limit of 99.5.
// Moved by (150, 200) it is brought back to the right side and the lower limit. Moved by (-40,
// -200) it is still nearer the right, and y stays where it was let go, at 283.5.
TEST_F(SquarePagesTest, TheBadgeDocksAtTheNearerSide)
{
    answerEverything();
    auto screen = showDiscover();
    auto badge = screen->imgView();
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->frame(), CGRectMake(250, 449, 69, 69));
    EXPECT_FALSE(badge->hidden());
    std::shared_ptr<UIPanGestureRecognizer> pan;
    // The badge may carry several recognizers, so the pan is picked by type and not by position.
    for (const auto& recognizer : badge->gestureRecognizers())
        if (auto found = std::dynamic_pointer_cast<UIPanGestureRecognizer>(recognizer)) pan = found;
    ASSERT_TRUE(pan);
    struct Case {
        CGPoint move;
        CGPoint centre;
    } cases[] = {{{-200, -400}, {35.5, 99.5}}, {{150, 200}, {284.5, 483.5}}, {{-40, -200}, {284.5, 283.5}}};
    for (const auto& c : cases) {
        // A case leaves the badge where it docked, so it is put back before the next move.
        badge->setFrame(CGRectMake(250, 449, 69, 69));
        pan->setSimulated(c.move, CGPointZero);
        pan->simulate(UIGestureRecognizerStateChanged);
        // The changed state carries the badge along and the ended state lets it dock. The time
        // that follows gives it room to arrive before its centre is read.
        pan->simulate(UIGestureRecognizerStateEnded);
        advance(0.6);
        EXPECT_NEAR(badge->center().x, c.centre.x, 0.01);
        EXPECT_NEAR(badge->center().y, c.centre.y, 0.01);
    }
}

// ---- the recommend page

Json blocks(int count)
{
    // Ids count from 300, so the block at index 3 is "303"; the goods calls below are recognised
    // by that.
    Json rows = Json::array();
    for (int i = 0; i < count; ++i)
        rows.push_back({{"ID", std::to_string(300 + i)}, {"Title", "推荐" + std::to_string(i)}, {"SubTitle", "更多"}});
    return page(rows);
}

Json goodsRows(int count)
{
    // Ids count from 700, and the goods share the shop "31".
    Json rows = Json::array();
    for (int i = 0; i < count; ++i)
        rows.push_back({{"goodsid", std::to_string(700 + i)}, {"msid", "31"}, {"goodsname", "好物"}, {"salePirce", "9.90"}});
    return page(rows);
}

// The number of blocks decides the table. With none there is a single section; from the fourth
// block on, that block's id is used to ask for goods, and with six blocks the fifth one's as well,
// which fills the goods list.
TEST_F(SquarePagesTest, TheRecommendTableFollowsTheNumberOfFeaturedBlocks)
{
    UIScreen::setProfile(ScreenProfile::phone47());
    struct Case {
        int blocks;
        long sections;
        long hotRows;
        CGFloat hotFooter;
        long listRows;
        // Ids of the blocks whose goods must be asked for, in sorted order.
        std::vector<std::string> goodsAskedFor;
    } cases[] = {
        {0, 1, 0, 0, 0, {}},
        {1, 4, 2, 10, 0, {}},
        {3, 4, 0, 10, 0, {}},
        {4, 4, 2, 0, 0, {"303"}},
        {6, 4, 2, 10, 3, {"303", "304"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        // The transport outlives a case, so the record is cleared; otherwise the goods calls of
        // the case before would be counted again.
        transport().clearRecord();
        transport().once("", "get.square.support", Reply::json(blocks(c.blocks)));
        transport().once("", "get.square.category",
                         Reply::json(page(Json::array({{{"categoryid", "1"}, {"name", "美食"}}}))));
        transport().on("", "get.goods.list", Reply::json(goodsRows(3)));
        auto screen = UIViewController::make<RQRecomViewController>();
        nav = UINavigationController::withRootViewController(screen);
        window->setRootViewController(nav);
        screen->view();
        pump();
        auto table = screen->myTableView();
        EXPECT_EQ(screen->numberOfSectionsInTableView(*table), c.sections);
        std::vector<std::string> places;
        // The block id travels as "place" inside the encrypted parameters, so each goods request
        // is opened to read it.
        for (const auto& request : transport().requestsNamed("get.goods.list")) {
            auto url = NSURL::URLWithString(request.url);
            for (const auto& [name, value] : url->queryItems())
                if (name == "Params")
                    places.push_back(Json::parse(*api::decryptParams(value, "abcd1234")).value("place", ""));
        }
        // The order of the goods calls is not fixed by this test, only their set.
        std::sort(places.begin(), places.end());
        EXPECT_EQ(places, c.goodsAskedFor);
        // A height scaled by the width: 85 x 375 / 320 = 99.609375.
        EXPECT_NEAR(*screen->heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0)), 99.609375, 1e-9);
        // With one section the others do not exist, and there is nothing more to measure.
        if (c.sections == 1) continue;
        EXPECT_EQ(screen->numberOfRowsInSection(*table, RQRecomViewController::kHotGoods), c.hotRows);
        EXPECT_EQ(*screen->heightForFooterInSection(*table, RQRecomViewController::kHotGoods), c.hotFooter);
        // The list has a title row above its goods, so three goods make four rows, while an empty
        // list shows no title either.
        EXPECT_EQ(screen->numberOfRowsInSection(*table, RQRecomViewController::kGoodsList), c.listRows ? c.listRows + 1 : 0);
        EXPECT_NEAR(*screen->heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 1)), 117.92, 0.01);
        EXPECT_NEAR(*screen->heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(1, 2)), 170.15625, 1e-9);
    }
}

// Five blocks (300 to 304), one category and two goods per list. Seven taps are made, and the two
// with an index past the end must open nothing and leave the five records in order.
TEST_F(SquarePagesTest, RecommendTapsOpenTheirGoodsScreensAndMissingOnesNothing)
{
    transport().on("", "get.square.support", Reply::json(blocks(5)));
    transport().on("", "get.square.category", Reply::json(page(Json::array({{{"categoryid", "9"}, {"name", "茶饮"}}}))));
    transport().on("", "get.goods.list", Reply::json(goodsRows(2)));
    auto screen = UIViewController::make<RQRecomViewController>();
    nav = UINavigationController::withRootViewController(screen);
    window->setRootViewController(nav);
    screen->view();
    pump();
    screen->topCellClickItemIndex(0);
    screen->storeCellClickItmeIndex(1);
    screen->storeOtherCellClickIndex(1);
    // The strip's "more" belongs to the fourth block, so it opens the list "303".
    screen->storeOtherCellClickIndex(RQStoreOtherCell::kMoreIndex);
    // Row 0 is the title of the list, so row 2 is the second of its goods, "701".
    screen->didSelectRowAtIndexPath(*screen->myTableView(), NSIndexPath::indexPathForRow(2, 3));
    screen->storeOtherCellClickIndex(5);  // no such goods
    screen->topCellClickItemIndex(4);     // no such category
    // Asserted before the records are indexed below, since fewer than five would read past the
    // end.
    ASSERT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened[0].className, "RQRecomentListVC");
    EXPECT_EQ(opened[0].arguments.value("goodsListId", ""), "9");
    EXPECT_EQ(opened[0].arguments.value("titleName", ""), "茶饮");
    EXPECT_EQ(opened[1].arguments, Json({{"recomment", true}, {"titleName", "推荐1"}, {"goodsListId", "301"}}));
    EXPECT_EQ(opened[2].arguments, Json({{"goodsId", "701"}, {"shopId", "31"}}));
    EXPECT_EQ(opened[3].arguments, Json({{"goodsListId", "303"}, {"titleName", ""}, {"recomment", false}}));
    EXPECT_EQ(opened[4].className, "RQGoodsDetailVC");
    EXPECT_EQ(opened[4].arguments.value("goodsId", ""), "701");

    // With three blocks the strip's more item opens nothing.
    opened.clear();
    // Cutting the array to three takes the fourth block away, and with it the target of "more".
    screen->supportArray.resize(3);
    screen->storeOtherCellClickIndex(RQStoreOtherCell::kMoreIndex);
    EXPECT_TRUE(opened.empty());
}

// Title bar, scroll view and currentIndex have to agree, whichever of them the reader used to
// change the page.
TEST_F(SquarePagesTest, TheSquareSwitchesPagesByTitleAndBySwipe)
{
    answerEverything();
    transport().on("", "get.square.support", Reply::json(blocks(5)));
    // Made through the registry, so this also shows that registering the square's screens covers
    // this one.
    auto square = std::dynamic_pointer_cast<QJSquareViewController>(ScreenRegistry::make("QJSquareViewController"));
    ASSERT_TRUE(square);
    nav = UINavigationController::withRootViewController(square);
    window->setRootViewController(nav);
    square->view();
    pump();
    EXPECT_EQ(square->currentIndex, 0);
    EXPECT_EQ(square->navSwipe()->selectedIndex(), 0);
    square->navSwipe()->setSelectedIndex(1);
    EXPECT_EQ(square->currentIndex, 1);
    // Pages lie side by side, one screen width apart, so the second begins at 320.
    EXPECT_EQ(square->scrollView()->contentOffset().x, 320);
    EXPECT_EQ(square->recommentVc->view()->frame().origin.x, 320);
    // A status-bar tap on the recommend page does nothing; on the discover page it scrolls up.
    square->navgationBarPlusStatusBarDidClick();
    // Setting the offset alone does not tell the square that a swipe has ended, so the delegate
    // call is made by hand after it.
    square->scrollView()->setContentOffset(CGPointMake(0, 0));
    square->scrollViewDidEndDecelerating(*square->scrollView());
    EXPECT_EQ(square->currentIndex, 0);
    EXPECT_EQ(square->navSwipe()->selectedIndex(), 0);
    auto discover = std::dynamic_pointer_cast<QJDiscoverViewController>(square->discoverVc);
    discover->tableView()->setContentOffset(CGPointMake(0, 300));
    square->navgationBarPlusStatusBarDidClick();
    // Scrolling to the top is given a second to finish before the offset is read.
    advance(1.0);
    EXPECT_EQ(discover->tableView()->contentOffset().y, 0);
    // The scan button presents the scanner in a navigation of its own without a bar.
    square->navgationBarPlusDidClicked(2, 0);
    pump();
    // Either the square or the navigation controller around it may be the one that reports the
    // presentation, so both are asked.
    auto shown = square->presentedViewController() ? square->presentedViewController() : nav->presentedViewController();
    auto presented = std::dynamic_pointer_cast<UINavigationController>(shown);
    ASSERT_TRUE(presented);
    EXPECT_TRUE(presented->navigationBarHidden());
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().className, "ScanViewController");
}

// A page with nothing on it must offer a way to try again, and the view must go once an answer has
// come.
TEST_F(SquarePagesTest, AFirstLoadThatFailedWithNothingShownOffersTheReloadView)
{
    // The services page and the recommend page: the kit's reload view over the list, whose button
    // asks again; an answer takes it away.
    transport().once("", "get.plug.list", Reply::failure(HttpError::NotConnectedToInternet));
    auto services = UIViewController::make<QJDisServiceViewController>();
    showAsRoot(services);
    ASSERT_TRUE(services->reloader());
    EXPECT_TRUE(services->reloader()->superview());
    // Scripted before the button is pressed, as the press sends the call anew.
    transport().once("", "get.plug.list", Reply::json(plugins(3)));
    services->reloader()->reloadButtonClicked();
    pump();
    EXPECT_EQ(services->plugin.size(), 3u);
    // Passes whether the screen lets go of the view or only takes it off the page.
    EXPECT_FALSE(services->reloader() && services->reloader()->superview());

    // Both of the page's first calls fail, so there is neither a block nor a category to show.
    transport().once("", "get.square.support", Reply::failure(HttpError::NotConnectedToInternet));
    transport().once("", "get.square.category", Reply::failure(HttpError::NotConnectedToInternet));
    auto recommend = UIViewController::make<RQRecomViewController>();
    showAsRoot(recommend);
    ASSERT_TRUE(recommend->reloader());
    transport().on("", "get.square.support", Reply::json(blocks(3)));
    // An empty category list counts as an answer, so the three blocks are enough to take the
    // reload view away.
    transport().on("", "get.square.category", Reply::json(page(Json::array())));
    recommend->reloader()->reloadButtonClicked();
    pump();
    EXPECT_EQ(recommend->supportArray.size(), 3u);
    EXPECT_FALSE(recommend->reloader() && recommend->reloader()->superview());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
