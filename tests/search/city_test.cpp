#include <gtest/gtest.h>

#include "api/cipher/tq_3des_encrypt.hpp"
#include "api/config/api_config.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/share/share_view.hpp"
#include "news/legacy-article/web_pages.hpp"
#include "platform/device/location.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/progress_hud.hpp"
#include "platform/ui/touch.hpp"
#include "search/city/city_screens.hpp"
#include "search/city/convenience_view_controller.hpp"
#include "search/city/convenience_web_view_controller.hpp"
#include "search/city/map_deatil_view_controller.hpp"
#include "search/city/nearby_controller.hpp"
#include "search/city/rq_vegetables_view_controller.hpp"
#include "tests/support/screen_stack_test.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"
#include "ui-kit/carousels/picture_carousel.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// This host is one that gets the user-id token, so a reply meant for this page has to be scripted
// under the address with the token already added.
constexpr const char* kOwnPage = "http://news.test/house.html";

// `total` follows the number of rows, so an empty array gives a well-formed reply with a total of
// 0.
Json cityEnvelope(const Json& rows) { return {{"data", rows}, {"total", rows.size()}, {"verification", 1}}; }

// The title steers behaviour as much as the body does: sharing takes its text from it, and the
// floor-plan and property pages are told apart by it. Both parts go in unescaped, so the body can
// carry markup.
std::string cityPage(const std::string& title, const std::string& body = "")
{
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

class CityTest : public ScreenStackTest {
protected:
    void SetUp() override
    {
        ScreenStackTest::SetUp();
        // The allow list is static and so outlives a test; TearDown empties it again, as it resets
        // the location simulator.
        UIWebView::setScriptOriginAllowList(api::ownOrigins());
        LocationSimulator::reset();
        search::registerCityScreens();
        for (const char* name : {"GoodsDetailViewController", "SellerDetailViewController", "ScanViewController",
                                 "ShakeTableViewController", "SignUpViewController", "CastVoteViewController",
                                 "LoginViewController"})
            standIn(name);
        LoginScreen::setMaker([](LoginContinuation) { return ScreenRegistry::make("LoginViewController"); });
        // Answers each address a test has not scripted. Its title is neither the floor plan's nor
        // the property channel's, so pages loaded this way get no special treatment.
        transport().setFallback(Reply::text(cityPage("菜价行情", "<img src=\"http://p.test/a.jpg\">"), "text/html"));
        makeStack();
    }
    void TearDown() override
    {
        UIWebView::setScriptOriginAllowList({});
        LocationSimulator::reset();
        ScreenStackTest::TearDown();
    }

    // The cast gives null if the registry makes another class, so `Page` and `className` have to
    // belong together. The pump finishes work that is already due, such as a scripted load; waits
    // like the one before the gold toast still need advance().
    template <class Page>
    std::shared_ptr<Page> show(const std::string& className, const Json& arguments = Json::object())
    {
        auto shown = std::dynamic_pointer_cast<Page>(ScreenRegistry::make(className, arguments));
        navigation->pushViewController(shown, false);
        pump();
        return shown;
    }
    template <class T> static std::shared_ptr<T> find(const std::shared_ptr<UIView>& view) { return findView<T>(view); }
    std::string js(UIWebView& webView, const std::string& script) { return runScript(webView, script); }
    // Gives an empty text when the web view has no request yet, so a comparison fails instead of a
    // null request being read.
    static std::string loaded(UIWebView& webView)
    {
        return webView.request() ? webView.request()->URL().absoluteString() : std::string();
    }
    // The panel hangs on the key window, not on the page's view, so popping a page is no way to
    // look for it or clear it. The first panel found wins, which is why the tests close one before
    // they open the next.
    std::shared_ptr<ShareView> sharePanel()
    {
        for (const auto& view : UIApplication::sharedApplication()->keyWindow()->subviews())
            if (auto panel = std::dynamic_pointer_cast<ShareView>(view)) return panel;
        return nullptr;
    }
    // The loop ends because each removal takes the panel out of the window's subviews, so the next
    // lookup finds another panel or null.
    void closeSharePanels()
    {
        while (auto panel = sharePanel()) panel->removeFromSuperview();
    }
    // Used between the rounds of a loop, so that each case pushes its page onto a bare stack.
    void popToRoot()
    {
        navigation->popToRootViewControllerAnimated(false);
        pump();
    }
    // The id "7" is the value to look for later: encrypted in the token, plain in the `userid` of
    // the ad reading.
    static Json member() { return {{"userid", "7"}, {"usermobile", "13800001111"}}; }
};

// ---- nearby places and the map

TEST_F(CityTest, NearbyAsksForWhenInUseAndOpensTheMapOnlyOnceTheAddressIsKnown)
{
    // Guards the category taps: before the address an alert and nothing opened; after it, the map of
    // the member's position with the row's title and the address joined without separators.
    CLPlacemark place;
    // Three parts are filled in, and the label must read them in this order with nothing between:
    // 中国 + 塔恩威克省 + 老城区.
    place.country = "中国";
    place.administrativeArea = "塔恩威克省";
    place.subLocality = "老城区";
    LocationSimulator::addPlace(CLLocation(45.75, 126.64), 2000, place);
    // Opens a gap of one second between the position and its address; the first tap below falls
    // into that gap.
    LocationSimulator::setGeocodeDelay(1.0);
    auto nearby = show<NearbyController>(NearbyController::kClassName);
    EXPECT_EQ(LocationSimulator::authorizationRequests(), std::vector<std::string>{"whenInUse"});
    EXPECT_EQ(nearby->loc->text(), "定位中..");
    // The fix is due at once, so at the first tap the position is already known and just the
    // address is missing. A page that checked the position alone would open the map too early.
    LocationSimulator::scheduleFix(0, CLLocation(45.75, 126.64));
    pump();
    nearby->didSelectRowAtIndexPath(*nearby->nearbyTable, NSIndexPath::indexPathForRow(2, 0));
    pump();
    auto alert = findAlert("正在定位中请稍后。。");
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "提示");
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"取消"});
    EXPECT_EQ(navigation->topViewController(), nearby);
    alert->pressButton(0);
    // Runs out the geocoding delay, after which the same row that was refused above has to open
    // the map.
    advance(1.0);
    pump();
    EXPECT_EQ(nearby->loc->text(), "中国塔恩威克省老城区");
    nearby->didSelectRowAtIndexPath(*nearby->nearbyTable, NSIndexPath::indexPathForRow(2, 0));
    pump();
    auto map = std::dynamic_pointer_cast<MapDeatilViewController>(navigation->topViewController());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->namelab->text(), "咖啡茶室");
    EXPECT_EQ(map->addresslab->text(), "地址:中国塔恩威克省老城区");
    // A category row brings no telephone: the panel shows a placeholder for it, while the pin's
    // subtitle stays empty.
    EXPECT_EQ(map->phonelab->text(), "电话:暂无数据");
    EXPECT_DOUBLE_EQ(map->placeAnnotation->coordinate.latitude, 45.75);
    EXPECT_DOUBLE_EQ(map->placeAnnotation->coordinate.longitude, 126.64);
    EXPECT_EQ(map->placeAnnotation->subtitle, "");
}

