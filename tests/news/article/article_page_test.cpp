#include <gtest/gtest.h>

#include "news/article/dovuza_default.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/layer.hpp"
#include "platform/vendor/share_kit.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/screen.hpp"
#include "tests/news/article/article_fixture.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using namespace article_page;

class ArticlePageTest : public ArticleFixture {
protected:
    std::shared_ptr<UIButton> rightButton(const DOVuzaDetailViewController& page, std::size_t index)
    {
        return std::dynamic_pointer_cast<UIButton>(page.rightViews().at(index));
    }
};

TEST(ArticleDocument, TheBodyIsWrappedByteForByteAtTheGivenSize)
{
    // Guards the document the body view loads: fixed style, size style with its trailing blank,
    // and the body as it came.
    EXPECT_EQ(news::articleDocument("<p>正文</p>", 18),
              "<html><head><style type=\"text/css\">img{max-width:100%;height:auto;} body{background-color: white;"
              "margin-right:16px;margin-left:16px;}</style><style type=\"text/css\">*{font-size:18px; } </style>"
              "</head><body><p>正文</p></body></html>");
}

TEST_F(ArticlePageTest, TheStartingSizeFollowsTheScreenAndTheStoredChoice)
{
    // Guards the size table and the first-run default: a Plus screen starts at 20, others at 18,
    // both stored with index 1; a stored 16 at index 0 is used unchanged and not overwritten.
    struct Case {
        std::optional<CGSize> modePixels;
        std::int64_t storedSize, storedIndex;
        std::int64_t size, index;
    };
    const Case cases[] = {
        {CGSize{1242, 2208}, 0, 0, 20, 1},
        {CGSize{1125, 2001}, 0, 0, 20, 1},
        {CGSize{640, 1136}, 0, 0, 18, 1},
        {std::nullopt, 0, 0, 18, 1},
        {CGSize{1242, 2208}, 16, 0, 16, 0},
    };
    for (const auto& c : cases) {
        auto profile = UIScreen::profile();
        profile.modePixels = c.modePixels;
        UIScreen::setProfile(profile);
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.removeObjectForKey("fontSize");
        defaults.removeObjectForKey("fontSizeIndex");
        if (c.storedSize) DOVuzaDefault::newsFontSize(c.storedSize);
        if (c.storedIndex) DOVuzaDefault::newsFontSizeIndex(c.storedIndex);
        const auto font = news::articleStartFont();
        EXPECT_EQ(font.size, c.size);
        EXPECT_EQ(font.index, c.index);
        EXPECT_EQ(DOVuzaDefault::newsFontSize(), c.size);
        EXPECT_EQ(DOVuzaDefault::newsFontSizeIndex(), c.index);
    }
}

TEST_F(ArticlePageTest, TheArticleShowsItsHeaderAndBodyAndAPanelChoiceRendersAgain)
{
    // Guards the page's road: the record fills the header, the body loads at the stored size, and
    // a choice in the reading settings panel on a Plus screen stores 22 and renders at 22px.
    auto profile = UIScreen::profile();
    profile.modePixels = CGSize{1242, 2208};
    UIScreen::setProfile(profile);
    transport().on("", "get.news.detial", Reply::json(article("<p>一荤两素只要十二元。</p>")));
    auto page = openArticle();

    EXPECT_EQ(sentParams("get.news.detial").at(0)["newsid"], 5);
    EXPECT_EQ(page->headerView->lblTitle()->text(), "社区食堂开到家门口");
    EXPECT_EQ(page->headerView->lblSource()->text(), "塔恩威克晚报");
    EXPECT_FALSE(page->headerView->hidden());
    EXPECT_EQ(page->newsWebView->loadedHTML(), news::articleDocument("<p>一荤两素只要十二元。</p>", 20));
    EXPECT_FALSE(page->loadingView);
    EXPECT_FALSE(page->reloader);

    page->navgationBarPlusDidClicked(rightButton(*page, 1), QJNavgationBarProtocol::SideRight, 1);
    ASSERT_TRUE(page->fontView);
    EXPECT_EQ(page->fontView->currentIndex(), 1);
    EXPECT_TRUE(page->fontView->itemButtons[1]->selected());
    page->fontView->btnItemClicked(page->fontView->itemButtons[2]);
    pump();
    EXPECT_EQ(DOVuzaDefault::newsFontSize(), 22);
    EXPECT_EQ(DOVuzaDefault::newsFontSizeIndex(), 2);
    EXPECT_NE(page->newsWebView->loadedHTML().find("*{font-size:22px; } "), std::string::npos);
}

