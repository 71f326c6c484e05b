// The searches of the interaction channel: replies that come back out of order, the keyword
// panel's height, and the topic search's picking mode on deep and shallow stacks.
#include <gtest/gtest.h>

#include "community/interaction/interaction_searches.hpp"
#include "community/interaction/interaction_vc.hpp"
#include "community/interaction/topic_detail_vc.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/interaction/interaction_screen_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Ids restart at 1 on each call, so rows of different replies can share an id: "地摊" and "地铁三号线"
// below are both 1. The tests therefore tell results apart by title or by row count.
Json topicReply(std::initializer_list<const char*> titles)
{
    Json rows = Json::array();
    int id = 1;
    for (const char* title : titles) rows.push_back({{"id", id++}, {"title", title}});
    return {{"verification", 1}, {"data", rows}};
}

class InteractionSearchTest : public InteractionScreenTest {};

TEST_F(InteractionSearchTest, OnlyTheLatestSearchsReplyIsShown)
{
    // Guards the numbering of searches: the reply of "地" arriving after that of "地铁" must not
    // replace the newer result.
    transport().on("", "get.interact.topiclist", Reply::json(topicReply({"推荐"})));
    auto search = push(UIViewController::make<HotTopicListSeacherVC>());
    // Holding starts only once the screen is up, so that the held replies counted and released
    // below are those of the two searches.
    transport().setHolding(true);
    // A reply given with once() serves a single call, so it must be scripted just before the
    // search it belongs to. This one has three rows and the next has one, which makes a stale
    // result visible by its size alone.
    transport().once("", "get.interact.topiclist", Reply::json(topicReply({"地摊", "地铁", "地标"})));
    search->textField->setText("地");
    search->textFieldDidChange();
    transport().once("", "get.interact.topiclist", Reply::json(topicReply({"地铁三号线"})));
    search->textField->setText("地铁");
    search->textFieldDidChange();
    pump();
    // An ASSERT, because the releases below pick held replies by position: 0 is the search for
    // "地", 1 the search for "地铁".
    ASSERT_EQ(transport().heldCount(), 2u);
    // The newer reply goes first. When the older one follows, its three rows have to be dropped;
    // had they been taken, the size below would be 3 instead of 1.
    transport().release(1);
    pump();
    transport().release(0);
    pump();
    ASSERT_EQ(search->wxListTopicArrayModel.size(), 1u);
    EXPECT_EQ(search->wxListTopicArrayModel[0]->title, "地铁三号线");
    EXPECT_FALSE(search->topicPanel) << "the panel leaves while the box has text";
}

TEST_F(InteractionSearchTest, TheKeywordPanelIsAsHighAsItsLines)
{
    // Guards the grid: five keywords make three 44-pt lines (132), none make no line.
    EXPECT_EQ(HotSeacherWXListCell::gridHeightFor(5), 132);
    EXPECT_EQ(HotSeacherWXListCell::gridHeightFor(0), 0);
    transport().on("", "get.hotsearch.list",
                   Reply::json({{"verification", 1},
                                {"data",
                                 {{{"searchkey", "地铁"}},
                                  {{"searchkey", "老街"}},
                                  {{"searchkey", "供暖"}},
                                  {{"searchkey", "图书馆"}},
                                  {{"searchkey", "积水"}}}}}));
    auto search = UIViewController::make<WXSeacherVC>();
    // The column must be set before the push, since opening the screen already asks for the
    // keywords and sends it as "type".
    search->columnid = "4";
    push(search);
    ASSERT_TRUE(search->keywordPanel);
    ASSERT_EQ(search->keywordPanel->btns.size(), 5u);
    // Five is an odd count, so the last button stands alone on the third line. Its bottom edge has
    // to meet the header height plus 132, which ties the drawn buttons to the computed height.
    EXPECT_EQ(CGRectGetMaxY(search->keywordPanel->btns.back()->frame()),
              HotSeacherWXListCell::kHeaderHeight + HotSeacherWXListCell::gridHeightFor(5));
    // Whole objects are compared, so an extra parameter or a number in place of a text fails too.
    // The outer parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(sentParameters(transport(), "get.hotsearch.list"),
              (std::vector<Json>{{{"pageIndex", "1"}, {"pageSize", "10"}, {"type", "4"}}}));
    // A tapped keyword is searched in the column.
    search->keywordPanel->onTap(1);
    pump();
    // The tap index counts from 0, so onTap(1) is the second keyword, "老街". The tap itself starts
    // the search, without any typing.
    const auto sent = sentParameters(transport(), "get.interact.list");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(
        sent[0],
        (Json{{"pageIndex", "1"}, {"pageSize", "10"}, {"topicid", "0"}, {"sourcetype", "4"}, {"searchkey", "老街"}}));
}