TEST_F(CityTest, NearbySaysWhenLocatingFailsAndKeepsTheCategoriesClosed)
{
    // Guards the failure path: "定位失败", and a tap still answered by the alert.
    auto nearby = show<NearbyController>(NearbyController::kClassName);
    // The failure is scheduled after the page is shown, since the page starts locating when it
    // appears.
    LocationSimulator::scheduleFailure(0, kCLErrorDenied);
    pump();
    EXPECT_EQ(nearby->loc->text(), "定位失败");
    // The label already says that locating failed, yet the tap gets the "still locating" alert,
    // because the tap depends on a known address and not on why it is missing.
    nearby->didSelectRowAtIndexPath(*nearby->nearbyTable, NSIndexPath::indexPathForRow(0, 0));
    pump();
    EXPECT_TRUE(findAlert("正在定位中请稍后。。"));
    EXPECT_EQ(navigation->topViewController(), nearby);
}

TEST_F(CityTest, TheMapPageShowsThePlaceAndItsTelephone)
{
    // Guards the panel texts and the pin, with and without a telephone.
    auto map = show<MapDeatilViewController>(
        MapDeatilViewController::kClassName,
        {{"newresult", {{"name", "河埠头茶馆"}, {"address", "老城区河埠头路8号"}, {"telephone", "0451-8888"},
                        {"location", {{"lat", "45.7"}, {"lng", 126.6}}}}}});
    EXPECT_EQ(map->namelab->text(), "河埠头茶馆");
    EXPECT_EQ(map->addresslab->text(), "地址:老城区河埠头路8号");
    EXPECT_EQ(map->phonelab->text(), "电话:0451-8888");
    EXPECT_EQ(map->placeAnnotation->title, "河埠头茶馆");
    EXPECT_EQ(map->placeAnnotation->subtitle, "0451-8888");
    // The latitude came in as the text "45.7" and the longitude as a number; both forms have to
    // end up as coordinates. One check reads the pin, the other the map's centre, so both places
    // are covered.
    EXPECT_DOUBLE_EQ(map->placeAnnotation->coordinate.latitude, 45.7);
    EXPECT_DOUBLE_EQ(map->mapView->centerCoordinate().longitude, 126.6);
}

