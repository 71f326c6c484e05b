#include <gtest/gtest.h>

#include "news/article/topic/dovuza_topic_page.hpp"
#include "platform/net/reachability.hpp"
#include "platform/ui/screen.hpp"
#include "tests/news/article/article_fixture.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using namespace article_page;

Json topicItem(std::int64_t newsId, const char* title, int linktype, std::int64_t connectId)
{
    return {{"newsid", newsId},   {"cellphonetlilte", title}, {"articletype", 0},
            {"linktype", linktype}, {"breviaryimges", "http://img.test/a.jpg,http://img.test/b.jpg"},
            {"clickNum", 12},       {"updatetime", "2026-12-14 08:00:00"},
            {"connectid", connectId}, {"connecturl", ""}};
}

Json topicReply(const char* name = "塔恩威克港百年变迁", std::int64_t imageNews = 200)
{
    Json columns = Json::array();
    const std::pair<const char*, Json> specs[] = {
        {"百年港史", Json::array({topicItem(200, "社区食堂", 0, 0), topicItem(201, "试吃报名", 1, 0)})},
        {"图说变迁", Json::array({topicItem(610, "夜色塔恩威克", 6, 30)})},
        {"相关专题", Json::array({topicItem(702, "跨河大桥", 8, 32)})},
        {"读者来信", Json::array()},
        {"港区新规划与未来", Json::array({topicItem(203, "新规划", 0, 0)})},
    };
    for (const auto& [column, news] : specs)
        columns.push_back({{"columnid", 1}, {"columnname", column}, {"typeId", 1}, {"typeid", 1}, {"news", news}});
    return envelope(Json::array({{{"projectid", 31},
                                  {"projectname", name},
                                  {"projectimage", "http://img.test/top.jpg"},
                                  {"imgtonewsid", imageNews},
                                  {"imgtonewstype", 0},
                                  {"imgtonewstitle", "社区食堂"},
                                  {"column", columns}}}));
}

class TopicPageTest : public ArticleFixture {
protected:
    void SetUp() override
    {
        ArticleFixture::SetUp();
        registerNotingScreens({"DOVuzaDetailViewController", "DOVuzaAlbumViewController"}, opened);
    }

    std::shared_ptr<DOVuzaSpecialTopicViewController> openTopic()
    {
        news::registerTopicScreen();
        auto page = std::dynamic_pointer_cast<DOVuzaSpecialTopicViewController>(
            ScreenRegistry::make("DOVuzaSpecialTopicViewController", {{"connectId", 31}}));
        showAsRoot(page);
        return page;
    }

    std::vector<std::pair<std::string, Json>> opened;
};

TEST_F(TopicPageTest, TheHeaderCutsLongNamesAndLaysTagsInRowsOfFour)
{
    // Guards the header on a 320 x 568 screen: a 4-character name whole, longer ones 4 + "...";
    // five columns in two rows (the fifth first in the second row), tags 70 x 30 with gaps of 8.
    EXPECT_EQ(QJTopicHeader::tagText("读者来信"), "读者来信");
    EXPECT_EQ(QJTopicHeader::tagText("港区新规划"), "港区新规...");
    transport().on("", "get.project.detial", Reply::json(topicReply()));
    auto page = openTopic();
    EXPECT_EQ(page->colArray.size(), 5u);
    EXPECT_EQ(page->header->lblTitle()->text(), "塔恩威克港百年变迁");
    const auto tags = page->header->tags();
    ASSERT_EQ(tags.size(), 5u);
    EXPECT_EQ(tags[4]->text(), "港区新规...");
    EXPECT_EQ(tags[0]->frame(), CGRectMake(8, 0, 70, 30));
    EXPECT_EQ(tags[3]->frame(), CGRectMake(8 + 3 * 78, 0, 70, 30));
    EXPECT_EQ(tags[4]->frame(), CGRectMake(8, 35, 70, 30));
    EXPECT_DOUBLE_EQ(page->header->packView()->frame().size.height, 65);
    EXPECT_EQ(page->numberOfSectionsInTableView(*page->tableView), 5);
    EXPECT_EQ(page->numberOfRowsInSection(*page->tableView, 0), 2);
    EXPECT_EQ(sentParams("get.project.detial").at(0)["projectid"], 31);
}