TEST_F(ArticlePageTest, NoArticleOrAnEmptyBodyShowsTheReloadViewAndReloadAsksAgain)
{
    // Guards the failure path: a failed call, an empty reply and a record without a body all show
    // the kit's reload view instead of a blank page; "重新加载" asks again and shows the article.
    const Reply failures[] = {Reply::failure(HttpError::TimedOut), Reply::json(envelope(Json::array())),
                              Reply::json(article(""))};
    for (const auto& failure : failures) {
        transport().once("", "get.news.detial", failure);
        auto page = openArticle();
        ASSERT_TRUE(page->reloader);
        EXPECT_TRUE(page->reloader->superview());
        EXPECT_FALSE(page->loadingView);
        EXPECT_TRUE(page->headerView->hidden());

        transport().once("", "get.news.detial", Reply::json(article("<p>正文</p>")));
        page->reloader->reloadButtonClicked();
        pump();
        EXPECT_FALSE(page->reloader);
        EXPECT_EQ(page->headerView->lblTitle()->text(), "社区食堂开到家门口");
    }
}

TEST_F(ArticlePageTest, FavouriteFollowsTheServersStateAndSaysSo)
{
    // Guards the toggle: state 1 selects, 2 unselects, another state shows the reply's message and
    // a failed call says "收藏出错啦", each leaving the button as the server last said.
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(Json{{"userid", "7"}, {"Nolvet", "老陈"}, {"userName", "chen"}}, "infoDic");
    defaults.setBool(true, "isLogin");
    transport().on("", "get.news.detial", Reply::json(article("<p>正文</p>")));
    auto page = openArticle();
    auto favourite = rightButton(*page, 2);
    struct Case {
        Reply reply;
        bool selected;
        const char* toast;
    };
    auto answer = [](int state, const char* msg) {
        return Reply::json(envelope(Json::array({{{"userid", "7"}, {"state", state}, {"msg", msg}}})));
    };
    const Case cases[] = {
        {answer(1, ""), true, "收藏成功"},
        {answer(3, "操作太频繁"), true, "操作太频繁"},
        {answer(2, ""), false, "已取消收藏"},
        {Reply::failure(HttpError::TimedOut), false, "收藏出错啦"},
    };
    for (const auto& c : cases) {
        transport().once("", "set.member.collection", c.reply);
        page->navgationBarPlusDidClicked(favourite, QJNavgationBarProtocol::SideRight, 2);
        pump();
        EXPECT_EQ(favourite->selected(), c.selected) << c.toast;
        EXPECT_TRUE(toastShown(c.toast)) << c.toast;
    }
    const auto sent = sentParams("set.member.collection");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0]["connectid"], 5);
    EXPECT_EQ(sent[0]["ShareCollectType"], 2);
}

