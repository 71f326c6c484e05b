#pragma once
// What the interaction home keeps per column, without views: the kind of each column, the call a
// page of it makes, and its rows and page number, kept by column name (two columns of one name
// share them). A page becomes the column's page only when its reply is taken.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "community/interaction/hh_interact_model.hpp"
#include "community/interaction/hot_topic_list_vc.hpp"
#include "community/interaction/other_cell_data_model.hpp"
#include "community/interaction/wx_data_frame_model.hpp"
#include "community/reports/models/report_records.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

namespace nw::interaction {

enum class ColumnKind { Show, Live, Report, LittleReporter, Other };
ColumnKind kindOf(const HHInteractModel& column);
// Whether the write button opens the report composer ("爆料", "报料", "互动报料").
bool isReportNamed(const std::string& name);
inline constexpr const char* kLiveName = "直播";

// The call and parameters of one page of a column (the live, report and post kinds).
struct PageCall {
    std::string method;
    Json parameters;
};
PageCall pageCall(const HHInteractModel& column, long page, const std::optional<std::string>& memberId);

struct ColumnRows {
    std::optional<long> page;                                // the page last taken
    std::vector<std::shared_ptr<WXDataFrameModel>> posts;    // the show column
    std::vector<std::shared_ptr<OtherCellDataModel>> items;  // little-reporter and other columns
    std::vector<Json> lives;                                 // the live column
    std::vector<std::shared_ptr<HHSourceModel>> reports;     // the report column
};

class ColumnLists {
public:
    ColumnRows& of(const HHInteractModel& column) { return rows_[column.columnname]; }
    // The page to ask for: 1, or the next after the one taken when loading more.
    long nextPage(const HHInteractModel& column, bool more);
    // Takes a page's rows: page 1 (or not loading more) replaces, a later page appends.
    void takePosts(const HHInteractModel& column, long page, bool more, const Json& data);
    void takeItems(const HHInteractModel& column, long page, bool more, const Json& data);
    void takeLives(const HHInteractModel& column, long page, bool more, const Json& data);
    void takeReports(const HHInteractModel& column, long page, bool more, const HHSourceModel::Records& records);

    std::vector<std::shared_ptr<BaoLiaoPublicFrameModel>> notices;
    std::vector<std::shared_ptr<WXListTopicModel>> hotTopics;

private:
    std::map<std::string, ColumnRows> rows_;
};

// The live rows come from the live library, which lies above this one: it registers how a live
// record of "get.live.online" is drawn and how high its row is. Without it the column is empty.
struct LiveRowKit {
    std::function<std::shared_ptr<UITableViewCell>(UITableView&, const Json& record)> cell;
    std::function<CGFloat(const Json& record)> height;
};
void setLiveRowKit(LiveRowKit kit);
const LiveRowKit& liveRowKit();

}  // namespace nw::interaction
