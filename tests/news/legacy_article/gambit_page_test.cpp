/*
 * Checks the article page that can carry a sign-up page or a video block, together with its
 * comments, favourites, links and sharing. The tests build one article reply, vary its type and
 * favourite flag, and push the page through the shared older-page fixture. The type decides the
 * layout: 2 adds the sign-up page below the body, 9 a video block above it, and 0 neither. Actions
 * that write to the server are tested for both outcomes, because the page may change its buttons,
 * counts and text only after an accepted reply. Replies are queued before the step that triggers
 * their request.
 */
#include <gtest/gtest.h>

#include "foundation/web/web_page_controllers.hpp"
#include "news/legacy-article/tq_news_gambit_view_controller.hpp"
#include "news/legacy-article/tq_show_news_image_view_controller.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/pasteboard.hpp"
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

// Ends in an open "uid=", to which the page adds the member's id, or "0" for a guest.
constexpr const char* kGambitSurvey = "http://news.test/apply.html?uid=";

// The body deliberately repeats one picture and holds a "tel:" link, and "url" carries a uid
// value; the link, image list and sharing tests each depend on one of these.
Json gambitArticle(long type = 2, int collected = 1)
{
    return envelope(Json::array({{{"cellphonetlilte", "夜跑团招募新团员"},
                                  {"updatetime", "2026-12-14 08:10:00"},
                                  {"newsorigin", "塔恩威克晚报"},
                                  {"bodys", "<p>沿河五公里</p><img src=\"http://p.test/g/1.jpg\"><p>集合</p>"
                                            "<img src=\"http://p.test/g/1.jpg\"><a href=\"tel:110\">电话</a>"},
                                  {"plnum", 12},
                                  {"articletype", type},
                                  {"applyorsurvey", kGambitSurvey},
                                  {"iscollection", collected},
                                  {"notes", "每周两次。"},
                                  {"url", "http://m.test/n/203.html?uid=9F3A"}}}));
}

// The reply shape shared by comments and favourites: state 1 is accepted, 0 refused, and the
// message is what the alert shows.
Json gambitState(int state, const char* message)
{
    return envelope(Json::array({{{"state", state}, {"msg", message}}}));
}

class GambitPageTest : public olderpages::OlderPageTest {
protected:
    std::shared_ptr<TQNewsGambitViewController> open(const Json& reply, const Json& row = {{"newsid", 203}})
    {
        // Serves a single detail request, so each opened page needs its own call to open().
        transport().once("", "get.news.detial", Reply::json(reply));
        // Both sign-up addresses are served, the guest's ending in "0" and the signed-in member's
        // in "7", so a test may sign in or not before opening.
        transport().onURL(std::string(kGambitSurvey) + "0", Reply::text("<html><body><h3>报名表</h3></body></html>", "text/html"));
        transport().onURL(std::string(kGambitSurvey) + "7", Reply::text("<html><body><h3>报名表</h3></body></html>", "text/html"));
        return push<TQNewsGambitViewController>("TQNewsGambitViewController", {{"newsDictionary", row}});
    }
};

TEST_F(GambitPageTest, TheArticleLoadsOffTheMainThreadWithItsSignUpPageBelow)
{
    // The call waits on the background queue; the main thread goes on meanwhile.
    auto& background = manualBackground();
    // The row has both "newsid" 4 and "id" 9, to show below that "id" is the one requested.
    auto page = open(gambitArticle(), {{"newsid", 4}, {"id", 9}, {"articletype", 2}});
    // open() has already pumped the main queue, yet nothing was sent: the request exists only once
    // the background queue is run by hand.
    EXPECT_TRUE(transport().requestsNamed("get.news.detial").empty());
    while (background.runAll() > 0) pump();
    // The opener's type is kept as "0"; the fetched article's type still brings the sign-up page.
    EXPECT_EQ(page->dataDictionary["articletype"], "0");
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.news.detial").at(0)), (Json{{"newsid", "9"}}));

    EXPECT_FALSE(page->reloader);
    EXPECT_EQ(page->titleLabel->text(), "夜跑团招募新团员");
    // Date and source share one label, joined by eight spaces and the source prefix.
    EXPECT_EQ(page->timeLabel->text(), "2026-12-14 08:10:00        来源：塔恩威克晚报");
    EXPECT_EQ(page->navigationBar->commentButton->titleForState(UIControlStateNormal), "12");
    // The reply's "iscollection" of 1 has selected the button without any tap.
    EXPECT_TRUE(page->replyView->markButton->selected());
    EXPECT_NE(page->bodyWebView->loadedHTML().find("*{font-size:16.000000px;color:#6d6d6d; } "), std::string::npos);
    // The same picture twice is one address; both places are links.
    EXPECT_EQ(page->imageAddresses(), (std::vector<std::string>{"http://p.test/g/1.jpg"}));
    const std::string& document = page->bodyDocument();
    const std::string link = "<a href=\"http://p.test/g/1.jpg\"><img";
    ASSERT_NE(document.find(link), std::string::npos);
    // The second search starts one character past the first hit, so it succeeds only if the
    // repeated picture was wrapped in a link as well.
    EXPECT_NE(document.find(link, document.find(link) + 1), std::string::npos);
    // A guest's sign-up page ends in "0"; it lies right under the body.
    const auto urls = transport().requestedURLs();
    EXPECT_NE(std::find(urls.begin(), urls.end(), std::string(kGambitSurvey) + "0"), urls.end());
    // The sign-up page starts exactly where the body ends; a body height that changed later
    // without moving it would show here as a gap or an overlap.
    EXPECT_EQ(page->surveyWebView->frame().origin.y, CGRectGetMaxY(page->bodyWebView->frame()));
    EXPECT_GT(page->surveyWebView->frame().size.height, 5);
    // The scrollable height must include the sign-up page, or its end could not be reached.
    EXPECT_EQ(page->articleScrollView->contentSize().height,
              CGRectGetMaxY(page->containerView->frame()) + page->surveyWebView->frame().size.height);
}

