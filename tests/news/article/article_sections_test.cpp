#include <gtest/gtest.h>

#include "api/session/member_session.hpp"
#include "comments/views/dovuza_detail_comment_cell.hpp"
#include "news/article/article_sections.hpp"
#include "news/article/cells/dovuza_detail_about_cell.hpp"
#include "news/article/cells/dovuza_detail_adv_cell.hpp"
#include "news/article/dovuza_detail_header_view.hpp"
#include "news/article/dovuza_reporter.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/touch.hpp"
#include "tests/news/article/article_fixture.hpp"
#include "ui-kit/controls/qj_action_sheet.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using Records = std::vector<std::shared_ptr<QJModel>>;
using namespace article_page;

Json commentRow(std::int64_t id, const std::string& userid, const std::string& name, const Json& answers = Json::array())
{
    return {{"newsid", 5}, {"commentid", id}, {"comment", "评论" + std::to_string(id)}, {"userid", userid},
            {"username", name}, {"support", 3}, {"discusstime", "2026-12-14 07:00:00"}, {"parentcomment", answers}};
}

Json commentRows(std::int64_t first, int count)
{
    Json rows = Json::array();
    for (int i = 0; i < count; ++i) rows.push_back(commentRow(first + i, "7", "读者"));
    return rows;
}

Records commentRecords(std::int64_t first, int count)
{
    Records records;
    for (int i = 0; i < count; ++i) {
        auto comment = std::make_shared<DOVuzaComment>();
        comment->commentid = first + i;
        records.push_back(comment);
    }
    return records;
}

Json actionReply(std::int64_t state, const std::string& msg = "", const std::string& gift = "")
{
    return envelope(Json::array({{{"userid", ""}, {"state", state}, {"msg", msg}, {"recode", 0}, {"gift", gift}}}));
}

class ArticleSectionsTest : public ArticleFixture {
protected:
    // The article, then its ad, related news, hot comments and first latest page as given.
    std::shared_ptr<DOVuzaDetailViewController> openWithSections(const Json& hot, const Json& latest,
                                                                  const Json& extra = Json::object())
    {
        transport().on("", "get.news.detial", Reply::json(envelope(Json::array({articleRecord("<p>正文</p>", extra)}))));
        transport().on("", "get.ad.list", Reply::json(envelope(Json::array(
            {{{"pid", 1}, {"pname", "晚报订阅"}, {"url", "http://m.test/ad1"}, {"imgurl", ""}},
             {{"pid", 2}, {"pname", "家电节"}, {"url", "http://m.test/ad2"}, {"imgurl", ""}}}))));
        transport().on("", "get.aboutnews.list", Reply::json(envelope(Json::array(
            {{{"newsid", 1}, {"tlilte", "地铁三号线贯通"}, {"linktype", 0}},
             {{"newsid", 108}, {"tlilte", "图集"}, {"linktype", 6}, {"connectid", 5}},
             {{"newsid", 106}, {"tlilte", "专题"}, {"linktype", 8}, {"connectid", 31}}}))));
        transport().once("", "get.discuss.list", Reply::json(envelope(hot)));
        transport().once("", "get.discuss.list", Reply::json(envelope(latest)));
        return openArticle();
    }

    std::string closingText(DOVuzaDetailViewController& page, long section)
    {
        auto& table = *page.linkNewsTable;
        const long rows = page.numberOfRowsInSection(table, section);
        auto cell = page.cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(rows - 1, section));
        return cell->textLabel()->text();
    }

    std::vector<std::string> sheetTitles(DOVuzaDetailViewController& page)
    {
        std::vector<std::string> titles;
        for (const auto& view : page.view()->subviews())
            if (auto sheet = std::dynamic_pointer_cast<QJActionSheet>(view)) {
                if (auto destructive = sheet->btnDestructive())
                    titles.push_back(destructive->titleForState(UIControlStateNormal).value_or(""));
                sheet->removeFromSuperview();
            }
        return titles;
    }
};

