/*
 * Checks the legacy news home in three layers: the list rules as plain functions, the rows and the
 * channel strip under a UI fixture, and the whole screen against a scripted transport. A screen
 * test first installs replies, then opens the home, then calls its table and strip callbacks
 * directly or sends touches, and reads back tables, rows and recorded requests. Standing replies
 * have to be in place before the home opens, because opening it already loads the first channel.
 * User defaults, the screen profile, the network monitor and the screen and row registries are
 * shared state that the tests write to.
 */
#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "foundation/screens/row_registry.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "news/home/dovuza_view_controller.hpp"
#include "news/legacy/cells/legacy_rows.hpp"
#include "news/legacy/cells/tq_news_cell.hpp"
#include "news/legacy/legacy_lists.hpp"
#include "news/legacy/news_view_controller.hpp"
#include "news/legacy/tq_column_view.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/net/reachability.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/screen.hpp"
#include "tests/api/api_test.hpp"
#include "tests/news/legacy/legacy_news_test.hpp"
#include "tests/news/legacy/legacy_replies.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
namespace legacy = news::legacy;

using legacy_replies::envelope;

// Keeps the order of the pairs, which matters because the tests compare whole lists and strip
// titles by position. The same shape serves as the server's reply and as the list saved in the
// user defaults.
Json channels(const std::vector<std::pair<int, std::string>>& list)
{
    Json rows = Json::array();
    for (const auto& [id, title] : list) rows.push_back({{"mobilecolumnid", id}, {"mobilecolumnname", title}});
    return rows;
}

// Ids run upwards from `from`, so newsRows(100, 20) holds 100 to 119. Two calls with overlapping
// ranges are how the paging tests make repeated news. The title sits under "tlilte", the key the
// row reads, and callers overwrite single fields to get a special row.
Json newsRows(int from, int count, int type = 0)
{
    Json rows = Json::array();
    for (int id = from; id < from + count; ++id)
        rows.push_back({{"newsid", id}, {"tlilte", "新闻" + std::to_string(id)}, {"articletype", type},
                        {"notes", "摘要"}, {"clickNum", 7}, {"updatetime", "2026-12-14 07:00:00"}});
    return rows;
}

using legacy_replies::paramsOf;

// Keeps the order of the rows, so comparing the result checks where new rows were added as well as
// which ones.
std::vector<int> idsOf(const Json& rows)
{
    std::vector<int> ids;
    for (const auto& row : rows) ids.push_back(row["newsid"].get<int>());
    return ids;
}

// ---- list rules

TEST(LegacyListRules, TheChannelListFollowsTheServerCountOfTheLastList)
{
    // Guards the choice between the member's own list and the server's: a changed count drops the
    // member's list, an empty or missing one never hides the server list.
    const Json server = channels({{8, "头条"}, {21, "财经"}});
    // The same two channels as the server's list in reverse order, so the result shows which list
    // was chosen although both hold the same entries.
    const Json mine = channels({{21, "财经"}, {8, "头条"}});
    struct Case {
        const char* name;
        Json saved, lastServer, expected;
    } cases[] = {
        {"first start", Json(), Json(), server},
        {"same count", mine, channels({{8, "旧"}, {9, "旧"}}), mine},
        {"other count", mine, channels({{8, "头条"}}), server},
        {"same count, nothing saved", Json::array(), server, server},
        {"NEWS1 empty", mine, Json::array(), server},
    };
    // The arguments are the server's list now, the member's saved list and the server's list of
    // last time. Only the two server counts are compared: in "same count" the last list holds
    // other ids and titles, yet 2 equals 2 and the member's order stays. In "other count" 1
    // differs from 2 and the server's list wins.
    for (const auto& c : cases) EXPECT_EQ(legacy::chooseChannels(server, c.saved, c.lastServer), c.expected) << c.name;
}

