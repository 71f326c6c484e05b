#pragma once
// The edit menu: the items the client adds (title and action name) and where it shows. Shown, it
// is a dark bar in the target view's window, above the target rect (below it where there is no
// room): first the system's "拷贝" (copy:), then the client's items, each only when the first
// responder or a responder after it answers its action. Tapping an item, as invoking it from a
// test, sends the action to the first responder and up the chain to the first that answers it.
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/geometry.hpp"

class UIView;
class UIResponder;

struct UIMenuItem {
    std::string title;
    std::string action;  // e.g. "addNote:"
};

class UIMenuController : public std::enable_shared_from_this<UIMenuController> {
public:
    static std::shared_ptr<UIMenuController> sharedMenuController();
    std::vector<UIMenuItem> menuItems;
    void setTargetRect(CGRect rect, const std::shared_ptr<UIView>& view);
    bool menuVisible() const { return visible_; }
    void setMenuVisible(bool visible, bool animated = false);
    CGRect targetRect() const { return rect_; }
    std::shared_ptr<UIView> targetView() const { return view_.lock(); }

    // Sends `action` along the responder chain from the first responder; returns whether a
    // responder took it. The menu hides afterwards.
    bool performAction(const std::string& action);
    static void reset();

    // The bar while it shows (null when hidden or when the target view has no window).
    std::shared_ptr<UIView> menuView() const { return bar_; }

private:
    void showBar();
    bool visible_ = false;
    std::shared_ptr<UIView> bar_;
    CGRect rect_{};
    std::weak_ptr<UIView> view_;
};
