/*
 * Checks how show posts are measured, ordered, opened and paged. The first tests work on plain
 * objects: frame models that compute their rectangles in setModel, the size function of the
 * picture grid, the pin move over a list of rows, and the ownership check against the signed-in
 * member. The router test puts recording stubs in place of the screens it may open. The feed tests
 * run the whole screen on scripted replies, first online and then offline, where a second screen
 * has to live on what the first one stored.
 */
#include <gtest/gtest.h>

#include "api/session/member_session.hpp"
#include "app/launch/app_models.hpp"
#include "community/posts/cells/qj_shm_frame_model.hpp"
#include "community/posts/cells/qj_shm_picture_view.hpp"
#include "community/posts/feed/post_owner.hpp"
#include "community/posts/feed/qj_shm_jump_manager.hpp"
#include "community/posts/feed/qj_showme_view_controller.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/text.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/net/reachability.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/posts/posts_test.hpp"
#include "ui-kit/text/link_label.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

std::shared_ptr<QJShmShowme> makePost(std::int64_t id, std::int64_t userid = 21, std::int64_t settop = 0)
{
    auto post = std::make_shared<QJShmShowme>();
    post->sourceid = id;
    post->userid = userid;
    post->settop = settop;
    return post;
}

posts::PostRows rowsOf(const std::vector<std::shared_ptr<QJShmShowme>>& list)
{
    posts::PostRows rows;
    for (const auto& post : list) {
        auto frame = std::make_shared<QJShmFrameModel>();
        frame->setModel(post, 320);
        rows.push_back(frame);
    }
    return rows;
}

std::vector<std::int64_t> idsOf(const posts::PostRows& rows)
{
    std::vector<std::int64_t> ids;
    for (const auto& row : rows) ids.push_back(row->model()->sourceid);
    return ids;
}

class ShowRowsTest : public PostsTest {};

TEST_F(ShowRowsTest, APostWithoutTextOrPicturesPutsItsButtonsRightUnderTheHeader)
{
    QJShmFrameModel frame;
    frame.setModel(makePost(1), 320);
    // An empty text still has a place, at y 45 with no size. The buttons start 10 below it, at 55,
    // and line up from the right: the comment button ends at 320 - 10 = 310, the support button 10
    // left of it.
    EXPECT_EQ(frame.contentFrame, CGRectMake(12, 45, 0, 0));
    EXPECT_EQ(frame.picFrame, CGRectMake(12, 45, 0, 0));
    EXPECT_EQ(frame.timeFrame.origin.y, 55);
    EXPECT_EQ(frame.supportFrame.origin.y, 55);
    EXPECT_EQ(CGRectGetMaxX(frame.commentFrame), 310);
    EXPECT_EQ(CGRectGetMaxX(frame.supportFrame), CGRectGetMinX(frame.commentFrame) - 10);
    // A short count gets the smallest button.
    EXPECT_EQ(frame.supportFrame.size.width, 46);
    EXPECT_EQ(frame.cellHeight, CGRectGetMaxY(frame.supportFrame) + 20);

    // Reusing the frame also shows that setModel measures afresh: one picture goes 10 below the
    // empty text, at 45 + 10 = 55.
    auto withPictures = makePost(2);
    withPictures->image = Json::array({"a.jpg"});
    frame.setModel(withPictures, 320);
    EXPECT_EQ(frame.picFrame, CGRectMake(12, 55, 96, 96));
}

TEST_F(ShowRowsTest, TheTextIsCutToTheLineLimit)
{
    auto post = makePost(1);
    post->details = "一行\n两行\n三行\n四行\n五行\n六行\n七行\n八行\n九行\n十行";
    QJShmFrameModel whole, cut;
    // limitHeight counts lines and is set before setModel, the call that measures. Six of ten
    // equal lines give 6/10 of the full height, so scaling by 10/6 must return it to within a
    // point.
    cut.limitHeight = 6;
    whole.setModel(post, 320);
    cut.setModel(post, 320);
    EXPECT_GT(whole.contentFrame.size.height, cut.contentFrame.size.height);
    EXPECT_NEAR(cut.contentFrame.size.height * 10 / 6, whole.contentFrame.size.height, 1.0);
}

