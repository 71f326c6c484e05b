#pragma once
// Grey hairlines and the small system alerts ("温馨提示", "添加失败") of the older screens.
#include <memory>
#include <string>

#include "platform/graphics/geometry.hpp"

class UIImageView;
class UIAlertView;

class FamilyTools {
public:
    static constexpr double kAlertTimerDuration = 2.0;

    // A new image view with that frame and a background of grey 0.8 (#CCCCCC).
    static std::shared_ptr<UIImageView> createImgLine(CGRect frame);
    // "温馨提示" with the message and the button "知道了".
    static std::shared_ptr<UIAlertView> showAlert(const std::string& message);
    // "温馨提示" with the message and no button, dismissed after 2.0 s.
    static std::shared_ptr<UIAlertView> showAlertTimer(const std::string& message);
    // Always titled "添加失败" (the title argument is not used), no button, dismissed after 2.0 s.
    static std::shared_ptr<UIAlertView> showAlertViewWithTitle(const std::string& title, const std::string& messsage);
    // Dismisses with the cancel-button index, animated; nothing for null.
    static void dimissAlert(const std::shared_ptr<UIAlertView>& alert);
};
