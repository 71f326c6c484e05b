/*
 * Loads an address in one of three in-app web pages, which leave the loading, script functions,
 * title and sharing data to a shared PageBridge. `open` keeps the address with and without the
 * member token and starts the load; the web view's delegate calls then come back through the page
 * to `loadFinished` or `loadFailed`. A finished load installs the script functions and reads the
 * title and first picture, which the share calls use later. Script calls hop to the main queue and
 * reach the bridge and its page through weak pointers, so a closed page is not kept alive. A page
 * sets the bridge's `page` and `webView` and the web view's delegate before it calls `open`.
 */
#include "news/legacy-article/web_pages.hpp"

#include "api/config/api_config.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/adpages/ad_page_support.hpp"
#include "app-kit/share/share_support.hpp"
#include "app-kit/share/share_text.hpp"
#include "app-kit/share/share_view.hpp"
#include "comments/views/comment_look.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/web/web_page_controllers.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "platform/web/js_context.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"

namespace {

constexpr CGFloat kWebPagesBarHeight = 64;
// Counted from the reply to the ad-reading call, not from the opening of the page.
constexpr double kWebPagesGoldDelay = 2.0;
constexpr double kWebPagesGoldVertical = 0.5;
constexpr double kWebPagesPopFade = 0.25;
constexpr CGFloat kWebPagesPopHeight = 170;
constexpr CGFloat kWebPagesSpinnerSide = 32;
constexpr const char* kWebPagesAdReadCall = "set.adread.add";
constexpr const char* kWebPagesBackTitle = "返回";

// Keeps the positions of the arguments: one that is not a string becomes an empty text instead of
// being dropped. With a count of 4, ("x", 5, "y", "z") gives {"x", "", "y", "z"}, so the callers
// can index the result up to `count`.
std::vector<std::string> webPagesTexts(const JSArguments& arguments, std::size_t count)
{
    std::vector<std::string> values;
    for (std::size_t i = 0; i < count; ++i) values.push_back(arguments[i].isString() ? arguments.text(i) : std::string());
    return values;
}

CGRect webPagesScreen() { return UIScreen::mainScreen()->bounds(); }

// The kit's reload view over a page whose first load failed; `withBack` adds a way out for the
// pages without a bar.
std::shared_ptr<XTNetReloader> webPagesReloader(const std::shared_ptr<UIViewController>& page, CGFloat top,
                                                const std::shared_ptr<UIWebView>& webView,
                                                const std::function<std::string()>& address, bool withBack)
{
    const CGRect screen = webPagesScreen();
    // The bridge holds the reload view, and the view holds these handlers; weak pointers keep that
    // chain from holding the page and its web view.
    std::weak_ptr<UIWebView> weakWeb = webView;
    std::weak_ptr<UIViewController> weakPage = page;
    std::shared_ptr<XTNetReloader> reloader;
    // The view fills what is left below `top`: with 64 on a screen 667 high it is 603 high.
    // `address()` is called at the retry, so an address changed since the failure is the one
    // loaded.
    reloader = XTNetReloader::make(CGRectMake(0, top, screen.size.width, screen.size.height - top), [weakWeb, address] {
        if (auto web = weakWeb.lock()) nw::adpages::loadAddress(*web, address());
    });
    if (withBack) {
        auto back = UIButton::buttonWithType(UIButtonTypeCustom);
        back->setFrame(CGRectMake(0, 20, 64, 44));
        back->setTitle(kWebPagesBackTitle, UIControlStateNormal);
        back->setTitleColor(UIColor::colorWithHexString("#333333"), UIControlStateNormal);
        back->addTarget(nullptr, "back", [weakPage](const auto&) {
            if (auto shown = weakPage.lock())
                if (auto navigation = shown->navigationController()) navigation->popViewControllerAnimated(true);
        }, UIControlEventTouchUpInside);
        reloader->addSubview(back);
    }
    reloader->showInView(page->view());
    return reloader;
}

}  // namespace

