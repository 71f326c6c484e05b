// The searches of the interaction channel: replies that come back out of order, the keyword
// panel's height, and the topic search's picking mode on deep and shallow stacks.
#include <gtest/gtest.h>

#include "community/interaction/interaction_searches.hpp"
#include "community/interaction/interaction_vc.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

Json topicReply(std::initializer_list<const char*> titles)
{
    Json rows = Json::array();
    int id = 1;
    for (const char* title : titles) rows.push_back({{"id", id++}, {"title", title}});
    return {{"verification", 1}, {"data", rows}};
}

class InteractionSearchTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        interaction::registerInteractionScreens();
        navigation = UINavigationController::withRootViewController(UIViewController::make<UIViewController>());
        window->setRootViewController(navigation);
    }

    template <class Screen> std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen)
    {
        navigation->pushViewController(screen, false);
        screen->view();
        pump();
        return screen;
    }

    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(InteractionSearchTest, OnlyTheLatestSearchsReplyIsShown)
{
    // Guards the numbering of searches: the reply of "地" arriving after that of "地铁" must not
    // replace the newer result.
    transport().on("", "get.interact.topiclist", Reply::json(topicReply({"推荐"})));
    auto search = push(UIViewController::make<HotTopicListSeacherVC>());
    transport().setHolding(true);
    transport().once("", "get.interact.topiclist", Reply::json(topicReply({"地摊", "地铁", "地标"})));
    search->textField->setText("地");
    search->textFieldDidChange();
    transport().once("", "get.interact.topiclist", Reply::json(topicReply({"地铁三号线"})));
    search->textField->setText("地铁");
    search->textFieldDidChange();
    pump();
    ASSERT_EQ(transport().heldCount(), 2u);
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
    search->columnid = "4";
    push(search);
    ASSERT_TRUE(search->keywordPanel);
    ASSERT_EQ(search->keywordPanel->btns.size(), 5u);
    EXPECT_EQ(CGRectGetMaxY(search->keywordPanel->btns.back()->frame()),
              HotSeacherWXListCell::kHeaderHeight + HotSeacherWXListCell::gridHeightFor(5));
    EXPECT_EQ(sentParameters(transport(), "get.hotsearch.list"),
              (std::vector<Json>{{{"pageIndex", "1"}, {"pageSize", "10"}, {"type", "4"}}}));
    // A tapped keyword is searched in the column.
    search->keywordPanel->onTap(1);
    pump();
    const auto sent = sentParameters(transport(), "get.interact.list");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(
        sent[0],
        (Json{{"pageIndex", "1"}, {"pageSize", "10"}, {"topicid", "0"}, {"sourcetype", "4"}, {"searchkey", "老街"}}));
}

TEST_F(InteractionSearchTest, PickingReturnsToTheComposerBelowTheListOrOneScreenBack)
{
    // Guards picking mode: with the composer and the topic list below, the search lands on the
    // composer; on a shallow stack it goes one screen back instead of out of range.
    transport().on("", "get.interact.topiclist", Reply::json(topicReply({"冬日暖城"})));
    std::vector<Json> chosen;
    NSNotificationCenter::defaultCenter().addObserver(
        this, [&chosen](const NSNotification& n) { chosen.push_back(n.userInfo); },
        HotTopicListVC::kChooseTopicFinishNotification);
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
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0][HotTopicListVC::kChooseTopicFinishNotification]["title"], "冬日暖城");
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
