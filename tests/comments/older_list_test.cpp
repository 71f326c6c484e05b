/*
 * Runs the older comment list screen against scripted replies, from opening it through paging,
 * tapping, liking and posting to leaving it. Replies are queued before the step that requests
 * them, and pump() then delivers them. A tap stores its comment in currentDictionary, and a later
 * like or reply acts on whatever is held there, so a test has to tap or set it first. Results are
 * read from the rows, the pop-up, the toasts and the decrypted request parameters.
 */
#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "app/launch/app_models.hpp"
#include "comments/screens/tq_comment_view_controller.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/pasteboard.hpp"
#include "platform/ui/toast.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Makes one page of the list's reply with consecutive ids: olderRows(100, 20) holds 100 to 119.
// Tests rely on this to make pages that overlap.
Json olderRows(int from, int count)
{
    Json rows = Json::array();
    for (int id = from; id < from + count; ++id)
        rows.push_back({{"commentid", id}, {"newsid", 1}, {"comment", "评论" + std::to_string(id)}, {"support", 3},
                        {"tramplenum", 1}, {"username", "读者"}});
    return {{"data", rows}, {"verification", 1}};
}

// The state is taken as Json and not as a number, so a test can send 1 as well as the text "1".
Json olderAction(const Json& state, const std::string& msg = "", const std::string& gift = "")
{
    return {{"data", Json::array({{{"state", state}, {"msg", msg}, {"gift", gift}}})}, {"verification", 1}};
}

bool olderToast(const std::string& text) { return toastShown(text); }

class OlderListTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        app::registerModelClasses();
        resetToasts();
    }

    // Opens the screen for item 1 with two hot rows, ids 1 and 2, and the latest rows from id 100.
    // The screen asks for the hot rows first, so the two replies must be queued in this order. The
    // default of 20 is a full page, which leaves paging open.
    std::shared_ptr<TQCommentViewController> open(int latest = 20)
    {
        transport().once("", "get.discuss.list", Reply::json(olderRows(1, 2)));
        transport().once("", "get.discuss.list", Reply::json(olderRows(100, latest)));
        auto screen = TQCommentViewController::initWithCommentDictionary({{"newsid", 1}, {"title", "标题"}});
        showAsRoot(screen);
        return screen;
    }

    // The parameters of each request of that call, read back from its query or its form body.
    std::vector<Json> sent(const std::string& callName)
    {
        std::vector<Json> all;
        for (const auto& request : transport().requestsNamed(callName)) {
            // A request without a Params item still gives an empty object, so the result has one
            // entry per request and its indexes match the order of sending.
            Json params = Json::object();
            // A form body has the shape of a query, so it is put behind a made-up address and the
            // same parser reads both places.
            for (const auto& address : {request.url, "http://form.test/?" + request.body})
                if (auto url = NSURL::URLWithString(address))
                    for (const auto& [name, value] : url->queryItems())
                        if (name == "Params") params = Json::parse(*api::decryptParams(value, "abcd1234"));
            all.push_back(params);
        }
        return all;
    }

    // Posts through the writing view, not through the bar's own field, and lets the scripted reply
    // arrive before returning.
    void send(TQCommentViewController& screen, const std::string& text)
    {
        screen.commentView()->textView()->setText(text);
        screen.sendReply();
        pump();
    }
};

