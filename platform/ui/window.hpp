#pragma once
// Windows: the roots of the view trees that are on screen. A window made visible is held by the
// process until it is hidden; the key window receives the keyboard and is what `keyWindow` returns.
#include <memory>
#include <vector>

#include "platform/ui/view.hpp"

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

    static std::shared_ptr<UIWindow> keyWindow();
    // Visible windows, back to front.
    static std::vector<std::shared_ptr<UIWindow>> windows();
    // Forgets every window (between tests).
    static void resetAll();
};
