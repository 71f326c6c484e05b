/*
 * Hands out the page requests of each tab and decides which replies may change it. A request
 * carries its tab's ticket, and refresh raises that number, so replies to older requests no longer
 * match.
 */
#include "mall/orders/mall/order_tab_pages.hpp"

namespace nw::orders {

std::optional<OrderTabPages::Request> OrderTabPages::show(std::size_t tab)
{
    if (tabs_.at(tab).loaded) return std::nullopt;
    return refresh(tab);
}

OrderTabPages::Request OrderTabPages::refresh(std::size_t tab)
{
    Tab& entry = tabs_.at(tab);
    // Set before the reply arrives, so show does not ask again on a tab switch meanwhile.
    entry.loaded = true;
    entry.page = 1;
    ++entry.ticket;
    return {tab, 1, entry.ticket};
}

OrderTabPages::Request OrderTabPages::more(std::size_t tab)
{
    Tab& entry = tabs_.at(tab);
    if (!entry.loaded) return refresh(tab);
    // With page 2 the last that brought orders this asks for 3; a tab without orders asks for 1.
    return {tab, entry.orders.empty() ? 1 : entry.page + 1, entry.ticket};
}

bool OrderTabPages::accept(const Request& request, const std::vector<Json>& orders)
{
    // current also checks the tab's range, which lets the next line index unchecked.
    if (!current(request)) return false;
    Tab& entry = tabs_[request.tab];
    entry.failedEmpty = false;
    // Page 1 replaces what the tab shows; a later page adds to it.
    if (request.page == 1) entry.orders.clear();
    if (orders.empty()) return true;
    entry.page = request.page;
    entry.orders.insert(entry.orders.end(), orders.begin(), orders.end());
    return true;
}

void OrderTabPages::failed(const Request& request)
{
    if (!current(request)) return;
    Tab& entry = tabs_[request.tab];
    entry.failedEmpty = entry.orders.empty();
}

}  // namespace nw::orders
