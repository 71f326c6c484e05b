// The older rows other libraries show, offered through the row registry by class name.
#include "foundation/screens/row_registry.hpp"
#include "news/legacy/cells/legacy_rows.hpp"
#include "news/legacy/cells/tq_news_cell.hpp"
#include "platform/core/values.hpp"

namespace nw::news::legacy {

namespace {

// The reuse identifier comes from the request, not from Row, so the list that asks decides which
// rows share a reuse pool.
template <class Row>
std::shared_ptr<Row> legacyRowFor(UITableView& tableView, const RowRequest& request)
{
    return tableView.dequeueOrMakeCell<Row>(request.identifier);
}

// Names the fill method the list wants. A missing or non-string "fill" counts as no choice, so the
// makers below take their else branch.
std::string legacyRowFill(const RowRequest& request)
{
    const Json* fill = objectForKey(request.options, "fill");
    return fill && fill->is_string() ? fill->get<std::string>() : std::string();
}

}  // namespace

void registerLegacyRows()
{
    RowRegistry::registerRow("TQNewsCell", [](UITableView& tableView, const RowRequest& request) {
        auto cell = legacyRowFor<TQNewsCell>(tableView, request);
        // loadDataForUpdate expects a list and a position, so the single record is wrapped in a
        // one-element array and addressed as row 0.
        if (legacyRowFill(request) == "loadDataForUpdate")
            cell->loadDataForUpdate(Json::array({request.record}), NSIndexPath::indexPathForRow(0, 0));
        else
            cell->refersh(request.record);
        return cell;
    });
    RowRegistry::registerRow("NOPictureCell", [](UITableView& tableView, const RowRequest& request) {
        auto cell = legacyRowFor<NOPictureCell>(tableView, request);
        // The two fills read different keys: refershCell1 takes its title from "infoname" and
        // shows no picture, while refershCell takes "title" and may show "indeximg".
        if (legacyRowFill(request) == "refershCell1") cell->refershCell1(request.record);
        else cell->refershCell(request.record);
        return cell;
    });
    RowRegistry::registerRow("LiveCell", [](UITableView& tableView, const RowRequest& request) {
        auto cell = legacyRowFor<LiveCell>(tableView, request);
        cell->setCellUI(request.record);
        return cell;
    });
    RowRegistry::registerRow("TQAtlasForThreePictureCell", [](UITableView& tableView, const RowRequest& request) {
        auto cell = legacyRowFor<TQAtlasForThreePictureCell>(tableView, request);
        // The index path must stay at row 0, the only element of the wrapped array; any higher row
        // would find no record.
        cell->loadDataForUpdate(Json::array({request.record}), NSIndexPath::indexPathForRow(0, 0));
        return cell;
    });
}

}  // namespace nw::news::legacy
