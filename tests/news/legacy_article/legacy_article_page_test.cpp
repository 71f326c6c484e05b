/*
 * Runs the older article page end to end against scripted replies: a payload goes in through the
 * screen registry, the page sends its requests, and the tests read its labels, table, web view and
 * the parameters it sent. The fixture installs default replies for the article, related news,
 * comments and ads, and a test overrides what it needs before opening a page. Neighbouring screens
 * are replaced by recorders, so a jump is judged by the class name and arguments it asked for.
 * Because replies arrive while the loop is pumped, nearly each action is followed by pump() before
 * its effect is checked.
 */
#include <gtest/gtest.h>

#include "app-kit/share/share_view.hpp"
#include "comments/screens/tq_comment_view_controller.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "news/legacy-article/cells/link_news_cell.hpp"
#include "news/legacy-article/nvr_news_detail_view_controller.hpp"
#include "news/legacy-article/tq_link_news_view.hpp"
#include "platform/device/movie_player_screen.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "tests/api/api_test.hpp"
#include "tests/news/legacy/legacy_replies.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using legacy_replies::envelope;
using legacy_replies::paramsOf;

// Takes the place of a neighbouring screen and keeps the name and arguments it was made with, so a
// test can tell which screen was requested without building the real one.
class RecordedPage : public UIViewController {
public:
    std::string className;
    Json arguments;
};

// The default article reply. Keys in extra overwrite those of the record or are added to it, so a
// test states only what differs, such as iscollection 1.
Json legacyArticle(const Json& extra = Json::object())
{
    Json record{{"newsid", 300},
                {"cellphonetlilte", "老城河堤路改造完工"},
                {"newsorigin", "塔恩威克晚报"},
                {"updatetime", "2026-08-03 09:05:00"},
                {"bodys", "<p>步道今起开放。</p><img src=\"http://p.test/a.jpg\"><img src=\"http://p.test/b.jpg\">"},
                {"plnum", 5},
                {"iscollection", 0},
                {"supportnum", 12},
                {"url", "http://m.test/news/300.html"}};
    record.update(extra);
    return envelope(Json::array({record}));
}

// One row shape serves both lists: the related news reads its title and the comments read their
// text and user, while key names the id field. Ids start at 400, so row 1 carries 401.
Json rows(int count, const char* key)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{key, 400 + i}, {"tlilte", "相关新闻" + std::to_string(i)}, {"comment", "评论" + std::to_string(i)},
                        {"username", "读者"}, {"discusstime", "2026-12-14 10:00:00"}});
    return list;
}

class LegacyArticlePageTest : public ApiUiTest {
protected:
    // Order matters here: the screens are registered and the default replies set before any page
    // opens, since a page sends its requests as soon as it is shown.
    void SetUp() override
    {
        ApiUiTest::SetUp();
        news::registerLegacyArticleScreens();
        for (const char* name : {"KWAdViewController", "RQWebView", "GoodsDetailViewController", "LoginViewController",
                                 "CollectionViewController"})
            ScreenRegistry::registerScreen(name, [name = std::string(name)](const Json& arguments) {
                // The name is copied into the closure because the registry calls it later, long
                // after this loop has moved on.
                auto page = UIViewController::make<RecordedPage>();
                page->className = name;
                page->arguments = arguments;
                return std::static_pointer_cast<UIViewController>(page);
            });
        transport().on("", "get.news.detial", Reply::json(legacyArticle()));
        transport().on("", "get.aboutnews.list", Reply::json(envelope(rows(5, "newsid"))));
        transport().on("", "get.discuss.list", Reply::json(envelope(rows(3, "commentid"))));
        // No ads by default, so the ad section stays empty unless a test scripts one.
        transport().on("", "get.ad.list", Reply::json(envelope(Json::array())));
        navigation = showNavigation();
        pump();
    }

