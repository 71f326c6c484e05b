/*
 * Drives the general search screen through its scopes (goods, merchants, news), its paging and its
 * popup, and checks the requests it sends and the rows it keeps. Each test opens the screen with a
 * scripted first page, queues the next reply, triggers a load or a search and lets it settle
 * before reading `dataArray`. Replies are queued ahead of the action that asks for them, and the
 * record of requests is cleared where just the next one should count.
 */
#include <gtest/gtest.h>

#include "foundation/models/tq_tool.hpp"
#include "news/legacy/cells/tq_news_cell.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/touch.hpp"
#include "search/general/search_view_controller1.hpp"
#include "tests/search/search_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Ids run on from `first`, so rowsFrom(21, 5) holds 21 to 25 and the first id tells which reply
// the rows came from. Each row has both a news title and a name, so it serves any scope. A
// `verification` of 0 makes it a refused reply.
Reply rowsFrom(std::int64_t first, std::int64_t count, std::int64_t verification = 1)
{
    Json rows = Json::array();
    for (std::int64_t id = first; id < first + count; ++id)
        rows.push_back({{"id", id}, {"newsid", id}, {"tlilte", "新闻" + std::to_string(id)}, {"name", "店" + std::to_string(id)}});
    return Reply::json({{"data", rows}, {"verification", verification}});
}

// What an unfiltered page sends. There is no "searchkey" at all, so comparing with this also
// proves that an empty word is left out.
Json base(std::int64_t page) { return {{"picwidth", "160"}, {"picheight", "120"}, {"pageSize", 20}, {"pageIndex", page}}; }

class GeneralSearchTest : public SearchUiTest {
protected:
    void SetUp() override
    {
        SearchUiTest::SetUp();
        search::registerGeneralSearchScreen();
        recordOpenings({"NVRNewsDetailViewController", "SellerDetailViewController", "GoodsDetailViewController"});
    }
    // The screen pushed as its openers push it, its first page answered by `first`.
    std::shared_ptr<SearchViewController1> open(const Json& arguments, Reply first = rowsFrom(1, 20))
    {
        // Queued before the push, because the screen asks for page one as soon as it appears.
        transport().once("", "", std::move(first));
        auto screen = std::dynamic_pointer_cast<SearchViewController1>(ScreenRegistry::make("SearchViewController1", arguments));
        auto root = UIViewController::make<UIViewController>();
        auto navigation = UINavigationController::withRootViewController(root);
        // Each call gives the window a new stack, so a test can open the screen several times in a
        // loop.
        window->setRootViewController(navigation);
        pump();
        navigation->pushViewController(screen, false);
        settle();
        return screen;
    }
    std::vector<Json> sent(const std::string& method) { return sentParameters(transport(), method); }
};

TEST_F(GeneralSearchTest, TheOpenerChoosesTheScopeAndTheFirstPageIsUnfiltered)
{
    struct Case {
        Json arguments;
        std::string word, method;
        std::int64_t type;
    };
    // No argument means goods, and a "mytype" of 5 ends up as 2, the news scope.
    for (const Case& c : {Case{Json::object(), "团购", "get.goods.list", 0}, Case{{{"mytype", 1}}, "商户", "get.merchant.list", 1},
                          Case{{{"mytype", 5}}, "新闻", "get.news.list", 2}}) {
        SCOPED_TRACE(c.word);
        transport().clearRecord();
        auto screen = open(c.arguments);
        EXPECT_EQ(screen->mytype, c.type);
        EXPECT_EQ(screen->keyString, c.method);
        EXPECT_EQ(screen->selectBtn->titleForState(UIControlStateNormal), c.word);
        // Comparing the whole list also shows that opening the screen sends a single request.
        EXPECT_EQ(sent(c.method), std::vector<Json>{base(1)});
        EXPECT_EQ(screen->dataArray.size(), 20u);
    }
}

TEST_F(GeneralSearchTest, TypingEnablesSearchAndANewWordStartsAgainAtPageOne)
{
    auto screen = open({{"mytype", 2}});
    EXPECT_TRUE(screen->searchTextField->isFirstResponder());
    EXPECT_FALSE(screen->searchBtn->enabled());
    // The footer's pages join the rows, also with an empty field.
    transport().once("", "get.news.list", rowsFrom(21, 5));
    screen->loadMoreData();
    settle();
    EXPECT_EQ(screen->dataArray.size(), 25u);

    screen->searchTextField->typeText("港");
    EXPECT_TRUE(screen->searchBtn->enabled());
    transport().once("", "get.news.list", rowsFrom(30, 2));
    // A word that is typed but not searched must not disturb the paging: these two rows still
    // join, 25 + 2 = 27.
    screen->loadMoreData();
    settle();
    ASSERT_EQ(screen->dataArray.size(), 27u);
    screen->searchTextField->typeText("口");
    transport().clearRecord();
    transport().once("", "get.news.list", rowsFrom(100, 3));
    tapView(screen->searchBtn);
    settle();
    // The second character joined the first, so the search sends "港口", and the page number is back
    // at 1 although further pages had been loaded.
    Json expected = base(1);
    expected["searchkey"] = "港口";
    EXPECT_EQ(sent("get.news.list"), std::vector<Json>{expected});
    // Three rows and not 30: page one of a new search replaces the list.
    ASSERT_EQ(screen->dataArray.size(), 3u);
    EXPECT_EQ(screen->dataArray[0]["id"], 100);

    screen->searchTextField->becomeFirstResponder();
    screen->searchTextField->deleteBackward();
    screen->searchTextField->deleteBackward();
    EXPECT_FALSE(screen->searchBtn->enabled());
    transport().clearRecord();
    transport().once("", "get.news.list", rowsFrom(1, 20));
    // Return still searches while the button is disabled by the empty field, and the request is
    // again the unfiltered one.
    screen->searchTextField->pressReturn();
    settle();
    EXPECT_EQ(sent("get.news.list"), std::vector<Json>{base(1)});
}

