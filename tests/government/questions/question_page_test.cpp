// The question page: its head, answers and the two pages, and its comments (pages, the bar's
// count, the composer on the keyboard, the menu over a comment, sending), against the scripted
// transport.
#include <gtest/gtest.h>

#include "api/requests/api_request_layer.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "government/questions/official_reply_detail_view_controller.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/pasteboard.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// An empty row list still gets the full envelope, so a test can tell "answered, but with nothing"
// apart from a failure on the way.
Json records(const Json& rows) { return {{"data", rows}, {"verification", 1}}; }

// The changes are laid over a complete record, so a case names just the keys it is about:
// {"commentnum", 98} keeps state 3 and the single answer. A null in the changes is stored as null
// and does not remove the key, which is how a case gets a record without a usable count.
Json detail(Json changes = Json::object())
{
    Json record = {
        {"questionid", "703"},
        {"title", "孩子转学需要哪些材料？"},
        {"releasetime", "2016-05-03"},
        {"filedname", "教育"},
        {"questionclassname", "咨询"},
        {"stateinfo", "已解决"},
        {"state", 3},
        {"description", "您好！想问一下转学的材料。"},
        {"commentnum", 12},
        {"answerdata",
         Json::array({{{"XenDomU", "市教育局"}, {"createtime", "2016-05-04 10:00"}, {"notes", "请带户口本。"}}})}};
    record.update(changes);
    return records(Json::array({record}));
}

// Ids and texts are numbered from first, so pages made with comments(0, 10) and comments(10, 10)
// hold 9000 to 9009 and 9010 to 9019 and never overlap. Just comment 0 quotes another one; the
// rest carry an empty "parentcomment" list.
Json comments(int first, int count)
{
    Json rows = Json::array();
    for (int i = first; i < first + count; ++i)
        rows.push_back(
            {{"commentid", std::to_string(9000 + i)},
             {"comment", "评论" + std::to_string(i)},
             {"username", "网友"},
             {"discusstime", "2016-05-05 10:00"},
             {"parentcomment", i == 0 ? Json::array({{{"commentid", "8000"}, {"comment", "引用"}, {"username", "甲"}}})
                                      : Json::array()}});
    return records(rows);
}

// The three calls of the page have standing replies here, and a test replaces one for a single
// request with once() or for good with on(). With nothing replaced, a page opens with one answer,
// the count 12 and ten comments, and a send is accepted.
class QuestionPageTest : public ApiUiTest {
protected:
    // The base set-up goes first, because the transport and the navigation used below belong to
    // it. Toasts, pasteboard and keyboard are reached through globals, so what an earlier test
    // left there would otherwise show up in this one's checks.
    void SetUp() override
    {
        ApiUiTest::SetUp();
        api::registerRequestLayer();
        resetToasts();
        UIPasteboard::reset();
        Keyboard::reset();
        navigation = showNavigation();
        transport().on("", "get.institutions.questiondetail", Reply::json(detail()));
        transport().on("", "get.institutions.comment", Reply::json(comments(0, 10)));
        transport().on("", "set.institutions.comment",
                       Reply::json(records(Json::array({{{"state", 1}, {"msg", "评论成功"}}}))));
    }
    void TearDown() override
    {
        Keyboard::reset();
        ScreenRegistry::reset();
        ApiUiTest::TearDown();
    }

    // The record has to be in dataDic before view() loads the page, since the question's id in the
    // detail request is taken from it. The pump then lets the scripted replies arrive, and the
    // half second on the virtual clock lets what they started move on before a test looks.
    std::shared_ptr<OfficialReplyDetailViewController> openPage()
    {
        auto page = UIViewController::make<OfficialReplyDetailViewController>();
        page->dataDic = {{"questionid", "703"}, {"title", "孩子转学需要哪些材料？"}};
        navigation->pushViewController(page, false);
        page->view();
        pump();
        advance(0.5);
        return page;
    }

    std::vector<Json> sent(const char* call) { return sentParameters(transport(), call); }
    // With no toast yet the text is empty, so a comparison fails readably where back() on an empty
    // log would be undefined.
    std::string lastToast() const { return toastLog().empty() ? "" : toastLog().back().text; }

    // Writes straight into the composer without raising the keyboard or choosing a comment. After
    // the pump the reply has been handled, so the toast, the count and the composer's text can be
    // read at once.
    void send(OfficialReplyDetailViewController& page, const std::string& text)
    {
        page.commentView->textView()->setText(text);
        page.sendReply();
        pump();
    }

