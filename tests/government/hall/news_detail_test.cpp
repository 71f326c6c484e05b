/*
 * Runs the news detail page through its life: loading the article, listing the institution it
 * belongs to, opening pictures, paging through comments and sending one. Answers are scripted
 * before show(), since the page asks for its detail on opening, and the institution list can be
 * asked for only after the detail has named the institution. The login screen is replaced by a
 * maker that keeps what should happen after a login, so a test can run that step itself. Comment
 * tests script the comment call on their own, as the fixture has no answer for it.
 */
#include <gtest/gtest.h>

#include "foundation/screens/screen_blocks.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "government/hall/top_detail_tab_view_controller.hpp"
#include "platform/ui/pasteboard.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/text_view.hpp"
#include "tests/government/hall/government_screen_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// One record in a list, the form the detail calls answer in. The first picture of the text is also
// the indeximg, and a commentNum of 99 is the highest count the badge shows in full.
const Json kDetail = {
    {"data",
     {{{"infoid", "9101"},
       {"title", "市公安局户政窗口推出周末预约办理服务"},
       {"institutionname", "市公安局"},
       {"releasetime", "2016-05-12 10:20:30"},
       {"description", "<p>正文</p><img src=\"http://pic.test/1.jpg\"><img src=\"http://pic.test/2.jpg\">"},
       {"commentNum", 99},
       {"shareurl", "http://m.test/a/9101"},
       {"indeximg", "http://pic.test/1.jpg"}}}}};

class NewsDetailTest : public GovernmentScreenTest {
protected:
    void SetUp() override
    {
        GovernmentScreenTest::SetUp();
        // Keeps the continuation instead of showing a login, so a test can play the successful
        // login by calling its block.
        LoginScreen::setMaker([this](LoginContinuation continuation) {
            logins.push_back(continuation);
            return UIViewController::make<UIViewController>();
        });
        // Both calls give the same article, so any difference between the two detail types comes
        // from the page.
        transport().on("", "get.institutions.infodetail", Reply::json(kDetail));
        transport().on("", "get.media.infodetail", Reply::json(kDetail));
        transport().on("", "get.institutions.list",
                       Reply::json({{"data", {{{"id", "11"}, {"name", "市公安局"}, {"isorder", 0}}}}}));
    }
    void TearDown() override
    {
        // The maker holds a pointer to this fixture and must be gone before the fixture is.
        LoginScreen::reset();
        GovernmentScreenTest::TearDown();
    }

    // Only the infoid is handed in, so everything else on the page has to come from the detail
    // call. The detailType selects which call that is.
    std::shared_ptr<TopDetailTabViewController> show(long detailType = 0)
    {
        return push<TopDetailTabViewController>(ScreenRegistry::make(
            "TopDetailTabViewController", {{"dataDic", {{"infoid", "9101"}}}, {"detailType", detailType}}));
    }

    std::vector<LoginContinuation> logins;
};

TEST_F(NewsDetailTest, TimeTextFontSettingAndPinchSteps)
{
    // Dashes become slashes and the seconds are dropped. Text that does not fit the format gives
    // an empty string, not the input.
    EXPECT_EQ(TopDetailTabViewController::changeFormatWithString("2016-05-12 10:20:30"), "2016/05/12 10:20");
    EXPECT_EQ(TopDetailTabViewController::changeFormatWithString("12"), "");

    // A word decides the size on any of these screens; with no word the screen does, 16 on the
    // smaller ones and 18 on phone55, zoomed or not. The last case shows the word winning: phone55
    // alone would give 18, 中 makes it 16.
    struct Setting {
        ScreenProfile profile;
        const char* word;
        double size;
    } settings[] = {{ScreenProfile::phone4(), "大", 18},      {ScreenProfile::phone4(), "小", 14},
                    {ScreenProfile::phone4(), "超大", 20},    {ScreenProfile::phone4(), "", 16},
                    {ScreenProfile::phone47(), "", 16},       {ScreenProfile::phone55(), "", 18},
                    {ScreenProfile::phone55Zoomed(), "", 18}, {ScreenProfile::phone55(), "中", 16}};
    for (const auto& s : settings) {
        SCOPED_TRACE(std::string(s.word) + " " + std::to_string(s.profile.points.width));
        // The profile is shared state that fontSizeFor reads, so it has to be set before the call.
        UIScreen::setProfile(s.profile);
        EXPECT_EQ(TopDetailTabViewController::fontSizeFor(s.word), s.size);
    }

    // The result is one of the sizes 14, 16, 18 and 20, not the product: 16 x 1.2 is 19.2 but
    // gives 18. A scale of 1.2 or 0.8 is just enough to move, 1.19 and 0.81 leave 16 alone, and 18
    // x 1.6 stops at 20.
    struct Pinch {
        double start, scale, size;
        const char* word;
    } pinches[] = {{16, 1.2, 18, "大"},  {14, 1.4, 20, "超大"}, {16, 0.8, 14, "小"},
                   {16, 1.19, 16, "中"}, {16, 0.81, 16, "中"},  {18, 1.6, 20, "超大"}};
    for (const auto& p : pinches) {
        SCOPED_TRACE(std::to_string(p.start) + " x " + std::to_string(p.scale));
        const double size = TopDetailTabViewController::pinchedSize(p.start, p.scale);
        EXPECT_EQ(size, p.size);
        // The way back from size to word, matching the words and sizes in the settings above.
        EXPECT_EQ(TopDetailTabViewController::fontWordFor(size), p.word);
    }
}