TEST_F(InteractionSearchTest, PullsAskTheNextPageUntilItIsTakenAndAlwaysEnd)
{
    // Guards the searches' paging: pulling up asks the page after the one last taken and appends
    // it; a failed page is asked again by the next pull; pulling down asks page 1 and replaces the
    // rows; both pull indicators end on every outcome.
    Json posts = {{"verification", 1},
                  {"data", {{{"sourceid", 1}, {"details", "老街改造"}, {"topics", Json::array()}}}}};
    // One pull on the table and what must hold after it: the page asked for, as text, and the
    // total of rows. The steps share one screen, so each total builds on the step before.
    struct Step {
        const char* action;  // "up" or "down"
        bool fails;
        const char* page;
        std::size_t rows;
    };
    // From the one row of the first search: page 2 makes 2 rows, the failed page 3 leaves 2, page
    // 3 asked again makes 3, and the pull down replaces them with the single row of page 1.
    const std::vector<Step> steps = {
        {"up", false, "2", 2}, {"up", true, "3", 2}, {"up", false, "3", 3}, {"down", false, "1", 1}};
    for (const bool topics : {false, true}) {
        SCOPED_TRACE(topics ? "topic search" : "post search");
        navigation->popToRootViewControllerAnimated(false);
        const char* call = topics ? "get.interact.topiclist" : "get.interact.list";
        const Json reply = topics ? topicReply({"老街"}) : posts;
        // The same one-row reply answers every page, so each page taken adds exactly one row. The
        // totals also show that these searches append a row they already hold.
        transport().on("", call, Reply::json(reply));
        std::shared_ptr<InteractitonSeacherBaseVC> screen;
        // The two screens keep their results in different arrays; this function hides that, so the
        // steps can run unchanged on both.
        std::function<std::size_t()> rows;
        if (topics) {
            auto search = push(UIViewController::make<HotTopicListSeacherVC>());
            rows = [search] { return search->wxListTopicArrayModel.size(); };
            screen = search;
        } else {
            auto search = UIViewController::make<WXSeacherVC>();
            search->columnid = "4";
            push(search);
            rows = [search] { return search->dataModelArray.size(); };
            screen = search;
        }
        screen->textField->setText("老");
        // The edit goes through the control's event here, not a direct call of the handler, so the
        // wiring of the text field is tested as well.
        screen->textField->sendActionsForControlEvents(UIControlEventEditingChanged);
        pump();
        advance(0.6);
        ASSERT_EQ(rows(), 1u);
        auto table = screen->myTableView();
        for (const auto& step : steps) {
            SCOPED_TRACE(std::string(step.action) + " page " + step.page);
            // Clearing the record before each pull lets the size check below prove that one pull
            // sends exactly one request.
            transport().clearRecord();
            // The failure is used up by this step's request; the next pull meets the standing
            // reply again and can succeed with the same page.
            if (step.fails) transport().once("", call, Reply::failure(HttpError::Code::TimedOut));
            // Both arms are cast to the common base because the conditional needs a single type
            // for footer and header.
            auto control = std::string(step.action) == "up"
                               ? std::static_pointer_cast<nw::RefreshComponent>(table->refreshFooter())
                               : std::static_pointer_cast<nw::RefreshComponent>(table->refreshHeader());
            control->beginRefreshing();
            pump();
            advance(0.6);
            const auto sent = sentParameters(transport(), call);
            ASSERT_EQ(sent.size(), 1u);
            // The text default of value() means a missing parameter reads as "" and fails the
            // comparison.
            EXPECT_EQ(sent[0].value("pageIndex", ""), step.page);
            EXPECT_EQ(sent[0].value("searchkey", ""), "老");
            EXPECT_EQ(rows(), step.rows);
            EXPECT_FALSE(control->isRefreshing());
        }
    }
}

