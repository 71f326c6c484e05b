#pragma once
// The row registry: list rows by class name, for rows one library shows in another's list. The
// library that owns a row registers a maker at launch (the news module its older rows, the mall
// its goods row, the square its subscription row); a list asks for the row by class name with the
// record it shows. A row nobody registered comes as a plain title row, and one console line says
// which name was missing. A maker whose row's height follows its record leaves the filled row at
// that height (its frame), which lists of such rows take as the row height.
//
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/json.hpp"

class UITableView;
class UITableViewCell;

namespace nw {

struct RowRequest {
    // The table's reuse identifier for this row.
    std::string identifier;
    // The record the row shows.
    Json record = Json::object();
    // How the row fills itself where it has several ways ("refersh", "loadDataForUpdate"), and the
    // row's own flags; makers ignore what they do not know.
    Json options = Json::object();
    // A button of the row reports here: the action's name and the row's record.
    std::function<void(const std::string& action, const Json& record)> onAction;
};

class RowRegistry {
public:
    using Maker = std::function<std::shared_ptr<UITableViewCell>(UITableView& tableView, const RowRequest& request)>;

    static void registerRow(const std::string& className, Maker maker);
    static void unregisterRow(const std::string& className);
    static bool isRegistered(const std::string& className);
    // The registered row filled with the record, or a plain title row: the record's "title",
    // "tlilte", "name" or "goodsname", whichever comes first.
    static std::shared_ptr<UITableViewCell> row(const std::string& className, UITableView& tableView,
                                                const RowRequest& request);
    static void reset();
};

}  // namespace nw
