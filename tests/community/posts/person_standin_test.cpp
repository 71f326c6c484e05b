// The person page against the stand-in on loopback, over the real HTTP transport.
#include <gtest/gtest.h>

#include "api/session/member_session.hpp"
#include "app/launch/app_models.hpp"
#include "community/posts/feed/qj_shm_jump_manager.hpp"
#include "community/posts/feed/qj_showme_view_controller.hpp"
#include "community/posts/person/person_rows.hpp"
#include "community/posts/person/rq_per_de_show_vc.hpp"
#include "community/posts/person/rq_person_dynamic_vc.hpp"
#include "community/posts/report/qj_report_user_view_controller.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/progress_hud.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/touch.hpp"
#include "standin/server.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/posts/posts_test.hpp"
#include "tests/support/standin_session.hpp"
#include "ui-kit/controls/qj_action_sheet.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Replies arrive over real HTTP at no fixed moment, so these tests wait with pumpUntil, up to 10
// seconds for each condition, where the scripted tests pump once. What was sent is read back
// through callsNamed().
class PersonStandinTest : public StandinFixture<PostsTest> {};

TEST_F(PersonStandinTest, APostsAuthorOpensHerPageWhereACommentIsLikedAndAPostReported)
{
    // The viewer is 10086 and the page belongs to member 21; the calls checked below must keep the
    // two ids apart.
    RQUser::saveUserInfo({{"userid", "10086"}, {"userName", "老周"}, {"Nolvet", "老周"}});
    auto nav = UINavigationController::withRootViewController(UIViewController::make<UIViewController>());
    window->setRootViewController(nav);
    auto post = std::make_shared<QJShmShowme>();
    post->sourceid = 502;
    post->userid = 21;
    // Choice 2 opens the page of the post's author, and the two ids set above are all that the
    // test gives it. Choice 3 is the report in the form's tests.
    QJShmJumpManager::jumpWithVc(nav, post, 2);
    auto page = std::dynamic_pointer_cast<RQPersonDynamicVC>(nav->topViewController());
    ASSERT_TRUE(page);
    // Rows and name are awaited together, so the checks do not depend on which of them is filled
    // first.
    ASSERT_TRUE(pumpUntil([&] { return page->arrData.size() == 10 && !page->labName->text().empty(); }, 10.0));
    EXPECT_EQ(page->labName->text(), "李晓雨");

    // The news comment (second row) is liked, and the page fetches that row again under its loading
    // HUD. The fetch is logged before its reply comes, so the test waits until the HUD has left the
    // page and the row is drawn from the reply.
    auto& table = *page->tableViewDefault;
    auto comment = std::dynamic_pointer_cast<RQPersonNewsCell>(
        page->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(1, 0)));
    ASSERT_TRUE(comment);
    const std::string title = comment->labTitle->text();
    // Without this the first page's HUD could still be fading, and the wait after the like would
    // take it for the HUD of the fetched row and end too early.
    advance(ProgressHud::kFadeDuration);  // the first page's HUD has faded away
    pump();
    ASSERT_TRUE(ProgressHud::allHUDsForView(page->view()).empty());
    comment->btnClickedBottom(comment->bottom->btnZan);
    // A HUD that is fading out: the row's reply has come (the clock stands, so it stays to be seen).
    ASSERT_TRUE(pumpUntil(
        [&] { return !ProgressHud::allHUDsForView(page->view()).empty() && !ProgressHud::HUDForView(page->view()); },
        10.0));
    // The fade ends only when the test moves the clock, so it is moved by exactly the length of
    // the fade.
    advance(ProgressHud::kFadeDuration);
    pump();
    EXPECT_TRUE(ProgressHud::allHUDsForView(page->view()).empty());
    // One request for the first page and one for the liked row.
    ASSERT_EQ(callsNamed("get.activestates.list").size(), 2u);
    // Asks the table for its cell, not the page as above, because the page's method could build a
    // new cell and so would not show that the row on screen was drawn again.
    auto fetched =
        std::dynamic_pointer_cast<RQPersonNewsCell>(table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->labTitle->text(), title);
    ASSERT_EQ(callsNamed("set.discuss.top").size(), 1u);
    EXPECT_EQ(callsNamed("set.discuss.top")[0]["params"], Json({{"userid", "10086"}, {"commendid", "9101"}, {"flag", 1}}));
    // The row is fetched by the comment's id under the page owner's "21", while the like before it
    // went out under the viewer's "10086".
    EXPECT_EQ(callsNamed("get.activestates.list")[1]["params"],
              Json({{"userid", "21"}, {"sourceid", "9101"}, {"mainclassid", 1}}));

    // The pinned post (first row) is reported from its menu on the form.
    auto row = std::dynamic_pointer_cast<RQPersonShowCell>(
        page->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(row);
    // The menu itself is not opened: a sheet built here with tag 81 is handed straight to the
    // row's callback.
    auto sheet = QJActionSheet::make(std::nullopt, "取消", "举报", {});
    sheet->tag = 81;
    row->didClickedItem(*sheet, 1, nullptr);
    pump();
    auto form = std::dynamic_pointer_cast<QJReportUserViewController>(nav->topViewController());
    ASSERT_TRUE(form);
    // Asking for the view makes the controller load it; the reason items and the button are needed
    // right after.
    form->view();
    pump();
    tapView(form->itemWithTag(1));
    tapView(form->btnReport());
    // reportStatus turns false once the report has been answered, whatever the answer, so the
    // request is in the log by then.
    ASSERT_TRUE(pumpUntil([&] { return !form->reportStatus; }, 10.0));
    ASSERT_EQ(callsNamed("set.discussreport.add").size(), 1u);
    const Json report = callsNamed("set.discussreport.add")[0]["params"];
    EXPECT_EQ(report.value("headid", Json()), Json(502));
    EXPECT_EQ(report.value("reporttype", Json()), Json(1));
    EXPECT_EQ(report.value("comment", ""), "淫秽色情");
}

