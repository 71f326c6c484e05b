/*
 * Fills the screen registry with makers, so that the check and change screens can be created by
 * name with JSON arguments.
 */
#include "account/security/security_screens.hpp"

#include "account/security/alter_passwork_controller.hpp"
#include "account/security/phone_change_view_controllers.hpp"
#include "account/security/safe_check_view_controllers.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/values.hpp"

namespace nw::account {

void registerSecurityScreens()
{
    ScreenRegistry::registerScreen("SafeCaptchaViewController", [](const Json& arguments) {
        auto check = UIViewController::make<SafeCaptchaViewController>();
        // Set before the screen is handed out, so the flag is in place when the verify button's
        // handler reads it to choose the next screen.
        check->isChange = boolValue(objectForKey(arguments, "isChange"));
        return check;
    });
    ScreenRegistry::registerScreen("RQSafeCheckVC", [](const Json& arguments) {
        auto check = UIViewController::make<RQSafeCheckVC>();
        check->isChange = boolValue(objectForKey(arguments, "isChange"));
        return check;
    });
    // These three screens have no argument to copy here, so they need no maker of their own.
    registerPlainScreen<ModifyPhoneViewController>("ModifyPhoneViewController");
    registerPlainScreen<BindingTelViewController>("BindingTelViewController");
    registerPlainScreen<AlterPassworkController>("AlterPassworkController");
}

}  // namespace nw::account
