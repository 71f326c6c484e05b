// The account library's screens by class name, and the login seam filled with the login screen.
#include "account/login/bind_phone_view_controller.hpp"
#include "account/login/login_view_controller.hpp"
#include "account/login/register_view_controller.hpp"
#include "account/profile/profile_screens.hpp"
#include "account/security/security_screens.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/values.hpp"

namespace nw::account {

// Fills the registry with closures that build a screen only when it is asked for, each reading its
// own keys from the JSON arguments. The login screen goes in twice: by plain class name, and
// through LoginScreen's maker, which also carries callbacks that JSON could not hold.
void registerAccountScreens()
{
    registerPlainScreen<LoginViewController>(LoginScreen::kClassName);
    // The continuation arrives by value, so both callbacks can be moved out of it into the new
    // screen.
    LoginScreen::setMaker([](LoginContinuation continuation) -> std::shared_ptr<UIViewController> {
        auto login = UIViewController::make<LoginViewController>();
        login->hidesBottomBarWhenPushed = true;
        login->setBlock(std::move(continuation.block));
        login->loginSuceesssWithBlock(std::move(continuation.loginSuccess));
        return login;
    });
    ScreenRegistry::registerScreen("RegisterViewController", [](const Json& arguments) {
        return RegisterViewController::initWithListType(integerValue(objectForKey(arguments, "listType")));
    });
    ScreenRegistry::registerScreen("FindViewController", [](const Json& arguments) {
        auto find = UIViewController::make<FindViewController>();
        find->codeString = description(objectForKey(arguments, "codeString"));
        find->mobile = description(objectForKey(arguments, "mobile"));
        return find;
    });
    ScreenRegistry::registerScreen("BindPhoneViewController", [](const Json& arguments) {
        auto bind = UIViewController::make<BindPhoneViewController>();
        // Anything but an object is dropped and dicBind keeps its null default, which
        // registOtherLogin turns into an empty parameter object.
        if (const Json* dicBind = objectForKey(arguments, "dicBind"); dicBind && dicBind->is_object())
            bind->dicBind = *dicBind;
        return bind;
    });
    registerSecurityScreens();
    registerProfileScreens();
}

}  // namespace nw::account
