#pragma once
// The sheet the stand-ins of the vendor kits and of the phone's dialler show in the window, where
// a person sits at the screen: instead of waiting for an answer that a script gives, a kit asks
// the person ("模拟支付", the amount, "支付" and "取消") and reports what was chosen.
//
// Sheets are off until a run turns them on (the window runner does; the headless runner and the
// tests keep the scripted answers, unless a test turns them on to tap one). A sheet shows at the
// alert level over the key window, in the sheet form of the alerts (nw::AlertPanelView), and is
// listed by nw::visibleAlerts() while it shows; its last button is "取消".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/alert.hpp"

class UIWindow;

namespace nw {

class KitSheet : public OnScreenAlert, public std::enable_shared_from_this<KitSheet> {
public:
    struct Choice {
        std::string title;
        std::function<void()> chosen;
    };

    // Whether the kits ask through sheets (off at start; resetVendorStandIns turns them off and
    // forgets the calls).
    static void setEnabled(bool enabled);
    static bool enabled();

    // Shows `title` and `message` over the choices and "取消"; the pressed choice's block (or
    // `cancelled`) runs once, after the sheet went away.
    // The dialler's calls: with sheets on, UIApplication::openURL asks before a "tel:" or
    // "telprompt:" address and records the number once "呼叫" is tapped.
    static void recordCall(const std::string& number);
    static std::vector<std::string> placedCalls();

    static std::shared_ptr<KitSheet> show(const std::string& title, const std::string& message,
                                          std::vector<Choice> choices, std::function<void()> cancelled);

    std::string alertTitle() const override { return title_; }
    std::string alertMessage() const override { return message_; }
    std::vector<std::string> buttonTitles() const override;
    long alertTag() const override { return 0; }
    void pressButton(std::size_t index) override;
    std::shared_ptr<AlertPanelView> panel() const { return panel_; }

private:
    std::string title_;
    std::string message_;
    std::vector<Choice> choices_;
    std::function<void()> cancelled_;
    std::shared_ptr<AlertPanelView> panel_;
    std::shared_ptr<UIWindow> window_;
};

// The amount of a payment as the sheet shows it: "¥" and the yuan text with two decimals ("¥168.00");
// the text as it stands when it is no amount.
std::string kitSheetAmount(const std::string& yuan);

}  // namespace nw