namespace nw::news {

// ---- PageBridge

std::string PageBridge::memberAddress(const std::string& address)
{
    // A signed-in member whose id is empty counts as a guest here. When `appendMemberToken` gives
    // no address, the one passed in comes back unchanged.
    const std::string member = TQUser::isLogin() ? UserInfoToolHB::userLoginID() : std::string(kGuestId);
    return nw::api::appendMemberToken(address, member.empty() ? std::string(kGuestId) : member).value_or(address);
}

const std::string& PageBridge::createJavaScript()
{
    static const std::string script =
        "var imgArray = document.getElementsByTagName('img');for(var i = 0; i < imgArray.length; i++){var img = "
        "imgArray[i];img.onclick=function(){var url='wuvprotocol:'+this.src;document.location = url;}}";
    return script;
}

std::string PageBridge::loggedAddress(const std::string& address) { return address.substr(0, address.find('?')); }

void PageBridge::open(const std::string& given)
{
    // An address without a scheme is a web address; any other scheme loads nothing.
    const auto address = nw::webPageAddress(given);
    if (!address) {
        NSLog("web page: refused to open an address that is not http or https");
        // The callers that show a loading toast start it before `open`; no load follows a refusal,
        // so no delegate call would end it.
        if (auto shown = page.lock()) nw::hideToastActivity(shown->view());
        updateCloseControl();
        return;
    }
    // Both addresses must be stored before `updateCloseControl`, because `pageIsOwn` judges by
    // `newUrlStr`. A refused address leaves the two as they were.
    currentURL = address->absoluteString();
    newUrlStr = memberAddress(currentURL);
    NSLog("web page opens %s", loggedAddress(newUrlStr).c_str());
    if (auto web = webView.lock()) nw::adpages::loadAddress(*web, newUrlStr);
    updateCloseControl();
}

bool PageBridge::pageIsOwn() const
{
    // Without a web view the answer is false, so the page counts as foreign.
    auto web = webView.lock();
    return web && nw::adpages::pageIsOwn(*web, newUrlStr);
}

std::optional<std::string> PageBridge::floorPlanPicture(const std::string& pageTitle, const std::string& address) const
{
    const std::size_t schemeLength = std::string_view(kImageTapScheme).size();
    // Any page may take the title; only the paper's own floor-plan pages open the browser.
    if (pageTitle != kFloorPlanTitle || !pageIsOwn() || address.size() < schemeLength) return std::nullopt;
    // The comparison is exact: an address ending in ".JPG", or with a query after ".jpg", gives no
    // picture.
    if (address.size() < 4 || address.compare(address.size() - 4, 4, ".jpg") != 0) return std::nullopt;
    return address.substr(schemeLength);
}

std::function<void()> PageBridge::popsPage() const
{
    // Copies the weak `page` as it is now, so `page` must be set before `popsPage` is called; a
    // later change does not reach the returned function.
    return [shown = page] {
        if (auto self = shown.lock())
            if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
    };
}

void PageBridge::openFloorPlanPicture(const std::string& pageTitle, const std::string& address,
                                      std::vector<nw::PhotoBrowserPhoto>& photos) const
{
    auto picture = floorPlanPicture(pageTitle, address);
    auto shown = page.lock();
    if (!picture || !shown) return;
    // Filled before the browser is pushed, since the browser asks its delegate for the pictures
    // and the delegate answers from this list. The list is replaced, not extended, so the browser
    // shows just the tapped picture.
    photos = {nw::PhotoBrowserPhoto::photoWithURL(*picture)};
    auto browser = nw::PhotoBrowser::withDelegate(shown->sharedAs<nw::PhotoBrowserDelegate>());
    browser->displayActionButton = false;
    if (auto navigation = shown->navigationController()) navigation->pushViewController(browser, true);
}

// Needs `page` to be set, and does nothing without it. The button lies above the subviews added so
// far, so call this after the web view and any loading cover are in place.
void PageBridge::addCloseControl()
{
    auto shown = page.lock();
    if (!shown) return;
    std::weak_ptr<PageBridge> weak = weak_from_this();
    closeButton = nw::adpages::makeCloseControl(nw::weakCall(weak, &PageBridge::goBack));
    shown->view()->addSubview(closeButton);
    updateCloseControl();
}

void PageBridge::updateCloseControl()
{
    // Pages with a bar have no close button, yet `open` and `loadFinished` call this for them too.
    if (closeButton) closeButton->setHidden(pageIsOwn());
}

// Runs after each finished load, because a new document brings a new script context and has none
// of the picture handlers. The title is read twice: first for the functions, whose "goback" keeps
// it, then again after the picture script for sharing.
void PageBridge::pageFinished(UIWebView& loaded)
{
    const std::string shownTitle = loaded.stringByEvaluatingJavaScriptFromString("document.title");
    context = nw::adpages::adoptPageContext(loaded);
    if (context) installFunctions(shownTitle);
    NSLog("picture script: %s", loaded.stringByEvaluatingJavaScriptFromString(createJavaScript()).c_str());
    title = loaded.stringByEvaluatingJavaScriptFromString("document.title");
    if (!html) html = std::make_shared<TQHTML>();
    html->setHtml(loaded.stringByEvaluatingJavaScriptFromString("document.getElementsByTagName('html')[0].innerHTML"));
    // The first picture in the page's markup becomes the share picture; a page without pictures
    // clears the one left by the page before.
    shareImageURL = html->imageURLs().empty() ? std::string() : html->imageURLs().front();
}

// Binds the script functions to the current `context`, which must not be null. The bridge owns the
// context and the context holds the functions, so a strong pointer to the bridge in any of them
// would form a cycle and keep both alive.
void PageBridge::installFunctions(const std::string& keptTitle)
{
    std::weak_ptr<PageBridge> weak = weak_from_this();
    // The work runs later on the main queue, where the screens may be touched; by then the page
    // may be closed, so the bridge is locked again there and the call dropped if it is gone.
    auto onMain = [weak](std::function<void(PageBridge&)> work) {
        dispatch_async(dispatch_get_main_queue(), [weak, work = std::move(work)] {
            if (auto self = weak.lock()) work(*self);
        });
    };
    auto navigationOf = [](PageBridge& bridge) {
        auto shown = bridge.page.lock();
        return shown ? shown->navigationController() : nullptr;
    };
    // This local hides the member `page`; the functions reach the screen through `bridge.page`
    // instead.
    auto& page = *context;
    page["gotoanywhere"] = [onMain, navigationOf](const JSArguments& arguments) {
        onMain([arguments, navigationOf](PageBridge& self) { nw::adpages::openGoodsDetail(navigationOf(self), arguments); });
    };
    page["urlshare"] = [onMain](const JSArguments& arguments) {
        const auto values = webPagesTexts(arguments, 4);
        onMain([values](PageBridge& self) {
            if (self.urlShare) self.urlShare(values);
        });
    };
    page["share"] = [onMain](const JSArguments&) {
        onMain([](PageBridge& self) {
            if (self.sharePage) self.sharePage();
        });
    };
    page["gologin"] = [onMain, navigationOf](const JSArguments&) {
        onMain([navigationOf](PageBridge& self) {
            if (TQUser::isLogin()) return;
            std::weak_ptr<PageBridge> bridge = self.weak_from_this();
            nw::adpages::loginThenReload(navigationOf(self), [bridge] {
                if (auto again = bridge.lock()) again->afterLogin();
            });
        });
    };
    // Read when a load finishes, so a page that wants no orders must clear the flag before its
    // first load ends.
    if (withOrderGoods) {
        page["ordergoods"] = [onMain, navigationOf](const JSArguments& arguments) {
            // Only a text is an order; a text that is no JSON opens an empty confirmation.
            if (!arguments[0].isString()) return;
            Json goods = arguments.jsonText(0);
            if (goods.is_null()) goods = Json::array();
            onMain([goods, navigationOf](PageBridge& self) {
                auto navigation = navigationOf(self);
                // A guest's order is not kept over the login: only the page is reloaded with the
                // new member's token, and the order has to be made again from there.
                if (!TQUser::isLogin()) {
                    std::weak_ptr<PageBridge> bridge = self.weak_from_this();
                    nw::adpages::loginThenReload(navigation, [bridge] {
                        if (auto again = bridge.lock()) again->afterLogin();
                    });
                    return;
                }
                nw::adpages::pushRegisteredScreen(navigation, "WMVerifyOrderViewController", {{"goodsArr", goods}});
            });
        };
    }
    // Steps back in the web view's history while there is some, and leaves the page otherwise. The
    // house channel page leaves at once even with history; `keptTitle` is the title of the load
    // these functions were installed for.
    page["goback"] = [onMain, keptTitle](const JSArguments&) {
        onMain([keptTitle](PageBridge& self) {
            auto web = self.webView.lock();
            if (web && web->canGoBack() && keptTitle != kHouseChannelTitle) {
                web->goBack();
                return;
            }
            if (self.leave) self.leave();
        });
    };
}

void PageBridge::loadFinished(UIWebView& loaded)
{
    // From here on `loadFailed` does nothing, so a later failure does not cover a page that has
    // already been shown.
    finishedOnce_ = true;
    if (reloader) {
        reloader->dismiss();
        reloader.reset();
    }
    if (auto shown = page.lock()) nw::hideToastActivity(shown->view());
    pageFinished(loaded);
    // Comes last because a link may have led from an own page to a foreign one, or back, which
    // changes whether the close button is needed.
    updateCloseControl();
}

void PageBridge::loadFailed(CGFloat top, bool withBack)
{
    auto shown = page.lock();
    auto web = webView.lock();
    // A retry that fails again finds `reloader` set and keeps the view already shown, so reload
    // views do not pile up.
    if (finishedOnce_ || reloader || !shown || !web) return;
    nw::hideToastActivity(shown->view());
    std::weak_ptr<PageBridge> weak = weak_from_this();
    reloader = webPagesReloader(shown, top, web, [weak] {
        auto bridge = weak.lock();
        return bridge ? bridge->newUrlStr : std::string();
    }, withBack);
}

// Starts from `currentURL`, not `newUrlStr`, so the guest's token is replaced and no second one is
// added. It reloads the address first opened, even when the reader has followed links since.
void PageBridge::afterLogin()
{
    newUrlStr = memberAddress(currentURL);
    if (auto web = webView.lock()) nw::adpages::loadAddress(*web, newUrlStr);
}

void PageBridge::goBack()
{
    if (leave) leave();
}

// Hands the gift to `kept` as soon as the reply arrives and shows it after the delay, if the view
// still exists. A guest, an error, a reply that fails the check, an empty "data" list or an empty
// gift ends it silently. Only the first entry of "data" is read.
void PageBridge::reportAdRead(const std::weak_ptr<UIView>& view, std::function<void(const std::string& gift)> kept)
{
    if (!TQUser::isLogin()) return;
    TQHTTPRequest::post(Json{{"userid", UserInfoToolHB::userLoginID()}}, kWebPagesAdReadCall, "Method",
                        [view, kept](const Json& reply, const std::optional<nw::HttpError>& error) {
                            if (error || !TQTool::checkData(reply)) return;
                            const Json* data = nw::objectForKey(reply, "data");
                            if (!data || !data->is_array() || data->empty()) return;
                            const auto gift = nw::share::giftOf((*data)[0]);
                            if (!gift || gift->empty()) return;
                            if (kept) kept(*gift);
                            const std::string text = *gift;
                            dispatch_after(kWebPagesGoldDelay, dispatch_get_main_queue(), [view, text] {
                                if (auto shown = view.lock())
                                    GoldViewAlert::showInfo(text, UIColor::blackColor(), shown, kWebPagesGoldVertical);
                            });
                        });
}

std::shared_ptr<ShareView> sharePageThroughPanel(const std::string& address, const std::string& title,
                                                 const std::string& picture)
{
    // The address goes in twice, as the shared text and as the link.
    return nw::adpages::openPageShare(address, title, address, picture);
}

// The page hands over address, title, text and picture, while `openPageShare` takes text, title,
// address and picture: {"u", "t", "x", "p"} is passed on as ("x", "t", "u", "p"). The size is
// checked before anything is indexed.
std::shared_ptr<ShareView> shareHandedThroughPanel(const std::vector<std::string>& values)
{
    if (values.size() < 4 || values[0].empty()) return nullptr;
    return nw::adpages::openPageShare(values[2], values[1], values[0], values[3]);
}

std::shared_ptr<UIView> addLoadingCover(UIView& view, CGRect frame, long tag,
                                        std::shared_ptr<UIActivityIndicatorView>& spinner)
{
    auto cover = UIView::make<UIView>(frame);
    cover->tag = tag;
    cover->setBackgroundColor(UIColor::clearColor());
    cover->setAlpha(0.8);
    spinner = UIActivityIndicatorView::withStyle(UIActivityIndicatorViewStyleGray);
    // Measured inside the cover, so the frame's origin plays no part: in a cover 375 wide the
    // spinner starts at (375 - 32) / 2 = 171.5. It is not started here; the owner does that when a
    // load begins.
    spinner->setFrame(CGRectMake((frame.size.width - kWebPagesSpinnerSide) / 2,
                                 (frame.size.height - kWebPagesSpinnerSide) / 2, kWebPagesSpinnerSide,
                                 kWebPagesSpinnerSide));
    cover->addSubview(spinner);
    view.addSubview(cover);
    return cover;
}

// Can be called after every finished load: a null spinner is skipped, and once the cover is gone
// the tag finds nothing. The tag must therefore belong to no other view inside `view`.
void removeLoadingCover(UIView& view, long tag, UIActivityIndicatorView* spinner)
{
    if (spinner) spinner->stopAnimating();
    if (auto shown = view.viewWithTag(tag)) shown->removeFromSuperview();
}

}  // namespace nw::news