TEST(ArticleSectionsState, HotCommentsShowTwoUntilExpanded)
{
    // Guards the hot section's rows: two comments and an expand row until expanded, then all.
    struct Case {
        int hot;
        bool expanded;
        long rows;
        bool more;
    };
    const Case cases[] = {{3, false, 3, true}, {3, true, 4, true}, {2, false, 3, false}, {1, false, 2, false},
                          {0, false, 0, false}};
    for (const auto& c : cases) {
        news::ArticleSections sections;
        sections.commentHotNewsArray = comments::commentsOf(commentRecords(1, c.hot));
        sections.isLoadFullHotCommentNews = c.expanded;
        EXPECT_EQ(sections.rowsInSection(news::kArticleHotSection), c.rows) << c.hot;
        EXPECT_EQ(sections.hasMoreHotComments(), c.more) << c.hot;
        if (c.rows) {
            EXPECT_TRUE(sections.isClosingRow(news::kArticleHotSection, c.rows - 1));
        }
    }
}

TEST(ArticleSectionsState, LatestPagesMoveOnOnlyWhenTheyBringComments)
{
    // Guards the paging: a failed page keeps the index (asked again, not called the last), an
    // empty one marks the list complete, and pages append in order.
    news::ArticleSections sections;
    EXPECT_EQ(sections.latestPageArrived(1, commentRecords(100, 10)), news::ArticleSections::PageResult::Brought);
    EXPECT_EQ(sections.rowsInSection(news::kArticleLatestSection), 11);
    EXPECT_EQ(sections.nextLatestPage(), 2);

    EXPECT_EQ(sections.latestPageArrived(2, std::nullopt), news::ArticleSections::PageResult::Failed);
    EXPECT_EQ(sections.nextLatestPage(), 2);
    EXPECT_FALSE(sections.isLoadFullCommentNews);

    EXPECT_EQ(sections.latestPageArrived(2, commentRecords(110, 2)), news::ArticleSections::PageResult::Brought);
    EXPECT_EQ(sections.commentNewsArray.size(), 12u);
    EXPECT_EQ(sections.commentNewsArray.back()->commentid, 111);
    EXPECT_EQ(sections.nextLatestPage(), 3);

    EXPECT_EQ(sections.latestPageArrived(3, Records{}), news::ArticleSections::PageResult::Empty);
    EXPECT_TRUE(sections.isLoadFullCommentNews);
    EXPECT_EQ(sections.nextLatestPage(), 3);
    EXPECT_EQ(sections.commentNewsArray.size(), 12u);
}

TEST_F(ArticleSectionsTest, TheSectionsFillAfterTheBodyAndPageToTheEnd)
{
    // Guards the lower half end to end on the scripted server: one ad row for two ads, the related
    // rows, two of three hot comments with "展开更多热门评论", ten latest comments; the expand row
    // shows all three; the end row asks for page 2, a failed page leaves it tappable and an empty
    // one reads "已经是最后一条"; the table is laid out at its full height under the share row.
    auto page = openWithSections(commentRows(1, 3), commentRows(100, 10));
    auto& table = *page->linkNewsTable;
    EXPECT_EQ(page->numberOfRowsInSection(table, news::kArticleAdSection), 1);
    EXPECT_EQ(page->numberOfRowsInSection(table, news::kArticleRelatedSection), 3);
    EXPECT_EQ(page->numberOfRowsInSection(table, news::kArticleHotSection), 3);
    EXPECT_EQ(page->numberOfRowsInSection(table, news::kArticleLatestSection), 11);
    EXPECT_EQ(closingText(*page, news::kArticleHotSection), "展开更多热门评论");
    EXPECT_EQ(closingText(*page, news::kArticleLatestSection), "");
    EXPECT_EQ(sentParams("get.discuss.list").at(1)["pageIndex"], 1);
    EXPECT_EQ(sentParams("get.ad.list").at(0)["adtype"], "detailsleft");
    EXPECT_DOUBLE_EQ(table.frame().origin.y, CGRectGetMaxY(page->shareView->frame()));
    EXPECT_DOUBLE_EQ(table.frame().size.height, table.contentSize().height);
    EXPECT_GT(table.frame().size.height, 0);
    EXPECT_FALSE(page->shareView->hidden());

    page->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(2, news::kArticleHotSection));
    EXPECT_EQ(page->numberOfRowsInSection(table, news::kArticleHotSection), 4);
    EXPECT_EQ(closingText(*page, news::kArticleHotSection), "");

    transport().once("", "get.discuss.list", Reply::failure(HttpError::TimedOut));
    page->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(10, news::kArticleLatestSection));
    pump();
    EXPECT_EQ(sentParams("get.discuss.list").back()["pageIndex"], 2);
    EXPECT_EQ(closingText(*page, news::kArticleLatestSection), "");

    transport().once("", "get.discuss.list", Reply::json(envelope(commentRows(110, 2))));
    page->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(10, news::kArticleLatestSection));
    pump();
    EXPECT_EQ(sentParams("get.discuss.list").back()["pageIndex"], 2);
    EXPECT_EQ(page->numberOfRowsInSection(table, news::kArticleLatestSection), 13);

    transport().once("", "get.discuss.list", Reply::json(envelope(Json::array())));
    page->loadMore();
    pump();
    EXPECT_EQ(sentParams("get.discuss.list").back()["pageIndex"], 3);
    EXPECT_EQ(closingText(*page, news::kArticleLatestSection), "已经是最后一条");
    const auto asked = transport().requestsNamed("get.discuss.list").size();
    page->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(12, news::kArticleLatestSection));
    pump();
    EXPECT_EQ(transport().requestsNamed("get.discuss.list").size(), asked);
}

