/*
 * Connects the order screens' class names with functions that create them from the registry's
 * arguments. Three go through registerMemberScreen and so through its login test; the shipment
 * screen is registered directly. The arguments are copied into the screen's fields before it is
 * returned, because the screens read them when their views load.
 */
#include "mall/orders/mall/member_screens.hpp"
#include "mall/orders/mall/apply_return_view_controller.hpp"
#include "mall/orders/mall/check_logistics_view_controller.hpp"
#include "mall/orders/mall/wm_my_order_details_view_controller.hpp"
#include "mall/orders/mall/wm_my_order_view_controller.hpp"
#include "platform/core/values.hpp"

namespace nw::orders {

// A missing key, a null, a boolean, an array or an object all give an empty text, so callers need
// no test of their own.
std::string textArgument(const Json& arguments, const char* key)
{
    const Json* value = nw::objectForKey(arguments, key);
    if (!value || value->is_null()) return "";
    if (value->is_string()) return value->get<std::string>();
    return value->is_number() ? nw::description(value) : "";
}

void registerMallOrderScreens()
{
    registerOrderListRecords();
    registerMemberScreen<WMMyOrderViewController>(WMMyOrderViewController::kClassName,
                                                  [](WMMyOrderViewController&, const Json&) {});
    registerMemberScreen<WMMyOrderDetailsViewController>(
        WMMyOrderDetailsViewController::kClassName, [](WMMyOrderDetailsViewController& screen, const Json& arguments) {
            screen.orderID = textArgument(arguments, "orderID");
            screen.statusid = nw::doubleValue(nw::objectForKey(arguments, "statusid"));
        });
    registerMemberScreen<ApplyReturnViewController>(
        ApplyReturnViewController::kClassName, [](ApplyReturnViewController& screen, const Json& arguments) {
            // value() needs a JSON object, which registerMemberScreen ensures by replacing other
            // arguments with an empty one. Without "model" the record is filled from an empty
            // object.
            screen.model.initWithDictionary(arguments.value("model", Json::object()));
        });
    // The shipment of an order needs no member.
    ScreenRegistry::registerScreen(CheckLogisticsViewController::kClassName,
                                   [](const Json& arguments) -> std::shared_ptr<UIViewController> {
                                       // Repeats what registerMemberScreen does, minus the login
                                       // test.
                                       auto screen = UIViewController::make<CheckLogisticsViewController>();
                                       screen->orderID = textArgument(arguments, "orderID");
                                       screen->goodsImg = textArgument(arguments, "goodsImg");
                                       screen->goodsNum = textArgument(arguments, "goodsNum");
                                       screen->hidesBottomBarWhenPushed = true;
                                       return screen;
                                   });
}

}  // namespace nw::orders
