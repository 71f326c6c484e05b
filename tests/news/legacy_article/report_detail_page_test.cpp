/*
 * Opens the report detail page on scripted replies and follows it through loading, pinches, body
 * links, comments and favourites. open() queues the detail and leaves making, pushing and settling
 * the page to the shared fixture. The tests then call the page's actions directly, queue a reply
 * before an action that sends a request, and read the outcome from the last request, the alerts,
 * the page's views or the top of the navigation stack. The stored font size and the signed-in
 * member live in user defaults, so they must be set before the page opens.
 */
#include <gtest/gtest.h>

#include "foundation/screens/screen_registry.hpp"
#include "foundation/web/web_page_controllers.hpp"
#include "news/legacy-article/nvr_news_detail_view_controller.hpp"
#include "news/legacy-article/tq_report_detail_view_controller.hpp"
#include "news/legacy-article/tq_show_news_image_view_controller.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"
#include "tests/news/legacy/legacy_replies.hpp"
#include "tests/news/legacy_article/older_page_test.hpp"
#include "tests/support/self_navigating_html.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using legacy_replies::envelope;
using legacy_replies::paramsOf;

using olderpages::RecordedPage;

// One report with one picture, a phone link and a comment count of 4 as the starting point for the
// tests. The video argument is a comma-separated list; empty means no videos.
Json reportDetail(const std::string& video = "")
{
    return envelope(Json::array({{{"title", "路灯坏了"},
                                  {"addtime", "2026-12-01 08:00"},
                                  {"details", "<p>东街</p><img src=\"http://p.test/r/1.png\"><a href=\"tel:110\">x</a>"},
                                  {"plnum", 4},
                                  {"video", video},
                                  {"url", "http://m.test/source/88"},
                                  {"iscollection", 0}}}));
}

class ReportDetailPageTest : public olderpages::OlderPageTest {
protected:
    // The row is the list record that the page is opened with. Its sourceid is a number here but
    // goes out as the text "88".
    std::shared_ptr<TQReportDetailViewController> open(const Json& reply, const Json& row = {{"sourceid", 88}})
    {
        transport().once("", "get.source.detial", Reply::json(reply));
        return push<TQReportDetailViewController>("TQReportDetailViewController", {{"dataDictionary", row}});
    }

    // Hides the fixture's click of the same name, which is why the call inside has to be
    // qualified. Returns whether the web view may load the address itself.
    bool click(TQReportDetailViewController& page, const std::string& address)
    {
        return OlderPageTest::click(page, *page.bodyWebView, address);
    }
};

TEST_F(ReportDetailPageTest, TheDetailFillsTheFirstPageAtTheStoredSize)
{
    // "大" stands for 19 points, which the style rule below writes with six decimals.
    NSUserDefaults::standardUserDefaults().setObject("大", "font_type");
    auto page = open(reportDetail("http://v.test/a.mp4,,http://v.test/b.mp4"));
    // A guest's call has no "userid" at all; the full comparison would catch one.
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.source.detial").at(0)), (Json{{"sourceid", "88"}}));
    EXPECT_FALSE(page->reloader);
    EXPECT_EQ(page->titleLabel->text(), "路灯坏了");
    EXPECT_EQ(page->timeLabel->text(), "2026-12-01 08:00");
    EXPECT_EQ(page->commentCount(), 4);
    EXPECT_NE(page->bodyWebView->loadedHTML().find("*{font-size:19.000000px; } "), std::string::npos);
    // Each picture is wrapped in a link to its own address, so a tap on it reaches the page as a
    // link click.
    EXPECT_NE(page->bodyWebView->loadedHTML().find("<a href=\"http://p.test/r/1.png\"><img"), std::string::npos);
    // Videos 0 and 2: the second 300 points below the first, the body 310 below the time line.
    ASSERT_EQ(page->videoButtons.size(), 2u);
    // The tag is the position in the comma-separated list, with the empty piece counted, so the
    // second button has tag 2 and still finds its own address.
    EXPECT_EQ(page->videoButtons[0]->tag, 0);
    EXPECT_EQ(page->videoButtons[1]->tag, 2);
    EXPECT_EQ(page->videoButtons[1]->frame().origin.y - page->videoButtons[0]->frame().origin.y, 300);
    EXPECT_EQ(page->bodyWebView->frame().origin.y, CGRectGetMaxY(page->timeLabel->frame()) + 5 + 310);
    EXPECT_TRUE(page->videoButtons[0]->viewWithTag(TQReportDetailViewController::kPlayMarkTag));
}

TEST_F(ReportDetailPageTest, AFailedOrEmptyDetailOffersAReload)
{
    // The helper runs the page twice, once after a connection failure and once after an empty
    // "data" list; both must end in the same reload view.
    expectReloadAfterAFailedDetail<TQReportDetailViewController>(
        "TQReportDetailViewController", {{"dataDictionary", {{"sourceid", 88}}}}, "get.source.detial", reportDetail(),
        "路灯坏了");
}

TEST_F(ReportDetailPageTest, PinchesRebuildWithoutRepeatingPictures)
{
    NSUserDefaults::standardUserDefaults().setObject("大", "font_type");
    auto page = open(reportDetail());
    // Began starts the pinch at 19; the change to 1.3 then moves it one step of 3 up, to 22.
    page->changeFontSize(UIGestureRecognizerStateBegan, 1.0);
    page->changeFontSize(UIGestureRecognizerStateChanged, 1.3);
    EXPECT_EQ(page->fontSize, 22);
    EXPECT_NE(page->bodyDocument().find("*{font-size:22.000000px; } "), std::string::npos);
    // The scale that comes with Ended is not applied: 0.5 would have made the text smaller.
    page->changeFontSize(UIGestureRecognizerStateEnded, 0.5);
    EXPECT_EQ(page->fontSize, 22);
    // The body was built again for the new size, yet the picture is listed once; a repeat would
    // show up twice in the image list.
    EXPECT_EQ(page->imageAddresses(), (std::vector<std::string>{"http://p.test/r/1.png"}));
}

