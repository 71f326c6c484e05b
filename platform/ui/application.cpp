/*
 * Keeps one process-wide application object, leads its delegate through the life cycle and logs
 * status bar and address requests. launch stores the delegate that later calls notify;
 * enterBackground and enterForeground do nothing without one. The order of state changes and
 * delegate calls decides which applicationState a callback sees. A memory warning empties the
 * picture caches, then tells the delegate, then walks the view controllers.
 */
#include "platform/ui/application.hpp"

#include <functional>

#include "platform/graphics/image_cache.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/kit_sheet.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/ui/window.hpp"

namespace {

// Returned by reference so that reset can swap the object in place. A caller still holding the old
// pointer keeps the old object, with its logs and delegate.
std::shared_ptr<UIApplication>& instance()
{
    static auto* app = new std::shared_ptr<UIApplication>(std::make_shared<UIApplication>());  // lives as long as the process
    return *app;
}

}  // namespace

std::shared_ptr<UIApplication> UIApplication::sharedApplication() { return instance(); }

void UIApplication::reset() { instance() = std::make_shared<UIApplication>(); }

std::shared_ptr<UIWindow> UIApplication::keyWindow() const { return UIWindow::keyWindow(); }
std::vector<std::shared_ptr<UIWindow>> UIApplication::windows() const { return UIWindow::windows(); }

// The value is logged even when it equals the current one, so the log counts requests, not
// changes.
void UIApplication::setStatusBarStyle(UIStatusBarStyle style, bool)
{
    statusBarStyle_ = style;
    statusBarStyleLog.push_back(style);
}

void UIApplication::setStatusBarHidden(bool hidden, UIStatusBarAnimation)
{
    statusBarHidden_ = hidden;
    statusBarHiddenLog.push_back(hidden);
}

CGRect UIApplication::statusBarFrame() const
{
    if (statusBarHidden_) return CGRectZero;
    return {{0, 0}, {UIScreen::mainScreen()->bounds().size.width, 20}};
}

bool UIApplication::openURL(const std::string& url)
{
    openedURLs.push_back(url);
    // Decided by the address's own scheme before a sheet is shown, so the result does not wait for
    // the user's choice.
    const bool opens = canOpenURL(url);
    const std::string scheme = url.substr(0, url.find(':'));
    if (nw::KitSheet::enabled() && (scheme == "tel" || scheme == "telprompt") && canOpenURL("tel:")) {
        // In the window the dialler asks before it calls; a call placed is recorded.
        std::string number = url.substr(scheme.size() + 1);
        number.erase(0, number.find_first_not_of('/'));
        nw::KitSheet::show("模拟通话", "热线 " + number,
                           {{"呼叫", [number] { nw::KitSheet::recordCall(number); }}}, nullptr);
    }
    return opens;
}

bool UIApplication::canOpenURL(const std::string& url) const
{
    // tel:123 is looked up as tel. Text with no colon, or with the colon first, has no scheme and
    // is refused.
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    return openableSchemes.count(url.substr(0, colon)) != 0;
}

bool UIApplication::launch(const std::shared_ptr<UIApplicationDelegate>& delegate, const Json& options)
{
    // Stored before the callbacks so that they can reach it through delegate(). A null delegate
    // still replaces the old one, but applicationState stays as it was.
    delegate_ = delegate;
    if (!delegate_) return false;
    applicationState = UIApplicationStateInactive;
    // A false result does not stop the activation below; it is just handed back to the caller.
    bool ok = delegate_->didFinishLaunchingWithOptions(*this, options);
    applicationState = UIApplicationStateActive;
    delegate_->applicationDidBecomeActive(*this);
    return ok;
}

void UIApplication::enterBackground()
{
    if (!delegate_) return;
    // Called before the state changes, so the delegate still sees the previous state here and the
    // background state in the next call.
    delegate_->applicationWillResignActive(*this);
    applicationState = UIApplicationStateBackground;
    delegate_->applicationDidEnterBackground(*this);
}

void UIApplication::enterForeground()
{
    if (!delegate_) return;
    applicationState = UIApplicationStateInactive;
    delegate_->applicationWillEnterForeground(*this);
    applicationState = UIApplicationStateActive;
    delegate_->applicationDidBecomeActive(*this);
}

void UIApplication::terminate()
{
    if (delegate_) delegate_->applicationWillTerminate(*this);
}

void UIApplication::receiveMemoryWarning()
{
    // The system's own caches go first: the web pictures kept in memory, and decoded.
    nw::WebImageManager::shared().clearMemory();
    nw::DecodedImageCache::shared().removeAllImages();
    if (delegate_) delegate_->applicationDidReceiveMemoryWarning(*this);
    // Then every controller reachable from the windows' roots: children and presented ones too.
    std::function<void(const std::shared_ptr<UIViewController>&)> warn = [&](const std::shared_ptr<UIViewController>& c) {
        // Ends the recursion: a window may have no root, and a controller may present nothing.
        if (!c) return;
        c->didReceiveMemoryWarning();
        // Read after the controller's own handler, so children dropped there are not visited, and
        // held in a local copy so that a child's handler can change the list during the loop.
        auto children = c->childViewControllers();
        for (auto& child : children) warn(child);
        warn(c->presentedViewController());
    };
    for (auto& window : UIWindow::windows()) warn(window->rootViewController());
}