using nw::news::PageBridge;

// ---- WebViewController

std::shared_ptr<WebViewController> WebViewController::initWithURL(const std::string& url)
{
    auto page = UIViewController::make<WebViewController>();
    page->urlStr = url;
    page->hidesBottomBarWhenPushed = true;
    return page;
}

// The bridge must exist before `open`, as the delegate methods use it unchecked. The order of
// adding sets the layers: the cover lies over the web view and the close button over the cover, so
// the reader can leave while the page is still loading.
void WebViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    const CGRect screen = webPagesScreen();
    view()->setBackgroundColor(UIColor::whiteColor());
    webView = UIView::make<UIWebView>(screen);
    webView->setDelegate(sharedAs<UIWebViewDelegate>());
    view()->addSubview(webView);
    bridge = std::make_shared<PageBridge>();
    bridge->page = sharedAs<UIViewController>();
    bridge->webView = webView;
    std::weak_ptr<WebViewController> weak = sharedAs<WebViewController>();
    bridge->urlShare = [](const std::vector<std::string>& values) { nw::news::shareHandedThroughPanel(values); };
    bridge->sharePage = nw::weakCall(weak, &WebViewController::shareWXlistdata);
    bridge->leave = nw::weakCall(weak, &WebViewController::back);
    bridge->open(urlStr);
    cover = nw::news::addLoadingCover(*view(), screen, kCoverTag, activityIndicator);
    bridge->addCloseControl();
}

void WebViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    UIApplication::sharedApplication()->setStatusBarHidden(true);
}

void WebViewController::viewWillDisappear(bool animated)
{
    UIViewController::viewWillDisappear(animated);
    UIApplication::sharedApplication()->setStatusBarHidden(false);
}

bool WebViewController::shouldStartLoadWithRequest(UIWebView&, const NSURLRequest& request, UIWebViewNavigationType)
{
    // `UrlTitle` is the title from the last finished load and is empty before the first, so no
    // picture opens until a page has loaded. The request itself is let through in either case.
    bridge->openFloorPlanPicture(UrlTitle, request.URL().absoluteString(), imgUrlArr);
    return true;
}

void WebViewController::webViewDidStartLoad(UIWebView&)
{
    if (activityIndicator) activityIndicator->startAnimating();
}

void WebViewController::webViewDidFinishLoad(UIWebView& loaded)
{
    bridge->loadFinished(loaded);
    // Must follow `loadFinished`, which reads the new title into the bridge.
    UrlTitle = bridge->title.value_or("");
    nw::news::removeLoadingCover(*view(), kCoverTag, activityIndicator.get());
}

void WebViewController::didFailLoadWithError(UIWebView&, const nw::HttpError&)
{
    bridge->loadFailed(0, true);
}

