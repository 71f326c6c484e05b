/*
 * Drives the page of one comment and the grid of its likers with scripted replies, and checks the
 * requests sent, the rows, the menus and the toasts. A page test scripts its replies, opens the
 * page through ScreenRegistry with the item under "conDic", then calls the handlers of the page or
 * its header cell directly and pumps so that the answers arrive. Two kinds of item share the page:
 * kind 1 uses the discuss calls, kind 2 the interact calls. The signed-in member and the screen
 * profile are global state, so the fixture resets both after a test.
 */
#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "api/session/member_session.hpp"
#include "app/launch/app_models.hpp"
#include "community/posts/feed/qj_showme_view_controller.hpp"
#include "community/posts/person/rq_person_details_vc.hpp"
#include "community/posts/person/rq_zan_member_vc.hpp"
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

// rows must already be an array. answer() therefore wraps its one object, and the outcome of an
// action is read from the first element of "data".
Json envelope(const Json& rows) { return {{"data", rows}, {"verification", 1}}; }
Json answer(int state, const std::string& msg) { return envelope(Json::array({{{"state", state}, {"msg", msg}}})); }

// A comment of member 21 on news 101 (kind 1) or on show post 505 (kind 2).
Json item(std::int64_t kind)
{
    // "sourceid" is the comment's own id and "subclass" the id of what it was written on: 9101 on
    // news 101, or 7702 on post 505. The expected parameters below depend on keeping the two
    // apart.
    return {{"mainclass", kind},
            {"sourceid", kind == 1 ? "9101" : "7702"},
            {"subclass", kind == 1 ? "101" : "505"},
            {"userid", "21"},
            {"username", "李晓雨"},
            {"title", "晚报头条"},
            {"note", "终于通车了"}};
}

// id is a number while the other ids are strings, and the expected requests keep that difference.
// "newsid" is 101 whatever the kind of page, so a kind 2 page showing such a reply holds two
// different ids: 505 from its item and 101 from the reply.
Json reply(std::int64_t id, const std::string& userid, const std::string& head = "9101")
{
    return {{"commentid", id},    {"newsid", "101"},      {"headid", head},         {"userid", userid},
            {"username", "张明"}, {"headname", "李晓雨"}, {"comment", "车厢很宽敞"}};
}

Json likers(std::size_t count)
{
    // The first liker has userid 0, as a guest has, and the following ones get 23, 24 and so on.
    // "selfpraise" 1 marks the viewer as one of the likers, which makes the header's like button
    // selected.
    Json list = Json::array();
    for (std::size_t i = 0; i < count; ++i)
        list.push_back({{"userid", i == 0 ? 0 : 22 + static_cast<int>(i)}, {"portrait", ""}});
    return envelope(Json::array({{{"support", count}, {"commentcount", 1}, {"selfpraise", 1}, {"supportlist", list}}}));
}

std::shared_ptr<QJActionSheet> findSheet(const std::shared_ptr<UIView>& view) { return findView<QJActionSheet>(view); }

class PersonDetailsTest : public PostsTest {
protected:
    void TearDown() override
    {
        // Runs before the base teardown. Without these two resets a later test could start signed
        // in as this test's member, or with sizes computed for the 414 pt wide profile.
        RQUser::logout();
        UIScreen::setProfile(ScreenProfile::phone4());
        PostsTest::TearDown();
    }

    // index counts from 0 among the requests of that one call since the last clearRecord().
    Json params(const std::string& call, std::size_t index) { return callParameters(transport(), call, index); }

    std::shared_ptr<RQPersonDetailsVC> open(const Json& row)
    {
        // The replies to the page's first requests must be scripted before open(), because the
        // pump() below already lets them complete. A new root replaces the previous page, so a
        // loop can open one page per case.
        auto page =
            std::dynamic_pointer_cast<RQPersonDetailsVC>(ScreenRegistry::make("RQPersonDetailsVC", {{"conDic", row}}));
        nav = UINavigationController::withRootViewController(page);
        window->setRootViewController(nav);
        pump();
        return page;
    }