TEST_F(GeneralSearchTest, FailedAndRefusedPagesKeepTheRowsAndOlderRepliesAreDropped)
{
    auto screen = open({});
    transport().once("", "get.goods.list", Reply::failure(HttpError::TimedOut));
    screen->loadMoreData();
    pump();
    EXPECT_TRUE(screen->view()->viewWithTag(TQTool::kToastTag));
    settle();
    // The failed page does not use up its number, so the next attempt asks for page 2 again.
    EXPECT_EQ(screen->pageIndex, 1);
    EXPECT_EQ(screen->dataArray.size(), 20u);
    // A refused page one must not empty the list, although an accepted one would replace it.
    transport().once("", "get.goods.list", rowsFrom(50, 3, 0));
    screen->searchDetail();
    settle();
    EXPECT_EQ(screen->dataArray.size(), 20u);
    // An empty page keeps its number.
    transport().once("", "get.goods.list", Reply::json({{"data", Json::array()}, {"verification", 1}}));
    screen->loadMoreData();
    settle();
    EXPECT_EQ(screen->pageIndex, 2);

    // The first reply belongs to the footer's page and the second to the search. Holding both lets
    // the test choose the order in which they arrive.
    transport().once("", "get.goods.list", rowsFrom(60, 4));
    transport().once("", "get.goods.list", rowsFrom(70, 2));
    transport().setHolding(true);
    screen->loadMoreData();
    screen->searchDetail();
    settle();
    ASSERT_EQ(transport().heldCount(), 2u);
    // The newer reply comes first. When the older one follows, its rows 60 to 63 must neither join
    // nor replace 70 and 71.
    transport().release(1);
    settle();
    transport().release(0);
    settle();
    ASSERT_EQ(screen->dataArray.size(), 2u);
    EXPECT_EQ(screen->dataArray[0]["id"], 70);
}

TEST_F(GeneralSearchTest, AScopeChosenInThePopupEmptiesTheListAndItsRowsOpenTheirKind)
{
    auto screen = open({{"mytype", 1}});
    screen->selectType();
    ASSERT_TRUE(screen->searchView);
    // The choice clears the screen's own pointer to the popup, so this copy keeps the popup alive
    // while its method is still running.
    auto popup = screen->searchView;
    popup->didSelectRowAtIndexPath(*popup->myTableView(), NSIndexPath::indexPathForRow(2, 0));
    EXPECT_FALSE(screen->searchView);
    EXPECT_EQ(screen->keyString, "get.goods.list");
    EXPECT_EQ(screen->selectBtn->titleForState(UIControlStateNormal), "团购");
    // The old rows are merchants and would open the wrong kind of page, so they go at once, before
    // any new search.
    EXPECT_TRUE(screen->dataArray.empty());

    transport().once("", "get.goods.list", rowsFrom(7, 2));
    screen->searchDetail();
    settle();
    // The rows hold ids 7 and 8, so the second row opens goods 8.
    screen->didSelectRowAtIndexPath(*screen->myTableView, NSIndexPath::indexPathForRow(1, 0));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "GoodsDetailViewController");
    EXPECT_EQ(opened[0].second["dataDic"]["id"], 8);
    // Back from the detail, the keyboard stays down.
    screen->view()->endEditing(true);
    screen->navigationController()->popViewControllerAnimated(false);
    settle();
    EXPECT_FALSE(screen->searchTextField->isFirstResponder());
}

TEST_F(GeneralSearchTest, NewsRowsCutTheirSummaryAndRowsTakeTheScopesHeight)
{
    // The summary is one character longer than the cut at 28, and the picture field is a number
    // where a text might be expected.
    Json record = {{"tlilte", "标题"}, {"notes", std::string(29, 'a')}, {"breviaryimges", 7}, {"articletype", 1}};
    auto screen = open({{"mytype", 2}}, Reply::json({{"data", Json::array({record})}, {"verification", 1}}));
    auto cell = std::dynamic_pointer_cast<TQNewsCell>(
        screen->cellForRowAtIndexPath(*screen->myTableView, NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->contentLabel->text(), std::string(28, 'a'));
    EXPECT_EQ(cell->markInteger(), 1);

    struct Case {
        ScreenProfile profile;
        Json arguments;
        CGFloat height;
    };
    // News and merchant rows grow from 80 to 90.3125 on the larger screen, while goods rows stay
    // at 80 there.
    for (const Case& c : {Case{ScreenProfile::phone35(), {{"mytype", 2}}, 80}, Case{ScreenProfile::phone35(), {{"mytype", 1}}, 80},
                          Case{ScreenProfile::phone47(), {{"mytype", 2}}, 90.3125}, Case{ScreenProfile::phone47(), {{"mytype", 1}}, 90.3125},
                          Case{ScreenProfile::phone47(), Json::object(), 80}}) {
        // Set before the screen is opened, so that it is built for the profile under test.
        UIScreen::setProfile(c.profile);
        auto shown = open(c.arguments);
        EXPECT_EQ(*shown->heightForRowAtIndexPath(*shown->myTableView, NSIndexPath::indexPathForRow(0, 0)), c.height)
            << c.arguments.dump();
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