TEST_F(ArticlePageTest, ALikeCountsOnlyWhenTheServerTakesIt)
{
    // Guards the like button: an accepted like turns "41" into "42" and stays; a refused one and a
    // failed call unselect it again, the failure saying "  点赞出错啦  ".
    struct Case {
        Reply reply;
        bool selected;
        const char* title;
        const char* toast;
    };
    auto answer = [](int state, const char* msg) {
        return Reply::json(envelope(Json::array({{{"userid", ""}, {"state", state}, {"msg", msg}}})));
    };
    const Case cases[] = {
        {answer(1, "点赞成功"), true, "42", "点赞成功"},
        {answer(0, "已经赞过啦"), false, "41", "已经赞过啦"},
        {Reply::failure(HttpError::TimedOut), false, "41", "  点赞出错啦  "},
    };
    for (const auto& c : cases) {
        transport().on("", "get.news.detial", Reply::json(article("<p>正文</p>")));
        auto page = openArticle();
        ASSERT_FALSE(page->btnSupport->hidden());
        EXPECT_EQ(page->btnSupport->title(), "41");
        EXPECT_GT(page->btnSupport->frame().origin.y, CGRectGetMaxY(page->newsWebView->frame()));
        transport().once("", "set.news.support", c.reply);
        page->btnSupport->sendActionsForControlEvents(UIControlEventTouchUpInside);
        EXPECT_TRUE(page->btnSupport->selected());
        pump();
        EXPECT_EQ(page->btnSupport->selected(), c.selected) << c.toast;
        EXPECT_EQ(page->btnSupport->title(), c.title) << c.toast;
        EXPECT_TRUE(toastShown(c.toast)) << c.toast;
    }
    EXPECT_EQ(sentParams("set.news.support").at(0)["newsid"], 5);
}

TEST_F(ArticlePageTest, TheCommentBarCountsCommentsOrSaysTheyAreClosed)
{
    // Guards the bottom bar: the article's comment count on the mark, whose tap opens the comment
    // list of this article; an article closed to comments gets the closed bar instead.
    std::vector<Json> opened;
    ScreenRegistry::registerScreen("DOVuzaCommentViewController", [&opened](const Json& arguments) {
        opened.push_back(arguments);
        return UIViewController::make<UIViewController>();
    });
    Json open = article("<p>正文</p>");
    open["data"][0]["plnum"] = 15;
    transport().once("", "get.news.detial", Reply::json(open));
    auto page = openArticle();
    EXPECT_EQ(page->backBar->barStyle, 0);
    EXPECT_EQ(page->backBar->commentNumber(), 15);
    page->backBar->btnClicked(page->backBar->btnCommentMark());
    pump();
    EXPECT_EQ(opened, std::vector<Json>{Json({{"newsId", 5}})});

    Json closed = article("<p>正文</p>");
    closed["data"][0]["setcomment"] = 0;
    transport().once("", "get.news.detial", Reply::json(closed));
    auto other = openArticle();
    EXPECT_EQ(other->backBar->barStyle, 2);
    EXPECT_TRUE(other->backBar->superview());
    EXPECT_FALSE(other->backBar->lblDisable()->hidden());
}

TEST_F(ArticlePageTest, TheSharePanelCarriesTheMembersIdAndASuccessIsReportedWithItsGold)
{
    // Guards the bar's share: the panel's address ends with the member's id (0 for a guest with no
    // record), and a finished share closes it, reports the share and shows the granted gold, or
    // "分享成功" when the reply grants none.
    auto goldTitles = [&] {
        std::vector<std::string> titles;
        for (const auto& view : window->subviews())
            if (auto gold = std::dynamic_pointer_cast<QJGlodAlert>(view))
                if (auto label = gold->lblTitle.lock()) titles.push_back(label->text());
        return titles;
    };
    Json record = article("<p>正文</p>");
    record["data"][0]["url"] = "http://m.test/news/5.html";
    transport().on("", "get.news.detial", Reply::json(record));
    auto page = openArticle();
    page->navgationBarPlusDidClicked(rightButton(*page, 0), QJNavgationBarProtocol::SideRight, 0);
    ASSERT_TRUE(page->sharePop);
    EXPECT_EQ(page->sharePop->url, "http://m.test/news/5.html?userid=0");
    EXPECT_EQ(page->sharePop->shareTitle, "社区食堂开到家门口");
    auto panel = page->sharePop;

    transport().once("", "set.member.collection",
                     Reply::json(envelope(Json::array({{{"userid", ""}, {"state", 1}, {"gift", "+5 金币"}}}))));
    page->shareOver();
    pump();
    loop().advance(0.3);
    EXPECT_FALSE(panel->superview());
    EXPECT_EQ(sentParams("set.member.collection").at(0)["ShareCollectType"], 1);
    EXPECT_EQ(goldTitles(), std::vector<std::string>{"+5 金币"});

    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(Json{{"userid", "58"}, {"Nolvet", "老陈"}, {"userName", "chen"}}, "infoDic");
    defaults.setBool(true, "isLogin");
    page->navgationBarPlusDidClicked(rightButton(*page, 0), QJNavgationBarProtocol::SideRight, 0);
    EXPECT_EQ(page->sharePop->url, "http://m.test/news/5.html?userid=58");
    transport().once("", "set.member.collection", Reply::json(envelope(Json::array({{{"userid", "58"}, {"state", 1}}}))));
    page->shareOver();
    pump();
    EXPECT_EQ(goldTitles().back(), "分享成功");
}

