#include <gtest/gtest.h>

#include "api/session/member_session.hpp"
#include "app-kit/adpages/ad_page_support.hpp"
#include "app-kit/adpages/kw_ad_view_controller.hpp"
#include "app-kit/adpages/rq_ad_details_vc.hpp"
#include "app-kit/share/share_text.hpp"
#include "app-kit/share/share_view.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/net/cookies.hpp"
#include "platform/net/url_cache.hpp"
#include "platform/ui/progress_hud.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"
#include "tests/app-kit/share/share_test_support.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

constexpr const char* kAdAddress = "http://news.test/ad/1.html?from=list";
constexpr const char* kMallAddress = "http://shop.test/ad/2.html";

std::string html(const std::string& title, const std::string& body = "")
{
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

class AdPagesTest : public ShareTest {
protected:
    void SetUp() override
    {
        ShareTest::SetUp();
        // Every page address answers with the page; API calls are scripted by name.
        transport().setFallback(ScriptedTransport::Reply::text(html("活动专题", "<p>满减</p>"), "text/html"));
    }

    void signInMember()
    {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.setObject(Json{{"userid", "7"}, {"userName", "小雪"}}, "infoDic");
        defaults.setBool(true, "isLogin");
        defaults.setObject("7", "userid");
    }
    std::string tokened(const std::string& address) { return *api::appendMemberToken(address, "7"); }

    template <class Page>
    std::shared_ptr<Page> show(std::shared_ptr<Page> page)
    {
        navigation->pushViewController(page, false);
        pump();
        return page;
    }
    std::string js(UIWebView& webView, const std::string& script) { return runScript(webView, script); }
    // The class name and arguments of the screen on top, "" when the page itself (or the root) is.
    std::pair<std::string, Json> top()
    {
        auto screen = recorded(navigation->topViewController());
        return screen ? std::pair{screen->className, screen->arguments} : std::pair{std::string(), Json()};
    }
    std::string loadedAddress(UIWebView& webView)
    {
        return webView.request() ? webView.request()->URL().absoluteString() : std::string();
    }
};

// ---- the ad page

TEST_F(AdPagesTest, MemberPageCarriesTheTokenAndTheAdReadShowsGoldTwoSecondsLater)
{
    // Guards the member's opening: token on the address, the ad read sent with the stored id, the
    // toast at 2.0 s and not before.
    signInMember();
    transport().on("", "set.adread.add", ScriptedTransport::Reply::json(envelope(Json::array({{{"gift", "5"}}}))));
    auto page = show(KWAdViewController::make(kAdAddress));
    EXPECT_EQ(loadedAddress(*page->webView), tokened(kAdAddress));
    EXPECT_NE(loadedAddress(*page->webView).find("?from=list&uid="), std::string::npos);
    auto reads = transport().requestsNamed("set.adread.add");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(paramsOf(reads[0]), (Json{{"userid", "7"}}));
    advance(1.9);
    EXPECT_FALSE(find<GoldViewAlert>(page->view()));
    advance(0.2);
    auto toast = find<GoldViewAlert>(page->view());
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->infoLab()->text(), "5");
}

TEST_F(AdPagesTest, AdReadRepliesWithoutGoldShowNothing)
{
    // Guards the toast's conditions: no gift, an empty one, a failed envelope or a failed call
    // show nothing.
    signInMember();
    const std::vector<ScriptedTransport::Reply> replies{
        ScriptedTransport::Reply::json(envelope(Json::array({{{"state", 1}}}))),
        ScriptedTransport::Reply::json(envelope(Json::array({{{"gift", ""}}}))),
        ScriptedTransport::Reply::json(envelope(Json::array({{{"gift", nullptr}}}))),
        ScriptedTransport::Reply::json(Json{{"error", "busy"}}),
        ScriptedTransport::Reply::failure(HttpError::NotConnectedToInternet),
    };
    for (const auto& reply : replies) {
        transport().once("", "set.adread.add", reply);
        auto page = show(KWAdViewController::make(kAdAddress));
        advance(3);
        EXPECT_FALSE(find<GoldViewAlert>(page->view()));
        navigation->popViewControllerAnimated(false);
        pump();
    }
}

