/*
 * Checks the report form and its modal twin: which input they refuse, what they send, how they end
 * and how the layout moves. A test makes a form by its class name, picks a reason by tag with
 * choose(), taps the button with send(), then compares the toasts and the recorded report calls.
 * An answer, good or bad, sets reportStatus to false and uses the form up, so each case of a table
 * opens a new one. The request record is not cleared between cases, so they compare against a
 * count taken at their start.
 */
#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "api/session/member_session.hpp"
#include "app/launch/app_models.hpp"
#include "comments/models/qj_reply_model.hpp"
#include "community/posts/feed/qj_shm_jump_manager.hpp"
#include "community/posts/feed/qj_showme_view_controller.hpp"
#include "community/posts/report/qj_report_user_view_controller.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/touch.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/posts/posts_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
constexpr const char* kReport = "set.discussreport.add";

// Without `msg` the record still carries an empty "msg", and the form is expected to treat that
// like none and show its own "举报失败".
Json answer(std::int64_t state, const std::string& msg = "")
{
    return {{"data", Json::array({{{"state", state}, {"msg", msg}}})}, {"verification", 1}};
}

std::vector<std::string> toasts() { return toastTexts(); }

class ReportFormTest : public PostsTest {
protected:
    // Counts from the start of the test, so sent(1) is the second report even if another form sent
    // it.
    Json sent(std::size_t index = 0) { return callParameters(transport(), kReport, index); }

    // The registry makes screens by name, so the caller says which type to expect. The result is
    // null when the name gives a controller of another type.
    template <class Form> std::shared_ptr<Form> push(const std::string& className, const Json& arguments)
    {
        auto root = UIViewController::make<UIViewController>();
        nav = UINavigationController::withRootViewController(root);
        window->setRootViewController(nav);
        auto form = std::dynamic_pointer_cast<Form>(ScreenRegistry::make(className, arguments));
        if (!form) return nullptr;
        nav->pushViewController(form, false);
        pump();
        return form;
    }

    std::shared_ptr<QJReportUserViewController> open(std::int64_t target = 501, std::int64_t type = 1)
    {
        return push<QJReportUserViewController>("QJReportUserViewController",
                                                {{"targetId", target}, {"reportType", type}});
    }

    // Takes the base type so that it works for both the pushed form and the modal twin. `text`
    // matters only with tag 4, the reason with a text box; an empty one is set as no text at all,
    // which also clears what was typed before.
    static void choose(posts::ReportForm& form, long tag, const std::string& text = "")
    {
        tapView(form.itemWithTag(tag));
        if (tag == 4) form.textView()->setText(text.empty() ? std::nullopt : std::optional<std::string>(text));
    }

    // The pump delivers the reply before send() returns, unless the transport is holding replies
    // back.
    void send(posts::ReportForm& form)
    {
        tapView(form.btnReport());
        pump();
    }

    std::shared_ptr<UINavigationController> nav;
};