TEST_F(OlderListTest, TheItemIdIsTheFirstOfFiveKeys)
{
    struct Case {
        Json dictionary;
        std::string id;
    };
    // The rows holding two keys show which one wins: newsid over id, connectid over newsId, newsId
    // over timenewsid, timenewsid over id. Numbers come out as text, and sourceid is not one of
    // the keys, so it gives an empty id.
    const Case cases[] = {
        {{{"id", 5}, {"newsid", "7"}}, "7"},
        {{{"connectid", 8}, {"newsId", 9}}, "8"},
        {{{"newsId", 9}, {"timenewsid", 10}}, "9"},
        {{{"timenewsid", 10}, {"id", 11}}, "10"},
        {{{"id", 11}}, "11"},
        {{{"sourceid", 12}}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TQCommentViewController::fetchNewsDetialId(c.dictionary), c.id) << c.dictionary;
}

TEST_F(OlderListTest, HeaderTimesDropTheYearAndPadOnlyTheMinute)
{
    // Month, day and hour lose their leading zero while the minute keeps it, and the seconds go.
    EXPECT_EQ(TQCommentViewController::headerTime("2015-03-07 09:05:00"), "3-7 9:05");
    EXPECT_EQ(TQCommentViewController::headerTime("2015-12-17 18:30:00"), "12-17 18:30");
    // Text that is not a full date and time comes back unchanged, so a header can still show it.
    EXPECT_EQ(TQCommentViewController::headerTime("昨天 18:30"), "昨天 18:30");
    EXPECT_EQ(TQCommentViewController::headerTime(""), "");
}

TEST_F(OlderListTest, PagesAppendNewCommentsOnlyAndAShortPageIsTheLast)
{
    // Guards the next page: its number follows the rows held, repeated comments are skipped and a
    // page under twenty ends the list.
    auto screen = open();
    EXPECT_EQ(screen->hotRows().size(), 2u);
    ASSERT_EQ(screen->latestRows().size(), 20u);
    EXPECT_FALSE(screen->tableViewRefresh->lastPage);

    Json page = olderRows(118, 5);  // 118 and 119 are held already
    transport().once("", "get.discuss.list", Reply::json(page));
    screen->mustContinueLoadData(screen->tableViewRefresh);
    pump();
    // 20 rows held plus 5 received, less the 2 repeated, makes 23.
    EXPECT_EQ(screen->latestRows().size(), 23u);
    EXPECT_TRUE(screen->tableViewRefresh->lastPage);
    auto pages = sent("get.discuss.list");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0]["ishot"], "1");
    EXPECT_EQ(pages[1]["ishot"], "0");
    // Twenty rows are held, so the second page is asked for. The types matter in these
    // comparisons: pageIndex is sent as a number, newsid and ishot as text.
    EXPECT_EQ(pages[2]["pageIndex"], 2);
    EXPECT_EQ(pages[2]["newsid"], "1");
}

TEST_F(OlderListTest, TheTappedCommentItselfGetsThePopUpOfItsKind)
{
    // Guards the target of reply and like: a tap on a comment's body is that comment, even when it
    // quotes others; a tap on a quoted comment offers like and copy only.
    auto screen = open();
    auto cell = UITableViewCell::withStyle<TQCommentCell>(UITableViewCellStyleDefault, "commentCell");
    Json comment = olderRows(7, 1)["data"][0];
    // Gives the comment a quoted one with a different id, so a tap resolved to the wrong record
    // would show 3 instead of 7.
    comment["parentcomment"] = Json::array({{{"commentid", 3}, {"comment", "被引用"}}});
    cell->delegate = screen;
    cell->cellFrame(comment);
    cell->tapMainComment(CGPointMake(10, 10));
    EXPECT_EQ(screen->currentDictionary["commentid"], 7);
    EXPECT_EQ(screen->copysString, "评论7");
    auto pop = screen->commentPopView;
    EXPECT_FALSE(pop->hidden());
    std::vector<bool> hidden;
    for (const auto& button : pop->buttons()) hidden.push_back(button->hidden());
    // The body of a comment shows the first, third and fifth buttons and a quoted comment the
    // second and fourth, so no button serves both kinds.
    EXPECT_EQ(hidden, (std::vector<bool>{false, true, false, true, false}));

    screen->setCommentPopViewHidden(true);
    // Calls the delegate method directly with the quoted record; the false at the end says that it
    // is not the main comment.
    screen->commentCellTapPoint(*cell, CGPointMake(10, 10), comment["parentcomment"][0], false);
    hidden.clear();
    for (const auto& button : pop->buttons()) hidden.push_back(button->hidden());
    EXPECT_EQ(hidden, (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(screen->currentDictionary["commentid"], 3);

    screen->copysString = "被引用";
    screen->copyWord();
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "被引用");
    EXPECT_TRUE(pop->hidden());

    // The edit menu offers copy alone; copy takes the bar field's text, and an empty field none.
    for (const char* refused : {"cut:", "paste:", "select:", "selectAll:"})
        EXPECT_FALSE(screen->canPerformAction(refused, nullptr)) << refused;
    EXPECT_TRUE(screen->canPerformAction("copy:", nullptr));
    screen->replyView()->replyTextField->setText("");
    // The action still counts as performed with an empty field, but the pasteboard must keep its
    // earlier text.
    EXPECT_TRUE(screen->performAction("copy:", nullptr));
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "被引用");
    screen->replyView()->replyTextField->setText("我的回复");
    screen->performAction("copy:", nullptr);
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "我的回复");
}