TEST_F(GambitPageTest, AFailedOrEmptyDetailOffersAReload)
{
    // The inherited helper gets the screen and its parameters, the call to fail, a good reply for
    // the reload and the title expected after it. Type 0 keeps the sign-up page and the video out
    // of this check.
    expectReloadAfterAFailedDetail<TQNewsGambitViewController>(
        "TQNewsGambitViewController", {{"newsDictionary", {{"newsid", 203}}}}, "get.news.detial", gambitArticle(0),
        "夜跑团招募新团员");
}

TEST_F(GambitPageTest, AVideoArticleGetsItsBlockAboveTheBodyAndThePagerGoesBothWays)
{
    // Type 9 makes this a video article, and "connectid" is the id sent as "videoid" in the second
    // request.
    Json article = gambitArticle(9);
    article["data"][0]["connectid"] = 41;
    // Has to be queued before open(), since the page asks for the video as soon as the article has
    // arrived.
    transport().once("", "get.video.detial",
                     Reply::json(envelope(Json::array({{{"thumbnail", ""}, {"videourl", "http://v.test/41.mp4"}}}))));
    auto page = open(article, {{"newsid", 203}, {"breviaryimges", "http://p.test/cover.jpg"}});
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.video.detial").at(0)), (Json{{"videoid", "41"}}));
    ASSERT_TRUE(page->videoImageView);
    EXPECT_TRUE(page->videoImageView->viewWithTag(TQNewsGambitViewController::kPlayMarkTag));
    // The vertical chain is time label, gap of 5, video block, gap of 5, body. Each position is
    // derived from the one above, so a change in one place moves the rest.
    EXPECT_EQ(page->videoImageView->frame().origin.y, CGRectGetMaxY(page->timeLabel->frame()) + 5);
    EXPECT_EQ(page->videoImageView->frame().size.height, TQNewsGambitViewController::kVideoHeight);
    EXPECT_EQ(page->bodyWebView->frame().origin.y, CGRectGetMaxY(page->videoImageView->frame()) + 5);
    // No survey page for a video article.
    const auto urls = transport().requestedURLs();
    EXPECT_EQ(std::find(urls.begin(), urls.end(), std::string(kGambitSurvey) + "0"), urls.end());

    // The comment button goes to the comments and hides; back returns and shows it; back again leaves.
    page->showComment();
    // Gives the scroll to the comments time to finish before its offset is read.
    advance(1);
    pump();
    // The comments lie one page width to the right of the article.
    EXPECT_EQ(page->pagerScrollView->contentOffset().x, page->pagerScrollView->bounds().size.width);
    EXPECT_TRUE(page->navigationBar->commentButton->hidden());
    // From the comments, back only scrolls to the article, so the page must still be on top of the
    // stack afterwards. The same call at offset 0 pops it.
    page->backLastViewController();
    advance(1);
    pump();
    EXPECT_EQ(page->pagerScrollView->contentOffset().x, 0);
    EXPECT_FALSE(page->navigationBar->commentButton->hidden());
    EXPECT_EQ(navigation->topViewController(), page);
    page->backLastViewController();
    advance(1);
    pump();
    EXPECT_NE(navigation->topViewController(), page);
}