TEST_F(AdPagesTest, GuestPageHasNoTokenAndReportsNoAdRead)
{
    // Guards the guest's opening: the address as given, no ad-read call.
    auto page = show(KWAdViewController::make(kAdAddress));
    EXPECT_EQ(loadedAddress(*page->webView), kAdAddress);
    EXPECT_TRUE(transport().requestsNamed("set.adread.add").empty());
}

TEST_F(AdPagesTest, OpeningDropsOnlyThePagesOwnCookiesAndCache)
{
    // Guards the narrowed clean-up: the page's host starts logged out, other sites keep their
    // cookies and the shared cache keeps its entries and capacity.
    auto& cookies = NSHTTPCookieStorage::sharedHTTPCookieStorage();
    cookies.setCookie({"session", "a", "news.test", "/"});
    cookies.setCookie({"session", "b", "bbs.test", "/"});
    auto cache = NSURLCache::sharedURLCache();
    const std::size_t capacity = cache->memoryCapacity();
    HttpResponse response;
    response.status = 200;
    response.body = "<p>x</p>";
    cache->storeCachedResponse(kAdAddress, response);
    cache->storeCachedResponse("http://shop.test/index.html", response);

    show(KWAdViewController::make(kAdAddress));
    std::vector<std::string> left;
    for (const auto& cookie : cookies.cookies()) left.push_back(cookie.domain);
    EXPECT_EQ(left, std::vector<std::string>{"bbs.test"});
    EXPECT_FALSE(cache->cachedResponseForURL(kAdAddress));
    EXPECT_TRUE(cache->cachedResponseForURL("http://shop.test/index.html"));
    EXPECT_EQ(cache->memoryCapacity(), capacity);
}

TEST_F(AdPagesTest, AdPageFunctionsForMemberAndGuest)
{
    // Guards the six functions: what each opens, and that "gologin" asks only a guest to log in.
    struct Row {
        const char* call;
        bool member;
        std::string screen;
        Json arguments;
    };
    const std::vector<Row> rows{
        {"gotoanywhere({id: '9'})", false, "GoodsDetailViewController", {{"dataDic", {{"id", "9"}}}}},
        {"gotoanywhere('9')", false, "", nullptr},
        {"ordergoods('[{\"id\": 1}]')", true, "WMVerifyOrderViewController", {{"goodsArr", Json::parse("[{\"id\":1}]")}}},
        {"ordergoods('{bad')", true, "WMVerifyOrderViewController", {{"goodsArr", nullptr}}},
        {"ordergoods(5)", true, "WMVerifyOrderViewController", {{"goodsArr", nullptr}}},
        {"gologin('')", false, "LoginViewController", Json::object()},
        {"gologin('')", true, "", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.call);
        NSUserDefaults::standardUserDefaults().setBool(false, "isLogin");
        if (row.member) signInMember();
        auto page = show(KWAdViewController::make(kAdAddress));
        js(*page->webView, row.call);
        auto [screen, arguments] = top();
        EXPECT_EQ(screen, row.screen);
        if (!row.screen.empty()) {
            EXPECT_EQ(arguments, row.arguments);
        }
        navigation->popToRootViewControllerAnimated(false);
        pump();
    }
}

TEST_F(AdPagesTest, LoginFromThePageReloadsItWithTheToken)
{
    // Guards "gologin": after a login that signs the member in, the page reloads the last link
    // with the token.
    LoginContinuation held;
    LoginScreen::setMaker([&](LoginContinuation continuation) {
        held = std::move(continuation);
        return ScreenRegistry::make("LoginViewController");
    });
    auto page = show(KWAdViewController::make(kAdAddress));
    js(*page->webView, "gologin('')");
    ASSERT_TRUE(held.block);
    signInMember();
    navigation->popViewControllerAnimated(false);
    held.block();
    pump();
    EXPECT_EQ(loadedAddress(*page->webView), tokened(kAdAddress));
}

