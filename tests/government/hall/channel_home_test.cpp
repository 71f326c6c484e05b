/*
 * Runs the three-page hall tab and the page of a single official against a scripted transport,
 * checking requests, paging, failures, guest handling and navigation. The fixture gives each list
 * a standing reply, which a test can override for one request or replace before the tab is shown.
 * Showing the tab and pumping the loop completes the first load; after that tests call handlers or
 * tap controls and pump again before they look at the result. Screens opened through the screen
 * blocks are recorded instead of built, while the official's page is really pushed and is found on
 * the navigation stack.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "api/requests/api_request_layer.hpp"
#include "foundation/screens/screen_blocks.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "government/hall/cells/institution_rows.hpp"
#include "government/hall/channel_home_view_controller.hpp"
#include "government/hall/ding_yue_view_controller.hpp"
#include "government/hall/rq_governor_detail_vc.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/touch.hpp"
#include "ui-kit/lists/load_state_views.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

Json page(const Json& records) { return {{"data", records}, {"verification", 1}}; }

// Builds rows whose ids are texts running from first to first + count - 1, stored under the key
// the list in question uses. For example ("id", 20, 2) gives "20" and "21". The extra fields are
// copied first, so the id, title and name written afterwards win over an extra of the same name.
Json numbered(const char* key, int first, int count, Json extra = Json::object())
{
    Json rows = Json::array();
    for (int i = first; i < first + count; ++i) {
        Json row = extra;
        row[key] = std::to_string(i);
        row["title"] = "标题" + std::to_string(i);
        row["name"] = "机构" + std::to_string(i);
        rows.push_back(row);
    }
    return page(rows);
}

// Each official carries exactly one news entry, always with infoid 101, so row 0 of any official's
// section leads to the same news.
Json officials(int first, int count)
{
    Json rows = Json::array();
    for (int i = first; i < first + count; ++i)
        rows.push_back({{"governorid", std::to_string(i)},
                        {"governorname", "官员" + std::to_string(i)},
                        {"details", "简介"},
                        {"infolist", {{{"title", "新闻"}, {"infoid", 101}}}}});
    return page(rows);
}

// The cid is a number here, counting from 1, while the directory request sends it as text. The
// class in row 2 therefore has cid 3 and is asked for as "3".
Json classes(int count)
{
    Json rows = Json::array();
    for (int i = 1; i <= count; ++i) rows.push_back({{"cid", i}, {"classname", "类" + std::to_string(i)}});
    return page(rows);
}

class ChannelHomeTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        api::registerRequestLayer();
        resetToasts();
        // Each name gets a recorder that returns a blank controller, so an open can complete
        // without the real screen. The lambda holds this fixture, which is why the registry is
        // reset in TearDown.
        for (const char* name : {"LoginViewController", "DetailChannelViewController", "TopDetailTabViewController",
                                 "OfficialReplyDetailViewController", "RQAffairOrderVC", "AskQuestionViewController",
                                 "ReplyProgressViewController", "DOVuzaDetailViewController"})
            ScreenBlocks::registerScreen(
                name, [this, name = std::string(name)](const Json& arguments, const ScreenBlocks::Blocks& blocks) {
                    opened.push_back({name, arguments, blocks});
                    return UIViewController::make<UIViewController>();
                });
        // These replies answer every request of their method whatever page it asks for, unless a
        // one-time reply is queued. A second page of officials would thus bring officials 1 to 10
        // again, and tests that count rows rely on that.
        transport().on("", "get.institutions.governorlist", Reply::json(officials(1, 10)));
        transport().on("", "get.institutions.infolist", Reply::json(numbered("infoid", 1, 2, {{"indeximg", ""}})));
        transport().on("", "get.institutions.list", Reply::json(numbered("id", 1, 3)));
        transport().on("", "get.institutions.questionlist", Reply::json(numbered("questionid", 1, 20)));
        transport().on("", "get.institutions.classlist", Reply::json(classes(3)));
        transport().on("", "get.institutions.subscribe", Reply::json(numbered("id", 7, 1)));
    }
    void TearDown() override
    {
        // Must run while the fixture still exists, because the registered recorders point to it.
        // The screen profile is global too and would otherwise carry a changed size into the next
        // test.
        ScreenRegistry::reset();
        UIScreen::setProfile(ScreenProfile::phone4());
        ApiUiTest::TearDown();
    }

    // Writes the login flag and the member's record to the user defaults. Requests sent afterwards
    // carry userid "58" where a guest's carry an empty text.
    static void signIn()
    {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.setObject(true, "isLogin");
        defaults.setObject(Json{{"userid", "58"}}, "infoDic");
    }

    std::shared_ptr<ChannelHomeViewController> showHome()
    {
        auto home = UIViewController::make<ChannelHomeViewController>();
        nav = UINavigationController::withRootViewController(home);
        window->setRootViewController(nav);
        // Asking for the view is what loads it and sends the first requests; the pump then
        // delivers the replies. Anything meant to affect the first load, such as replies, network
        // state, screen profile or holding, has to be set before this helper is called.
        home->view();
        pump();
        return home;
    }

    // The blocks are kept whole, not just counted, so that a test can run the one handed to a
    // screen as that screen would.
    struct Opened {
        std::string className;
        Json arguments;
        ScreenBlocks::Blocks blocks;
    };
    std::vector<Opened> opened;
    std::shared_ptr<UINavigationController> nav;
};

TEST_F(ChannelHomeTest, TheFirstLoadAsksEachListWithItsParameters)
{
    // Guards what the server is told: numbers stay numbers, texts texts, and the picture size of
    // the hot institutions follows the screen.
    struct Case {
        ScreenProfile profile;
        const char* size;
    } cases[] = {{ScreenProfile::phone4(), "100"}, {ScreenProfile::phone47(), "117"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // The profile has to be in place before the tab is built, since the picture size is worked
        // out from it. The record is cleared as well, so the counts below cover one load and not
        // both.
        UIScreen::setProfile(c.profile);
        transport().clearRecord();
        auto home = showHome();
        struct Call {
            const char* method;
            Json parameters;
        } calls[] = {
            {"get.institutions.governorlist",
             {{"pageIndex", 1}, {"pageSize", "10"}, {"picwidth", "120"}, {"picheight", "120"}}},
            {"get.institutions.infolist", {{"isrecommend", "1"}, {"picheight", "80"}, {"picwidth", "160"}}},
            {"get.institutions.questionlist",
             {{"isrecommend", "1"},
              {"institutionid", ""},
              {"userid", ""},
              {"ischecked", "1"},
              {"pageIndex", 1},
              {"pageSize", "20"}}},
        };
        for (const auto& call : calls) {
            auto sent = sentParameters(transport(), call.method);
            // Stops before back() is called on an empty list.
            ASSERT_FALSE(sent.empty()) << call.method;
            EXPECT_EQ(sent.back(), call.parameters) << call.method;
        }
        EXPECT_EQ(transport().requestsNamed("get.institutions.classlist").size(), 1u);
        // One method serves two lists. The hot institutions are asked for straight away, while the
        // directory waits for the class list, because it needs the first class's cid; hence the
        // order of the two entries.
        auto lists = sentParameters(transport(), "get.institutions.list");
        ASSERT_EQ(lists.size(), 2u);
        EXPECT_EQ(lists[0], (Json{{"userid", ""}, {"ishot", "1"}, {"picheight", c.size}, {"picwidth", c.size}}));
        EXPECT_EQ(lists[1], (Json{{"userid", ""},
                                  {"cid", "1"},
                                  {"pageIndex", "1"},
                                  {"pageSize", "20"},
                                  {"picwidth", "160"},
                                  {"picheight", "160"}}));
        EXPECT_TRUE(sentParameters(transport(), "get.institutions.subscribe").empty());  // a guest
        EXPECT_EQ(home->govermentArray.size(), 10u);
        EXPECT_EQ(home->tabbotArray.size(), 20u);
        EXPECT_EQ(home->rightDatas.size(), 3u);
        // The directory's next page goes as a number.
        home->loadMoreRightTable();
        pump();
        // Compared as a JSON number: a text "2" would not be equal, although the first page is
        // sent as the text "1".
        EXPECT_EQ(sentParameters(transport(), "get.institutions.list").back()["pageIndex"], 2);
    }
}

TEST_F(ChannelHomeTest, TheHallAsksOnlyForThePicturesOfTheRowsItShows)
{
    // Guards the hall's downloads: measuring a row used to fill it, and filling it asked for its
    // picture, then the next row's in its place, so every row's picture was sent for on each list
    // that came in and dropped again.
    Json news = numbered("infoid", 1, 12);
    // Every row gets an address of its own, so a request can be traced to the row that caused it.
    // The shared "hall-" part separates these pictures from those of other lists.
    for (std::size_t i = 0; i < news["data"].size(); ++i)
        news["data"][i]["indeximg"] = "http://pictures.test/hall-" + std::to_string(i) + ".jpg";
    transport().on("", "get.institutions.infolist", Reply::json(news));
    // The manager is shared across tests, so requests from earlier ones have to be dropped first.
    WebImageManager::shared().clearRecord();
    auto home = showHome();
    // Without a layout pass the table may not yet have settled which rows are visible.
    home->hallTable->layoutIfNeeded();
    std::set<std::string> shown;
    // Only section 0 holds the news; the other sections' rows have no entry in this list.
    for (const auto& path : home->hallTable->indexPathsForVisibleRows())
        if (path.section == 0) shown.insert(news["data"][static_cast<std::size_t>(path.row)]["indeximg"].get<std::string>());
    ASSERT_FALSE(shown.empty());
    // At least one news row must stay off screen, otherwise asking for all twelve pictures would
    // pass too.
    ASSERT_LT(shown.size(), 12u);
    const auto asked = WebImageManager::shared().requestedURLs();
    // First direction: no news picture outside the visible rows was asked for. Addresses without
    // "hall-" belong to something else and are let through. The next loop checks the other
    // direction, that no visible row was left without its request.
    for (const auto& url : asked) EXPECT_TRUE(shown.count(url) || url.find("hall-") == std::string::npos) << url;
    for (const auto& url : shown) EXPECT_NE(std::find(asked.begin(), asked.end(), url), asked.end()) << url;
}

TEST_F(ChannelHomeTest, EachListPagesOnItsOwnAndAFailedPageIsAskedAgain)
{
    auto home = showHome();
    transport().clearRecord();
    struct Step {
        const char* name;
        long tag;
        const char* method;
        // With no reply given, the standing one from SetUp answers.
        std::optional<Reply> reply;
        // The number moves on only after a usable reply. Page 3 of the questions is asked for
        // three times: a timeout and a reply without a data array leave the number alone, whereas
        // an empty array counts as a page, so 4 comes next. The officials' steps in between show
        // that the two numbers are separate.
        int askedPage;
    } steps[] = {
        {"officials page 2", ChannelHomeViewController::kOfficialsTag, "get.institutions.governorlist",
         Reply::json(officials(11, 10)), 2},
        {"questions page 2", ChannelHomeViewController::kHallTag, "get.institutions.questionlist", std::nullopt, 2},
        {"questions page 3 fails", ChannelHomeViewController::kHallTag, "get.institutions.questionlist",
         Reply::failure(HttpError::TimedOut), 3},
        {"questions page 3 again, rejected", ChannelHomeViewController::kHallTag, "get.institutions.questionlist",
         Reply::json({{"data", "none"}}), 3},
        {"questions page 3 again", ChannelHomeViewController::kHallTag, "get.institutions.questionlist",
         Reply::json(page(Json::array())), 3},
        {"questions page 4", ChannelHomeViewController::kHallTag, "get.institutions.questionlist", std::nullopt, 4},
        {"officials page 3", ChannelHomeViewController::kOfficialsTag, "get.institutions.governorlist", std::nullopt,
         3},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Queued before the load, because the request takes its reply from what is already there.
        if (step.reply) transport().once("", step.method, *step.reply);
        home->loadMoreAction(step.tag);
        pump();
        EXPECT_EQ(sentParameters(transport(), step.method).back()["pageIndex"], step.askedPage);
    }
    // Officials: 10 from the first load, 10 from page 2 and 10 from page 3. Questions: 20, then
    // 20, 0 and 20, as the failed tries add nothing. The standing replies repeat ids already
    // listed, so the totals also show that rows are appended without dropping duplicates.
    EXPECT_EQ(home->govermentArray.size(), 30u);
    EXPECT_EQ(home->tabbotArray.size(), 60u);
    // A pull of the hall starts the questions again and leaves the officials' number alone.
    home->refreshAction(ChannelHomeViewController::kHallTag);
    pump();
    EXPECT_EQ(sentParameters(transport(), "get.institutions.questionlist").back()["pageIndex"], 1);
    // The first page replaces the 60 rows instead of being added to them.
    EXPECT_EQ(home->tabbotArray.size(), 20u);
    EXPECT_EQ(home->pageIndex.page, 3);
}

TEST_F(ChannelHomeTest, FailedListsToastKeepTheirRowsAndStopThePulls)
{
    auto home = showHome();
    struct Case {
        const char* method;
        long tag;
        // A pointer to member, so that the table can be named here and looked up on the page when
        // the case runs.
        std::shared_ptr<UITableView> ChannelHomeViewController::*table;
        Reply reply;
        bool toasts;
    } cases[] = {
        // The questions read the reply without the error: a reply without a "data" array fails.
        {"get.institutions.questionlist", ChannelHomeViewController::kHallTag, &ChannelHomeViewController::hallTable,
         Reply::json({{"data", "none"}}), true},
        {"get.institutions.list", ChannelHomeViewController::kHallTag, &ChannelHomeViewController::hallTable,
         Reply::failure(HttpError::TimedOut), true},
        {"get.institutions.classlist", ChannelHomeViewController::kClassTag, &ChannelHomeViewController::leftTabView,
         Reply::failure(HttpError::TimedOut), true},
        {"get.institutions.governorlist", ChannelHomeViewController::kOfficialsTag,
         &ChannelHomeViewController::officialsTable, Reply::failure(HttpError::TimedOut), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        resetToasts();
        auto table = (*home).*c.table;
        // Only this one method fails; whatever else the pull asks for gets its standing reply. The
        // toast check below therefore expects exactly one text, not one for each list.
        transport().once("", c.method, c.reply);
        table->refreshHeader()->beginRefreshing();
        pump();
        // Both ends must stop although only the header was pulled; a spinner left running would
        // look like a load that never finishes.
        EXPECT_FALSE(table->refreshHeader()->isRefreshing());
        EXPECT_FALSE(table->refreshFooter()->isRefreshing());
        EXPECT_EQ(toastTexts(), c.toasts ? std::vector<std::string>{"数据请求失败"} : std::vector<std::string>{});
        if (c.toasts) {
            EXPECT_EQ(toastLog().back().duration, 0.6);
        }
    }
    EXPECT_EQ(home->tabbotArray.size(), 20u);
    // The classes and officials were pulled once each, and that pull failed, so these counts are
    // the rows of the first load still in place.
    EXPECT_EQ(home->leftDatas.size(), 3u);
    EXPECT_EQ(home->govermentArray.size(), 10u);
}

TEST_F(ChannelHomeTest, OfflineEachEmptyPageSaysSoAndTheReloadBringsItBack)
{
    // Guards the tab opened without network: no blank grey page; each page says so, and the
    // reload's button, tapped once the network is back, fills the pages and takes the views away.
    transport().setNetworkAvailable(false);
    auto home = showHome();
    for (long page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        // Indexed by page, 0 to 2. An entry is set only while its page shows the reload view.
        auto reloader = home->reloaders[static_cast<std::size_t>(page)];
        ASSERT_TRUE(reloader && reloader->superview());
        EXPECT_EQ(reloader->lb()->text(), "网络不太顺畅喔~");
    }
    // The tap needs the button to have its place on the screen, which the layout pass gives it.
    home->bgScrollerView->layoutIfNeeded();
    transport().setNetworkAvailable(true);
    // Tapping the first page's button alone has to fill all three pages.
    tapView(home->reloaders[0]->bt());
    pump();
    EXPECT_EQ(home->govermentArray.size(), 10u);
    EXPECT_EQ(home->tabbotArray.size(), 20u);
    EXPECT_EQ(home->leftDatas.size(), 3u);
    // The pointers themselves are cleared, so it is not enough for a view to leave its parent.
    for (const auto& reloader : home->reloaders) EXPECT_FALSE(reloader);
}

TEST_F(ChannelHomeTest, TheHallsLastQuestionScrollsClearOfTheFloatingButtons)
{
    // Guards the rows' state tags: scrolled as far as it goes, the hall's last row lies above the
    // floating ask and progress buttons.
    auto home = showHome();
    // Tag 301 is the middle column, the hall. The tap starts an animated scroll, so the clock is
    // moved on a second before anything is measured.
    tapView(home->columnView->viewWithTag(301));
    advance(1.0);
    pump();
    auto hall = home->hallTable;
    hall->layoutIfNeeded();
    // The furthest resting offset: content height plus bottom inset, less the visible height. The
    // inset is what can lift the last row above the buttons, so leaving it out would stop the
    // scroll too early.
    const CGFloat end = hall->contentSize().height + hall->contentInset().bottom - hall->bounds().size.height;
    hall->setContentOffset(CGPointMake(0, end));
    // The rows for the new offset exist only after another layout pass; without it the last cell
    // could be missing.
    hall->layoutIfNeeded();
    // Section 2 of the hall holds the questions.
    const long last = home->numberOfRowsInSection(*hall, 2) - 1;
    auto cell = hall->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(last, 2));
    ASSERT_TRUE(cell && cell->superview());
    // A null target view converts to window coordinates. The row scrolls with the table and the
    // buttons float outside it, so their frames can be compared only in a common system.
    const CGRect row = cell->convertRectToView(cell->bounds(), nullptr);
    // Hidden buttons would make the overlap check below meaningless.
    ASSERT_FALSE(home->askButton->hidden());
    for (const auto& button : {home->askButton, home->progressButton})
        EXPECT_FALSE(CGRectIntersectsRect(row, button->convertRectToView(button->bounds(), nullptr)));
}

TEST_F(ChannelHomeTest, ThePagerMovesTheUnderlineAndShowsTheButtonsOnTheHallAtRest)
{
    auto home = showHome();
    auto& pager = *home->bgScrollerView;
    // A page is 320 wide and the line travels a third of the pager's offset, starting at 40/3: at
    // 160 it stands at 13.33 + 53.33 = 66.67. The selected column counts whole pages passed and
    // does not round: 500 / 320 is 1.56 and still gives 301, and only 640 reaches 302.
    struct Case {
        CGFloat offset;
        CGFloat lineX;
        long selected;
    } cases[] = {{0, 40.0 / 3, 300},
                 {160, 40.0 / 3 + 160.0 / 3, 300},
                 {320, 40.0 / 3 + 320.0 / 3, 301},
                 {500, 40.0 / 3 + 500.0 / 3, 301},
                 {640, 40.0 / 3 + 640.0 / 3, 302}};
    for (const auto& c : cases) {
        pager.setContentOffset(CGPointMake(c.offset, 0));
        EXPECT_NEAR(home->columnView->lineLabel->frame().origin.x, c.lineX, 0.01) << c.offset;
        EXPECT_EQ(home->columnView->selectedBtn->tag, c.selected) << c.offset;
        // Moving the offset alone never shows the buttons, not even at 320, where the hall fills
        // the screen. They wait for the scroll to end.
        EXPECT_TRUE(home->askButton->hidden());
    }
    pager.setContentOffset(CGPointMake(320, 0));
    // Called by hand, since setting the offset does not count as a finished drag. This call
    // settles the current page and brings the buttons back.
    home->scrollViewDidEndDecelerating(pager);
    EXPECT_EQ(home->currentPage, 1);
    EXPECT_FALSE(home->askButton->hidden());
    EXPECT_FALSE(home->progressButton->hidden());
    // The pager rests on 301 here, so starting with 302 makes each click a real move of one page.
    // The offset follows from the tag: 302 gives 320 * 2 = 640.
    for (long tag : {302L, 301L, 300L}) {
        home->clickSubButton(*home->columnView,
                             std::dynamic_pointer_cast<UIButton>(home->columnView->viewWithTag(tag)));
        // Lets the scroll animation run out; before that the offset lies somewhere between two
        // pages.
        loop().advance(1.0);
        EXPECT_EQ(pager.contentOffset().x, 320 * (tag - 300));
        EXPECT_EQ(home->askButton->hidden(), tag != 301);
    }
}

TEST_F(ChannelHomeTest, GuestsAreSentToLoginAndLoginFetchesOnlyTheSubscriptions)
{
    auto home = showHome();
    struct Case {
        const char* name;
        std::function<void()> tap;
    } cases[] = {{"ask", [&] { home->askQuestion(); }},
                 {"progress", [&] { home->replyProgress(); }},
                 {"strip", [&] { home->dingyue(); }},
                 {"subscribe", [&] {
                      // The row must be laid out before the table can return its cell.
                      home->rightTabView->layoutIfNeeded();
                      auto row = std::dynamic_pointer_cast<RightCell>(
                          home->rightTabView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
                      // This assertion leaves only the lambda. The count of opened screens checked
                      // after the tap then ends the test, as nothing was opened.
                      ASSERT_TRUE(row);
                      row->buton->sendActionsForControlEvents(UIControlEventTouchUpInside);
                  }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        transport().clearRecord();
        c.tap();
        pump();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].className, "LoginViewController");
        // The guest check comes before any request, so the server hears nothing.
        EXPECT_TRUE(transport().requests().empty());
    }
    signIn();
    // The login screen from the registry gets no blocks; the tab's own block is what login runs.
    home->getInstitutionsSubscibe();
    pump();
    EXPECT_EQ(sentParameters(transport(), "get.institutions.subscribe").back(),
              (Json{{"picheight", "160"}, {"picwidth", "200"}, {"userid", "58"}}));
    // The record was last cleared before the final guest tap, which sent nothing, so this single
    // request is the subscriptions' and no other list was reloaded.
    EXPECT_EQ(transport().requests().size(), 1u);
    opened.clear();
    home->askQuestion();
    home->replyProgress();
    home->dingyueNew();
    pump();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].className, "AskQuestionViewController");
    EXPECT_TRUE(opened[0].blocks.count("block"));
    EXPECT_EQ(opened[1].className, "ReplyProgressViewController");
    EXPECT_EQ(opened[2].className, "RQAffairOrderVC");
    // The form's block reloads the whole tab.
    transport().clearRecord();
    // Runs the block as the question form would once it is done. The directory's method is missing
    // from the list below because a full load sends it twice, for the hot institutions and for a
    // class.
    opened[0].blocks["block"](Json());
    pump();
    for (const char* method :
         {"get.institutions.governorlist", "get.institutions.infolist", "get.institutions.questionlist",
          "get.institutions.classlist", "get.institutions.subscribe"})
        EXPECT_EQ(transport().requestsNamed(method).size(), 1u) << method;
}

TEST_F(ChannelHomeTest, TheDirectoryPageListsTheChosenClassAndSubscribes)
{
    auto home = showHome();
    // A reply for a class the member has left is dropped.
    transport().once("", "get.institutions.list", Reply::json(numbered("id", 20, 2)));
    // One-time replies are used in the order they were queued: ids 20 and 21 go to the class
    // chosen first, id 30 to the one chosen second.
    transport().once("", "get.institutions.list", Reply::json(numbered("id", 30, 1)));
    // Holds replies back, so that both classes are chosen before either answer arrives.
    transport().setHolding(true);
    home->didSelectRowAtIndexPath(*home->leftTabView, NSIndexPath::indexPathForRow(1, 0));
    home->didSelectRowAtIndexPath(*home->leftTabView, NSIndexPath::indexPathForRow(2, 0));
    // Lets only the older request answer. Its class is no longer selected, so the three rows of
    // the first load must stay.
    transport().release(0);
    pump();
    EXPECT_EQ(home->rightDatas.size(), 3u);  // the second class's reply came too late
    transport().releaseAll();
    pump();
    transport().setHolding(false);
    EXPECT_EQ(home->selectedCellIndex, 2);
    ASSERT_EQ(home->rightDatas.size(), 1u);
    EXPECT_EQ(home->rightDatas[0]["id"], "30");

    // As a guest, the subscribe button would lead to the login screen instead of sending a
    // request.
    signIn();
    // The type sent is the opposite of the row's isorder: 1 sends "0" to cancel, 0 sends "1" to
    // subscribe. When the reply has a record, its msg becomes the toast even if its state is 0; a
    // reply without a data array gives the general failure text.
    struct Case {
        Json isorder;
        const char* type;
        Json reply;
        const char* toast;
    } cases[] = {{1, "0", page(Json::array({{{"state", 1}, {"msg", "已取消订阅"}}})), "已取消订阅"},
                 {0, "1", page(Json::array({{{"state", 0}, {"msg", "订阅失败"}}})), "订阅失败"},
                 {0, "1", Json{{"data", "none"}}, "数据请求失败"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        resetToasts();
        transport().clearRecord();
        // Set anew for each case, because the reload after an answered request replaces the rows
        // with the standing list.
        home->rightDatas = Json::array({{{"id", "30"}, {"name", "市公安局"}, {"isorder", c.isorder}}});
        home->rightTabView->reloadData();
        home->rightTabView->layoutIfNeeded();
        transport().once("", "set.institutions.memberorder", Reply::json(c.reply));
        auto row = std::dynamic_pointer_cast<RightCell>(
            home->rightTabView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        ASSERT_TRUE(row);
        row->buton->sendActionsForControlEvents(UIControlEventTouchUpInside);
        pump();
        EXPECT_EQ(sentParameters(transport(), "set.institutions.memberorder").back(),
                  (Json{{"userid", "58"}, {"institutionid", "30"}, {"type", c.type}}));
        EXPECT_EQ(toastTexts(), std::vector<std::string>{c.toast});
        const auto reloads = sentParameters(transport(), "get.institutions.list");
        // Any answered request reloads the directory once, including the one that reports a failed
        // subscription. The class is still the one in row 2, whose cid is 3. An unreadable reply
        // reloads nothing.
        if (std::string(c.toast) != "数据请求失败") {
            ASSERT_EQ(reloads.size(), 1u);
            EXPECT_EQ(reloads[0]["cid"], "3");
        } else {
            EXPECT_TRUE(reloads.empty());
        }
    }
}

TEST_F(ChannelHomeTest, AnEmptyClassListListsNothingAndAPullUpSendsNothing)
{
    // Replaces the standing reply of SetUp and so has to come before the tab is shown.
    transport().on("", "get.institutions.classlist", Reply::json(page(Json::array())));
    auto home = showHome();
    EXPECT_TRUE(sentParameters(transport(), "get.institutions.list").size() == 1u);  // the hot ones only
    EXPECT_TRUE(home->rightDatas.empty());
    transport().clearRecord();
    // Without a class there is no cid to ask with, so the pull must end itself; no reply will come
    // to stop the footer.
    home->rightTabView->refreshFooter()->beginRefreshing();
    pump();
    EXPECT_TRUE(transport().requests().empty());
    EXPECT_FALSE(home->rightTabView->refreshFooter()->isRefreshing());
}

TEST_F(ChannelHomeTest, HeadersAndRowsOfTheOfficialsOpenTheirScreens)
{
    auto home = showHome();
    home->officialsTable->layoutIfNeeded();
    auto header =
        std::dynamic_pointer_cast<RQGoverOfficalHeader>(home->viewForHeaderInSection(*home->officialsTable, 1));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->section, 1);
    // Two ways into the same official: the button for more news opens the page on type 1, the rest
    // of the header on type 0. Both are pushed, so the stack holds the tab followed by the two
    // pages in that order.
    home->clickBtn(*header, header->moreNews);
    home->clickExceptMoreBtnHeader(*header);
    pump();
    auto stack = nav->viewControllers();
    ASSERT_EQ(stack.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        auto official = std::dynamic_pointer_cast<RQGovernorDetailVC>(stack[i]);
        ASSERT_TRUE(official);
        // Section 1 belongs to the second official, index 1 of the list.
        EXPECT_EQ(official->officalModel, home->govermentArray[1]);
        EXPECT_EQ(official->selectedType, i == 1 ? 1 : 0);
        EXPECT_TRUE(official->hidesBottomBarWhenPushed);
    }
    home->didSelectRowAtIndexPath(*home->officialsTable, NSIndexPath::indexPathForRow(0, 0));
    pump();
    // The official's pages were pushed directly and left no record, so the news row accounts for
    // the single entry.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].className, "DOVuzaDetailViewController");
    EXPECT_EQ(opened[0].arguments, (Json{{"newsId", 101}}));
}

// Adds the page of one official to the tab's fixture, keeping its recorders and standing replies.
// The detail method has no standing reply, so each test queues its own.
class OfficialPageTest : public ChannelHomeTest {
protected:
    std::shared_ptr<RQGovernorDetailVC> showOfficial(long type)
    {
        auto official = UIViewController::make<RQGovernorDetailVC>();
        official->officalModel = RQGoverOfficalModel::fromDictionary(
            {{"governorid", "100"}, {"governorname", "王建国"}, {"details", "简介"}});
        // Model and type are set before the view loads, because the first request is built from
        // them. There is no pump here, which leaves the caller to decide when replies arrive.
        official->selectedType = type;
        nav = UINavigationController::withRootViewController(official);
        window->setRootViewController(nav);
        official->view();
        return official;
    }
    // The rows sit one level deeper than in the other lists: data holds a single official, whose
    // infolist has the entries. Their ids are texts from "101" upwards.
    static Json entries(int count)
    {
        Json rows = Json::array();
        for (int i = 0; i < count; ++i)
            rows.push_back({{"infoid", std::to_string(101 + i)},
                            {"title", "新闻"},
                            {"year", "2020"},
                            {"month", "1"},
                            {"positions", "职务"}});
        return page(Json::array({{{"governorid", "100"}, {"infolist", rows}}}));
    }
};

TEST_F(OfficialPageTest, ListsLoadWhenFirstShownAndALateReplyFillsItsOwnList)
{
    transport().once("", "get.institutions.governordetail", Reply::json(entries(3)));
    transport().once("", "get.institutions.governordetail", Reply::json(entries(2)));
    // Set before the page is shown, so that the news request is still open when the list is
    // switched.
    transport().setHolding(true);
    auto official = showOfficial(1);
    pump();
    EXPECT_TRUE(official->headerView->relatNews->selected());
    auto asked = sentParameters(transport(), "get.institutions.governordetail");
    // Only the list on screen is loaded; the résumé is not asked for until it is chosen. The
    // option in the request is the selected type.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (Json{{"governorid", "100"},
                              {"option", 1},
                              {"pageIndex", 1},
                              {"pageSize", 10},
                              {"picwidth", "120"},
                              {"picheight", "120"}}));
    // Switched to the résumé before the news came.
    official->clickBtn(*official->headerView, official->headerView->resumeBtn);
    pump();
    asked = sentParameters(transport(), "get.institutions.governordetail");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1]["option"], 0);
    // The news arrive while the résumé is showing. They must go to the list that asked for them,
    // so the news end with 3 entries and the table still counts the résumé's 2.
    transport().release(0);  // the news
    pump();
    transport().releaseAll();
    pump();
    transport().setHolding(false);
    EXPECT_EQ(official->news.size(), 3u);
    EXPECT_EQ(official->resumes.size(), 2u);
    EXPECT_EQ(official->numberOfRowsInSection(*official->myTableView, 0), 2);
    // Back to a list that holds entries: nothing is sent.
    transport().clearRecord();
    official->clickBtn(*official->headerView, official->headerView->relatNews);
    pump();
    EXPECT_TRUE(transport().requests().empty());
    EXPECT_EQ(official->numberOfRowsInSection(*official->myTableView, 0), 3);
    // Each list pages on its own; a failed page is asked again.
    transport().once("", "get.institutions.governordetail", Reply::failure(HttpError::TimedOut));
    // The first of the two loads times out, so the second has to ask for page 2 again instead of
    // skipping to 3. The résumé's own number stays at 1 throughout.
    official->loadData();
    pump();
    official->loadData();
    pump();
    asked = sentParameters(transport(), "get.institutions.governordetail");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0]["pageIndex"], 2);
    EXPECT_EQ(asked[1]["pageIndex"], 2);
    EXPECT_EQ(official->pageIndex[RQGovernorDetailVC::kResume].page, 1);
    official->didSelectRowAtIndexPath(*official->myTableView, NSIndexPath::indexPathForRow(1, 0));
    pump();
    ASSERT_FALSE(opened.empty());
    // Row 1 of the news has the id text "102", which is passed on as a number.
    EXPECT_EQ(opened.back().arguments, (Json{{"newsId", 102}}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