TEST_F(PersonStandinTest, HerPostOpensItsDetailWithItsCommentsAndSheDeletesIt)
{
    // This time the viewer is member 21 herself, since the deletion sends the viewer's own post
    // with her id.
    RQUser::saveUserInfo({{"userid", "21"}, {"userName", "李晓雨"}, {"Nolvet", "李晓雨"}});
    auto nav = UINavigationController::withRootViewController(UIViewController::make<UIViewController>());
    window->setRootViewController(nav);
    auto post = std::make_shared<QJShmShowme>();
    post->sourceid = 502;
    post->userid = 21;
    QJShmJumpManager::jumpWithVc(nav, post, 2);
    auto page = std::dynamic_pointer_cast<RQPersonDynamicVC>(nav->topViewController());
    ASSERT_TRUE(page);
    ASSERT_TRUE(pumpUntil([&] { return page->arrData.size() == 10; }, 10.0));
    page->didSelectRowAtIndexPath(*page->tableViewDefault, NSIndexPath::indexPathForRow(0, 0));
    auto detail = std::dynamic_pointer_cast<RQPerDeShowVC>(nav->topViewController());
    ASSERT_TRUE(detail);
    // Comments and likers come from separate calls, so both lists must be full before going on.
    // All 8 likers are kept here, although the strip shows at most six.
    ASSERT_TRUE(pumpUntil([&] { return detail->arrData.size() == 6 && detail->arrMember.size() == 8; }, 10.0));
    EXPECT_EQ(callsNamed("get.source.praiselist").at(0)["params"], Json({{"clueid", "502"}, {"userid", "21"}}));

    // Calls the deleting step directly, passing over the sheet and the confirm card that the
    // scripted test covers.
    detail->btnDeleteShow();
    ASSERT_TRUE(pumpUntil([&] { return !callsNamed("set.interact.list").empty(); }, 10.0));
    EXPECT_EQ(callsNamed("set.interact.list")[0]["params"], Json({{"sourceid", "502"}, {"releaseuid", "21"}}));
    // The request is logged before its reply comes, so seeing it is not enough; the toast shows
    // that the deletion was answered.
    ASSERT_TRUE(pumpUntil(
        [] {
            // Looks through the whole log, so the order of the toasts does not matter.
            for (const auto& record : toastLog())
                if (record.text == "删除成功") return true;
            return false;
        },
        10.0));
    // Just past the one-second delay before the detail pops, which must lead back to the same
    // person page.
    advance(1.1);
    EXPECT_EQ(nav->topViewController(), page);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