TEST_F(NewsDetailTest, TheDetailFillsTheHeadAndAsksTheRowsForItsInstitution)
{
    // Type 10 takes its article from the media call and asks for no institution, so its rows stay
    // empty.
    struct Case {
        long detailType;
        const char* call;
        std::size_t rowCalls;
    } cases[] = {{0, "get.institutions.infodetail", 1}, {10, "get.media.infodetail", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        transport().clearRecord();
        auto page = show(c.detailType);
        ASSERT_EQ(sentParameters(transport(), c.call).size(), 1u);
        EXPECT_EQ(sentParameters(transport(), c.call)[0], (Json{{"infoid", "9101"}}));
        EXPECT_EQ(page->titleLab->text(), "市公安局户政窗口推出周末预约办理服务");
        // Institution and reformatted time share one label, three spaces apart.
        EXPECT_EQ(page->sourceLab->text(), "市公安局   2016/05/12 10:20");
        EXPECT_EQ(page->sourceLab->frame().origin.y, CGRectGetMaxY(page->titleLab->frame()) + 5);
        // Taken from the img tags of the text in their order, which the photo browser's start
        // index relies on. The indeximg adds no second entry.
        EXPECT_EQ(page->imgArr, (std::vector<std::string>{"http://pic.test/1.jpg", "http://pic.test/2.jpg"}));
        auto lists = sentParameters(transport(), "get.institutions.list");
        ASSERT_EQ(lists.size(), c.rowCalls);
        // Keeps lists[0] from being read when no list call was made.
        if (c.rowCalls) {
            // The institution is looked up by the name in the detail, not by an id.
            EXPECT_EQ(lists[0],
                      (Json{{"name", "市公安局"}, {"userid", ""}, {"picheight", "100"}, {"picwidth", "100"}}));
        }
        // The scripted list has one record, so the number of rows equals the number of calls.
        EXPECT_EQ(page->listArray.size(), c.rowCalls);
    }
}

TEST_F(NewsDetailTest, AnEmptyDetailKeepsThePlaceholderAndSharingWaitsForTheDetail)
{
    // Replaces the fixture's answer for this call, and must come before show().
    transport().on("", "get.institutions.infodetail", Reply::json({{"data", Json::array()}}));
    auto page = show();
    EXPECT_EQ(page->titleLab->text(), "暂无标题");
    ASSERT_FALSE(toastLog().empty());
    EXPECT_EQ(toastLog().back().text, "数据请求失败");
    // sharePop is a weak pointer, so an empty lock() means that no share panel is alive after the
    // tap.
    page->btnRightClicked();
    EXPECT_FALSE(page->sharePop.lock());
    // Without a detail there is no institution name to search for.
    EXPECT_TRUE(sentParameters(transport(), "get.institutions.list").empty());
}

TEST_F(NewsDetailTest, AGuestsSubscribeOpensTheLoginWhichAsksTheDetailAgain)
{
    auto page = show();
    ASSERT_EQ(page->numberOfRowsInSection(*page->rowsTable, 0), 1);
    auto row = page->cellForRowAtIndexPath(*page->rowsTable, NSIndexPath::indexPathForRow(0, 0));
    // Calls the row's delegate method directly, as a tap on its subscribe button would.
    page->subscribeCell(row, false);
    EXPECT_TRUE(transport().requestsNamed("set.institutions.memberorder").empty());
    ASSERT_EQ(logins.size(), 1u);
    ASSERT_TRUE(logins[0].block);
    // Clears the page's opening call, so the one detail request counted below comes from the
    // login's block.
    transport().clearRecord();
    logins[0].block();
    pump();
    EXPECT_EQ(transport().requestsNamed("get.institutions.infodetail").size(), 1u);
}

TEST_F(NewsDetailTest, APictureLinkOpensTheBrowserThereAndOtherLinksLoad)
{
    auto page = show();
    // The browser's record is shared between tests, so it is emptied before counting.
    PhotoBrowser::resetRecords();
    // The returned bool is the web view's permission to load: false means the page dealt with the
    // link itself.
    auto link = [&](const char* address) {
        return page->shouldStartLoadWithRequest(*page->webView, *NSURLRequest::requestWithString(address),
                                                UIWebViewNavigationTypeLinkClicked);
    };
    EXPECT_FALSE(link("http://pic.test/2.jpg"));
    ASSERT_EQ(PhotoBrowser::openedBrowsers().size(), 1u);
    // Index 1 is the second picture of the article, the one that was tapped.
    EXPECT_EQ(PhotoBrowser::openedBrowsers()[0].startIndex, 1u);
    EXPECT_TRUE(link("http://m.test/other.html"));
    EXPECT_EQ(PhotoBrowser::openedBrowsers().size(), 1u);
}

// Like a page of the comment list: ids from first to first + count - 1, so comments(11, 10) is
// page two.
Json comments(int first, int count)
{
    Json rows = Json::array();
    for (int i = first; i < first + count; ++i)
        rows.push_back({{"commentid", i}, {"comment", "评论" + std::to_string(i)}, {"username", "读者"}});
    return {{"data", rows}};
}

TEST_F(NewsDetailTest, CommentPagesGoByTextThenNumbersAndOnlyPagesThatCameCount)
{
    // Set before the page opens, as it asks for comments right away.
    transport().on("", "get.institutions.comment", Reply::json(comments(1, 10)));
    transport().setHolding(true);
    auto page = show();
    // A pull-up before the first page has come asks for page 1.
    page->pullTableViewDidTriggerLoadMore(*page->myTableView);
    // New requests are answered at once from here on; the two held ones are let go by the next
    // call.
    transport().setHolding(false);
    transport().releaseAll();
    pump();
    auto sent = sentParameters(transport(), "get.institutions.comment");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (Json{{"infoid", "9101"}, {"infotype", "1"}, {"pageIndex", "1"}, {"pageSize", "10"}}));
    // Still page 1, and still as text. Later pages go out as numbers, which the steps below check
    // by comparing with 2, 3 and 4.
    EXPECT_EQ(sent[1]["pageIndex"], "1");

    // The first step ends at 20 rows, so the two answers for page 1 left 10 and not 20. The
    // failure keeps page 3 due, and it is asked again. An empty list is a page that came: it adds
    // no rows and no toast, but the next pull asks for 4.
    struct Step {
        Reply reply;
        Json asked;
        std::size_t rows;
        bool toast;
    } steps[] = {{Reply::json(comments(11, 10)), 2, 20, false},
                 {Reply::failure(HttpError::TimedOut), 3, 20, true},
                 {Reply::json({{"data", Json::array()}}), 3, 20, false},
                 {Reply::json(comments(21, 2)), 4, 22, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.asked.dump());
        transport().clearRecord();
        resetToasts();
        transport().once("", "get.institutions.comment", step.reply);
        page->pullTableViewDidTriggerLoadMore(*page->myTableView);
        pump();
        EXPECT_EQ(sentParameters(transport(), "get.institutions.comment").at(0)["pageIndex"], step.asked);
        EXPECT_EQ(page->commentArray.size(), step.rows);
        EXPECT_EQ(toastTexts(), step.toast ? std::vector<std::string>{"数据请求失败"} : std::vector<std::string>{});
    }
}

