/*
 * Turns list replies into the rows and paging state of each tab. Both kinds of page pass through
 * withoutDeleted, which drops the ids that remove has written to the user defaults, so a deletion
 * made in one tab also holds for later replies in the others and after a restart. Orders another
 * tab already holds stay there until its first page is loaded again. A tab index past the last one
 * makes at() throw.
 */
#include "mall/orders/older/older_order_pages.hpp"

#include <algorithm>

#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"

namespace nw::older {

namespace {

// The tab whose note comes back when its orders are gone ("未付款"); the others drop theirs
// for good once a reply has brought orders.
constexpr std::size_t kUnpaidTab = 1;

// The orders the server deleted, by "orderid": a page answered from the reply cache may still
// hold them, and they stay out of every list.
constexpr const char* kDeletedOrders = "olderDeletedOrders";

Json deletedOrders()
{
    // A missing entry, or one of another type, counts as no deletions.
    Json stored = NSUserDefaults::standardUserDefaults().objectForKey(kDeletedOrders);
    return stored.is_array() ? stored : Json::array();
}

std::vector<Json> withoutDeleted(const Json& data)
{
    const Json deleted = deletedOrders();
    std::vector<Json> kept;
    for (const auto& order : data) {
        // Ids are compared as text because remove stores strings; a raw numeric id would never
        // equal its stored string.
        const Json id = nw::description(nw::objectForKey(order, "orderid"));
        if (std::find(deleted.begin(), deleted.end(), id) == deleted.end()) kept.push_back(order);
    }
    return kept;
}

const Json* orderDataOf(const Json& reply)
{
    const Json* data = nw::objectForKey(reply, "data");
    return data && data->is_array() ? data : nullptr;
}

}  // namespace

// select(0) therefore returns false from the start, and the caller has to load tab 0 by itself.
OlderOrderPages::OlderOrderPages() { tabs_[0].isLoad = false; }

bool OlderOrderPages::select(std::size_t tab)
{
    Tab& entry = tabs_.at(tab);
    if (!entry.isLoad) return false;
    // Cleared when the load is asked for, not when it succeeds, so selecting the tab again does
    // not repeat a failed load.
    entry.isLoad = false;
    return true;
}

bool OlderOrderPages::firstPage(std::size_t tab, const Json& reply)
{
    Tab& entry = tabs_.at(tab);
    const Json* data = orderDataOf(reply);
    if (!data || nw::integerValue(nw::objectForKey(reply, "verification")) != 1) return false;
    entry.orders = withoutDeleted(*data);
    // Tests the unfiltered reply: a page made up only of deleted orders still moves on to page 2,
    // though the tab then counts as empty for its note.
    if (!data->empty()) entry.nextPage = 2;
    if (tab == kUnpaidTab)
        entry.note = entry.orders.empty() ? Note::shown : Note::hidden;
    else if (!entry.orders.empty())
        entry.note = Note::removed;
    return true;
}

bool OlderOrderPages::laterPage(std::size_t tab, long page, const Json& reply)
{
    Tab& entry = tabs_.at(tab);
    const Json* data = orderDataOf(reply);
    if (!data || data->empty()) return false;
    const auto kept = withoutDeleted(*data);
    entry.orders.insert(entry.orders.end(), kept.begin(), kept.end());
    // Also moves on when every order was filtered out; otherwise each pull-up would ask for the
    // same page again.
    entry.nextPage = page + 1;
    return true;
}

long OlderOrderPages::remove(std::size_t tab, const std::string& orderId)
{
    // The id is recorded before the row is looked for, so it is kept even when the tab no longer
    // holds the order and -1 is returned.
    Json deleted = deletedOrders();
    if (std::find(deleted.begin(), deleted.end(), Json(orderId)) == deleted.end()) {
        deleted.push_back(orderId);
        NSUserDefaults::standardUserDefaults().setObject(deleted, kDeletedOrders);
    }
    auto& orders = tabs_.at(tab).orders;
    for (std::size_t i = 0; i < orders.size(); ++i) {
        if (nw::description(nw::objectForKey(orders[i], "orderid")) != orderId) continue;
        orders.erase(orders.begin() + static_cast<long>(i));
        // The index is the row's position before the erase, which is what a table needs to take
        // the row out.
        return static_cast<long>(i);
    }
    return -1;
}

}  // namespace nw::older