// ---- the city-service page

TEST_F(CityTest, TheTokenGoesOnlyOntoOwnWebAddresses)
{
    // Guards the user-id rule: "?uid=" or "&uid=", the member's id or a guest's "-10000", and no
    // token for another host.
    const auto token = [](const char* id) { return TQ3DESEncrypt::encrypt(id, api::requestKey()); };
    struct Case {
        bool member;
        std::string given, loaded;
    };
    // An address without a query gets "?uid=", one with a query "&uid=". A "userid" that is
    // already there does not stand in for the token and stays as given. The last case is a member
    // on another host, whose address must go out unchanged.
    const std::vector<Case> cases{
        {false, "http://news.test/a.html", "http://news.test/a.html?uid=" + token("-10000")},
        {false, "http://news.test/a.html?userid=X", "http://news.test/a.html?userid=X&uid=" + token("-10000")},
        {true, "http://news.test/a.html", "http://news.test/a.html?uid=" + token("7")},
        {true, "http://news.test/a.html?c=2", "http://news.test/a.html?c=2&uid=" + token("7")},
        {true, "http://outside.example/a.html?c=2", "http://outside.example/a.html?c=2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // The sign-in state outlasts a page, so each round sets it outright instead of relying on
        // the case before.
        if (c.member) signIn(member());
        else signOut();
        auto page = show<RQVegetablesViewController>(RQVegetablesViewController::kClassName, {{"URL", c.given}});
        EXPECT_EQ(loaded(*page->webView), c.loaded);
        // The token goes into the request alone; the page's own record of the address stays as it
        // was given.
        EXPECT_EQ(page->urlStr, c.given);
        popToRoot();
    }
}

TEST_F(CityTest, TheCityServicePageSharesItsAddressWithoutTheMembersToken)
{
    // Guards "share": before a load the fallback title; the address the public gets carries no
    // "uid" or "userid"; "urlshare" reads missing values as empty.
    signIn(member());
    // The reply is keyed by the whole address, so the key needs the token that the page will add
    // for member 7. Without it the fallback page would answer and the title checks below would
    // fail.
    transport().onURL(*api::appendMemberToken("http://news.test/house.html?userid=AB&c=1", "7"),
                      Reply::text(cityPage("Tarnwick 房产频道", "<img src=\"http://p.test/h.jpg\">"), "text/html", 200));
    auto early = RQVegetablesViewController::initWithURL("http://news.test/house.html?userid=AB&c=1");
    navigation->pushViewController(early, false);
    // Builds the view without pumping: the web view exists but no reply has arrived, which is the
    // state the fallback title is for.
    early->view();
    auto panel = early->shareWXlistdata();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->title, "来自Tarnwick分分享");
    // From "?userid=AB&c=1" the "userid" is dropped, and "c=1" moves up to follow the question
    // mark.
    EXPECT_EQ(panel->URL, "http://news.test/house.html?c=1");
    closeSharePanels();
    // Lets the load finish, so the same share now finds the page's own title and picture.
    pump();
    js(*early->webView, "share()");
    panel = sharePanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->title, "Tarnwick 房产频道");
    EXPECT_EQ(panel->URL, "http://news.test/house.html?c=1");
    // A search pinned to position 0 is a "starts with" check: the text must open with the public
    // address on a line of its own, whatever follows it.
    EXPECT_EQ(panel->shareString.rfind("http://news.test/house.html?c=1\n", 0), 0u);
    EXPECT_EQ(early->bridge->shareImageURL, "http://p.test/h.jpg");
    closeSharePanels();
    // Here the script names address and title itself, so neither may come from the page that is
    // loaded.
    js(*early->webView, "urlshare('http://news.test/p.html', '河畔花园')");
    panel = sharePanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->title, "河畔花园");
    EXPECT_EQ(panel->URL, "http://news.test/p.html");
    closeSharePanels();
    // The fragment survives the cut. In the next line the sole item goes, and the question mark
    // has to go with it.
    EXPECT_EQ(RQVegetablesViewController::publicAddress("http://h.test/a?uid=1&userid=2&k=3#f"), "http://h.test/a?k=3#f");
    EXPECT_EQ(RQVegetablesViewController::publicAddress("http://h.test/a?uid=1"), "http://h.test/a");
}

