#pragma once
// The application object and its delegate. Everything the client asks of the system here is
// recorded (status-bar style and visibility, badge, opened addresses) so that tests can assert it;
// which addresses can be opened is scripted.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/ui/responder.hpp"

class UIWindow;
class UIApplication;

enum UIStatusBarStyle { UIStatusBarStyleDefault = 0, UIStatusBarStyleLightContent = 1 };
enum UIStatusBarAnimation { UIStatusBarAnimationNone, UIStatusBarAnimationFade, UIStatusBarAnimationSlide };
enum UIApplicationState { UIApplicationStateActive, UIApplicationStateInactive, UIApplicationStateBackground };

// A responder: touches nobody else handled end here (the status-bar band, for instance).
class UIApplicationDelegate : public UIResponder {
public:
    std::shared_ptr<UIWindow> window;

    virtual bool didFinishLaunchingWithOptions(UIApplication&, const Json& /*options*/) { return true; }
    virtual void applicationWillResignActive(UIApplication&) {}
    virtual void applicationDidEnterBackground(UIApplication&) {}
    virtual void applicationWillEnterForeground(UIApplication&) {}
    virtual void applicationDidBecomeActive(UIApplication&) {}
    virtual void applicationWillTerminate(UIApplication&) {}
    virtual void applicationDidReceiveMemoryWarning(UIApplication&) {}
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(UIApplication&, const std::string& /*token*/) {}
    virtual void didFailToRegisterForRemoteNotificationsWithError(UIApplication&, const std::string& /*error*/) {}
    // The fetch-completion form; the handler takes the fetch result (0 = new data).
    virtual void didReceiveRemoteNotification(UIApplication&, const Json& /*userInfo*/,
                                              std::function<void(int)> completion)
    {
        if (completion) completion(0);
    }
    virtual bool openURL(UIApplication&, const std::string& /*url*/, const std::string& /*sourceApplication*/,
                         const Json& /*annotation*/)
    {
        return false;
    }
    virtual bool handleOpenURL(UIApplication&, const std::string& /*url*/) { return false; }
};

class UIApplication : public UIResponder {
public:
    static std::shared_ptr<UIApplication> sharedApplication();

    std::shared_ptr<UIApplicationDelegate> delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<UIApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<UIWindow> keyWindow() const;
    std::vector<std::shared_ptr<UIWindow>> windows() const;
    std::shared_ptr<UIResponder> nextResponder() const override { return delegate_; }

    // ---- status bar (recorded)
    UIStatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(UIStatusBarStyle style, bool animated = false);
    bool statusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden, UIStatusBarAnimation animation = UIStatusBarAnimationNone);
    // (0, 0, screen width, 20), or zero while hidden.
    CGRect statusBarFrame() const;
    std::vector<UIStatusBarStyle> statusBarStyleLog;
    std::vector<bool> statusBarHiddenLog;

    long applicationIconBadgeNumber = 0;
    bool idleTimerDisabled = false;
    bool networkActivityIndicatorVisible = false;
    UIApplicationState applicationState = UIApplicationStateActive;

    // ---- addresses: every openURL is recorded; canOpenURL answers from the scripted schemes
    // ("http" and "https" by default).
    bool openURL(const std::string& url);
    bool canOpenURL(const std::string& url) const;
    std::vector<std::string> openedURLs;
    std::set<std::string> openableSchemes{"http", "https", "tel", "mailto", "sms"};

    // ---- the life cycle, driven by the app's entry or a test
    bool launch(const std::shared_ptr<UIApplicationDelegate>& delegate, const Json& options);
    void enterBackground();
    void enterForeground();
    void terminate();
    void receiveMemoryWarning();

    // Back to a fresh state (between tests).
    static void reset();

private:
    std::shared_ptr<UIApplicationDelegate> delegate_;
    UIStatusBarStyle statusBarStyle_ = UIStatusBarStyleDefault;
    bool statusBarHidden_ = false;
};
