#pragma once
// A list screen's cell for one of its records: the table's queued cell of class `Cell` under
// `Cell::kIdentifier` (a new one when none is queued), showing the record through `fill`
// (`setRecord` unless named).
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/ui/index_path.hpp"
#include "platform/ui/table_view.hpp"

namespace nw {

template <class Cell, class Record, class Fill>
std::shared_ptr<Cell> recordCell(UITableView& tableView, const std::vector<Record>& records, long index, Fill fill)
{
    auto cell = tableView.dequeueOrMakeCell<Cell>(Cell::kIdentifier);
    ((*cell).*fill)(records.at(static_cast<std::size_t>(index)));
    return cell;
}

// The cell of the row's record.
template <class Cell, class Record>
std::shared_ptr<Cell> recordCell(UITableView& tableView, const std::vector<Record>& records,
                                 const NSIndexPath& indexPath)
{
    return recordCell<Cell>(tableView, records, indexPath.row, &Cell::setRecord);
}

}  // namespace nw