TEST_F(CityTest, TheCityServicePagesFunctions)
{
    // Guards the five functions: goods only for an object, "goback" pops on the property channel
    // even with history, "gologin" does nothing for a member.
    const auto guest = [](const std::string& address) { return *api::appendMemberToken(address, "-10000"); };
    // The link gives the web view a second page to go back from. That page has the same title, so
    // it still counts as the property channel when "goback" is called.
    transport().onURL(guest(kOwnPage), Reply::text(cityPage("Tarnwick 房产频道", "<a id='n' href='/next.html'>n</a>"), "text/html"));
    transport().onURL("http://news.test/next.html", Reply::text(cityPage("Tarnwick 房产频道"), "text/html"));
    auto page = show<RQVegetablesViewController>(RQVegetablesViewController::kClassName, {{"URL", kOwnPage}});
    for (const char* name : {"gotoanywhere", "urlshare", "share", "gologin", "goback"})
        EXPECT_EQ(js(*page->webView, std::string("typeof ") + name), "function") << name;
    // A name outside the five is probed too, to show that the page is not given more functions
    // than these.
    EXPECT_EQ(js(*page->webView, "typeof ordergoods"), "undefined");
    EXPECT_FALSE(page->view()->viewWithTag(RQVegetablesViewController::kLoadingLayerTag));
    // A bare number and a text reach the function as something other than an object, and neither
    // may open the goods page.
    for (const char* argument : {"7", "'7'"}) {
        js(*page->webView, std::string("gotoanywhere(") + argument + ")");
        EXPECT_EQ(navigation->topViewController(), page) << argument;
    }
    js(*page->webView, "gotoanywhere({id: '700'})");
    ASSERT_EQ(opened.size(), 1u);
    // The script's object is handed on whole under "dataDic", with the id still a text.
    EXPECT_EQ(opened.back(), (std::pair<std::string, Json>{"GoodsDetailViewController", {{"dataDic", {{"id", "700"}}}}}));
    navigation->popViewControllerAnimated(false);
    pump();
    page->webView->clickElement(page->webView->document()->elementById("n"));
    pump();
    // Without history a pop would prove nothing, since there would be no earlier web page to
    // prefer.
    ASSERT_TRUE(page->webView->canGoBack());
    js(*page->webView, "goback('')");
    EXPECT_EQ(navigation->topViewController(), root);
    // "goback" has popped the page, so the member's case needs a new one. Its unchanged place on
    // top of the stack shows that no login was pushed.
    signIn(member());
    page = show<RQVegetablesViewController>(RQVegetablesViewController::kClassName, {{"URL", "http://news.test/a.html"}});
    js(*page->webView, "gologin()");
    EXPECT_EQ(navigation->topViewController(), page);
}