TEST_F(ShowRowsTest, TheGridTakesTwoColumnsForFourAndThreeOtherwise)
{
    // Four pictures use two columns, 2 * 96 + 4 = 196 wide; five need three columns, 3 * 96 + 2 *
    // 4 = 296, and two rows. Ten get the size of nine, as the grid stops at three rows.
    struct Case {
        long count;
        CGSize size;
    };
    // S = (320 - 32) / 3 = 96, gaps of 4.
    const std::vector<Case> cases = {{1, CGSizeMake(96, 96)},   {2, CGSizeMake(196, 96)},  {4, CGSizeMake(196, 196)},
                                     {5, CGSizeMake(296, 196)}, {9, CGSizeMake(296, 296)}, {10, CGSizeMake(296, 296)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(QJShmPictureView::sizeWithPicsCount(c.count, 320), c.size);
    }
}

TEST_F(ShowRowsTest, PinMovesSwapWithTheFormerTopAndGoBack)
{
    // Guards the owners' pin moves, including a remembered row past the end of a shorter list.
    RQUser::saveUserInfo({{"userid", "10086"}});
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<QJShmShowme>> posts;
        std::size_t row;
        std::int64_t newState;
        std::optional<std::size_t> pinnedFrom;
        std::vector<std::int64_t> ids;
        std::optional<std::size_t> reloaded;
    };
    // Pinning swaps the post with row 0: {1, 2, 3, 4} with row 3 pinned becomes {4, 2, 3, 1}.
    // Unpinning takes the post out and puts it back at the remembered row, so the others move up:
    // {4, 2, 3, 1} with 3 remembered becomes {2, 3, 1, 4}. A remembered row of 7 in a list of two
    // puts the post last. With none remembered the order stays and the post's own row is returned.
    const std::vector<Case> cases = {
        {"row 0 pinned stays", {makePost(1, 10086), makePost(2)}, 0, 1, std::nullopt, {1, 2}, std::nullopt},
        {"row 3 swaps with the top",
         {makePost(1, 10086, 1), makePost(2), makePost(3), makePost(4, 10086)},
         3,
         1,
         std::nullopt,
         {4, 2, 3, 1},
         std::nullopt},
        {"unpin goes back",
         {makePost(4, 10086, 1), makePost(2), makePost(3), makePost(1)},
         0,
         0,
         3,
         {2, 3, 1, 4},
         std::nullopt},
        {"unpin, never pinned here", {makePost(1), makePost(2, 10086, 1)}, 1, 0, std::nullopt, {1, 2}, 1},
        {"unpin, remembered row gone", {makePost(4, 10086, 1), makePost(2)}, 0, 0, 7, {2, 4}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = rowsOf(c.posts);
        auto post = rows[c.row]->model();
        // movePin takes no state argument: it learns from the post's settop whether this is a pin
        // or an unpin, so the mark has to change first.
        post->settop = c.newState;
        // A copy, because movePin writes to the remembered row, as the last check of this test
        // shows.
        auto pinnedFrom = c.pinnedFrom;
        EXPECT_EQ(posts::movePin(rows, c.row, pinnedFrom), c.reloaded);
        EXPECT_EQ(idsOf(rows), c.ids);
    }
    // The former top post loses its mark.
    auto rows = rowsOf({makePost(1, 10086, 1), makePost(2), makePost(3), makePost(4, 10086, 1)});
    // Starts empty; pinning row 3 must leave 3 here, the value a later unpin needs to put the post
    // back.
    std::optional<std::size_t> from;
    posts::movePin(rows, 3, from);
    EXPECT_EQ(rows[3]->model()->settop, 0);
    EXPECT_EQ(from, 3u);
}

TEST_F(ShowRowsTest, OnlyTheSignedInAuthorOwnsAPost)
{
    // Guards the menus: as "-1" every guest would own every guest's post.
    struct Case {
        const char* name;
        std::optional<std::string> member;
        std::int64_t author;
        bool owns;
    };
    // A guest has no member id and a guest's post has author -1, so the first case fails if a
    // missing id is read as -1.
    const std::vector<Case> cases = {{"guest on a guest's post", std::nullopt, -1, false},
                                     {"guest on a member's post", std::nullopt, 21, false},
                                     {"member on own post", "21", 21, true},
                                     {"member on another's", "21", 22, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.member)
            RQUser::saveUserInfo({{"userid", *c.member}});
        else
            RQUser::logout();
        EXPECT_EQ(posts::viewerIsAuthor(*makePost(1, c.author)), c.owns);
    }
}

TEST_F(ShowRowsTest, TheRouterOpensEachKindAndNothingElse)
{
    std::vector<std::pair<std::string, Json>> made;
    for (const char* name :
         {"QJShowmeTopicViewController", "QJShowmeTopicDetailViewController", "QJShowmeDetailViewController",
          "RQPersonDynamicVC", "QJReportUserViewController", "QJShowmePublishViewController"})
        ScreenRegistry::registerScreen(name, [&made, name](const Json& arguments) {
            made.emplace_back(name, arguments);
            return UIViewController::make<UIViewController>();
        });
    auto root = UIViewController::make<UIViewController>();
    auto nav = UINavigationController::withRootViewController(root);
    window->setRootViewController(nav);
    // topic keeps its default id and realTopic gets 1. With the same kind 0, this alone decides
    // between the topic list and a topic's own page.
    auto topic = std::make_shared<QJShmHottopic>();
    auto realTopic = std::make_shared<QJShmHottopic>();
    realTopic->id = 1;
    auto post = makePost(501, 0);
    struct Case {
        const char* name;
        std::any object;
        long kind;
        const char* screen;
    };
    // std::any gives its content back only for the exact stored type, so posts and topics go in as
    // shared pointers to their model classes. The last two kinds lie just outside 0 to 5 and must
    // open nothing.
    const std::vector<Case> cases = {
        {"topic 0", topic, 0, "QJShowmeTopicViewController"},
        {"topic 1", realTopic, 0, "QJShowmeTopicDetailViewController"},
        {"post", post, 1, "QJShowmeDetailViewController"},
        {"author", post, 2, "RQPersonDynamicVC"},
        {"report", post, 3, "QJReportUserViewController"},
        {"link", QJLinkLabelItem::make(8, "冬日暖城"), 4, "QJShowmeTopicDetailViewController"},
        {"publish", std::any(), 5, "QJShowmePublishViewController"},
        {"kind 6", post, 6, nullptr},
        {"kind -1", post, -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        made.clear();
        QJShmJumpManager::jumpWithVc(nav, c.object, c.kind);
        if (!c.screen) {
            EXPECT_TRUE(made.empty());
            continue;
        }
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].first, c.screen);
    }
    made.clear();
    QJShmJumpManager::jumpWithVc(nav, post, 2);
    EXPECT_EQ(made.at(0).second["otherID"], "0");
    made.clear();
    QJShmJumpManager::jumpWithVc(nav, post, 1);
    // Compares shared pointers, so the detail page has to receive this very post and not an equal
    // copy.
    EXPECT_EQ(posts::recordOf(made.at(0).second), post);
}