TEST_F(AdPagesTest, GoBackLeavesTheHouseChannelEvenWithHistory)
{
    // Guards "goback": history first, except on the page titled "Tarnwick 房产频道".
    transport().onURL("http://news.test/ad/house.html",
                      ScriptedTransport::Reply::text(html("Tarnwick 房产频道", "<a id='n' href='/ad/next.html'>n</a>"), "text/html"));
    transport().onURL("http://news.test/ad/next.html",
                      ScriptedTransport::Reply::text(html("Tarnwick 房产频道"), "text/html"));
    transport().onURL("http://news.test/ad/other.html",
                      ScriptedTransport::Reply::text(html("楼盘", "<a id='n' href='/ad/more.html'>n</a>"), "text/html"));
    transport().onURL("http://news.test/ad/more.html", ScriptedTransport::Reply::text(html("楼盘二"), "text/html"));

    auto other = show(KWAdViewController::make("http://news.test/ad/other.html"));
    other->webView->clickElement(other->webView->document()->elementById("n"));
    pump();
    EXPECT_EQ(other->currentURL, "http://news.test/ad/more.html");
    js(*other->webView, "goback('')");
    EXPECT_EQ(loadedAddress(*other->webView), "http://news.test/ad/other.html");
    EXPECT_EQ(navigation->topViewController(), other);
    navigation->popToRootViewControllerAnimated(false);
    pump();

    auto house = show(KWAdViewController::make("http://news.test/ad/house.html"));
    house->webView->clickElement(house->webView->document()->elementById("n"));
    pump();
    ASSERT_TRUE(house->webView->canGoBack());
    js(*house->webView, "goback('')");
    EXPECT_NE(navigation->topViewController(), house);
}

TEST_F(AdPagesTest, BridgeMessageOpensGoodsOrMerchant)
{
    // Guards the older pages' "oc" channel: "goodsdetail" opens the goods, any other type the
    // merchant, each with the whole message.
    auto page = show(KWAdViewController::make(kAdAddress));
    js(*page->webView, "choose.uRequest('goodsdetail', '12')");
    EXPECT_EQ(top(), (std::pair<std::string, Json>{"GoodsDetailViewController", {{"dataDic", {{"type", "goodsdetail"}, {"id", "12"}}}}}));
    navigation->popViewControllerAnimated(false);
    pump();
    js(*page->webView, "uRequest('shop', '3')");
    EXPECT_EQ(top(), (std::pair<std::string, Json>{"SellerDetailViewController", {{"dataDic", {{"type", "shop"}, {"id", "3"}}}}}));
}

TEST_F(AdPagesTest, FingerTapOnAPageLineCallsItsFunction)
{
    // Guards the finger's way into the page: a tap on a line with a click handler runs it, a drag
    // does not.
    transport().onURL("http://news.test/ad/tap.html",
                      ScriptedTransport::Reply::text(
                          html("领券", "<p id='g' style='height: 40px' onclick=\"gotoanywhere({id: '4'})\">去看看</p>"),
                          "text/html"));
    auto page = show(KWAdViewController::make("http://news.test/ad/tap.html"));
    drag(CGPoint{40, 64 + 30}, CGPoint{40, 64 + 90});
    pump();
    EXPECT_EQ(navigation->topViewController(), page);
    tapAt(CGPoint{40, 64 + 30});
    pump();
    EXPECT_EQ(top(), (std::pair<std::string, Json>{"GoodsDetailViewController", {{"dataDic", {{"id", "4"}}}}}));
    navigation->popToRootViewControllerAnimated(false);
    pump();

    // The mall page without bar, once its loading indicator is gone.
    transport().onURL("http://shop.test/ad/tap.html",
                      ScriptedTransport::Reply::text(
                          html("返回", "<p id='g' style='height: 40px' onclick=\"goback('')\">返回</p>"), "text/html"));
    auto mall = show(RQAdDetailsVC::make(0, "http://shop.test/ad/tap.html"));
    advance(1);
    tapAt(CGPoint{20, 20 + 30});
    pump();
    EXPECT_NE(navigation->topViewController(), mall);
}

