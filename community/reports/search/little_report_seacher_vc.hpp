#pragma once
// The little-reporter search: the report search's design over the little-reporter column's posts.
// While the field is empty the column's hot keywords lie over the results ("get.hotsearch.list"
// with "type" the column id); every change of the field searches at once with "get.interact.list"
// {"pageIndex", "pageSize": "10", "sourcetype": the column id, "searchkey" when there is text,
// "userid" for a member}, sent synchronously on a background queue; a reply counts only with
// "verification" 1. The results are post rows (OtherCell), ten a page; a row opens the post with
// its reporter card, a row's picture the photo browser.
//
// Route: the search button of the interaction home's little-reporter column (registry
// "LittleReportSeacherVC", {"columnid": "5"}).
// Failures: a reply to an older search is dropped; a first page that fails shows the kit's reload
// view, one that finds nothing the empty view "没有找到相关内容"; a later page that fails or is
// empty keeps the rows and the page index. Nothing typed is lost.
#include <cstdint>
#include <memory>
#include <vector>

#include "community/interaction/other_cell_data_model.hpp"
#include "community/reports/search/keyword_search_vc.hpp"

class LittleReportSeacherVC : public nw::reports::KeywordSearchRows<OtherCellDataModel> {
public:
    static constexpr const char* kClassName = "LittleReportSeacherVC";
    static constexpr const char* kNothingFound = "没有找到相关内容";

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
    void resultsArrived(std::uint64_t sequence, long page, bool addData, const Json& reply);
};