TEST_F(NewsDetailTest, ASendCountsOnlyWithStateOneAndOtherwiseKeepsTheText)
{
    // Guards the send: blanks alone are refused, a reply names the tapped comment, only an accepted
    // send empties the composer, clears the reply target, reloads and raises the badge.
    transport().on("", "get.institutions.comment", Reply::json(comments(1, 3)));
    auto page = show();
    // The badge starts from the detail's commentNum.
    EXPECT_EQ(page->replyView->markLabel->text(), "99");
    // The badge goes 98 to 99, then 99 to "99+", and a "999+" also ends as "99+". Spaces alone are
    // refused unsent, while a single line break is sent. A case without an answer expects no
    // request.
    struct Case {
        const char* text;
        bool reply;
        std::optional<Reply> answer;
        const char* badgeBefore;
        const char* badgeAfter;
        std::vector<std::string> toasts;
        bool textKept;
    } cases[] = {
        {"  ", false, std::nullopt, "98", "98", {"请输入回复内容"}, true},
        {"\n", false, Reply::json({{"data", {{{"state", 1}, {"msg", "评论成功"}}}}}), "98", "99", {"评论成功"}, false},
        {"好", true, Reply::json({{"data", {{{"state", 1}, {"msg", "评论成功"}}}}}), "99", "99+", {"评论成功"}, false},
        {"好",
         false,
         Reply::json({{"data", {{{"state", 1}, {"msg", "评论成功"}}}}}),
         "999+",
         "99+",
         {"评论成功"},
         false},
        {"好", true, Reply::json({{"data", {{{"state", 0}, {"msg", "评论待审核"}}}}}), "5", "5", {"评论待审核"}, true},
        {"好", true, Reply::failure(HttpError::TimedOut), "5", "5", {"数据请求失败"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.badgeBefore);
        const std::string text = c.text;
        // Sets the reply target by hand, in place of going through the menu.
        page->isReply = c.reply;
        page->currentDictionary = {{"commentid", 42}, {"comment", "原评论"}};
        page->replyView->markLabel->setText(c.badgeBefore);
        page->commentView->textView()->setText(text);
        transport().clearRecord();
        resetToasts();
        // Scripted only when a request is due, so no unused answer is left over for the next case.
        if (c.answer) transport().once("", "set.institutions.comment", *c.answer);
        page->commentView->sureBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        pump();
        auto sent = sentParameters(transport(), "set.institutions.comment");
        ASSERT_EQ(sent.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            // The headid is the tapped comment's id as text, or empty for a comment on the
            // article. A guest may send, with empty userid and username, and the text goes out
            // untrimmed.
            EXPECT_EQ(sent[0], (Json{{"infoid", "9101"},
                                     {"headid", c.reply ? "42" : ""},
                                     {"infotype", "1"},
                                     {"userid", ""},
                                     {"username", ""},
                                     {"comment", text}}));
            // The composer closes after a refused or failed send as well; only its text is kept
            // for another try.
            EXPECT_TRUE(page->commentView->hidden());
        }
        EXPECT_EQ(toastTexts(), c.toasts);
        EXPECT_EQ(page->replyView->markLabel->text(), c.badgeAfter);
        EXPECT_EQ(page->commentView->textView()->text(), c.textKept ? text : "");
        // Works because every accepted case changes the badge, even "999+" to "99+".
        const bool accepted = std::string(c.badgeBefore) != c.badgeAfter;
        EXPECT_EQ(page->isReply, accepted ? false : c.reply);
        // An accepted send asks for the comments again, once.
        EXPECT_EQ(transport().requestsNamed("get.institutions.comment").size(), accepted ? 1u : 0u);
    }
}

TEST_F(NewsDetailTest, TheMenuTogglesAndCancellingTheComposerDropsTheReplyTarget)
{
    transport().on("", "get.institutions.comment", Reply::json(comments(1, 2)));
    auto page = show();
    auto cell = std::dynamic_pointer_cast<TQCommentCell>(
        page->cellForRowAtIndexPath(*page->myTableView, NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(cell);
    // A missing or hidden label reads as "-", so it shows up in the joined captions instead of
    // vanishing.
    auto caption = [&](long tag) {
        auto label = std::dynamic_pointer_cast<UILabel>(page->commentPopView->viewWithTag(tag));
        return label && !label->hidden() ? label->text() : std::string("-");
    };
    const Json quoted = {{"commentid", 7}, {"comment", "引用的评论"}};
    // The last argument picks the menu's form: true offers reply and copy, false offers like and
    // copy without the reply button.
    page->commentCellTapPoint(*cell, CGPoint{10, 10}, page->commentArray[0], true);
    EXPECT_FALSE(page->commentPopView->hidden());
    EXPECT_FALSE(page->commentPopView->replayButton->hidden());
    EXPECT_EQ(caption(667) + caption(669), "回复复制");
    // A tap while the menu is open only closes it, even for another comment; the same tap again
    // opens it.
    page->commentCellTapPoint(*cell, CGPoint{10, 10}, quoted, false);
    EXPECT_TRUE(page->commentPopView->hidden());
    page->commentCellTapPoint(*cell, CGPoint{10, 10}, quoted, false);
    EXPECT_EQ(caption(667) + caption(669), "赞复制");
    EXPECT_TRUE(page->commentPopView->replayButton->hidden());

    transport().clearRecord();
    // Tapping like closes the menu and sends nothing, which the record emptied just before makes
    // visible.
    page->commentPopView->likeButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(page->commentPopView->hidden());
    EXPECT_TRUE(transport().requests().empty());
    page->commentCellTapPoint(*cell, CGPoint{10, 10}, quoted, false);
    // This button does the copying: the comment's text lands on the pasteboard.
    page->commentPopView->showUserInfoButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "引用的评论");

    page->commentCellTapPoint(*cell, CGPoint{10, 10}, page->commentArray[1], true);
    // Replying sets isReply, and cancelling must clear it, or the next comment would go out as a
    // reply to the one tapped here.
    page->commentPopView->replayButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(page->isReply);
    page->commentView->cancelBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_FALSE(page->isReply);
    EXPECT_TRUE(page->commentView->hidden());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
