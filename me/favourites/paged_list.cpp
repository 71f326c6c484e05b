/*
 * A load counter decides which replies still count: refresh() raises it, and take() drops an
 * answer whose Ask carries an older number.
 */
#include "me/favourites/paged_list.hpp"

#include "foundation/models/tq_tool.hpp"

namespace nw::me {

PagedList::Ask PagedList::refresh()
{
    page_ = 1;
    ++load_;
    return {page_, load_};
}

PagedList::Ask PagedList::more()
{
    ++page_;
    return {page_, load_};
}

bool PagedList::take(const Ask& ask, const std::optional<Json>& records)
{
    if (ask.load != load_) return false;
    if (!records) {
        // A later page that did not come is asked for again by the next pull-up.
        if (ask.page > 1 && ask.page == page_) --page_;
        // Still true without records, so the caller knows this load's pull has ended.
        return true;
    }
    // Only page 1 replaces; with 10 rows held, an accepted page 2 of 10 makes 20.
    if (ask.page == 1) rows_.clear();
    for (const auto& record : *records) rows_.push_back(record);
    return true;
}

const Json* PagedList::row(long index) const
{
    return index >= 0 && index < static_cast<long>(rows_.size()) ? &rows_[static_cast<std::size_t>(index)] : nullptr;
}

std::optional<Json> acceptedRecords(const Json& reply, bool failed)
{
    if (failed || !TQTool::checkData(reply)) return std::nullopt;
    return reply["data"];
}

}  // namespace nw::me