    std::shared_ptr<UINavigationController> navigation;
};

// Each case opens a page of its own on the same navigation. The states come both as numbers and as
// text ("2"), and 0 and 7 share the white badge. The count is cut off above 99: 99 stays "99", 100
// reads "99+", and null reads "0".
TEST_F(QuestionPageTest, TheHeadShowsTheQuestionItsStateAndItsCount)
{
    // Guards the head's texts, the badge colour of each state, the least title height and the count.
    const struct {
        Json changes;
        std::string badge;
        std::string count;
    } cases[] = {
        {{{"state", 1}}, "2595e3", "12"},
        {{{"state", "2"}, {"commentnum", 100}}, "ee0c00", "99+"},
        {{{"state", 3}, {"commentnum", nullptr}}, "8DC21F", "0"},
        {{{"state", 0}, {"commentnum", "99"}}, "FFFFFF", "99"},
        {{{"state", 7}, {"title", ""}}, "FFFFFF", "12"},
    };
    for (const auto& c : cases) {
        // Used up by the page opened next, so each page sees its own case and the standing record
        // stays as it was.
        transport().once("", "get.institutions.questiondetail", Reply::json(detail(c.changes)));
        auto page = openPage();
        ASSERT_TRUE(page->headView) << c.changes;
        // The two leading spaces belong to the label's text, and the date's dashes become slashes.
        EXPECT_EQ(page->timeLab->text(), "  2016/05/03");
        EXPECT_EQ(page->markLab->text(), "教育•咨询");
        EXPECT_EQ(page->markImgView->backgroundColor(), UIColor::colorWithHexString(c.badge)) << c.changes;
        EXPECT_EQ(page->replyView->markLabel->text(), c.count) << c.changes;
        // Just the last case changes the title, to an empty one. Its label still keeps a height of
        // 10, and the time label stays at 30 below it.
        if (c.changes.contains("title")) {
            EXPECT_EQ(page->titleLab->frame().size.height, 10);
            EXPECT_EQ(page->timeLab->frame().origin.y, 30);
        }
        EXPECT_EQ(page->dataArray.size(), 1u);
        // The title in dataDic is not sent along; the request holds the id alone.
        EXPECT_EQ(sent("get.institutions.questiondetail").back(), (Json{{"questionid", "703"}}));
    }
}

// Comments are asked for after a usable detail, so here no comment request may be recorded until
// the pull-up at the end.
TEST_F(QuestionPageTest, ADetailWithoutARecordShowsNoHeadAndAsksNoComments)
{
    // Guards an empty detail list: a failed detail, not a head of absent fields.
    transport().on("", "get.institutions.questiondetail", Reply::json(records(Json::array())));
    auto page = openPage();
    EXPECT_FALSE(page->headView);
    EXPECT_EQ(lastToast(), "数据请求失败");
    EXPECT_TRUE(transport().requestsNamed("get.institutions.comment").empty());
    // No count has arrived, and "999+" is what the label then holds. It cannot come from a count,
    // since any count above 99 is shown as "99+".
    EXPECT_EQ(page->replyView->markLabel->text(), "999+");
    // A pull-up then asks for the first page.
    page->pullTableViewDidTriggerLoadMore(*page->comemtTableView);
    pump();
    EXPECT_EQ(sent("get.institutions.comment").back().value("pageIndex", Json()), "1");
}

// Opening uses up the empty comment reply, so the header of section 1 starts hidden. The second
// request gets the standing ten comments, which brings the header back and fills the section with
// ten rows.
TEST_F(QuestionPageTest, LatestCommentsShowOnlyWithCommentsAndTheBackButtonTurnsThePageFirst)
{
    // Guards the second section's header and the two-step way back.
    transport().once("", "get.institutions.comment", Reply::json(records(Json::array())));
    auto page = openPage();
    EXPECT_TRUE(page->viewForHeaderInSection(*page->myTableView, 1)->hidden());
    page->getInstutionComment(false);
    pump();
    EXPECT_FALSE(page->viewForHeaderInSection(*page->myTableView, 1)->hidden());
    EXPECT_EQ(page->numberOfRowsInSection(*page->myTableView, 1), 10);

    // This turns to the comments. The way back then takes two taps: the first returns to the
    // question with the page still on top, the second leaves it. Each step gets a second of
    // virtual time, so its animation is over before the check.
    page->submit();
    advance(1);
    EXPECT_TRUE(page->showsComments());
    page->leftBarClicked();
    advance(1);
    EXPECT_FALSE(page->showsComments());
    EXPECT_EQ(navigation->topViewController(), page);
    page->leftBarClicked();
    advance(1);
    EXPECT_NE(navigation->topViewController(), page);
}