TEST_F(CityTest, OnlyAJpgTapOnTheFloorPlanPageOpensTheBrowser)
{
    // Guards the picture taps: ".jpg" on "户型介绍" opens one photo; other pictures, short
    // addresses and other pages open nothing.
    transport().onURL(*api::appendMemberToken("http://news.test/plan.html", "-10000"),
                      Reply::text(cityPage("户型介绍"), "text/html"));
    auto plan = show<RQVegetablesViewController>(RQVegetablesViewController::kClassName, {{"URL", "http://news.test/plan.html"}});
    // This page is loaded and popped at once, leaving `plan` on top. The local pointer keeps it
    // alive, so it can be pushed again further down for the counter-check.
    auto other = show<RQVegetablesViewController>(RQVegetablesViewController::kClassName, {{"URL", "http://news.test/a.html"}});
    navigation->popViewControllerAnimated(false);
    pump();
    // Hands the address straight to the web view's delegate method, so the scripted page needs no
    // picture to tap. The return value is ignored because the test is about what gets pushed.
    const auto tap = [&](RQVegetablesViewController& page, const std::string& address) {
        page.shouldStartLoadWithRequest(*page.webView, *NSURLRequest::requestWithString(address), UIWebViewNavigationTypeOther);
        pump();
    };
    // The first address is long enough but ends in ".png"; the second ends in ".jpg" but is too
    // short.
    for (const char* address : {"wuvprotocol:http://p.test/plan.png", "a:b.jpg"}) {
        tap(*plan, address);
        EXPECT_EQ(navigation->topViewController(), plan) << address;
    }
    tap(*plan, "wuvprotocol:http://p.test/plan.jpg");
    auto browser = std::dynamic_pointer_cast<PhotoBrowser>(navigation->topViewController());
    ASSERT_TRUE(browser);
    ASSERT_EQ(browser->numberOfPhotos(), 1u);
    EXPECT_EQ(browser->photoAtIndex(0)->url, "http://p.test/plan.jpg");
    EXPECT_FALSE(browser->displayActionButton);
    navigation->popViewControllerAnimated(false);
    pump();
    navigation->pushViewController(other, false);
    pump();
    // The very address that opened the browser above does nothing here, so it is the page that
    // decides and not the address alone.
    tap(*other, "wuvprotocol:http://p.test/plan.jpg");
    EXPECT_EQ(navigation->topViewController(), other);
}

TEST_F(CityTest, AFailedLoadTakesTheLoadingLayerAway)
{
    // Guards the way out: the layer stayed over a page that never loaded.
    transport().setFallback(Reply::failure(HttpError::Code::NotConnectedToInternet));
    auto page = show<RQVegetablesViewController>(RQVegetablesViewController::kClassName, {{"URL", kOwnPage}});
    pump();
    EXPECT_FALSE(page->view()->viewWithTag(RQVegetablesViewController::kLoadingLayerTag));
    EXPECT_GE(page->webView->frame().origin.y, 64);
}

// ---- the service page

