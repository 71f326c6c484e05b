/*
 * Drives the comment sender from typed text through the request to the delegate and the toast,
 * against scripted replies. A test sets the call name, and where needed the text key and
 * parameters, on the sender; type() then performs one whole send. These settings stay on the
 * sender between sends, so a reply has to be scripted for the call name set at that moment.
 */
#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "comments/views/comment_view_hb.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/toast.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Counts the callbacks instead of setting flags, so that a send reporting twice, or reporting both
// ways, is noticed.
class Outcomes : public CommentViewHBDelegate {
public:
    void commentViewHBDidCommentFinishSuccess(CommentViewHB&) override { ++successes; }
    void commentViewHBDidCommentFinishFail(CommentViewHB&) override { ++failures; }
    int successes = 0, failures = 0;
};

class CommentSenderTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        // Empties the toast log, so that the last toast read in a test was shown during that test.
        resetToasts();
        sender = UIView::make<CommentViewHB>();
        sender->delegate = outcomes;
    }

    Json lastParams(const std::string& callName) { return lastRequestParameters(transport(), callName); }

    // Performs one send as a user would: open the input, fill it, send. pump() lets the scripted
    // reply arrive and advance(1) moves time on before the caller checks anything.
    void type(const std::string& text)
    {
        sender->popCommentView();
        sender->commentViewChange()->customTextView()->setText(text);
        sender->sendReply();
        pump();
        advance(1);
    }

    std::shared_ptr<CommentViewHB> sender;
    // Held by the fixture, so the counters outlive each send whether or not the sender keeps its
    // delegate alive.
    std::shared_ptr<Outcomes> outcomes = std::make_shared<Outcomes>();
};

TEST_F(CommentSenderTest, EachCallNameSendsItsRequestWithTheTextUnderItsKey)
{
    // Guards the configurable sender: the owner's parameters plus the text under the owner's key.
    struct Case {
        std::string call;
        std::string key;
        std::string sentKey;
    };
    // An empty key makes the sender fall back to "comment"; a key that is set, as for the live
    // call, is used as given.
    const Case cases[] = {
        {"set.interact.commentadd", "", "comment"},
        {"set.source.commentadd", "", "comment"},
        {"set.live.speak", "content", "content"},
    };
    int expected = 0;
    for (const auto& c : cases) {
        sender->sendNetWorkInterface = c.call;
        sender->inputTextSendFiled = c.key;
        sender->sendDic = {{"clueid", "77"}};
        transport().once("", c.call, Reply::json({{"verification", 1}, {"data", Json::array({{{"msg", "评论成功"}}})}}));
        type("说得对");
        // The whole object is compared, so a parameter too many fails the test just as a missing
        // one does.
        EXPECT_EQ(lastParams(c.call), (Json{{"clueid", "77"}, {c.sentKey, "说得对"}})) << c.call;
        // The expected count rises by one in each round, which asks for exactly one success per
        // send.
        EXPECT_EQ(outcomes->successes, ++expected);
    }
    EXPECT_EQ(toastLog().back().text, "评论成功");
}

TEST_F(CommentSenderTest, AnUnknownCallSendsNothingAndARefusalTellsTheFailure)
{
    sender->sendNetWorkInterface = "set.other.thing";
    type("说得对");
    EXPECT_TRUE(transport().requests().empty());
    EXPECT_EQ(outcomes->successes + outcomes->failures, 0);

    sender->sendNetWorkInterface = "set.interact.commentadd";
    // Empty text is stopped before the transport: the user gets a toast and the request list stays
    // empty.
    type("");
    EXPECT_EQ(toastLog().back().text, "请输入评论内容");
    EXPECT_TRUE(transport().requests().empty());

    // Verification 0 reaches the delegate as a failure, and with no rows to give a message the
    // toast is the sender's own text.
    transport().once("", "set.interact.commentadd", Reply::json({{"verification", 0}, {"data", Json::array()}}));
    type("说得对");
    EXPECT_EQ(outcomes->failures, 1);
    EXPECT_EQ(toastLog().back().text, "评论失败");

    // "verification" counts by its integer value: the text "1" is the number 1.
    transport().once("", "set.interact.commentadd",
                     Reply::json({{"verification", "1"}, {"data", Json::array({{{"msg", "评论成功"}}})}}));
    type("说得对");
    EXPECT_EQ(outcomes->successes, 1);
    EXPECT_EQ(toastLog().back().text, "评论成功");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