// Traced through: opening loads comments 0 to 9 as page "1", the first pull-up adds 10 to 19 as
// page 2, the second fails on page 3, and the third asks for page 3 again and adds 20 to 22. That
// makes 23 comments, with 4 as the next page.
TEST_F(QuestionPageTest, CommentPagesCountOnOnlyWhenAPageArrives)
{
    // Guards the page numbers: "1" as text first, then 2 and 3; a failed page is asked again.
    auto page = openPage();
    transport().once("", "get.institutions.comment", Reply::json(comments(10, 10)));
    page->pullTableViewDidTriggerLoadMore(*page->comemtTableView);
    pump();
    transport().once("", "get.institutions.comment", Reply::failure(HttpError::Code::TimedOut));
    page->pullTableViewDidTriggerLoadMore(*page->comemtTableView);
    pump();
    EXPECT_EQ(lastToast(), "数据请求失败");
    transport().once("", "get.institutions.comment", Reply::json(comments(20, 3)));
    page->pullTableViewDidTriggerLoadMore(*page->comemtTableView);
    pump();
    std::vector<Json> pages;
    for (const auto& parameters : sent("get.institutions.comment")) pages.push_back(parameters["pageIndex"]);
    // Json tells the text "1" from the number 1, so this also holds the change of type between the
    // first request and the later ones.
    EXPECT_EQ(pages, (std::vector<Json>{"1", 2, 3, 3}));
    EXPECT_EQ(sent("get.institutions.comment")[0],
              (Json{{"infoid", "703"}, {"infotype", "2"}, {"pageIndex", "1"}, {"pageSize", "10"}}));
    EXPECT_EQ(page->commentArray.size(), 23u);
    EXPECT_EQ(page->pageDictionary["comment"], 4);
}

// The new count is worked out on the page. Asking for the detail again would bring the standing
// record with its 12, not 98 + 1. At 99 the sum is 100, which passes the limit and turns into
// "99+".
TEST_F(QuestionPageTest, AnAcceptedCommentRaisesTheCountAndClearsTheComposer)
{
    // Guards the count after a send and the composer's text, which goes only with an acceptance.
    const struct {
        Json commentnum;
        std::string after;
    } cases[] = {{98, "99"}, {99, "99+"}, {150, "99+"}, {0, "1"}};
    for (const auto& c : cases) {
        transport().once("", "get.institutions.questiondetail", Reply::json(detail({{"commentnum", c.commentnum}})));
        auto page = openPage();
        send(*page, "说得好");
        EXPECT_EQ(page->replyView->markLabel->text(), c.after) << c.commentnum;
        EXPECT_EQ(page->commentView->textView()->text(), "");
    }
    EXPECT_EQ(lastToast(), "评论成功");
}

// A reply is begun first, so that the loop can see isReply outlive both bad sends. A refusal shows
// the server's own "msg", while a failure on the way shows the general text.
TEST_F(QuestionPageTest, ARefusedOrFailedSendChangesNothingButTheMessage)
{
    // Guards a send whose first record is not "state" 1, and one that fails on the way.
    auto page = openPage();
    page->commentCellTapPoint(*UITableViewCell::withStyle<TQCommentCell>(UITableViewCellStyleDefault, "c"), {10, 10},
                              {{"commentid", "9001"}, {"comment", "评论1"}}, true);
    page->replayComment();
    const struct {
        Reply reply;
        std::string toast;
    } cases[] = {{Reply::json(records(Json::array({{{"state", 0}, {"msg", "评论过于频繁"}}}))), "评论过于频繁"},
                 {Reply::failure(HttpError::Code::TimedOut), "数据请求失败"}};
    for (const auto& c : cases) {
        transport().once("", "set.institutions.comment", c.reply);
        // Taken before the send, because a refused comment must not reload the comment list; the
        // number of requests has to be the same afterwards.
        const auto asked = transport().requestsNamed("get.institutions.comment").size();
        send(*page, "我也想问");
        EXPECT_EQ(lastToast(), c.toast);
        EXPECT_EQ(page->commentView->textView()->text(), "我也想问");
        EXPECT_EQ(page->replyView->markLabel->text(), "12");
        EXPECT_TRUE(page->isReply);
        EXPECT_EQ(transport().requestsNamed("get.institutions.comment").size(), asked);
    }
    // A blank text is told on the window and not sent.
    const auto posts = transport().requestsNamed("set.institutions.comment").size();
    send(*page, "   ");
    EXPECT_EQ(lastToast(), "请输入回复内容");
    // The toast keeps a weak pointer to its view, hence the lock(). The view must be the key
    // window itself and not the page.
    EXPECT_EQ(toastLog().back().view.lock(), std::static_pointer_cast<UIView>(UIWindow::keyWindow()));
    EXPECT_EQ(transport().requestsNamed("set.institutions.comment").size(), posts);
    // Spaces alone count as blank, but a line break does not: this one is posted, so the number of
    // requests goes up by one.
    send(*page, "\n");
    EXPECT_EQ(transport().requestsNamed("set.institutions.comment").size(), posts + 1);
}

