#pragma once
// The back office's older paged lists (reservations, the older order list): one pull table, page 1
// on load and pull-down (the list becomes that page), the next page on pull-up (records whose
// "newsid" is listed already are left out), each load under "正在加载数据". A failed page changes
// nothing and shows nothing; the page index stays raised after it. Calls carry the kept seller
// answer's "merchantid" and the member's "userid".
#include <functional>
#include <memory>
#include <vector>

#include "mall/merchants/seller/seller_screen.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/pull_table_view.hpp"

namespace nw::seller {

// The page appended to the list, each record only when no listed one has an equal "newsid".
void appendUnlisted(std::vector<Json>& list, const Json& page);

class SellerPagedList : public SellerScreen,
                        public UITableViewDataSource,
                        public UITableViewDelegate,
                        public PullTableViewDelegate {
public:
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    // ---- UITableViewDelegate
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- PullTableViewDelegate
    void pullTableViewDidTriggerRefresh(PullTableView& table) override;
    void pullTableViewDidTriggerLoadMore(PullTableView& table) override;

    void refershData();
    void loadMoreData();

    std::shared_ptr<PullTableView> myTableView;
    std::vector<Json> dataArray;
    long pageIndex = 1;

protected:
    // The pull table from `top` to the bottom, reporting here, last refresh now.
    void makeTable(CGFloat top);
    // The page's own parameters (the shop and member are added).
    virtual Json pageParameters() const = 0;
    // The blocking call of the list, run off the main thread.
    virtual std::function<Json(const Json& parameters)> pageCall() const = 0;

private:
    void loadPage(bool refresh);
};

}  // namespace nw::seller