TEST_F(ArticleSectionsTest, FailedSectionsStayEmptyAndTheLatestCommentsStillLoad)
{
    // Guards the failure path of the lower half: failed ads, related news and hot comments leave
    // no rows and no headers, and the latest comments are asked for all the same.
    transport().on("", "get.news.detial", Reply::json(article("<p>正文</p>")));
    transport().on("", "get.ad.list", Reply::failure(HttpError::TimedOut));
    transport().on("", "get.aboutnews.list", Reply::failure(HttpError::TimedOut));
    transport().once("", "get.discuss.list", Reply::failure(HttpError::TimedOut));
    transport().once("", "get.discuss.list", Reply::json(envelope(commentRows(100, 2))));
    auto page = openArticle();
    auto& table = *page->linkNewsTable;
    for (long section : {news::kArticleAdSection, news::kArticleRelatedSection, news::kArticleHotSection}) {
        EXPECT_EQ(page->numberOfRowsInSection(table, section), 0) << section;
        EXPECT_EQ(page->heightForHeaderInSection(table, section), 0) << section;
    }
    EXPECT_EQ(page->numberOfRowsInSection(table, news::kArticleLatestSection), 3);
    EXPECT_EQ(page->heightForHeaderInSection(table, news::kArticleLatestSection), 40);
}