    void TearDown() override
    {
        // Drops the recorders and the article screens from the shared registry before the base
        // class cleans up.
        ScreenRegistry::reset();
        ApiUiTest::TearDown();
    }

    // The pump after the push lets the first round of requests and replies finish, so callers may
    // read labels and table straight away.
    std::shared_ptr<NVRNewsDetailViewController> open(const Json& arguments)
    {
        auto page = std::dynamic_pointer_cast<NVRNewsDetailViewController>(
            ScreenRegistry::make("NVRNewsDetailViewController", arguments));
        navigation->pushViewController(page, false);
        pump();
        return page;
    }

    // Writes the member record, the login flag and the plain user id together, since code may look
    // at any of the three. It must run before the page acts for a member.
    void signIn()
    {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.setObject(Json{{"userid", "7"}}, "infoDic");
        defaults.setBool(true, "isLogin");
        defaults.setObject("7", "userid");
    }

    // Null when the page on top is not a recorder, which is why callers assert it before reading
    // className.
    std::shared_ptr<RecordedPage> top() { return std::dynamic_pointer_cast<RecordedPage>(navigation->topViewController()); }

    // Asks the page for the cell directly, so the row need not be scrolled into view.
    std::string cellText(NVRNewsDetailViewController& page, long section, long row)
    {
        auto cell = page.cellForRowAtIndexPath(*page.table, NSIndexPath::indexPathForRow(row, section));
        return cell->textLabel()->text();
    }

    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(LegacyArticlePageTest, ThePushedArticleShowsHeaderBodyAndTable)
{
    // Guards the page's road from a push payload: the id asked for, the header's texts, the badge,
    // the body at 16px with linked pictures, three of five related rows, two of three hot comments
    // with "查看更多".
    auto page = open({{"newsDictionary", {{"newsid", 300}, {"articletype", 2}}}});
    // The payload's type 2 is stored as the text "0", so the page treats it as a plain article.
    EXPECT_EQ(page->dataDictionary["articletype"], "0");
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.news.detial").at(0)), (Json{{"newsid", "300"}}));
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.discuss.list").at(0)),
              (Json{{"newsid", "300"}, {"ishot", "1"}, {"pageIndex", "1"}}));
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.ad.list").at(0)), (Json{{"adtype", "detailsleft"}}));
    EXPECT_EQ(page->titleLabel->text(), "老城河堤路改造完工");
    EXPECT_EQ(page->sourceLabel->text(), "来源：塔恩威克晚报");
    // The header drops the year, the seconds and the leading zeros of month, day and hour:
    // 2026-08-03 09:05:00 becomes 8-3 9:05.
    EXPECT_EQ(page->timeLabel->text(), "8-3 9:05");
    EXPECT_EQ(page->replyView->markLabel->text(), "5");
    EXPECT_NE(page->newsWebView->loadedHTML().find("*{font-size:16px; }"), std::string::npos);
    // Each picture is wrapped in a link to its own address, so a tap on it arrives as a navigation
    // the page can intercept.
    EXPECT_NE(page->newsWebView->loadedHTML().find("<a href=\"http://p.test/a.jpg\"><img"), std::string::npos);
    EXPECT_EQ(page->imgArr, (std::vector<std::string>{"http://p.test/a.jpg", "http://p.test/b.jpg"}));
    ASSERT_TRUE(page->table);
    EXPECT_FALSE(page->likeButton->hidden());
    EXPECT_EQ(page->numberOfRowsInSection(*page->table, 0), 3);
    // Three comments came back but the third row is the "查看更多" one, so the count is two comments
    // plus that row.
    EXPECT_EQ(page->numberOfRowsInSection(*page->table, 1), 3);
    // The ad section has no row because the scripted ad list is empty.
    EXPECT_EQ(page->numberOfRowsInSection(*page->table, 2), 0);
    EXPECT_EQ(cellText(*page, 1, 2), "查看更多");
    EXPECT_EQ(*page->heightForHeaderInSection(*page->table, 0), 30);
}