// The first send takes id 9001 with it and, being accepted, uses up the choice, so the second goes
// out with an empty "headid". Choosing again and then calling endEdit() drops the choice before
// the third send.
TEST_F(QuestionPageTest, AReplyCarriesItsCommentOnceAndAGuestSendsEmptyNames)
{
    // Guards "headid": the chosen comment's id for one accepted send, then empty; a cancelled
    // composer drops the choice; a guest sends empty "userid" and "username".
    auto page = openPage();
    auto cell = UITableViewCell::withStyle<TQCommentCell>(UITableViewCellStyleDefault, "c");
    const Json comment = {{"commentid", "9001"}, {"comment", "评论1"}};
    page->commentCellTapPoint(*cell, {10, 10}, comment, true);
    page->replayComment();
    send(*page, "回复你");
    send(*page, "再说一句");
    page->commentCellTapPoint(*cell, {10, 10}, comment, true);
    page->replayComment();
    page->endEdit();
    send(*page, "第三句");
    std::vector<std::string> heads;
    // The "?" stands for a missing key, so a "headid" left out altogether would not pass for an
    // empty one.
    for (const auto& parameters : sent("set.institutions.comment")) heads.push_back(parameters.value("headid", "?"));
    EXPECT_EQ(heads, (std::vector<std::string>{"9001", "", ""}));
    EXPECT_EQ(sent("set.institutions.comment")[0], (Json{{"infoid", "703"},
                                                         {"infotype", "2"},
                                                         {"headid", "9001"},
                                                         {"userid", ""},
                                                         {"username", ""},
                                                         {"comment", "回复你"}}));

    // The login is stored after the page was opened, yet the next send carries it. The member is
    // therefore read at the time of sending. The stored "userName" goes out as "username".
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(true, "isLogin");
    defaults.setObject(Json{{"userid", "58"}, {"userName", "李明"}}, "infoDic");
    send(*page, "会员的话");
    EXPECT_EQ(sent("set.institutions.comment").back().value("userid", ""), "58");
    EXPECT_EQ(sent("set.institutions.comment").back().value("username", ""), "李明");
}

