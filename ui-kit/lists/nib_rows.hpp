#pragma once
// A table row laid out by a registered interface builder: a queued row of that identifier when
// the table has one, else the last top-level object the builder makes (registered under the
// identifier on first use).
#include <memory>

#include "platform/ui/nib.hpp"
#include "platform/ui/table_view.hpp"

namespace nw {

template <class Cell>
std::shared_ptr<Cell> dequeueOrLoadCell(UITableView& tableView, const char* identifier, const NibBuilder& builder)
{
    if (auto queued = std::dynamic_pointer_cast<Cell>(tableView.dequeueReusableCellWithIdentifier(identifier)))
        return queued;
    if (!nibExists(identifier)) registerNib(identifier, builder);
    auto loaded = loadNibNamed(identifier, nullptr);
    return loaded.empty() ? nullptr : std::dynamic_pointer_cast<Cell>(loaded.back());
}

}  // namespace nw
