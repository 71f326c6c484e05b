#pragma once
// "订阅": every media account of every class, each row with its "订阅" or "退订" button. Opened from
// the older news home's channel editor ("查看全部订阅") through the screen registry
// ("SubscribeViewController", block "block": run when the member leaves by the back button).
//
// Calls: "get.media.classlist" on load and on either pull, then "get.media.list" for each class at
// once (first 20 of each); the rows are the accounts in the order the replies arrive. Replies of
// an earlier load that arrive after a newer one started are dropped. A row's button sends
// "set.media.userorder" ("type" "1" to follow, "0" to stop) and loads the list again; a guest gets
// the login screen and nothing is sent. A row opens the account's page.
//
// Failure: any failed call toasts "数据请求失败" (centre, 0.6 s); the rows stay, the pulls end.
#include <functional>
#include <memory>
#include <string>

#include "government/hall/subscribe_table_view_cell.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;

namespace nw::square {
// The width-scaled 100 of the picture sizes, as sent ("100" on 320 points, "117" on 375).
std::string mediaPictureSize();
// The member's id, or an empty text for a guest.
std::string memberIdOrEmpty();
// Toasts the subscription screens' failure over a view.
void subscriptionFailedToast(const std::shared_ptr<UIView>& view);
// Toasts a reply's message the same way.
void subscriptionToast(const std::shared_ptr<UIView>& view, const std::string& text);
// Sends the member's subscription change for a media record (its "id") with "set.media.userorder"
// and `type` ("1" subscribes, "0" cancels); `done` gets the reply's "data" array, or null when the
// call failed or the reply holds none.
void sendSubscription(const Json& media, const char* type, std::function<void(const Json* rows)> done);
// For a guest, pushes the login screen (bar hidden below it) onto the screen's navigation stack
// and says true; false for a member.
bool sendGuestToLogin(const UIViewController& screen);
}  // namespace nw::square

class SubscribeViewController : public UIViewController,
                                public UITableViewDataSource,
                                public UITableViewDelegate,
                                public PullTableViewDelegate,
                                public TQSubscribeDelegate {
public:
    static constexpr const char* kClassName = "SubscribeViewController";
    static constexpr const char* kTitle = "订阅";

    std::function<void()> block;
    Json dataArray = Json::array();
    Json classArray = Json::array();
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<PullTableView> myTableView;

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
    // ---- TQSubscribeDelegate
    void subscribeCell(const std::shared_ptr<UITableViewCell>& cell, bool isTake) override;

    // ---- the page's own actions
    void load();
    void rightAction();
    void leftAction();

private:
    void askAccounts(const Json& classRecord, long loadNumber);
    void endPulls();

    long loadNumber_ = 0;
};

namespace nw::square {
// Registers the two subscription screens and the subscription row.
void registerSubscriptionScreens();
}  // namespace nw::square
