#pragma once
// The state of one server list that pages: its records in server order, the page last asked for,
// and which replies still count. A pull-down starts again from page 1 and makes every reply of an
// earlier load stale (dropped, never appended to the new first page); the rows shown stay until an
// accepted first page replaces them, so a failed pull-down leaves the list as it was; a pull-up
// asks for the next page. A later page that fails or is refused gives its index back, so the next pull-up asks for
// it again; an empty page counts up (the server's last page has passed).
#include <cstdint>
#include <vector>

#include "platform/core/json.hpp"

namespace nw::me {

class PagedList {
public:
    struct Ask {
        long page = 1;
        std::uint64_t load = 0;
    };

    // Page 1 again: earlier loads turn stale; the rows stay until the reply replaces them.
    Ask refresh();
    // The next page.
    Ask more();
    // The same page again (a first load, or a list shown again while still empty).
    Ask again() const { return {page_, load_}; }

    // A reply to `ask`: the page's records when it was accepted, none when it failed or was
    // refused. False when the reply is stale and changed nothing.
    bool take(const Ask& ask, const std::optional<Json>& records);

    const std::vector<Json>& rows() const { return rows_; }
    bool empty() const { return rows_.empty(); }
    long page() const { return page_; }
    // The row, or null when the list no longer holds it.
    const Json* row(long index) const;

private:
    std::vector<Json> rows_;
    long page_ = 1;
    std::uint64_t load_ = 0;
};

// The records of a reply that passes the envelope check; none otherwise.
std::optional<Json> acceptedRecords(const Json& reply, bool failed);

}  // namespace nw::me
