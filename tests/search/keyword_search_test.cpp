/*
 * Drives the keyword search screen from its start panel of stored words to the result list and the
 * screens its rows open. A test stores a word list in the user defaults, makes the screen through
 * the registry and scripts replies before the action that sends the request. settle() then lets
 * replies and animations finish before anything is checked. Requests are read back from the
 * transport, and opened screens from the `opened` list that the base fixture's recorders fill.
 */
#include <gtest/gtest.h>

#include "platform/core/user_defaults.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/touch.hpp"
#include "search/keyword/qj_search_view_controller.hpp"
#include "tests/search/search_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Both image addresses travel in one comma-joined string; the album case below expects that string
// passed on whole, not split. With the defaults a row has type 0 and no connected record.
Json newsItem(std::int64_t id, std::int64_t type = 0, std::int64_t connect = 0)
{
    return {{"newsid", id},
            {"tlilte", "新闻" + std::to_string(id)},
            {"articletype", type},
            {"connectid", connect},
            {"breviaryimges", "http://news.test/a.jpg,http://news.test/b.jpg"}};
}

// Ids run from first to first + count - 1, so newsPage(11, 3) holds 11, 12 and 13 and a test can
// tell by its id which page a row came from.
Reply newsPage(std::int64_t first, std::int64_t count)
{
    Json rows = Json::array();
    for (std::int64_t id = first; id < first + count; ++id) rows.push_back(newsItem(id));
    return Reply::json({{"data", rows}, {"verification", 1}});
}

class KeywordSearchTest : public SearchUiTest {
protected:
    // The base set-up comes first, since it prepares the platform and registers the model classes.
    // The recorders stand in for the detail screens, so a tapped row leaves a name and its
    // arguments behind instead of building a real screen.
    void SetUp() override
    {
        SearchUiTest::SetUp();
        search::registerKeywordSearchScreen();
        recordOpenings({"DOVuzaSpecialTopicViewController", "DOVuzaAlbumViewController", "DOVuzaDetailViewController"});
    }
    // Stores the words before the screen is made, so they are there whenever it reads them. The
    // stored list is replaced on each call: open(0) after open(7) shows no words. Word i has the
    // text "词i" and the id i, counted from zero.
    std::shared_ptr<QJSearchViewController> open(std::size_t words, const std::string& value = "")
    {
        Json kept = Json::array();
        for (std::size_t i = 0; i < words; ++i) kept.push_back({{"curxWord", "词" + std::to_string(i)}, {"curxWordId", i}});
        NSUserDefaults::standardUserDefaults().setObject(kept, "QJSearchKey");
        auto screen = std::dynamic_pointer_cast<QJSearchViewController>(
            ScreenRegistry::make("QJSearchViewController", {{"value", value}}));
        showAsRoot(screen);
        return screen;
    }
    // Gives the first tag view of the scroll view, or null. Callers use the result unchecked, so
    // the screen must hold a tag view even when there are no words.
    std::shared_ptr<QJSearchTags> tags(QJSearchViewController& screen)
    {
        for (const auto& view : screen.scrollView()->subviews())
            if (auto found = std::dynamic_pointer_cast<QJSearchTags>(view)) return found;
        return nullptr;
    }
};

TEST_F(KeywordSearchTest, TagsAndBoxAreLaidOutByTheScreen)
{
    auto screen = open(7);
    auto cloud = tags(*screen);
    ASSERT_EQ(cloud->buttons().size(), 7u);
    // Two columns of 136 with a gap of 24 and margins of 12 fill a width of 320: 12 + 136 + 24 +
    // 136 + 12. Rows are 44 apart, a height of 32 plus a gap of 12, and the odd seventh tag stands
    // alone on the left.
    const std::vector<CGRect> expected = {CGRectMake(12, 12, 136, 32), CGRectMake(172, 12, 136, 32),
                                          CGRectMake(12, 56, 136, 32), CGRectMake(172, 56, 136, 32),
                                          CGRectMake(12, 100, 136, 32), CGRectMake(172, 100, 136, 32),
                                          CGRectMake(12, 144, 136, 32)};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(cloud->buttons()[i]->frame(), expected[i]) << i;
    // The last tag ends at 144 + 32 = 176 and a margin of 12 makes 188. The tag view starts at 34,
    // which gives the content height of 34 + 188 = 222.
    EXPECT_EQ(cloud->frame().size.height, 188);
    EXPECT_EQ(cloud->frame().origin.y, 34);
    EXPECT_EQ(screen->scrollView()->contentSize().height, 222);
    EXPECT_EQ(tags(*open(0))->buttons().size(), 0u);
    EXPECT_EQ(open(0)->scrollView()->contentSize().height, 90);

    struct Case {
        ScreenProfile profile;
        CGFloat cancelWidth;
    };
    // The cancel button grows with the screen: 35 at a width of 320 becomes 35 * 375 / 320 =
    // 41.015625 at 375. The search bar takes what the button and its right margin of 12 leave.
    for (const Case& c : {Case{ScreenProfile::phone35(), 35}, Case{ScreenProfile::phone47(), 41.015625}}) {
        UIScreen::setProfile(c.profile);
        const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
        auto box = UIView::make<QJSearchBox>(CGRectMake(0, 7, W, 90));
        // The height of 90 asked for is overruled by the box's own 40, in which the button of 22
        // sits centred: 9 + 22 + 9.
        EXPECT_EQ(box->frame(), CGRectMake(0, 7, W, 40));
        EXPECT_EQ(box->cancelButton()->frame(), CGRectMake(W - c.cancelWidth - 12, 9, c.cancelWidth, 22));
        EXPECT_EQ(box->searchBar()->frame().size.width, W - c.cancelWidth - 12);
    }
}

