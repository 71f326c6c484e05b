/*
 * Registers the order pages under their class names, each with a function that copies the opening
 * arguments from Json into the new page's fields. One call to registerGroupOrderScreens covers the
 * records as well, which go first.
 */
#include "mall/orders/groupbuy/rq_order_info_vc.hpp"
#include "mall/orders/groupbuy/rq_order_list_view.hpp"
#include "mall/orders/groupbuy/rq_order_pay_way_vc.hpp"
#include "mall/orders/groupbuy/rq_order_state_vc.hpp"
#include "mall/orders/mall/member_screens.hpp"
#include "platform/core/values.hpp"

namespace nw::groupbuy {

void registerGroupOrderScreens()
{
    using nw::orders::registerMemberScreen;
    using nw::orders::textArgument;
    registerGroupOrderRecords();
    // The list takes no arguments, so its function is empty.
    registerMemberScreen<RQOrderListView>(RQOrderListView::kClassName, [](RQOrderListView&, const Json&) {});
    registerMemberScreen<RQOrderStateVC>(RQOrderStateVC::kClassName, [](RQOrderStateVC& page, const Json& arguments) {
        page.orderid = textArgument(arguments, "orderid");
        page.state = static_cast<long>(nw::integerValue(nw::objectForKey(arguments, "state")));
    });
    registerMemberScreen<RQOrderInfoVC>(RQOrderInfoVC::kClassName, [](RQOrderInfoVC& info, const Json& arguments) {
        const Json* goods = nw::objectForKey(arguments, "infoArray");
        // A missing argument, or one that isn't an array, leaves infoArray as the page set it up.
        if (goods && goods->is_array()) info.infoArray = *goods;
    });
    registerMemberScreen<RQOrderPayWayVC>(RQOrderPayWayVC::kClassName, [](RQOrderPayWayVC& way, const Json& arguments) {
        way.orderid = textArgument(arguments, "orderid");
        way.totalPrice = textArgument(arguments, "totalPrice");
        way.goodName = textArgument(arguments, "goodName");
    });
}

}  // namespace nw::groupbuy