TEST_F(AdPagesTest, PagesOffTheAllowListReachNothing)
{
    // Guards the decided limit: an outside page shows, but its calls and messages open nothing,
    // and a member's token never goes to it.
    signInMember();
    auto page = show(KWAdViewController::make("http://evil.example/ad.html"));
    EXPECT_EQ(loadedAddress(*page->webView), "http://evil.example/ad.html");
    for (const char* call : {"gologin('')", "gotoanywhere({id: '1'})", "ordergoods('[]')", "share('')",
                             "jsBridge.postNotification('oc', {type: 'goodsdetail', id: '1'})"})
        js(*page->webView, call);
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_FALSE(find<ShareView>(window));

    auto mall = show(RQAdDetailsVC::make(1, "http://evil.example/mall.html"));
    for (const char* call : {"gotoorderpay(1, 'NO.1', 1, 'http://evil.example/x')", "goredpacketlist('')"})
        js(*mall->webView, call);
    EXPECT_EQ(navigation->topViewController(), mall);
}

TEST_F(AdPagesTest, PageShareCarriesTheAddressWithoutTokenAndThePagesPicture)
{
    // Guards the page share: the text names the address as opened (no member token), the link
    // is the page's, the title the page's or the fallback, the picture the page's first.
    signInMember();
    const std::string picture = "http://news.test/pictures/a.png";
    transport().onURL(tokened(kAdAddress), ScriptedTransport::Reply::text(
                                               html("", "<p>x</p><img class='a' src='" + picture + "'><img src='/b.png'>"),
                                               "text/html"));
    auto page = show(KWAdViewController::make(kAdAddress));
    EXPECT_EQ(page->shareImageURL, picture);
    // The bar's share button, tapped as a finger would.
    tapAt(CGPoint{320 - 22, 42});
    pump();
    auto panel = find<ShareView>(window);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->shareString, std::string(kAdAddress) + share::downloadSuffix());
    EXPECT_EQ(panel->title, "来自Tarnwick分分享");
    EXPECT_EQ(panel->URL, kAdAddress);
    EXPECT_EQ(transport().requestedURLs().back(), picture);

    panel->removeFromSuperview();
    js(*page->webView, "urlshare('http://news.test/s', '好物', '限时', '')");
    panel = find<ShareView>(window);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->shareString, "限时" + share::downloadSuffix());
    EXPECT_EQ(panel->title, "好物");
    EXPECT_EQ(panel->URL, "http://news.test/s");
}

TEST(TQHTMLTest, ImageAddressesInDocumentOrder)
{
    // Guards the reader of the page picture: lower-case tags on one line, the first "src" (also
    // in "data-src"), the address between double quotes or else the rest of the tag.
    TQHTML reader;
    reader.setHtml("<p><img src=\"http://a/1.png\"> <IMG src='x'><img data-src='no' src='http://a/2.jpg'/>"
                   "<img alt='none'><img\nsrc='broken'><img src=http://a/3.gif></p>");
    EXPECT_EQ(reader.imageURLs(), (std::vector<std::string>{"http://a/1.png", "='no' src='http://a/2.jpg'/>",
                                                            "=http://a/3.gif>"}));
    reader.setHtml("<p>no pictures</p>");
    EXPECT_TRUE(reader.imageURLs().empty());
}

// ---- the mall ad page

