#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "app/launch/app_models.hpp"
#include "comments/screens/dovuza_comment_view_controller.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/net/http.hpp"
#include "platform/net/reachability.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "standin/server.hpp"
#include "tests/api/api_test.hpp"
#include "tests/comments/comment_records_support.hpp"
#include "tests/support/standin_session.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Ids run from `from` to `from + count - 1`, and `answers` hang under the first row alone:
// commentRows(1, 2, answers) gives comments 1 and 2, with the answers under 1. Each row has userid
// "7", which the menu test relies on when it signs in as member 7.
Json commentRows(int from, int count, const Json& answers = Json::array())
{
    Json rows = Json::array();
    for (int id = from; id < from + count; ++id)
        rows.push_back({{"commentid", id}, {"comment", "评论" + std::to_string(id)}, {"userid", "7"},
                        {"username", "读者" + std::to_string(id)}, {"discusstime", "2026-12-14 08:10:00"},
                        {"parentcomment", id == from ? answers : Json::array()}});
    return {{"data", rows}, {"verification", 1}};
}

// The `state` field has two meanings, depending on the call. For a like or a delete, 1 is success
// and 0 a refusal; for a post it is the new comment's id, such as 5001.
Json actionReply(std::int64_t state, const std::string& msg = "", const std::string& gift = "")
{
    return {{"data", Json::array({{{"state", state}, {"msg", msg}, {"gift", gift}}})}, {"verification", 1}};
}

class CommentListTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        app::registerModelClasses();
        // Shown toasts stay on record until they are reset, so a message from an earlier test
        // could otherwise satisfy a toastShown check here.
        resetToasts();
    }

    void TearDown() override
    {
        // The registry is shared by the whole process; this drops the screens a test registered so
        // that the next one starts without them.
        ScreenRegistry::reset();
        ApiUiTest::TearDown();
    }

    // Showing the screen starts its first load, so scripted replies must be queued before this
    // call, as openLoaded does.
    std::shared_ptr<DOVuzaCommentViewController> open(std::int64_t newsId = 1)
    {
        auto screen = DOVuzaCommentViewController::initWithNewsId(newsId);
        showAsRoot(screen);
        return screen;
    }

    // A list with two hot comments (the first with answers 31 and 32) and ten latest ones.
    std::shared_ptr<DOVuzaCommentViewController> openLoaded()
    {
        // Both requests have the same call name, so only the queue order tells them apart: the hot
        // list is asked first and takes comments 1 and 2, then the latest list takes 11 to 20.
        transport().once("", "get.discuss.list",
                         Reply::json(commentRows(1, 2, Json::parse(R"([{"commentid": 31, "username": "甲", "userid": "8"},
                                                                        {"commentid": 32, "username": "乙", "userid": "9"}])"))));
        transport().once("", "get.discuss.list", Reply::json(commentRows(11, 10)));
        return open();
    }

    // Parameters come in the order of sending, which lets tests pick a request by index or take
    // the last with back().
    std::vector<Json> sentParams(const std::string& callName) { return addressParametersOf(transport(), callName); }

    // Looks at the window's direct subviews, where the gold alert is placed, and gives null when
    // none is showing.
    std::shared_ptr<QJGlodAlert> goldToast() const
    {
        for (const auto& view : window->subviews())
            if (auto alert = std::dynamic_pointer_cast<QJGlodAlert>(view)) return alert;
        return nullptr;
    }
};

TEST_F(CommentListTest, TheRegistryOpensTheListForItsArticle)
{
    comments::registerCommentScreens();
    auto screen = std::dynamic_pointer_cast<DOVuzaCommentViewController>(
        ScreenRegistry::make("DOVuzaCommentViewController", {{"newsId", 1}}));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->newsId, 1);
}