class ShowFeedTest : public ShowRowsTest {
protected:
    // Topic 3 names a file address as its picture and topic 8 has none; the feed test expects the
    // placeholder for topic 3.
    Json topicPage() const
    {
        return {
            {"data",
             Json::parse(
                 R"([{"id": 3, "title": "地铁三号线", "images": "file:///etc/passwd"}, {"id": 8, "title": "冬日暖城"}])")}};
    }
    Json postPage(int from, int count) const
    {
        Json rows = Json::array();
        for (int id = from; id < from + count; ++id) rows.push_back({{"sourceid", id}, {"details", "帖子"}});
        return {{"data", rows}};
    }
    std::shared_ptr<QJShowmeViewController> open()
    {
        auto feed = std::dynamic_pointer_cast<QJShowmeViewController>(ScreenRegistry::make("QJShowmeViewController"));
        showAsRoot(feed);
        advance(1.0);
        pump();
        return feed;
    }
};

TEST_F(ShowFeedTest, TheFeedShowsTopicsPostsAndTheFirstWordAndKeepsTheWordsForOffline)
{
    transport().on("", "get.interact.topiclist", Reply::json(topicPage()));
    transport().on("", "get.interact.list", Reply::json(postPage(1, 10)));
    transport().once("", "get.keyword.list",
                     Reply::json({{"data", Json::parse(R"([{"curxWord": "地铁"}, {"curxWord": "供暖"}])")}}));
    auto feed = open();
    auto table = feed->tableView();
    // Section 0 is one row holding the topic strip; section 1 has a row for each post.
    EXPECT_EQ(feed->numberOfRowsInSection(*table, 0), 1);
    EXPECT_EQ(feed->numberOfRowsInSection(*table, 1), 10);
    EXPECT_NEAR(*feed->heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0)), 92, 0.01);
    EXPECT_EQ(table->contentOffset(), CGPointMake(0, 40));
    EXPECT_FALSE(feed->searchBar()->hidden());
    EXPECT_EQ(feed->searchBar()->text(), "地铁");
    const Json kept = NSUserDefaults::standardUserDefaults().objectForKey("QJSearchKeyShm");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1]["curxWord"], "供暖");
    // A server topic's picture is never a local file.
    auto strip = std::dynamic_pointer_cast<QJShmHottopicCell>(
        feed->cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(strip);
    // The strip's first item is the fixed 热门话题 entry, so the server's topics start at item 1,
    // which here is topic 3.
    EXPECT_EQ(strip->items[0]->lblTitle->text(), "热门话题");
    EXPECT_EQ(strip->items[1]->imgView->image(), UIImage::imageNamed("list_default"));

    // A later page that brings nothing steps back.
    transport().once("", "get.interact.list", Reply::json({{"data", Json::array()}}));
    // loadData asks for the next page; the empty reply must leave pageIndex at 1, so that a later
    // try asks for page 2 again.
    feed->loadData();
    pump();
    EXPECT_EQ(feed->pageIndex, 1);

    // Offline the words come from the defaults.
    NetworkMonitor::shared().simulate(NetworkConditions::offline());
    // The reported network state and the transport both go down, so what the second screen shows
    // must come from what was kept, not from a reply. A failed load leaves pageIndex at 1, just as
    // the empty page did.
    transport().setNetworkAvailable(false);
    auto offline = open();
    EXPECT_EQ(offline->searchBar()->text(), "地铁");
    EXPECT_EQ(offline->showData().size(), 10u);
    offline->loadData();
    pump();
    EXPECT_EQ(offline->pageIndex, 1);
}

