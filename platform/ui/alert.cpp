#include "platform/ui/alert.hpp"

#include <algorithm>

namespace nw {
namespace {

std::vector<std::shared_ptr<OnScreenAlert>>& registry()
{
    static std::vector<std::shared_ptr<OnScreenAlert>> list;
    return list;
}

}  // namespace

std::vector<std::shared_ptr<OnScreenAlert>> visibleAlerts() { return registry(); }

std::shared_ptr<OnScreenAlert> findAlert(const std::string& text)
{
    auto& list = registry();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->alertTitle().find(text) != std::string::npos || (*it)->alertMessage().find(text) != std::string::npos)
            return *it;
    return nullptr;
}

void registerAlert(const std::shared_ptr<OnScreenAlert>& alert)
{
    if (alert && std::find(registry().begin(), registry().end(), alert) == registry().end()) registry().push_back(alert);
}

void unregisterAlert(const OnScreenAlert* alert)
{
    std::erase_if(registry(), [alert](const auto& a) { return a.get() == alert; });
}

void resetAlerts() { registry().clear(); }

}  // namespace nw

// ---- alert view

std::shared_ptr<UIAlertView> UIAlertView::make(const std::string& title, const std::string& message,
                                               std::shared_ptr<UIAlertViewDelegate> delegate,
                                               const std::string& cancelButtonTitle,
                                               const std::vector<std::string>& otherButtonTitles)
{
    auto alert = UIView::make<UIAlertView>();
    alert->title = title;
    alert->message = message;
    alert->delegate = delegate;
    if (!cancelButtonTitle.empty()) alert->cancelButtonIndex = alert->addButtonWithTitle(cancelButtonTitle);
    for (auto& t : otherButtonTitles) alert->addButtonWithTitle(t);
    return alert;
}

long UIAlertView::addButtonWithTitle(const std::string& title)
{
    buttons_.push_back(title);
    return static_cast<long>(buttons_.size()) - 1;
}

std::string UIAlertView::buttonTitleAtIndex(long index) const
{
    if (index < 0 || index >= numberOfButtons()) return "";
    return buttons_[static_cast<std::size_t>(index)];
}

long UIAlertView::firstOtherButtonIndex() const
{
    long first = cancelButtonIndex == 0 ? 1 : 0;
    return first < numberOfButtons() ? first : -1;
}

void UIAlertView::show()
{
    if (visible_) return;
    visible_ = true;
    nw::registerAlert(std::dynamic_pointer_cast<nw::OnScreenAlert>(shared_from_this()));
}

void UIAlertView::dismissWithClickedButtonIndex(long index, bool)
{
    if (!visible_) return;
    auto keep = shared_from_this();
    auto d = delegate.lock();
    if (d) d->willDismissWithButtonIndex(*this, index);
    visible_ = false;
    nw::unregisterAlert(this);
    if (d) d->didDismissWithButtonIndex(*this, index);
}

void UIAlertView::pressButton(std::size_t index)
{
    if (!visible_ || index >= buttons_.size()) return;
    auto keep = shared_from_this();
    long i = static_cast<long>(index);
    if (auto d = delegate.lock()) d->clickedButtonAtIndex(*this, i);
    if (onClick) onClick(*this, i);
    dismissWithClickedButtonIndex(i, true);
}

// ---- action sheet

std::shared_ptr<UIActionSheet> UIActionSheet::make(const std::string& title, std::shared_ptr<UIActionSheetDelegate> delegate,
                                                   const std::string& cancelButtonTitle,
                                                   const std::string& destructiveButtonTitle,
                                                   const std::vector<std::string>& otherButtonTitles)
{
    auto sheet = UIView::make<UIActionSheet>();
    sheet->title = title;
    sheet->delegate = delegate;
    if (!destructiveButtonTitle.empty()) sheet->destructiveButtonIndex = sheet->addButtonWithTitle(destructiveButtonTitle);
    for (auto& t : otherButtonTitles) {
        long i = sheet->addButtonWithTitle(t);
        if (sheet->firstOtherButtonIndex < 0) sheet->firstOtherButtonIndex = i;
    }
    if (!cancelButtonTitle.empty()) sheet->cancelButtonIndex = sheet->addButtonWithTitle(cancelButtonTitle);
    return sheet;
}