TEST_F(CommentListTest, AFailedPageIsAskedAgainAndShowsNoEndMark)
{
    // Guards paging: a network failure must not skip a page nor claim the list ended.
    auto screen = openLoaded();
    ASSERT_EQ(screen->commentNewsArray.size(), 10u);
    auto table = screen->commentNewsTable();

    // Page 2 fails here. The page number may move on only after a success, which the two equal
    // pageIndex values below prove.
    transport().once("", "get.discuss.list", Reply::failure(HttpError::TimedOut));
    screen->loadNews();
    pump();
    EXPECT_FALSE(screen->isLoadFullCommentNews);
    EXPECT_EQ(screen->commentNewsArray.size(), 10u);
    // Rows 0 to 9 of section 1 are the ten comments, so row 10 is the closing row that would carry
    // the end mark.
    auto closing = std::dynamic_pointer_cast<DOVuzaDetailCommentMoreCell>(
        screen->cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(10, 1)));
    ASSERT_TRUE(closing);
    EXPECT_EQ(closing->textLabel()->text(), "");

    // The retry brings ids 21 to 23, so the list grows from 10 to 13.
    transport().once("", "get.discuss.list", Reply::json(commentRows(21, 3)));
    screen->loadNews();
    pump();
    auto sent = sentParams("get.discuss.list");
    // Four requests: the hot list, latest page 1, the failed page 2 and page 2 again.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[2]["pageIndex"], 2);
    EXPECT_EQ(sent[3]["pageIndex"], 2);
    EXPECT_EQ(sent[3]["ishot"], false);
    EXPECT_EQ(screen->commentNewsArray.size(), 13u);
}

TEST_F(CommentListTest, AFailedFirstPageKeepsTheRowsAndSaysTheNetworkFailed)
{
    auto screen = openLoaded();
    // A reload asks for the hot and the latest list again, so two failures are queued, one for
    // each.
    transport().once("", "get.discuss.list", Reply::failure(HttpError::TimedOut));
    transport().once("", "get.discuss.list", Reply::failure(HttpError::TimedOut));
    screen->initNews();
    pump();
    EXPECT_EQ(screen->commentHotNewsArray.size(), 2u);
    EXPECT_EQ(screen->commentNewsArray.size(), 10u);
    auto message = screen->view()->viewWithTag(189);
    ASSERT_TRUE(message);
    EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(message)->text(), "网络不给力呀");
}

TEST_F(CommentListTest, ASecondLikeOfOneCommentSendsNothing)
{
    auto screen = openLoaded();
    auto button = UIView::make<QJSupportButton>();
    button->setTitle(std::optional<std::string>("5"));
    transport().once("", "set.discuss.top", Reply::json(actionReply(1)));
    // With -1 as the last argument the tap is a like; the menu test passes 0 or 1 and gets an
    // action sheet instead.
    screen->newsDetailCommentCellDidClicked(11, "读者11", 7, button, -1);
    pump();
    EXPECT_EQ(button->title(), "6");
    EXPECT_TRUE(toastShown("  点赞成功  "));
    // No reply is queued for this second tap: the screen has to stop it by itself, and the request
    // count below stays at 1.
    screen->newsDetailCommentCellDidClicked(11, "读者11", 7, button, -1);
    pump();
    EXPECT_EQ(transport().requestsNamed("set.discuss.top").size(), 1u);
    EXPECT_TRUE(toastShown("  已经赞过啦  "));
    EXPECT_EQ(sentParams("set.discuss.top").front(), Json::parse(R"({"commendid": 11, "userid": "", "flag": 1})"));

    // Uses comment 12 because 11 already counts as liked and would send nothing. The refusal must
    // leave the shared button's title at 6.
    transport().once("", "set.discuss.top", Reply::json(actionReply(0)));
    screen->newsDetailCommentCellDidClicked(12, "读者12", 7, button, -1);
    pump();
    EXPECT_TRUE(toastShown("  点赞出错啦  "));
    EXPECT_EQ(button->title(), "6");
}

