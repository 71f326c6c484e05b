/*
 * Drives the detail page of one show post against scripted server replies and checks its calls,
 * menus, deletion and login gate. A test scripts replies by call name, lets open() push the page
 * and run its first loads, calls the page's callbacks directly, then reads the recorded requests,
 * the toasts and the navigation stack. choose() answers a menu in place of a tap. The page looks
 * at the member session when it acts, so a test may change member while the page stays open. A
 * reply meant for the first loads must be scripted before open().
 */
#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "api/session/member_session.hpp"
#include "app/launch/app_models.hpp"
#include "community/posts/feed/qj_showme_view_controller.hpp"
#include "community/posts/person/rq_per_de_show_vc.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/posts/posts_test.hpp"
#include "ui-kit/alerts/confirm_cards.hpp"
#include "ui-kit/controls/qj_action_sheet.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Rows go under "data" as a list even when there is one record, which is why answer() and likers()
// wrap their single object in Json::array.
Json envelope(const Json& rows) { return {{"data", rows}, {"verification", 1}}; }
Json answer(int state, const std::string& msg) { return envelope(Json::array({{{"state", state}, {"msg", msg}}})); }

// Show post 502 by member 21, as the person page's row gives it.
Json post()
{
    // The ids are strings here, and the API calls are expected to carry them as "502" and "21",
    // while the report screen is expected to get the number 502.
    return {{"mainclass", 3},      {"sourceid", "502"},       {"userid", "21"},    {"username", "李晓雨"},
            {"title", "冬日暖城"}, {"images", Json::array()}, {"commentcount", 2}, {"settop", 1}};
}

Json comment(std::int64_t id, const std::string& userid, const std::string& name)
{
    return {{"commentid", id}, {"newsid", 502}, {"userid", userid}, {"username", name}, {"comment", "暖气热了"}};
}

// likers(8) gives the ids 22 to 29. Viewer 31 is not among them, so the selected like button in
// the first test cannot come from finding the viewer in the list; "selfpraise" is what says it.
Json likers(std::size_t count)
{
    Json list = Json::array();
    for (std::size_t i = 0; i < count; ++i) list.push_back({{"userid", 22 + static_cast<int>(i)}, {"portrait", ""}});
    return envelope(Json::array({{{"support", count}, {"commentcount", 2}, {"selfpraise", 1}, {"supportlist", list}}}));
}

class PersonShowDetailTest : public PostsTest {
protected:
    void SetUp() override
    {
        PostsTest::SetUp();
        // Must follow PostsTest::SetUp(), which registers the real post screens: a later
        // registration under the same name replaces the earlier one, so opening the report form or
        // the person page adds an entry to `opened`.
        registerNotingScreens({"QJReportUserViewController", "RQPersonDynamicVC"}, opened);
    }
    // The session, the login maker and the screen profile are set through static calls and would
    // outlive the test. A member left logged in would, for example, change which sheet the next
    // test gets.
    void TearDown() override
    {
        RQUser::logout();
        LoginScreen::reset();
        UIScreen::setProfile(ScreenProfile::phone4());
        PostsTest::TearDown();
    }

    // `index` counts the requests of that call from 0, starting at the last clearRecord().
    Json params(const std::string& call, std::size_t index) { return callParameters(transport(), call, index); }

    // The detail pushed over a root page, so that it can pop.
    std::shared_ptr<RQPerDeShowVC> open()
    {
        nav = showNavigation();
        auto page =
            std::dynamic_pointer_cast<RQPerDeShowVC>(ScreenRegistry::make("RQPerDeShowVC", {{"conDic", post()}}));
        // Pushed without animation and then pumped, so the replies scripted for the page's first
        // loads are already in its table when open() returns.
        nav->pushViewController(page, false);
        pump();
        return page;
    }

