#pragma once
// "直播" of the square: the lives the server lists under "sourcetype" "5", drawn as event live rows
// (ZhiBoCell); a row opens the event live page.
//
// Route: the typed-jump routers of the news home, the older article page, the gold mall and the
// square tab, word "livelist" (registry "RQLiveViewController", no arguments).
// Calls: "get.live.online" {pageIndex, sourcetype "5", pageSize "10"} (texts): page 1 on open and on
// a pull down, the next page 1 s after a pull up. A row opens "ZhiBoDetailVC" through the screen
// registry with {"zhiBoModel": the row's record}.
// Failures: no network on open shows the kit's toast "网络不给力呀" and asks nothing (a pull still
// asks); a failed or refused page keeps the rows and the page index and ends both pull states.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/screens/base_screens.hpp"
#include "live/event/zhi_bo_model.hpp"
#include "platform/ui/pull_table_view.hpp"

class RQLiveViewController : public BaseViewController,
                             public UITableViewDataSource,
                             public UITableViewDelegate,
                             public PullTableViewDelegate {
public:
    static constexpr const char* kClassName = "RQLiveViewController";
    static constexpr const char* kCall = "get.live.online";
    static constexpr double kLoadMoreDelay = 1.0;

    std::shared_ptr<PullTableView> rebellionTabView;
    std::int64_t pageIndex_ = 1;
    std::vector<std::shared_ptr<ZhiBoFrameModel>>& zhiBoFrameModelArray() { return frames_; }

    // ---- the base screen
    void initViews() override;
    void initData() override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return 1; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- PullTableViewDelegate
    void pullTableViewDidTriggerRefresh(PullTableView&) override;
    void pullTableViewDidTriggerLoadMore(PullTableView&) override;

    // Page 1, or the next page while the table is loading more.
    void requestBaoLiaoList();

private:
    std::vector<std::shared_ptr<ZhiBoFrameModel>> frames_;
};
