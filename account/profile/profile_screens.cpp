#include "account/profile/profile_screens.hpp"

#include "account/profile/info_detail_view_controller.hpp"
#include "account/profile/personal_info_view_controller.hpp"
#include "account/profile/rq_authentication_view_controller.hpp"
#include "account/profile/rq_user_info_vc.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/values.hpp"

namespace nw::account {

void registerProfileScreens()
{
    registerPlainScreen<RQUserInfoVC>("RQUserInfoVC");
    registerPlainScreen<RQUpdateInfoVC>("RQUpdateInfoVC");
    registerPlainScreen<PersonalInfoViewController>("PersonalInfoViewController");
    ScreenRegistry::registerScreen("ModifyInfoViewController", [](const Json& arguments) {
        auto editor = UIViewController::make<ModifyInfoViewController>();
        editor->MyTypeList = integerValue(objectForKey(arguments, "MyTypeList"));
        return editor;
    });
    registerPlainScreen<InfoDetailViewController>("InfoDetailViewController");
    ScreenRegistry::registerScreen("RQAuthenticationViewController", [](const Json& arguments) {
        auto identity = UIViewController::make<RQAuthenticationViewController>();
        if (const Json* record = objectForKey(arguments, "infoDic")) identity->infoDic = *record;
        return identity;
    });
}

}  // namespace nw::account
