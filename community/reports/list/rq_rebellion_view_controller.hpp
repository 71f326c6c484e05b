#pragma once
// "报料": the report notice (its picture with the text indented around it) over the published
// citizen reports, ten a page. A search bar on top opens the report search, a floating write
// button the report composer (a guest gets the login alert first), a report row its detail.
//
// Route: the jump word "baoliao" (the app's routers; registry "RQRebellionViewController", no
// arguments).
// Calls: "get.interact.note" {"notetype": "3"} once when the page loads; the reports with
// HHSourceModel::postSourceDic {"pageIndex", "sourcetype": "3", "pageSize": "10"}: page 1 on load
// and on a pull down, the next page 1 s after a pull up.
// Failures: no network at load shows the kit's "网络不给力呀" and asks nothing (a pull down
// still loads); a first page that fails shows the kit's reload view ("重新加载" asks again), one
// that comes back empty the empty view; a later page that fails or is empty keeps the rows and
// the page index, so the next pull up asks for the same page. A notice that fails or is refused
// ("verification" other than 1) changes nothing.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "community/reports/models/report_records.hpp"
#include "foundation/screens/base_screens.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace nw::reports {

// The paging state of the report list: which page to ask for and what a reply does to the rows.
struct ReportPaging {
    enum class Outcome { Records, Empty, Failed };

    long pageIndex = 1;
    HHSourceModel::Records rows;

    // The page a load asks for: the next one when loading more, else 1.
    long pageToAsk(bool more) const { return more ? pageIndex + 1 : 1; }
    // Page 1 replaces the rows (a failed or empty one empties them); a later page appends and
    // becomes the page index only when it brought records.
    void apply(long page, Outcome outcome, HHSourceModel::Records records);
};

// "get.source.list" telling a failure from an empty page (HHSourceModel::postSourceDic does not).
void fetchSourcePage(const Json& parameters,
                     std::function<void(ReportPaging::Outcome, HHSourceModel::Records)> block);

}  // namespace nw::reports

class RQRebellionViewController : public BaseViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public PullTableViewDelegate {
public:
    static constexpr const char* kClassName = "RQRebellionViewController";
    static constexpr const char* kTitle = "报料";
    static constexpr CGFloat kSearchBarHeight = 40;

    std::shared_ptr<PullTableView> rebellionTabView;
    std::vector<std::shared_ptr<BaoLiaoPublicFrameModel>> baoLiaoPublicFrameModelArray;
    nw::reports::ReportPaging paging;
    // The report column's id, handed to the search.
    std::string str = "7";
    std::shared_ptr<UIButton> editButton;
    std::shared_ptr<UIAlertView> alertToLogin;
    std::shared_ptr<XTNetReloader> reloader;
    std::shared_ptr<RQNoDataView> emptyView;

    const HHSourceModel::Records& sourceArray() const { return paging.rows; }

    // ---- the base screen
    void initViews() override;
    void initData() override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- PullTableViewDelegate
    void pullTableViewDidTriggerRefresh(PullTableView&) override;
    void pullTableViewDidTriggerLoadMore(PullTableView&) override;

    // ---- actions
    void loadNotice();
    // Page 1, or the next page while the table is loading more.
    void loadReports();
    void openSearch();
    void editButtonClick();

private:
    void makeSearchBar();
    void makeEditButton();
    void reportsArrived(long page, nw::reports::ReportPaging::Outcome outcome, HHSourceModel::Records records);
    void showLoadState(nw::reports::ReportPaging::Outcome outcome);
    void pushScreen(const std::shared_ptr<UIViewController>& screen, bool animated);
};