TEST_F(KeywordSearchTest, ATagSearchesItsWordTenAPageAndTheEmptyTextNothing)
{
    auto screen = open(3, "地铁");
    EXPECT_EQ(screen->searchBox()->text(), "地铁");
    // The list of requests is still empty here, so neither the text the screen was opened with nor
    // an empty search sends anything, and the panel of words stays in view.
    screen->searchBoxDoSearch("");
    settle();
    EXPECT_TRUE(transport().requestsNamed("get.news.list").empty());
    EXPECT_FALSE(screen->scrollView()->hidden());

    transport().once("", "get.news.list", newsPage(1, 10));
    tapView(tags(*screen)->buttons()[1]);
    settle();
    EXPECT_EQ(screen->searchBox()->text(), "词1");
    EXPECT_TRUE(screen->scrollView()->hidden());
    // Comparing the whole list also catches a second request sent by the same tap. Pages count
    // from 1.
    EXPECT_EQ(sentParameters(transport(), "get.news.list"),
              (std::vector<Json>{{{"searchkey", "词1"}, {"pageSize", 10}, {"pageIndex", 1}}}));
    EXPECT_EQ(screen->dataArray.size(), 10u);

    // Editing brings the panel back over the results; searching again hides it.
    screen->searchWillBoxDoSearch("词1");
    settle();
    EXPECT_FALSE(screen->scrollView()->hidden());
    // Alpha is checked besides hidden, because a fade stopped halfway would leave the panel
    // unhidden and yet see-through.
    EXPECT_EQ(screen->scrollView()->alpha(), 1);
    EXPECT_EQ(screen->dataArray.size(), 10u);
}

TEST_F(KeywordSearchTest, AFailedPageIsAskedForAgainAndOlderRepliesAreDropped)
{
    auto screen = open(2);
    transport().once("", "get.news.list", newsPage(1, 10));
    screen->searchTagDidClick("词0");
    settle();
    ASSERT_EQ(screen->dataArray.size(), 10u);

    transport().once("", "get.news.list", Reply::failure(HttpError::TimedOut));
    screen->loadData();
    settle();
    // The index counts the pages that arrived, so a failure leaves it at 1 and the next load asks
    // for page 2 again instead of skipping to 3.
    EXPECT_EQ(screen->currentIndex, 1);
    EXPECT_EQ(screen->dataArray.size(), 10u);
    transport().once("", "get.news.list", newsPage(11, 3));
    screen->loadData();
    settle();
    EXPECT_EQ(screen->currentIndex, 2);
    EXPECT_EQ(screen->dataArray.size(), 13u);
    EXPECT_EQ(sentParameters(transport(), "get.news.list").back()["pageIndex"], 2);
    // An empty page keeps its number.
    transport().once("", "get.news.list", Reply::json({{"data", Json::array()}, {"verification", 1}}));
    screen->loadData();
    settle();
    // An empty page counts as arrived: the index goes from 2 to 3 although no row was added.
    EXPECT_EQ(screen->currentIndex, 3);

    // A load-more still under way when a new search starts: its rows never join the new list.
    transport().once("", "get.news.list", newsPage(100, 2));
    transport().once("", "get.news.list", newsPage(200, 4));
    // Holding keeps both requests open at once. Releasing 1 before 0 answers the new search first
    // and the older load-more last, the order in which stale rows could slip in.
    transport().setHolding(true);
    screen->loadData();
    screen->searchTagDidClick("词1");
    settle();
    ASSERT_EQ(transport().heldCount(), 2u);
    transport().release(1);
    settle();
    transport().release(0);
    settle();
    // Rows 100 and 101 would make six if the late reply were appended. The footer must stop
    // refreshing as well, even though the reply it waited for is dropped.
    ASSERT_EQ(screen->dataArray.size(), 4u);
    EXPECT_EQ(screen->dataArray[0]->newsid, 200);
    EXPECT_FALSE(screen->tableView()->refreshFooter()->isRefreshing());
}

TEST_F(KeywordSearchTest, ARowOpensByItsArticleType)
{
    auto screen = open(0);
    // Type 11 opens the special topic by its connected id, 31. Type 10 opens the album with the
    // connected id 44 as both newsId and albumId. Types 3 and 0 open the plain detail by the row's
    // own id, so the 9 on the third row goes unused.
    Json rows = Json::array({newsItem(1, 11, 31), newsItem(2, 10, 44), newsItem(3, 3, 9), newsItem(4, 0, 0)});
    transport().once("", "get.news.list", Reply::json({{"data", rows}, {"verification", 1}}));
    screen->searchBoxDoSearch("港口");
    settle();
    ASSERT_EQ(screen->dataArray.size(), 4u);
    for (long row = 0; row < 4; ++row)
        screen->didSelectRowAtIndexPath(*screen->tableView(), NSIndexPath::indexPathForRow(row, 0));
    const std::vector<std::pair<std::string, Json>> expected = {
        {"DOVuzaSpecialTopicViewController", {{"connectId", 31}}},
        {"DOVuzaAlbumViewController",
         {{"newsId", 44}, {"albumId", 44}, {"title", "新闻2"}, {"image", "http://news.test/a.jpg,http://news.test/b.jpg"}}},
        {"DOVuzaDetailViewController", {{"newsId", 3}}},
        {"DOVuzaDetailViewController", {{"newsId", 4}}}};
    EXPECT_EQ(opened, expected);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