TEST_F(ArticleSectionsTest, CommentActionsOnThePage)
{
    // Guards the comment actions as the page lends them: the member's own comment offers only
    // "删除评论", a guest's comment "回复" for a guest; blanks are refused; a second like sends
    // nothing; a delete removes the comment and its quoted copies, a refusal keeps it and says
    // why; a new comment lands on top of the latest and the bar counts it.
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(Json{{"userid", "58"}, {"Nolvet", "老陈"}, {"userName", "chen"}}, "infoDic");
    defaults.setBool(true, "isLogin");
    const Json quoted = commentRow(9, "7", "读者");
    auto page = openWithSections(Json::array({commentRow(1, "58", "老陈", Json::array({quoted})), commentRow(2, "-1", "游客")}),
                                 Json::array({commentRow(3, "7", "读者", Json::array({quoted})), quoted}));
    page->newsDetailCommentCellDidClicked(1, "老陈", 58, nullptr, 0);
    EXPECT_EQ(sheetTitles(*page), std::vector<std::string>{"删除评论"});
    page->newsDetailCommentCellDidClicked(2, "游客", -1, nullptr, 0);
    EXPECT_EQ(sheetTitles(*page), std::vector<std::string>{"回复"});

    page->commentViewButtonDidClicked(1, "   ", nullptr);
    pump();
    EXPECT_TRUE(toastShown("评论内容不能为空"));
    EXPECT_TRUE(transport().requestsNamed("set.discuss.list").empty());

    auto like = UIView::make<QJSupportButton>();
    like->setTitle(std::optional<std::string>("3"));
    transport().once("", "set.discuss.top", Reply::json(actionReply(1)));
    page->newsDetailCommentCellDidClicked(3, "读者", 7, like, -1);
    pump();
    page->newsDetailCommentCellDidClicked(3, "读者", 7, like, -1);
    pump();
    EXPECT_EQ(like->title(), "4");
    EXPECT_TRUE(toastShown("  已经赞过啦  "));
    EXPECT_EQ(transport().requestsNamed("set.discuss.top").size(), 1u);

    transport().once("", "set.discuss.del", Reply::json(actionReply(0, "只能删除自己的评论")));
    page->didClickedItem(*QJActionSheet::make(std::nullopt, "取消", "删除评论", {}, nullptr), 1,
                         comments::replyTargetFor(9, "读者", 58, false, page->user));
    pump();
    EXPECT_TRUE(toastShown("只能删除自己的评论"));
    EXPECT_EQ(page->sections.commentNewsArray.size(), 2u);

    transport().once("", "set.discuss.del", Reply::json(actionReply(1)));
    page->didClickedItem(*QJActionSheet::make(std::nullopt, "取消", "删除评论", {}, nullptr), 1,
                         comments::replyTargetFor(9, "读者", 58, false, page->user));
    pump();
    EXPECT_TRUE(toastShown("评论删除成功"));
    ASSERT_EQ(page->sections.commentNewsArray.size(), 1u);
    EXPECT_TRUE(page->sections.commentNewsArray[0]->parentcomment.empty());
    EXPECT_TRUE(page->sections.commentHotNewsArray[0]->parentcomment.empty());

    const long count = page->backBar->commentNumber();
    transport().once("", "set.discuss.list", Reply::json(actionReply(7001, "评论成功", "")));
    page->commentViewButtonDidClicked(1, "周三有饺子", nullptr);
    pump();
    EXPECT_EQ(page->sections.commentNewsArray.front()->commentid, 7001);
    EXPECT_EQ(page->sections.commentNewsArray.front()->comment, "周三有饺子");
    EXPECT_EQ(page->backBar->commentNumber(), count + 1);

    // A refused post (state -1, or an envelope the server did not accept) raises nothing.
    Json notAccepted = actionReply(7002, "评论失败");
    notAccepted["verification"] = 0;
    for (const Json& refused : {actionReply(-1, "评论失败"), notAccepted}) {
        transport().once("", "set.discuss.list", Reply::json(refused));
        page->commentViewButtonDidClicked(1, "周四呢", nullptr);
        pump();
        EXPECT_EQ(page->sections.commentNewsArray.front()->commentid, 7001);
        EXPECT_EQ(page->backBar->commentNumber(), count + 1);
        EXPECT_TRUE(toastShown("评论失败"));
    }
}

TEST_F(ArticleSectionsTest, TheStackMakesRoomForTheReporterAndAShortArticleFillsTheScreen)
{
    // Guards the content height: the reporter box and 70 points extra with a reporter, 40 without,
    // and never less than the screen.
    struct Case {
        std::int64_t reporterid;
        CGFloat body;
        bool fillsScreen;
    };
    const Case cases[] = {{12, 400, false}, {0, 450, false}, {0, 10, true}};
    for (const auto& c : cases) {
        auto page = openWithSections(Json::array(), Json::array(),
                                     {{"reporterid", c.reporterid}, {"reportername", "林晓"}, {"admirecount", 0}});
        page->sections = {};
        page->reloadSections();
        page->newsWebView->setContentHeightOverride(c.body);
        page->webViewDidFinishLoad(*page->newsWebView);
        const CGFloat H = UIScreen::mainScreen()->bounds().size.height;
        const bool reporter = c.reporterid > 0;
        EXPECT_EQ(page->reporter->hidden(), !reporter);
        const CGFloat expected = page->headerView->frame().size.height + c.body + page->btnSupport->frame().size.height +
                                 (reporter ? page->reporter->frame().size.height + 70 : 40) +
                                 page->shareView->frame().size.height;
        EXPECT_DOUBLE_EQ(page->scrollView->contentSize().height, c.fillsScreen ? H : expected) << c.reporterid;
        EXPECT_DOUBLE_EQ(page->shareView->frame().origin.y,
                         CGRectGetMaxY(reporter ? page->reporter->frame() : page->btnSupport->frame()) + (reporter ? 20 : 10));
    }
}