TEST(LegacyListRules, FurtherPagesAddOnlyUnseenNewsAndLiveRecordsAreFiledByState)
{
    // Guards the dedup of further pages and the live sections; state 3 is never shown.
    const Json rows = newsRows(1, 3);
    // The second page holds 2, 3, 4 and 5. 2 and 3 are already listed and drop out, while 4 and 5
    // go to the end in their own order.
    EXPECT_EQ(idsOf(legacy::appendUnseen(rows, newsRows(2, 4))), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(idsOf(legacy::appendUnseen(rows, newsRows(1, 3))), (std::vector<int>{1, 2, 3}));
    // A channel without rows yet is a null value, not an empty array, and has to work as a
    // starting list.
    EXPECT_EQ(idsOf(legacy::appendUnseen(Json(), Json::array())), (std::vector<int>{}));
    legacy::LiveFiling filing;
    // The state may arrive as a number or as text, as the "0" shows. State 2 is filed as running,
    // 0 as announced and 4 as past, so these five records leave four filed: two, one and one.
    legacy::fileLive(filing, Json::array({{{"LiveState", 2}}, {{"LiveState", "0"}}, {{"LiveState", 4}},
                                          {{"LiveState", 3}}, {{"LiveState", 2}}}));
    EXPECT_EQ(filing.now.size(), 2u);
    EXPECT_EQ(filing.will.size(), 1u);
    EXPECT_EQ(filing.once.size(), 1u);
}

TEST(LegacyListRules, TheRouterKnowsItsWordsAndOpensTheWebOnlyForAnAddress)
{
    // Guards the older router: the draw branches, the web fallback and texts it cannot read.
    struct Case {
        // An empty class name marks a text for which the router must return no target at all. The
        // form of the id also picks the screen: a survey with a web address goes to one screen as
        // "jumpUrl", while id 12 goes to another as the text "12".
        std::string text, className;
        Json arguments;
    } cases[] = {
        {R"({"type":"newslist","id":0})", "NewsViewController", Json::object()},
        {R"({"type":"surveydetail","id":"http://s.test/1"})", "NewSurveyDetailViewController", {{"jumpUrl", "http://s.test/1"}}},
        {R"({"type":"surveydetail","id":12})", "SurveyViewController", {{"str", "12"}}},
        {R"({"type":"votedetail","id":"https://v.test"})", "NewCastVoteDetailViewController", {{"jumpUrl", "https://v.test"}}},
        {R"({"type":"drawdetail","id":5,"state":2})", "PrizeBrowseViewController", {{"stateType", 2}, {"prizeID", 5.0}}},
        {R"({"type":"drawdetail","id":5,"state":1})", "LoginViewController", Json::object()},
        {R"({"type":"livedetail","id":710})", "ZhiBoDetailVC", {{"pushLiveID", "710"}, {"isSquare", "1"}}},
        {R"({"type":"showlist"})", "InteractionVC", {{"str", "1"}}},
        {R"({"type":"other","id":"https://x.test/a"})", "WebViewController", {{"URL", "https://x.test/a"}}},
        {R"({"type":"other","id":"ftp://x"})", "", Json()},
        {R"(["newslist"])", "", Json()},
        {R"({"id":"http://x.test"})", "", Json()},
        {"not json", "", Json()},
    };
    for (const auto& c : cases) {
        auto target = legacy::legacyJumpTarget(c.text);
        // The cases without a target end here, because the checks below dereference the target.
        if (c.className.empty()) {
            EXPECT_FALSE(target) << c.text;
            continue;
        }
        ASSERT_TRUE(target) << c.text;
        EXPECT_EQ(target->className, c.className) << c.text;
        EXPECT_EQ(target->arguments, c.arguments) << c.text;
    }
}

class LegacyRowsTest : public UiTest {};

TEST_F(LegacyRowsTest, TheNewsRowSizesItsTitleByFontTypeAndPhone)
{
    // Guards the member's article size: 超大 on a Plus phone is 21, no choice is 17 on the
    // 750 x 1334 phone and the Plus, else 16.
    struct Case {
        ScreenProfile profile;
        const char* fontType;
        CGFloat size;
    } cases[] = {
        {ScreenProfile::phone55(), "超大", 21}, {ScreenProfile::phone55(), "", 17}, {ScreenProfile::phone47(), "", 17},
        {ScreenProfile::phone4(), "", 16},      {ScreenProfile::phone4(), "大", 18}, {ScreenProfile::phone4(), "中", 16},
    };
    for (const auto& c : cases) {
        // titleFontSize takes no arguments and reads the screen profile and "font_type" itself, so
        // both have to be set before each call. An empty choice gives 17 on the 5.5-inch profile
        // but 16 on the 4-inch one, while "大" gives 18 there.
        UIScreen::setProfile(c.profile);
        NSUserDefaults::standardUserDefaults().setObject(c.fontType, "font_type");
        EXPECT_EQ(TQNewsCell::titleFontSize(), c.size) << c.fontType << " " << c.profile.points.width;
    }
}

TEST_F(LegacyRowsTest, TheNewsRowPlacesMarkTimeCountAndCutsTheSummary)
{
    // Guards the row's own mark table, the count beside the eye and the summary cut by width.
    auto cell = UITableViewCell::withStyle<TQNewsCell>(UITableViewCellStyleDefault, "newsCell");
    Json row = newsRows(1, 1)[0];
    // The letters take one byte each, so size() below counts characters: of 40 letters, 28 are
    // left at this width.
    row["notes"] = std::string(40, 'x');
    row["articletype"] = 9;
    // The cell takes its texts and frames from the record at this call. Changing the record later
    // has no effect on the cell until refersh runs again, which is why it is called a second time
    // below.
    cell->refersh(row);
    EXPECT_EQ(cell->contentLabel->text().size(), 28u);
    EXPECT_EQ(cell->markImageView->frame().size, (CGSize{18, 18}));
    // The time stands 10 points to the right of the 18-point mark, so it moves with the mark.
    EXPECT_EQ(cell->timeLabe->frame().origin.x, cell->markImageView->frame().origin.x + 18 + 10);
    EXPECT_EQ(cell->timeLabe->text(), "12-14 ");
    // On the 320-point screen the count starts at 280 and the eye at 257, both measured from the
    // right edge.
    EXPECT_EQ(cell->readNumLab()->frame().origin.x, 320 - 40);
    EXPECT_EQ(cell->readImg()->frame().origin.x, 320 - 63);
    row["articletype"] = 7;
    cell->refersh(row);
    // With article type 7 the time starts at 100, and the summary below is 320 - 90 - 30 = 200
    // points wide.
    EXPECT_EQ(cell->timeLabe->frame().origin.x, 10 + 80 + 10);
    EXPECT_EQ(cell->contentLabel->frame().size.width, 320 - 90 - 30);
    // Values without an entry in the mark table, a negative one included, give an empty name and
    // not some default mark.
    for (std::int64_t none : {10, 12, -1, 15}) EXPECT_EQ(TQNewsCell::markImageName(none), "") << none;
    EXPECT_EQ(TQNewsCell::markImageName(13), "tuiguang");
    // loadDataForUpdate takes the whole list and picks the record by index path, unlike refersh,
    // which takes a single record.
    Json rows = Json::array({row});
    rows[0]["notes"] = "短摘要";
    cell->loadDataForUpdate(rows, NSIndexPath{0, 0});
    // The dots are added on this path even when the summary is short enough to need no cut.
    EXPECT_EQ(cell->contentLabel->text(), "短摘要...");
    // The limit follows the current screen profile and not the cell, so it can be asked for
    // without laying the row out again.
    UIScreen::setProfile(ScreenProfile::phone47());
    EXPECT_EQ(TQNewsCell::summaryLimit(), 33u);
    UIScreen::setProfile(ScreenProfile::phone55());
    EXPECT_EQ(TQNewsCell::summaryLimit(), 37u);
}

TEST_F(LegacyRowsTest, DatesOfTheRowsAndTheLiveRow)
{
    // Guards the short dates: no leading zeros but a two-digit minute and day on the live row.
    EXPECT_EQ(TQNewsCell::shortTime("2016-03-05 08:09:10"), "3-5 ");
    // The trailing space is part of the result, and the year and the time of day are dropped.
    EXPECT_EQ(TQNewsCell::shortTime("2016-12-25 23:59:59"), "12-25 ");
    // A text that is no date gives an empty string instead of a piece of itself.
    EXPECT_EQ(TQNewsCell::shortTime("昨天"), "");
    // The pair is the clock text and then the date text. For 09:05 on 03-05 the hour and the month
    // lose their zero while the minute and the day keep two digits, giving "9:05" and "3/05".
    EXPECT_EQ(LiveCell::startTexts("2016-03-05 09:05:00"), (std::pair<std::string, std::string>{"9:05", "3/05"}));
    EXPECT_EQ(LiveCell::startTexts("2016-12-25 14:30:00"), (std::pair<std::string, std::string>{"14:30", "12/25"}));
    EXPECT_EQ(TQSortCell::tagOf(3), "普通");
    EXPECT_EQ(TQSortCell::tagOf(13), "推广");
}

TEST_F(LegacyRowsTest, NoPictureModeKeepsThePlaceholderOffWifi)
{
    // Guards the no-picture mode: "isHavePicture" only counts off Wi-Fi.
    NSUserDefaults::standardUserDefaults().setObject(true, "isHavePicture");
    struct Case {
        NetworkConditions network;
        bool noPictures;
    } cases[] = {{NetworkConditions::wifi(), false}, {NetworkConditions::cellular(), true}, {NetworkConditions::offline(), true}};
    for (const auto& c : cases) {
        // isNoPictureMode asks the shared monitor, so the network has to be changed before the
        // call. Being offline counts as off Wi-Fi, like cellular.
        NetworkMonitor::shared().simulate(c.network);
        EXPECT_EQ(legacy::isNoPictureMode(), c.noPictures);
    }
    // The network is still the loop's last one, offline, so the false below comes from the setting
    // alone and not from Wi-Fi.
    NSUserDefaults::standardUserDefaults().setObject(false, "isHavePicture");
    EXPECT_FALSE(legacy::isNoPictureMode());
}

// Records the strip's reports in order, so a test can tell how many came and at what moment, not
// just which channel is selected.
class StripListener : public TQColumnViewDelegate {
public:
    void currentSelcect(long index, const std::string& title) override { heard.emplace_back(index, title); }
    std::vector<std::pair<long, std::string>> heard;
};

TEST_F(LegacyRowsTest, TheStripReportsTheSelectionAfterItsSlide)
{
    // Guards the strip: button frames from 12, the delegate told only when the slide ends.
    auto strip = UIView::make<TQColumnView>(CGRect{0, 64, 0, 0});
    auto listener = std::make_shared<StripListener>();
    strip->delegate = listener;
    // Setting the titles also selects the first one and starts its slide. The listener is
    // therefore still empty right after this call and hears index 0 once the slide is over.
    strip->setColumnArray({"头条", "财经", "一个非常非常非常长的频道名字"});
    EXPECT_TRUE(listener->heard.empty());
    // A hundredth of a second past the slide, so that its end has surely been reached when the
    // reports are counted.
    advance(TQColumnView::kSlideDuration + 0.01);
    ASSERT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(listener->heard[0].first, 0);
    auto first = strip->buttonAt(0), second = strip->buttonAt(1), third = strip->buttonAt(2);
    EXPECT_EQ(first->frame().origin.x, 12);
    // Widths follow the titles, so each button's place is computed from the end of the one before
    // it plus a gap of 10.
    EXPECT_EQ(second->frame().origin.x, first->frame().origin.x + first->frame().size.width + 10);
    // The long title would otherwise push its neighbours far away, so its button is held to 116
    // points at most.
    EXPECT_LE(third->frame().size.width, 116);
    EXPECT_TRUE(first->selected());
    // With false as second argument the button becomes selected but the delegate hears nothing, so
    // the count of reports stays at 1.
    strip->setCurrentPage(1, false);
    advance(TQColumnView::kSlideDuration + 0.01);
    EXPECT_TRUE(second->selected());
    EXPECT_EQ(listener->heard.size(), 1u);
    // Only three buttons exist, so page 7 is out of range. It is ignored even though the second
    // argument is true this time.
    strip->setCurrentPage(7, true);
    advance(1);
    EXPECT_EQ(listener->heard.size(), 1u);
    strip->setColumnArray({"体育", "文娱"});
    long buttons = 0;
    // Only buttons are counted, since the scroll view may hold other subviews. Two, not five,
    // shows that a new list replaces the old buttons instead of adding to them.
    for (const auto& view : strip->scrollView->subviews()) buttons += std::dynamic_pointer_cast<UIButton>(view) ? 1 : 0;
    EXPECT_EQ(buttons, 2);
    // Without titles the content is just the 12-point margin at which the first button would
    // start.
    strip->setColumnArray({});
    EXPECT_EQ(strip->scrollView->contentSize().width, 12);
}

// ---- the screen against the scripted transport

class LegacyHomeTest : public LegacyNewsTest {
protected:
    // Installs the standing replies for the calls the home makes, with the channel list chosen by
    // the test. A test may register a call again afterwards, and the later reply then takes the
    // place of the one set here.
    void serve(const Json& channelList)
    {
        transport().on("", "get.nextcolumn.list", Reply::json(envelope(channelList)));
        transport().on("", "get.news.picture", Reply::json(envelope(Json::array({{{"newsid", 9}, {"title", "焦点"}}}))));
        transport().on("", "get.ad.list", Reply::json(envelope(Json::array({{{"imgurl", ""}, {"url", "http://ad.test"}}}))));
        // This one reply answers the top list, every channel and every page alike, always with
        // news 100 to 119. A test that needs different pages scripts them itself.
        transport().on("", "get.news.list", Reply::json(envelope(newsRows(100, 20))));
        // One live for each state that is shown, and one with state 9 that must not turn up in a
        // section.
        transport().on("", "get.live.online",
                       Reply::json(envelope(Json::array({{{"LiveState", 2}, {"LiveName", "直播一"}},
                                                         {{"LiveState", 0}, {"LiveName", "预告一"}},
                                                         {{"LiveState", 4}, {"LiveName", "往期一"}},
                                                         {{"LiveState", 9}, {"LiveName", "不显示"}}}))));
    }

    // Builds the home through the registry, shows it as the root, moves the clock and then lets
    // the replies arrive. On return the strip has its titles and the first channel has its rows,
    // while other channels stay empty until they are visited.
    std::shared_ptr<NewsViewController> open()
    {
        auto home = std::dynamic_pointer_cast<NewsViewController>(ScreenRegistry::make("NewsViewController"));
        showAsRoot(home);
        advance(0.2);
        pump();
        return home;
    }
};

TEST_F(LegacyHomeTest, TheHomeShowsItsChannelsAndTheHeadlinePageWithTopListAndAds)
{
    // Guards the first screen: strip titles, tables per channel, the headline's sections and heights.
    serve(channels({{8, "头条"}, {21, "财经"}, {97, "直播"}}));
    auto home = open();
    EXPECT_EQ(home->titleArray, (std::vector<std::string>{"头条", "财经", "直播"}));
    // The server's list is kept under "NEWS1" as received. It is the earlier list whose count is
    // compared at the next start.
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().objectForKey("NEWS1"), channels({{8, "头条"}, {21, "财经"}, {97, "直播"}}));
    auto table = home->tableAt(0);
    ASSERT_TRUE(table);
    // Section 0 holds the focus pictures, section 1 the top list and section 2 the channel's own
    // news.
    EXPECT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(table->numberOfRowsInSection(1), 20);  // the top list asks the same call here
    EXPECT_EQ(table->numberOfRowsInSection(2), 20);
    EXPECT_FALSE(table->pullTableIsRefreshing());
    EXPECT_EQ(*home->heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 2)), 80);
    EXPECT_EQ(*home->heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(1, 2)), 160);
    EXPECT_EQ(*home->heightForRowAtIndexPath(*table, NSIndexPath{0, 0}), 160);
    // The ad belongs to the second row and takes no row of its own: the section still has 20 rows,
    // and the records after it keep their positions.
    EXPECT_TRUE(std::dynamic_pointer_cast<TQADNewsCell>(home->cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(1, 2))));
    EXPECT_TRUE(home->rowsOf(1).empty());  // channel 1 waits for its first visit
    // The first news request is the top list's, told apart by its place of 101. The channel's own
    // page is asked for after it.
    auto top = paramsOf(transport().requestsNamed("get.news.list").at(0));
    EXPECT_EQ(top["place"], 101);
}

TEST_F(LegacyHomeTest, FurtherPagesAddUnseenNewsAndOnlyAPageWithRecordsMovesTheNumber)
{
    // Guards paging: a repeating page adds nothing, a failed or empty page leaves the number.
    serve(channels({{21, "财经"}}));
    auto home = open();
    ASSERT_EQ(home->rowsOf(0).size(), 20u);
    // The number is the page to ask for next, so it stands at 2 once the first page has arrived.
    EXPECT_EQ(home->pageIndexOf(0), 2);
    // Each step builds on the one before. Page 110 to 124 overlaps 100 to 119 by ten, so five rows
    // are new: 20 + 5 = 25. Page 100 to 104 adds nothing but holds records, so the number still
    // moves from 3 to 4.
    struct Step {
        Reply reply;
        std::size_t rows;
        std::int64_t page;
    } steps[] = {
        {Reply::json(envelope(newsRows(110, 15))), 25, 3},
        {Reply::json(envelope(newsRows(100, 5))), 25, 4},
        {Reply::failure(HttpError::Code::NotConnectedToInternet), 25, 4},
        {Reply::json(envelope(Json::array())), 25, 4},
    };
    for (auto& step : steps) {
        // The scripted reply is used up by the next request, after which the standing one would
        // answer again.
        transport().once("", "get.news.list", step.reply);
        home->loadData(0);
        pump();
        EXPECT_EQ(home->rowsOf(0).size(), step.rows);
        EXPECT_EQ(home->pageIndexOf(0), step.page);
        // The loading mark has to go after a failure and an empty page too, or the table would
        // stay in its loading state.
        EXPECT_FALSE(home->tableAt(0)->pullTableIsLoadingMore());
    }
    auto asked = paramsOf(transport().requestsNamed("get.news.list").back());
    // The step before had failed at page 4, so the last request asks for page 4 again. The channel
    // id travels as text, while the page number and size are numbers.
    EXPECT_EQ(asked["pageIndex"], 4);
    EXPECT_EQ(asked["coulmntype"], "21");
    EXPECT_EQ(asked["pageSize"], 20);
}

TEST_F(LegacyHomeTest, AReplyEndsTheRefreshOfTheChannelThatAsked)
{
    // Guards the reply's table: moving on while a page loads leaves no table spinning.
    serve(channels({{21, "财经"}, {97, "直播"}}));
    auto home = open();
    // Replies are held back so that both channels are loading at the same moment.
    transport().setHolding(true);
    // The mark is set by hand because refershData is called directly here, without the pull that
    // would have set it.
    home->tableAt(0)->setPullTableIsRefreshing(true);
    home->refershData(0);
    // The call the strip makes when its slide ends. It moves the home to channel 1 and starts that
    // channel's first load while channel 0 still waits.
    home->currentSelcect(1, "直播");
    EXPECT_TRUE(home->tableAt(0)->pullTableIsRefreshing());
    EXPECT_TRUE(home->tableAt(1)->pullTableIsRefreshing());
    // Holding is switched off before the release, so a request sent while the held replies are
    // handled is not held in its turn.
    transport().setHolding(false);
    transport().releaseAll();
    pump();
    EXPECT_FALSE(home->tableAt(0)->pullTableIsRefreshing());
    EXPECT_FALSE(home->tableAt(1)->pullTableIsRefreshing());
    // The rows reach channel 0 although channel 1 is on screen by now: a reply belongs to the
    // channel that asked.
    EXPECT_EQ(home->rowsOf(0).size(), 20u);
    EXPECT_EQ(home->currentIndex(), 1);
    EXPECT_EQ(home->live().now.size(), 1u);
    EXPECT_EQ(home->live().will.size(), 1u);
    auto live = home->tableAt(1);
    // The running, announced and past lives fill sections 1 to 3, behind section 0.
    EXPECT_EQ(live->numberOfSections(), 4);
    EXPECT_EQ(*home->heightForHeaderInSection(*live, 3), 30);
    // Running and announced lives show the clock, past ones do not.
    for (long section : {1L, 2L, 3L}) {
        auto cell = std::dynamic_pointer_cast<LiveCell>(home->cellForRowAtIndexPath(*live, NSIndexPath::indexPathForRow(0, section)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->markTimeImg->hidden(), section == 3) << section;
    }
    EXPECT_EQ(*home->heightForHeaderInSection(*live, 1), 30);
    EXPECT_EQ(*home->heightForRowAtIndexPath(*live, NSIndexPath::indexPathForRow(0, 1)), 60 + 10);
}

TEST_F(LegacyHomeTest, OfflineOrAFailedListWithNothingSavedOffersTheReloadView)
{
    // Guards the reload view: its button asks for the channel list again.
    transport().on("", "get.nextcolumn.list", Reply::failure(HttpError::Code::NotConnectedToInternet));
    auto home = open();
    ASSERT_TRUE(home->reloader);
    EXPECT_TRUE(home->reloader->superview());
    EXPECT_TRUE(home->titleArray.empty());
    // The working replies have to replace the failing one before the button is pressed, because
    // the press sends the request at once.
    serve(channels({{21, "财经"}}));
    home->reloader->reloadButtonClicked();
    pump();
    EXPECT_EQ(home->titleArray, (std::vector<std::string>{"财经"}));
    // The view is taken off the screen but the home keeps the object, so the superview is what
    // tells whether it shows.
    EXPECT_FALSE(home->reloader->superview());
}

TEST_F(LegacyHomeTest, AFailedListShowsTheMembersSavedChannels)
{
    // Guards the saved list on failure: "NEWS" is shown, no reload view.
    NSUserDefaults::standardUserDefaults().setObject(channels({{22, "体育"}}), "NEWS");
    // With the call failing there is no server count to compare, so the saved list is used as it
    // stands. It was stored before opening because the home reads it while it loads.
    transport().on("", "get.nextcolumn.list", Reply::failure(HttpError::Code::TimedOut));
    transport().on("", "get.news.list", Reply::json(envelope(newsRows(1, 3))));
    auto home = open();
    EXPECT_EQ(home->titleArray, (std::vector<std::string>{"体育"}));
    // The reload view may never have been made or may merely be off the screen, and both count as
    // not shown.
    EXPECT_FALSE(home->reloader && home->reloader->superview());
}


TEST_F(LegacyHomeTest, TheArrowGivesAGuestTheLoginScreenAndTheMemberTheEditor)
{
    // Guards the arrow: only a signed-in member reaches "我的定制".
    serve(channels({{21, "财经"}}));
    // A plain controller under the login name is enough, since the test only asks for the class
    // name the registry knows it by.
    ScreenRegistry::registerScreen("LoginViewController", [](const Json&) { return UIViewController::make<UIViewController>(); });
    auto home = open();
    auto navigation = home->navigationController();
    home->mustShowAddColumnView(nullptr);
    advance(1);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(ScreenRegistry::classNameOf(navigation->topViewController()), "LoginViewController");
    // Goes back without animation, so the second press starts from the home again.
    navigation->popViewControllerAnimated(false);
    // The home looks at this flag when the arrow is pressed, so signing in takes effect without
    // opening the home again.
    NSUserDefaults::standardUserDefaults().setObject(true, "isLogin");
    home->mustShowAddColumnView(nullptr);
    advance(1);
    EXPECT_EQ(ScreenRegistry::classNameOf(navigation->topViewController()), "TQMyCustomViewController");
}

TEST_F(LegacyHomeTest, TapsOpenTheirTargetsByRowAndMark)
{
    // Guards tap routing: links before marks on news rows, "livemodel" only on the top list.
    serve(channels({{8, "头条"}}));
    Json rows = newsRows(1, 4);
    rows[0]["veer"] = "http://x.test/a";
    rows[1]["articletype"] = 5;
    rows[1]["connectid"] = 710;
    rows[2]["articletype"] = 10;
    rows[3]["veer"] = R"({"type":"livelist"})";
    Json top = newsRows(50, 2, 5);
    top[0]["livemodel"] = 1;
    // Takes the ad away that serve installed, so that row 1 is an ordinary news row and is routed
    // by its mark.
    transport().on("", "get.ad.list", Reply::json(envelope(Json::array())));
    transport().on("", "get.news.list", Reply::json(envelope(rows)));
    std::vector<std::pair<std::string, Json>> opened;
    registerNotingScreens({"RQWebView", "ZhiBoDetailVC", "TQAtlasDetailViewController", "RQLiveViewController",
                           "LivingSportsViewController", "NVRNewsDetailViewController"},
                          opened);
    auto home = open();
    // The one-time reply goes to the first news request of the refresh, which is the top list's.
    // The request for the channel's page follows and gets the standing rows, so sections 1 and 2
    // hold different news.
    transport().once("", "get.news.list", Reply::json(envelope(top)));
    home->refershData(0);
    pump();
    auto table = home->tableAt(0);
    const std::pair<NSIndexPath, std::string> taps[] = {
        {NSIndexPath::indexPathForRow(0, 2), "RQWebView"},
        {NSIndexPath::indexPathForRow(1, 2), "ZhiBoDetailVC"},
        {NSIndexPath::indexPathForRow(2, 2), "TQAtlasDetailViewController"},
        {NSIndexPath::indexPathForRow(3, 2), "RQLiveViewController"},
        {NSIndexPath::indexPathForRow(0, 1), "LivingSportsViewController"},
        {NSIndexPath::indexPathForRow(1, 1), "ZhiBoDetailVC"},
    };
    for (const auto& [path, target] : taps) {
        // Emptied before each tap, so a size of 1 below means that this tap opened exactly one
        // screen.
        opened.clear();
        home->didSelectRowAtIndexPath(*table, path);
        ASSERT_EQ(opened.size(), 1u) << target;
        EXPECT_EQ(opened[0].first, target);
    }
    home->didSelectRowAtIndexPath(*table, NSIndexPath::indexPathForRow(1, 2));
    // The live's id comes from the row's "connectid" and not from its "newsid", and is passed on
    // as text.
    EXPECT_EQ(opened.back().second, (Json{{"pushLiveID", "710"}, {"isSquare", "1"}}));
}

TEST_F(LegacyHomeTest, ARowWhoseJumpNestsTooDeepShowsAndItsTapOpensNothing)
{
    // Guards the depth limit on texts inside a reply: a "veer" of a known type whose JSON nests
    // 40,000 deep (an 80 KB text in a reply 3 deep) was parsed whole and copied once a level on the
    // tap, off the end of the main thread's stack. Read as no value, it opens nothing.
    serve(channels({{8, "头条"}}));
    Json rows = newsRows(1, 2);
    rows[0]["veer"] = R"({"type":"newsdetail","id":1,"x":)" + std::string(40000, '[') + std::string(40000, ']') + "}";
    transport().on("", "get.ad.list", Reply::json(envelope(Json::array())));
    transport().on("", "get.news.list", Reply::json(envelope(rows)));
    std::vector<std::pair<std::string, Json>> opened;
    registerNotingScreens({"NVRNewsDetailViewController", "RQWebView"}, opened);
    auto home = open();
    auto table = home->tableAt(0);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->numberOfRowsInSection(2), 2);
    const auto navigation = home->navigationController();
    for (long row : {0L, 1L}) {
        const NSIndexPath path = NSIndexPath::indexPathForRow(row, 2);
        // Only rows on the screen have a cell to ask for, so the row is scrolled into view and
        // laid out first.
        table->scrollToRowAtIndexPath(path, UITableViewScrollPositionTop, false);
        table->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<TQNewsCell>(table->cellForRowAtIndexPath(path));
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->titleLabel->text(), "新闻" + std::to_string(row + 1));
        // Converts the row's frame to window coordinates, which is what tapAt works in. A real
        // touch is sent so that the whole way from touch to selection is covered, not just the
        // callback.
        const CGRect frame = table->convertRectToView(table->rectForRowAtIndexPath(path), nullptr);
        tapAt(CGPoint{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2});
        pump();
    }
    advance(1);
    // The deep row opened nothing; the plain row after it still opens its news.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "NVRNewsDetailViewController");
    // Id 2 is the plain row's, so the one screen that was opened came from the second tap.
    EXPECT_EQ(opened[0].second["newsDictionary"]["newsid"], 2);
    // The home and the one news screen; the deep row left nothing on the stack.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(LegacyHomeTest, PushedOverAnotherScreenTheHomeHasABackButtonAndAsARootNone)
{
    // Guards the way out: every opener pushes the home with the tab bar hidden.
    serve(channels({{21, "财经"}}));
    auto root = open();
    ASSERT_TRUE(root->navBar);
    // The root may have no back button at all, a hidden one or one not attached to the bar, and
    // each of these counts as none.
    EXPECT_TRUE(!root->navBar->leftBtn || root->navBar->leftBtn->hidden() || !root->navBar->leftBtn->superview());
    auto navigation = root->navigationController();
    navigation->setNavigationBarHidden(true, false);  // as the app's stacks keep it: the screen's own bar shows
    auto pushed = std::dynamic_pointer_cast<NewsViewController>(ScreenRegistry::make("NewsViewController"));
    pushed->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(pushed, false);
    pump();
    advance(1);
    ASSERT_TRUE(pushed->navBar && pushed->navBar->leftBtn);
    auto back = pushed->navBar->leftBtn;
    EXPECT_EQ(back->superview(), pushed->navBar);
    EXPECT_FALSE(back->hidden());
    const CGRect frame = back->convertRectToView(back->bounds(), nullptr);
    // tapAt returns the view that took the touch, so the comparison also shows that nothing lies
    // over the button.
    EXPECT_EQ(tapAt(CGPoint{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2}), back);
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(LegacyHomeTest, MediaItemsWithAPictureUseTheRegisteredPictureRow)
{
    // Guards the media channel's rows: an "http" picture goes to the registry's picture row with
    // its own reuse identifier and takes that row's height; the others stay text rows.
    serve(channels({{6, "订阅"}}));
    const Json withPicture = {{"infoname", "有图的资讯"}, {"indeximg", "http://pic.test/a.jpg"}, {"releasetime", "2026-12-14"}};
    // The picture field is filled here too, but without "http" at its start. The prefix decides,
    // not whether the field is empty.
    const Json without = {{"infoname", "无图的资讯"}, {"indeximg", "pic.test/b.jpg"}, {"releasetime", "2026-12-14"}};
    transport().on("", "get.media.subscribe",
                   Reply::json(envelope(Json::array({{{"name", "塔恩威克发布"}, {"information", {withPicture, without}}}}))));
    std::vector<RowRequest> asked;
    // The function keeps a reference to the local list above, so it must not stay registered after
    // the test ends.
    RowRegistry::registerRow("IsAffairCell", [&asked](UITableView&, const RowRequest& request) {
        asked.push_back(request);
        auto cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, request.identifier);
        // The height of 97 is found nowhere else in this test, so meeting it later shows that the
        // row's height was taken from this cell.
        cell->setFrame(CGRect{0, 0, 320, 97});
        return cell;
    });
    auto home = open();
    auto table = home->tableAt(0);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    home->cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0));
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().identifier, "isAffairCell1");
    EXPECT_EQ(asked.back().record, withPicture);
    EXPECT_EQ(asked.back().options, (Json{{"fill", "refershCell1"}}));
    EXPECT_EQ(*home->heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0)), 97);
    // Emptied so that the check below can show that the second row never reached the registry.
    asked.clear();
    auto text = std::dynamic_pointer_cast<NOPictureCell>(home->cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(1, 0)));
    ASSERT_TRUE(text);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(text->reuseIdentifier(), "isAffairCell");
    EXPECT_EQ(text->titleLab()->text(), "无图的资讯");
    EXPECT_EQ(*home->heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(1, 0)), text->cellHeigh());
    // Drops the row registered above before the list it refers to goes away.
    RowRegistry::reset();
}

