/*
 * Reads ids and sale times out of loosely typed records, where a missing or unreadable value
 * yields an empty text or the ended phase instead of an error.
 */
#include "mall/catalogue/groupbuy/group_buy_record.hpp"

#include <cmath>

#include "mall/catalogue/groupbuy/time_cell.hpp"
#include "mall/merchants/groupbuy/groupbuy_look.hpp"
#include "platform/core/values.hpp"

namespace nw::mall {

std::string recordText(const Json& record, const char* key) { return groupbuy::scalarText(record, key); }

std::string groupBuyGoodsId(const Json& opener)
{
    if (!opener.is_object()) return {};
    // An order row whose first item has no "ProductID" still falls through to the keys below.
    const Json* items = objectForKey(opener, "OrderItem");
    if (items && items->is_array() && !items->empty()) {
        const std::string product = recordText(items->front(), "ProductID");
        if (!product.empty()) return product;
    }
    for (const char* key : {"id", "connectid"}) {
        const std::string id = recordText(opener, key);
        if (!id.empty()) return id;
    }
    return {};
}

SaleTimes saleTimesOf(const Json& record)
{
    const auto start = TimeCell::getDateComponents(recordText(record, "statetime"));
    const auto end = TimeCell::getDateComponents(recordText(record, "endtime"));
    const auto now = TimeCell::getDataForm(recordText(record, "nowtime"));
    SaleTimes times;
    // The defaults already say ended with 0 seconds left.
    if (!start || !end || !now) return times;
    times.toEnd = end->timeIntervalSinceDate(*now);
    // With start 10:00:00, end 12:00:00 and server time 10:00:00, the first difference is 0 and
    // the second 7200, so the sale is running and `toEnd` is 7200.
    if (std::floor(start->timeIntervalSinceDate(*now)) > 0)
        times.phase = SalePhase::beforeStart;
    else if (std::floor(times.toEnd) > 0)
        times.phase = SalePhase::running;
    return times;
}

}  // namespace nw::mall
