/*
 * Shows a mall ad page in one of two layouts, chosen by isShow, and gives it native functions
 * after each finished load. Loads started from here pass through reloadForMember, which adds the
 * member token to strUrl at that moment, so the same call serves the first load and the one after
 * login. Page calls hop to the main queue; those that need a member go through forMember. Leaving
 * either pops this page or dismisses the whole mall.
 */
#include "app-kit/adpages/rq_ad_details_vc.hpp"

#include <cstdio>

#include "api/session/member_session.hpp"
#include "app-kit/adpages/ad_page_support.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/log.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"

namespace {

constexpr CGFloat kAdDetailsBarHeight = 64;
constexpr CGFloat kAdDetailsStatusBar = 20;

std::string adDetailsAmount(double amount)
{
    char text[64];
    // Two decimals are always written, so 12.5 becomes "12.50". The size limit cuts an overlong
    // number instead of overrunning the buffer.
    std::snprintf(text, sizeof text, "%.2f", amount);
    return text;
}

}  // namespace

std::shared_ptr<RQAdDetailsVC> RQAdDetailsVC::make(std::int64_t type, const std::string& url)
{
    auto page = UIViewController::make<RQAdDetailsVC>();
    page->isShow = type;
    page->strUrl = url;
    page->hidesBottomBarWhenPushed = true;
    return page;
}

// ---- UIViewController

void RQAdDetailsVC::viewDidLoad()
{
    BaseMallViewController::viewDidLoad();
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    CGRect frame{{0, kAdDetailsBarHeight}, {screen.width, screen.height - kAdDetailsBarHeight}};
    if (isShow == 0) {
        if (imgViewBg) imgViewBg->setHidden(true);
        // Without the bar the page starts right below the status bar: on a 667-point screen it is
        // 647 high instead of 603.
        frame = CGRect{{0, kAdDetailsStatusBar}, {screen.width, screen.height - kAdDetailsStatusBar}};
    }
    webView = UIView::make<UIWebView>(frame);
    webView->setDelegate(std::static_pointer_cast<RQAdDetailsVC>(shared_from_this()));
    view()->addSubview(webView);
    reloadForMember();
    TQTool::showHud(view(), kLoading, true);
    // Remembers that the loading box is up, so the first load to end, well or badly, hides it and
    // later loads leave it alone.
    hudShown_ = true;
    // Over the loading box too: a page that never loads can still be left.
    if (isShow == 0) {
        std::weak_ptr<RQAdDetailsVC> weak = std::static_pointer_cast<RQAdDetailsVC>(shared_from_this());
        closeButton = nw::adpages::makeCloseControl(nw::weakCall(weak, &RQAdDetailsVC::leavePage));
        view()->addSubview(closeButton);
        updateCloseControl();
    }
}

// ---- UIWebViewDelegate

void RQAdDetailsVC::webViewDidFinishLoad(UIWebView& loaded)
{
    // Each page has its own script context, so the functions are installed anew after every load.
    // A null context installs none.
    context = nw::adpages::adoptPageContext(loaded);
    if (context) installFunctions();
    // Checked again after each load, since following links can move the view between own pages,
    // which hide the button, and others, which need it.
    updateCloseControl();
    if (hudShown_) TQTool::hideHud(view(), true);
    hudShown_ = false;
}

void RQAdDetailsVC::didFailLoadWithError(UIWebView&, const nw::HttpError& error)
{
    NSLog("mall ad page did not load: %s", error.description.c_str());
    if (hudShown_) TQTool::hideHud(view(), true);
    hudShown_ = false;
}

// ---- the page's functions

void RQAdDetailsVC::reloadForMember()
{
    if (webView) nw::adpages::loadAddress(*webView, nw::adpages::memberAddress(strUrl));
}

// For a guest the work is dropped, not queued: after login the page only reloads, and the member
// has to start the action again.
void RQAdDetailsVC::forMember(const std::function<void()>& work)
{
    if (TQUser::isLogin()) {
        work();
        return;
    }
    std::weak_ptr<RQAdDetailsVC> weak = std::static_pointer_cast<RQAdDetailsVC>(shared_from_this());
    nw::adpages::loginThenReload(navigationController(), nw::weakCall(weak, &RQAdDetailsVC::reloadForMember));
}

