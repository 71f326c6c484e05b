#pragma once
// "直播": the live list. Large picture rows (RQLiveListCell) of the lives the server offers, ten a
// page; a row opens its live room, and leaving the room ("backRefreshLivePeople") makes the list
// below it reload its first page with current states and counts.
//
// Route: the jump word "livelist" (the app's typed-jump router for app addresses and ads, the news
// jump manager, the square's jump and the discover router; registry "RQLiveListController", no
// arguments).
// Calls: "get.live.online" {pageIndex, pageSize 10} (numbers): page 1 on open (under the "加载中"
// progress) and on a pull down; the page `off` on a pull up.
// Failures: every reply ends the header, the footer and the progress. A failed or refused first
// page keeps the rows shown and shows the kit's toast "网络不给力呀"; a failed later page keeps the
// rows and the page to ask for, silently; a failed pull down does not move the page a pull up asks
// for back to 1 (it would append page 1 again). An empty page adds nothing and still moves `off` on.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"
#include "platform/net/http.hpp"
#include "platform/ui/table_view.hpp"

namespace nw::live {

// The list's paging: the rows as the server sent them and the page the next pull up asks for.
struct LiveListPaging {
    std::int64_t off = 1;
    std::int64_t Num = 10;
    std::vector<Json> liveArr;

    // Page 1 for a fresh load, `off` for a load-more.
    Json parameters(bool more) const { return {{"pageIndex", more ? off : 1}, {"pageSize", Num}}; }
    // A reply to a load: accepted ones replace the rows (page 1) or append them; refused ones
    // change nothing. Answers whether the reply was accepted.
    bool apply(bool more, const Json& reply, const std::optional<nw::HttpError>& error);
};

}  // namespace nw::live

class RQLiveListController : public BaseViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "RQLiveListController";
    static constexpr const char* kCall = "get.live.online";

    ~RQLiveListController() override;

    nw::live::LiveListPaging paging;
    std::shared_ptr<UITableView> liveTableView;

    // ---- the base screen
    void initViews() override;
    void initData() override;
    void viewDidLayoutSubviews() override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return 1; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void willDisplayCell(UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell,
                         const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- actions
    void initMainView();
    void loadData(bool more);
    void refreshData();
    void loadMoreData();
    // The live room was left: the header shows its refreshing and reloads page 1.
    void refersh();

private:
    void endLoading();
};
