/*
 * Checks the topic pages: the header's layout and texts, the paging topic list, the same list used
 * as a picker, and the page of one topic. Apart from the header test, each queues its replies
 * before it shows a screen, since opening one already sends requests. In the picker test the
 * publishing page opens the list, a tapped row leads back to it, and the chosen topic appears as a
 * chip in the publishing text.
 */
#include <gtest/gtest.h>

#include "app/launch/app_models.hpp"
#include "community/posts/feed/qj_showme_view_controller.hpp"
#include "community/posts/publish/qj_showme_publish_view_controller.hpp"
#include "community/posts/topics/qj_shm_topic_header.hpp"
#include "community/posts/topics/qj_showme_topic_detail_view_controller.hpp"
#include "community/posts/topics/qj_showme_topic_view_controller.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/posts/posts_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

Json topicRows(int from, int count)
{
    Json rows = Json::array();
    for (int id = from; id < from + count; ++id) rows.push_back({{"id", id}, {"title", "话题" + std::to_string(id)}});
    return {{"data", rows}};
}

class ShowTopicsTest : public PostsTest {};

TEST_F(ShowTopicsTest, TheTopicHeaderStandsWhereThePhoneShowsIt)
{
    auto header = UIView::make<QJShmTopicHeader>();
    auto topic = std::make_shared<QJShmHottopic>();
    topic->title = "地铁三号线";
    topic->username = "晚报社区";
    topic->addtime = "2026-11-20 09:00:00";
    topic->discusscount = 128;
    header->setModel(topic);
    // The picture has 20 above and below it, 20 + 100 + 20 = 140. The title starts 15 to its
    // right, at 15 + 100 + 15 = 130, and ends at 305. The time label keeps only the date.
    EXPECT_EQ(header->bgView->frame().size.height, 140);
    EXPECT_EQ(header->imgView->frame(), CGRectMake(15, 20, 100, 100));
    EXPECT_EQ(header->lblTitle->frame().origin.x, 130);
    EXPECT_EQ(header->lblTitle->frame().size.width, 175);
    EXPECT_EQ(header->lblTime->text(), "时间：2026-11-20");
    EXPECT_EQ(header->lblCount->text(), "讨论：128");
    // Without a record: the placeholder and empty texts.
    header->setModel(nullptr);
    // The same header is reused, so the texts of the earlier topic have to be cleared.
    EXPECT_EQ(header->lblTitle->text(), "");
    EXPECT_EQ(header->lblTime->text(), "");
}

TEST_F(ShowTopicsTest, TheTopicListPagesAndStepsBack)
{
    // The three replies answer the opening and the two loadData calls. Pages 1 and 2 bring 10 + 4
    // = 14 topics; page 3 is empty, so pageIndex goes back to 2.
    transport().once("", "get.interact.topiclist", Reply::json(topicRows(1, 10)));
    transport().once("", "get.interact.topiclist", Reply::json(topicRows(11, 4)));
    transport().once("", "get.interact.topiclist", Reply::json({{"data", Json::array()}}));
    auto screen = QJShowmeTopicViewController::initWithFlag(false);
    showAsRoot(screen);
    screen->loadData();
    pump();
    screen->loadData();
    pump();
    EXPECT_EQ(screen->hotTopic.size(), 14u);
    EXPECT_EQ(screen->pageIndex, 2);
    EXPECT_EQ(*screen->heightForRowAtIndexPath(*screen->tableView(), NSIndexPath::indexPathForRow(0, 0)), 100);
}

TEST_F(ShowTopicsTest, APickedTopicBecomesTheSameChipOnThePublishingPage)
{
    transport().on("", "get.interact.topiclist", Reply::json(topicRows(3, 2)));
    auto publish = QJShowmePublishViewController::initWithModel(nullptr);
    auto nav = UINavigationController::withRootViewController(publish);
    window->setRootViewController(nav);
    publish->view();
    pump();
    publish->btnTopicSelect();
    pump();
    auto picker = std::dynamic_pointer_cast<QJShowmeTopicViewController>(nav->topViewController());
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->flag);
    // The ids start at 3, so row 1 is topic 4, the id expected on the chip.
    picker->didSelectRowAtIndexPath(*picker->tableView(), NSIndexPath::indexPathForRow(1, 0));
    advance(1.0);
    pump();
    EXPECT_EQ(nav->topViewController(), publish);
    // Tested first, because the next checks dereference it.
    ASSERT_TRUE(publish->textView()->linkItem());
    ASSERT_EQ(publish->textView()->linkItem()->size(), 1u);
    EXPECT_EQ(publish->textView()->linkItem()->front()->itemId, 4);
}

TEST_F(ShowTopicsTest, ATopicPageOpenedByIdAsksItsTopicAndItsPosts)
{
    transport().once("", "get.interact.topicdetail",
                     Reply::json({{"data", Json::array({{{"id", 42}, {"title", "四十二"}}})}}));
    transport().once("", "get.interact.list",
                     Reply::json({{"data", Json::array({{{"sourceid", 1}}, {{"sourceid", 2}}})}}));
    auto screen = QJShowmeTopicDetailViewController::initWithId(42);
    showAsRoot(screen);
    // No pump stands here, so both replies have to be in by the time showAsRoot returns. The title
    // can come only from the detail reply, as the screen was given just the id.
    EXPECT_EQ(screen->model->title, "四十二");
    EXPECT_EQ(screen->owner->rows.size(), 2u);
    auto header = std::dynamic_pointer_cast<QJShmTopicHeader>(screen->tableView()->tableHeaderView());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->lblTitle->text(), "四十二");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