TEST_F(OlderListTest, OnlyAStateOfOneCountsAsALike)
{
    auto screen = open();
    // Stands in for a tap: likePress acts on the comment held here, number 101.
    screen->currentDictionary = olderRows(101, 1)["data"][0];
    transport().once("", "set.discuss.top", Reply::json(olderAction(0)));
    screen->likePress();
    pump();
    EXPECT_TRUE(olderToast("点赞失败"));
    // A refused like leaves no mark and keeps the button enabled, so the user can try again.
    EXPECT_TRUE(screen->flagDictionary.empty());
    EXPECT_TRUE(screen->commentPopView->likeButton->enabled());

    transport().once("", "set.discuss.top", Reply::json(olderAction("1")));
    // A standing reply instead of a single one, so list requests made after the like are answered
    // however many there are.
    transport().on("", "get.discuss.list", Reply::json(olderRows(100, 20)));
    screen->likePress();
    pump();
    EXPECT_TRUE(olderToast("点赞成功"));
    // The mark is kept under the comment's id as text. It also disables the opposite button, so a
    // comment takes one vote of either kind.
    EXPECT_EQ(screen->flagDictionary["101"], "1");
    EXPECT_FALSE(screen->commentPopView->likeButton->enabled());
    EXPECT_FALSE(screen->commentPopView->nastyButton->enabled());
    const auto likes = transport().requestsNamed("set.discuss.top").size();
    screen->likePress();
    pump();
    EXPECT_EQ(transport().requestsNamed("set.discuss.top").size(), likes) << "a liked comment is never sent again";
}

TEST_F(OlderListTest, SendsCountForTheOpenerAndAGuestSendsNoUserIdWithANewComment)
{
    auto screen = open();
    // -1 can be no count of posts, so a block that was never called would be noticed at the end.
    long posted = -1;
    screen->block = [&](long count) { posted = count; };
    transport().on("", "get.discuss.list", Reply::json(olderRows(100, 20)));

    // Blanks alone count as no text, and the send stops before any request.
    send(*screen, "   ");
    EXPECT_TRUE(olderToast("请输入评论内容"));
    EXPECT_TRUE(transport().requestsNamed("set.discuss.list").empty());

    transport().once("", "set.discuss.list", Reply::json(olderAction(1, "评论成功")));
    send(*screen, "地铁真方便");
    // The whole object is compared, so a userid key would fail the test. The headid "0" marks a
    // comment that answers nobody.
    EXPECT_EQ(sent("set.discuss.list").back(),
              Json::parse(R"({"newsid": "1", "username": "游客", "headid": "0", "comment": "地铁真方便"})"));

    // Reply from the pop-up over a comment.
    auto cell = UITableViewCell::withStyle<TQCommentCell>(UITableViewCellStyleDefault, "commentCell");
    // The tap has to come first: it stores comment 105, which replayComment then takes as the one
    // to answer.
    screen->commentCellTapPoint(*cell, CGPointMake(10, 10), olderRows(105, 1)["data"][0], true);
    screen->replayComment();
    EXPECT_TRUE(screen->isReply());
    // State 2 is accepted for a post just as 1 is, unlike for a like, where only 1 counts.
    transport().once("", "set.discuss.list", Reply::json(olderAction(2, "回复成功")));
    send(*screen, "同意");
    // Here newsid and headid are numbers taken over from the tapped row, and the guest's id -1 is
    // sent along.
    EXPECT_EQ(sent("set.discuss.list").back(),
              Json::parse(R"({"newsid": 1, "headid": 105, "username": "游客", "userid": "-1", "comment": "同意"})"));
    // Sending ends the reply mode; otherwise the next text would again go out as an answer to 105.
    EXPECT_FALSE(screen->isReply());

    transport().once("", "set.discuss.list", Reply::json(olderAction(0, "评论过于频繁")));
    send(*screen, "再来一条");
    EXPECT_TRUE(olderToast("评论过于频繁"));
    // A reply with neither a state nor a message falls back to the general text about the server.
    transport().once("", "set.discuss.list", Reply::json(Json{{"data", Json::array()}}));
    send(*screen, "又一条");
    EXPECT_TRUE(olderToast("服务器无响应，请稍后重试"));

    screen->backLastViewController();
    // Only the two accepted posts are counted, not the refused one or the one without a result.
    // The opener gets the total when the screen is left.
    EXPECT_EQ(posted, 2);
}

TEST_F(OlderListTest, TheBarFieldTakesChangesWhileItHoldsAtMost500Characters)
{
    auto screen = open();
    auto field = screen->replyView()->replyTextField;
    field->setText(std::string(500, 'a'));
    // The length is judged before the change, so a field holding 500 characters still takes one
    // more and reaches 501.
    EXPECT_TRUE(screen->shouldChangeCharactersInRange(*field, NSRange{500, 0}, "b"));
    field->setText(std::string(501, 'a'));
    EXPECT_FALSE(screen->shouldChangeCharactersInRange(*field, NSRange{501, 0}, "b"));
    // At 501 characters a deletion must still pass, or the user could never shorten the text
    // again.
    EXPECT_TRUE(screen->shouldChangeCharactersInRange(*field, NSRange{500, 1}, ""));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
