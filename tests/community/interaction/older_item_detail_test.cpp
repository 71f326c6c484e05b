// The older item detail and its bar: each tab paged on its own and switched without a fetch when
// it has rows, the strip's titles after an accepted comment or like, deletion counted only on
// "state" 1 (and then removed from "我的互动" by its id), and the bar's guest and share rules.
#include <gtest/gtest.h>

#include <map>

#include "app-kit/share/share_text.hpp"
#include "app/launch/app_models.hpp"
#include "community/interaction/hudong_detail_controller.hpp"
#include "community/interaction/hu_dong_view_controller.hpp"
#include "community/interaction/interaction_vc.hpp"
#include "comments/views/tq_comment_view.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/interaction/interaction_screen_test.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

const Json kItem = {{"sourceid", "2601"},
                    {"sourceType", "4"},
                    {"userid", "10086"},
                    {"username", "王女士"},
                    {"details", "热豆浆"},
                    {"topics", Json::array()},
                    {"addtime", "2026-12-15 07:40:00"},
                    {"commentcount", 3},
                    {"praisecount", 12}};

Json comments(int from, int count)
{
    Json rows = Json::array();
    for (int id = from; id < from + count; ++id)
        rows.push_back(
            {{"commentid", std::to_string(id)}, {"username", "读者"}, {"comment", "评论" + std::to_string(id)}});
    return {{"verification", 1}, {"data", rows}};
}

Json actionReply(int state, const std::string& msg)
{
    return {{"verification", 1}, {"data", {{{"state", state}, {"msg", msg}}}}};
}

class OlderItemDetailTest : public InteractionScreenTest {
protected:
    void SetUp() override
    {
        InteractionScreenTest::SetUp();
        app::registerModelClasses();
        resetAlerts();
    }

    void signIn()
    {
        NSUserDefaults::standardUserDefaults().setObject(Json{{"userid", "10086"}, {"userName", "王女士"}}, "infoDic");
        NSUserDefaults::standardUserDefaults().setObject(true, "isLogin");
    }

    std::shared_ptr<HudongDetailController> open(bool deletes = true)
    {
        auto screen = std::dynamic_pointer_cast<HudongDetailController>(ScreenRegistry::make(
            HudongDetailController::kClassName, {{"dataModelHD", kItem}, {"ishuDongVC", deletes}, {"row", 0}}));
        return push(screen);
    }
};

TEST_F(OlderItemDetailTest, EachTabPagesOnItsOwnAndSwitchesWithoutFetching)
{
    // Guards the tabs: the comments load at open, the likes only when first chosen; a tab with
    // rows shows them without a call; each tab's next page follows its own last page.
    transport().on("", "get.interact.commentlist", Reply::json(comments(1, 2)));
    transport().on(
        "", "get.source.praiselist",
        Reply::json({{"verification", 1},
                     {"data", {{{"support", 1}, {"supportlist", {{{"userName", "陈阿姨"}, {"portrait", ""}}}}}}}}));
    auto screen = open();
    EXPECT_EQ(sentParameters(transport(), "get.interact.commentlist"),
              (std::vector<Json>{{{"pageIndex", 1}, {"pageSize", "10"}, {"sourceid", "2601"}}}));
    EXPECT_TRUE(sentParameters(transport(), "get.source.praiselist").empty());
    screen->pullTableViewDidTriggerLoadMore(*screen->tableView);
    pump();
    EXPECT_EQ(screen->comments.size(), 4u);

    screen->middleBar->subButtonClick(screen->middleBar->zanButton);
    pump();
    ASSERT_EQ(screen->likers.size(), 1u);
    EXPECT_EQ(screen->likers[0]["userName"], "陈阿姨");
    EXPECT_EQ(sentParameters(transport(), "get.source.praiselist"),
              (std::vector<Json>{{{"pageIndex", 1}, {"pageSize", "10"}, {"clueid", "2601"}}}));

    transport().clearRecord();
    screen->middleBar->subButtonClick(screen->middleBar->commentButton);
    pump();
    EXPECT_TRUE(transport().requests().empty()) << "a tab with rows shows them without a call";
    EXPECT_EQ(screen->numberOfRowsInSection(*screen->tableView, 0), 4);
    screen->pullTableViewDidTriggerLoadMore(*screen->tableView);
    pump();
    EXPECT_EQ(sentParameters(transport(), "get.interact.commentlist")[0]["pageIndex"], 3);
}

