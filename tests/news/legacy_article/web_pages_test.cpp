/*
 * Runs the three legacy web pages against scripted HTTP replies and checks what they load, which
 * script functions they offer and which native screens they open. The fixture builds a window with
 * a navigation stack and registers recording controllers for the goods, login and order screens,
 * so a test pushes a page, pumps until it has loaded, calls a page function and then looks at the
 * top of the stack. Login state lives in the shared user defaults, and the script allow-list and
 * screen registry are static too, so they are set before a page is made and the last two are
 * cleared afterwards. A page made as a guest keeps its guest address until something reloads it.
 */
#include <gtest/gtest.h>

#include "api/cipher/tq_3des_encrypt.hpp"
#include "api/config/api_config.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/share/share_view.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "news/legacy-article/nvr_news_detail_view_controller.hpp"
#include "news/legacy-article/web_pages.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"
#include "tests/api/api_test.hpp"
#include "tests/news/legacy/legacy_replies.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using legacy_replies::envelope;
using legacy_replies::paramsOf;

// Lies on one of the origins that SetUp allows. No test scripts a reply for it, so it gets the
// fallback page with the title "活动" and one picture.
constexpr const char* kOwnPage = "http://news.test/act/1.html";

// The title matters as much as the body here: the pages take their share title from it, and
// "goback" and the floor-plan tap choose their behaviour by it.
std::string page(const std::string& title, const std::string& body = "")
{
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

// Rebuilds the expected token separately from the bridge, so the address test compares two
// computations instead of the bridge with itself.
std::string TQ3DESEncryptToken(const std::string& id) { return TQ3DESEncrypt::encrypt(id, "abcd1234"); }

// Takes the place of a native screen and keeps only what it was opened with, so a test can check
// the target and its arguments without building the real screen.
class WebPageRecord : public UIViewController {
public:
    std::string className;
    Json arguments;
};

class WebPagesTest : public ApiUiTest {
protected:
    // The base fixture comes first because the transport and window used below belong to it. The
    // allow-list has to be set before a page loads, as it decides whether that page gets its
    // functions.
    void SetUp() override
    {
        ApiUiTest::SetUp();
        UIWebView::setScriptOriginAllowList(api::ownOrigins());
        // The fallback answers outside addresses with the same page as own ones. A function that
        // is undefined there is therefore refused because of the origin and not because the load
        // failed.
        transport().setFallback(Reply::text(page("活动", "<img src=\"http://p.test/a.jpg\"><p>满减</p>"), "text/html"));
        for (const char* name : {"GoodsDetailViewController", "LoginViewController", "WMVerifyOrderViewController"})
            ScreenRegistry::registerScreen(name, [name = std::string(name)](const Json& arguments) {
                // The record is filled as its own type and then cast to the base pointer, so that
                // the lambda returns the controller type the registry stores. top() casts it back.
                auto shown = UIViewController::make<WebPageRecord>();
                shown->className = name;
                shown->arguments = arguments;
                return std::static_pointer_cast<UIViewController>(shown);
            });
        news::registerLegacyArticleScreens();
        navigation = UINavigationController::withRootViewController(UIViewController::make<UIViewController>());
        navigation->setNavigationBarHidden(true, false);  // the app's stacks draw their own bars
        window->setRootViewController(navigation);
        pump();
    }

    // The allow-list, registry and login maker are static and would otherwise reach the next test.
    // The maker may also hold references to locals of the finished test body, so it must not be
    // called after this point.
    void TearDown() override
    {
        UIWebView::setScriptOriginAllowList({});
        ScreenRegistry::reset();
        LoginScreen::reset();
        ApiUiTest::TearDown();
    }

    // Only writes the defaults; it tells no page about the change. Pages that are already open
    // stay as they were, which the login test relies on when it signs in before running the
    // continuation.
    void signIn()
    {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.setObject(Json{{"userid", "7"}, {"usermobile", "13800001111"}}, "infoDic");
        defaults.setBool(true, "isLogin");
        defaults.setObject("7", "userid");
    }

    // Page must be the class that the registry makes for className, since the cast gives null for
    // another one. The push is not animated and the pump lets the load finish, so callers can
    // check the page at once.
    template <class Page>
    std::shared_ptr<Page> show(const std::string& className, const Json& arguments)
    {
        auto shown = std::dynamic_pointer_cast<Page>(ScreenRegistry::make(className, arguments));
        navigation->pushViewController(shown, false);
        pump();
        return shown;
    }

    std::string js(UIWebView& webView, const std::string& script) { return runScript(webView, script); }

    // Gives the address as requested, token included. An empty string means that the web view has
    // no request.
    static std::string loaded(UIWebView& webView)
    {
        return webView.request() ? webView.request()->URL().absoluteString() : std::string();
    }

    // Null when the top controller is not a record. ASSERT_TRUE(top()) thus also proves that one
    // of the recorded screens was opened, and it guards the dereference that follows.
    std::shared_ptr<WebPageRecord> top() { return std::dynamic_pointer_cast<WebPageRecord>(navigation->topViewController()); }

    // Finds the first panel directly under the key window, or null. A test that shares several
    // times has to remove each panel, or it would read the old one again.
    std::shared_ptr<ShareView> sharePanel()
    {
        auto key = UIApplication::sharedApplication()->keyWindow();
        for (const auto& view : key->subviews())
            if (auto panel = std::dynamic_pointer_cast<ShareView>(view)) return panel;
        return nullptr;
    }

    template <class T> static std::shared_ptr<T> find(const std::shared_ptr<UIView>& view) { return findView<T>(view); }

    std::shared_ptr<UINavigationController> navigation;
};

// The separator depends on the address: "/a" gets "?uid=" and "/a?x=1" gets "&uid=". The outside
// address comes back unchanged both for the guest and for the member.
TEST_F(WebPagesTest, TheTokenGoesOnlyToOwnHostsForMembersAndGuests)
{
    // Guards the user-id rule: "?uid=" or "&uid=", the member's id or "-10000", own hosts only.
    const std::string guest = TQ3DESEncryptToken("-10000");
    EXPECT_EQ(news::PageBridge::memberAddress("http://news.test/a"), "http://news.test/a?uid=" + guest);
    EXPECT_EQ(news::PageBridge::memberAddress("http://news.test/a?x=1"), "http://news.test/a?x=1&uid=" + guest);
    EXPECT_EQ(news::PageBridge::memberAddress("http://outside.example/a"), "http://outside.example/a");
    // Signing in halfway shows that the identity is read at each call: the same function now gives
    // the token of "7" where it gave that of "-10000" before.
    signIn();
    const std::string member = TQ3DESEncryptToken("7");
    EXPECT_EQ(news::PageBridge::memberAddress("http://shop.test/a"), "http://shop.test/a?uid=" + member);
    EXPECT_EQ(news::PageBridge::memberAddress("http://shop.test/a?x=1"), "http://shop.test/a?x=1&uid=" + member);
    EXPECT_EQ(news::PageBridge::memberAddress("https://outside.example/a?x=1"), "https://outside.example/a?x=1");
    // Stripping removes the whole query and not just the token: "x=1" goes together with
    // "uid=ABC".
    EXPECT_EQ(news::PageBridge::loggedAddress("http://shop.test/a?x=1&uid=ABC"), "http://shop.test/a");
}

TEST_F(WebPagesTest, FunctionsExistOnlyOnOwnHostPages)
{
    // Guards the allow-list: an own page gets the six functions, the same page as "localhost" none.
    auto own = show<WebViewController>("WebViewController", {{"URL", kOwnPage}});
    for (const char* name : {"gotoanywhere", "urlshare", "share", "gologin", "ordergoods", "goback"})
        EXPECT_EQ(js(*own->webView, std::string("typeof ") + name), "function") << name;
    // Title and picture come out of the loaded HTML, the picture from the first img tag of the
    // fallback page.
    EXPECT_EQ(own->UrlTitle, "活动");
    EXPECT_EQ(own->bridge->shareImageURL, "http://p.test/a.jpg");
    // The loading cover has to be gone once the page is in, or it would still lie over the
    // content.
    EXPECT_FALSE(own->view()->viewWithTag(WebViewController::kCoverTag));
    // Another host, and another service on an own host (another port or the other scheme): no
    // functions and no token.
    for (const char* address : {"http://localhost/act/1.html", "http://news.test:8080/act/1.html",
                                "https://news.test/act/1.html"}) {
        auto outside = show<WebViewController>("WebViewController", {{"URL", address}});
        EXPECT_EQ(js(*outside->webView, "typeof gotoanywhere"), "undefined") << address;
        EXPECT_EQ(js(*outside->webView, "typeof gologin"), "undefined") << address;
        // Equality with the plain address proves that no uid was added, as a token would have made
        // the loaded address longer.
        EXPECT_EQ(loaded(*outside->webView), address);
    }
    // The partner page offers a smaller set: even on an own origin it has "goback" but not
    // "ordergoods".
    auto partner = show<OutWebViewController>("OutWebViewController", {{"OutUrl", kOwnPage}});
    EXPECT_EQ(js(*partner->webView, "typeof goback"), "function");
    EXPECT_EQ(js(*partner->webView, "typeof ordergoods"), "undefined");
}

TEST_F(WebPagesTest, EachFunctionOpensItsScreen)
{
    // Guards the functions: goods for an object only, order for a text only (bad JSON opens an
    // empty confirmation), a guest's order asks for login.
    signIn();
    // The member must be signed in before this, or "ordergoods" would lead to login instead of the
    // order screen and "gologin" at the end would have work to do.
    auto shown = show<WebViewController>("WebViewController", {{"URL", kOwnPage}});
    // A bare text is not accepted as goods, so the page itself stays on top. The object in the
    // next call is passed on whole under "dataDic".
    js(*shown->webView, "gotoanywhere('3')");
    EXPECT_EQ(navigation->topViewController(), shown);
    js(*shown->webView, "gotoanywhere({id: '3'})");
    ASSERT_TRUE(top());
    EXPECT_EQ(top()->className, "GoodsDetailViewController");
    EXPECT_EQ(top()->arguments, (Json{{"dataDic", {{"id", "3"}}}}));
    // Going back to the page after each opened screen keeps the checks apart: the next top
    // controller can only come from the next call.
    navigation->popViewControllerAnimated(false);
    pump();
    js(*shown->webView, "ordergoods(5)");
    EXPECT_EQ(navigation->topViewController(), shown);
    js(*shown->webView, "ordergoods('[{\"goodsid\": 9, \"quantity\": 2}]')");
    ASSERT_TRUE(top());
    EXPECT_EQ(top()->arguments["goodsArr"], (Json::array({{{"goodsid", 9}, {"quantity", 2}}})));
    navigation->popViewControllerAnimated(false);
    pump();
    // Text that does not parse still opens the confirmation, with an empty array, whereas the
    // number 5 above opened nothing. The type of the argument decides whether the screen opens,
    // its content only what it shows.
    js(*shown->webView, "ordergoods('not json')");
    ASSERT_TRUE(top());
    EXPECT_EQ(top()->arguments["goodsArr"], Json::array());
    navigation->popViewControllerAnimated(false);
    pump();
    // For a member who is already signed in the call opens no login screen.
    js(*shown->webView, "gologin('')");
    EXPECT_EQ(navigation->topViewController(), shown);
}

TEST_F(WebPagesTest, LoginFromAGuestPageReloadsWithTheMembersToken)
{
    // Guards "gologin": the guest token is not kept after the login.
    LoginContinuation held;
    // The maker keeps the continuation in held instead of running it, so the test decides when the
    // login counts as finished. It captures held by reference and is dropped in TearDown.
    LoginScreen::setMaker([&](LoginContinuation continuation) {
        held = std::move(continuation);
        return ScreenRegistry::make("LoginViewController");
    });
    auto shown = show<RQWebView>("RQWebView", {{"type", true}, {"OutUrl", kOwnPage}});
    EXPECT_EQ(loaded(*shown->webView), *api::appendMemberToken(kOwnPage, "-10000"));
    js(*shown->webView, "gologin('')");
    // A filled block proves that "gologin" asked for the login screen; calling an empty one below
    // would throw or crash.
    ASSERT_TRUE(held.block);
    signIn();
    navigation->popViewControllerAnimated(false);
    // The order is that of a real login: the defaults are written, the login screen leaves, then
    // the continuation runs. Run before signIn(), it would find the guest again.
    held.block();
    pump();
    // The expected address is built from the plain page, so a reload that appended the member's
    // token after the guest's would not match.
    EXPECT_EQ(loaded(*shown->webView), *api::appendMemberToken(kOwnPage, "7"));
}

TEST_F(WebPagesTest, GoBackByTitleAndTheFloorPlanPicture)
{
    // Guards "goback" (history, except on "Tarnwick 房产频道") and the floor-plan tap (".jpg"
    // only, lower case).
    // The pages are asked for with the guest's token.
    auto guest = [](const std::string& address) { return *api::appendMemberToken(address, "-10000"); };
    transport().onURL(guest("http://news.test/house.html"), Reply::text(page("Tarnwick 房产频道", "<a id='n' href='/house-next.html'>n</a>"), "text/html"));
    // The link target is scripted without a token, because following a link does not add one.
    // Otherwise the fallback title "活动" would be used and "goback" would go through history.
    transport().onURL("http://news.test/house-next.html", Reply::text(page("Tarnwick 房产频道"), "text/html"));
    transport().onURL(guest("http://news.test/other.html"), Reply::text(page("楼盘", "<a id='n' href='/next.html'>n</a>"), "text/html"));
    for (const auto& [address, stays] : {std::pair{"http://news.test/other.html", true}, {"http://news.test/house.html", false}}) {
        auto shown = show<WebViewController>("WebViewController", {{"URL", address}});
        shown->webView->clickElement(shown->webView->document()->elementById("n"));
        pump();
        // Proves that there is history to go back to, so leaving the housing page is a result of
        // its title and not of an empty history.
        ASSERT_TRUE(shown->webView->canGoBack());
        js(*shown->webView, "goback('')");
        EXPECT_EQ(navigation->topViewController() == shown, stays) << address;
        navigation->popToRootViewControllerAnimated(false);
        pump();
    }
    transport().onURL(guest("http://news.test/plan.html"), Reply::text(page("户型介绍"), "text/html"));
    auto plan = show<WebViewController>("WebViewController", {{"URL", "http://news.test/plan.html"}});
    // Hands the request straight to the delegate method, as a tap in the page would cause it. The
    // lambda captures plan by reference, so the loop further down can reassign plan and still use
    // it.
    auto tap = [&](const std::string& picture) {
        plan->shouldStartLoadWithRequest(*plan->webView, *NSURLRequest::requestWithString("wuvprotocol:" + picture),
                                         UIWebViewNavigationTypeOther);
        pump();
    };
    tap("http://p.test/plan.JPG");
    EXPECT_EQ(navigation->topViewController(), plan);
    tap("http://p.test/plan.jpg");
    auto browser = std::dynamic_pointer_cast<PhotoBrowser>(navigation->topViewController());
    ASSERT_TRUE(browser);
    ASSERT_EQ(browser->numberOfPhotos(), 1u);
    EXPECT_EQ(browser->photoAtIndex(0)->url, "http://p.test/plan.jpg");
    navigation->popToRootViewControllerAnimated(false);
    pump();
    // Any page may take the title; only the paper's own pages open the browser with it.
    for (const char* outside : {"http://outside.example/plan.html", "http://news.test:8080/plan.html"}) {
        transport().onURL(outside, Reply::text(page("户型介绍"), "text/html"));
        plan = show<WebViewController>("WebViewController", {{"URL", outside}});
        // The title is checked first so that the refused tap can only be due to the origin: host
        // in one case, port in the other.
        ASSERT_EQ(plan->UrlTitle, "户型介绍");
        tap("http://p.test/plan.jpg");
        EXPECT_EQ(navigation->topViewController(), plan) << outside;
    }
}

TEST_F(WebPagesTest, ThePagesLoadOnlyWebAddresses)
{
    // Guards the three pages against local files: "file:///etc/hostname" was loaded and shown. Any
    // scheme but http and https loads nothing; an address without a scheme is still a web address.
    struct Case {
        const char* className;
        Json arguments;
    };
    // Lists each way in for one address. The member page occurs twice because "type" switches
    // between the layout with a bar and full screen.
    const auto cases = [](const std::string& address) {
        return std::vector<Case>{{"WebViewController", {{"URL", address}}},
                                 {"RQWebView", {{"type", true}, {"OutUrl", address}}},
                                 {"RQWebView", {{"type", false}, {"OutUrl", address}}},
                                 {"OutWebViewController", {{"OutUrl", address}}}};
    };
    for (const char* address : {"file:///etc/hostname", "FILE:/etc/hostname", "ftp://news.test/act/1.html"}) {
        for (const auto& c : cases(address)) {
            SCOPED_TRACE(std::string(c.className) + " " + c.arguments.dump());
            // Made through the registry and kept as the base type, since the page class differs
            // from case to case and show() needs it at compile time.
            auto shown = ScreenRegistry::make(c.className, c.arguments);
            navigation->pushViewController(shown, false);
            pump();
            auto web = find<UIWebView>(shown->view());
            ASSERT_TRUE(web);
            // Two checks, because content can get in by two ways: as a request or as an HTML
            // string.
            EXPECT_FALSE(web->request());
            EXPECT_EQ(web->loadedHTML(), "");
            navigation->popToRootViewControllerAnimated(false);
            pump();
        }
    }
    auto plain = show<WebViewController>("WebViewController", {{"URL", "news.test/act/1.html"}});
    EXPECT_EQ(loaded(*plain->webView), *api::appendMemberToken(kOwnPage, "-10000"));
}

TEST_F(WebPagesTest, FullScreenPagesOffTheOwnOriginsHaveACloseButton)
{
    // Guards the way out of a page without a bar: outside pages cannot call "goback", so they had
    // none. An own page leaves by its own functions; an outside one shows the close button, above
    // the loading cover, and a tap on it leaves the page.
    struct Case {
        const char* className;
        Json arguments;
        // Whether the close button has to be visible. An own host on another port counts as
        // outside, and so does an address that was refused and loaded nothing.
        bool closes;
    };
    const std::string outside = "http://outside.example/ad.html";
    const std::string otherPort = "http://news.test:8080/ad.html";
    const std::vector<Case> cases{
        {"WebViewController", {{"URL", kOwnPage}}, false},
        {"WebViewController", {{"URL", outside}}, true},
        {"WebViewController", {{"URL", otherPort}}, true},
        {"WebViewController", {{"URL", "file:///etc/hostname"}}, true},
        {"RQWebView", {{"type", false}, {"OutUrl", kOwnPage}}, false},
        {"RQWebView", {{"type", false}, {"OutUrl", outside}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + c.arguments.dump());
        auto shown = ScreenRegistry::make(c.className, c.arguments);
        navigation->pushViewController(shown, false);
        pump();
        std::shared_ptr<UIButton> close;
        // At most one of the two casts succeeds; the page classes share no base that would give
        // the bridge.
        if (auto general = std::dynamic_pointer_cast<WebViewController>(shown)) close = general->bridge->closeButton;
        if (auto member = std::dynamic_pointer_cast<RQWebView>(shown)) close = member->bridge->closeButton;
        // In full screen the button exists on own pages as well and is only hidden, so that it can
        // appear later when a link leads outside.
        ASSERT_TRUE(close);
        EXPECT_EQ(!close->hidden(), c.closes);
        if (c.closes) {
            // The tap has to land on the button itself; a cover lying above it would take the
            // touch and the result would differ.
            EXPECT_EQ(tapView(close), close);
            pump();
            EXPECT_NE(navigation->topViewController(), shown);
        }
        navigation->popToRootViewControllerAnimated(false);
        pump();
    }
    // The member page under its bar has its back button and no close button.
    auto barred = show<RQWebView>("RQWebView", {{"type", true}, {"OutUrl", outside}});
    EXPECT_FALSE(barred->bridge->closeButton);
    // An own page that links to an outside one shows the button once the outside page is in.
    transport().onURL(*api::appendMemberToken("http://news.test/links.html", "-10000"),
                      Reply::text(page("链接", "<a id='out' href='http://outside.example/next.html'>外站</a>"), "text/html"));
    auto linked = show<WebViewController>("WebViewController", {{"URL", "http://news.test/links.html"}});
    EXPECT_TRUE(linked->bridge->closeButton->hidden());
    linked->webView->clickElement(linked->webView->document()->elementById("out"));
    pump();
    EXPECT_EQ(loaded(*linked->webView), "http://outside.example/next.html");
    EXPECT_FALSE(linked->bridge->closeButton->hidden());
}

TEST_F(WebPagesTest, SharesCarryTheAddressWithoutTokenAndTheirFallbackTitles)
{
    // Guards "share" before and after a load (the two fallback titles), "urlshare" with its texts
    // and without an address.
    signIn();
    auto general = WebViewController::initWithURL(kOwnPage);
    // Asking for the view builds it without a pump, so the page title has not arrived and the
    // share falls back to its fixed title.
    general->view();
    general->shareWXlistdata();
    ASSERT_TRUE(sharePanel());
    EXPECT_EQ(sharePanel()->title, "来自Tarnwick分分享");
    EXPECT_EQ(sharePanel()->URL, kOwnPage);
    sharePanel()->removeFromSuperview();
    auto partner = UIViewController::make<OutWebViewController>();
    partner->setOutUrl(kOwnPage);
    partner->view();
    partner->shareWXlistdata();
    ASSERT_TRUE(sharePanel());
    EXPECT_EQ(sharePanel()->title, "来自Tarnwick的分享");
    sharePanel()->removeFromSuperview();

    auto shown = show<WebViewController>("WebViewController", {{"URL", kOwnPage}});
    js(*shown->webView, "share('')");
    ASSERT_TRUE(sharePanel());
    EXPECT_EQ(sharePanel()->title, "活动");
    EXPECT_EQ(sharePanel()->URL, kOwnPage);
    // The member is signed in, so the page was loaded with a token. Neither the link nor the text
    // of the share may carry it.
    EXPECT_EQ(sharePanel()->shareString.find("uid="), std::string::npos);
    sharePanel()->removeFromSuperview();
    js(*shown->webView, "urlshare('', '标题')");
    EXPECT_FALSE(sharePanel());
    js(*shown->webView, "urlshare('http://news.test/s', '周末购物节', '满减券')");
    ASSERT_TRUE(sharePanel());
    EXPECT_EQ(sharePanel()->URL, "http://news.test/s");
    EXPECT_EQ(sharePanel()->title, "周末购物节");
    // rfind with position 0 tests for a prefix: the caller's text comes first, then the source
    // note, and what follows is left open.
    EXPECT_EQ(sharePanel()->shareString.rfind("满减券\n（来自：Tarnwick客户端", 0), 0u);
}

TEST_F(WebPagesTest, TheMemberPageReportsTheReadingAndShowsItsGoldLater)
{
    // Guards the ad reading: none for a guest; for a member one call, the toast 2.0 s after the
    // reply; the bar hidden in full screen.
    transport().on("", "set.adread.add", Reply::json(envelope(Json::array({{{"gift", "5"}}}))));
    auto guest = show<RQWebView>("RQWebView", {{"type", false}, {"OutUrl", kOwnPage}});
    EXPECT_TRUE(transport().requestsNamed("set.adread.add").empty());
    EXPECT_EQ(guest->webView->frame().origin.y, 0);
    signIn();
    auto member = show<RQWebView>("RQWebView", {{"type", true}, {"OutUrl", kOwnPage}});
    EXPECT_EQ(member->webView->frame().origin.y, 64);
    ASSERT_EQ(transport().requestsNamed("set.adread.add").size(), 1u);
    EXPECT_EQ(paramsOf(transport().requestsNamed("set.adread.add")[0]), (Json{{"userid", "7"}}));
    // 1.9 s lies just before the 2.0 s delay, and the next 0.2 s brings the clock to 2.1 s, so the
    // two checks enclose the moment when the toast appears.
    advance(1.9);
    EXPECT_FALSE(find<GoldViewAlert>(member->view()));
    advance(0.2);
    auto toast = find<GoldViewAlert>(member->view());
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->infoLab()->text(), "5");
    // A finished share reports again, which makes the second request.
    member->shareOver();
    pump();
    EXPECT_EQ(transport().requestsNamed("set.adread.add").size(), 2u);
}

TEST_F(WebPagesTest, AFailedFirstLoadOffersAReloadAndAWayOut)
{
    // Guards the reload view of a full-screen page whose first load failed, and its back button.
    transport().onURL(*api::appendMemberToken("http://news.test/down.html", "-10000"), Reply::failure(HttpError::NotConnectedToInternet));
    auto shown = show<WebViewController>("WebViewController", {{"URL", "http://news.test/down.html"}});
    ASSERT_TRUE(shown->bridge->reloader);
    EXPECT_EQ(shown->bridge->reloader->bt()->titleForState(UIControlStateNormal), "重新加载");
    std::shared_ptr<UIButton> exit;
    // The reload view has more than one button, so the exit is found by its title.
    for (const auto& view : shown->bridge->reloader->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(view); button && button->titleForState(UIControlStateNormal) == std::optional<std::string>("返回")) exit = button;
    ASSERT_TRUE(exit);
    exit->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    EXPECT_NE(navigation->topViewController(), shown);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