TEST_F(LegacyArticlePageTest, ARouterRecordAsksByIdAndAFailedDetailOffersAReload)
{
    // Guards the router's record ("id" alone) and the reload view after a failed detail.
    transport().once("", "get.news.detial", Reply::failure(HttpError::NotConnectedToInternet));
    auto page = open({{"dataDictionary", {{"type", "newsdetail"}, {"id", 300}}}});
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.news.detial").at(0))["newsid"], "300");
    ASSERT_TRUE(page->reloader);
    EXPECT_EQ(page->reloader->lb()->text(), "网络不太顺畅喔~");
    page->reloader->reloadButtonClicked();
    pump();
    // One failed request and one from the reload button; a third would mean the page had also
    // retried by itself.
    EXPECT_EQ(transport().requestsNamed("get.news.detial").size(), 2u);
    EXPECT_EQ(page->titleLabel->text(), "老城河堤路改造完工");
}

TEST_F(LegacyArticlePageTest, OneLikePerPageWithTheServersAnswer)
{
    // Guards the like: state 1 adds one, state 0 shows its message and keeps the count, a failure
    // says "数据请求失败"; a second tap sends nothing.
    struct Case {
        Reply reply;
        std::string label, toast;
    };
    const std::vector<Case> cases{
        {Reply::json(envelope(Json::array({{{"state", 1}, {"msg", "点赞成功"}}}))), "13", "点赞成功"},
        {Reply::json(envelope(Json::array({{{"state", 0}, {"msg", "您已经赞过了"}}}))), "12", "您已经赞过了"},
        {Reply::failure(HttpError::TimedOut), "12", "数据请求失败"},
    };
    for (const auto& c : cases) {
        // Toasts from the previous case would otherwise satisfy this case's check.
        resetToasts();
        transport().once("", "set.news.support", c.reply);
        // A fresh page for each case, because the limit of one like is kept per page and a reused
        // page would send nothing.
        auto page = open({{"newsDictionary", {{"newsid", 300}}}});
        // The transport's record keeps growing over the loop, so the test compares with the count
        // before the tap instead of a fixed number.
        const auto before = transport().requestsNamed("set.news.support").size();
        page->dianZan();
        pump();
        // Sent after the first answer has arrived, so the limit must hold even after a refusal or
        // a failure, not just while the request is under way.
        page->dianZan();
        pump();
        EXPECT_EQ(transport().requestsNamed("set.news.support").size(), before + 1);
        // No one is signed in, so the user id goes out as "0".
        EXPECT_EQ(paramsOf(transport().requestsNamed("set.news.support").back()),
                  (Json{{"newsid", "300"}, {"userid", "0"}}));
        EXPECT_EQ(page->likeLabel->text(), c.label);
        EXPECT_TRUE(toastShown(c.toast)) << c.toast;
        navigation->popViewControllerAnimated(false);
        pump();
    }
}

