/*
 * Drives the report list, detail and comment screens through their registered class names, with
 * scripted replies in place of a server, and checks the requests sent and what the views then
 * show. A test queues its replies first, because a screen sends its requests as it is pushed. It
 * then pumps to deliver them and advances the test clock where a screen waits before it acts. The
 * transport's record, the toast log, the login count and the navigation stack are shared by the
 * steps of one test, so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "community/reports/detail/baoliao_detail_fellow_cell.hpp"
#include "community/reports/detail/hh_report_comment_detail.hpp"
#include "community/reports/detail/hh_report_detail_vc.hpp"
#include "community/reports/list/rq_rebellion_view_controller.hpp"
#include "community/reports/report_screens.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/touch.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/reports/report_screen_test.hpp"
#include "tests/support/self_navigating_html.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Builds an accepted page of reports with consecutive ids: reportRows(11, 3) gives 11, 12 and 13.
// Odd ids carry a picture address and even ids an empty one, so a page of two or more rows mixes
// both kinds of row. The ids are numbers here, although the list's model holds them as text.
Json reportRows(int from, int count)
{
    Json rows = Json::array();
    for (int id = from; id < from + count; ++id)
        rows.push_back({{"sourceid", id}, {"title", "报料" + std::to_string(id)}, {"notes", "第二行"},
                        {"image", id % 2 ? "http://pic.test/" + std::to_string(id) + ".jpg" : ""}});
    return {{"verification", 1}, {"data", rows}};
}

// One accepted notice. The reload test borrows its "data" under a refusing "verification".
const Json kNotice = {{"verification", 1},
                      {"data", Json::array({{{"id", 3}, {"note", "欢迎报料，请写清时间地点和经过。"}, {"contract", "协议"}}})}};

class ReportScreensTest : public ReportScreenTest {
protected:
    // The base set-up has to run first, since it registers the report screens and creates the
    // navigation controller that push() relies on. Clearing the toasts lets a test read the last
    // toast as its own.
    void SetUp() override
    {
        ReportScreenTest::SetUp();
        resetToasts();
        registerCountingLogin(logins);
    }

    // Makes the screen by its registered name and puts it on the navigation controller. The cast
    // gives null when the name yields another type, so T and className must agree. Replies for the
    // requests a screen sends on loading have to be scripted before this call.
    template <class T>
    std::shared_ptr<T> push(const std::string& className, const Json& arguments = Json::object())
    {
        auto screen = std::dynamic_pointer_cast<T>(ScreenRegistry::make(className, arguments));
        return pushLoaded(*navigation, screen);
    }

    // Tests mostly compare the result with a whole object, so an extra parameter fails them just
    // as a missing or changed one does.
    Json lastParams(const std::string& callName) { return lastRequestParameters(transport(), callName); }

    int logins = 0;
};

// ---- the list

TEST_F(ReportScreensTest, TheListShowsTheNoticeOverTenReportsAndPagesOnWithoutSkipping)
{
    // Guards the list's calls and paging: page 1 on load, page 2 a second after a pull up, and an
    // empty page 3 asked for again on the next pull.
    transport().once("", "get.interact.note", Reply::json(kNotice));
    transport().once("", "get.source.list", Reply::json(reportRows(1, 10)));
    auto list = push<RQRebellionViewController>("RQRebellionViewController");
    EXPECT_EQ(list->labelTitle->text(), "报料");
    EXPECT_EQ(lastParams("get.interact.note"), Json({{"notetype", "3"}}));
    // Page numbers and sizes travel as text, hence "1" and "10" and not numbers.
    EXPECT_EQ(lastParams("get.source.list"), Json({{"pageIndex", "1"}, {"sourcetype", "3"}, {"pageSize", "10"}}));
    auto table = list->rebellionTabView;
    // Section 0 holds the notice and section 1 the reports; the row counts and index paths in
    // these tests depend on that split.
    EXPECT_EQ(list->numberOfRowsInSection(*table, 0), 1);
    EXPECT_EQ(list->numberOfRowsInSection(*table, 1), 10);
    EXPECT_EQ(list->heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(3, 1)), 80);

    const struct {
        Json reply;
        std::string asked;
        long rows;
    } pulls[] = {{reportRows(11, 3), "2", 13}, {{{"verification", 1}, {"data", Json::array()}}, "3", 13},
                 {reportRows(14, 2), "3", 15}};
    // The rows go 10 + 3 = 13, stay at 13 for the empty page, then reach 13 + 2 = 15. The second
    // and third pulls both ask for page "3", because the empty reply did not move the index on.
    // The loop must bind by reference: the position of a pull is worked out from its address in
    // the array.
    for (const auto& pull : pulls) {
        transport().once("", "get.source.list", Reply::json(pull.reply));
        // Puts the table in its loading state by hand before telling the list, so that the last
        // check of the loop can show that the list ends that state, for an empty page too.
        table->setPullTableIsLoadingMore(true);
        list->pullTableViewDidTriggerLoadMore(*table);
        pump();
        // No new request may be out yet. In the first turn the position is 0, so one request is
        // expected, the one from loading; in the second turn it is two. The page is asked for once
        // the clock has moved a second.
        EXPECT_EQ(transport().requestsNamed("get.source.list").size(), static_cast<std::size_t>(&pull - pulls) + 1);
        advance(1.0);
        pump();
        EXPECT_EQ(lastParams("get.source.list")["pageIndex"], pull.asked);
        EXPECT_EQ(list->numberOfRowsInSection(*table, 1), pull.rows);
        EXPECT_FALSE(table->pullTableIsLoadingMore());
    }
}

TEST_F(ReportScreensTest, AFirstPageThatFailsShowsTheReloadViewAndAnEmptyOneTheEmptyView)
{
    // Guards what the list shows where nothing came: the reload view asks again, a refused
    // notice leaves no notice row.
    const struct {
        Reply page;
        bool reloader, empty;
    } cases[] = {{Reply::failure(HttpError::TimedOut), true, false},
                 {Reply::json({{"verification", 1}, {"data", Json::array()}}), false, true},
                 {Reply::json(reportRows(1, 2)), false, false}};
    for (const auto& c : cases) {
        // The refusal still carries a notice in "data", so the missing row proves that
        // "verification" decides and not the absence of data.
        transport().once("", "get.interact.note", Reply::json({{"verification", 0}, {"data", kNotice["data"]}}));
        transport().once("", "get.source.list", c.page);
        auto list = push<RQRebellionViewController>("RQRebellionViewController");
        EXPECT_EQ(list->numberOfRowsInSection(*list->rebellionTabView, 0), 0);
        // A view that was never made and one that was taken off its parent both count as not
        // shown, so the pointer is tested before its superview is read.
        EXPECT_EQ(list->reloader != nullptr && list->reloader->superview() != nullptr, c.reloader);
        EXPECT_EQ(list->emptyView != nullptr && list->emptyView->superview() != nullptr, c.empty);
        if (c.reloader) {
            // Queued after the failed reply has been used, so the reload gets this page. Four
            // rows, a number no other case here uses, show that they came from the second request.
            transport().once("", "get.source.list", Reply::json(reportRows(1, 4)));
            list->reloader->reloadButtonClicked();
            pump();
            EXPECT_EQ(list->numberOfRowsInSection(*list->rebellionTabView, 1), 4);
            // The list lets go of the reload view once rows arrive, rather than keeping it hidden.
            EXPECT_FALSE(list->reloader);
        }
    }
}

TEST_F(ReportScreensTest, APullStartedOnAnEmptyViewRefreshesTheListBeneathIt)
{
    // Guards the pull where the reader makes it: on "暂无报料" and "暂无评论", over the list.
    const Json none = {{"verification", 1}, {"data", Json::array()}};
    // Standing replies, because the loading request and the refresh after the pull both need an
    // empty answer.
    transport().on("", "get.source.list", Reply::json(none));
    transport().on("", "get.source.reply", Reply::json(none));
    // A failed ASSERT leaves this lambda and not the test; the request count checked after the
    // call then fails as well.
    auto pullOn = [&](const std::shared_ptr<UIView>& empty) {
        ASSERT_TRUE(empty && empty->superview());
        // Converting to a null view gives window coordinates. The touch therefore begins 10 points
        // below the top of the empty view itself, wherever the screen has placed it, and is not
        // sent straight to the table.
        const CGPoint start = empty->convertPointToView({160, 10}, nullptr);
        drag(start, {start.x, start.y + 200}, 0.5, 10);
        pump();
        advance(1.0);
        pump();
    };
    auto list = push<RQRebellionViewController>("RQRebellionViewController");
    // Counted after loading, so the check measures what the pull added.
    const auto listed = transport().requestsNamed("get.source.list").size();
    pullOn(list->emptyView);
    EXPECT_EQ(transport().requestsNamed("get.source.list").size(), listed + 1);

    auto comments = push<HHReportCommentDetail>(
        "HHReportCommentDetail", {{"str", "12"}, {"dicData", {{"title", "东街路灯"}, {"provideWay", "网友报料"}}}});
    ASSERT_TRUE(pumpUntil([&] { return transport().requestsNamed("get.source.reply").size() == 1; }));
    // Comments are shown half a second after their reply, so the empty view can be expected only
    // after this step.
    advance(0.5);
    pump();
    pullOn(comments->emptyView);
    EXPECT_EQ(transport().requestsNamed("get.source.reply").size(), 2u);
}

TEST_F(ReportScreensTest, AGuestsWriteButtonAsksForALoginAndARowOpensItsReport)
{
    transport().on("", "get.interact.note", Reply::json(kNotice));
    transport().on("", "get.source.list", Reply::json(reportRows(1, 3)));
    auto list = push<RQRebellionViewController>("RQRebellionViewController");
    list->editButtonClick();
    auto alert = findAlert("此功能需要登录使用");
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "温馨提示");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "去登录"}));
    alert->pressButton(0);
    EXPECT_EQ(logins, 0);
    // The first alert was answered with cancel, so the button is pressed again to get a new one
    // for the login choice.
    list->editButtonClick();
    findAlert("此功能需要登录使用")->pressButton(1);
    pump();
    EXPECT_EQ(logins, 1);
    navigation->popViewControllerAnimated(false);

    // The detail reply holds no record, so the id and title checked below can come only from the
    // tapped row. Row 1 of section 1 is the second report, id 2.
    transport().on("", "get.source.detial", Reply::json({{"verification", 1}, {"data", Json::array()}}));
    transport().on("", "get.source.fellows", Reply::json({{"verification", 1}, {"data", Json::array()}}));
    list->didSelectRowAtIndexPath(*list->rebellionTabView, NSIndexPath::indexPathForRow(1, 1));
    pump();
    auto detail = std::dynamic_pointer_cast<HHReportDetailVC>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->sourceModel->sourceid, "2");
    EXPECT_EQ(detail->titleLabel->text(), "报料2");
}

// ---- the detail

TEST_F(ReportScreensTest, TheBadgeShowsTheCountUpTo999AndWidensWithItsText)
{
    transport().on("", "get.source.fellows", Reply::json({{"verification", 1}, {"data", Json::array()}}));
    const struct {
        Json plnum;
        std::string text;
    } cases[] = {{999, "999"}, {"1000", "999+"}, {Json(), "0"}, {7, "7"}};
    // The count may arrive as a number or as text. The null case leaves "plnum" out of the record
    // altogether and has to show "0".
    for (const auto& c : cases) {
        Json record = {{"title", "标题"}};
        if (!c.plnum.is_null()) record["plnum"] = c.plnum;
        transport().once("", "get.source.detial", Reply::json({{"verification", 1}, {"data", Json::array({record})}}));
        auto detail = push<HHReportDetailVC>("HHReportDetailVC", {{"str", "9"}});
        auto badge = detail->replyView->markLabel;
        EXPECT_EQ(badge->text(), c.text);
        EXPECT_FALSE(badge->hidden());
        const CGFloat width = nw::sizeWithFont(c.text, badge->font).width;
        // The badge is at least 16 wide and gets 8 points of padding once its text is wider than
        // that: a text of 16 gives 16, one of 20 gives 28. The left edge stays at 240, so the
        // badge grows to the right.
        EXPECT_DOUBLE_EQ(badge->frame().size.width, width > 16 ? width + 8 : 16) << c.text;
        EXPECT_EQ(badge->frame().origin.x, 320 - 80);
    }
}

TEST_F(ReportScreensTest, ThePageHtmlWrapsPicturesInLinksUnderTheFontRule)
{
    // Filled by the call with the addresses of the pictures it wraps, which the link handling
    // later needs to tell a picture from a web address.
    std::vector<std::string> pictures;
    const std::string page = reports::reportPageHTML("<p>路灯<img src=\"http://p.test/1.jpg\"></p>", 17, pictures);
    EXPECT_EQ(page,
              "<style type=\"text/css\">img{max-width:100%;height:auto;} </style>"
              "<style type=\"text/css\">*{font-size:17px; } </style>"
              "<p>路灯<a href=\"http://p.test/1.jpg\"><img src=\"http://p.test/1.jpg\"></a></p>"
              "<body style=\"background-color: white;margin-right:16px;margin-left:16px;;\">");
    EXPECT_EQ(pictures, std::vector<std::string>{"http://p.test/1.jpg"});
}

TEST_F(ReportScreensTest, ABodyLinkOpensAPictureTheWebPageOrNothing)
{
    // Guards the member-written body: only its pictures and http(s) addresses are followed, and
    // the browser always starts at a picture it holds.
    std::vector<std::string> twelve;
    // Index 0 holds "1.jpg", so twelve[2] is the third picture. It lies within the first nine, and
    // nine are handed over with a start of 2. twelve[9] lies beyond them, so all twelve are handed
    // over with a start of 9.
    for (int i = 1; i <= 12; ++i) twelve.push_back("http://p.test/" + std::to_string(i) + ".jpg");
    using Kind = reports::BodyLinkAction::Kind;
    const struct {
        std::string address;
        Kind kind;
        std::size_t photos, start;
    } cases[] = {
        {twelve[2], Kind::Browser, 9, 2},           {twelve[9], Kind::Browser, 12, 9},
        {"HTTP://out.test/a", Kind::WebPage, 0, 0}, {"https://out.test/b", Kind::WebPage, 0, 0},
        {"tel:10086", Kind::Nothing, 0, 0},         {"javascript:alert(1)", Kind::Nothing, 0, 0},
        {"file:///etc/passwd", Kind::Nothing, 0, 0},
    };
    for (const auto& c : cases) {
        const auto action = reports::bodyLinkAction(twelve, c.address);
        EXPECT_EQ(action.kind, c.kind) << c.address;
        EXPECT_EQ(action.photos.size(), c.photos) << c.address;
        EXPECT_EQ(action.startIndex, c.start) << c.address;
        // The other kinds carry no photos, and indexing their empty list would be undefined.
        if (c.photos) {
            EXPECT_EQ(action.photos[action.startIndex], c.address);
        }
    }
}

TEST_F(ReportScreensTest, ThreeFollowUpsMakeTheTable390HighAndAFailedDetailSaysSo)
{
    Json fellows = Json::array();
    for (int i = 0; i < 3; ++i)
        fellows.push_back({{"fellowusername", "市政管理所"}, {"fellowtime", "2026-12-14"}, {"fellowcontent", "<p>已修复</p>"}});
    // The detail call fails while the follow-ups succeed, which shows that the table is filled
    // without waiting for a good detail reply. The title then stays the one passed in, and the
    // badge shows "0".
    transport().once("", "get.source.detial", Reply::failure(HttpError::TimedOut));
    transport().once("", "get.source.fellows", Reply::json({{"verification", 1}, {"data", fellows}}));
    auto detail = push<HHReportDetailVC>("HHReportDetailVC", {{"sourceModel", {{"sourceid", "5"}, {"title", "路灯"}, {"addtime", "昨天"}}}});
    EXPECT_EQ(lastParams("get.source.detial"), Json({{"sourceid", "5"}}));
    EXPECT_EQ(detail->myTableView->frame().size.height, 390);
    EXPECT_EQ(detail->numberOfRowsInSection(*detail->myTableView, 0), 3);
    // The scrolled content must reach at least 10 points past the table, or the last follow-up
    // could not be scrolled fully into view.
    EXPECT_GE(detail->bgScrollView->contentSize().height, CGRectGetMaxY(detail->myTableView->frame()) + 10);
    EXPECT_EQ(toastLog().back().text, "数据请求失败");
    EXPECT_EQ(detail->titleLabel->text(), "路灯");
    EXPECT_EQ(detail->replyView->markLabel->text(), "0");
}

TEST_F(ReportScreensTest, NothingAFollowUpStartsItselfNavigatesItAway)
{
    // Guards the follow-up rows against the server's HTML: a script (at once or on a timer) or a
    // frame in a follow-up's text replaced the row's web view with an outside page, with no tap.
    Json fellows = Json::array();
    for (const char* hostile : kSelfNavigatingHTML)
        fellows.push_back({{"fellowusername", "市政管理所"},
                           {"fellowtime", "2026-12-14"},
                           {"fellowcontent", std::string("<p>已修复</p>") + hostile}});
    transport().once(
        "", "get.source.detial",
        Reply::json({{"verification", 1}, {"data", Json::array({{{"details", "路灯三天不亮"}, {"title", "路灯"}}})}}));
    transport().once("", "get.source.fellows", Reply::json({{"verification", 1}, {"data", fellows}}));
    auto detail = push<HHReportDetailVC>("HHReportDetailVC", {{"sourceModel", {{"sourceid", "5"}, {"title", "路灯"}}}});
    ASSERT_EQ(detail->numberOfRowsInSection(*detail->myTableView, 0), 3);
    // Holds the cells while the clock moves, so the web views checked afterwards are the ones that
    // loaded the follow-ups. The three rows rely on kSelfNavigatingHTML having three entries, in
    // the same order as the rows.
    std::vector<std::shared_ptr<BaoLiaoDetailFellowCell>> cells;
    for (long row = 0; row < 3; ++row) {
        cells.push_back(std::dynamic_pointer_cast<BaoLiaoDetailFellowCell>(
            detail->myTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0))));
        ASSERT_TRUE(cells.back());
    }
    pump();
    // Gives a script on a timer the time to fire before the page is checked.
    advance(1);
    pump();
    for (std::size_t row = 0; row < cells.size(); ++row) {
        SCOPED_TRACE(kSelfNavigatingHTML[row]);
        expectStillShows(*cells[row]->contentWeb, "<p>已修复</p>", transport());
    }
}

// Guards the report's body against the server's HTML: a script (at once or on a timer) or a frame
// in "details" replaced the body with an outside page, with no tap.
TEST_F(ReportScreensTest, NothingTheBodyStartsItselfNavigatesItAway)
{
    transport().on("", "get.source.fellows", Reply::json({{"verification", 1}, {"data", Json::array()}}));
    for (const char* hostile : kSelfNavigatingHTML) {
        SCOPED_TRACE(hostile);
        // Clears the requests of the previous turn, so that the check at the end of this one
        // concerns a single snippet.
        transport().clearRecord();
        transport().once("", "get.source.detial",
                         Reply::json({{"verification", 1},
                                      {"data", Json::array({{{"details", std::string("路灯三天不亮") + hostile},
                                                             {"title", "路灯"}}})}}));
        auto detail = push<HHReportDetailVC>("HHReportDetailVC", {{"sourceModel", {{"sourceid", "5"}, {"title", "路灯"}}}});
        pump();
        advance(1);
        pump();
        expectStillShows(*detail->htmlWebView, "路灯三天不亮", transport());
    }
}

TEST_F(ReportScreensTest, TheShareTitleAndPictureFollowHowTheReportWasOpened)
{
    // Guards the share pop-up: from a list the title, by id the report text, each with a line
    // break; the closing tap takes the pop-up off the window.
    transport().on("", "get.source.fellows", Reply::json({{"verification", 1}, {"data", Json::array()}}));
    transport().on("", "get.source.detial",
                   Reply::json({{"verification", 1}, {"data", Json::array({{{"details", "路灯三天不亮"}, {"title", "路灯"}}})}}));
    // The title passed in differs from the one in the reply, so the share title shows which of the
    // two was used.
    auto fromList = push<HHReportDetailVC>("HHReportDetailVC", {{"sourceModel", {{"sourceid", "5"}, {"title", "东街路灯"}}}});
    fromList->showShareView();
    ASSERT_TRUE(fromList->sharePop);
    EXPECT_EQ(fromList->sharePop->shareTitle, "东街路灯\n");
    EXPECT_TRUE(fromList->sharePop->image);  // "icon_share" for a report without pictures
    // Kept in a pointer of its own, so the pop-up can still be examined after the screen has
    // closed it.
    auto pop = fromList->sharePop;
    fromList->shareClose();
    advance(0.3);
    pump();
    EXPECT_FALSE(pop->superview());

    auto byId = push<HHReportDetailVC>("HHReportDetailVC", {{"str", "5"}});
    EXPECT_EQ(byId->titleLabel->text(), "路灯");
    byId->showShareView();
    EXPECT_EQ(byId->sharePop->shareTitle, "路灯三天不亮\n");
    EXPECT_FALSE(byId->sharePop->image);
    byId->shareClose();
    advance(0.3);
    pump();
}

// ---- the comments

TEST_F(ReportScreensTest, CommentsShowTheReplyFieldsAndAGuestPostsAsGuest)
{
    // Guards the report comments: the reply fields are what the row shows, rows come 0.5 s after
    // the reply on the clock, and a guest's comment carries no "userid".
    transport().on("", "get.source.reply",
                   Reply::json({{"verification", 1},
                                {"data", Json::array({{{"replyid", "41"}, {"replyusername", "陈晓梅"},
                                                       {"replycontent", "修好了"}, {"replytime", "09:12"}}})}}));
    auto comments = push<HHReportCommentDetail>(
        "HHReportCommentDetail", {{"str", "12"}, {"dicData", {{"title", "东街路灯"}, {"provideWay", "网友报料"}}}});
    ASSERT_TRUE(pumpUntil([&] { return transport().requestsNamed("get.source.reply").size() == 1; }));
    // The reply has been delivered by now, yet the rows must still be absent; they are held back
    // until the clock has moved half a second.
    pump();
    EXPECT_TRUE(comments->commentModelArray.empty());
    advance(0.5);
    pump();
    ASSERT_EQ(comments->commentModelArray.size(), 1u);
    const auto& model = comments->commentModelArray[0]->wxDeatilCommentDataModel();
    EXPECT_EQ(model->commentid, "41");
    EXPECT_EQ(model->username, "陈晓梅");
    EXPECT_EQ(model->comment, "修好了");
    EXPECT_EQ(lastParams("get.source.reply"), Json({{"sourceid", "12"}, {"pageIndex", "1"}, {"pageSize", "10"}}));

    // Text made of spaces counts as empty and brings up the prompt.
    comments->commentView->textView()->setText("   ");
    comments->sendReply();
    EXPECT_EQ(toastLog().back().text, "请输入评论内容");

    transport().once("", "set.source.commentadd",
                     Reply::json({{"verification", 1}, {"data", Json::array({{{"msg", "评论成功"}}})}}));
    comments->commentView->textView()->setText("谢谢晚报");
    comments->sendReply();
    // Waits for the text itself, since the prompt from the blank comment is already in the log and
    // any toast would end the wait too early.
    ASSERT_TRUE(pumpUntil([&] { return !toastLog().empty() && toastLog().back().text == "评论成功"; }));
    // Comparing the whole object proves that "userid" is absent and not merely empty. The report's
    // id goes out as "clueid" here, but as "sourceid" when comments are fetched.
    EXPECT_EQ(lastParams("set.source.commentadd"),
              Json({{"clueid", "12"}, {"username", "游客"}, {"comment", "谢谢晚报"}}));
    // The text stays in the box after a successful post.
    EXPECT_EQ(comments->commentView->textView()->text(), "谢谢晚报");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
