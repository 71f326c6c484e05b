#pragma once
// The edit menu: the items the client adds (title and action name) and where it shows. A test
// invokes an item as the member would: the action goes to the first responder and up the chain
// to the first responder that answers it.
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

class UIMenuController {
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

private:
    bool visible_ = false;
    CGRect rect_{};
    std::weak_ptr<UIView> view_;
};