TEST_F(LegacyArticlePageTest, FavouritesAddOnlyWhenAcceptedAndRemovalReturnsToTheList)
{
    // Guards the favourite: a guest goes to login; an accepted add marks the button, a refused one
    // shows its message unmarked; a removal from the favourites list posts "shanchu" and returns.
    auto guestPage = open({{"dataDictionary", {{"type", "newsdetail"}, {"id", 300}}}});
    // With no member stored the tap must lead to login and leave the favourite alone.
    guestPage->markThisGambit();
    pump();
    ASSERT_TRUE(top());
    EXPECT_EQ(top()->className, "LoginViewController");
    navigation->popToRootViewControllerAnimated(false);
    pump();

    signIn();
    // The refusal is scripted for one request, and the same page then tries again with an
    // accepting reply, so a refusal must not block the button.
    transport().once("", "set.member.collection", Reply::json(envelope(Json::array({{{"state", 0}, {"msg", "收藏失败"}}}))));
    auto page = open({{"dataDictionary", {{"type", "newsdetail"}, {"id", 300}}}});
    page->markThisGambit();
    pump();
    EXPECT_FALSE(page->replyView->markButton->selected());
    // The router's record holds just "id", and it is sent as the number 300, not as text.
    EXPECT_EQ(paramsOf(transport().requestsNamed("set.member.collection").back())["connectid"], 300);
    transport().once("", "set.member.collection", Reply::json(envelope(Json::array({{{"state", 1}, {"msg", "收藏成功"}}}))));
    page->markThisGambit();
    pump();
    EXPECT_TRUE(page->replyView->markButton->selected());
    navigation->popToRootViewControllerAnimated(false);
    pump();

    // The favourites list has to lie under the article: the removal is expected to go back to it,
    // and the last check compares the very same page object.
    auto list = ScreenRegistry::make("CollectionViewController");
    navigation->pushViewController(list, false);
    // The detail now says iscollection 1, so the button is already marked when the page opens and
    // the next tap removes instead of adding.
    transport().on("", "get.news.detial", Reply::json(legacyArticle({{"iscollection", 1}})));
    transport().once("", "set.delete.collection", Reply::json(envelope(Json::array({{{"state", 1}, {"msg", "取消收藏成功"}}}))));
    // newsid and newsId differ on purpose; the removal must send 301, the favourite's own key,
    // while 300 would show that the wrong one was read.
    auto kept = open({{"newsDictionary", {{"newsid", 300}, {"newsId", 301}}}});
    ASSERT_TRUE(kept->replyView->markButton->selected());
    int posted = 0;
    // The closure counts into a local by reference, so the observer is removed again below, before
    // that local goes out of scope.
    auto token = NSNotificationCenter::defaultCenter().addObserverForName("shanchu", nullptr,
                                                                          [&](const NSNotification&) { ++posted; });
    kept->markThisGambit();
    pump();
    NSNotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(paramsOf(transport().requestsNamed("set.delete.collection").back()),
              (Json{{"userid", "7"}, {"connecttype", "1"}, {"connectid", 301}}));
    // Exactly one notification: a list that listens would otherwise refresh twice for a single
    // removal.
    EXPECT_EQ(posted, 1);
    EXPECT_FALSE(kept->replyView->markButton->selected());
    EXPECT_EQ(navigation->topViewController(), list);
}

TEST_F(LegacyArticlePageTest, CommentsPostedRaiseTheBadgeAndRowsOpenTheirPages)
{
    // Guards the comment screen's count (5 + 2 = 7), a related row opening another older page with
    // its own id, and the links of the body: a picture, an HTTP address, a mail address.
    auto page = open({{"newsDictionary", {{"newsid", 300}}}});
    page->showComment();
    pump();
    auto comments = std::dynamic_pointer_cast<TQCommentViewController>(navigation->topViewController());
    ASSERT_TRUE(comments);
    // Calls the comment screen's callback by hand, as if two comments had been posted there. The
    // page adds them to the count it shows, 5 + 2, without asking the server again.
    comments->block(2);
    EXPECT_EQ(page->replyView->markLabel->text(), "7");
    navigation->popViewControllerAnimated(false);
    pump();

    // Section 0 is the related news; row 1 has id 401, so the new page's detail request must ask
    // for 401 and not repeat 300.
    page->didSelectRowAtIndexPath(*page->table, NSIndexPath::indexPathForRow(1, 0));
    pump();
    auto related = std::dynamic_pointer_cast<NVRNewsDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(related);
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.news.detial").back())["newsid"], "401");
    navigation->popViewControllerAnimated(false);
    pump();

    // Hands a tapped link to the page's web view delegate. False means that the web view must not
    // load it; what the page does instead is checked after each call.
    auto link = [&](const std::string& address) {
        return page->shouldStartLoadWithRequest(*page->newsWebView, *NSURLRequest::requestWithString(address),
                                                UIWebViewNavigationTypeLinkClicked);
    };
    EXPECT_FALSE(link("http://p.test/b.jpg"));
    auto browser = std::dynamic_pointer_cast<PhotoBrowser>(navigation->topViewController());
    ASSERT_TRUE(browser);
    // b.jpg is the second picture of the body, so the browser opens at index 1 of 2 and can still
    // page back to the first.
    EXPECT_EQ(browser->currentIndex(), 1u);
    EXPECT_EQ(browser->numberOfPhotos(), 2u);
    navigation->popViewControllerAnimated(false);
    pump();
    // The upper-case scheme shows that the match ignores case, and the address is passed on
    // exactly as written.
    EXPECT_FALSE(link("HTTP://ads.test/x"));
    ASSERT_TRUE(top());
    EXPECT_EQ(top()->className, "KWAdViewController");
    EXPECT_EQ(top()->arguments["URL"], "HTTP://ads.test/x");
    navigation->popViewControllerAnimated(false);
    pump();
    // Neither a picture nor a web address: the load is refused and no screen is pushed, so the
    // article stays on top.
    EXPECT_FALSE(link("mailto:desk@paper.test"));
    EXPECT_EQ(navigation->topViewController(), page);
}

