#pragma once
// Windows: the roots of the view trees that are on screen. A window made visible is held by the
// process until it is hidden; the key window receives the keyboard and is what `keyWindow` returns.
#include <memory>
#include <vector>

#include "platform/ui/view.hpp"

class UIViewController;

using UIWindowLevel = CGFloat;
inline constexpr UIWindowLevel UIWindowLevelNormal = 0;
inline constexpr UIWindowLevel UIWindowLevelStatusBar = 1000;
inline constexpr UIWindowLevel UIWindowLevelAlert = 2000;

class UIWindow : public UIView {
public:
    void initWithFrame(CGRect frame) override;

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    void setHidden(bool hidden) override;
    UIWindowLevel windowLevel = UIWindowLevelNormal;

    // The root controller's view fills the window; it appears when the window shows.
    std::shared_ptr<UIViewController> rootViewController() const { return root_; }
    void setRootViewController(std::shared_ptr<UIViewController> controller);

    // The application comes after the window in the responder chain.
    std::shared_ptr<UIResponder> nextResponder() const override;

    static std::shared_ptr<UIWindow> keyWindow();
    // Visible windows, back to front.
    static std::vector<std::shared_ptr<UIWindow>> windows();
    // Forgets every window (between tests).
    static void resetAll();

private:
    std::shared_ptr<UIViewController> root_;
};
