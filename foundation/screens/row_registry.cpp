/*
 * One process-wide table maps class names to makers, and row() looks a name up there, falling back
 * to a title cell. The same state remembers which missing names were logged.
 */
#include "foundation/screens/row_registry.hpp"

#include <map>
#include <set>

#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

namespace nw {
namespace {

struct RowRegistryState {
    std::map<std::string, RowRegistry::Maker> makers;
    std::set<std::string> reported;
};

RowRegistryState& rowRegistryState()
{
    // Built on first use, so makers can be registered even during static initialisation.
    static RowRegistryState s;
    return s;
}

std::string rowRegistryTitle(const Json& record)
{
    for (const char* key : {"title", "tlilte", "name", "goodsname"}) {
        const Json* value = objectForKey(record, key);
        // The first non-null value wins, even an empty string: {"title": null, "name": "A"} gives
        // "A".
        if (value && !value->is_null()) return description(value);
    }
    return {};
}

}  // namespace

void RowRegistry::registerRow(const std::string& className, Maker maker)
{
    // An empty maker removes the name, so the table never holds one that cannot be called.
    if (maker) rowRegistryState().makers[className] = std::move(maker);
    else rowRegistryState().makers.erase(className);
}

void RowRegistry::unregisterRow(const std::string& className) { rowRegistryState().makers.erase(className); }

bool RowRegistry::isRegistered(const std::string& className) { return rowRegistryState().makers.count(className) != 0; }

std::shared_ptr<UITableViewCell> RowRegistry::row(const std::string& className, UITableView& tableView,
                                                  const RowRequest& request)
{
    auto& s = rowRegistryState();
    if (auto found = s.makers.find(className); found != s.makers.end()) {
        // A maker that returns null also gets the title row, but without a log line, since its
        // name is registered.
        if (auto cell = found->second(tableView, request)) return cell;
    } else if (s.reported.insert(className).second) {
        NSLog("row %s is not registered; a title row stands in", className.c_str());
    }
    auto cell = tableView.dequeueOrMakeCell<UITableViewCell>(request.identifier);
    // Set on every call, because a reused cell still carries its previous text.
    cell->textLabel()->setText(rowRegistryTitle(request.record));
    return cell;
}

void RowRegistry::reset()
{
    rowRegistryState().makers.clear();
    rowRegistryState().reported.clear();
}

}  // namespace nw