TEST_F(LegacyArticlePageTest, NothingInTheBodyNavigatesItAway)
{
    // Guards every navigation of the body, whoever starts it: a script in the server's HTML set
    // the location and replaced the article with an outside page, with no tap. Scripts and a sent
    // form leave the article where it is and open nothing.
    struct Case {
        const char* body;
        const char* clicked;  // the element a member taps, if any
    };
    // Three ways to leave without a link tap: a script that runs at once, one that waits half a
    // second, and a form sent by its button.
    const Case cases[] = {
        {"<script>location = 'http://outside.example/a';</script>", nullptr},
        {"<script>setTimeout(function () { document.location.href = 'https://outside.example/b'; }, 500);</script>", nullptr},
        {"<form action='http://outside.example/f'><input type='submit' id='go'></form>", "go"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        transport().on("", "get.news.detial", Reply::json(legacyArticle({{"bodys", std::string("<p>步道今起开放。</p>") + c.body}})));
        // The record is emptied so that the address check at the end sees just the requests of
        // this case.
        transport().clearRecord();
        auto page = open({{"newsDictionary", {{"newsid", 300}}}});
        if (c.clicked) {
            ASSERT_TRUE(page->newsWebView->document());
            // The form needs a real click on its button to be sent; the two scripts start by
            // themselves.
            page->newsWebView->clickElement(page->newsWebView->document()->elementById(c.clicked));
        }
        pump();
        // One second is longer than the 500 ms timer of the second case. Without it the delayed
        // script would not have run and the case would prove nothing.
        advance(1);
        pump();
        ASSERT_TRUE(page->newsWebView->request());
        // The article is loaded from a string with about:blank as its address, so any other
        // address here means that the body was replaced.
        EXPECT_EQ(page->newsWebView->request()->URL().absoluteString(), "about:blank");
        EXPECT_NE(page->newsWebView->loadedHTML().find("步道今起开放。"), std::string::npos);
        EXPECT_EQ(navigation->topViewController(), page);
        for (const auto& address : transport().requestedURLs()) EXPECT_EQ(address.find("outside.example"), std::string::npos);
        navigation->popToRootViewControllerAnimated(false);
        pump();
    }
}

TEST_F(LegacyArticlePageTest, TheShareSheetAddressNeverCarriesTheToken)
{
    // Guards the share sheet's address: the detail's "url" as it came, for a guest and a member
    // (the member's token went with it to whatever address the server gave).
    for (const bool member : {false, true}) {
        if (member) signIn();
        auto page = open({{"newsDictionary", {{"newsid", 300}}}});
        page->showShareView();
        ASSERT_TRUE(page->shareView);
        EXPECT_EQ(page->shareView->URL, "http://m.test/news/300.html") << member;
        // The sheet is taken away by hand so that it does not stay on screen when the next round
        // opens its own page.
        page->shareView->removeFromSuperview();
        navigation->popToRootViewControllerAnimated(false);
        pump();
    }
}

TEST_F(LegacyArticlePageTest, TheAdRowOpensItsPageOrRouterTarget)
{
    // Guards the ad row: "isshowhead" 1 the member page with bar, 0 the ad web page, a router
    // text the goods detail; the row is 141 high on a 568-point screen.
    struct Case {
        Json ad;
        std::string className;
    };
    // The third ad's url is not an address but a router record, and it must win although
    // isshowhead is 0, which sends a plain address to the ad web page.
    const std::vector<Case> cases{
        {{{"url", "http://ads.test/1"}, {"isshowhead", 1}, {"pname", "购物节"}}, "RQWebView"},
        {{{"url", "http://ads.test/2"}, {"isshowhead", 0}, {"pname", "博览会"}}, "KWAdViewController"},
        {{{"url", R"({"type":"goodsdetail","id":700})"}, {"isshowhead", 0}, {"pname", "月饼"}}, "GoodsDetailViewController"},
    };
    for (const auto& c : cases) {
        transport().once("", "get.ad.list", Reply::json(envelope(Json::array({c.ad}))));
        auto page = open({{"newsDictionary", {{"newsid", 300}}}});
        ASSERT_EQ(page->numberOfRowsInSection(*page->table, 2), 1);
        EXPECT_EQ(*page->heightForRowAtIndexPath(*page->table, NSIndexPath::indexPathForRow(0, 2)), 141);
        // The cell is built before the tap, as a real table would do it; a row must have been
        // shown before it can be selected.
        page->cellForRowAtIndexPath(*page->table, NSIndexPath::indexPathForRow(0, 2));
        page->didSelectRowAtIndexPath(*page->table, NSIndexPath::indexPathForRow(0, 2));
        pump();
        ASSERT_TRUE(top());
        EXPECT_EQ(top()->className, c.className);
        if (c.className == "RQWebView") {
            // The member page gets the flag that shows its bar and the address under "OutUrl". The
            // pname is not passed on.
            EXPECT_EQ(top()->arguments, (Json{{"type", true}, {"OutUrl", "http://ads.test/1"}}));
        }
        navigation->popToRootViewControllerAnimated(false);
        pump();
    }
}

TEST_F(LegacyArticlePageTest, APinchResizesTheBodyAndStoresTheWord)
{
    // Guards the pinch on the page: from 16 at 1.25 the body renders at 19px and "大" is stored.
    auto page = open({{"newsDictionary", {{"newsid", 300}}}});
    // The start of the gesture fixes the size that later scales count from, so it has to come
    // before the change. 1.25 is one full step of 0.2, hence 16 + 3 = 19.
    page->changeFontSize(UIGestureRecognizerStateBegan, 1.0);
    page->changeFontSize(UIGestureRecognizerStateChanged, 1.25);
    pump();
    EXPECT_EQ(page->fontSize, 19);
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey("font_type"), "大");
    EXPECT_NE(page->newsWebView->loadedHTML().find("*{font-size:19px; }"), std::string::npos);
    NSUserDefaults::standardUserDefaults().setObject("超大", "font_type");
    // Another page may change the stored word meanwhile, so the page reads it again on appearing:
    // "超大" gives 20 in place of 19.
    page->viewWillAppear(false);
    EXPECT_EQ(page->fontSize, 20);
}

