/*
 * Shows a choice sheet in an alert window and runs one callback for the button pressed. Showing a
 * sheet builds its panel, window and alert entry; a press takes these down before the callback
 * runs. The on/off switch and the list of recorded calls are shared by the whole process, and
 * setting the switch either way empties the list.
 */
#include "platform/core/weak_call.hpp"
#include "platform/ui/kit_sheet.hpp"

#include <cctype>

#include "platform/ui/window.hpp"

namespace nw {
namespace {

bool& sheetsEnabled()
{
    static bool enabled = false;
    return enabled;
}

std::vector<std::string>& calls()
{
    static auto* list = new std::vector<std::string>;  // lives as long as the process
    return *list;
}

constexpr const char* kCancelTitle = "取消";

}  // namespace

void KitSheet::setEnabled(bool enabled)
{
    sheetsEnabled() = enabled;
    calls().clear();
}

void KitSheet::recordCall(const std::string& number) { calls().push_back(number); }

std::vector<std::string> KitSheet::placedCalls() { return calls(); }

bool KitSheet::enabled() { return sheetsEnabled(); }

std::shared_ptr<KitSheet> KitSheet::show(const std::string& title, const std::string& message,
                                         std::vector<Choice> choices, std::function<void()> cancelled)
{
    auto sheet = std::make_shared<KitSheet>();
    sheet->title_ = title;
    sheet->message_ = message;
    sheet->choices_ = std::move(choices);
    sheet->cancelled_ = std::move(cancelled);
    std::vector<AlertPanelView::Button> buttons;
    for (const auto& choice : sheet->choices_) buttons.push_back({choice.title, AlertPanelView::Kind::Default});
    buttons.push_back({kCancelTitle, AlertPanelView::Kind::Cancel});
    sheet->panel_ = UIView::make<AlertPanelView>();
    // The sheet owns the panel, so the panel's callback holds the sheet weakly; a strong pointer
    // would form a cycle.
    std::weak_ptr<KitSheet> weak = sheet;
    sheet->panel_->configure(title, message, buttons, true, nw::weakForward(weak, &KitSheet::pressButton));
    sheet->window_ = showInAlertWindow(sheet->panel_);
    registerAlert(sheet);
    return sheet;
}

std::vector<std::string> KitSheet::buttonTitles() const
{
    std::vector<std::string> titles;
    for (const auto& choice : choices_) titles.push_back(choice.title);
    titles.push_back(kCancelTitle);
    return titles;
}

void KitSheet::pressButton(std::size_t index)
{
    // A missing window means the sheet was already answered, so a second press does nothing. With
    // two choices, 0 and 1 pick them, 2 cancels and 3 is ignored.
    if (!window_ || index > choices_.size()) return;
    auto keep = shared_from_this();
    // Copied out because the choices are cleared before it runs; the sheet is gone by then, so the
    // callback may show another.
    std::function<void()> then = index < choices_.size() ? choices_[index].chosen : cancelled_;
    unregisterAlert(this);
    window_->setHidden(true);
    panel_->removeFromSuperview();
    window_.reset();
    choices_.clear();
    cancelled_ = nullptr;
    if (then) then();
}

std::string kitSheetAmount(const std::string& yuan)
{
    const auto dot = yuan.find('.');
    const std::string whole = yuan.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? "" : yuan.substr(dot + 1);
    auto digits = [](const std::string& s) {
        // Unsigned because std::isdigit is undefined for negative char values.
        for (unsigned char c : s)
            if (!std::isdigit(c)) return false;
        return true;
    };
    // "168" gives "¥168.00" and "168.5" gives "¥168.50"; ".5", "1.234" and "1.2.3" come back
    // unchanged.
    if (whole.empty() || !digits(whole) || !digits(fraction) || fraction.size() > 2) return yuan;
    return "¥" + whole + "." + fraction + std::string(2 - fraction.size(), '0');
}

}  // namespace nw