TEST_F(ArticlePageTest, TheSharesCarryTheThumbnailAndTheRowDescribesTheArticleByItsTitle)
{
    // Guards what reaches the share kit: the bar's panel and the row under the article both share
    // the article's thumbnail; the panel's text is the summary, the row's text (WeChat's and QQ's
    // description) the title, as its title too, with the bare address.
    ShareStandIn::reset();
    transport().onURL("http://img.test/thumb.png",
                      Reply::text(UIImagePNGRepresentation(UIImage::imageWithCGImage(CGImage::create(40, 30), 1)),
                                  "image/png"));
    transport().on("", "get.news.detial",
                   Reply::json(envelope(Json::array({articleRecord(
                       "<p>正文</p>", {{"url", "http://m.test/news/5.html"}, {"notes", "一荤两素只要十二元"},
                                       {"breviaryimges", "http://img.test/thumb.png"}})}))));
    auto page = openArticle();
    pump();  // the thumbnail arrives, kept as its file until a share decodes it
    EXPECT_FALSE(page->shareView->image);
    ASSERT_TRUE(page->shareView->picture());
    EXPECT_EQ(page->shareView->picture()->size().width, 40);

    page->shareView->touchIMG(0);  // 微信
    ASSERT_FALSE(ShareStandIn::shares().empty());
    auto row = ShareStandIn::shares().back();
    EXPECT_EQ(row.type, ShareTypeWeixiSession);
    EXPECT_EQ(row.content.title, "社区食堂开到家门口");
    EXPECT_EQ(row.content.description, "社区食堂开到家门口");
    EXPECT_EQ(row.content.url, "http://m.test/news/5.html");
    EXPECT_TRUE(row.content.image);

    page->navgationBarPlusDidClicked(rightButton(*page, 0), QJNavgationBarProtocol::SideRight, 0);
    ASSERT_TRUE(page->sharePop);
    pump();
    ASSERT_TRUE(page->sharePop->picture());
    page->sharePop->touchIMG(1);  // QQ
    ASSERT_EQ(ShareStandIn::shares().size(), 2u);
    auto panel = ShareStandIn::shares().back();
    EXPECT_EQ(panel.type, ShareTypeQQ);
    EXPECT_EQ(panel.content.title, "社区食堂开到家门口");
    EXPECT_EQ(panel.content.description, "一荤两素只要十二元");
    EXPECT_TRUE(panel.content.image);
}

TEST_F(ArticlePageTest, ThePanelsZoomInFromALittleLarger)
{
    // Guards the pop-in of the share and font panels: from alpha 0 at 1.2 times their size to their
    // own size over 0.25 s, with the cover coming up to 0.3.
    transport().on("", "get.news.detial", Reply::json(article("<p>正文</p>")));
    auto page = openArticle();
    for (long index : {0L, 1L}) {
        page->navgationBarPlusDidClicked(rightButton(*page, index), QJNavgationBarProtocol::SideRight, index);
        std::shared_ptr<UIView> panel = index == 0 ? std::shared_ptr<UIView>(page->sharePop) : page->fontView;
        ASSERT_TRUE(panel);
        const auto start = std::get<CATransform3D>(panel->layer()->presentationValueForKeyPath("transform"));
        EXPECT_DOUBLE_EQ(start.m11, 1.2);
        EXPECT_DOUBLE_EQ(start.m22, 1.2);
        EXPECT_NEAR(std::get<double>(panel->layer()->presentationValueForKeyPath("opacity")), 0, 1e-9);
        advance(0.25);
        EXPECT_EQ(std::get<CATransform3D>(panel->layer()->presentationValueForKeyPath("transform")), CATransform3D{});
        EXPECT_DOUBLE_EQ(page->commentCover->alpha(), 0.3);
        page->commentCoverTap();
        advance(0.3);
        EXPECT_FALSE(panel->superview());
    }
}