std::optional<nw::PhotoBrowserPhoto> WebViewController::photoAtIndex(nw::PhotoBrowser&, std::size_t index)
{
    if (index >= imgUrlArr.size()) return std::nullopt;
    return imgUrlArr[index];
}

void WebViewController::shareWXlistdata()
{
    // The default title serves only until a load has finished; after that the page's own title is
    // used. `currentURL` is shared because it carries no member token.
    const std::string title = bridge->title ? *bridge->title : std::string(nw::share::kAdShareTitle);
    nw::news::sharePageThroughPanel(bridge->currentURL, title, bridge->shareImageURL);
}

void WebViewController::back()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// ---- RQWebView

std::shared_ptr<RQWebView> RQWebView::initWithType(bool showsBar)
{
    auto page = UIViewController::make<RQWebView>();
    // `isShow` means the opposite of the argument: true for the full-screen page, false for the
    // one with the bar.
    page->isShow = !showsBar;
    page->hidesBottomBarWhenPushed = true;
    return page;
}

void RQWebView::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    const CGRect screen = webPagesScreen();
    webView = UIView::make<UIWebView>(CGRectMake(0, kWebPagesBarHeight, screen.size.width, screen.size.height));
    if (isShow) {
        webView->setFrame(screen);
        customBarView()->setHidden(true);
    } else {
        // The web view ends at the bottom of the screen: 667 - 64 = 603 high below the bar.
        webView->setFrame(CGRectMake(0, kWebPagesBarHeight, screen.size.width, screen.size.height - kWebPagesBarHeight));
    }
    view()->addSubview(webView);
    bridge = std::make_shared<PageBridge>();
    bridge->page = sharedAs<UIViewController>();
    bridge->webView = webView;
    std::weak_ptr<RQWebView> weak = sharedAs<RQWebView>();
    bridge->urlShare = nw::weakForward(weak, &RQWebView::shareGoods);
    bridge->sharePage = nw::weakCall(weak, &RQWebView::shareWXlistdata);
    bridge->leave = bridge->popsPage();
    webView->setDelegate(sharedAs<UIWebViewDelegate>());
    // Shown before `open`, which takes it down again when it refuses the address.
    nw::makeToastActivity(view());
    bridge->open(urlStr);
    // Keeps the gift so that `ShowGoldAlertView` can show it again later.
    PageBridge::reportAdRead(view(), [weak](const std::string& gift) {
        if (auto self = weak.lock()) self->strGold = gift;
    });
    if (isShow) bridge->addCloseControl();
    commentCover = nw::comments::makeDimmingCover(screen, nw::weakCall(weak, &RQWebView::commentCoverTap));
    view()->addSubview(commentCover);
}

