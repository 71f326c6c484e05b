#pragma once
// The paging of an order list with tabs, kept apart from its screen: for each tab its orders (the
// reply dictionaries, pages appended), the last page that brought orders, and which replies still
// count.
//
// A tab is loaded when it first becomes current (show) and keeps its orders across tab switches.
// A pull-down or a reappearing screen asks page 1 afresh (refresh): the replies of requests sent
// before it no longer count, and the orders shown stay until its reply replaces them (a failed
// refresh leaves them). A pull-up asks the page after the last one
// that brought orders (more): a failed or empty page leaves the page number where it was, so the
// next pull-up asks the same page again. A reply lands in the tab that asked for it, whichever tab
// is current by then.
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/core/json.hpp"

namespace nw::orders {

class OrderTabPages {
public:
    struct Request {
        std::size_t tab = 0;
        long page = 1;
        long ticket = 0;
    };

    explicit OrderTabPages(std::size_t tabs) : tabs_(tabs) {}

    std::size_t count() const { return tabs_.size(); }
    bool loaded(std::size_t tab) const { return tabs_.at(tab).loaded; }
    const std::vector<Json>& orders(std::size_t tab) const { return tabs_.at(tab).orders; }
    long page(std::size_t tab) const { return tabs_.at(tab).page; }
    // True while the tab holds no orders and its last request failed: the screen offers a reload.
    bool failedEmpty(std::size_t tab) const { return tabs_.at(tab).failedEmpty; }

    // The tab becomes current: page 1 for a tab never loaded, nothing for one loaded before.
    std::optional<Request> show(std::size_t tab);
    // Page 1 afresh; the tab's orders stay until the reply replaces them.
    Request refresh(std::size_t tab);
    // The next page; page 1 for a tab never loaded.
    Request more(std::size_t tab);

    // A reply's orders (the reply's "data"). False when the reply no longer counts: it is dropped.
    bool accept(const Request& request, const std::vector<Json>& orders);
    // A failed or refused request.
    void failed(const Request& request);

private:
    struct Tab {
        bool loaded = false;
        std::vector<Json> orders;
        long page = 1;
        long ticket = 0;
        bool failedEmpty = false;
    };
    bool current(const Request& request) const
    {
        return request.tab < tabs_.size() && tabs_[request.tab].ticket == request.ticket;
    }
    std::vector<Tab> tabs_;
};

}  // namespace nw::orders