TEST_F(ArticlePageTest, ComingBackToThePageBringsBackTheDarkStatusBar)
{
    // Guards the status bar: a screen above that turned it light (the album's) leaves it light no
    // more once the article shows again.
    transport().on("", "get.news.detial", Reply::json(article("<p>正文</p>")));
    auto page = openArticle();
    EXPECT_EQ(UIApplication::sharedApplication()->statusBarStyle(), UIStatusBarStyleDefault);
    auto above = UIViewController::make<UIViewController>();
    page->navigationController()->pushViewController(above, false);
    pump();
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleLightContent);
    page->navigationController()->popViewControllerAnimated(false);
    pump();
    EXPECT_EQ(UIApplication::sharedApplication()->statusBarStyle(), UIStatusBarStyleDefault);
}

TEST_F(ArticlePageTest, APoppedPageGoesWithItsBodyViews)
{
    // Guards the memory of a closed article: once popped, nothing holds the page, its body and
    // action pages or what they laid out and decoded.
    transport().on("", "get.news.detial", Reply::json(article("<p>正文</p><p><img src=\"http://img.test/a.jpg\"></p>")));
    news::registerArticleScreens();
    auto nav = UINavigationController::withRootViewController(UIViewController::make<UIViewController>());
    window->setRootViewController(nav);
    std::weak_ptr<DOVuzaDetailViewController> weakPage;
    std::weak_ptr<UIWebView> weakBody, weakActions;
    {
        auto page = std::dynamic_pointer_cast<DOVuzaDetailViewController>(
            ScreenRegistry::make("DOVuzaDetailViewController", {{"newsId", 5}}));
        nav->pushViewController(page, false);
        pump();
        advance(1);
        ASSERT_FALSE(page->newsWebView->loadedHTML().empty());
        weakPage = page;
        weakBody = page->newsWebView;
        weakActions = page->actionWebView;
    }
    nav->popViewControllerAnimated(false);
    pump();
    advance(5);
    EXPECT_TRUE(weakPage.expired());
    EXPECT_TRUE(weakBody.expired());
    EXPECT_TRUE(weakActions.expired());
}

TEST_F(ArticlePageTest, BodyLinksNeverLoadInPlace)
{
    // Guards the body view: the server's HTML may name any address, and none of them may replace
    // the article; loads the page starts itself go on.
    transport().on("", "get.news.detial", Reply::json(article("<p>正文</p>")));
    auto page = openArticle();
    for (const char* address : {"mailto:desk@paper.test", "javascript:alert(1)", "tel:12345", "http://news.test/a.JPG",
                                "HTTP://NEWS.TEST/"}) {
        auto request = NSURLRequest::requestWithString(address);
        ASSERT_TRUE(request) << address;
        EXPECT_FALSE(page->shouldStartLoadWithRequest(*page->newsWebView, *request, UIWebViewNavigationTypeLinkClicked))
            << address;
    }
    auto blank = NSURLRequest::requestWithString("about:blank");
    ASSERT_TRUE(blank);
    EXPECT_TRUE(page->shouldStartLoadWithRequest(*page->newsWebView, *blank, UIWebViewNavigationTypeOther));
}