TEST_F(CityTest, TheServicePageShowsTheGoldOfTheReadingLater)
{
    // Guards the ad reading: a guest sends nothing; a member's "gift" shows 2.0 s after the reply
    // unless it is empty or null.
    auto guest = show<ConvenienceWebViewController>(ConvenienceWebViewController::kClassName,
                                                    {{"strTitle", "菜价行情"}, {"strUrl", "http://news.test/price.html"}});
    EXPECT_EQ(guest->labelTitle->text(), "菜价行情");
    EXPECT_EQ(loaded(*guest->webView), "http://news.test/price.html");
    // The progress display must be gone once the page has loaded; the end of this test checks the
    // same for a failed load.
    EXPECT_FALSE(ProgressHud::HUDForView(guest->view()));
    EXPECT_TRUE(transport().requestsNamed("set.adread.add").empty());
    signIn(member());
    struct Case {
        Json gift;
        bool shown;
    };
    // The three gifts are a text, an empty text and a JSON null; the last two must pass without a
    // toast.
    for (const Case& c : {Case{"5", true}, Case{"", false}, Case{nullptr, false}}) {
        SCOPED_TRACE(c.gift.dump());
        // Queued before the page is shown, because showing it already sends the reading and
        // handles the reply.
        transport().once("", "set.adread.add", Reply::json(cityEnvelope(Json::array({{{"gift", c.gift}}}))));
        auto page = show<ConvenienceWebViewController>(ConvenienceWebViewController::kClassName,
                                                       {{"strTitle", "菜价行情"}, {"strUrl", "http://news.test/price.html"}});
        EXPECT_EQ(sentParameters(transport(), "set.adread.add").back(), (Json{{"userid", "7"}}));
        // The two steps bracket the delay: at 1.9 s no toast may be there yet, and at 2.1 s it
        // must be if the gift counts.
        advance(1.9);
        EXPECT_FALSE(find<GoldViewAlert>(page->view()));
        advance(0.2);
        auto toast = find<GoldViewAlert>(page->view());
        EXPECT_EQ(static_cast<bool>(toast), c.shown);
        if (toast) {
            EXPECT_EQ(toast->infoLab()->text(), "5");
        }
        popToRoot();
    }
    // From here on unscripted loads fail, so the page has to clear its progress display without
    // ever having finished.
    transport().setFallback(Reply::failure(HttpError::Code::NotConnectedToInternet));
    auto failed = show<ConvenienceWebViewController>(ConvenienceWebViewController::kClassName,
                                                     {{"strTitle", "公交"}, {"strUrl", "http://news.test/bus.html"}});
    pump();
    EXPECT_FALSE(ProgressHud::HUDForView(failed->view()));
}

// ---- 便民

class ConvenienceTest : public CityTest {
protected:
    // Both replies have to stand before the page is shown, as it asks for them at once. They are
    // set with `on`, not `once`, so a reload gets the same answer until a test sets another.
    std::shared_ptr<ConvenienceViewController> open(const Json& ads, const Json& plugins)
    {
        transport().on("", "get.ad.list", Reply::json(cityEnvelope(ads)));
        transport().on("", "get.plug.list", Reply::json(cityEnvelope(plugins)));
        return show<ConvenienceViewController>(ConvenienceViewController::kClassName);
    }
    // Titles and addresses are numbered from 0, so plugins(5) runs from 服务0 to 服务4 and a button's
    // index can be read off the page it opens.
    static Json plugins(int count)
    {
        Json rows = Json::array();
        for (int i = 0; i < count; ++i)
            rows.push_back({{"Plugname", "服务" + std::to_string(i)}, {"Plugaddress", "http://news.test/s" + std::to_string(i)},
                            {"icon", "http://p.test/i.jpg"}});
        return rows;
    }
};

