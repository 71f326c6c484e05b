/*
 * Runs the show search page on saved hot words and scripted replies. open() writes the words to
 * the user defaults before it makes the page, as the word panel is built from them. The tests read
 * the panel's height and check that a search starts only with a non-empty word, which then swaps
 * the panel for the result table.
 */
#include <gtest/gtest.h>

#include "app/launch/app_models.hpp"
#include "community/posts/feed/qj_showme_view_controller.hpp"
#include "community/posts/search/qj_shm_search_view_controller.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/posts/posts_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

class ShowSearchTest : public PostsTest {
protected:
    std::shared_ptr<QJShmSearchViewController> open(std::size_t words)
    {
        Json kept = Json::array();
        for (std::size_t i = 0; i < words; ++i) kept.push_back({{"curxWord", "词" + std::to_string(i)}});
        NSUserDefaults::standardUserDefaults().setObject(kept, "QJSearchKeyShm");
        auto screen = QJShmSearchViewController::initWithValue("地铁");
        showAsRoot(screen);
        return screen;
    }
};

TEST_F(ShowSearchTest, ThePanelIsAsHighAsItsRowsOfWords)
{
    struct Case {
        std::size_t words;
        CGFloat height;
    };
    // The height is 90 plus 44 for each row of words: no words give 90, two fit one row for 134,
    // five take two rows for 178.
    for (const Case& c : std::vector<Case>{{5, 178}, {0, 90}, {2, 134}}) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(open(c.words)->scrollView()->contentSize().height, c.height);
    }
}

TEST_F(ShowSearchTest, OpeningSearchesNothingAndTheEmptyWordIsIgnored)
{
    auto screen = open(3);
    // The page holds the word 地铁 from the start, yet opening it must send no post search.
    pump();
    EXPECT_TRUE(transport().requestsNamed("get.interact.list").empty());
    screen->searchBoxDoSearch("");
    pump();
    EXPECT_TRUE(transport().requestsNamed("get.interact.list").empty());
    EXPECT_FALSE(screen->scrollView()->hidden());

    transport().once("", "get.interact.topiclist",
                     Reply::json({{"data", Json::array({{{"id", 3}, {"title", "地铁"}}})}}));
    transport().once("", "get.interact.list", Reply::json({{"data", Json::array()}}));
    // A tapped word goes into the box and starts both the topic and the post search. With one
    // topic and no posts, only section 0 gets a header, 40 high.
    screen->searchTagDidClick("词1");
    pump();
    advance(0.5);
    pump();
    EXPECT_EQ(screen->searchBox()->text(), "词1");
    EXPECT_TRUE(screen->scrollView()->hidden());
    auto table = screen->tableView();
    EXPECT_EQ(screen->numberOfRowsInSection(*table, 0), 1);
    EXPECT_EQ(*screen->heightForHeaderInSection(*table, 0), 40);
    EXPECT_EQ(*screen->heightForHeaderInSection(*table, 1), 0);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