TEST_F(InteractionSearchTest, TheTopicPageShowsItsHeaderAndPostsAndKeepsThemOnFailure)
{
    // Guards the topic page: the header and the topic's posts in the column come in with their
    // exact parameters; a failed refresh keeps both, and the next pull-up asks page 2 again.
    transport().on("", "get.interact.topicdetail",
                   Reply::json({{"verification", 1},
                                {"data", {{{"id", 12}, {"title", "冬日暖城"}, {"details", "说说你身边的暖心事"}}}}}));
    transport().on("", "get.interact.list",
                   Reply::json({{"verification", 1},
                                {"data",
                                 {{{"sourceid", 1}, {"details", "社区送来了热汤"}, {"topics", Json::array()}},
                                  {{"sourceid", 2}, {"details", "公交站有了暖风"}, {"topics", Json::array()}}}}}));
    auto page = UIViewController::make<TopicDetailVC>();
    // Topic and column are set before the push, which sends the first requests. The numeric 12
    // goes out as the text "12", as "id" in one call and "topicid" in the other.
    page->topicID = 12;
    page->reportNewsVCsourceType = "4";
    push(page);
    ASSERT_EQ(page->topDetailModelArray.size(), 1u);
    EXPECT_EQ(page->topDetailModelArray[0]->topicDetailModel()->title, "冬日暖城");
    ASSERT_EQ(page->dataModelArray.size(), 2u);
    EXPECT_EQ(sentParameters(transport(), "get.interact.topicdetail"), (std::vector<Json>{{{"id", "12"}}}));
    EXPECT_EQ(sentParameters(transport(), "get.interact.list"),
              (std::vector<Json>{{{"pageIndex", "1"}, {"pageSize", "10"}, {"topicid", "12"}, {"sourcetype", "4"}}}));

    // Everything sent from here on is counted at the end, including what the refresh sends. The
    // final count of two list calls thus also shows that the refresh with the failed header asked
    // for no posts.
    transport().clearRecord();
    transport().once("", "get.interact.topicdetail", Reply::failure(HttpError::Code::NotConnectedToInternet));
    page->pullTableViewDidTriggerRefresh(*page->tableView);
    pump();
    EXPECT_EQ(page->topDetailModelArray.size(), 1u);
    EXPECT_EQ(page->dataModelArray.size(), 2u);
    EXPECT_FALSE(page->tableView->pullTableIsRefreshing());

    // This reply arrives but is refused by "verification" 0, unlike the network failure above. It
    // must not count as a page taken, or the second pull would ask page 3.
    transport().once("", "get.interact.list", Reply::json({{"verification", 0}, {"data", Json::array()}}));
    page->pullTableViewDidTriggerLoadMore(*page->tableView);
    pump();
    page->pullTableViewDidTriggerLoadMore(*page->tableView);
    pump();
    const auto sent = sentParameters(transport(), "get.interact.list");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].value("pageIndex", ""), "2");
    EXPECT_EQ(sent[1].value("pageIndex", ""), "2");
    // Two posts from the opening plus two from the repeated page 2. The standing reply carries the
    // same two "sourceid" values, so repeats are kept here.
    EXPECT_EQ(page->dataModelArray.size(), 4u);
    EXPECT_FALSE(page->tableView->pullTableIsLoadingMore());
}

TEST_F(InteractionSearchTest, PickingReturnsToTheComposerBelowTheListOrOneScreenBack)
{
    // Guards picking mode: with the composer and the topic list below, the search lands on the
    // composer; on a shallow stack it goes one screen back instead of out of range.
    transport().on("", "get.interact.topiclist", Reply::json(topicReply({"冬日暖城"})));
    std::vector<Json> chosen;
    // The observer writes into a local vector, so it has to be removed before the test ends. The
    // checks up to the removal are EXPECTs, which don't return early; an ASSERT there could skip
    // it.
    NSNotificationCenter::defaultCenter().addObserver(
        this, [&chosen](const NSNotification& n) { chosen.push_back(n.userInfo); },
        HotTopicListVC::kChooseTopicFinishNotification);
    // The deep round has the topic list between composer and search, so picking leaves two
    // screens; the shallow round leaves one. The composer must be on top in both.
    for (const bool deep : {true, false}) {
        SCOPED_TRACE(deep ? "deep" : "shallow");
        navigation->popToRootViewControllerAnimated(false);
        auto composer = push(UIViewController::make<UIViewController>());
        if (deep) {
            auto list = UIViewController::make<HotTopicListVC>();
            list->isAutoPopController = true;
            push(list);
        }
        auto search = UIViewController::make<HotTopicListSeacherVC>();
        search->isAutoPopController = true;
        push(search);
        search->textField->setText("冬");
        search->textFieldDidChange();
        pump();
        search->didSelectRowAtIndexPath(*search->myTableView(), NSIndexPath::indexPathForRow(0, 0));
        pump();
        advance(1);
        EXPECT_EQ(navigation->topViewController(), composer);
    }
    NSNotificationCenter::defaultCenter().removeObserver(this);
    // One notification for each round, so a pick is announced once whatever the depth of the
    // stack.
    ASSERT_EQ(chosen.size(), 2u);
    // The chosen topic lies in the user info under a key equal to the notification's own name.
    EXPECT_EQ(chosen[0][HotTopicListVC::kChooseTopicFinishNotification]["title"], "冬日暖城");
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