void RQWebView::viewWillAppear(bool animated)
{
    RQBaseVC::viewWillAppear(animated);
    if (isShow) UIApplication::sharedApplication()->setStatusBarHidden(true);
}

void RQWebView::viewWillDisappear(bool animated)
{
    RQBaseVC::viewWillDisappear(animated);
    // Done for both forms of the page, so the next screen gets its status bar back.
    UIApplication::sharedApplication()->setStatusBarHidden(false);
}

void RQWebView::webViewDidFinishLoad(UIWebView& loaded) { bridge->loadFinished(loaded); }

void RQWebView::didFailLoadWithError(UIWebView&, const nw::HttpError&)
{
    // With the bar the reload view starts at 64 and the bar's own way out stays in reach; in full
    // screen it covers everything and so brings its own back button.
    bridge->loadFailed(isShow ? 0 : kWebPagesBarHeight, isShow);
}

void RQWebView::shareGoods(const std::vector<std::string>& values)
{
    if (values.size() < 4 || values[0].empty()) return;
    const CGRect screen = webPagesScreen();
    // Centred with 12 points free on either side: on a 375 by 667 screen the frame is (12, 248.5,
    // 351, 170).
    sharePop = UIView::make<XXSharePop>(CGRectMake(12, (screen.size.height - kWebPagesPopHeight) / 2,
                                                   screen.size.width - 24, kWebPagesPopHeight));
    sharePop->mediaType = ShareMediaTypeNews;
    sharePop->shareTitle = values[1];
    sharePop->shareString = values[2];
    sharePop->url = values[0];
    if (!values[3].empty()) {
        std::weak_ptr<XXSharePop> pop = sharePop;
        // The pop appears without waiting for the picture, which is filled in when it arrives; if
        // the pop is gone by then, the picture is dropped.
        nw::share::downloadSharePicture(values[3], [pop](std::shared_ptr<UIImage> image) {
            if (auto shown = pop.lock()) shown->image = std::move(image);
        });
    }
    sharePop->delegate = sharedAs<XXSharePopDelagate>();
    // Starting state of the fade: invisible and a fifth too large, so the pop shrinks into place
    // as it appears.
    sharePop->setAlpha(0);
    sharePop->setTransform(CGAffineTransformMakeScale(1.2, 1.2));
    view()->addSubview(sharePop);
    commentCover->setHidden(false);
    view()->bringSubviewToFront(sharePop);
    auto pop = sharePop;
    auto cover = commentCover;
    UIView::animateWithDuration(kWebPagesPopFade, [pop, cover] {
        pop->setAlpha(1);
        pop->setTransform(CGAffineTransformIdentity);
        cover->setAlpha(0.3);
    });
}

