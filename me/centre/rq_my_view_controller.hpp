#pragma once
// "我": the member centre, the root of tab 4. Its header shows the signed-in member (photo from
// "portrait", "Nolvet", the "Lv…" button coloured by level and the level badge) or, for a guest,
// the placeholder photo and "立即登录"; below it four shortcuts ("金币商城", "我的收藏", "消息通知"
// with a red dot for new messages, "亲情账户") and three sections of rows ("个人动态", "我的订单",
// "我的钱包"; "消费券" for merchants only; "设置", "联系我们" with the server's number). The bar
// has the search icon (search presented in its own navigation controller) and "签到".
//
// Calls: "get.contact.us" once, when the view loads (the contact number); "get.member.messagecheck"
// at every appearance of a member (the dot). A failure of either changes nothing and says nothing.
// Every appearance re-reads the stored member and reloads the rows, so a login or logout made on a
// pushed screen shows on return. Every tap that needs a member sends a guest to the login screen;
// every other screen opens through the screen registry with the tab bar hidden.
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/base_screens.hpp"
#include "me/centre/me_rows.hpp"
#include "platform/core/json.hpp"

class TQLevelView;
class UIWebView;

class RQMyViewController : public BaseTableViewController {
public:
    static constexpr long kShortcutTag = 50;
    static constexpr long kMemberHeaderTag = 1001;
    static constexpr long kGuestHeaderTag = 1002;
    static constexpr long kTelLabelTag = 3;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- BaseMallViewController
    void initViews() override;
    void initData() override;
    void leftBarClicked() override;
    void btnRightClicked() override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return 3; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- the screen's own actions
    void refershUserCenter();
    void requestNetWorkCheckMessage();
    void headViewTapForLogin();
    void btnClickedHeadForLogin();
    void btnClickedForLogin();
    void btnClickedForClass(long tag);

    Json infoDic = Json::object();
    std::string strTel;
    std::shared_ptr<UIView> headView;
    std::shared_ptr<UIButton> btnHead;
    std::shared_ptr<UIButton> btnLoad;
    std::shared_ptr<UILabel> labName;
    std::shared_ptr<UIButton> btnLv;
    std::shared_ptr<TQLevelView> levelView;
    std::shared_ptr<UIImageView> angleImgv;
    std::shared_ptr<UIImageView> imgMsgMark;
    std::shared_ptr<UIWebView> callWebView;

private:
    bool merchant() const;
    void open(const nw::me::MeTarget& target);
    void openLogin();
    void makeHeader();
    void makeShortcuts();
    void showContactNumber();

    std::vector<std::vector<nw::me::MeRow>> rows_;
};
