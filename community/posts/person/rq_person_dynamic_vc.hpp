#pragma once
// "个人动态": one member's activity stream under a header with the member's avatar, name
// ("Nolvet"), level ring and level badge. Opened by the show router's kind 2 (a post's avatar or
// name, a liker, a commenter: registry "RQPersonDynamicVC" {"type": "others", "otherID"}) and, for
// the member's own page, with no arguments (the me tab; until it exists the tour's `screen`).
//
// Calls: "get.member.information" {"userid"} fills the header; "get.activestates.list" {"userid",
// "pageIndex", "pageSize" 10} pages the items (pull down: page 1, pull up: the next number; a
// failed or rejected page steps the number back); {"userid", "sourceid", "mainclassid"} fetches
// one item again, which replaces its row or, answered empty, removes it. No page has a member id
// for a guest's own page: nothing is asked and the empty view shows.
//
// Rows by kind ("mainclass"): 3 RQPersonShowCell, 4 RQPersonActiveCell, others RQPersonNewsCell
// (person_rows.hpp). A tap opens "RQPerDeShowVC" (kind 3) or "RQPersonDetailsVC" {"conDic": the
// row}; a news comment's item opens the article or album page. While on screen the page observes
// "refreshTable" (fetch that row again), "refreshTableTop" (reload from page 1) and
// "reportDynamic" (the report form with "commentid" and "type"). Coming back from a detail
// refreshes the last tapped row; coming back from an article does not.
//
// Empty list: "您还没有任何动态" over the table. Failures show nothing and keep the rows.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/screens/base_cells.hpp"
#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"
#include "ui-kit/controls/tq_level_view.hpp"
#include "ui-kit/lists/load_state_views.hpp"

class RQPersonDynamicVC : public BaseTableViewController, public CellDelegate {
public:
    static constexpr const char* kClassName = "RQPersonDynamicVC";
    static constexpr long kPageSize = 10;

    std::string type;
    std::string otherID;
    std::string userID;
    Json personDic = Json::object();
    std::int64_t page = 1;
    Json selectModel;  // the remembered row
    long selectIndex = -1;
    bool isRefresh = false;

    std::shared_ptr<UIView> headView;
    std::shared_ptr<UIImageView> imgHead;
    std::shared_ptr<UILabel> labName;
    std::shared_ptr<UIButton> btnLv;
    std::shared_ptr<TQLevelView> levelView;
    std::shared_ptr<RQNoDataView> noView;

    // The row dictionary at an index; null past the end.
    Json rowAt(std::size_t index) const;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    ~RQPersonDynamicVC() override;
    // ---- BaseTableViewController
    void initViews() override;
    void initData() override;
    // ---- UITableViewDataSource
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- CellDelegate
    void btnClicked(const std::shared_ptr<UIButton>&, const std::shared_ptr<BaseCell>&) override {}
    void controlClicked(const std::shared_ptr<UIControl>& control, const std::shared_ptr<BaseCell>& cell) override;
    using BaseTableViewController::btnClicked;

    // ---- the page's own actions
    void loadNewData();
    void loadMoreData();
    void refreshTableTop();
    // Fetches the remembered row again, first remembering the given row when there is one.
    void initDataForRefresh(const Json& row = nullptr);
    void reportDynamic(const Json& report);
    void fillHeader(const Json& member);

private:
    void loadMember();
    std::shared_ptr<UITableViewCell> rowCell(UITableView& tableView, const Json& row);
    void endLoading();
};

namespace nw::posts {
void registerPersonScreens();
}  // namespace nw::posts