TEST_F(CommentListTest, DeletingRemovesACommentOrAnAnswerAndARefusalKeepsTheRow)
{
    // Guards the delete: only an accepted delete removes a row; a refusal says the server's words.
    auto screen = openLoaded();
    transport().once("", "set.discuss.del", Reply::json(actionReply(1)));
    // 32 is an answer under hot comment 1, not a row of its own, so the delete has to search the
    // answers too and leave 31 in place.
    screen->userCommentDelete(32);
    pump();
    EXPECT_EQ(answerIdsOf(*screen->commentHotNewsArray[0]), (std::vector<std::int64_t>{31}));
    EXPECT_TRUE(toastShown("评论删除成功"));

    transport().once("", "set.discuss.del", Reply::json(actionReply(1)));
    screen->userCommentDelete(12);
    pump();
    EXPECT_EQ(screen->commentNewsArray.size(), 9u);

    // The success toast of the two deletes above is still on record and would break the check that
    // it is absent.
    resetToasts();
    transport().once("", "set.discuss.del", Reply::json(actionReply(0, "只能删除自己的评论")));
    screen->userCommentDelete(13);
    pump();
    EXPECT_EQ(screen->commentNewsArray.size(), 9u);
    EXPECT_TRUE(toastShown("只能删除自己的评论"));
    EXPECT_FALSE(toastShown("评论删除成功"));
    EXPECT_EQ(sentParams("set.discuss.del").back(), Json::parse(R"({"id": 13})"));
}

TEST_F(CommentListTest, TheMenuOffersDeleteOnlyForTheMembersOwnComment)
{
    // Signs in as member 7 before the screen opens. Comment 11 has that userid, while answer 31
    // belongs to user 8.
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(Json{{"userid", "7"}, {"Nolvet", "老陈"}, {"userName", "chen"}}, "infoDic");
    defaults.setBool(true, "isLogin");
    auto screen = openLoaded();
    // Collects the destructive button's title from each open sheet and removes the sheet, so the
    // next call sees just the sheet of the latest tap.
    auto sheetTitles = [&] {
        std::vector<std::string> titles;
        for (const auto& view : screen->view()->subviews())
            if (auto sheet = std::dynamic_pointer_cast<QJActionSheet>(view)) {
                if (auto destructive = sheet->btnDestructive())
                    titles.push_back(destructive->titleForState(UIControlStateNormal).value_or(""));
                sheet->removeFromSuperview();
            }
        return titles;
    };
    screen->newsDetailCommentCellDidClicked(11, "读者11", 7, nullptr, 0);
    EXPECT_EQ(sheetTitles(), (std::vector<std::string>{"删除评论"}));
    screen->newsDetailCommentCellDidClicked(31, "甲", 8, nullptr, 1);
    EXPECT_EQ(sheetTitles(), (std::vector<std::string>{"回复"}));
    // The user id equals the member's, yet the sheet offers a reply: the name is the guest name,
    // and 40 is in neither loaded list. A matching id alone does not bring up the delete.
    screen->newsDetailCommentCellDidClicked(40, "游客", 7, nullptr, 0);
    EXPECT_EQ(sheetTitles(), (std::vector<std::string>{"回复"}));
}

TEST_F(CommentListTest, AReplyToAnAnswerLandsUnderItsCommentAndTheGoldFollowsASecondLater)
{
    auto screen = openLoaded();
    // The target is answer 31, so the request sends headid 31, but the new row is added under
    // comment 1, the answer's parent, after 31 and 32.
    auto target = comments::replyTargetFor(31, "甲", 8, true, screen->user);
    transport().once("", "set.discuss.list", Reply::json(actionReply(5001, "评论成功", "+5金币")));
    screen->commentViewButtonDidClicked(1, "我也这么想", target);
    pump();
    EXPECT_EQ(answerIdsOf(*screen->commentHotNewsArray[0]), (std::vector<std::int64_t>{31, 32, 5001}));
    auto reply = std::dynamic_pointer_cast<DOVuzaComment>(screen->commentHotNewsArray[0]->parentcomment.back());
    EXPECT_EQ(reply->headname, "甲");
    EXPECT_EQ(reply->username, "游客");
    EXPECT_EQ(sentParams("set.discuss.list").back(),
              Json::parse(R"({"newsid": 1, "headid": 31, "userid": -1, "username": "游客", "comment": "我也这么想"})"));
    EXPECT_TRUE(toastShown("回复成功"));
    // The two steps stand on either side of the one-second delay: nothing at 0.9 s, the gold alert
    // at 1.1 s.
    advance(0.9);
    EXPECT_FALSE(goldToast());
    advance(0.2);
    ASSERT_TRUE(goldToast());

    // A new comment goes on top of the latest list and, without a gift, shows no gold.
    transport().once("", "set.discuss.list", Reply::json(actionReply(5002, "评论成功", "")));
    // A line break alone passes the empty-text check, unlike the spaces and tabs refused in the
    // next test. The null target makes this a new comment rather than a reply.
    screen->commentViewButtonDidClicked(1, "\n", nullptr);
    pump();
    EXPECT_EQ(screen->commentNewsArray.front()->commentid, 5002);
    advance(3);
    EXPECT_FALSE(goldToast());

    // With a gift but no network when the second has passed, none either.
    transport().once("", "set.discuss.list", Reply::json(actionReply(5003, "评论成功", "+5金币")));
    screen->commentViewButtonDidClicked(1, "好", nullptr);
    pump();
    // The network drops after the post was accepted but before the delay ends, so the connection
    // has to be looked at when the gold is due, not when the post is answered.
    NetworkMonitor::shared().simulate(NetworkConditions::offline());
    advance(1.1);
    EXPECT_FALSE(goldToast());
}