TEST_F(LegacyArticlePageTest, AVideoArticleShowsItsPictureAndPlaysFullScreen)
{
    // Guards the video article: "get.video.detial" with the connect id, the picture under the
    // header, the play icon presenting the movie player, which leaves when its clip is stopped.
    transport().on("", "get.news.detial", Reply::json(legacyArticle({{"articletype", 9}, {"connectid", 55}})));
    transport().on("", "get.video.detial",
                   Reply::json(envelope(Json::array({{{"thumbnail", "http://p.test/v.jpg"}, {"videourl", "http://p.test/v.mp4"}}}))));
    auto page = open({{"newsDictionary", {{"newsid", 300}}}});
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.video.detial").at(0)), (Json{{"videoid", "55"}}));
    ASSERT_TRUE(page->videoImageView);
    EXPECT_EQ(page->videoImageView->frame().origin.y, CGRectGetMaxY(page->headerView->frame()) + 10);
    // The body starts 220 below the height of the header, which leaves room for the picture that
    // begins 10 under it.
    EXPECT_EQ(page->newsWebView->frame().origin.y, page->headerView->frame().size.height + 220);
    page->playButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    // The player may be presented by the page or by the navigation controller around it, so both
    // are asked.
    auto presented = [&] {
        return page->presentedViewController() ? page->presentedViewController() : navigation->presentedViewController();
    };
    auto player = std::dynamic_pointer_cast<MPMoviePlayerViewController>(presented());
    ASSERT_TRUE(player);
    EXPECT_EQ(player->moviePlayer()->contentURL(), "http://p.test/v.mp4");
    player->done();
    pump();
    // Gives the dismissal time to end; until then the player may still count as presented.
    advance(1);
    EXPECT_FALSE(presented());
}