TEST_F(GambitPageTest, BodyLinksOpenTheImageListOrTheWebPageAndRefuseOthers)
{
    auto page = open(gambitArticle(0));
    // A false result means the body does not follow the link itself; the page pushes a native
    // screen instead.
    EXPECT_FALSE(click(*page, *page->bodyWebView, "http://p.test/g/1.jpg"));
    pump();
    auto list = std::dynamic_pointer_cast<TQShowNewsImageViewController>(navigation->topViewController());
    ASSERT_TRUE(list);
    // One entry, not two, although the body shows the picture twice.
    EXPECT_EQ(list->listArray, (std::vector<std::string>{"http://p.test/g/1.jpg"}));
    // The article has to be on top again, so that the next click is judged by what it alone
    // pushes.
    navigation->popToViewController(page, false);
    pump();
    EXPECT_FALSE(click(*page, *page->bodyWebView, "https://x.test/page"));
    pump();
    EXPECT_TRUE(std::dynamic_pointer_cast<TQWebViewViewController>(navigation->topViewController()));
    navigation->popToViewController(page, false);
    pump();
    // A scheme other than a picture or web link is refused and opens nothing, which leaves the
    // article on top.
    EXPECT_FALSE(click(*page, *page->bodyWebView, "tel:110"));
    pump();
    EXPECT_EQ(navigation->topViewController(), page);
}

TEST_F(GambitPageTest, NothingTheBodyStartsItselfNavigatesItAway)
{
    // Guards the body against the server's HTML: a script (at once or on a timer) or a frame in
    // "bodys" replaced the article with an outside page, with no tap.
    for (const char* hostile : kSelfNavigatingHTML) {
        SCOPED_TRACE(hostile);
        Json reply = gambitArticle(0);
        // The known sentence in front is the marker: if it is still there at the end, the article
        // was not replaced.
        reply["data"][0]["bodys"] = std::string("<p>沿河五公里</p>") + hostile;
        // Drops the requests of the previous round, so the check sees only what this page caused.
        transport().clearRecord();
        auto page = open(reply);
        pump();
        // Moves the clock on, so that scripts waiting on a timer get their chance to run as well.
        advance(1);
        pump();
        expectStillShows(*page->bodyWebView, "沿河五公里", transport());
        EXPECT_EQ(navigation->topViewController(), page);
    }
}

TEST_F(GambitPageTest, TheFieldTakesOneMoreAfter500AndTheMenuOnlyCopies)
{
    auto page = open(gambitArticle(0));
    auto& field = *page->inputView->replyTextField;
    field.setText(std::string(500, 'a'));
    // The limit looks at the length before the edit: at 500 one more is accepted, giving 501, and
    // at 501 the next is refused.
    EXPECT_TRUE(page->shouldChangeCharactersInRange(field, NSRange{500, 0}, "b"));
    field.setText(std::string(501, 'a'));
    EXPECT_FALSE(page->shouldChangeCharactersInRange(field, NSRange{501, 0}, "b"));
    // An empty replacement is a deletion and must pass even above the limit, or the user could not
    // shorten the text.
    EXPECT_TRUE(page->shouldChangeCharactersInRange(field, NSRange{500, 1}, ""));

    const struct {
        const char* action;
        bool offered;
    } cases[] = {{"cut:", false}, {"paste:", false}, {"select:", false}, {"selectAll:", false}, {"copy:", true}};
    for (const auto& c : cases) EXPECT_EQ(page->canPerformAction(c.action, nullptr), c.offered) << c.action;
    field.setText("夜跑");
    EXPECT_TRUE(page->performAction("copy:", nullptr));
    // The test selects nothing, and the whole text of the field ends up on the pasteboard.
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), std::optional<std::string>("夜跑"));
}

