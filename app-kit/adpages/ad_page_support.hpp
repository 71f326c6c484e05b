#pragma once
// What the two ad web pages share: the member's address, pushing the screens their page functions
// open, login then reload, and sharing what a page hands over.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/json.hpp"

class UIViewController;
class UINavigationController;
class UIWebView;
class UIButton;
class ShareView;
class JSArguments;
class JSContext;

namespace nw::adpages {

// The address with the member-id token when a member is signed in (only the client's own hosts
// get one); else, or when it is no address, as given.
std::string memberAddress(const std::string& address);
// The context of the page just loaded, its errors kept on it and logged; null before a page.
std::shared_ptr<JSContext> adoptPageContext(UIWebView& webView);
// Loads a web address into the page: http and https only, an address without a scheme taken as
// http (nw::webPageAddress); any other scheme ("file:" included) or a text that is no address
// loads nothing (logged).
void loadAddress(UIWebView& webView, const std::string& address);

// The close button of a web page without a bar: 44 x 44 at the top left below the status bar, a
// white cross on a shaded disc (seen on any page); a tap runs `leave`. A page shows it while its
// page is not its own (pageIsOwn), since only own pages can leave by their own "goback".
std::shared_ptr<UIButton> makeCloseControl(std::function<void()> leave);
// Whether the page shown is on one of the client's own origins, that is, whether it was offered
// the page functions; before the first page, whether `opened` (the address asked for) is on one.
bool pageIsOwn(const UIWebView& webView, const std::string& opened);

// Pushes the registered screen, animated; nothing without a stack or a screen.
void pushRegisteredScreen(const std::shared_ptr<UINavigationController>& navigation, const std::string& className,
                          const Json& arguments);
// "gotoanywhere": the goods detail for a dictionary, nothing for anything else.
void openGoodsDetail(const std::shared_ptr<UINavigationController>& navigation, const JSArguments& arguments);
// "ordergoods": the order confirmation with the goods parsed from the text (null when the
// argument is no text or does not parse).
void openOrderConfirmation(const std::shared_ptr<UINavigationController>& navigation, const JSArguments& arguments);
// Pushes the login screen; after a login that leaves a member signed in, `reload` runs.
void loginThenReload(const std::shared_ptr<UINavigationController>& navigation, std::function<void()> reload);

// The share panel over the key window with the page's text (followed by the download suffix),
// title and link; the picture is downloaded and set when it arrives.
std::shared_ptr<ShareView> openPageShare(const std::string& text, const std::string& title, const std::string& link,
                                         const std::string& pictureAddress);
// "urlshare" (link, title, text, picture address).
std::shared_ptr<ShareView> openHandedShare(const JSArguments& arguments);

// Runs `work` on the main queue with the page, when the page still exists.
template <class Page>
void onMainWith(const std::weak_ptr<Page>& page, std::function<void(const std::shared_ptr<Page>&)> work);

// Registers KWAdViewController ("URL") and RQAdDetailsVC ("type": the ad's "isshowhead",
// "strUrl": its "url") with the screen registry.
void registerAdPageScreens();

}  // namespace nw::adpages

#include "platform/core/dispatch.hpp"

template <class Page>
void nw::adpages::onMainWith(const std::weak_ptr<Page>& page, std::function<void(const std::shared_ptr<Page>&)> work)
{
    dispatch_async(dispatch_get_main_queue(), [page, work = std::move(work)] {
        if (auto strong = page.lock()) work(strong);
    });
}