    // Taps reply row `row` and answers the sheet it shows with `item`; gives the sheet's tag.
    long tapReply(RQPersonDetailsVC& page, long row, long item)
    {
        // Section 1 holds the replies, section 0 the header.
        page.didSelectRowAtIndexPath(*page.tableViewDefault, NSIndexPath::indexPathForRow(row, 1));
        pump();
        auto sheet = findSheet(window);
        // With no sheet on screen the result is -1, so the caller's tag comparison fails instead
        // of a null sheet being used.
        if (!sheet) return -1;
        const long tag = sheet->tag;
        // The handler is called without a touch on the sheet, so the sheet is removed by hand;
        // otherwise the next findSheet() could return this old one. Item -1 is cancel.
        page.didClickedItem(*sheet, item, nullptr);
        sheet->removeFromSuperview();
        pump();
        return tag;
    }

    std::shared_ptr<UINavigationController> nav;
};

TEST_F(PersonDetailsTest, EachKindAsksItsOwnCallsWithTheViewersId)
{
    // Guards the calls per kind: likers with the viewer's id (not the author's, "" for a guest),
    // the replies of that comment; the strip shows at most six avatars and 70 pt at 568 pt.
    const struct {
        // Both reply calls take the item's "subclass" and its "sourceid", but under different
        // names. For kind 1 they go out as "newsid" 101 and "headid" 9101; for kind 2 as
        // "sourceid" 505 and "commentid" 7702, so the parameter "sourceid" does not carry the
        // item's own "sourceid".
        std::int64_t kind;
        const char* likers;
        Json likersParams;
        const char* replies;
        Json repliesParams;
    } cases[] = {
        {1,
         "get.discuss.top",
         {{"commendid", "9101"}, {"userid", "31"}},
         "get.discuss.list",
         {{"newsid", "101"}, {"headid", "9101"}, {"pageIndex", 1}, {"pageSize", 10}}},
        {2,
         "get.interact.commentsupportlist",
         {{"commentid", "7702"}, {"userid", "31"}},
         "get.interact.commentlistv1",
         {{"sourceid", "505"}, {"commentid", "7702"}, {"pageIndex", 1}, {"pageSize", 10}}},
    };
    // Member 31 is neither the author (21) nor one of the repliers (22, 23), so an id taken from
    // the wrong record shows up in the parameters.
    RQUser::saveUserInfo({{"userid", "31"}, {"Nolvet", "老周"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        transport().clearRecord();
        // Eight likers exceed the strip's six places, so the count below tests the cap and not
        // just the list's length.
        transport().once("", c.likers, Reply::json(likers(8)));
        transport().once("", c.replies, Reply::json(envelope(Json::array({reply(1, "22"), reply(2, "23")}))));
        auto page = open(item(c.kind));
        EXPECT_EQ(params(c.likers, 0), c.likersParams);
        EXPECT_EQ(params(c.replies, 0), c.repliesParams);
        EXPECT_EQ(page->labelTitle->text(), "详情");
        EXPECT_EQ(page->numberOfRowsInSection(*page->tableViewDefault, 1), 2);
        EXPECT_EQ(page->heightForFooterInSection(*page->tableViewDefault, 0).value_or(0), 70);
        auto strip = std::dynamic_pointer_cast<RQZanStrip>(page->viewForFooterInSection(*page->tableViewDefault, 0));
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->avatars.size(), 6u);
    }
    RQUser::logout();
    transport().clearRecord();
    open(item(1));
    // The "-" default separates a request without "userid" from one that carries it empty; a
    // guest's must carry it empty.
    EXPECT_EQ(params("get.discuss.top", 0).value("userid", "-"), "");
}

TEST_F(PersonDetailsTest, AFailedPageStepsBackAndNoLikersMeansNoStrip)
{
    // An empty "data" array holds no likers record at all, which is a different case from a record
    // with an empty "supportlist".
    transport().on("", "get.discuss.top", Reply::json(envelope(Json::array())));
    transport().once("", "get.discuss.list", Reply::json(envelope(Json::array({reply(1, "22")}))));
    auto page = open(item(1));
    EXPECT_FALSE(page->viewForFooterInSection(*page->tableViewDefault, 0));
    // An absent height reads as 1 and fails, while a tiny positive height passes just as 0 does.
    EXPECT_LT(page->heightForFooterInSection(*page->tableViewDefault, 0).value_or(1), 1e-6);
    transport().once("", "get.discuss.list", Reply::failure(HttpError::TimedOut));
    page->loadMoreData();
    pump();
    // The failed request was for page 2, so the counter has to return to 1. If it stayed at 2, the
    // next load would ask for page 3 and the rows of page 2 would be skipped.
    EXPECT_EQ(page->page, 1);
    transport().once("", "get.discuss.list", Reply::json(envelope(Json::array({reply(2, "23")}))));
    page->loadMoreData();
    pump();
    // Index 0 is the opening request, 1 the failed one and 2 the retry, which asks for page 2
    // again. Its single row is appended to the first, giving two.
    EXPECT_EQ(params("get.discuss.list", 2).value("pageIndex", 0), 2);
    EXPECT_EQ(page->arrData.size(), 2u);
    EXPECT_FALSE(page->tableViewDefault->hidden());
}

TEST_F(PersonDetailsTest, MenusGoByMemberIdAndActWithTheSignedInMember)
{
    // Guards the reply menus: the author's own reply (by id, whatever its name) deletes with the
    // kind's call and the signed-in member's id, cancel sends nothing; others' replies offer
    // report (type 0 or 2) and reply; a reader who is not the author only reports.
    std::vector<Json> forms;
    // The factory records its arguments and returns an empty controller, so the test sees what the
    // form is opened with and does not depend on the form itself.
    ScreenRegistry::registerScreen("QJReportUserViewController", [&forms](const Json& arguments) {
        forms.push_back(arguments);
        return UIViewController::make<UIViewController>();
    });
    RQUser::saveUserInfo({{"userid", "21"}, {"Nolvet", "别名"}});
    for (std::int64_t kind : {1, 2}) {
        SCOPED_TRACE(kind);
        transport().clearRecord();
        forms.clear();
        // Row 0 is the signed-in author's reply 9203, row 1 another member's 9201. The answer is
        // scripted with on(), so a list fetched again after the deletion still has 9201 at row 1.
        transport().on("", kind == 1 ? "get.discuss.list" : "get.interact.commentlistv1",
                       Reply::json(envelope(Json::array({reply(9203, "21"), reply(9201, "22")}))));
        const char* del = kind == 1 ? "set.discuss.del" : "set.interact.commentdelete";
        transport().on("", del, Reply::json(answer(1, "删除成功")));
        auto page = open(item(kind));
        EXPECT_EQ(tapReply(*page, 0, -1), RQPersonDetailsVC::kOwnSheet);
        EXPECT_TRUE(transport().requestsNamed(del).empty());
        EXPECT_EQ(tapReply(*page, 0, 1), RQPersonDetailsVC::kOwnSheet);
        // The kind 1 call names just the reply, while the kind 2 call also needs the member's id.
        // In both the reply's id stays a number.
        EXPECT_EQ(params(del, 0), kind == 1 ? Json({{"id", 9203}}) : Json({{"userid", "21"}, {"commentid", 9203}}));
        EXPECT_TRUE(toastShown("删除成功"));
        EXPECT_EQ(tapReply(*page, 1, 1), RQPersonDetailsVC::kAuthorSheet);
        ASSERT_EQ(forms.size(), 1u);
        EXPECT_EQ(forms[0], Json({{"targetId", 9201}, {"reportType", kind == 1 ? 0 : 2}}));
    }
    // The reverse of the loop above: this viewer has the author's name but another id. Matching by
    // name would treat the viewer as the author and show another sheet.
    RQUser::saveUserInfo({{"userid", "40"}, {"Nolvet", "李晓雨"}});
    transport().on("", "get.discuss.list", Reply::json(envelope(Json::array({reply(9203, "21")}))));
    auto page = open(item(1));
    EXPECT_EQ(tapReply(*page, 0, 1), RQPersonDetailsVC::kReaderSheet);
    // One form is left from the loop's last pass, which cleared the list at its start, and this
    // report adds the second.
    EXPECT_EQ(forms.size(), 2u);
}

TEST_F(PersonDetailsTest, WritingSendsTheKindsParametersAndRefusesABlankText)
{
    RQUser::saveUserInfo({{"userid", "21"}, {"Nolvet", "李晓雨"}});
    // A comment on the item takes its ids from the item. An answer to a reply takes them from the
    // reply, and differently per kind: kind 1 sends the reply's "headid" 9201, kind 2 sends the
    // reply's "newsid" 101 as "clueid" and its own id 9203 as "headid".
    const struct {
        std::int64_t kind;
        bool toReply;
        const char* call;
        Json sent;
    } cases[] = {
        {1, false, "set.discuss.list", {{"newsid", "101"}, {"headid", "9101"}}},
        {1, true, "set.discuss.list", {{"newsid", "101"}, {"headid", "9201"}}},
        {2, false, "set.interact.commentadd", {{"clueid", "505"}, {"headid", "7702"}}},
        {2, true, "set.interact.commentadd", {{"clueid", "101"}, {"headid", 9203}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.toReply ? " reply" : ""));
        transport().clearRecord();
        // Without this reset the toasts of the previous case would satisfy the checks of this one.
        resetToasts();
        transport().on("", c.call, Reply::json(answer(1, "评论成功")));
        auto page = open(item(c.kind));
        // A null target means a comment on the item itself. The reply's head is set to 9201 so
        // that it differs from both the item's 9101 and the reply's own 9203, and the parameters
        // show which one was used.
        auto target = c.toReply ? std::make_shared<Json>(reply(9203, "22", "9201")) : nullptr;
        // Three spaces count as blank, and the refusal must come before any request is made.
        page->commentViewButtonDidClicked(1, "   ", target);
        pump();
        EXPECT_TRUE(toastShown("评论内容不能为空"));
        EXPECT_TRUE(transport().requestsNamed(c.call).empty());
        page->commentViewButtonDidClicked(1, "同感", target);
        pump();
        // These three fields are common to both kinds: the saved member's id, the name saved under
        // "Nolvet", and the text as typed.
        Json expected = c.sent;
        expected["userid"] = "21";
        expected["username"] = "李晓雨";
        expected["comment"] = "同感";
        EXPECT_EQ(params(c.call, 0), expected);
        EXPECT_TRUE(toastShown("评论成功"));
    }
}

TEST_F(PersonDetailsTest, TheHeaderLikeRefetchesLikersAndItsConfirmedDeletePopsThePage)
{
    // Guards the header's notifications: an accepted like asks the likers again; the author's
    // delete waits for the confirmation, and the page pops 1.0 s after "state" 1.
    RQUser::saveUserInfo({{"userid", "21"}, {"Nolvet", "李晓雨"}});
    transport().on("", "get.interact.commentsupportlist", Reply::json(likers(2)));
    transport().on("", "set.interact.commentsupport", Reply::json(answer(1, "点赞成功")));
    transport().on("", "set.interact.commentdelete", Reply::json(answer(1, "删除成功")));
    // The page is pushed above an empty root, because a pop can be seen only when there is a
    // controller to return to.
    auto root = UIViewController::make<UIViewController>();
    nav = UINavigationController::withRootViewController(root);
    window->setRootViewController(nav);
    auto page = ScreenRegistry::make("RQPersonDetailsVC", {{"conDic", item(2)}});
    nav->pushViewController(page, false);
    pump();
    auto detail = std::dynamic_pointer_cast<RQPersonDetailsVC>(page);
    auto head = std::dynamic_pointer_cast<RQPerDeNewsCell>(
        detail->cellForRowAtIndexPath(*detail->tableViewDefault, NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(head);
    EXPECT_TRUE(head->bottom->btnZan->selected());
    head->btnClickedBottom(UIButton::buttonWithType(UIButtonTypeCustom));
    pump();
    // One request belongs to opening the page, so a total of two leaves exactly one for the
    // accepted like.
    EXPECT_EQ(transport().requestsNamed("get.interact.commentsupportlist").size(), 2u);

    auto sheet = QJActionSheet::make(std::nullopt, "取消", "删除", {});
    sheet->tag = 80;
    head->didClickedItem(*sheet, 1, nullptr);
    pump();
    // Choosing the sheet's delete item must so far have produced just the confirmation card; the
    // call goes out after its button is pressed.
    EXPECT_TRUE(transport().requestsNamed("set.interact.commentdelete").empty());
    // Searches the view tree depth first and gives null when no card is found. It is a
    // std::function because a lambda held in an auto variable cannot name itself in order to
    // recurse.
    std::function<std::shared_ptr<DeOrderView>(const std::shared_ptr<UIView>&)> find =
        [&find](const std::shared_ptr<UIView>& view) -> std::shared_ptr<DeOrderView> {
        if (auto confirm = std::dynamic_pointer_cast<DeOrderView>(view)) return confirm;
        for (const auto& sub : view->subviews())
            if (auto confirm = find(sub)) return confirm;
        return nullptr;
    };
    auto confirm = find(window);
    ASSERT_TRUE(confirm);
    confirm->btnSure()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    // item() holds this id as the string "7702"; the request must carry it as a number.
    EXPECT_EQ(params("set.interact.commentdelete", 0), Json({{"userid", "21"}, {"commentid", 7702}}));
    // At 0.9 s the page must still be there, and 0.9 + 0.2 = 1.1 s is past the delay. The further
    // second leaves room for a pop animation before the controllers are counted.
    advance(0.9);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    advance(0.2);
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(PersonDetailsTest, TheReplyLineColoursTheNameAndFourUnits)
{
    // The length is the name's size in UTF-16 units plus 4. "张明" gives 2 + 4 = 6; the emoji is a
    // surrogate pair, so "😀晓" gives 2 + 1 + 4 = 7, where counting characters would give 6 and cut
    // the coloured range short.
    const struct {
        const char* name;
        std::size_t length;
    } cases[] = {{"", 4}, {"张明", 6}, {"😀晓", 7}};
    for (const auto& c : cases) EXPECT_EQ(RQSecComCell::blueRange(c.name).length, c.length) << c.name;
}

TEST_F(PersonDetailsTest, TheLikersGridOpensMembersButNotGuests)
{
    // Guards the grid's items at 320 × 568 and 414 × 736 and its taps.
    UIScreen::setProfile(ScreenProfile::phone55());
    // The side grows with the width, 414 / 375 × 35 = 38.64, but does not shrink below 35: scaling
    // at 320 pt would give about 29.87, and the check below expects exactly 35.
    EXPECT_NEAR(RQZanMemberCell::side(), 414.0 / 375 * 35, 1e-9);
    UIScreen::setProfile(ScreenProfile::phone4());
    EXPECT_EQ(RQZanMemberCell::side(), 35);
    std::vector<Json> opened;
    ScreenRegistry::registerScreen("RQPersonDynamicVC", [&opened](const Json& arguments) {
        opened.push_back(arguments);
        return UIViewController::make<UIViewController>();
    });
    // Item 0 has userid 0 and counts as a guest, item 1 is member 23. Both take a place in the
    // grid; they differ only when tapped.
    auto grid = std::dynamic_pointer_cast<RQZanMemberVC>(ScreenRegistry::make(
        "RQZanMemberVC", {{"arrMember", Json::array({{{"userid", 0}}, {{"userid", 23}, {"portrait", ""}}})}}));
    nav = UINavigationController::withRootViewController(grid);
    window->setRootViewController(nav);
    pump();
    EXPECT_EQ(grid->numberOfItemsInSection(*grid->collectionView, 0), 2);
    grid->didSelectItemAtIndexPath(*grid->collectionView, NSIndexPath::indexPathForItem(0, 0));
    EXPECT_TRUE(toastShown("暂无法查看游客个人动态"));
    EXPECT_TRUE(opened.empty());
    grid->didSelectItemAtIndexPath(*grid->collectionView, NSIndexPath::indexPathForItem(1, 0));
    ASSERT_EQ(opened.size(), 1u);
    // The member's id is passed on as the number it was in the list.
    EXPECT_EQ(opened[0], Json({{"type", "others"}, {"otherID", 23}}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
