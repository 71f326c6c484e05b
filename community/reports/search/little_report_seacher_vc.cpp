/*
 * Searches the posts of one column and shows them as rows that open the post's detail screen.
 * requestData numbers each search and fetches on a background queue, then hands the reply to
 * resultsArrived on the main queue. That method drops outdated replies, turns the rest into
 * records and lets the base class apply them and update the screen. The column id travels with
 * both the search and the hot-keyword panel.
 */
#include "community/reports/search/little_report_seacher_vc.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "community/reports/detail/little_report_detail_vc.hpp"
#include "community/reports/list/other_cell.hpp"
#include "community/reports/models/report_records.hpp"
#include "community/reports/search/hot_seacher_baoliao_list_vc.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/navigation_controller.hpp"

// ---- actions

std::shared_ptr<UIViewController> LittleReportSeacherVC::makePanel()
{
    auto panel = UIViewController::make<HotSeacherLittleReportListVC>();
    // Must be set before the panel's view loads, because the panel sends this id as the "type" of
    // its request.
    panel->columnid = columnid;
    return panel;
}

const char* LittleReportSeacherVC::panelNotification() const { return HotSeacherLittleReportListVC::kNotification; }

const char* LittleReportSeacherVC::panelNotificationKey() const
{
    return HotSeacherLittleReportListVC::kNotificationKey;
}

void LittleReportSeacherVC::requestData(bool addData, const std::string& searchkey)
{
    // With pageIndex 2, pulling up asks for page 3. pageIndex itself moves only in pageAnswered,
    // so a failed request can be repeated.
    const long page = addData ? pageIndex + 1 : 1;
    Json parameters = searchParameters(page, columnid, searchkey);
    // Taken before the work is queued, so the numbers follow the order in which searches started,
    // whatever order the replies come in.
    const std::uint64_t sequence = startSearch();
    std::weak_ptr<LittleReportSeacherVC> weak = sharedAs<LittleReportSeacherVC>();
    // getInteractList returns the reply itself and so blocks its thread, which must not be the
    // main one. The inner dispatch returns to the main queue because resultsArrived changes rows
    // and views.
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [weak, sequence, page, addData, parameters] {
        Json reply = TQHTTPRequset::getInteractList(parameters);
        dispatch_async(dispatch_get_main_queue(), [weak, sequence, page, addData, reply = std::move(reply)] {
            if (auto self = weak.lock()) self->resultsArrived(sequence, page, addData, reply);
        });
    });
}

void LittleReportSeacherVC::resultsArrived(std::uint64_t sequence, long page, bool addData, const Json& reply)
{
    // If search 5 starts while 4 is under way, the reply to 4 stops here and touches neither rows
    // nor page index.
    if (!isLatest(sequence)) {
        NSLog("little-reporter search: a reply to an older search was dropped");
        return;
    }
    const bool accepted = nw::integerValue(nw::objectForKey(reply, "verification")) == 1;
    bool gotRecords = false;
    if (accepted) {
        std::vector<std::shared_ptr<OtherCellDataModel>> records;
        // An accepted reply without a "data" array counts as an empty page: as page 1 it clears
        // the rows, as a later page it changes nothing.
        if (const Json* data = nw::objectForKey(reply, "data"); data && data->is_array())
            for (const auto& record : *data)
                if (record.is_object()) records.push_back(QJModel::modelOfDictionary<OtherCellDataModel>(record));
        // Must be read before the move, which leaves records unspecified.
        gotRecords = !records.empty();
        applyRecords(std::move(records), addData);
    }
    pageAnswered(page, addData, !accepted, accepted, gotRecords);
}

// ---- UITableViewDataSource

std::shared_ptr<UITableViewCell> LittleReportSeacherVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                             const NSIndexPath& indexPath)
{
    auto cell = OtherCell::cellWithTableView(tableView);
    cell->setOtherCellDataModel(dataModelArray.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

// ---- UITableViewDelegate

void LittleReportSeacherVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto record = tappedRecord(tableView, indexPath);
    if (!record) return;
    auto page = UIViewController::make<LittleReportDetailVC>();
    page->otherCellDataModel = record;
    page->isFromLittleReport = true;
    // UIKit reads this flag during the push, so it is set beforehand.
    page->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}
