#pragma once
// The reply check every caller of the API makes before it reads a reply's records.
#include <memory>
#include <string>

#include "platform/core/json.hpp"

class UIView;
class UIAlertView;
class UILabel;

class TQTool {
public:
    // True exactly when `reply` is a dictionary whose "data" is an array (empty or not). Looks at
    // nothing else ("state", "verification" and "msg" are the caller's business).
    static bool checkData(const Json& reply);

    // ---- telling the member (main thread)
    // Title "温馨提示", the message and one button "知道了"; shown on the main queue.
    static std::shared_ptr<UIAlertView> showAlert(const std::string& message);
    // An alert without buttons that dismisses itself after 1.0 s of the clock.
    static std::shared_ptr<UIAlertView> showAlertViewWithTitle(const std::string& title, const std::string& messsage);
    // Dismisses as if the cancel button were pressed; nothing for null.
    static void dimissAlert(const std::shared_ptr<UIAlertView>& alert);
    // The toast "网络不给力呀" over the view: grows, then fades and is removed after about 1.1 s.
    static std::shared_ptr<UILabel> showMessage(const std::shared_ptr<UIView>& view);
    static std::shared_ptr<UILabel> showMessage(const std::shared_ptr<UIView>& view, const std::string& withMessage);
    // The tag of a toast's label.
    static constexpr long kToastTag = 189;
};
