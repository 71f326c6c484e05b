/*
 * Drives the comment screen of a source item against scripted replies: its paging, its reading of
 * the verification value, the count it writes back and posting as a guest. Each test scripts the
 * replies first and then calls open, since the screen asks for its first page as it opens. The
 * fixture and the screen share the item, so the count written on leaving can be read from it;
 * toasts and recorded requests show the rest.
 */
#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "comments/screens/comment_detail_vc.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Builds a page reply whose ids run from from to from + count - 1, so sourceRows(11, 10, 25) holds
// 11 to 20 out of 25. Without a total the key is left out altogether.
Json sourceRows(int from, int count, std::optional<int> total)
{
    Json rows = Json::array();
    for (int id = from; id < from + count; ++id)
        rows.push_back({{"commentid", std::to_string(id)}, {"username", "读者"}, {"comment", "评论" + std::to_string(id)}});
    Json reply = {{"verification", 1}, {"data", rows}};
    if (total) reply["total"] = *total;
    return reply;
}

class SourceCommentsTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        resetToasts();
        item = std::make_shared<comments::DictionarySourceItem>(
            Json{{"sourceid", "88"}, {"title", "河堤路积水点已修复"}, {"addtime", "2026-12-14 08:30:00"}, {"commentcount", 3}});
    }

    // The reply to page 1 must be scripted before this call. The item is set before the push
    // because the screen takes the sourceid it asks with from it.
    std::shared_ptr<CommentDetailVC> open()
    {
        auto screen = UIViewController::make<CommentDetailVC>();
        screen->otherCellDataModel = item;
        navigation = pushOverRoot(screen);
        advance(0.6);
        return screen;
    }

    Json lastParams(const std::string& callName) { return lastRequestParameters(transport(), callName); }

    std::shared_ptr<comments::DictionarySourceItem> item;
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(SourceCommentsTest, PagesAskByTheItemAndAFailedPageIsAskedAgain)
{
    transport().once("", "get.source.reply", Reply::json(sourceRows(1, 10, 25)));
    auto screen = open();
    ASSERT_EQ(screen->commentModelArray.size(), 10u);
    EXPECT_EQ(lastParams("get.source.reply"), Json::parse(R"({"sourceid": "88", "pageIndex": "1", "pageSize": "10"})"));

    transport().once("", "get.source.reply", Reply::failure(HttpError::TimedOut));
    screen->loadPage(true);
    pump();
    advance(0.6);
    EXPECT_EQ(screen->commentModelArray.size(), 10u);
    transport().once("", "get.source.reply", Reply::json(sourceRows(11, 10, 25)));
    screen->loadPage(true);
    pump();
    advance(0.6);
    // Still page 2 after the failure: the page number moves on only with a page that arrived,
    // otherwise rows 11 to 20 would be skipped.
    EXPECT_EQ(lastParams("get.source.reply")["pageIndex"], "2");
    EXPECT_EQ(screen->commentModelArray.size(), 20u);

    transport().once("", "get.source.reply", Reply::json({{"verification", 0}, {"msg", "稍后再试"}}));
    screen->loadPage(false);
    pump();
    advance(0.6);
    // A refused reload must not empty the list, and the label shows the screen's own text rather
    // than the server's msg.
    EXPECT_EQ(screen->commentModelArray.size(), 20u);
    auto message = std::dynamic_pointer_cast<UILabel>(screen->view()->viewWithTag(189));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), "网络不给力呀");
}

TEST_F(SourceCommentsTest, VerificationCountsByItsIntegerValueAsNumberOrText)
{
    // Guards the reply check of the list and of a post: "1" as text is accepted as the number 1 is.
    const struct {
        Json verification;
        bool accepted;
    } cases[] = {{1, true}, {"1", true}, {0, false}, {"0", false}, {"是", false}, {Json(), false}};
    for (const auto& c : cases) {
        Json page = sourceRows(1, 3, 3);
        page["verification"] = c.verification;
        transport().once("", "get.source.reply", Reply::json(page));
        auto screen = open();
        EXPECT_EQ(screen->commentModelArray.size(), c.accepted ? 3u : 0u) << c.verification.dump();

        transport().once("", "set.interact.commentadd",
                         Reply::json({{"verification", c.verification}, {"data", Json::array({{{"msg", "评论成功"}}})}}));
        // The text must not be empty, or sendReply would answer with a toast asking for some.
        screen->commentView()->textView()->setText("修得真快");
        screen->sendReply();
        pump();
        EXPECT_EQ(toastLog().back().text, c.accepted ? "评论成功" : "评论失败") << c.verification.dump();
        advance(1.5);  // the accepted post's reload of page 1 goes out before the next case
        pump();
    }
}

TEST_F(SourceCommentsTest, LeavingWritesTheServersTotalOrKeepsTheCount)
{
    // Guards the opener's badge: the number of comments the server counts, not the rows loaded.
    struct Case {
        std::optional<int> total;
        std::int32_t count;
    };
    for (const Case& c : {Case{25, 25}, Case{std::nullopt, 3}}) {
        // Both cases share the item, so the count goes back to 3; otherwise the second would start
        // from the 25 written by the first.
        item->commentcount = 3;
        transport().once("", "get.source.reply", Reply::json(sourceRows(1, 10, c.total)));
        auto screen = open();
        navigation->popViewControllerAnimated(false);
        pump();
        EXPECT_EQ(item->commentcount, c.count);
    }
}

TEST_F(SourceCommentsTest, AGuestPostsAsGuestWithoutAUserId)
{
    // This reply stays in force for later requests, because an accepted post loads the list again.
    transport().on("", "get.source.reply", Reply::json(sourceRows(1, 2, 2)));
    auto screen = open();
    screen->commentView()->textView()->setText("");
    screen->sendReply();
    EXPECT_EQ(toastLog().back().text, "请输入评论内容");

    transport().once("", "set.interact.commentadd", Reply::json({{"verification", 1}, {"data", Json::array({{{"msg", "评论成功"}}})}}));
    screen->commentView()->textView()->setText("修得真快");
    screen->sendReply();
    pump();
    // The whole object is compared, so a userid key sent for a guest would fail here.
    EXPECT_EQ(lastParams("set.interact.commentadd"),
              Json::parse(R"({"clueid": "88", "username": "游客", "comment": "修得真快"})"));
    EXPECT_EQ(toastLog().back().text, "评论成功");
    EXPECT_EQ(screen->commentView()->textView()->text(), "修得真快");

    transport().once("", "set.interact.commentadd", Reply::json({{"verification", 0}}));
    // The text is still in the field after the accepted post, so it can be sent again without
    // being set.
    screen->sendReply();
    pump();
    EXPECT_EQ(toastLog().back().text, "评论失败");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
