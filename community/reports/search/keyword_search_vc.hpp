#pragma once
// What the report search and the little-reporter search share: while the field is empty the
// hot-search panel lies over the results; every change of the field starts a search at once (a
// chosen hot keyword fills the field and does the same); pull down asks for page 1 again, pull up
// for the next page. Each search carries a number, and a reply to a search older than the latest
// started is dropped, so the list shows the results for the text in the field. A first page that
// fails (with text in the field) shows the kit's reload view, one that finds nothing the empty
// view; a later page that fails or is empty keeps the rows and the page index.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "community/interaction/interactiton_seacher_base_vc.hpp"
#include "community/reports/models/report_records.hpp"
#include "platform/core/json.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace nw::reports {

class KeywordSearchVC : public InteractitonSeacherBaseVC, public UITableViewDataSource, public UITableViewDelegate {
public:
    ~KeywordSearchVC() override;

    // The page of the rows shown.
    long pageIndex = 1;
    std::shared_ptr<XTNetReloader> reloader;
    std::shared_ptr<RQNoDataView> emptyView;

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDelegate
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;

    // ---- actions
    void textFieldDidChange();
    void hotSeacherClickButton(const std::string& keyword);
    void loadNewData();
    void loadMoreData();
    // Lays a new hot-search panel over the results.
    void addCommentSeacherData();
    bool showsPanel() const { return !childViewControllers().empty(); }
    // Sends the search for page 1 (`addData` false) or the next page.
    virtual void requestData(bool addData, const std::string& searchkey) = 0;

protected:
    // A new panel for this screen's column, and the notification that carries its keyword.
    virtual std::shared_ptr<UIViewController> makePanel() = 0;
    virtual const char* panelNotification() const = 0;
    virtual const char* panelNotificationKey() const = 0;
    virtual const char* nothingFound() const = 0;

    // The parameters of the search for `page`: "pageIndex", "pageSize" "10", "sourcetype",
    // "searchkey" when there is text and "userid" for a member.
    static Json searchParameters(long page, const std::string& sourcetype, const std::string& searchkey);
    // The number of a new search.
    std::uint64_t startSearch() { return ++sequence_; }
    bool isLatest(std::uint64_t sequence) const { return sequence == sequence_; }
    // After the rows of an answered page were applied (`rowsApplied`, with `gotRecords` when the
    // page brought any) or not: the page index, the reload view (`failed`) or the empty view, the
    // table and the refreshers.
    void pageAnswered(long page, bool addData, bool failed, bool rowsApplied, bool gotRecords);

private:
    void showLoadState(bool failed);
    std::uint64_t sequence_ = 0;
};

// A keyword search whose rows are records of one kind, each a report row's height.
template <class Record>
class KeywordSearchRows : public KeywordSearchVC {
public:
    std::vector<std::shared_ptr<Record>> dataModelArray;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView&, long) override { return static_cast<long>(dataModelArray.size()); }
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override
    {
        return reportRowHeight();
    }

protected:
    // Page 1's records (`addData` false) take the rows' place; a later page's follow them.
    void applyRecords(std::vector<std::shared_ptr<Record>> records, bool addData)
    {
        if (!addData) dataModelArray = std::move(records);
        else dataModelArray.insert(dataModelArray.end(), records.begin(), records.end());
    }
    // The record of a tapped row, which is deselected; none past the rows.
    std::shared_ptr<Record> tappedRecord(UITableView& tableView, const NSIndexPath& indexPath)
    {
        tableView.deselectRowAtIndexPath(indexPath, true);
        const auto row = static_cast<std::size_t>(indexPath.row);
        return row < dataModelArray.size() ? dataModelArray[row] : nullptr;
    }
};

}  // namespace nw::reports
