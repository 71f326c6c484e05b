#pragma once
// The report search: while the field is empty the hot-search panel lies over the results; every
// change of the field starts a search at once ("get.source.list" {"pageIndex", "pageSize": "10",
// "sourcetype": "3", "searchkey" when there is text, "userid" for a member}); the results are
// report rows, ten a page (pull down for page 1, pull up for the next). A row opens its report.
//
// Route: the search bar of the report list (registry "BaoLiaoSeacherVC", {"columnid": "7"}).
// Each search carries a number: a reply to a search older than the latest started is dropped,
// so the list shows the results for the text in the field. Failures: a first page that fails
// (with text in the field) shows the kit's reload view, one that finds nothing the empty view
// "没有找到相关报料"; a later page that fails or is empty keeps the rows and the page index.
#include <cstdint>
#include <memory>

#include "community/reports/models/report_records.hpp"
#include "community/reports/search/keyword_search_vc.hpp"

class BaoLiaoSeacherVC : public nw::reports::KeywordSearchRows<HHSourceModel> {
public:
    static constexpr const char* kClassName = "BaoLiaoSeacherVC";
    static constexpr const char* kNothingFound = "没有找到相关报料";

    // ---- UITableViewDataSource
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- actions
    void requestData(bool addData, const std::string& searchkey) override;

protected:
    std::shared_ptr<UIViewController> makePanel() override;
    const char* panelNotification() const override;
    const char* panelNotificationKey() const override;
    const char* nothingFound() const override { return kNothingFound; }

private:
    void resultsArrived(std::uint64_t sequence, long page, bool addData, const Json& reply, bool failed);
};