TEST_F(ShowFeedTest, ALongPostOrAFloodOfPostsCostsWhatTheFeedShows)
{
    // Guards the feed against a reply of any size: a post of 40,000 characters froze the app (the
    // whole text laid out to be cut to six lines), and 10,000 posts were all measured when the
    // reply landed. A post of 100,000 characters costs about a screenful of layout and gets the
    // row a post of 2,000 gets; rows past the page asked for are neither shown nor kept.
    std::u16string text;
    while (text.size() < 100000) text += u"塔恩威克晚报今日报道市民议事厅加装电梯的投票结果，";
    const std::string huge = utf8(text), shorter = utf8(text.substr(0, 2000));
    Json page = postPage(1, 10000);
    page["data"][0]["details"] = huge;
    page["data"][1]["details"] = shorter;
    transport().on("", "get.interact.topiclist", Reply::json(topicPage()));
    transport().on("", "get.interact.list", Reply::json(page));
    // The count is taken before the feed opens, so only the difference is checked: under 30,000
    // units for a page with a text of at least 100,000.
    const std::size_t before = realEngineUnitsLaidOut();
    auto feed = open();
    auto table = feed->tableView();
    EXPECT_LT(realEngineUnitsLaidOut() - before, 30000u);
    EXPECT_EQ(feed->numberOfRowsInSection(*table, 1), QJShowmeViewController::kPageSize);
    // Both long posts are over the line limit, so their rows must match exactly. The bound of 100
    // keeps two rows without text from passing as equal.
    const CGFloat longRow = *feed->heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 1));
    EXPECT_EQ(longRow, *feed->heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(1, 1)));
    EXPECT_GT(longRow, 100);
    // Offline the kept page is the page asked for.
    NetworkMonitor::shared().simulate(NetworkConditions::offline());
    transport().setNetworkAvailable(false);
    EXPECT_EQ(open()->showData().size(), static_cast<std::size_t>(QJShowmeViewController::kPageSize));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