TEST_F(ArticleSectionsTest, AGrowingSignUpPagePushesTheStackDown)
{
    // Guards the action page of sign-up articles: loaded only as a web address (on the paper's own
    // site with the member's token, as its other own pages are, and never the member's id as it
    // stands), laid out under the body, and the like button, reporter box and share row following
    // it as it grows. The token is DES-CBC of the id with the test key, as openssl gives it:
    // `printf 10086 | openssl enc -des-cbc -K 6162636431323334 -iv 6162636431323334 | xxd -p -u`.
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(Json{{"userid", "10086"}, {"userName", "晚报读者"}}, "infoDic");
    defaults.setBool(true, "isLogin");
    const std::string signUp = "http://m.test/signup.html?uid=16A9CD4490C36413";
    transport().onURL(signUp, Reply::text("<html><body><p>报名</p></body></html>", "text/html"));
    auto page = openWithSections(Json::array(), Json::array(),
                                 {{"articletype", 2}, {"applyorsurvey", "http://m.test/signup.html"}, {"reporterid", 3}});
    pump();
    EXPECT_EQ(page->actionWebView->request().value().URL().absoluteString(), signUp);
    std::vector<std::string> pages;
    for (const auto& address : transport().requestedURLs())
        if (address.rfind("http://m.test/signup", 0) == 0) pages.push_back(address);
    EXPECT_EQ(pages, std::vector<std::string>{signUp});
    auto elsewhere = openWithSections(Json::array(), Json::array(),
                                      {{"articletype", 2}, {"applyorsurvey", "http://elsewhere.example/signup.html"}});
    EXPECT_EQ(elsewhere->actionWebView->request().value().URL().absoluteString(),
              "http://elsewhere.example/signup.html");
    for (CGFloat height : {300.0, 520.0}) {
        page->actionWebView->setContentHeightOverride(height);
        pump();
        EXPECT_DOUBLE_EQ(page->actionWebView->frame().origin.y, CGRectGetMaxY(page->newsWebView->frame()));
        EXPECT_DOUBLE_EQ(page->actionWebView->frame().size.height, height);
        EXPECT_DOUBLE_EQ(page->btnSupport->frame().origin.y, CGRectGetMaxY(page->actionWebView->frame()) + 10);
        EXPECT_DOUBLE_EQ(page->reporter->frame().origin.y, CGRectGetMaxY(page->btnSupport->frame()) + 20);
        EXPECT_DOUBLE_EQ(page->shareView->frame().origin.y, CGRectGetMaxY(page->reporter->frame()) + 20);
    }

    for (const char* address : {"javascript:alert(1)", "file:///etc/passwd", ""}) {
        auto other = openWithSections(Json::array(), Json::array(), {{"articletype", 6}, {"applyorsurvey", address}});
        EXPECT_FALSE(other->actionWebView->request().has_value()) << address;
    }
}

