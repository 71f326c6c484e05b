#pragma once
// "活动": the paper's current votes, sign-ups and surveys as cards, ten a page. Opened by the
// square's "活动" box (discover router, value 0).
//
// Calls: "get.activity.list" {"pageIndex", "pageSize" 10} (only "data" being an array counts). A
// pull reloads page 1, a push asks for the next (the page counter stays advanced after an empty
// page; a failed page is asked for again by the next push). A failure only ends the pull; the
// cards stay.
//
// A card opens: type 1 the vote web page ("jumpurl"), type 2 the article page of its "newsid",
// anything else the survey web page ("jumpurl").
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

class RQActivityViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr long kPageSize = 10;

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    long numberOfSectionsInTableView(UITableView&) override { return static_cast<long>(baseDataSourceArr.size()); }
    long numberOfRowsInSection(UITableView&, long) override { return 1; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long) override { return 0.1; }
    std::optional<CGFloat> heightForFooterInSection(UITableView&, long) override { return 10; }
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void refresh();
    void loadMore();
    // Where a record leads: the class and its arguments.
    static std::pair<std::string, Json> targetOf(const Json& record);

    std::vector<Json> baseDataSourceArr;
    long pageIndex = 1;
    std::shared_ptr<UITableView> baseTableView;
    std::shared_ptr<KWNavigationBar> navBar;

private:
    void load(long page);
};

namespace nw::activities {
// Registers the activities list ("RQActivityViewController").
void registerActivityListScreen();
}  // namespace nw::activities