TEST_F(CommentListTest, EmptyTextIsRefusedAndARefusedPostKeepsTheSheetsText)
{
    auto screen = openLoaded();
    // The target decides the wording: null gives the message for a comment, a target the one for a
    // reply. Neither attempt may reach the server.
    screen->commentViewButtonDidClicked(1, "  \t", nullptr);
    EXPECT_TRUE(toastShown("评论内容不能为空"));
    screen->commentViewButtonDidClicked(1, " ", comments::replyTargetFor(11, "读者11", 7, false, screen->user));
    EXPECT_TRUE(toastShown("回复内容不能为空"));
    EXPECT_TRUE(transport().requestsNamed("set.discuss.list").empty());

    // A post counts only when the server took it and answered the new comment's id: a refused
    // state (0, -1, "-3"), a record without one or "verification" other than 1
    // shows the server's message and leaves the sheet and the list as they were.
    const std::string refusal = "评论含有敏感词，请修改后再发";
    // The record itself is good, with id 5001, so only the envelope's "verification" can cause the
    // refusal in this case and the next.
    Json refusedByEnvelope = actionReply(5001, refusal);
    refusedByEnvelope["verification"] = 0;
    Json noVerification = actionReply(5001, refusal);
    noVerification.erase("verification");
    const Json refusals[] = {
        actionReply(0, refusal),
        actionReply(-1, refusal),
        {{"data", Json::array({{{"state", "-3"}, {"msg", refusal}}})}, {"verification", 1}},
        {{"data", Json::array({{{"msg", refusal}}})}, {"verification", 1}},
        refusedByEnvelope,
        noVerification,
    };
    for (const auto& reply : refusals) {
        // Clears the toasts on each pass, so the refusal text has to come from this reply and not
        // from the one before.
        resetToasts();
        // The post gets its text as an argument; the field is filled separately to show that a
        // refusal does not clear what the user typed.
        screen->commentView()->txtView()->setText(std::string("广告"));
        transport().once("", "set.discuss.list", Reply::json(reply));
        screen->commentViewButtonDidClicked(1, "广告", nullptr);
        pump();
        EXPECT_TRUE(toastShown(refusal)) << reply.dump();
        EXPECT_FALSE(toastShown("评论成功")) << reply.dump();
        EXPECT_EQ(screen->commentView()->text(), "广告");
        EXPECT_EQ(screen->commentNewsArray.size(), 10u) << reply.dump();
    }
    // The id as a text of digits is taken as the number.
    Json textId = actionReply(0, "评论成功");
    // Replaces the numeric 0 with text, so the accepted id can only come from reading "5009" as a
    // number; the list then grows from 10 to 11.
    textId["data"][0]["state"] = "5009";
    transport().once("", "set.discuss.list", Reply::json(textId));
    screen->commentViewButtonDidClicked(1, "好", nullptr);
    pump();
    ASSERT_EQ(screen->commentNewsArray.size(), 11u);
    EXPECT_EQ(screen->commentNewsArray.front()->commentid, 5009);
}