    // Answers the sheet on screen with `item`; gives its tag, or -1 without a sheet.
    long choose(RQPerDeShowVC& page, long item)
    {
        // The page's sheets show in its view.
        auto sheet = findView<QJActionSheet>(page.view());
        if (!sheet) return -1;
        const long tag = sheet->tag;
        auto object = sheet->object;
        // The old sheet has to leave the view before the answer is given, or the next choose()
        // could find it again instead of the new one.
        sheet->removeFromSuperview();
        // The tests pass -1 as `item` for cancel. The object that the sheet carried is handed back
        // with it.
        page.didClickedItem(*sheet, item, object);
        pump();
        return tag;
    }

    std::shared_ptr<UINavigationController> nav;
    // One entry for each noted screen, in the order of opening, with its name under "screen" and
    // what it was given under "arguments".
    std::vector<Json> opened;
};

TEST_F(PersonShowDetailTest, LoadsWithTheViewersIdAndAFailedPageStepsBack)
{
    // Guards the calls: the likers with the viewer's id ("" for a guest), the comments of the
    // post; the strip shows at most six; a failed page is asked again by the next pull.
    const struct {
        const char* member;
    } cases[] = {{"31"}, {""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        if (*c.member)
            RQUser::saveUserInfo({{"userid", c.member}, {"Nolvet", "老周"}});
        else
            RQUser::logout();
        // Keeps index 0 pointing at this round's requests.
        transport().clearRecord();
        transport().once("", "get.source.praiselist", Reply::json(likers(8)));
        transport().once(
            "", "get.interact.commentlistv1",
            Reply::json(envelope(Json::array({comment(7101, "22", "张明"), comment(7102, "23", "陈阿姨")}))));
        auto page = open();
        EXPECT_EQ(params("get.source.praiselist", 0), Json({{"clueid", "502"}, {"userid", c.member}}));
        EXPECT_EQ(params("get.interact.commentlistv1", 0),
                  Json({{"sourceid", "502"}, {"pageIndex", 1}, {"pageSize", 10}}));
        EXPECT_EQ(page->labelTitle->text(), "详情");
        // Section 0 holds the post, with the strip of likers as its footer; section 1 holds the
        // comments, two of them scripted above.
        EXPECT_EQ(page->numberOfRowsInSection(*page->tableViewDefault, 1), 2);
        auto strip = std::dynamic_pointer_cast<RQZanStrip>(page->viewForFooterInSection(*page->tableViewDefault, 0));
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->avatars.size(), 6u);
        auto head = std::dynamic_pointer_cast<RQPerDeShowCell>(
            page->cellForRowAtIndexPath(*page->tableViewDefault, NSIndexPath::indexPathForRow(0, 0)));
        ASSERT_TRUE(head);
        EXPECT_TRUE(head->bottom->btnZan->selected());
        EXPECT_FALSE(head->labMark->hidden());
    }
    // The loop ended with a logout, so this page is opened by a guest.
    auto page = open();
    // Scripted only after open(), because the page's own first load asks for comments too and
    // would use up the failure.
    transport().once("", "get.interact.commentlistv1", Reply::failure(HttpError::TimedOut));
    page->loadMoreData();
    pump();
    EXPECT_EQ(page->page, 1);
    page->loadMoreData();
    pump();
    // Index 3 is the repeated pull: 0 is the loop's last round, 1 the load in open(), 2 the failed
    // pull. The failed pull moved the page from 1 to 2 and back, so this one asks for 2 again and
    // skips no comments.
    EXPECT_EQ(params("get.interact.commentlistv1", 3).value("pageIndex", 0), 2);
}