TEST_F(ArticleSectionsTest, TheAnswerToASignUpShowsWhereTheMemberLooks)
{
    // Before: after "提交报名" the page under the body came back shorter, the page jumped and the
    // answer's line stood above the screen. The member scrolls down to the form's button and taps
    // it as a finger does; the answer's line then shows on screen.
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(Json{{"userid", "10086"}, {"userName", "晚报读者"}}, "infoDic");
    defaults.setBool(true, "isLogin");
    const std::string signUp = "http://m.test/signup.html?uid=16A9CD4490C36413";
    std::string form = "<html><body><h3>社区食堂试吃报名</h3>";
    for (int line = 1; line <= 12; ++line)
        form += "<p>报名须知第" + std::to_string(line) + "条：请如实填写，名额有限，报满为止。</p>";
    form += "<form method='post' action=''><input type='text' name='name' value='王小明'>"
            "<p><button type='submit' id='send'>提交报名</button></p></form></body></html>";
    transport().onURL(signUp, Reply::text(form, "text/html; charset=utf-8"));
    auto page = openWithSections(Json::array(), Json::array(),
                                 {{"articletype", 2}, {"applyorsurvey", "http://m.test/signup.html"}});
    ASSERT_TRUE(pumpUntil(
        [&] { return page->actionWebView->document() && page->actionWebView->document()->elementById("send"); }));
    pump();
    auto& action = *page->actionWebView;
    const CGRect button = action.pageLayout()->frameOf(*action.document()->elementById("send"));
    ASSERT_GT(button.size.height, 0);
    // The button in the middle of the screen, as the member scrolled to it.
    const CGFloat shown = page->scrollView->bounds().size.height;
    page->scrollView->setContentOffset(CGPointMake(0, action.frame().origin.y + CGRectGetMidY(button) - shown / 2));
    pump();
    const CGFloat before = page->scrollView->contentOffset().y;
    ASSERT_LT(action.frame().origin.y, before) << "scrolled to the button, the form's top is above the screen";

    transport().onURL(signUp, Reply::text("<html><body><p class='done' id='done'>报名成功！活动前一天将短信通知您。</p>"
                                          "<p>已参与13人</p></body></html>",
                                          "text/html; charset=utf-8"));
    tapAt(action.convertPointToView(CGPointMake(CGRectGetMidX(button), CGRectGetMidY(button)), nullptr));
    ASSERT_TRUE(pumpUntil([&] { return action.document() && action.document()->elementById("done"); }));
    pump();
    advance(1);
    const CGRect done = action.pageLayout()->frameOf(*action.document()->elementById("done"));
    const CGFloat top = action.frame().origin.y + done.origin.y - page->scrollView->contentOffset().y;
    EXPECT_GE(top, 0) << "the answer is above the screen";
    EXPECT_LE(top + done.size.height, shown) << "the answer is below the screen";
}

TEST_F(ArticleSectionsTest, TheReporterBoxNamesTheReporterAndLeadsAGuestToLogin)
{
    // Guards the reporter box: the tip count as "%ld人赞赏", a long name cut to W - 194 with the tag
    // after it, and "赏" opening the login screen for a guest.
    bool loginOpened = false;
    ScreenRegistry::registerScreen("LoginViewController", [&](const Json&) {
        loginOpened = true;
        return UIViewController::make<UIViewController>();
    });
    auto page = openWithSections(Json::array(), Json::array(),
                                 {{"reporterid", "12"}, {"reportername", "一位名字非常非常非常非常长的本报首席记者"},
                                  {"admirecount", 0}, {"reportercheck", "民生新闻部"}});
    auto& box = *page->reporter;
    const CGFloat W = box.bounds().size.width;
    EXPECT_EQ(page->newsDetail->reporterid, 12);
    EXPECT_EQ(box.lblAwardTag()->text(), "0人赞赏");
    EXPECT_DOUBLE_EQ(box.lblName()->frame().size.width, W - 194);
    EXPECT_DOUBLE_EQ(box.lblMark()->frame().origin.x, CGRectGetMaxX(box.lblName()->frame()) + 6);
    page->reporterDidClick(page->newsDetail);
    EXPECT_TRUE(loginOpened);
}

