#pragma once
// The frame of the older paged lists (the draws, the member's prizes, the events open for sign-up,
// the older vote list): one pull-to-refresh table 69 points below the top to the screen's bottom, a
// page asked under the HUD "正在加载数据". A pull reloads page 1, a push asks for the next page.
// Page 1 replaces the rows, a later page is appended, a later page without rows says "已无更多数据"
// (the page counter stays advanced); a failure toasts "网络不给力呀" and keeps the rows, and a later
// page that failed is asked for again by the next push. A list says only its call, the parameters
// of a page, its rows, and what it shows beside them.
#include <memory>
#include <vector>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"

class OlderPagedList : public BaseViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    void init() override { hidesBottomBarWhenPushed = true; }
    void initViews() override;
    void initData() override;

    long numberOfRowsInSection(UITableView& tableView, long section) override;

    void refresh();
    void loadMore();

    std::vector<Json> arrTable;
    std::shared_ptr<UITableView> myTableView;

protected:
    virtual const char* listCall() const = 0;
    virtual Json pageParameters(long page) const = 0;
    // After the toast of a failed page, and after a page's rows are in (before the table reloads).
    virtual void pageFailed(long) {}
    virtual void pageShown() {}

private:
    void stopRefreshing();
};
