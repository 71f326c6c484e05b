/*
 * Makes the older order screens available to the registry under their class names. Each
 * registration pairs a name with a function that copies the opening arguments into the new
 * screen's public fields, so the keys read here are the contract for whoever opens a screen by
 * name. Records go through recordArgument, which means a missing or mistyped one reaches the
 * screen as an empty dictionary and not as an error.
 */
#include "mall/orders/mall/member_screens.hpp"
#include "mall/orders/older/confirm_order_view_controller.hpp"
#include "mall/orders/older/my_orde_view_controller.hpp"
#include "mall/orders/older/order_sucess_view_controller.hpp"
#include "mall/orders/older/refund_view_controller.hpp"
#include "mall/orders/older/submit_order_view_controller.hpp"
#include "mall/orders/older/sure_order_view_controller.hpp"
#include "platform/core/values.hpp"

namespace nw::older {

namespace {

// The order or goods record handed over as "dataDic"; an empty dictionary for anything else.
Json recordArgument(const Json& arguments, const char* key = "dataDic")
{
    const Json* record = nw::objectForKey(arguments, key);
    // Returns a copy, so the screen's record does not depend on the arguments living on. A list, a
    // text or a null under the key gives the empty dictionary too, and the fields filled from here
    // are always objects.
    return record && record->is_object() ? *record : Json::object();
}

}  // namespace

void registerOlderOrderScreens()
{
    using nw::orders::registerMemberScreen;
    // The list takes nothing from its arguments; whatever is passed is ignored.
    registerMemberScreen<MyOrdeViewController>(MyOrdeViewController::kClassName,
                                               [](MyOrdeViewController&, const Json&) {});
    registerMemberScreen<SureOrderViewController>(
        SureOrderViewController::kClassName,
        [](SureOrderViewController& screen, const Json& arguments) { screen.dataDic = recordArgument(arguments); });
    registerMemberScreen<SubmitOrderViewController>(
        SubmitOrderViewController::kClassName,
        [](SubmitOrderViewController& screen, const Json& arguments) { screen.dataDic = recordArgument(arguments); });
    registerMemberScreen<ConfirmOrderViewController>(
        ConfirmOrderViewController::kClassName, [](ConfirmOrderViewController& screen, const Json& arguments) {
            screen.dataDic = recordArgument(arguments);
            // Read under its own key and defaulted separately, so a missing "reciveDic" leaves
            // dataDic intact.
            screen.reciveDic = recordArgument(arguments, "reciveDic");
            const long number = static_cast<long>(nw::integerValue(nw::objectForKey(arguments, "number")));
            // Keeps the count at 1 or more: 3 stays 3, while 0 and -2 both become 1.
            screen.number = number > 0 ? number : 1;
            // Name, address and phone come from their own top-level keys; none of them is taken
            // out of reciveDic here, so the opener has to pass them as well.
            screen.name = nw::orders::textArgument(arguments, "name");
            screen.address = nw::orders::textArgument(arguments, "address");
            screen.phone = nw::orders::textArgument(arguments, "phone");
        });
    registerMemberScreen<OrderSucessViewController>(OrderSucessViewController::kClassName,
                                                    [](OrderSucessViewController& screen, const Json& arguments) {
                                                        screen.dataDic = recordArgument(arguments);
                                                        // The second record is independent of the first, and
                                                        // either may be empty.
                                                        screen.dataDic1 = recordArgument(arguments, "dataDic1");
                                                    });
    registerMemberScreen<RefundViewController>(
        RefundViewController::kClassName,
        [](RefundViewController& screen, const Json& arguments) { screen.dataDic = recordArgument(arguments); });
    registerMemberScreen<ScheduleViewController>(
        ScheduleViewController::kClassName,
        [](ScheduleViewController& screen, const Json& arguments) { screen.dataDic = recordArgument(arguments); });
}

}  // namespace nw::older