TEST_F(OlderItemDetailTest, TheStripCountsWhatTheServerTook)
{
    // Guards the bar's outcomes: a taken comment and like rename the strip's buttons without the
    // blank; a like with another state changes nothing; a guest's comment carries no member id.
    transport().on("", "get.interact.commentlist", Reply::json(comments(1, 1)));
    transport().on("", "get.source.praiselist", Reply::json({{"verification", 1}, {"data", Json::array()}}));
    struct Case {
        const char* name;
        bool member;
        const char* call;
        int state;
        const char* commentTitle;
        const char* likeTitle;
    };
    const std::vector<Case> cases = {
        {"like taken", true, "set.source.sharepraise", 1, "评论 3", "点赞13"},
        {"like refused", true, "set.source.sharepraise", 0, "评论 3", "点赞 12"},
        {"guest comment", false, "set.interact.commentadd", 1, "评论4", "点赞 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NSUserDefaults::standardUserDefaults().removeObjectForKey("isLogin");
        NSUserDefaults::standardUserDefaults().removeObjectForKey("infoDic");
        if (c.member) signIn();
        transport().clearRecord();
        transport().once("", c.call, Reply::json(actionReply(c.state, "谢谢")));
        auto screen = open();
        auto bar = screen->statusToolBar;
        if (std::string(c.call) == "set.source.sharepraise") {
            bar->buttonClick(bar->zanButton);
        } else {
            bar->buttonClick(bar->commentButton);
            bar->commentView()->textView()->setText("辛苦了");
            bar->sendReply();
        }
        pump();
        EXPECT_EQ(screen->middleBar->commentButton->titleForState(UIControlStateNormal), c.commentTitle);
        EXPECT_EQ(screen->middleBar->zanButton->titleForState(UIControlStateNormal), c.likeTitle);
        const auto sent = sentParameters(transport(), c.call);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].contains("userid"), c.member);
        navigation->popToRootViewControllerAnimated(false);
    }
}

TEST_F(OlderItemDetailTest, AGuestsLikeOffersTheLoginAndTheShareNamesTheClient)
{
    // Guards the bar's two other paths: a guest's like sends nothing and the detail offers the
    // login; a share carries the text, then the client's source with the download page.
    transport().on("", "get.interact.commentlist", Reply::json(comments(1, 1)));
    auto screen = open();
    auto bar = screen->statusToolBar;
    bar->buttonClick(bar->zanButton);
    pump();
    EXPECT_TRUE(sentParameters(transport(), "set.source.sharepraise").empty());
    EXPECT_TRUE(findAlert("此功能需要登录使用"));
    bar->buttonClick(bar->shareButton);
    ASSERT_TRUE(bar->sharePop());
    EXPECT_EQ(bar->sharePop()->shareTitle, "热豆浆\n（来自：Tarnwick客户端" + share::downloadPage() + "）");
    bar->bgViewClickedDismissShare();
}

TEST_F(OlderItemDetailTest, ADeletionCountsOnlyWhenTheServerTookIt)
{
    // Guards the deletion: "state" 1 posts the item's id and the own list drops that row; another
    // state shows its message and keeps the row; the member, not the author field, is the releaser.
    signIn();
    transport().on("", "get.interact.commentlist", Reply::json(comments(1, 1)));
    transport().on("", "get.interact.list",
                   Reply::json({{"verification", 1}, {"data", {kItem, {{"sourceid", "2602"}, {"sourceType", "1"}}}}}));
    auto list = std::dynamic_pointer_cast<HuDongViewController>(ScreenRegistry::make(HuDongViewController::kClassName));
    navigation->pushViewController(list, false);
    list->view();
    pump();
    ASSERT_EQ(list->dataArr.size(), 2u);
    for (const int state : {0, 1}) {
        SCOPED_TRACE(state);
        resetAlerts();
        transport().clearRecord();
        transport().once("", "set.interact.list", Reply::json(actionReply(state, state ? "删除成功" : "不能删除")));
        auto screen = open();
        screen->deleteItem();
        auto alert = findAlert("确定要删除您发表的这条我秀吗?");
        ASSERT_TRUE(alert);
        alert->pressButton(0);  // "确定"
        pump();
        advance(1);
        EXPECT_EQ(sentParameters(transport(), "set.interact.list"),
                  (std::vector<Json>{{{"sourceid", "2601"}, {"releaseuid", "10086"}}}));
        EXPECT_EQ(list->dataArr.size(), state ? 1u : 2u);
        EXPECT_EQ(findAlert("不能删除") != nullptr, state == 0);
    }
    EXPECT_EQ(list->dataArr[0]->hdDataModel()->sourceid, "2602");
    auto fromMessages = open(false);
    EXPECT_TRUE(fromMessages->navBar->rightBtn->hidden());
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
