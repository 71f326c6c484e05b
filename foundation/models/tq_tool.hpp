#pragma once
// The reply check every caller of the API makes before it reads a reply's records.
#include <memory>
#include <string>

#include "platform/core/json.hpp"

class UIView;
class UIAlertView;
class UILabel;
class UIImage;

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
    // The one-second notice card titled "温馨提示" (a new one each time).
    static void show(const std::string& message);
    static void showTitle(const std::string& title, const std::string& message);

    // ---- progress HUD (the platform's HUD; each show adds one, each hide removes the newest)
    // A new HUD over the view with the title as its label, the background not dimmed.
    static void showHud(const std::shared_ptr<UIView>& view, const std::string& title, bool animated);
    // Hides the view's newest HUD; nothing when it has none.
    static void hideHud(const std::shared_ptr<UIView>& view, bool animated);
    // The same on a cover view kept over a screen's content while its first page loads: the HUD
    // is painted white and lets touches through.
    static void showHudView(const std::shared_ptr<UIView>& view, const std::string& title, bool animated);
    // Hides the cover view itself, then its HUD. Showing the cover again is the caller's business.
    static void hideHudView(const std::shared_ptr<UIView>& view, bool animated);

    // Makes the web image loader key its cache by address without the query (scheme, host, port
    // and path). The address given is not used; always null.
    static std::shared_ptr<UIImage> getImageWithUrl(const std::string& url);

    // The tag of a toast's label.
    static constexpr long kToastTag = 189;
};
