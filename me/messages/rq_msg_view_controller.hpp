#pragma once
// The message centre, pushed by the member centre's "消息通知" for a signed-in member: the push
// history ("推送消息", "get.mobile.pushmsg", twenty a page) and the member's system notices ("系统通知",
// "get.member.systemnotify", ten a page) side by side; the bar's titles and a sideways swipe switch
// between them. The push list loads at once; the notices the first time their page shows, and
// again (under "加载中") each time it shows while still empty. A push row opens its article,
// special topic or live; a content of fewer than four fields shows "暂无标题内容" and opens nothing.
// Pull down reloads page 1, pull up asks for the next; a failed or refused page keeps the rows.
#include <memory>

#include "foundation/screens/base_screens.hpp"
#include "me/favourites/paged_list.hpp"
#include "platform/ui/scroll_view.hpp"

class RQMsgViewController : public BaseMallViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr long kPushTable = 1000;
    static constexpr long kSystemTable = 1001;

    void init() override { hidesBottomBarWhenPushed = true; }

    // ---- BaseMallViewController
    void initViews() override;
    void initData() override;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    // ---- the screen's own actions
    void initDataForPush();
    void initDataForSystem();
    void btnClickedForPush();
    void btnClickedForSystem();
    void loadNewData();
    void loadMoreData();

    std::shared_ptr<UIButton> btnPush, btnSystem;
    std::shared_ptr<UIImageView> imgPush, imgSystem;
    nw::me::PagedList pushes, notices;
    long currentPage = 0;
    std::shared_ptr<UIScrollView> scrView;

    std::shared_ptr<UITableView> table(long index) const;

private:
    void request(long list, const nw::me::PagedList::Ask& ask);
    void replied(long list, const nw::me::PagedList::Ask& ask, const std::optional<Json>& records);
};
