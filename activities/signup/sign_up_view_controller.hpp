#pragma once
// "活动": the paper's events open for sign-up, page by page (SignUpCell rows). Opened by
// "enrolllist" and the convenience services; a row opens its sign-up page.
//
// Calls: "get.active.list" {"userid" ("" for a guest), "pageIndex", "pageSize" 10, "picwidth" 0,
// "picheight" 0} with the HUD "正在加载数据". A pull reloads page 1, a push asks for the next
// page. Failure: the toast "网络不给力呀", rows and page kept; a later page without rows:
// "已无更多数据" (the page counter stays advanced); with pictures on Wi-Fi only, "bg_content" off
// Wi-Fi.
#include <memory>
#include <vector>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"

class SignUpViewController : public BaseViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr long kPageSize = 10;

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void initViews() override;
    void initData() override;

    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void refresh();
    void loadMore();

    std::vector<Json> arrTable;
    std::shared_ptr<UITableView> myTableView;

private:
    void stopRefreshing();
};