TEST_F(PersonShowDetailTest, MenusGoByMemberIdAndCancelSendsNothing)
{
    // The post's author (id 21, nickname "别名") on her own comment (another name, her id) gets
    // "删除评论", which deletes with her id; on someone else's (her nickname, another id) "回复" and
    // "举报" (type 2); a reader only reports, the comment with type 2 and the post with type 1.
    transport().on("", "get.interact.commentlistv1",
                   Reply::json(envelope(Json::array({comment(7103, "21", "李晓雨"), comment(7101, "22", "别名")}))));
    transport().on("", "set.interact.commentdelete", Reply::json(answer(1, "删除成功")));
    // With names and ids crossed like this, a page that compared names would offer her the
    // deletion of 7101 and refuse it for her own 7103.
    RQUser::saveUserInfo({{"userid", "21"}, {"Nolvet", "别名"}});
    auto page = open();
    page->newsDetailCommentCellDidClicked(7103, "李晓雨", 21, nullptr, 0);
    EXPECT_EQ(choose(*page, -1), RQPerDeShowVC::kCommentSheet);
    EXPECT_TRUE(transport().requestsNamed("set.interact.commentdelete").empty());
    page->newsDetailCommentCellDidClicked(7103, "李晓雨", 21, nullptr, 0);
    EXPECT_EQ(choose(*page, 1), RQPerDeShowVC::kCommentSheet);
    EXPECT_EQ(params("set.interact.commentdelete", 0), Json({{"commentid", "7103"}, {"userid", "21"}}));
    EXPECT_TRUE(toastShown("删除成功"));
    // One request comes from open() and one follows the deletion.
    EXPECT_EQ(transport().requestsNamed("get.source.praiselist").size(), 2u);
    page->newsDetailCommentCellDidClicked(7101, "别名", 22, nullptr, 1);
    // On this sheet item 1 reports, giving the first entry of `opened`, and item 2 replies, which
    // shows in the placeholder of the comment box.
    choose(*page, 1);
    page->newsDetailCommentCellDidClicked(7101, "别名", 22, nullptr, 0);
    choose(*page, 2);
    EXPECT_EQ(page->commentView->placeHolder(), "回复：别名");

    // The page is not opened again: the new member must count from the next tap on.
    RQUser::saveUserInfo({{"userid", "40"}, {"Nolvet", "老周"}});
    page->newsDetailCommentCellDidClicked(7101, "别名", 22, nullptr, 0);
    EXPECT_EQ(choose(*page, 1), RQPerDeShowVC::kCommentReportSheet);
    page->btnClicked(nullptr, nullptr);
    EXPECT_EQ(choose(*page, 1), RQPerDeShowVC::kPostReportSheet);
    const Json expected = Json::array({
        {{"screen", "QJReportUserViewController"}, {"arguments", {{"targetId", 7101}, {"reportType", 2}}}},
        {{"screen", "QJReportUserViewController"}, {"arguments", {{"targetId", 7101}, {"reportType", 2}}}},
        {{"screen", "QJReportUserViewController"}, {"arguments", {{"targetId", 502}, {"reportType", 1}}}},
    });
    // Comparing the whole list checks the order as well, and fails if cancelling, deleting or
    // replying opened a screen.
    EXPECT_EQ(Json(opened), expected);
}