TEST_F(ConvenienceTest, ServiceButtonsFourARowAndANewListReplacesTheOld)
{
    // Guards the grid: five services make two rows; a shorter list leaves no button past its end
    // (a tap there read past the list).
    auto page = open(Json::array(), plugins(5));
    EXPECT_EQ(page->labelTitle->text(), "便民");
    EXPECT_EQ(sentParameters(transport(), "get.ad.list").back(), (Json{{"adtype", "appshake"}}));
    ASSERT_EQ(page->serviceButtons.size(), 5u);
    const CGFloat head = ConvenienceViewController::headHeight();
    // Buttons are 70 wide with a step of 78, which leaves a gap of 8. Index 3 is the last in the
    // first row, at x = 8 + 234 = 242; index 4 wraps to x = 8, one step lower.
    EXPECT_EQ(page->serviceButtons[3]->frame(), (CGRect{8 + 78 * 3, head + 10, 70, 70}));
    EXPECT_EQ(page->serviceButtons[4]->frame(), (CGRect{8, head + 10 + 78, 70, 70}));
    // Five services at four a row need two rows, so the height is 156 for the rows plus the head
    // and 15 more.
    EXPECT_EQ(page->scrView->contentSize().height, 78 * 2 + head + 15);
    tapView(page->serviceButtons[1]);
    pump();
    auto service = std::dynamic_pointer_cast<ConvenienceWebViewController>(navigation->topViewController());
    ASSERT_TRUE(service);
    EXPECT_EQ(service->strTitle, "服务1");
    EXPECT_EQ(service->strUrl, "http://news.test/s1");
    navigation->popViewControllerAnimated(false);
    pump();
    // Replaces the standing reply, so the reload below shrinks the grid from five buttons to two.
    transport().on("", "get.plug.list", Reply::json(cityEnvelope(plugins(2))));
    page->initData();
    pump();
    EXPECT_EQ(page->serviceButtons.size(), 2u);
    // Service tags count up from kServiceTag by index, so + 4 was the fifth button of the old
    // list. It must have left the scroll view as well as the vector.
    EXPECT_FALSE(page->scrView->viewWithTag(ConvenienceViewController::kServiceTag + 4));
}

TEST_F(ConvenienceTest, EachKindOfSlideOpensItsOwnPage)
{
    // Guards the carousel: goods and merchant jumps take the whole object, a web address opens
    // the service page, the placeholder, an empty text and another type open nothing.
    const Json ads = Json::array({
        {{"imgurl", "http://p.test/1.jpg"}, {"url", R"({"type": "goodsdetail", "id": 700})"}},
        {{"imgurl", "http://p.test/2.jpg"}, {"url", R"({"type": "shopdetail", "id": 31})"}},
        {{"imgurl", "http://p.test/3.jpg"}, {"url", "http://news.test/price.html"}, {"pname", "菜价"}},
        {{"imgurl", "http://p.test/4.jpg"}, {"url", "请输入广告链接地址"}},
        {{"imgurl", "http://p.test/5.jpg"}, {"url", ""}},
        {{"imgurl", "http://p.test/6.jpg"}, {"url", R"({"type": "newsdetail", "id": 3})"}},
    });
    auto page = open(ads, plugins(1));
    // Slides that open nothing are kept in the list too, so a slide's index still matches its row.
    EXPECT_EQ(page->arrBanner.size(), 6u);
    ASSERT_TRUE(page->carousel);
    // Nothing is popped between the taps, so the pages that open pile up on the stack and can be
    // counted afterwards.
    for (long i = 0; i < 6; ++i) {
        page->slideTapped(i);
        pump();
    }
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], (std::pair<std::string, Json>{"GoodsDetailViewController", {{"dataDic", {{"type", "goodsdetail"}, {"id", 700}}}}}));
    EXPECT_EQ(opened[1], (std::pair<std::string, Json>{"SellerDetailViewController", {{"dataDic", {{"type", "shopdetail"}, {"id", 31}}}}}));
    std::vector<std::string> titles;
    for (const auto& shown : navigation->viewControllers())
        if (auto service = std::dynamic_pointer_cast<ConvenienceWebViewController>(shown)) titles.push_back(service->strTitle);
    // One service page among six slides; its title comes from the slide's "pname".
    EXPECT_EQ(titles, std::vector<std::string>{"菜价"});
}