TEST_F(ReportFormTest, ChecksComeBeforeTheCallAndTheFourthReasonSendsTheTypedText)
{
    // Guards the content rule: no reason or no text sends nothing; the fourth reason sends what
    // was typed (line breaks too), never the word "其它理由".
    struct Case {
        const char* name;
        long tag;  // 0: none chosen
        std::string text;
        const char* toast;    // null: sent
        const char* comment;  // what "comment" carries when sent
    };
    // Spaces and tabs count as no text but line breaks do not, so "  \t " is refused while "\n\n"
    // goes out unchanged.
    const std::vector<Case> cases = {
        {"no reason", 0, "", "请选择举报理由", nullptr},
        {"other, empty", 4, "", "举报内容不能为空", nullptr},
        {"other, blanks and tabs", 4, "  \t ", "举报内容不能为空", nullptr},
        {"other, line breaks", 4, "\n\n", nullptr, "\n\n"},
        {"other, text", 4, "冒充记者骗钱", nullptr, "冒充记者骗钱"},
        {"second reason", 2, "", nullptr, "营销诈骗"},
    };
    transport().on("", kReport, Reply::json(answer(1)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = transport().requestsNamed(kReport).size();
        resetToasts();
        auto form = open();
        ASSERT_TRUE(form);
        if (c.tag) choose(*form, c.tag, c.text);
        send(*form);
        if (c.toast) {
            EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
            EXPECT_EQ(transport().requestsNamed(kReport).size(), before);
            // A refused tap must not use the form up: the member can still correct the entry and
            // send it.
            EXPECT_TRUE(form->reportStatus);
            continue;
        }
        ASSERT_EQ(transport().requestsNamed(kReport).size(), before + 1);
        // Indexes start at 0, so the count taken before the tap is also the index of the new
        // request: 0 for the line breaks, 1 for the typed text, 2 for the second reason.
        EXPECT_EQ(sent(before).value("comment", ""), c.comment);
    }
}

TEST_F(ReportFormTest, OnlyStateOneReportsAndAnyAnswerEndsTheForm)
{
    // Guards the outcome: success only on "state" 1 (box emptied), the server's "msg" otherwise,
    // "举报失败" without a record or after a failed call; every later tap says it was reported.
    struct Case {
        const char* name;
        Reply reply;
        const char* toast;
        bool emptied;
    };
    const std::vector<Case> cases = {
        {"state 1", Reply::json(answer(1, "提交成功")), "举报成功", true},
        {"state 0 with msg", Reply::json(answer(0, "今日举报次数已用完")), "今日举报次数已用完", false},
        {"state 0 without msg", Reply::json(answer(0)), "举报失败", false},
        {"no record", Reply::json({{"data", Json::array()}}), "举报失败", false},
        {"failed call", Reply::failure(HttpError::TimedOut), "举报失败", false},
    };
    // The standing answer is a success and the case's own reply is used once before it, so a
    // second report sent by mistake would be answered and show up in the count.
    transport().on("", kReport, Reply::json(answer(1)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = transport().requestsNamed(kReport).size();
        transport().once("", kReport, c.reply);
        resetToasts();
        auto form = open();
        choose(*form, 4, "辱骂他人");
        send(*form);
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        // The text is kept after a failure and cleared only by a success.
        EXPECT_EQ(form->textView()->text().empty(), c.emptied);
        EXPECT_FALSE(form->reportStatus);
        send(*form);
        // The first toast is still in the log, so only the last one is compared.
        EXPECT_EQ(toasts().back(), "您已经举报过啦");
        EXPECT_EQ(transport().requestsNamed(kReport).size(), before + 1);
    }
}

TEST_F(ReportFormTest, ATapWhileTheReportIsOnItsWaySendsNothingMore)
{
    // Replies are held back until releaseAll(), which keeps the first report under way while the
    // second tap comes.
    transport().setHolding(true);
    transport().on("", kReport, Reply::json(answer(1)));
    auto form = open();
    choose(*form, 1);
    send(*form);
    send(*form);
    EXPECT_EQ(transport().requestsNamed(kReport).size(), 1u);
    transport().releaseAll();
    pump();
    // A single toast shows that the second tap was silent: "您已经举报过啦" belongs to taps after the
    // answer.
    EXPECT_EQ(toasts(), std::vector<std::string>{"举报成功"});
}

TEST_F(ReportFormTest, EveryOpenerSendsItsTargetAndType)
{
    // Guards the one table of report types: 0 a news comment, 1 a show post, 2 a comment on a show
    // post; a guest reports as -1 "游客", a member by id and name.
    RQUser::saveUserInfo({{"userid", "31"}, {"userName", "老周"}, {"Nolvet", "老周"}});
    std::vector<std::pair<std::string, Json>> made;
    // Takes the real form's place, so the jumps below only note the arguments they would open it
    // with.
    ScreenRegistry::registerScreen("QJReportUserViewController", [&made](const Json& arguments) {
        made.emplace_back("QJReportUserViewController", arguments);
        return UIViewController::make<UIViewController>();
    });
    auto root = UIViewController::make<UIViewController>();
    nav = UINavigationController::withRootViewController(root);
    window->setRootViewController(nav);
    auto post = std::make_shared<QJShmShowme>();
    post->sourceid = 501;
    auto reply = std::make_shared<QJReplyModel>();
    reply->commentId = 77;
    // Both jumps use choice 3; the type of the model decides the rest, a show post giving its
    // sourceid with type 1 and a reply its commentId with type 2.
    QJShmJumpManager::jumpWithVc(nav, post, 3);
    QJShmJumpManager::jumpWithVc(nav, reply, 3);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].second, Json({{"targetId", 501}, {"reportType", 1}}));
    EXPECT_EQ(made[1].second, Json({{"targetId", 77}, {"reportType", 2}}));

    // Puts the real form back over the noting one. Otherwise open() would get a bare controller,
    // the cast would fail and the form would be null.
    posts::registerPostScreens();
    transport().on("", kReport, Reply::json(answer(1)));
    auto form = open(12, 0);
    choose(*form, 3);
    send(*form);
    // A member's id goes out as the string "31", a guest's below as the number -1.
    EXPECT_EQ(
        sent(),
        Json({{"headid", 12}, {"userid", "31"}, {"username", "老周"}, {"comment", "地域攻击"}, {"reporttype", 0}}));
    RQUser::logout();
    auto guest = open(501, 1);
    choose(*guest, 1);
    send(*guest);
    EXPECT_EQ(sent(1).value("userid", Json()), Json(-1));
    EXPECT_EQ(sent(1).value("username", ""), "游客");
    EXPECT_EQ(sent(1).value("reporttype", Json()), Json(1));
}

