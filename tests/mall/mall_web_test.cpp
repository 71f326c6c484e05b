/*
 * Runs the script functions that the mall's web pages offer and checks what follows natively: a
 * screen opened, a notification posted or an address loaded. The fixture pushes a page onto its
 * own navigation controller, `js` evaluates a call inside that page, and the recording makers put
 * the resulting screen's name and arguments in `opened`. Addresses are read back from the web
 * view's request. Member state lives in the shared user defaults, so a test signs in before it
 * opens a page when the first load has to carry the token.
 */
#include <gtest/gtest.h>

#include "api/config/api_config.hpp"
#include "api/session/member_session.hpp"
#include "mall/catalogue/home/rq_mall_home_vc.hpp"
#include "mall/catalogue/web/rq_goods_details_vc.hpp"
#include "mall/catalogue/web/rq_mall_details_vc.hpp"
#include "mall/catalogue/web/rq_mall_web_view_controller.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/web/web_view.hpp"
#include "tests/mall/mall_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Has no query, so the token is expected to join it with "?uid=".
constexpr const char* kGoodsPage = "http://shop.test/goods/105.html";

// Adds to the mall fixture a captured login continuation, the web view's script origins and one
// navigation controller for the pages under test.
class MallWebTest : public MallTest {
protected:
    void SetUp() override
    {
        MallTest::SetUp();
        // The base fixture does not record these two, which "gotoanywhere" and "gotoorderpay"
        // open.
        for (const char* name : {"GoodsDetailViewController", "ZhiFuStyleViewController"}) record(name);
        // The login screen comes from the registry, so a login detour shows up in `opened` like
        // any other screen, while its continuation is kept for the test to run by hand.
        LoginScreen::setMaker([this](LoginContinuation continuation) {
            held = std::move(continuation);
            return ScreenRegistry::make("LoginViewController");
        });
        // Process-wide, as is the login maker, so `TearDown` has to undo both; the maker also
        // captures this fixture.
        UIWebView::setScriptOriginAllowList(api::ownOrigins());
        transport().setFallback(
            ScriptedTransport::Reply::text("<html><body><p>晚报商城</p></body></html>", "text/html"));
        navigation = UINavigationController::withRootViewController(UIViewController::make());
        navigation->setNavigationBarHidden(true, false);
        window->setRootViewController(navigation);
        pump();
    }
    void TearDown() override
    {
        navigation.reset();
        UIWebView::setScriptOriginAllowList({});
        LoginScreen::reset();
        MallTest::TearDown();
    }

    // The order matters: the function table casts its column index 0, 1, 2 to this type.
    enum class Kind { M, L, G };
    std::shared_ptr<mall::MallWebPage> open(Kind kind, const std::string& goodsUrl = kGoodsPage)
    {
        std::shared_ptr<mall::MallWebPage> page;
        if (kind == Kind::M) page = UIViewController::make<RQMallWebViewController>();
        if (kind == Kind::L) {
            auto list = UIViewController::make<RQMallDetailsVC>();
            list->goodsListType = "discountlist";
            page = list;
        }
        if (kind == Kind::G) {
            auto goods = UIViewController::make<RQGoodsDetailsVC>();
            goods->goodsUrl = goodsUrl;
            page = goods;
        }
        navigation->pushViewController(page, false);
        pump();
        // Cleared after the page has loaded, so `opened` holds only what later script calls cause.
        opened.clear();
        return page;
    }
    void js(mall::MallWebPage& page, const std::string& script)
    {
        // The pump lets work queued by the call finish before the test looks at the result.
        page.webView->stringByEvaluatingJavaScriptFromString(script);
        pump();
    }
    static std::string loaded(mall::MallWebPage& page)
    {
        // Empty while the web view has no request.
        return page.webView->request() ? page.webView->request()->URL().absoluteString() : std::string();
    }
    // A member whose record the token is made from.
    static void signIn(const std::string& userId)
    {
        // Hides the base version: besides the login flag and id it stores the record under
        // "infoDic".
        MallTest::signIn(userId);
        NSUserDefaults::standardUserDefaults().setObject(Json{{"userid", userId}}, "infoDic");
    }
    std::string lastOpened() const { return opened.empty() ? std::string() : opened.back().first; }

    LoginContinuation held;
    std::shared_ptr<UINavigationController> navigation;
};