class CommentListStandinTest : public StandinFixture<CommentListTest> {
protected:
    // The first entry is the hot list's request; after it, the entry at index n asks for page n of
    // the latest list.
    std::vector<Json> listPages()
    {
        std::vector<Json> pages;
        for (const auto& call : callsNamed("get.discuss.list")) pages.push_back(call["params"]);
        return pages;
    }
};

TEST_F(CommentListStandinTest, TheWholeDiscussionLoadsPageByPageToItsEnd)
{
    // Guards the list against the stand-in: ten hot comments, 25 latest over three pages, the end
    // mark after the empty fourth page, and later pulls asking pages 5 and 6.
    auto screen = open(1);
    ASSERT_TRUE(pumpUntil([&] { return screen->commentNewsArray.size() == 10; }, 10.0));
    // Opening already made two calls, hot and page 1, so asking for page p brings the count to p +
    // 1. The 25 latest comments arrive as 10, 10, 5 and then 0.
    for (int page = 2; page <= 4; ++page) {
        screen->loadNews();
        ASSERT_TRUE(pumpUntil([&] { return listPages().size() == static_cast<std::size_t>(page + 1); }, 10.0));
        // The condition is never true, so this simply pumps for 0.2 seconds: the call is counted
        // before its rows are sure to be in the list, and the next loadNews should find them
        // there.
        pumpUntil([&] { return false; }, 0.2);
    }
    ASSERT_TRUE(pumpUntil([&] { return screen->isLoadFullCommentNews; }, 10.0));
    auto table = screen->commentNewsTable();
    // Each section has one closing row after its comments: 10 + 1 and 25 + 1.
    EXPECT_EQ(screen->numberOfRowsInSection(*table, 0), 11);
    EXPECT_EQ(screen->numberOfRowsInSection(*table, 1), 26);
    EXPECT_EQ(screen->heightForHeaderInSection(*table, 0), 50);
    EXPECT_EQ(screen->heightForHeaderInSection(*table, 1), 50);
    // Indexes 10 and 25 are those closing rows; the hot one is lower and, as checked below, has
    // neither text nor line.
    EXPECT_EQ(screen->heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(10, 0)), 25);
    EXPECT_EQ(screen->heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(25, 1)), 40);
    // Gives the text of the first label in the section's header, or an empty string when there is
    // none.
    auto headerText = [&](long section) {
        auto header = screen->viewForHeaderInSection(*table, section);
        for (const auto& view : header->subviews())
            if (auto label = std::dynamic_pointer_cast<UILabel>(view)) return label->text();
        return std::string();
    };
    EXPECT_EQ(headerText(0), "热门评论");
    EXPECT_EQ(headerText(1), "最新评论");
    auto hotClosing = std::dynamic_pointer_cast<DOVuzaDetailCommentMoreCell>(
        screen->cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(10, 0)));
    ASSERT_TRUE(hotClosing);
    EXPECT_EQ(hotClosing->textLabel()->text(), "");
    EXPECT_FALSE(hotClosing->showLine());
    auto end = std::dynamic_pointer_cast<DOVuzaDetailCommentMoreCell>(
        screen->cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(25, 1)));
    ASSERT_TRUE(end);
    EXPECT_EQ(end->textLabel()->text(), "已经是最后一条");
    EXPECT_TRUE(end->showLine());

    // Reaching the end does not stop paging: a further pull still sends a request, with the next
    // page number.
    for (int page = 5; page <= 6; ++page) {
        screen->loadNews();
        ASSERT_TRUE(pumpUntil([&] { return listPages().size() == static_cast<std::size_t>(page + 1); }, 10.0));
    }
    auto pages = listPages();
    // One hot request plus latest pages 1 to 6 make seven, so an index from 1 on equals its
    // pageIndex, with no page skipped or repeated.
    ASSERT_EQ(pages.size(), 7u);
    EXPECT_EQ(pages[0]["ishot"], true);
    for (std::size_t i = 1; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i]["ishot"], false);
        EXPECT_EQ(pages[i]["pageIndex"], static_cast<int>(i));
        EXPECT_EQ(pages[i]["pageSize"], 10);
        EXPECT_EQ(pages[i]["newsid"], 1);
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
