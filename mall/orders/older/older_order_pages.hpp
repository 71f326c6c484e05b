#pragma once
// The paging of the older group-buy order list, kept apart from its screen: for each of the five
// tabs its orders (the reply dictionaries, later pages appended), whether it still has to be
// loaded when it is next selected, the page the next pull-up asks for, and its empty-list note.
//
// The page number moves only with a reply that brings orders: a failed or empty page is asked
// again by the next pull-up. A first page replaces the tab's orders only when it counts (has
// "data" and "verification" 1); a later page is appended whenever it has "data".
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace nw::older {

class OlderOrderPages {
public:
    static constexpr std::size_t kTabs = 5;

    enum class Note { shown, hidden, removed };

    // Tab 0 is loaded at once; tabs 1 to 4 wait for their first selection.
    OlderOrderPages();

    const std::vector<Json>& orders(std::size_t tab) const { return tabs_.at(tab).orders; }
    long nextPage(std::size_t tab) const { return tabs_.at(tab).nextPage; }
    Note note(std::size_t tab) const { return tabs_.at(tab).note; }

    // The tab is selected: true when it has to load its first page now (once per tab).
    bool select(std::size_t tab);

    // A first page's reply; true when the tab's orders changed.
    bool firstPage(std::size_t tab, const Json& reply);
    // A later page's reply (asked for `page`); true when the tab's orders changed.
    bool laterPage(std::size_t tab, long page, const Json& reply);

    // Removes the order the server deleted, of that "orderid", from the tab; its row index, or -1
    // when it is gone. A deleted order stays out of every later page (also one the reply cache
    // answers offline).
    long remove(std::size_t tab, const std::string& orderId);

private:
    struct Tab {
        bool isLoad = true;
        std::vector<Json> orders;
        long nextPage = 1;
        Note note = Note::shown;
    };
    std::array<Tab, kTabs> tabs_;
};

}  // namespace nw::older