// Each page offers its own functions; a guest is sent to login by every function that needs a
// member (ordering and paying included, on every page), a member reaches the screen.
TEST_F(MallWebTest, FunctionsByPageAndMember)
{
    struct Row {
        const char* call;
        const char* member[3];  // what opens on M, L and G for a member ("" nothing)
        const char* guest[3];
    };
    constexpr const char* login = "LoginViewController";
    // Columns are M, L, G. A string given to "gotoanywhere" opens nothing for a member yet still
    // sends a guest to login, so the member check comes before the argument is used. "gologin"
    // opens nothing for a member, and "gocarlist" shows its member effect through the notification
    // counted below.
    const Row rows[] = {
        {"gotoanywhere({id: 3})", {"GoodsDetailViewController", "GoodsDetailViewController", ""}, {login, login, ""}},
        {"gotoanywhere('3')", {"", "", ""}, {login, login, ""}},
        {"goredpacketlist('')", {"RobRedViewController", "RobRedViewController", ""}, {login, login, ""}},
        {"gocouponlist('')", {"GetCouponViewController", "GetCouponViewController", ""}, {login, login, ""}},
        {"ordergoods('[]')",
         {"WMVerifyOrderViewController", "WMVerifyOrderViewController", "WMVerifyOrderViewController"},
         {login, login, login}},
        {"gotoorderpay(1, 'NO.8', 19.9, '')",
         {"ZhiFuStyleViewController", "ZhiFuStyleViewController", ""},
         {login, login, ""}},
        {"gologin('')", {"", "", ""}, {login, login, login}},
        {"gocarlist()", {"", "", ""}, {"", login, ""}},
    };
    int cartPosts = 0;
    NSNotificationCenter::defaultCenter().addObserver(
        this,
        [&](const NSNotification& notification) {
            ++cartPosts;
            EXPECT_EQ(notification.userInfo, Json({{"tabIndex", 2}}));
        },
        mall::MallWebPage::kCartNotification);
    // 2 member states, 8 calls and 3 pages make 48 runs; only the member's "gocarlist" on L may
    // post, hence the single post expected at the end.
    for (bool member : {true, false})
        for (const auto& row : rows)
            for (int kind = 0; kind < 3; ++kind) {
                SCOPED_TRACE(std::string(row.call) + (member ? " member " : " guest ") + "MLG"[kind]);
                // The defaults outlast a run, so the login flag of the previous one has to be
                // cleared first.
                NSUserDefaults::standardUserDefaults().setObject(false, "isLogin");
                if (member) signIn("7");
                auto page = open(static_cast<Kind>(kind));
                js(*page, row.call);
                EXPECT_EQ(lastOpened(), (member ? row.member : row.guest)[kind]);
                navigation->popToRootViewControllerAnimated(false);
                pump();
            }
    // The observer refers to the local counter and must be gone before the test returns.
    NSNotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_EQ(cartPosts, 1);
}

// "gotoorderpay": the amount with two decimals of the number given; a fourth argument on an own
// host becomes the page the next "gologin" loads with the token, any other is ignored.
TEST_F(MallWebTest, OrderPayAmountAndHandedAddress)
{
    signIn("7");
    struct Row {
        const char* amount;
        const char* shown;
        const char* handed;
        std::string nextLoad;
    };
    // 19.9 gains a zero, and 1234567.89 must come out without grouping or lost digits: a 32-bit
    // float would give 1234567.88. With a foreign or empty fourth argument, "gologin" loads the
    // list's own address again.
    const Row rows[] = {
        {"19.9", "19.90", "http://shop.test/paid.html?o=8", "http://shop.test/paid.html?o=8"},
        {"1234567.89", "1234567.89", "http://evil.example/x", mall::mallWebAddress("discountlist")},
        {"0", "0.00", "", mall::mallWebAddress("discountlist")},
    };
    for (const auto& row : rows) {
        auto page = open(Kind::L);
        // The amount is spliced in without quotes, so the page's script passes a number.
        js(*page, std::string("gotoorderpay(1, 'NO.8', ") + row.amount + ", '" + row.handed + "')");
        // Stops here on failure, because `opened.back()` needs an entry.
        ASSERT_EQ(lastOpened(), "ZhiFuStyleViewController");
        EXPECT_EQ(opened.back().second,
                  Json({{"orderID", "NO.8"}, {"totalPrice", row.shown}, {"strType", "mallOrder"}}));
        // Takes the payment screen off so the page is on top again when "gologin" runs.
        navigation->popViewControllerAnimated(false);
        pump();
        js(*page, "gologin('')");
        EXPECT_EQ(loaded(*page), *api::appendMemberToken(row.nextLoad, "7"));
        navigation->popToRootViewControllerAnimated(false);
        pump();
    }
}

