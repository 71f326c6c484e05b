#pragma once
// A media account's page: its picture, name and description on the header picture, a "订阅" button
// ("已订" once followed; it cannot unsubscribe) and the account's articles. Opened from the
// subscription list, the channel editor's recommended accounts and the older news home's media
// items (registry "SubscribeDetailViewController", "dataDic": the account record; block "block":
// run after a successful subscription).
//
// Calls: "get.media.infolist" on load and on a pull down; a pull up asks the same list with
// "userid" and replaces the rows (the call has no page). "set.media.userorder" "type" "1" from the
// button; a guest gets the login screen and nothing is sent.
//
// Failure: a failed article list toasts "数据请求失败" (centre, 0.6 s) and the rows stay; a failed
// subscription hides the progress and changes nothing.
#include <functional>
#include <memory>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/view_controller.hpp"

class SubscribeDetailViewController : public UIViewController,
                                      public UITableViewDataSource,
                                      public UITableViewDelegate,
                                      public PullTableViewDelegate {
public:
    static constexpr const char* kClassName = "SubscribeDetailViewController";
    static constexpr const char* kSubscribed = "已订";
    static constexpr const char* kSubscribe = "订阅";
    static constexpr CGFloat kHeaderHeight = 180;

    Json dataDic = Json::object();
    std::function<void()> block;

    std::shared_ptr<UIImageView> topBackImg;
    std::shared_ptr<UIButton> leftNavBtn, rightNavBtn;
    std::shared_ptr<UIImageView> IdImg;
    std::shared_ptr<PullTableView> myTableView;
    Json bottomDataArray = Json::array();

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- PullTableViewDelegate
    void pullTableViewDidTriggerRefresh(PullTableView& tableView) override;
    void pullTableViewDidTriggerLoadMore(PullTableView& tableView) override;

    // ---- the page's own actions
    void refresh();
    void subscribe();

private:
    void makeHeader();
    void makeTable();
    void askArticles(bool withMember);
};