TEST_F(AdPagesTest, MallPageFunctionsForMemberAndGuest)
{
    // Guards the nine functions' table: a member reaches each screen, a guest is sent to login
    // for the member functions and reaches the others.
    struct Row {
        const char* call;
        std::string memberScreen;
        std::string guestScreen;
    };
    const std::vector<Row> rows{
        {"gotoanywhere({id: '3'})", "GoodsDetailViewController", "LoginViewController"},
        {"goredpacketlist('')", "RobRedViewController", "LoginViewController"},
        {"gocouponlist('')", "GetCouponViewController", "LoginViewController"},
        {"ordergoods('[]')", "WMVerifyOrderViewController", "LoginViewController"},
        {"gotoorderpay(1, 'NO.8', 12.5, 'http://shop.test/next.html')", "ZhiFuStyleViewController",
         "ZhiFuStyleViewController"},
        {"gologin('')", "", "LoginViewController"},
        {"gotoanywhere('3')", "", "LoginViewController"},
    };
    for (bool member : {true, false}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.call) + (member ? " member" : " guest"));
            NSUserDefaults::standardUserDefaults().setBool(false, "isLogin");
            if (member) signInMember();
            auto page = show(RQAdDetailsVC::make(1, kMallAddress));
            js(*page->webView, row.call);
            EXPECT_EQ(top().first, member ? row.memberScreen : row.guestScreen);
            navigation->popToRootViewControllerAnimated(false);
            pump();
        }
    }
}

TEST_F(AdPagesTest, OrderPayHandsTwoDecimalsAndTheNextAddress)
{
    // Guards "gotoorderpay": the amount as "12.50" and the handed address used by the next reload.
    signInMember();
    auto page = show(RQAdDetailsVC::make(1, kMallAddress));
    EXPECT_EQ(loadedAddress(*page->webView), tokened(kMallAddress));
    js(*page->webView, "gotoorderpay(1, 'NO.8', 12.5, 'http://shop.test/next.html?o=8')");
    EXPECT_EQ(top(), (std::pair<std::string, Json>{"ZhiFuStyleViewController",
                                                   {{"orderID", "NO.8"}, {"totalPrice", "12.50"}, {"strType", "mallOrder"}}}));
    navigation->popViewControllerAnimated(false);
    pump();
    js(*page->webView, "gologin('')");
    EXPECT_EQ(loadedAddress(*page->webView), tokened("http://shop.test/next.html?o=8"));
}

TEST_F(AdPagesTest, MallPageLayoutBackAndClose)
{
    // Guards the bar flag, "goback" without history and "gocolsed" dismissing the presented mall.
    auto shown = show(RQAdDetailsVC::make(1, kMallAddress));
    EXPECT_FALSE(shown->imgViewBg->hidden());
    EXPECT_EQ(shown->webView->frame(), (CGRect{{0, 64}, {320, 504}}));
    js(*shown->webView, "goback('')");
    EXPECT_NE(navigation->topViewController(), shown);

    auto mallRoot = UIViewController::make();
    auto mall = UINavigationController::withRootViewController(mallRoot);
    navigation->presentViewController(mall, false);
    pump();
    auto bare = RQAdDetailsVC::make(0, kMallAddress);
    mall->pushViewController(bare, false);
    pump();
    EXPECT_TRUE(bare->imgViewBg->hidden());
    EXPECT_EQ(bare->webView->frame(), (CGRect{{0, 20}, {320, 548}}));
    js(*bare->webView, "gocolsed('')");
    advance(1);
    EXPECT_FALSE(navigation->presentedViewController());
}