TEST_F(ArticlePageTest, NothingInTheBodyNavigatesItAway)
{
    // Guards every navigation of the body, whoever starts it: a script in the server's HTML set
    // the location and replaced the article with an outside page, with no tap. Scripts (at once and
    // on a timer), a sent form and a refresh element all leave the article where it is, open
    // nothing and ask the outside host for nothing.
    struct Case {
        const char* body;
        const char* clicked;  // the element a member taps, if any
    };
    const Case cases[] = {
        {"<script>location = 'http://outside.example/a';</script>", nullptr},
        {"<script>window.location.href = 'https://outside.example/b';</script>", nullptr},
        {"<script>document.location.replace('http://outside.example/c');</script>", nullptr},
        {"<script>setTimeout(function () { location.assign('http://outside.example/d'); }, 500);</script>", nullptr},
        {"<script>location.reload();</script>", nullptr},
        {"<iframe id='f'></iframe><script>document.getElementById('f').src = 'http://outside.example/e';</script>", nullptr},
        {"<meta http-equiv='refresh' content='0;url=http://outside.example/m'>", nullptr},
        {"<form action='http://outside.example/f'><input name='q' value='1'><input type='submit' id='go'></form>", "go"},
        {"<form method='post' action='http://outside.example/g'><button id='go'>提交</button></form>", "go"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        transport().on("", "get.news.detial", Reply::json(article(std::string("<p>正文</p>") + c.body)));
        transport().clearRecord();
        auto page = openArticle();
        if (c.clicked) {
            ASSERT_TRUE(page->newsWebView->document());
            page->newsWebView->clickElement(page->newsWebView->document()->elementById(c.clicked));
        }
        pump();
        advance(1);
        pump();
        ASSERT_TRUE(page->newsWebView->request());
        EXPECT_EQ(page->newsWebView->request()->URL().absoluteString(), "about:blank");
        EXPECT_NE(page->newsWebView->loadedHTML().find("<p>正文</p>"), std::string::npos);
        EXPECT_EQ(page->navigationController()->topViewController(), page);
        for (const auto& address : transport().requestedURLs()) EXPECT_EQ(address.find("outside.example"), std::string::npos);
    }
}

TEST_F(ArticlePageTest, ABodyPictureOpensTheBrowserOnAllPicturesInOrder)
{
    // Guards the picture policy: a tap on the second linked picture opens the browser at index 1
    // on all three in body order, without the action button, with a close button that returns to
    // the page (its bar hides the navigation bar); an upper-case ".JPG" link is no body picture.
    // The facade wraps each picture in a link to itself, as the server's bodies need.
    const std::string body = "<p>甲</p><img src=\"http://p.test/1.jpg\"><img src=\"http://p.test/2.png\">"
                             "<img src=\"http://p.test/3.gif\"><a href=\"http://p.test/4.JPG\">大图</a>";
    transport().on("", "get.news.detial", Reply::json(article(body)));
    nw::PhotoBrowser::resetRecords();
    auto page = openArticle();
    EXPECT_EQ(page->imgArray, (std::vector<std::string>{"http://p.test/1.jpg", "http://p.test/2.png", "http://p.test/3.gif"}));
    auto tap = NSURLRequest::requestWithString("http://p.test/2.png");
    ASSERT_TRUE(tap);
    EXPECT_FALSE(page->shouldStartLoadWithRequest(*page->newsWebView, *tap, UIWebViewNavigationTypeLinkClicked));
    pump();
    advance(1);
    auto navigation = page->navigationController();
    auto browser = std::dynamic_pointer_cast<nw::PhotoBrowser>(navigation->topViewController());
    ASSERT_TRUE(browser);
    const auto& opened = nw::PhotoBrowser::openedBrowsers();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].urls, page->imgArray);
    EXPECT_EQ(opened[0].startIndex, 1u);
    EXPECT_FALSE(opened[0].actionButton);

    std::shared_ptr<UIButton> close;
    for (const auto& view : browser->view()->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(view)) close = button;
    ASSERT_TRUE(close);
    close->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    advance(1);
    EXPECT_EQ(navigation->topViewController(), page);

    auto large = NSURLRequest::requestWithString("http://p.test/4.JPG");
    EXPECT_FALSE(page->shouldStartLoadWithRequest(*page->newsWebView, *large, UIWebViewNavigationTypeLinkClicked));
    EXPECT_EQ(nw::PhotoBrowser::openedBrowsers().size(), 1u);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