TEST_F(LegacyHomeTest, LiveRowsMarkRunningAnnouncedAndPastLivesAsSuch)
{
    // Guards the live sections' marks: "直播中" for today's, "未开始" for announced, "已结束" for past.
    serve(channels({{97, "直播"}}));
    auto home = open();
    auto table = home->tableAt(0);
    ASSERT_TRUE(table);
    // Pairs each section with the name of its mark image; section 0 carries no live rows and is
    // left out.
    const std::pair<long, const char*> marks[] = {{1, "on-live"}, {2, "begin"}, {3, "over"}};
    for (const auto& [section, mark] : marks) {
        auto row = std::dynamic_pointer_cast<LiveCell>(home->cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, section)));
        ASSERT_TRUE(row && row->markTextImg->image()) << section;
        EXPECT_EQ(row->markTextImg->image()->name, mark) << section;
    }
}

TEST_F(LegacyHomeTest, RowHeightsFollowTheChannelKindAndTheScreen)
{
    // Guards the heights per channel kind on a 320- and a 375-point screen.
    for (const auto& profile : {ScreenProfile::phone4(), ScreenProfile::phone47()}) {
        UIScreen::setProfile(profile);
        // The factor from the 320-point layout: 1 on the first phone and 375 / 320 = 1.171875 on
        // the second.
        const CGFloat S = profile.points.width / 320;
        serve(channels({{8, "头条"}, {17, "本地"}, {84, "图集"}}));
        Json rows = newsRows(1, 3);
        rows[2]["articletype"] = 10;
        transport().on("", "get.news.list", Reply::json(envelope(rows)));
        transport().on("", "get.atlas.list", Reply::json(envelope(Json::array({{{"albumTitle", "夜色"}}}))));
        auto home = open();
        // A channel loads on its first visit, so both others are visited before their tables are
        // measured.
        home->currentSelcect(1, "本地");
        pump();
        home->currentSelcect(2, "图集");
        pump();
        auto headline = home->tableAt(0), gallery = home->tableAt(1), albums = home->tableAt(2);
        // Only part of a height grows with the screen. A news row is 60 * S + 20, which is 80 on
        // the first phone and 90.3125 on the second, while the top list, gallery and album rows
        // stay fixed.
        struct Case {
            std::shared_ptr<PullTableView> table;
            NSIndexPath path;
            CGFloat height;
        } cases[] = {
            {headline, NSIndexPath::indexPathForRow(0, 0), 160 * S},
            {headline, NSIndexPath::indexPathForRow(0, 1), 40},
            {headline, NSIndexPath::indexPathForRow(0, 2), 60 * S + 20},
            {headline, NSIndexPath::indexPathForRow(1, 2), 60 * S + 100},
            {headline, NSIndexPath::indexPathForRow(2, 2), 80 * S + 35},
            {gallery, NSIndexPath::indexPathForRow(0, 1), 200},
            {albums, NSIndexPath::indexPathForRow(0, 0), 180},
        };
        for (const auto& c : cases)
            EXPECT_DOUBLE_EQ(*home->heightForRowAtIndexPath(*c.table, c.path), c.height)
                << profile.points.width << " " << c.path.section << "/" << c.path.row;
        EXPECT_EQ(gallery->numberOfRowsInSection(0), 0);  // the gallery list asks for no focus pictures
        EXPECT_EQ(albums->numberOfSections(), 1);
        // Each round opens a new home, so the registry is emptied and filled again to give the
        // next round the same start.
        ScreenRegistry::reset();
        news::registerNewsScreens();
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