TEST_F(GambitPageTest, AGuestCommentsAsTheGuestAndAMemberRepliesUnderTheNickname)
{
    auto page = open(gambitArticle(0));
    page->inputView->replyTextField->setText("算我一个");
    transport().once("", "set.discuss.list", Reply::failure(HttpError::TimedOut));
    page->sendReply();
    pump();
    // A guest is sent under a fixed name and without "userid". A "headid" of "0" marks a comment
    // that answers no other.
    EXPECT_EQ(paramsOf(transport().requestsNamed("set.discuss.list").back()),
              (Json{{"newsid", "203"}, {"headid", "0"}, {"username", "游客"}, {"comment", "算我一个"}}));
    EXPECT_TRUE(findAlert("服务器无响应，请稍后重试"));
    // After a failed call the text and the count of 12 stay, so the guest can send again without
    // retyping.
    EXPECT_EQ(page->inputView->replyTextField->text(), "算我一个");
    EXPECT_EQ(page->commentCount(), 12);

    signIn();
    // Choosing comment 77 in the list supplies the "headid" for the next reply.
    page->commentViewControllerSelectDataDictionary(*page->commentList, Json{{"newsid", 203}, {"commentid", 77}});
    page->replyComment();
    // The flag is set while a chosen comment is being answered and must be cleared once the reply
    // is accepted, as checked at the end.
    EXPECT_TRUE(page->isPress);
    transport().once("", "set.discuss.list", Reply::json(gambitState(1, "评论成功")));
    page->sendReply();
    pump();
    EXPECT_EQ(paramsOf(transport().requestsNamed("set.discuss.list").back()),
              (Json{{"newsid", "203"}, {"headid", "77"}, {"username", "明仔"}, {"userid", "7"}, {"comment", "算我一个"}}));
    EXPECT_TRUE(findAlert("评论成功"));
    EXPECT_EQ(page->inputView->replyTextField->text(), "");
    // The count rises from 12 to 13 on the page itself, with no new detail request queued, and the
    // button title follows.
    EXPECT_EQ(page->commentCount(), 13);
    EXPECT_EQ(page->navigationBar->commentButton->titleForState(UIControlStateNormal), "13");
    EXPECT_FALSE(page->isPress);
}

TEST_F(GambitPageTest, FavouritesNeedAMemberAndChangeOnlyWhenAccepted)
{
    auto guestPage = open(gambitArticle(0, 0));
    guestPage->markThisGambit();
    pump();
    // A guest is sent to another screen instead of posting a favourite.
    ASSERT_TRUE(std::dynamic_pointer_cast<RecordedPage>(navigation->topViewController()));
    navigation->popToRootViewControllerAnimated(false);
    pump();

    signIn();
    // The id is under "newsId", the spelling of a favourites row. It still has to reach the
    // requests as 203, and its absence as "newsid" matters for the removal below.
    auto page = open(gambitArticle(0, 0), {{"newsId", 203}, {"tlilte", "夜跑团"}});
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.news.detial").back())["userid"], "7");
    transport().once("", "set.member.collection", Reply::json(gambitState(0, "收藏失败")));
    page->markThisGambit();
    pump();
    // State 0 leaves the button alone and shows the server's own message.
    EXPECT_FALSE(page->replyView->markButton->selected());
    EXPECT_TRUE(findAlert("收藏失败"));
    EXPECT_EQ(paramsOf(transport().requestsNamed("set.member.collection").back()),
              (Json{{"userid", "7"}, {"type", 2}, {"connecttype", 0}, {"connectid", 203}, {"connectname", "夜跑团"}}));
    transport().once("", "set.member.collection", Reply::json(gambitState(1, "收藏成功")));
    page->markThisGambit();
    pump();
    EXPECT_TRUE(page->replyView->markButton->selected());
    // The favourite button exists in both the reply bar and the input bar, and the two have to
    // change together.
    EXPECT_TRUE(page->inputView->markButton->selected());

    // Opened from the favourites (no "newsid"): a removal tells the list and leaves.
    int posted = 0;
    auto token = NSNotificationCenter::defaultCenter().addObserverForName("shanchu", nullptr,
                                                                          [&](const NSNotification&) { ++posted; });
    transport().once("", "set.delete.collection", Reply::json(gambitState(1, "取消收藏成功")));
    page->markThisGambit();
    pump();
    // Removed before the local counter it refers to goes out of scope.
    NSNotificationCenter::defaultCenter().removeObserver(token);
    // Removal sends the article's id as "collectionid", without the type and name that adding
    // sends.
    EXPECT_EQ(paramsOf(transport().requestsNamed("set.delete.collection").back()),
              (Json{{"userid", "7"}, {"collectionid", 203}}));
    EXPECT_FALSE(page->replyView->markButton->selected());
    // Exactly one notice goes out for the removal, and then the page leaves the stack.
    EXPECT_EQ(posted, 1);
    EXPECT_NE(navigation->topViewController(), page);
}

TEST_F(GambitPageTest, TheSharedAddressDropsTheToken)
{
    // Signed in, so a member's id is available, and it must not turn up in the shared address
    // either.
    signIn();
    auto page = open(gambitArticle(0));
    page->showShareView();
    pump();
    ASSERT_TRUE(page->shareView);
    // The value after "uid=" is cut while the key stays: "203.html?uid=9F3A" becomes
    // "203.html?uid=".
    EXPECT_EQ(page->shareView->URL, "http://m.test/n/203.html?uid=");
    // The text is the title directly followed by the article's notes, then the source line on its
    // own row.
    EXPECT_EQ(page->shareView->shareString, "夜跑团招募新团员每周两次。\n（来自：Tarnwick客户端http://m.test）");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