TEST_F(ReportFormTest, TheTextPanelMovesTheButtonAndTheKeyboardLiftsTheContent)
{
    // Guards the layout: the fourth reason shows the panel and moves the button to y 364, another
    // reason puts it back at 314 and keeps the text; a 216-point keyboard on a 568-point screen
    // lifts the content to 568 - 458 - 216 = -106, and its going puts it back at 64.
    auto form = open();
    choose(*form, 4, "刷屏");
    EXPECT_FALSE(form->packView()->hidden());
    EXPECT_EQ(form->btnReport()->frame().origin.y, 364);
    EXPECT_EQ(form->resHeight, 458);
    choose(*form, 2);
    EXPECT_TRUE(form->packView()->hidden());
    EXPECT_EQ(form->btnReport()->frame().origin.y, 314);
    EXPECT_EQ(form->textView()->text(), "刷屏");
    // One reason at a time: picking the second has to release the fourth.
    EXPECT_FALSE(form->itemWithTag(4)->selected());
    EXPECT_TRUE(form->itemWithTag(2)->selected());
    // Brings the panel back first, because the keyboard sum uses the content height of 458 that
    // goes with it.
    choose(*form, 4, "刷屏");
    const CGRect hidden = CGRectMake(0, 568, 320, 216), shown = CGRectMake(0, 352, 320, 216);
    // The frames are given as begin and end, so this is the keyboard coming up: its top moves from
    // 568 to 568 - 216 = 352. Swapping the two below sends it away.
    Keyboard::postKeyboardNotification(UIKeyboardWillChangeFrameNotification, hidden, shown);
    EXPECT_EQ(form->scrollView()->frame().origin.y, -106);
    Keyboard::postKeyboardNotification(UIKeyboardWillChangeFrameNotification, shown, hidden);
    EXPECT_EQ(form->scrollView()->frame().origin.y, 64);
}

TEST_F(ReportFormTest, TheModalTwinReportsItsMessageAndPostsDissOnceItHasGone)
{
    // Guards the twin's differences: it sends the message id with type 0, refuses only an
    // exactly empty text, and posts "diss" once, after the dismissal.
    transport().on("", kReport, Reply::json(answer(1)));
    auto root = UIViewController::make<UIViewController>();
    window->setRootViewController(root);
    pump();
    // The twin is opened with "commentId" alone; the type 0 it reports with is its own.
    auto form = std::dynamic_pointer_cast<RQTipViewController>(
        ScreenRegistry::make("RQTipViewController", {{"commentId", 9031}}));
    ASSERT_TRUE(form);
    root->presentViewController(form, true);
    pump();
    // Lets the animated presentation finish before the form is used.
    advance(1);
    EXPECT_EQ(form->scrollView()->frame().size.height, 568 - 44);
    choose(*form, 4);
    send(*form);
    EXPECT_EQ(toasts(), std::vector<std::string>{"举报内容不能为空"});
    // Two blanks pass here, though the pushed form refuses them.
    choose(*form, 4, "  ");
    send(*form);
    EXPECT_EQ(sent(),
              Json({{"headid", 9031}, {"userid", -1}, {"username", "游客"}, {"comment", "  "}, {"reporttype", 0}}));

    int diss = 0;
    bool goneWhenPosted = false;
    // The observer looks at the presented controller at the moment of the post, since a check made
    // afterwards could not tell whether "diss" came before or after the dismissal.
    NSNotificationCenter::defaultCenter().addObserver(
        this,
        [&](const NSNotification&) {
            ++diss;
            goneWhenPosted = !root->presentedViewController();
        },
        "diss");
    form->navgationBarPlusDidClicked(0, 0);
    // Still zero right after the tap, because the dismissal needs the clock to move first.
    EXPECT_EQ(diss, 0);
    advance(1);
    pump();
    EXPECT_EQ(diss, 1);
    EXPECT_TRUE(goneWhenPosted);
    // The observer refers to local variables, so it must be removed before they go out of scope.
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
