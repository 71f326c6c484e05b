/*
 * Decides which server call fetches a page of an interaction column and keeps the rows that come
 * back. A column is first sorted into a kind, the kind picks the call, and the matching take
 * function turns the reply into rows stored under the column's name. The page number is stored
 * together with the rows, and the next request is worked out from it.
 */
#include "community/interaction/interaction_columns.hpp"

#include "platform/core/values.hpp"

namespace nw::interaction {

namespace {
constexpr const char* kPageSize = "10";
constexpr long kShowColumn = 4, kLittleReporterColumn = 5, kReportColumn = 7;

// Only `more` decides between replacing and appending, not the page number. An empty page
// therefore empties the list on a fresh load and changes nothing when loading more.
template <class Row> void place(std::vector<Row>& rows, bool more, std::vector<Row> taken)
{
    if (!more) rows.clear();
    for (auto& row : taken) rows.push_back(std::move(row));
}
}  // namespace

// The order of the tests matters: id 4 is the show column whatever its name, while the live name
// wins over ids 7 and 5.
ColumnKind kindOf(const HHInteractModel& column)
{
    const std::int64_t id = nw::integerValue(column.columnid);
    if (id == kShowColumn) return ColumnKind::Show;
    if (column.columnname == kLiveName) return ColumnKind::Live;
    if (id == kReportColumn) return ColumnKind::Report;
    if (id == kLittleReporterColumn) return ColumnKind::LittleReporter;
    return ColumnKind::Other;
}

bool isReportNamed(const std::string& name) { return name == "爆料" || name == "报料" || name == "互动报料"; }

PageCall pageCall(const HHInteractModel& column, long page, const std::optional<std::string>& memberId)
{
    const std::string index = std::to_string(page);
    switch (kindOf(column)) {
    case ColumnKind::Live:
        return {"get.live.online", {{"pageIndex", index}, {"sourcetype", "5"}, {"pageSize", kPageSize}}};
    case ColumnKind::Report:
        return {"get.source.list", {{"pageIndex", index}, {"sourcetype", "3"}, {"pageSize", kPageSize}}};
    default: {
        Json parameters = {{"pageIndex", index},
                           {"sourcetype", column.columnid},
                           {"pageSize", kPageSize},
                           {"picwidth", "0"},
                           {"picheight", "0"}};
        if (memberId) parameters["userid"] = *memberId;
        return {"get.interact.list", parameters};
    }
    }
}

// Asking does not move the page: with page 2 taken, loading more gives 3 each time until page 3 is
// taken. With no page taken yet it gives 1.
long ColumnLists::nextPage(const HHInteractModel& column, bool more)
{
    const auto& taken = of(column).page;
    return more && taken ? *taken + 1 : 1;
}

void ColumnLists::takePosts(const HHInteractModel& column, long page, bool more, const Json& data)
{
    std::vector<std::shared_ptr<WXDataFrameModel>> taken;
    // Data that is no array counts as an empty page: the page number below is still stored.
    if (data.is_array())
        for (const auto& record : data)
            if (auto post = WXDataModel::withDictionary(record)) {
                auto frame = std::make_shared<WXDataFrameModel>();
                frame->isLimitTextLength = true;
                frame->setWxDataModel(post);
                taken.push_back(frame);
            }
    auto& rows = of(column);
    rows.page = page;
    place(rows.posts, more, std::move(taken));
}

void ColumnLists::takeItems(const HHInteractModel& column, long page, bool more, const Json& data)
{
    std::vector<std::shared_ptr<OtherCellDataModel>> taken;
    if (data.is_array())
        for (const auto& record : data)
            if (record.is_object()) taken.push_back(QJModel::modelOfDictionary<OtherCellDataModel>(record));
    auto& rows = of(column);
    rows.page = page;
    place(rows.items, more, std::move(taken));
}

void ColumnLists::takeLives(const HHInteractModel& column, long page, bool more, const Json& data)
{
    std::vector<Json> taken;
    if (data.is_array())
        for (const auto& record : data)
            if (record.is_object()) taken.push_back(record);
    auto& rows = of(column);
    rows.page = page;
    place(rows.lives, more, std::move(taken));
}

void ColumnLists::takeReports(const HHInteractModel& column, long page, bool more,
                              const HHSourceModel::Records& records)
{
    auto& rows = of(column);
    rows.page = page;
    place(rows.reports, more, records);
}

namespace {
LiveRowKit& liveKit()
{
    // Built on first use, so a kit can be registered during static initialisation. Until then both
    // functions are empty, and calling an empty std::function throws.
    static LiveRowKit kit;
    return kit;
}
}  // namespace

void setLiveRowKit(LiveRowKit kit) { liveKit() = std::move(kit); }
const LiveRowKit& liveRowKit() { return liveKit(); }

}  // namespace nw::interaction
