// The sign-up page and list: the rules they compute, and the comment bar as a reader meets it.
#include <gtest/gtest.h>

#include <limits>

#include "activities/signup/cells/sign_up_cell.hpp"
#include "activities/signup/sign_up_detail_view_controller.hpp"
#include "activities/signup/sign_up_rules.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/activities/draws/draws_test.hpp"
#include "tests/support/self_navigating_html.hpp"

namespace {
namespace NW_UNITY_ID {

using namespace nw::test;
namespace signup = nw::signup;

TEST(SignUpRules, ArticleIdFontSizesAndFormAddress)
{
    // An id given directly wins over whatever the record holds.
    EXPECT_EQ(signup::articleId("123", Json{{"newsid", 5}}), "123");
    // Each row sets two keys against each other to fix their order: newsid before connectid,
    // connectid before newsId, and both newsId and timenewsid before id. Numbers come back as
    // text, and a record without these keys gives an empty id.
    const std::vector<std::pair<Json, std::string>> ids{
        {Json{{"newsid", 1}, {"connectid", 2}}, "1"}, {Json{{"connectid", 2}, {"newsId", 3}}, "2"},
        {Json{{"newsId", 3}, {"id", 5}}, "3"},        {Json{{"timenewsid", 4}, {"id", 5}}, "4"},
        {Json{{"id", 5}}, "5"},                       {Json::object(), ""},
    };
    for (const auto& [record, id] : ids) EXPECT_EQ(signup::articleId("", record), id) << record.dump();
    // Type 2 is stored as the text "0", while type 9 stays the number it was. Readers of the kept
    // record therefore meet both kinds of value.
    EXPECT_EQ(signup::keptRecord(Json{{"articletype", 2}})["articletype"], "0");
    EXPECT_EQ(signup::keptRecord(Json{{"articletype", 9}})["articletype"], 9);

    // The empty word and an unknown one fall back to 16, the size of "中".
    for (const auto& [word, size] : std::vector<std::pair<std::string, double>>{
             {"超大", 22}, {"大", 19}, {"中", 16}, {"小", 14}, {"", 16}, {"别的", 16}})
        EXPECT_EQ(signup::fontSizeFor(word), size) << word;

    // The user id is appended with "&" when the address already has a query and with "?"
    // otherwise. Without a user the id is 0. The last address gives no result, which callers have
    // to expect.
    EXPECT_EQ(signup::formAddress("form?a=1", "57"), "form?a=1&uid=57");
    EXPECT_EQ(signup::formAddress("form", ""), "form?uid=0");
    EXPECT_EQ(signup::formAddress("abc", "57"), std::nullopt);
}

TEST(SignUpRules, BodyDocumentLinksEveryPictureToTheByte)
{
    std::vector<std::string> pictures;
    // The first address appears twice, once in an upper-case tag, so the body tests repeated
    // pictures and the case of tags together.
    const std::string body = "<p>a</p><img src=\"http://p/1.jpg\"><p>b</p><IMG SRC=\"http://p/1.jpg\"><img src=\"http://p/2.jpg\">";
    const std::string page = signup::bodyDocument(body, 16, pictures);
    // Compared as a whole, because the page is built by joining text: the size is printed with six
    // decimals, both style blocks come before the content and the body tag after it.
    EXPECT_EQ(page,
              "<style type=\"text/css\">img{max-width:100%;height:auto;} </style>"
              "<style type=\"text/css\">*{font-size:16.000000px; } </style>"
              "<p>a</p><a href=\"http://p/1.jpg\"><img src=\"http://p/1.jpg\"></a><p>b</p>"
              "<a href=\"http://p/1.jpg\"><img src=\"http://p/1.jpg\"></a>"
              "<a href=\"http://p/2.jpg\"><img src=\"http://p/2.jpg\"></a>"
              "<body style=\"background-color: white;margin-right:16px;margin-left:16px;;\">");
    // Tags are found as "<img" writes them; the upper-case one is linked by the first tag's case-blind
    // replacement and adds no picture of its own.
    EXPECT_EQ(pictures, (std::vector<std::string>{"http://p/1.jpg", "http://p/2.jpg"}));
}

TEST(SignUpRules, CommentParametersAndRowTexts)
{
    // A member's comment carries the userid. For a guest the key is left out altogether rather
    // than sent empty, and the name becomes "游客".
    EXPECT_EQ(signup::commentParameters("9", "好", "57", "读者"),
              (Json{{"newsid", "9"}, {"username", "读者"}, {"headid", "0"}, {"userid", "57"}, {"comment", "好"}}));
    EXPECT_EQ(signup::commentParameters("9", "好", "", ""),
              (Json{{"newsid", "9"}, {"username", "游客"}, {"headid", "0"}, {"comment", "好"}}));
    // The places left are limitNum minus applyNum: 50 - 12 = 38. A limit of 0 means no limit.
    // Numbers sent as text count the same, and an overbooked event shows its negative rest, 10 -
    // 12 = -2.
    const std::vector<std::pair<Json, std::string>> places{
        {Json{{"limitNum", 50}, {"applyNum", 12}}, "已参与12/剩余38"},
        {Json{{"limitNum", 0}, {"applyNum", 12}}, "已参与12/剩余不限"},
        {Json{{"limitNum", "10"}, {"applyNum", "12"}}, "已参与12/剩余-2"},
        // Server numbers past the ends keep to them instead of wrapping.
        {Json{{"limitNum", std::numeric_limits<std::int64_t>::max()}, {"applyNum", -2}},
         "已参与-2/剩余9223372036854775807"},
    };
    for (const auto& [record, text] : places) EXPECT_EQ(signup::placesText(record), text);
    // The date is the first ten characters, a Chinese one too (a cut on bytes split "月").
    const std::vector<std::pair<std::string, std::string>> dates{
        {"2026-12-21 07:30:00", "2026-12-21"},
        {"12-21", "12-21"},
        {"2026年12月21日 07:30", "2026年12月21"},
        {"12月21日", "12月21日"},
    };
    // "2026年12月21日" is cut before "日", its eleventh character. "12月21日" has six characters and
    // stays whole.
    for (const auto& [begin, date] : dates) EXPECT_EQ(signup::startDate(Json{{"begintime", begin}}), date);
}

class SignUpPageTest : public DrawsTest {
protected:
    std::shared_ptr<SignUpDetailViewController> openPage(const std::string& id)
    {
        auto page = UIViewController::make<SignUpDetailViewController>();
        // The id has to be set before the page is opened, because opening it sends the article
        // request with this id.
        page->str = id;
        return open(page);
    }
};

TEST_F(SignUpPageTest, ACommentIsSentOnceAndCountedOnTheTopBar)
{
    // plnum is the comment count that the bars show, and 1234 is the figure to watch below.
    transport().on("", "get.news.detial",
                   Reply::json(drawEnvelope({{{"newsid", 501}, {"cellphonetlilte", "报名｜长跑"}, {"plnum", 1234},
                                              {"bodys", "<p>跑</p>"}, {"applyorsurvey", ""}}})));
    transport().on("", "get.member.information", Reply::json(drawEnvelope({{{"itegral", "99"}, {"priceNum", "8.00"}}})));
    signIn(kPhoneMember);
    auto page = openPage("501");
    EXPECT_EQ(page->bars->replyView->markLabel->text(), "1234");

    // The closed bar's field opens the input bar; "发送" twice while the first is under way.
    page->bars->replyView->replyTextField->becomeFirstResponder();
    pump();
    // Asserted, since typing into an input bar that never opened would prove nothing.
    ASSERT_FALSE(page->bars->trueReplyView->hidden());
    page->bars->trueReplyView->replyTextField->setText("一起跑");
    transport().once("", "set.discuss.list", Reply::json(drawEnvelope({{{"state", 1}, {"msg", "评论成功"}}})));
    // Both taps come before pump(), so the second finds the first comment still unanswered and
    // must be ignored.
    page->bars->trueReplyView->sendButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    page->bars->trueReplyView->sendButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    const auto sent = sentParameters(transport(), "set.discuss.list");
    // Asserted before the index below: one request for two taps.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Json{{"newsid", "501"}, {"username", "读者"}, {"headid", "0"}, {"userid", "57"},
                             {"comment", "一起跑"}}));
    // The accepted comment is added to the count on the top bar, 1234 + 1, while the closed bar
    // keeps the figure the article came with.
    EXPECT_EQ(page->navBar->commentButton->titleForState(UIControlStateNormal), "1235");
    EXPECT_EQ(page->bars->replyView->markLabel->text(), "1234");
    // The field is emptied after success. A refused comment keeps its text, so that it can be sent
    // again.
    EXPECT_EQ(page->bars->trueReplyView->replyTextField->text(), "");
    // The 99 comes from the get.member.information reply and shows that the stored member record
    // was filled from it.
    EXPECT_EQ(defaults().objectForKey("infoDic")["itegral"], "99");
}