TEST_F(ArticleSectionsTest, TheHeaderDropsTheYearWithinAYearAndKeepsItsLimits)
{
    // Guards the header: "M-d H:mm" within a year (the zone is pinned), the full date for older
    // times, nothing for unreadable ones; no source puts the time at x 26; a wide source takes
    // half the header; a long title stops at 75 x H / 568 points.
    struct TimeCase {
        const char* server;
        const char* shown;
    };
    const TimeCase times[] = {{"2026-03-05 09:07:00", "3-5 9:07"}, {"2024-03-05 09:07:00", "2024-3-5 9:07"},
                              {"昨天", ""}};
    for (const auto& c : times) EXPECT_EQ(news::articleHeaderTime(c.server), c.shown) << c.server;

    for (auto profile : {ScreenProfile::phone35(), ScreenProfile::phone47()}) {
        UIScreen::setProfile(profile);
        const CGFloat W = profile.points.width, H = profile.points.height;
        auto header = UIView::make<DOVuzaDetailHeaderView>(CGRectMake(0, 0, W, 80));
        header->initDataTitle(std::string(200, 'W'), "", "2026-03-05 09:07:00");
        // Three lines of the title font fit under the limit on both screens, so the cut is the
        // third line: never above the limit, more than two lines.
        const CGFloat limit = H <= 480 ? 75 : 75 * H / 568;
        EXPECT_DOUBLE_EQ(news::articleTitleLimit(), limit);
        EXPECT_LE(header->lblTitle()->frame().size.height, limit) << H;
        EXPECT_GT(header->lblTitle()->frame().size.height, limit * 2 / 3) << H;
        EXPECT_DOUBLE_EQ(header->lblTime()->frame().origin.x, 26);
        EXPECT_DOUBLE_EQ(header->frame().size.height, CGRectGetMaxY(header->lblTime()->frame()) + 10);
        header->initDataTitle("短标题", std::string(120, 'S'), "2026-03-05 09:07:00");
        EXPECT_DOUBLE_EQ(header->lblSource()->frame().size.width, W / 2);
        EXPECT_DOUBLE_EQ(header->lblTime()->frame().origin.x, W / 2 + 26 + 10);
    }
}

TEST_F(ArticleSectionsTest, TheAdRowShowsOneAdAtTheScaledPictureHeightAndTheOlderRelatedRowItsSource)
{
    // Guards the ad row on a 667-point screen (picture 100 x 667 / 568 high, row 50 more) with
    // the pick fixed, and the older related row: "来源：" only with a source, the time at the right.
    UIScreen::setProfile(ScreenProfile::phone47());
    const auto pick = DOVuzaDetailAdvCell::pickIndex;
    DOVuzaDetailAdvCell::pickIndex = [](std::size_t count) { return count - 1; };
    auto table = UITableView::withStyle(CGRectMake(0, 0, 375, 600), UITableViewStylePlain);
    auto first = std::make_shared<DOVuzaAdv>();
    first->pname = "晚报订阅";
    auto second = std::make_shared<DOVuzaAdv>();
    second->pname = "家电节";
    second->url = "http://m.test/ad2";
    auto cell = DOVuzaDetailAdvCell::cellWithTableView(*table);
    cell->setData({first, second});
    EXPECT_EQ(cell->model(), second);
    EXPECT_EQ(cell->lblTitle()->text(), "家电节");
    EXPECT_EQ(cell->lblMark()->text(), "广告");
    EXPECT_NEAR(cell->imgView()->frame().size.height, 100.0 * 667 / 568, 1e-9);
    EXPECT_NEAR(cell->cellHeight(), 50 + 100.0 * 667 / 568, 1e-9);
    cell->setData({});
    EXPECT_EQ(cell->model(), second);
    DOVuzaDetailAdvCell::pickIndex = pick;

    auto about = DOVuzaDetailAboutCell::cellWithTableView(*table);
    about->setFrame(CGRectMake(0, 0, 375, 80));
    auto record = std::make_shared<DOVuzaAbout>();
    record->newstitle = "地铁三号线贯通";
    record->releasetime = "2026-03-05 09:07:00";
    about->setModel(record);
    EXPECT_EQ(about->lblSource()->text(), "");
    EXPECT_EQ(about->lblTime()->text(), "3-5 9:07");
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(about->lblTime()->frame()), 375 - 10);
    record->source = "塔恩威克晚报";
    about->setModel(record);
    EXPECT_EQ(about->lblSource()->text(), "来源：塔恩威克晚报");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