TEST_F(ConvenienceTest, TheActivityButtonsAndAGuestsSignUp)
{
    // Guards the head buttons: draws, sign-up (a guest logs in first), votes.
    auto page = open(Json::array(), plugins(1));
    // The guest round: draws and votes open directly, while sign-up leads to the login.
    for (long tag : {ConvenienceViewController::kDrawListTag, ConvenienceViewController::kSignUpTag,
                     ConvenienceViewController::kVoteTag})
        page->btnClickedOnConvenience(tag);
    signIn(member());
    page->btnClickedOnConvenience(ConvenienceViewController::kSignUpTag);
    std::vector<std::string> names;
    for (const auto& [name, arguments] : opened) names.push_back(name);
    // The openings are listed in order over both rounds: three from the guest's taps, then the
    // member's sign-up, the same button that gave the login before.
    EXPECT_EQ(names, (std::vector<std::string>{"ShakeTableViewController", "LoginViewController",
                                               "CastVoteViewController", "SignUpViewController"}));
}

TEST_F(ConvenienceTest, APullPastTheThresholdReloadsAndEndsTwoSecondsLater)
{
    // Guards the pull: at 100 points nothing; past it armed; the release asks again and ends 2.0 s
    // later whatever came back.
    auto page = open(Json::array(), plugins(1));
    // Counted beforehand, because showing the page has already asked once; the pull may add
    // exactly one more.
    const std::size_t asked = transport().requestsNamed("get.plug.list").size();
    auto& scroll = *page->scrView;
    page->scrollViewWillBeginDragging(scroll);
    EXPECT_EQ(page->labelReload->text(), "下拉刷新");
    // Pulling down makes the offset negative. At -100 the page is on the threshold and not armed,
    // and one point further it is.
    scroll.setContentOffset(CGPoint{0, -100});
    page->scrollViewDidScroll(scroll);
    EXPECT_FALSE(page->isShouldLoad);
    scroll.setContentOffset(CGPoint{0, -101});
    page->scrollViewDidScroll(scroll);
    EXPECT_TRUE(page->isShouldLoad);
    EXPECT_EQ(page->labelReload->text(), "松开刷新数据");
    page->scrollViewDidEndDragging(scroll, false);
    pump();
    EXPECT_EQ(page->labelReload->text(), "加载中...");
    EXPECT_EQ(transport().requestsNamed("get.plug.list").size(), asked + 1);
    // At 1.9 s the reload still runs. The next steps take the clock to 2.1 s and then 2.6 s, by
    // when label, flag, offset and inset must all be back at rest.
    advance(1.9);
    EXPECT_EQ(page->labelReload->text(), "加载中...");
    advance(0.2);
    advance(0.5);
    EXPECT_EQ(page->labelReload->text(), "刷新完成");
    EXPECT_FALSE(page->isShouldLoad);
    EXPECT_EQ(scroll.contentOffset().y, 0);
    EXPECT_EQ(scroll.contentInset().top, 0);
}

TEST(CityAddressTest, QueryItemsAreDroppedByName)
{
    // Guards the share address: only whole names match, the rest keeps its order and fragment.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"http://h.test/a?uid=1&userid=2&k=3#f", "http://h.test/a?k=3#f"},
        {"http://h.test/a?k=3&uid=1", "http://h.test/a?k=3"},
        {"http://h.test/a?uidx=1&myuid=2", "http://h.test/a?uidx=1&myuid=2"},
        {"http://h.test/a?uid", "http://h.test/a"},
        {"http://h.test/a#uid=1", "http://h.test/a#uid=1"},
    };
    // "uidx" and "myuid" contain the name but are not equal to it, so they stay. A bare "uid"
    // without a value is dropped as well, and a "uid=1" behind "#" belongs to the fragment, not
    // the query.
    for (const auto& [given, kept] : cases) EXPECT_EQ(withoutQueryItems(given, {"uid", "userid"}), kept) << given;
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
