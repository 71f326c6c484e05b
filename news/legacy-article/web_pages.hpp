#pragma once
// The in-app web pages that show ads, outside links, activity and partner pages:
//
//   WebViewController     full screen, no bar ("URL"): launch and carousel ads, routers' web
//                         addresses; on an own-origin page titled "户型介绍" a tap on a ".jpg"
//                         picture opens the photo browser.
//   RQWebView             the member page ("type": YES with the base bar, NO full screen;
//                         "OutUrl"): reports the opening as an ad reading ("set.adread.add", members
//                         only) whose gift shows 2.0 s after the reply; shares through the pop.
//   OutWebViewController  the partner page under the older bar ("OutUrl"), opened by the older
//                         column page; reports the reading like the member page.
//
// Each opens only http and https addresses (one without a scheme is taken as http; any other
// scheme, "file:" included, loads nothing), with the user-id token ("?uid=" or "&uid=", a guest's
// id being "-10000"); only the client's own origins get it. After every finished load the page's
// functions are installed ("gotoanywhere", "urlshare", "share", "gologin", "ordergoods" but on
// the partner page, "goback"); the web view keeps them to the client's own origins. A full-screen
// page (no bar) whose page is not on an own origin, and so cannot call "goback", shows a close
// button at its top left that leaves it. A failed first load shows the kit's reload view
// ("重新加载"); the full-screen pages' one has a back button.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app-kit/share/share_strips.hpp"
#include "foundation/screens/base_screens.hpp"
#include "foundation/screens/rq_base_vc.hpp"
#include "foundation/tools/html_text.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/web/web_view.hpp"
#include "ui-kit/lists/load_state_views.hpp"

class ShareView;

namespace nw::news {

// What the three pages share: the user-id rule, the page functions, the page title and picture.
class PageBridge : public std::enable_shared_from_this<PageBridge> {
public:
    static constexpr const char* kHouseChannelTitle = "Tarnwick 房产频道";
    static constexpr const char* kImageTapScheme = "wuvprotocol:";
    static constexpr const char* kGuestId = "-10000";
    static constexpr const char* kFloorPlanTitle = "户型介绍";

    // The address with the token of the signed-in member's id, or of "-10000" for a guest; only
    // own-host addresses get one.
    static std::string memberAddress(const std::string& address);
    // The picture-tap script.
    static const std::string& createJavaScript();
    // The address written to the console: without its query.
    static std::string loggedAddress(const std::string& address);

    std::weak_ptr<UIViewController> page;
    std::weak_ptr<UIWebView> webView;
    bool withOrderGoods = true;
    // "urlshare" with its four texts (address, title, text, picture; missing ones empty).
    std::function<void(const std::vector<std::string>& values)> urlShare;
    std::function<void()> sharePage;
    // Leaves the page ("goback" without history).
    std::function<void()> leave;
    // A `leave` that pops the page from its navigation stack.
    std::function<void()> popsPage() const;

    // The given address without the token; the after-login reload starts from it.
    std::string currentURL;
    // The given address with the token: what the page loads.
    std::string newUrlStr;
    std::optional<std::string> title;
    std::string shareImageURL;
    std::shared_ptr<JSContext> context;
    std::shared_ptr<TQHTML> html;