void RQWebView::closePop()
{
    auto pop = sharePop;
    auto cover = commentCover;
    // Cleared before the fade, so a tap on the cover during it does not start a second close. The
    // local `pop` keeps the view alive until the fade has removed it.
    sharePop.reset();
    UIView::animateWithDuration(
        kWebPagesPopFade,
        [pop, cover] {
            if (pop) pop->setAlpha(0);
            cover->setAlpha(0);
        },
        [pop, cover](bool) {
            if (pop) pop->removeFromSuperview();
            // Hidden only after the fade; a hidden view takes no touches, so the web page can be
            // used again.
            cover->setHidden(true);
        });
}

bool RQWebView::shareClose()
{
    closePop();
    return true;
}

bool RQWebView::shareOver()
{
    closePop();
    std::weak_ptr<RQWebView> weak = sharedAs<RQWebView>();
    // A completed share sends the same report as the opening, and a gift it brings replaces the
    // one kept.
    PageBridge::reportAdRead(view(), [weak](const std::string& gift) {
        if (auto self = weak.lock()) self->strGold = gift;
    });
    return true;
}

void RQWebView::commentCoverTap()
{
    if (sharePop) closePop();
}

void RQWebView::ShowGoldAlertView()
{
    // Shows the kept gift at once, without the delay used after a reply; nothing appears until a
    // gift has arrived.
    if (strGold && !strGold->empty())
        GoldViewAlert::showInfo(*strGold, UIColor::blackColor(), view(), kWebPagesGoldVertical);
}

void RQWebView::shareWXlistdata()
{
    const std::string title = bridge->title ? *bridge->title : std::string(nw::share::kShareTitle);
    nw::news::sharePageThroughPanel(bridge->currentURL, title, bridge->shareImageURL);
}

// ---- OutWebViewController

void OutWebViewController::initViews()
{
    BaseViewController::initViews();
    const CGRect screen = webPagesScreen();
    webView = UIView::make<UIWebView>(
        CGRectMake(0, kWebPagesBarHeight, screen.size.width, screen.size.height - kWebPagesBarHeight));
    view()->addSubview(webView);
    bridge = std::make_shared<PageBridge>();
    bridge->page = sharedAs<UIViewController>();
    bridge->webView = webView;
    // Set before `open`, since the functions are installed when the first load ends.
    bridge->withOrderGoods = false;
    std::weak_ptr<OutWebViewController> weak = sharedAs<OutWebViewController>();
    bridge->urlShare = [](const std::vector<std::string>& values) { nw::news::shareHandedThroughPanel(values); };
    bridge->sharePage = nw::weakCall(weak, &OutWebViewController::shareWXlistdata);
    bridge->leave = nw::weakCall(weak, &OutWebViewController::leftBarClicked);
    PageBridge::reportAdRead(view(), [weak](const std::string& gift) {
        if (auto self = weak.lock()) self->strGold = gift;
    });
    webView->setDelegate(sharedAs<UIWebViewDelegate>());
    nw::makeToastActivity(view());
    bridge->open(urlStr);
}

void OutWebViewController::webViewDidFinishLoad(UIWebView& loaded) { bridge->loadFinished(loaded); }

void OutWebViewController::didFailLoadWithError(UIWebView&, const nw::HttpError&)
{
    // The bar stays visible above the reload view, so no extra back button is asked for.
    bridge->loadFailed(kWebPagesBarHeight, false);
}

void OutWebViewController::shareWXlistdata()
{
    const std::string title = bridge->title ? *bridge->title : std::string(nw::share::kShareTitle);
    nw::news::sharePageThroughPanel(bridge->currentURL, title, bridge->shareImageURL);
}
