/*
 * Lets a web page call native code: when a load finishes, its script context is adopted and
 * functions are set on it by name, chosen by the page's kind. Functions that need a member go
 * through forMember, which runs the work or starts the login detour in its place. Subclasses
 * supply the kind, the page address, the share panel and, if they wish, their own way of leaving.
 * The address is read afresh on each reloadForMember, so the detour loads whatever is current by
 * then. makeWebView must come before any load, because loadAddress does nothing without a web
 * view.
 */
#include "mall/catalogue/web/mall_web_page.hpp"

#include "api/config/api_config.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/adpages/ad_page_support.hpp"
#include "app-kit/share/share_support.hpp"
#include "foundation/tools/money.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/web/mall_share_pop.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/tab_bar_controller.hpp"

namespace nw::mall {

namespace {
constexpr const char* kMallQuery = "?isapp=1&siteid=10000";
constexpr CGFloat kWebSharePopScale = 1.2;
}  // namespace

std::string mallHomeAddress() { return api::mallWebRoot() + kMallQuery; }

std::string mallWebAddress(const std::string& path) { return api::mallWebRoot() + "/" + path + kMallQuery; }

// Goes through whole cents, so 19.9 becomes 1990 and then "19.90". An amount that yields no cents
// value counts as 0.
std::string orderPayAmount(double amount)
{
    return money::yuanTextTwoDecimals(money::centsOfReplyYuan(Json(amount)).value_or(0));
}

void MallWebPage::makeWebView(CGRect frame)
{
    webView = UIView::make<UIWebView>(frame);
    webView->setDelegate(sharedAs<UIWebViewDelegate>());
    view()->addSubview(webView);
}

void MallWebPage::loadAddress(const std::string& address)
{
    if (webView) adpages::loadAddress(*webView, address);
}

void MallWebPage::reloadForMember()
{
    // Before any page address is known the login detour comes back to the mall home.
    const std::string& address = pageAddress().empty() ? mallHomeAddress() : pageAddress();
    // One branch above is a temporary, so the conditional yields a new string in both cases: the
    // reference holds a copy of the page address, alive until the function ends.
    loadAddress(adpages::memberAddress(address));
}

// Each finished load replaces the context before the functions are defined on it. Without a
// context nothing is installed, yet didInstallFunctions still runs, so the subclasses take their
// loading cover away in either case.
void MallWebPage::webViewDidFinishLoad(UIWebView& loaded)
{
    context = adpages::adoptPageContext(loaded);
    if (context) installFunctions();
    didInstallFunctions();
}

void MallWebPage::forMember(const std::function<void()>& work)
{
    if (TQUser::isLogin()) {
        work();
        return;
    }
    std::weak_ptr<MallWebPage> weak = sharedAs<MallWebPage>();
    // The detour gets a weak pointer, so a pending login does not keep a closed page alive.
    adpages::loginThenReload(navigationController(), nw::weakCall(weak, &MallWebPage::reloadForMember));
}

void MallWebPage::leavePage()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Looks for the outermost presenter first: the navigation controller around this page's own one,
// then the one around the tab bar, then its own, and last the page itself. Each branch returns, so
// there is one dismissal per call.
void MallWebPage::closePresentation()
{
    if (auto navigation = navigationController()) {
        if (auto shell = navigation->navigationController()) {
            shell->dismissViewControllerAnimated(true);
            return;
        }
        if (auto tabs = navigation->tabBarController(); tabs && tabs->navigationController()) {
            tabs->navigationController()->dismissViewControllerAnimated(true);
            return;
        }
        navigation->dismissViewControllerAnimated(true);
        return;
    }
    dismissViewControllerAnimated(true);
}

// Needs a context, as webViewDidFinishLoad checks. The early returns pick the set by kind: Goods
// stops after four functions, Mall after nine, and List gets all ten.
void MallWebPage::installFunctions()
{
    using adpages::onMainWith;
    using Page = MallWebPage;
    using Effect = std::function<void(const std::shared_ptr<Page>&, const JSArguments&)>;
    // The page owns the context, and the context holds these functions; a strong pointer captured
    // in them would close a cycle and the page would never be freed.
    std::weak_ptr<Page> weak = sharedAs<Page>();
    auto& page = *context;
    const Kind offered = kind();
    const bool mallOrList = offered != Kind::Goods;
    // Wraps an effect so that it runs on the main queue and only for a member. Effect and
    // arguments are captured by value, so they do not depend on the frame of the script call.
    auto memberFunction = [weak](Effect effect) {
        return [weak, effect](const JSArguments& arguments) {
            onMainWith<Page>(weak, [effect, arguments](const std::shared_ptr<Page>& self) {
                std::weak_ptr<Page> held = self;
                self->forMember([held, effect, arguments] {
                    if (auto strong = held.lock()) effect(strong, arguments);
                });
            });
        };
    };
    auto anyoneFunction = [weak](Effect effect) {
        return [weak, effect](const JSArguments& arguments) {
            onMainWith<Page>(weak, [effect, arguments](const std::shared_ptr<Page>& self) { effect(self, arguments); });
        };
    };
    auto push = [](const std::shared_ptr<Page>& self, const char* screen, const Json& arguments = Json::object()) {
        adpages::pushRegisteredScreen(self->navigationController(), screen, arguments);
    };

    // For a guest this effect does not run, but the detour itself ends in reloadForMember, so both
    // cases load the same address.
    page["gologin"] =
        memberFunction([](const std::shared_ptr<Page>& self, const JSArguments&) { self->reloadForMember(); });
    page["goback"] = anyoneFunction([](const std::shared_ptr<Page>& self, const JSArguments&) {
        if (self->webView && self->webView->canGoBack())
            self->webView->goBack();
        else
            self->leavePage();
    });
    page["urlshare"] = anyoneFunction([](const std::shared_ptr<Page>& self, const JSArguments& arguments) {
        self->shareGoods({arguments.text(0), arguments.text(1), arguments.text(2), arguments.text(3)});
    });
    page["ordergoods"] = memberFunction([](const std::shared_ptr<Page>& self, const JSArguments& arguments) {
        adpages::openOrderConfirmation(self->navigationController(), arguments);
    });
    if (!mallOrList) return;
    page["gotoanywhere"] = memberFunction([](const std::shared_ptr<Page>& self, const JSArguments& arguments) {
        adpages::openGoodsDetail(self->navigationController(), arguments);
    });
    page["gocolsed"] =
        anyoneFunction([](const std::shared_ptr<Page>& self, const JSArguments&) { self->closePresentation(); });
    page["goredpacketlist"] = memberFunction(
        [push](const std::shared_ptr<Page>& self, const JSArguments&) { push(self, "RobRedViewController"); });
    page["gocouponlist"] = memberFunction(
        [push](const std::shared_ptr<Page>& self, const JSArguments&) { push(self, "GetCouponViewController"); });
    // Argument 1 is the order id, 2 the amount and 3 the address; argument 0 is not read. The new
    // address is only stored here and takes effect at the next load that reads the page address.
    page["gotoorderpay"] = memberFunction([push](const std::shared_ptr<Page>& self, const JSArguments& arguments) {
        push(self, "ZhiFuStyleViewController",
             {{"orderID", arguments.text(1)},
              {"totalPrice", orderPayAmount(arguments.real(2))},
              {"strType", kMallOrder}});
        // Only an address on an own host may become the page that gets the member's token.
        if (const std::string address = arguments.text(3); api::isOwnOrigin(address)) self->pageAddress() = address;
    });
    if (offered != Kind::List) return;
    page["gocarlist"] = memberFunction([](const std::shared_ptr<Page>& self, const JSArguments&) {
        NSNotificationCenter::defaultCenter().postNotificationName(kCartNotification, self.get(),
                                                                   {{"tabIndex", kCartTab}});
    });
}

// ---- sharing

void MallWebPage::openSharePop(const std::shared_ptr<UIView>& host, const std::vector<std::string>& texts,
                               const std::string& shareTitle, const std::string& shareString, CGFloat dimming)
{
    // A panel that is already up makes a repeated "urlshare" do nothing instead of stacking a
    // second one. The size check covers texts[0] and texts[3] below.
    if (!host || sharePop || texts.size() < 4) return;
    bgView = nw::mall::makeShareBackdrop(host->bounds());
    onTouchUp(bgView, sharedAs<MallWebPage>(), "bgViewClickedDismissShare",
              [](MallWebPage& self, const auto&) { self.bgViewClickedDismissShare(); });
    // Added before the panel, so that the panel lies above it.
    host->addSubview(bgView);
    sharePop = nw::mall::makeWebSharePop(XXSharePop::standardFrame(), shareTitle, shareString, texts[0]);
    sharePop->delegate = sharedAs<XXSharePopDelagate>();
    host->addSubview(sharePop);
    XXSharePop::fadeIn(sharePop, bgView, kWebSharePopScale, dimming);
    // The picture can arrive after the panel was closed; the weak pointer then fails to lock and
    // the picture is dropped.
    std::weak_ptr<XXSharePop> pop = sharePop;
    share::downloadSharePicture(texts[3], [pop](std::shared_ptr<UIImage> image) {
        if (auto shown = pop.lock()) shown->image = std::move(image);
    });
}

void MallWebPage::bgViewClickedDismissShare() { nw::mall::closeSharePop(sharePop, bgView); }

bool MallWebPage::shareClose()
{
    bgViewClickedDismissShare();
    return true;
}

}  // namespace nw::mall