// The token joins with "?uid=" or "&uid=" as the address needs, and only on own hosts: a page off
// them gets no token and no functions.
TEST_F(MallWebTest, TheTokenGoesToOwnHostsOnly)
{
    signIn("7");
    auto goods = open(Kind::G);
    EXPECT_NE(loaded(*goods).find("105.html?uid="), std::string::npos);
    auto list = open(Kind::L);
    // The list address already has a query, hence "&uid="; `rfind` from position 0 tests for a
    // prefix.
    EXPECT_EQ(loaded(*list).rfind(mall::mallWebAddress("discountlist") + "&uid=", 0), 0u);

    auto outside = open(Kind::G, "http://evil.example/goods.html");
    EXPECT_EQ(loaded(*outside), "http://evil.example/goods.html");
    // The same member reaches the order screen with "ordergoods" from an own host, so here the
    // host alone makes the difference.
    for (const char* call : {"ordergoods('[]')", "gologin('')"}) js(*outside, call);
    EXPECT_TRUE(opened.empty());
}

// After a login from the login detour the page reloads with the token; leaving the login screen
// without a login changes nothing.
TEST_F(MallWebTest, TheLoginDetourReloadsForTheMember)
{
    auto page = open(Kind::L);
    const std::string guestAddress = loaded(*page);
    js(*page, "gocarlist()");
    ASSERT_TRUE(held.block);
    // Run while still signed out, this stands for leaving the login screen; the second run, after
    // `signIn`, stands for a completed login.
    held.block();
    pump();
    EXPECT_EQ(loaded(*page), guestAddress);
    signIn("7");
    held.block();
    pump();
    EXPECT_EQ(loaded(*page), *api::appendMemberToken(guestAddress, "7"));
}

// "refreshMallView": the payment result's two forms, and the skipped reload after each.
TEST_F(MallWebTest, RefreshMallViewLoadsThePageOrTheMallHome)
{
    signIn("7");
    auto page = std::dynamic_pointer_cast<RQMallWebViewController>(open(Kind::M));
    EXPECT_EQ(loaded(*page), *api::appendMemberToken(mall::mallHomeAddress(), "7"));
    // Set by hand to differ from the mall home, so the two forms below load distinguishable
    // addresses.
    page->currentURL = "http://shop.test/order.html";
    auto& center = NSNotificationCenter::defaultCenter();
    struct Row {
        Json info;
        std::string address;
    };
    // "reloadPage" loads `currentURL` and "goOnShopping" the mall home; both are compared whole,
    // so neither carries the token.
    for (const auto& row : {Row{{{"reloadPage", 1}}, "http://shop.test/order.html"},
                            Row{{{"goOnShopping", 1}}, mall::mallHomeAddress()}}) {
        center.postNotificationName(RQMallWebViewController::kRefreshNotification, nullptr, row.info);
        pump();
        EXPECT_EQ(loaded(*page), row.address);
        EXPECT_TRUE(page->isGoOnShopping);
        // Appearing uses up the flag: it clears it and must leave the address just loaded alone,
        // and the next row starts from false.
        page->viewWillAppear(false);
        EXPECT_FALSE(page->isGoOnShopping);
    }
}

// "gocarlist" inside the native mall selects its cart tab and the bar's item; "goback" pops the
// list when the web view has no history.
TEST_F(MallWebTest, TheCartFunctionSelectsTheMallsCartTab)
{
    signIn("7");
    auto root = UIViewController::make<RQMallRootVC>();
    window->setRootViewController(UINavigationController::withRootViewController(root));
    pump();
    // Tab 0 holds its own navigation controller; the list is pushed there so that it belongs to
    // this mall.
    auto home = std::dynamic_pointer_cast<UINavigationController>(root->viewControllers()[0]);
    ASSERT_TRUE(home);
    auto list = UIViewController::make<RQMallDetailsVC>();
    list->goodsListType = "grouplist";
    home->pushViewController(list, false);
    pump();
    // Another mall's page does not switch this one.
    NSNotificationCenter::defaultCenter().postNotificationName(mall::MallWebPage::kCartNotification, this,
                                                               {{"tabIndex", 2}});
    EXPECT_EQ(root->selectedIndex(), 0u);
    js(*list, "gocarlist()");
    EXPECT_EQ(root->selectedIndex(), 2u);
    EXPECT_EQ(root->mallTabbar->currentSelected, 2);
    // Switching tabs leaves the list on the home tab's stack, which "goback" then relies on.
    EXPECT_EQ(home->topViewController(), list);
    js(*list, "goback('')");
    EXPECT_NE(home->topViewController(), list);
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