    // Runs the user-id rule and loads the address.
    void open(const std::string& given);
    // The after-load steps: title, context, functions, picture script, page picture.
    void pageFinished(UIWebView& loaded);
    void goBack();
    // The first finished load ends the reload view and the spinner, then the after-load steps.
    void loadFinished(UIWebView& loaded);
    // A failed first load shows the kit's reload view from `top` down (with a back button for the
    // pages without a bar); later failures show nothing.
    void loadFailed(CGFloat top, bool withBack);
    std::shared_ptr<XTNetReloader> reloader;
    // The close button of a page without a bar, over its view's top left corner: it runs `leave`.
    // Shown while the page shown offers no functions (not on an own origin; before the first load,
    // while the address opened is not on one); own pages leave by their own "goback".
    void addCloseControl();
    void updateCloseControl();
    std::shared_ptr<UIButton> closeButton;
    // Whether the page shown (before the first load: the address opened) is on an own origin.
    bool pageIsOwn() const;
    // The picture a tap opens on a floor-plan page: on an own page titled "户型介绍", the
    // requested address past the tap scheme when it ends in ".jpg"; none otherwise.
    std::optional<std::string> floorPlanPicture(const std::string& pageTitle, const std::string& address) const;
    // A request of the page: for a floor-plan picture, `photos` becomes that one picture and the
    // page (its delegate) pushes the photo browser over it; nothing for any other request.
    void openFloorPlanPicture(const std::string& pageTitle, const std::string& address,
                              std::vector<nw::PhotoBrowserPhoto>& photos) const;
    // Sends "set.adread.add" for a member; a gift shows in `view` 2.0 s after the reply.
    static void reportAdRead(const std::weak_ptr<UIView>& view, std::function<void(const std::string& gift)> kept = {});

private:
    void installFunctions(const std::string& keptTitle);
    void afterLogin();
    bool finishedOnce_ = false;
};

// The page share through the share panel over the key window: the text, a line break, the
// download suffix; the page address without the token.
std::shared_ptr<ShareView> sharePageThroughPanel(const std::string& address, const std::string& title,
                                                 const std::string& picture);
// "urlshare" through the share panel; nothing without an address.
std::shared_ptr<ShareView> shareHandedThroughPanel(const std::vector<std::string>& values);

// The cover a page shows over `frame` until its first load ends: clear at 0.8, tagged `tag`,
// with a grey spinner in its middle (returned in `spinner`).
std::shared_ptr<UIView> addLoadingCover(UIView& view, CGRect frame, long tag,
                                        std::shared_ptr<UIActivityIndicatorView>& spinner);
// Stops the spinner and takes the cover away.
void removeLoadingCover(UIView& view, long tag, UIActivityIndicatorView* spinner);

}  // namespace nw::news

class WebViewController : public UIViewController, public UIWebViewDelegate, public nw::PhotoBrowserDelegate {
public:
    static constexpr long kCoverTag = 103;
    static constexpr const char* kFloorPlanTitle = "户型介绍";

    // `initWithURL:`.
    static std::shared_ptr<WebViewController> initWithURL(const std::string& url);

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    // ---- UIWebViewDelegate
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType navigationType) override;
    void webViewDidStartLoad(UIWebView& webView) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const nw::HttpError& error) override;

    // ---- PhotoBrowserDelegate
    std::size_t numberOfPhotosInPhotoBrowser(nw::PhotoBrowser&) override { return imgUrlArr.size(); }
    std::optional<nw::PhotoBrowserPhoto> photoAtIndex(nw::PhotoBrowser&, std::size_t index) override;

    void shareWXlistdata();
    void back();

    std::string urlStr;
    std::string UrlTitle;
    std::vector<nw::PhotoBrowserPhoto> imgUrlArr;
    std::shared_ptr<UIWebView> webView;
    std::shared_ptr<UIView> cover;
    std::shared_ptr<UIActivityIndicatorView> activityIndicator;
    std::shared_ptr<nw::news::PageBridge> bridge;
};

class RQWebView : public RQBaseVC, public UIWebViewDelegate, public XXSharePopDelagate {
public:
    // `initWithType:`: YES shows the bar.
    static std::shared_ptr<RQWebView> initWithType(bool showsBar);
    void setOutUrl(const std::string& url) { urlStr = url; }

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return isShow; }

    // ---- UIWebViewDelegate
    void webViewDidFinishLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const nw::HttpError& error) override;

    // ---- XXSharePopDelagate
    bool shareOver() override;
    bool shareClose() override;

    void shareGoods(const std::vector<std::string>& values);
    void shareWXlistdata();
    void commentCoverTap();
    void ShowGoldAlertView();

    bool isShow = false;
    std::string urlStr;
    std::optional<std::string> strGold;
    std::shared_ptr<UIWebView> webView;
    std::shared_ptr<XXSharePop> sharePop;
    std::shared_ptr<UIView> commentCover;
    std::shared_ptr<nw::news::PageBridge> bridge;

private:
    void closePop();
};

class OutWebViewController : public BaseViewController, public UIWebViewDelegate {
public:
    void setOutUrl(const std::string& url) { urlStr = url; }

    // ---- FixedBarViewController
    void initViews() override;

    // ---- UIWebViewDelegate
    void webViewDidFinishLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const nw::HttpError& error) override;

    void shareWXlistdata();

    std::string urlStr;
    std::optional<std::string> strGold;
    std::shared_ptr<UIWebView> webView;
    std::shared_ptr<nw::news::PageBridge> bridge;
};
