#include "community/reports/search/baoliao_seacher_vc.hpp"

#include "api/requests/tq_http_request.hpp"
#include "community/reports/list/report_cells.hpp"
#include "community/reports/search/hot_seacher_baoliao_list_vc.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/navigation_controller.hpp"

// ---- actions

std::shared_ptr<UIViewController> BaoLiaoSeacherVC::makePanel()
{
    auto panel = UIViewController::make<HotSeacherBaoLiaoListVC>();
    panel->columnid = columnid;
    return panel;
}

const char* BaoLiaoSeacherVC::panelNotification() const { return HotSeacherBaoLiaoListVC::kNotification; }

const char* BaoLiaoSeacherVC::panelNotificationKey() const { return HotSeacherBaoLiaoListVC::kNotificationKey; }

void BaoLiaoSeacherVC::requestData(bool addData, const std::string& searchkey)
{
    const long page = addData ? pageIndex + 1 : 1;
    Json parameters = searchParameters(page, "3", searchkey);
    const std::uint64_t sequence = startSearch();
    std::weak_ptr<BaoLiaoSeacherVC> weak = sharedAs<BaoLiaoSeacherVC>();
    TQHTTPRequest::post(parameters, "get.source.list", "Method",
                        [weak, sequence, page, addData](const Json& reply, const std::optional<nw::HttpError>& error) {
        if (auto self = weak.lock()) self->resultsArrived(sequence, page, addData, reply, error.has_value());
    });
}

void BaoLiaoSeacherVC::resultsArrived(std::uint64_t sequence, long page, bool addData, const Json& reply, bool failed)
{
    if (!isLatest(sequence)) {
        NSLog("report search: a reply to an older search was dropped");
        return;
    }
    const bool accepted = !failed && TQTool::checkData(reply);
    const bool applied = accepted && nw::integerValue(nw::objectForKey(reply, "verification")) == 1;
    bool gotRecords = false;
    if (applied) {
        auto records = HHSourceModel::YYModel(reply["data"]);
        gotRecords = !records.empty();
        applyRecords(std::move(records), addData);
    }
    pageAnswered(page, addData, !accepted, applied, gotRecords);
}

// ---- UITableViewDataSource

std::shared_ptr<UITableViewCell> BaoLiaoSeacherVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                        const NSIndexPath& indexPath)
{
    return nw::reports::reportCell(tableView, *dataModelArray.at(static_cast<std::size_t>(indexPath.row)));
}

// ---- UITableViewDelegate

void BaoLiaoSeacherVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto record = tappedRecord(tableView, indexPath);
    if (!record) return;
    auto page = nw::ScreenRegistry::make("HHReportDetailVC", {{"sourceModel", record->dictionary()}});
    auto navigation = navigationController();
    if (!page || !navigation) return;
    page->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(page, true);
}