TEST_F(AdPagesTest, TheBareMallPageOffTheOwnOriginsHasACloseButton)
{
    // Guards the way out of the mall page without its bar: an outside page cannot call "goback" or
    // "gocolsed", so it shows the close button, which pops the page, or closes the mall when the
    // page is the mall's first screen. Own pages and the barred page have none showing.
    auto barred = show(RQAdDetailsVC::make(1, "http://evil.example/mall.html"));
    EXPECT_FALSE(barred->closeButton);
    auto own = show(RQAdDetailsVC::make(0, kMallAddress));
    ASSERT_TRUE(own->closeButton);
    EXPECT_TRUE(own->closeButton->hidden());
    for (const char* address : {"http://evil.example/mall.html", "http://shop.test:8080/ad/2.html"}) {
        SCOPED_TRACE(address);
        auto outside = show(RQAdDetailsVC::make(0, address));
        advance(1);
        ASSERT_TRUE(outside->closeButton);
        EXPECT_FALSE(outside->closeButton->hidden());
        EXPECT_EQ(tapView(outside->closeButton), outside->closeButton);
        pump();
        EXPECT_EQ(navigation->topViewController(), own);
    }

    auto first = RQAdDetailsVC::make(0, "http://evil.example/mall.html");
    auto mall = UINavigationController::withRootViewController(first);
    mall->setNavigationBarHidden(true, false);  // as the tab bar's mall has it
    navigation->presentViewController(mall, false);
    pump();
    advance(1);
    ASSERT_TRUE(first->closeButton);
    EXPECT_FALSE(first->closeButton->hidden());
    EXPECT_EQ(tapView(first->closeButton), first->closeButton);
    advance(1);
    EXPECT_FALSE(navigation->presentedViewController());
}

TEST_F(AdPagesTest, AdPagesLoadOnlyWebAddresses)
{
    // Guards both ad pages against local files and other schemes: nothing loads.
    for (const char* address : {"file:///etc/hostname", "File:/etc/hostname", "ftp://news.test/ad.html"}) {
        SCOPED_TRACE(address);
        auto ad = show(KWAdViewController::make(address));
        EXPECT_FALSE(ad->webView->request());
        EXPECT_EQ(ad->webView->loadedHTML(), "");
        auto mall = show(RQAdDetailsVC::make(0, address));
        EXPECT_FALSE(mall->webView->request());
        EXPECT_EQ(mall->webView->loadedHTML(), "");
        navigation->popToRootViewControllerAnimated(false);
        pump();
    }
}

TEST_F(AdPagesTest, LoadingIndicatorEndsWithTheLoadEvenAFailedOne)
{
    // Guards "加载中": shown while the first load runs, gone when it completes or fails.
    transport().onURL("http://shop.test/slow.html", ScriptedTransport::Reply::text(html("慢"), "text/html"));
    transport().onURL("http://shop.test/down.html", ScriptedTransport::Reply::failure(HttpError::CannotConnectToHost));
    for (const char* address : {"http://shop.test/slow.html", "http://shop.test/down.html"}) {
        SCOPED_TRACE(address);
        auto page = RQAdDetailsVC::make(1, address);
        navigation->pushViewController(page, false);
        page->view();
        ASSERT_TRUE(nw::ProgressHud::HUDForView(page->view()));
        pump();
        advance(1);
        EXPECT_FALSE(nw::ProgressHud::HUDForView(page->view()));
        navigation->popToRootViewControllerAnimated(false);
        pump();
    }
}

TEST_F(AdPagesTest, RegistryOpensBothPagesWithTheirArguments)
{
    // Guards the names the jump manager and the mall open the pages by.
    nw::adpages::registerAdPageScreens();
    auto ad = std::dynamic_pointer_cast<KWAdViewController>(ScreenRegistry::make("KWAdViewController", {{"URL", kAdAddress}}));
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->currentURL, kAdAddress);
    for (const auto& [flag, shown] : std::vector<std::pair<Json, std::int64_t>>{{1, 1}, {"0", 0}, {"1", 1}, {0, 0}}) {
        auto mall = std::dynamic_pointer_cast<RQAdDetailsVC>(
            ScreenRegistry::make("RQAdDetailsVC", {{"type", flag}, {"strUrl", kMallAddress}}));
        ASSERT_TRUE(mall);
        EXPECT_EQ(mall->isShow, shown);
        EXPECT_EQ(mall->strUrl, kMallAddress);
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