TEST_F(LegacyArticlePageTest, TheRelatedRowAndTheSelfContainedBlock)
{
    // Guards the related row's keys ("tlilte" over "newstitle", "notes" without "source", the
    // time from "updatetime") and the block's comment rows: 0, 1, 2, then two and "查看更多".
    auto cell = UITableViewCell::withStyle<LinkNewsCell>(UITableViewCellStyleDefault, "news");
    // Both title keys and both time keys are given so that the preferred one shows. With no
    // "source" in the record the line falls back to "notes".
    cell->refershCell({{"newstitle", "旧题"}, {"tlilte", "新题"}, {"notes", "摘要"}, {"releasetime", "1"}, {"updatetime", "2"}});
    EXPECT_EQ(cell->titleLab->text(), "新题");
    EXPECT_EQ(cell->sourceLab->text(), "摘要");
    EXPECT_EQ(cell->timeLab->text(), "2");
    // The time is filled in yet not shown, so a test of its text alone would miss the row's real
    // look.
    EXPECT_TRUE(cell->timeLab->hidden());
    EXPECT_EQ(cell->sourceLab->frame().origin.y, 35);

    auto block = UIView::make<TQLinkNewsView>(CGRectMake(0, 0, 320, 400));
    EXPECT_EQ(block->linkTable->tableHeaderView(), block->headShareView);
    EXPECT_EQ(*block->heightForHeaderInSection(*block->linkTable, 0), 0);
    // The row count is the smaller of count and 3: 0, 1, 2, 3, 3. At three and more the last row
    // is the "查看更多" one.
    for (int count : {0, 1, 2, 3, 5}) {
        block->commentArray = rows(count, "commentid");
        EXPECT_EQ(block->numberOfRowsInSection(*block->linkTable, 1), std::min(count, 3)) << count;
    }
    // Relies on the loop having left five comments in the block, so row 2 is the row for more, not
    // a comment.
    auto more = block->cellForRowAtIndexPath(*block->linkTable, NSIndexPath::indexPathForRow(2, 1));
    EXPECT_EQ(more->textLabel()->text(), "查看更多");
    std::optional<NSIndexPath> tapped;
    // The block opens nothing itself; it hands the tapped index path to its owner through this
    // callback.
    block->block = [&](const NSIndexPath& indexPath) { tapped = indexPath; };
    block->didSelectRowAtIndexPath(*block->linkTable, NSIndexPath::indexPathForRow(2, 1));
    ASSERT_TRUE(tapped);
    EXPECT_EQ(tapped->row, 2);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
