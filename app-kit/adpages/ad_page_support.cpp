/*
 * Does the work the ad web pages have in common, from preparing an address to acting on what a
 * page script hands over. memberAddress adds the token, loadAddress filters the address before a
 * request is made, and adoptPageContext hooks the script errors of the loaded page. Script calls
 * end in a push on the navigation stack or in a share panel over the key window; without a stack
 * or window they do nothing.
 */
#include "app-kit/adpages/ad_page_support.hpp"

#include "api/config/api_config.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/share/share_text.hpp"
#include "app-kit/share/share_support.hpp"
#include "app-kit/share/share_view.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/web/web_page_controllers.hpp"
#include "platform/core/log.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/window.hpp"
#include "platform/web/js_context.hpp"
#include "platform/web/web_view.hpp"

namespace nw::adpages {

namespace {

// Covers x 4 to 48 and y 20 to 64 in the coordinates of the view it is added to.
constexpr CGRect kCloseControlFrame{{4, 20}, {44, 44}};
constexpr const char* kCloseControlImage = "web_close_btn";
constexpr const char* kCloseControlImagePressed = "web_close_btn_h";

}  // namespace

std::string memberAddress(const std::string& address)
{
    // Guests are turned away here because webURl would give them a token of the empty text.
    if (!TQUser::isLogin()) return address;
    return TQUser::webURl(address).value_or(address);
}

std::shared_ptr<JSContext> adoptPageContext(UIWebView& webView)
{
    auto context = webView.javaScriptContext();
    if (context)
        context->exceptionHandler = [](JSContext& failing, const JSValue& exception) {
            // In JavaScriptCore a custom handler replaces the one that stores the exception, so it
            // is stored by hand.
            failing.exception = exception;
            NSLog("ad page script error: %s", exception.toString().c_str());
        };
    return context;
}

void loadAddress(UIWebView& webView, const std::string& address)
{
    auto url = webPageAddress(address);
    if (!url) {
        // The message leaves out the address, which may hold a member token.
        NSLog("ad page: refused to load an address that is not http or https");
        return;
    }
    webView.loadRequest(NSURLRequest::requestWithURL(*url));
}

std::shared_ptr<UIButton> makeCloseControl(std::function<void()> leave)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(kCloseControlFrame);
    button->setImage(UIImage::imageNamed(kCloseControlImage), UIControlStateNormal);
    button->setImage(UIImage::imageNamed(kCloseControlImagePressed), UIControlStateHighlighted);
    // The button keeps this closure, so `leave` should hold its page weakly; a strong hold would
    // form a cycle with a page that owns the button.
    button->addTarget(nullptr, "close", [leave = std::move(leave)](const auto&) {
        if (leave) leave();
    }, UIControlEventTouchUpInside);
    return button;
}

bool pageIsOwn(const UIWebView& webView, const std::string& opened)
{
    // Once a context exists, `opened` no longer counts: the answer follows the page now shown.
    if (auto context = webView.javaScriptContext()) return context->offersFunctions();
    return !opened.empty() && api::isOwnOrigin(opened);
}

void pushRegisteredScreen(const std::shared_ptr<UINavigationController>& navigation, const std::string& className,
                          const Json& arguments)
{
    if (!navigation) return;
    auto screen = ScreenRegistry::make(className, arguments);
    if (screen) navigation->pushViewController(screen, true);
}

void openGoodsDetail(const std::shared_ptr<UINavigationController>& navigation, const JSArguments& arguments)
{
    Json goods = arguments.dictionary(0);
    if (!goods.is_object()) return;
    pushRegisteredScreen(navigation, "GoodsDetailViewController", {{"dataDic", goods}});
}

void openOrderConfirmation(const std::shared_ptr<UINavigationController>& navigation, const JSArguments& arguments)
{
    pushRegisteredScreen(navigation, "WMVerifyOrderViewController", {{"goodsArr", arguments.jsonText(0)}});
}

void loginThenReload(const std::shared_ptr<UINavigationController>& navigation, std::function<void()> reload)
{
    if (!navigation) return;
    LoginContinuation continuation;
    continuation.block = [reload = std::move(reload)] {
        // The flag is read when the block runs, because the member signs in after it is built.
        if (TQUser::isLogin() && reload) reload();
    };
    if (auto login = LoginScreen::make(std::move(continuation))) navigation->pushViewController(login, true);
}

std::shared_ptr<ShareView> openPageShare(const std::string& text, const std::string& title, const std::string& link,
                                         const std::string& pictureAddress)
{
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window) return nullptr;
    auto panel = ShareView::makeOverScreen();
    panel->shareString = text + share::downloadSuffix();
    panel->title = title;
    panel->URL = link;
    window->addSubview(panel);
    panel->showHeadView();
    // The panel may be gone before the download ends; the weak pointer does not keep it alive, and
    // a late picture is dropped.
    std::weak_ptr<ShareView> weak = panel;
    share::downloadSharePicture(pictureAddress, [weak](std::shared_ptr<UIImage> image) {
        if (auto shown = weak.lock()) shown->image = std::move(image);
    });
    return panel;
}

std::shared_ptr<ShareView> openHandedShare(const JSArguments& arguments)
{
    // The page sends link, title, text, picture, while openPageShare takes text, title, link,
    // picture, hence the order 2, 1, 0, 3.
    return openPageShare(arguments.text(2), arguments.text(1), arguments.text(0), arguments.text(3));
}

}  // namespace nw::adpages