TEST_F(SignUpPageTest, RefusalsAndSilenceAreSaidAndKeepTheText)
{
    transport().on("", "get.news.detial", Reply::json(drawEnvelope({{{"newsid", 7}, {"plnum", 3}}})));
    // Signed out, so the same run also shows what a guest's comment sends.
    signOut();
    auto page = openPage("7");
    struct Case {
        Reply reply;
        std::string message;
    };
    // A refusal is shown in the server's own words. A reply without data and a refusal without msg
    // both get the general text, so the reader is never left without an answer.
    const std::vector<Case> cases{
        {Reply::json(drawEnvelope({{{"state", 0}, {"msg", "活动已结束"}}})), "活动已结束"},
        {Reply::json(Json{{"verification", 1}}), "服务器无响应，请稍后重试"},
        {Reply::json(drawEnvelope({{{"state", 0}}})), "服务器无响应，请稍后重试"},
    };
    for (const auto& c : cases) {
        // Set anew in each round, so every check of the kept text stands on its own.
        page->bars->trueReplyView->replyTextField->setText("好");
        transport().once("", "set.discuss.list", c.reply);
        page->bars->send();
        pump();
        const auto alerts = nw::visibleAlerts();
        ASSERT_FALSE(alerts.empty());
        // The newest alert is last in the list, and that is the one this round's reply raised.
        EXPECT_EQ(alerts.back()->alertMessage(), c.message);
        EXPECT_EQ(alerts.back()->buttonTitles(), std::vector<std::string>{"确定"});
        // Closes the alert so that it is not still open in the next round.
        alerts.back()->pressButton(0);
        EXPECT_EQ(page->bars->trueReplyView->replyTextField->text(), "好");
    }
    const auto sent = sentParameters(transport(), "set.discuss.list");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0]["username"], "游客");
    EXPECT_FALSE(sent[0].contains("userid"));
}