TEST_F(TopicPageTest, RowsOpenByLinkTypeAndThePictureOnlyWithANewsId)
{
    // Guards the row taps: link type 1 with connect id 0 is no survey and opens the article by news
    // id; 6 the album with the connect id twice; 8 a nested topic; the header picture opens its
    // article, but not with an id of 0.
    transport().on("", "get.project.detial", Reply::json(topicReply()));
    auto page = openTopic();
    page->didSelectRowAtIndexPath(*page->tableView, NSIndexPath::indexPathForRow(1, 0));
    page->didSelectRowAtIndexPath(*page->tableView, NSIndexPath::indexPathForRow(0, 1));
    page->topicImageDidClickedNewsId(200, "社区食堂", 0);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], (std::pair<std::string, Json>{"DOVuzaDetailViewController", {{"newsId", 201}}}));
    EXPECT_EQ(opened[1].first, "DOVuzaAlbumViewController");
    EXPECT_EQ(opened[1].second["newsId"], 30);
    EXPECT_EQ(opened[1].second["albumId"], 30);
    EXPECT_EQ(opened[1].second["title"], "夜色塔恩威克");
    EXPECT_EQ(opened[2], (std::pair<std::string, Json>{"DOVuzaDetailViewController", {{"newsId", 200}}}));

    page->topicImageDidClickedNewsId(0, "", 0);
    EXPECT_EQ(opened.size(), 3u);
    auto navigation = page->navigationController();
    const auto before = navigation->viewControllers().size();
    page->didSelectRowAtIndexPath(*page->tableView, NSIndexPath::indexPathForRow(0, 2));
    advance(1);
    ASSERT_EQ(navigation->viewControllers().size(), before + 1);
    auto nested = std::dynamic_pointer_cast<DOVuzaSpecialTopicViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->connectId, 32);
}

TEST_F(TopicPageTest, TagsScrollToTheirColumnAndAnEmptyColumnDoesNothing)
{
    // Guards the tag taps: a column with news selects its first row; the empty column selects
    // nothing (there is no row to select).
    transport().on("", "get.project.detial", Reply::json(topicReply()));
    auto page = openTopic();
    page->topicTagItemDidClicked(3);
    EXPECT_FALSE(page->tableView->indexPathForSelectedRow());
    page->topicTagItemDidClicked(2);
    EXPECT_EQ(page->tableView->indexPathForSelectedRow(), NSIndexPath::indexPathForRow(0, 2));
    EXPECT_TRUE(opened.empty());
}

TEST_F(TopicPageTest, AFailedRefreshKeepsTheTopicAndOfflineTheCacheAnswers)
{
    // Guards the reloads: a failed or empty refresh keeps the topic shown; offline the cached copy
    // arrives half a second later.
    transport().on("", "get.project.detial", Reply::json(topicReply()));
    auto page = openTopic();
    NetworkMonitor::shared().simulate(NetworkConditions::offline());
    auto offline = openTopic();
    pump();
    EXPECT_FALSE(offline->topic);
    advance(0.5);
    pump();
    ASSERT_TRUE(offline->topic);
    EXPECT_EQ(offline->header->lblTitle()->text(), "塔恩威克港百年变迁");
    NetworkMonitor::shared().simulate(NetworkConditions::wifi());

    for (const auto& failure : {Reply::failure(HttpError::TimedOut), Reply::json(envelope(Json::array()))}) {
        transport().once("", "get.project.detial", failure);
        page->initData();
        pump();
        EXPECT_EQ(page->header->lblTitle()->text(), "塔恩威克港百年变迁");
        EXPECT_EQ(page->numberOfSectionsInTableView(*page->tableView), 5);
        EXPECT_FALSE(page->reloader);
    }
}

TEST_F(TopicPageTest, AFirstLoadWithoutATopicShowsTheReloadViewThatAsksAgain)
{
    // Guards the blank white page: a topic that failed to load (offline with nothing kept, a failed
    // or an empty reply) showed nothing at all and offered no way to try again.
    struct Case {
        const char* name;
        bool offline;
        Reply reply;
    };
    const std::vector<Case> cases{
        {"offline with nothing kept", true, Reply::json(topicReply())},
        {"time-out", false, Reply::failure(HttpError::TimedOut)},
        {"an empty reply", false, Reply::json(envelope(Json::array()))},
        {"no envelope", false, Reply::json(Json::parse(R"({"data": null})"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.offline) NetworkMonitor::shared().simulate(NetworkConditions::offline());
        if (!c.offline) transport().once("", "get.project.detial", c.reply);  // offline nothing is asked
        auto page = openTopic();
        advance(0.5);
        pump();
        EXPECT_FALSE(page->topic);
        ASSERT_TRUE(page->reloader);
        EXPECT_EQ(page->reloader->superview(), page->view());
        EXPECT_EQ(page->reloader->frame(), CGRectMake(0, 64, 320, 568 - 64));
        EXPECT_EQ(page->reloader->bt()->currentTitle(), "重新加载");

        NetworkMonitor::shared().simulate(NetworkConditions::wifi());
        transport().once("", "get.project.detial", Reply::json(topicReply()));
        auto shown = page->reloader;
        page->reloader->reloadButtonClicked();
        pump();
        EXPECT_FALSE(page->reloader);
        EXPECT_FALSE(shown->superview());
        ASSERT_TRUE(page->topic);
        EXPECT_EQ(page->header->lblTitle()->text(), "塔恩威克港百年变迁");
        EXPECT_EQ(page->numberOfSectionsInTableView(*page->tableView), 5);
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