long UIActionSheet::addButtonWithTitle(const std::string& title)
{
    buttons_.push_back(title);
    return static_cast<long>(buttons_.size()) - 1;
}

std::string UIActionSheet::buttonTitleAtIndex(long index) const
{
    if (index < 0 || index >= numberOfButtons()) return "";
    return buttons_[static_cast<std::size_t>(index)];
}

void UIActionSheet::showInView(const std::shared_ptr<UIView>& view)
{
    if (visible_) return;
    visible_ = true;
    shownIn_ = view;
    nw::registerAlert(std::dynamic_pointer_cast<nw::OnScreenAlert>(shared_from_this()));
}

void UIActionSheet::dismissWithClickedButtonIndex(long index, bool)
{
    if (!visible_) return;
    auto keep = shared_from_this();
    auto d = delegate.lock();
    if (d) d->willDismissWithButtonIndex(*this, index);
    visible_ = false;
    nw::unregisterAlert(this);
    if (d) d->didDismissWithButtonIndex(*this, index);
}

void UIActionSheet::pressButton(std::size_t index)
{
    if (!visible_ || index >= buttons_.size()) return;
    auto keep = shared_from_this();
    long i = static_cast<long>(index);
    if (auto d = delegate.lock()) d->clickedButtonAtIndex(*this, i);
    if (onClick) onClick(*this, i);
    dismissWithClickedButtonIndex(i, true);
}

// ---- alert controller

std::shared_ptr<UIAlertAction> UIAlertAction::actionWithTitle(const std::string& title, UIAlertActionStyle style,
                                                              Handler handler)
{
    auto action = std::make_shared<UIAlertAction>();
    action->title = title;
    action->style = style;
    action->handler = std::move(handler);
    return action;
}

std::shared_ptr<UIAlertController> UIAlertController::alertControllerWithTitle(const std::string& title,
                                                                               const std::string& message,
                                                                               UIAlertControllerStyle style)
{
    auto alert = UIViewController::make<UIAlertController>();
    alert->alertTitleText = title;
    alert->message = message;
    alert->preferredStyle = style;
    alert->modalPresentationStyle = UIModalPresentationOverFullScreen;
    return alert;
}

void UIAlertController::addAction(const std::shared_ptr<UIAlertAction>& action)
{
    if (action) actions_.push_back(action);
}

std::optional<UIColor> UIAlertController::buttonTintColor() const
{
    return isViewLoaded() ? const_cast<UIAlertController*>(this)->view()->tintColor() : UIView::make()->tintColor();
}

void UIAlertController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    pressed_ = false;
    nw::registerAlert(std::dynamic_pointer_cast<nw::OnScreenAlert>(shared_from_this()));
}

void UIAlertController::viewDidDisappear(bool animated)
{
    UIViewController::viewDidDisappear(animated);
    nw::unregisterAlert(this);
}

std::string UIAlertController::alertTitle() const
{
    return attributedTitle ? attributedTitle->string() : alertTitleText;
}

std::string UIAlertController::alertMessage() const
{
    return attributedMessage ? attributedMessage->string() : message;
}

std::vector<std::string> UIAlertController::buttonTitles() const
{
    std::vector<std::string> out;
    for (auto& a : actions_) out.push_back(a->title);
    return out;
}

void UIAlertController::pressButton(std::size_t index)
{
    if (pressed_ || index >= actions_.size() || !actions_[index]->enabled) return;
    pressed_ = true;
    auto action = actions_[index];
    nw::unregisterAlert(this);
    dismissViewControllerAnimated(true, [action] {
        if (action->handler) action->handler(action);
    });
}
