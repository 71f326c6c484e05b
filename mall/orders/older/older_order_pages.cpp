#include "mall/orders/older/older_order_pages.hpp"

#include "platform/core/values.hpp"

namespace nw::older {

namespace {

// The tab whose note comes back when its orders are gone ("未付款"); the others drop theirs
// for good once a reply has brought orders.
constexpr std::size_t kUnpaidTab = 1;

const Json* orderDataOf(const Json& reply)
{
    const Json* data = nw::objectForKey(reply, "data");
    return data && data->is_array() ? data : nullptr;
}

}  // namespace

OlderOrderPages::OlderOrderPages() { tabs_[0].isLoad = false; }

bool OlderOrderPages::select(std::size_t tab)
{
    Tab& entry = tabs_.at(tab);
    if (!entry.isLoad) return false;
    entry.isLoad = false;
    return true;
}

bool OlderOrderPages::firstPage(std::size_t tab, const Json& reply)
{
    Tab& entry = tabs_.at(tab);
    const Json* data = orderDataOf(reply);
    if (!data || nw::integerValue(nw::objectForKey(reply, "verification")) != 1) return false;
    entry.orders.assign(data->begin(), data->end());
    if (!entry.orders.empty()) entry.nextPage = 2;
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
    entry.orders.insert(entry.orders.end(), data->begin(), data->end());
    entry.nextPage = page + 1;
    return true;
}

long OlderOrderPages::remove(std::size_t tab, const std::string& orderId)
{
    auto& orders = tabs_.at(tab).orders;
    for (std::size_t i = 0; i < orders.size(); ++i) {
        if (nw::description(nw::objectForKey(orders[i], "orderid")) != orderId) continue;
        orders.erase(orders.begin() + static_cast<long>(i));
        return static_cast<long>(i);
    }
    return -1;
}

}  // namespace nw::older
