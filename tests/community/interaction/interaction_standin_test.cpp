// The interaction channel end to end against the stand-in on loopback: the home opened by the
// typed jump "showlist", a post of the show column opened, liked and commented from its detail,
// and the calls as the stand-in recorded them.
#include <gtest/gtest.h>

#include "app-kit/routing/typed_jump.hpp"
#include "app/launch/app_models.hpp"
#include "community/interaction/interaction_vc.hpp"
#include "community/interaction/wx_detail_vc.hpp"
#include "comments/views/tq_comment_view.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/touch.hpp"
#include "standin/server.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/interaction/interaction_screen_test.hpp"
#include "tests/support/standin_session.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class InteractionStandinTest : public StandinFixture<InteractionScreenTest> {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        app::registerModelClasses();
    }
};

TEST_F(InteractionStandinTest, APostOpenedFromShowlistIsLikedAndCommented)
{
    // Guards the road from the jump to the server: the member's id, the post's id and the typed
    // comment reach the stand-in, which takes them, and the detail counts them.
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(Json{{"userid", "10086"}, {"userName", "王女士"}}, "infoDic");
    defaults.setObject(true, "isLogin");

    auto home =
        std::dynamic_pointer_cast<InteractionVC>(app::shellScreenForJump(app::parseJump(R"({"type":"showlist"})")));
    ASSERT_TRUE(home);
    EXPECT_EQ(home->str, "1");
    navigation->pushViewController(home, false);
    home->view();
    ASSERT_TRUE(pumpUntil(
        [&] { return !home->columns.empty() && !home->lists.of(*home->columns.front()).posts.empty(); }, 10.0));
    auto post = home->lists.of(*home->columns.front()).posts.front()->wxDataModel();
    home->didSelectRowAtIndexPath(*home->tables.front(), NSIndexPath::indexPathForRow(0, 1));
    pump();
    advance(1);
    auto detail = std::dynamic_pointer_cast<WXDetailVC>(navigation->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->dataModelWX(), post);

    const auto likes = post->praisecount;
    const auto comments = post->commentcount;
    auto bar = detail->statusToolBar;
    // The like is logged before its reply comes; the member sees it taken on the bar.
    ASSERT_EQ(tapView(bar->zanButton), bar->zanButton);
    ASSERT_TRUE(pumpUntil([&] { return !callsNamed("set.source.sharepraise").empty(); }, 10.0));
    ASSERT_TRUE(pumpUntil([&] { return bar->zanButton->selected(); }, 10.0));
    EXPECT_EQ(bar->zanButton->currentTitle(), std::to_string(likes + 1));
    bar->buttonClick(bar->commentButton);
    bar->commentView()->textView()->setText("路灯修好了，谢谢");
    bar->sendReply();
    ASSERT_TRUE(pumpUntil([&] { return post->commentcount == comments + 1; }, 10.0));
    EXPECT_EQ(post->praisecount, likes + 1);

    const auto like = callsNamed("set.source.sharepraise");
    ASSERT_EQ(like.size(), 1u);
    EXPECT_TRUE(like[0].value("accepted", false));
    EXPECT_EQ(like[0]["params"].value("clueid", Json()).dump(), Json(post->sourceid).dump());
    EXPECT_EQ(like[0]["params"].value("userid", ""), "10086");
    const auto comment = callsNamed("set.interact.commentadd");
    ASSERT_EQ(comment.size(), 1u);
    EXPECT_TRUE(comment[0].value("accepted", false));
    EXPECT_EQ(comment[0]["params"].value("comment", ""), "路灯修好了，谢谢");
    EXPECT_EQ(comment[0]["params"].value("username", ""), "王女士");
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
