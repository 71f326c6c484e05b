#include "platform/ui/menu.hpp"

#include "platform/ui/responder.hpp"
#include "platform/ui/view.hpp"

namespace {

std::shared_ptr<UIMenuController>& sharedMenu()
{
    static auto menu = std::make_shared<UIMenuController>();
    return menu;
}

}  // namespace

std::shared_ptr<UIMenuController> UIMenuController::sharedMenuController() { return sharedMenu(); }
void UIMenuController::reset() { sharedMenu() = std::make_shared<UIMenuController>(); }

void UIMenuController::setTargetRect(CGRect rect, const std::shared_ptr<UIView>& view)
{
    rect_ = rect;
    view_ = view;
}

void UIMenuController::setMenuVisible(bool visible, bool) { visible_ = visible; }

bool UIMenuController::performAction(const std::string& action)
{
    for (auto r = UIResponder::currentFirstResponder(); r; r = r->nextResponder()) {
        if (r->performAction(action, nullptr)) {
            visible_ = false;
            return true;
        }
    }
    visible_ = false;
    return false;
}
