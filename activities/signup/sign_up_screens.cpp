/*
 * Ties the two sign-up screens to their registry names, so that other code can open them by name
 * with JSON arguments.
 */
#include "activities/signup/sign_up_screens.hpp"

#include "activities/votes/vote_rules.hpp"
#include "activities/signup/sign_up_detail_view_controller.hpp"
#include "activities/signup/sign_up_view_controller.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/values.hpp"

namespace nw::signup {

void registerSignUpScreens()
{
    registerPlainScreen<SignUpViewController>("SignUpViewController");
    ScreenRegistry::registerScreen("SignUpDetailViewController", [](const Json& arguments) {
        const Json* record = objectForKey(arguments, "newsDictionary");
        // Only an object counts as a record; otherwise the page is made plain and relies on "str"
        // for its article. Both fields below are filled before the page is handed out, whichever
        // way it was made.
        auto page = record && record->is_object() ? SignUpDetailViewController::initWithNewsDictionary(*record)
                                                  : UIViewController::make<SignUpDetailViewController>();
        page->str = nw::votes::textOf(arguments, "str");
        page->isHUODONG = boolValueOfJson(objectForKey(arguments, "isHUODONG"));
        return std::static_pointer_cast<UIViewController>(page);
    });
}

}  // namespace nw::signup