TEST_F(ReportDetailPageTest, BodyLinksOpenTheImageListOrTheWebPageAndRefuseOthers)
{
    auto page = open(reportDetail());
    // False means that the page deals with the tap itself and the report stays in the web view.
    EXPECT_FALSE(click(*page, "http://p.test/r/1.png"));
    pump();
    auto list = std::dynamic_pointer_cast<TQShowNewsImageViewController>(navigation->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->listArray, (std::vector<std::string>{"http://p.test/r/1.png"}));
    navigation->popViewControllerAnimated(false);
    pump();
    EXPECT_FALSE(click(*page, "https://x.test/page"));
    pump();
    EXPECT_TRUE(std::dynamic_pointer_cast<TQWebViewViewController>(navigation->topViewController()));
    // Goes back to the report by name, so the next check starts with it on top however many pages
    // were pushed.
    navigation->popToViewController(page, false);
    pump();
    // Refused without any page opening, unlike the two links above, which are also refused to the
    // web view but push a page.
    EXPECT_FALSE(click(*page, "tel:110"));
    pump();
    EXPECT_EQ(navigation->topViewController(), page);
}

TEST_F(ReportDetailPageTest, NothingTheBodyStartsItselfNavigatesItAway)
{
    // Guards the body against the server's HTML: a script (at once or on a timer) or a frame in
    // "details" replaced the report with an outside page, with no tap.
    for (const char* hostile : kSelfNavigatingHTML) {
        SCOPED_TRACE(hostile);
        Json reply = reportDetail();
        reply["data"][0]["details"] = std::string("<p>东街</p>") + hostile;
        // Drops the requests of earlier rounds, so the check below looks at this body's requests
        // only.
        transport().clearRecord();
        auto page = open(reply);
        pump();
        // The first pumps give immediate scripts their turn; moving the clock on does the same for
        // those on a timer.
        advance(1);
        pump();
        expectStillShows(*page->bodyWebView, "东街", transport());
        EXPECT_EQ(navigation->topViewController(), page);
    }
}

TEST_F(ReportDetailPageTest, AGuestPostsAsTheGuestAndIsSentToLoginForFavourites)
{
    auto page = open(reportDetail());
    // Without a member, the favourite button leads to the login page instead of sending a call.
    page->markThisReport();
    pump();
    auto login = std::dynamic_pointer_cast<RecordedPage>(navigation->topViewController());
    ASSERT_TRUE(login);
    navigation->popToViewController(page, false);
    pump();

    page->inputView->replyTextField->setText("该修了");
    transport().once("", "set.source.reply", Reply::failure(HttpError::TimedOut));
    page->sendReply();
    pump();
    // A guest may comment, but goes out as userid "0" with the name "游客".
    EXPECT_EQ(paramsOf(transport().requestsNamed("set.source.reply").back()),
              (Json{{"sourceid", "88"}, {"comment", "该修了"}, {"userid", "0"}, {"username", "游客"}}));
    EXPECT_TRUE(findAlert("服务器无响应，请稍后重试"));
    // The typed comment stays; the count does not move.
    EXPECT_EQ(page->inputView->replyTextField->text(), "该修了");
    EXPECT_EQ(page->commentCount(), 4);
}

TEST_F(ReportDetailPageTest, AMemberRepliesAndSavesWithTheSessionRecord)
{
    signIn();
    // The row needs a title and an image here, because the favourite call takes its name and
    // picture from the row.
    auto page = open(reportDetail(), {{"sourceid", 88}, {"title", "路灯坏了"}, {"image", "http://p.test/i.jpg"}});
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.source.detial").back())["userid"], "7");
    page->inputView->replyTextField->setText("该修了");
    transport().once("", "set.source.reply", Reply::json(envelope(Json::array({{{"state", 1}, {"msg", "评论成功"}}}))));
    page->sendReply();
    pump();
    // The name sent is the member's "userName", not the nickname "明仔".
    EXPECT_EQ(paramsOf(transport().requestsNamed("set.source.reply").back()),
              (Json{{"sourceid", "88"}, {"comment", "该修了"}, {"userid", "7"}, {"username", "阿明"}}));
    // The count goes from 4 to 5 on the page itself, and the field is emptied only after an
    // accepted comment.
    EXPECT_EQ(page->commentCount(), 5);
    EXPECT_EQ(page->inputView->replyTextField->text(), "");
    EXPECT_TRUE(findAlert("评论成功"));

    // The call succeeds but state 0 refuses the favourite, so the button must stay unselected
    // while the server's message is shown.
    transport().once("", "set.member.collection", Reply::json(envelope(Json::array({{{"state", 0}, {"msg", "收藏失败"}}}))));
    page->markThisReport();
    pump();
    EXPECT_FALSE(page->replyView->markButton->selected());
    EXPECT_TRUE(findAlert("收藏失败"));
    EXPECT_EQ(paramsOf(transport().requestsNamed("set.member.collection").back()),
              (Json{{"userid", "7"}, {"connecttype", 2}, {"connectid", "88"}, {"connectname", "路灯坏了"},
                    {"breviaryimges", "http://p.test/i.jpg"}}));
    // The same call answered with state 1 selects the button, so the state decides and not the
    // arrival of a reply.
    transport().once("", "set.member.collection", Reply::json(envelope(Json::array({{{"state", 1}, {"msg", "收藏成功"}}}))));
    page->markThisReport();
    pump();
    EXPECT_TRUE(page->replyView->markButton->selected());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