TEST_F(PersonShowDetailTest, TheAuthorsDeleteIsConfirmedSentWithHerIdAndPopsAfterASecond)
{
    const struct {
        Json reply;
        bool pops;
    } cases[] = {{answer(1, "删除成功"), true}, {answer(0, "删除失败"), false}};
    RQUser::saveUserInfo({{"userid", "21"}, {"Nolvet", "李晓雨"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pops);
        transport().clearRecord();
        transport().once("", "set.interact.list", Reply::json(c.reply));
        auto page = open();
        page->btnClicked(nullptr, nullptr);
        EXPECT_EQ(choose(*page, -1), RQPerDeShowVC::kPostDeleteSheet);
        // The confirm card is looked for in the window, whereas the sheets are found in the page's
        // view.
        EXPECT_FALSE(findView<DeOrderView>(window));
        page->btnClicked(nullptr, nullptr);
        choose(*page, 1);
        auto confirm = findView<DeOrderView>(window);
        ASSERT_TRUE(confirm);
        // Choosing delete on the sheet only brings up the card; the request waits for its sure
        // button.
        EXPECT_TRUE(transport().requestsNamed("set.interact.list").empty());
        confirm->btnSure()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        pump();
        EXPECT_FALSE(findView<DeOrderView>(window));
        EXPECT_EQ(transport().requestsNamed("set.interact.list").at(0).method, "POST");
        EXPECT_EQ(params("set.interact.list", 0), Json({{"sourceid", "502"}, {"releaseuid", "21"}}));
        // 0.9 and then 0.2 seconds bracket the one-second delay: the page is still there at 0.9
        // and may go by 1.1. The further second leaves time for a transition to end, and for a
        // wrong pop to show in the failed case.
        advance(0.9);
        EXPECT_EQ(nav->viewControllers().size(), 2u);
        advance(0.2);
        advance(1);
        EXPECT_EQ(nav->viewControllers().size(), c.pops ? 1u : 2u);
    }
}

TEST_F(PersonShowDetailTest, GuestsAreSentToLoginAndMembersWriteAndLike)
{
    // A guest's like, comment and reply open the login screen and send nothing; a member's like
    // of a comment and the post's like (which asks the likers again) go out, a blank text does not.
    std::size_t logins = 0;
    // Counts the openings and hands back a bare controller, so no real login screen is needed.
    LoginScreen::setMaker([&logins](LoginContinuation) {
        ++logins;
        return UIViewController::make<UIViewController>();
    });
    auto page = open();
    page->newsDetailCommentCellDidClicked(7101, "张明", 22, nullptr, -1);
    page->backBarDidClicked(*page->backBar, 0);
    // The "headid" object makes this a reply to comment 7101; with a null object the text is a
    // comment on the post.
    page->commentViewButtonDidClicked(1, "同感", std::make_shared<Json>(Json{{"headid", "7101"}}));
    pump();
    EXPECT_EQ(logins, 3u);
    for (const char* call : {"set.interact.commentsupport", "set.interact.commentadd"})
        EXPECT_TRUE(transport().requestsNamed(call).empty()) << call;

    RQUser::saveUserInfo({{"userid", "31"}, {"Nolvet", "老周"}});
    transport().on("", "set.interact.commentsupport", Reply::json(answer(1, "点赞成功")));
    transport().on("", "set.interact.commentadd", Reply::json(answer(1, "评论成功")));
    transport().on("", "set.source.sharepraise", Reply::json(answer(1, "点赞成功")));
    page = open();
    // A last argument of -1 sends the like, where 0 or 1 opened a menu in the test above.
    page->newsDetailCommentCellDidClicked(7101, "张明", 22, nullptr, -1);
    pump();
    EXPECT_EQ(params("set.interact.commentsupport", 0), Json({{"userid", "31"}, {"commentid", "7101"}}));
    page->commentViewButtonDidClicked(1, "  ", nullptr);
    pump();
    EXPECT_TRUE(toastShown("评论内容不能为空"));
    EXPECT_TRUE(transport().requestsNamed("set.interact.commentadd").empty());
    page->commentViewButtonDidClicked(1, "同感", nullptr);
    page->commentViewButtonDidClicked(1, "同感", std::make_shared<Json>(Json{{"headid", "7101"}}));
    pump();
    const Json base = {{"clueid", "502"}, {"userid", "31"}, {"username", "老周"}, {"comment", "同感"}};
    Json reply = base;
    reply["headid"] = "7101";
    // The comparison is exact, so a plain comment must leave "headid" out altogether rather than
    // send it empty.
    EXPECT_EQ(params("set.interact.commentadd", 0), base);
    EXPECT_EQ(params("set.interact.commentadd", 1), reply);
    // Counted just before the like, since open() has already asked for the likers.
    const auto likersBefore = transport().requestsNamed("get.source.praiselist").size();
    auto head = std::dynamic_pointer_cast<RQPerDeShowCell>(
        page->cellForRowAtIndexPath(*page->tableViewDefault, NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(head);
    // A newly made button, not the cell's own btnZan, is enough to trigger the like.
    head->btnClickedBottom(UIButton::buttonWithType(UIButtonTypeCustom));
    pump();
    EXPECT_EQ(params("set.source.sharepraise", 0),
              Json({{"userid", "31"}, {"clueid", "502"}, {"operationtype", 2}, {"username", "老周"}}));
    EXPECT_EQ(transport().requestsNamed("get.source.praiselist").size(), likersBefore + 1);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