void RQAdDetailsVC::goBackInPage()
{
    // Web history comes first; with none left, the page is popped from its stack.
    if (webView && webView->canGoBack()) {
        webView->goBack();
        return;
    }
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void RQAdDetailsVC::leavePage()
{
    auto navigation = navigationController();
    // The first screen of a stack cannot be popped, so with just one controller, or no stack at
    // all, the mall itself is closed.
    if (navigation && navigation->viewControllers().size() > 1) navigation->popViewControllerAnimated(true);
    else closeMall();
}

void RQAdDetailsVC::updateCloseControl()
{
    if (closeButton && webView) closeButton->setHidden(nw::adpages::pageIsOwn(*webView, strUrl));
}

void RQAdDetailsVC::closeMall()
{
    // The native mall is presented modally in its own navigation controller.
    if (auto navigation = navigationController()) navigation->dismissViewControllerAnimated(true);
    else dismissViewControllerAnimated(true);
}

void RQAdDetailsVC::installFunctions()
{
    using nw::adpages::onMainWith;
    using Page = RQAdDetailsVC;
    // The page owns the context that stores these functions, so they hold it weakly to avoid a
    // cycle.
    std::weak_ptr<Page> weak = std::static_pointer_cast<Page>(shared_from_this());
    auto& page = *context;
    // A function whose effect runs on the main queue for a member (guests log in first).
    auto memberFunction = [weak](std::function<void(const std::shared_ptr<Page>&, const JSArguments&)> effect) {
        return [weak, effect](const JSArguments& arguments) {
            onMainWith<Page>(weak, [effect, arguments](const std::shared_ptr<Page>& self) {
                // The strong reference lasts only for this main-queue call. The work given to
                // forMember holds the page weakly and looks it up again before running the effect.
                std::weak_ptr<Page> held = self;
                self->forMember([held, effect, arguments] {
                    if (auto page = held.lock()) effect(page, arguments);
                });
            });
        };
    };
    // The same hop to the main queue without the login step, for calls a guest may make, such as
    // going back or sharing.
    auto anyoneFunction = [weak](std::function<void(const std::shared_ptr<Page>&, const JSArguments&)> effect) {
        return [weak, effect](const JSArguments& arguments) {
            onMainWith<Page>(weak, [effect, arguments](const std::shared_ptr<Page>& self) { effect(self, arguments); });
        };
    };

    // Ends in a reload either way: a signed-in member's page reloads at once, a guest's after
    // login.
    page["gologin"] = memberFunction([](const std::shared_ptr<Page>& self, const JSArguments&) { self->reloadForMember(); });
    page["gotoanywhere"] = memberFunction([](const std::shared_ptr<Page>& self, const JSArguments& arguments) {
        nw::adpages::openGoodsDetail(self->navigationController(), arguments);
    });
    page["goback"] = anyoneFunction([](const std::shared_ptr<Page>& self, const JSArguments&) { self->goBackInPage(); });
    page["gocolsed"] = anyoneFunction([](const std::shared_ptr<Page>& self, const JSArguments&) { self->closeMall(); });
    page["urlshare"] = anyoneFunction(
        [](const std::shared_ptr<Page>&, const JSArguments& arguments) { nw::adpages::openHandedShare(arguments); });
    page["goredpacketlist"] = memberFunction([](const std::shared_ptr<Page>& self, const JSArguments&) {
        nw::adpages::pushRegisteredScreen(self->navigationController(), "RobRedViewController", Json::object());
    });
    page["gocouponlist"] = memberFunction([](const std::shared_ptr<Page>& self, const JSArguments&) {
        nw::adpages::pushRegisteredScreen(self->navigationController(), "GetCouponViewController", Json::object());
    });
    page["ordergoods"] = memberFunction([](const std::shared_ptr<Page>& self, const JSArguments& arguments) {
        nw::adpages::openOrderConfirmation(self->navigationController(), arguments);
    });
    // Arguments 1 to 3 are the order id, the amount and the next address; argument 0 is not read.
    // The amount travels as text, so 30 is passed as "30.00".
    page["gotoorderpay"] = anyoneFunction([](const std::shared_ptr<Page>& self, const JSArguments& arguments) {
        nw::adpages::pushRegisteredScreen(self->navigationController(), "ZhiFuStyleViewController",
                                          {{"orderID", arguments.text(1)},
                                           {"totalPrice", adDetailsAmount(arguments.real(2))},
                                           {"strType", kMallOrder}});
        // Only stored here: the page on show stays, and the new address is used at the next
        // reloadForMember.
        self->strUrl = arguments.text(3);
    });
}