TEST_F(SignUpPageTest, TheInputTakesFiveHundredCharacters)
{
    transport().on("", "get.news.detial", Reply::json(drawEnvelope({})));
    auto page = openPage("7");
    // A reference into the page's own field, the object the bar's check expects. The page stays
    // alive through the local pointer.
    auto& field = *page->bars->trueReplyView->replyTextField;
    field.setText(std::string(500, 'a'));
    EXPECT_TRUE(page->bars->shouldChangeCharactersInRange(field, NSMakeRange(500, 0), "b"));
    field.setText(std::string(501, 'a'));
    EXPECT_FALSE(page->bars->shouldChangeCharactersInRange(field, NSMakeRange(501, 0), "b"));
    // An empty replacement is a deletion and passes even where typing is refused. Otherwise a text
    // that is too long could not be shortened.
    EXPECT_TRUE(page->bars->shouldChangeCharactersInRange(field, NSMakeRange(500, 1), ""));
}

TEST_F(SignUpPageTest, GuestsAskForTheFormWithIdZeroAndAVideoLeavesItsGap)
{
    // Type 9 makes the page ask for a video as well, and applyorsurvey holds the address of the
    // form.
    transport().on("", "get.news.detial",
                   Reply::json(drawEnvelope({{{"newsid", 9}, {"articletype", 9}, {"connectid", 44},
                                              {"applyorsurvey", "http://m.test/form"}}})));
    // The video request fails on purpose: the space for the player has to be kept even when no
    // video arrives.
    transport().on("", "get.video.detial", Reply::failure(nw::HttpError::TimedOut));
    // Registered under the address with uid=0, the id a guest's form is asked for with.
    transport().onURL("http://m.test/form?uid=0", Reply::text("<html><body>表</body></html>", "text/html"));
    signOut();
    auto page = openPage("9");
    pump();
    ASSERT_TRUE(page->urlWebView->request());
    EXPECT_EQ(page->urlWebView->request()->URL().absoluteString(), "http://m.test/form?uid=0");
    const CGRect header = page->headerViewForTitle->frame();
    // The text starts below the title header plus the 220 points kept for the video.
    EXPECT_EQ(page->newsWebView->frame().origin.y, header.size.height + 220);
    // The article request of a guest holds the newsid and nothing else.
    EXPECT_EQ(sentParameters(transport(), "get.news.detial")[0], (Json{{"newsid", "9"}}));
}

// Guards the event's text against the server's HTML: a script (at once or on a timer) or a frame in
// "bodys" replaced the text with an outside page, with no tap.
TEST_F(SignUpPageTest, NothingTheBodyStartsItselfNavigatesItAway)
{
    for (const char* hostile : kSelfNavigatingHTML) {
        SCOPED_TRACE(hostile);
        // Drops the requests of the previous round, so the check at the end sees just what this
        // page asked for.
        transport().clearRecord();
        transport().on("", "get.news.detial",
                       Reply::json(drawEnvelope({{{"newsid", 9}, {"bodys", std::string("<p>报名须知</p>") + hostile}}})));
        auto page = openPage("9");
        pump();
        // Gives scripts that wait on a timer the time to run. Without it just the immediate ones
        // would be tested.
        advance(1);
        pump();
        expectStillShows(*page->newsWebView, "<p>报名须知</p>", transport());
    }
}

TEST_F(SignUpPageTest, LargePhonesGetBoldRowLabels)
{
    // The profile must be set before the cell is made, because the labels get their fonts while it
    // is built.
    UIScreen::setProfile(nw::ScreenProfile::phone55());
    auto cell = UITableViewCell::withStyle<SignUpCell>(UITableViewCellStyleDefault, SignUpCell::kIdentifier);
    for (const auto& label : {cell->labTitle, cell->labUnits, cell->labPerson, cell->labTime, cell->labNum}) {
        EXPECT_TRUE(label->font.bold());
        // Compared with a tolerance for rounding, since the size is a fraction. All five labels
        // share it.
        EXPECT_DOUBLE_EQ(label->font.pointSize(), 18.1125);
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