TEST_F(QuestionPageTest, TheMenuOffersReplyAndCopyForACommentAndLikeAndCopyForAQuotedOne)
{
    // Guards the menu's buttons and captions, its toggling and the copy.
    auto page = openPage();
    auto cell = UITableViewCell::withStyle<TQCommentCell>(UITableViewCellStyleDefault, "c");
    auto& pop = *page->commentPopView;
    // A label that is missing and one that is hidden both read "-", so one list can describe the
    // whole row of captions.
    const auto caption = [&](long tag) {
        auto label = std::dynamic_pointer_cast<UILabel>(pop.viewWithTag(tag));
        return label && !label->hidden() ? label->text() : std::string("-");
    };
    const auto shown = [&] {
        std::vector<bool> visible;
        for (const auto& button : pop.buttons()) visible.push_back(!button->hidden());
        return visible;
    };
    // These places are read before the first tap. The reply button must later stand where the like
    // button was, and the copy button where showUserInfoButton was.
    const CGFloat second = pop.likeButton->frame().origin.x, fourth = pop.showUserInfoButton->frame().origin.x;
    // Each round taps twice: the first tap opens the menu for a comment, the second closes it. The
    // closing tap still switches the buttons to those of the quoted comment. A second round shows
    // that buttons and places come out the same when the menu is used again.
    for (int round = 0; round < 2; ++round) {
        page->commentCellTapPoint(*cell, {10, 10}, {{"commentid", "9001"}, {"comment", "评论1"}}, true);
        EXPECT_FALSE(pop.hidden());
        EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, false, false}));
        EXPECT_EQ(pop.replayButton->frame().origin.x, second);
        EXPECT_EQ(pop.copysButton->frame().origin.x, fourth);
        EXPECT_EQ((std::vector<std::string>{caption(666), caption(667), caption(668), caption(669), caption(670)}),
                  (std::vector<std::string>{"-", "回复", "-", "复制", "-"}));
        page->commentCellTapPoint(*cell, {10, 10}, {{"commentid", "8000"}, {"comment", "引用"}}, false);
        EXPECT_TRUE(pop.hidden());
        EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, true, false}));
        EXPECT_EQ((std::vector<std::string>{caption(667), caption(669)}), (std::vector<std::string>{"赞", "复制"}));
    }
    page->commentCellTapPoint(*cell, {10, 10}, {{"commentid", "8000"}, {"comment", "引用"}}, false);
    // For a quoted comment the fourth place is taken by showUserInfoButton under the caption "复制",
    // so this is the button that copies.
    pop.showUserInfoButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(pop.hidden());
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "引用");
}

// The y axis points down, so "still above the target value" in these checks means that the
// composer has not yet risen all the way.
TEST_F(QuestionPageTest, TheComposerRisesWithTheKeyboardAndGoesDownWithIt)
{
    // Guards the composer's places on the virtual clock: 2.0 s up, 0.2 s for a change and down.
    auto page = openPage();
    const CGFloat height = page->view()->bounds().size.height;
    page->commentCellTapPoint(*UITableViewCell::withStyle<TQCommentCell>(UITableViewCellStyleDefault, "c"), {10, 10},
                              {{"commentid", "9001"}}, true);
    page->replayComment();
    pump();
    EXPECT_FALSE(page->commentView->hidden());
    EXPECT_FALSE(page->clearColorView->hidden());
    const CGFloat up = height - Keyboard::kDefaultHeight - OfficialReplyDetailViewController::kComposerHeight;
    // The frame holds the end value as soon as an animation starts, so the place on the way has to
    // come from the layer's presentation value. "position" is the centre, hence half the height is
    // taken off to get the top edge. A value that is not a point gives -1.
    const auto shownTop = [&] {
        const CAValue value = page->commentView->layer()->presentationValueForKeyPath("position");
        const CGPoint* centre = std::get_if<CGPoint>(&value);
        return centre ? centre->y - OfficialReplyDetailViewController::kComposerHeight / 2 : -1;
    };
    // Halfway through the 2.0 s the composer must still be more than a point short of its place; a
    // shorter animation would fail here.
    advance(1.0);
    EXPECT_GT(shownTop(), up + 1);
    advance(1.0);
    EXPECT_NEAR(shownTop(), up, 0.01);
    EXPECT_EQ(page->commentView->frame().origin.y, up);
    EXPECT_EQ(page->replyView->frame().origin.y, height - Keyboard::kDefaultHeight - 49);

    // The new keyboard is 260 high. The check at 0.1 s expects the composer still below its new
    // place, which works only while 260 is more than the default height.
    Keyboard::postKeyboardNotification(UIKeyboardWillChangeFrameNotification, Keyboard::frame(),
                                       CGRectMake(0, height - 260, 320, 260));
    advance(0.1);
    EXPECT_GT(shownTop(), height - 260 - 180 + 1);
    advance(0.1);
    EXPECT_EQ(page->commentView->frame().origin.y, height - 260 - 180);

    // Cancelling has to undo everything that the reply opened: both views hide, the reply is
    // dropped, the bar returns to the bottom edge, and the hidden composer waits at the bottom for
    // the next time.
    page->commentView->cancelBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    advance(0.2);
    EXPECT_TRUE(page->commentView->hidden());
    EXPECT_TRUE(page->clearColorView->hidden());
    EXPECT_FALSE(page->isReply);
    EXPECT_EQ(page->replyView->frame().origin.y, height - 49);
    EXPECT_EQ(page->commentView->frame().origin.y, height - 180);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
