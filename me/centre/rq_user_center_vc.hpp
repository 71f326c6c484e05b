#pragma once
// The older user centre `RQUserCenterVC`, which no screen of the app opens (it is reached by its
// class name only): the header `RQTopView` (search, "签到" and the member block `RQUserView`), the
// tiles `RQMiddleView` ("金币商城", "我的收藏", "消息推送", "我的消息") and the list of six account
// rows, "设置" and, for a merchant member, three merchant rows (`RQUserCell`). Every appearance
// refreshes the header, re-reads the member and reloads the list (so a login or logout made above
// it shows at once) and, for a member, asks "get.member.messagecheck": a positive "NewMessage"
// marks the "我的消息" tile. A guest is sent to the login screen by every account row and tile.
//
// `RQMessageVC` "我的消息": three rows ("赞", "评论", "通知") once the flags have come, each marked
// when its flag is not 0; asked when the view loads, at every appearance and on each pull.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/rq_base_vc.hpp"
#include "me/centre/older_centre_rules.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class RQLevelView;

class RQTopViewDelegate {
public:
    virtual ~RQTopViewDelegate() = default;
    // 1 login, 2 search, 3 sign in.
    virtual void topViewClickedTyep(long type) = 0;
};

class RQUserView : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    void refershUI();

    std::shared_ptr<UILabel> labLoginMessage, labUserName;
    std::shared_ptr<UIButton> butLogin;
    std::shared_ptr<UIImageView> imgViewUser;
    std::shared_ptr<RQLevelView> levelView;
};

class RQTopView : public UIImageView {
public:
    void initWithFrame(CGRect frame) override;
    void refershUserCenter();
    void search();
    void login();
    void signIn();

    std::shared_ptr<UIButton> btnSearch, btnSignIn;
    std::shared_ptr<RQUserView> userView;
    std::weak_ptr<RQTopViewDelegate> delegate;

private:
    void report(long type);
};

class RQMiddleDelegate {
public:
    virtual ~RQMiddleDelegate() = default;
    virtual void selectMarkaAtIndex(long index) = 0;
};

class RQMiddleView : public UIView {
public:
    static constexpr long kFirstTag = 1314;
    static constexpr long kFirstIconTag = 521314;
    void initWithFrame(CGRect frame) override;
    void storeAndMarket(long tag);

    std::shared_ptr<UILabel> weathLab;
    std::weak_ptr<RQMiddleDelegate> delegate;
};

class RQUserCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refersh(const NSIndexPath& indexPath, const std::vector<std::vector<nw::me::OlderRow>>& rows);
    void setMarkIntet(long state);
    void hidden(bool flag) { evaluateBtn->setHidden(flag); }

    std::shared_ptr<UIImageView> markImg;
    std::shared_ptr<UIButton> evaluateBtn;
};

class RQUserCenterVC : public UIViewController,
                       public UITableViewDataSource,
                       public UITableViewDelegate,
                       public RQTopViewDelegate,
                       public RQMiddleDelegate {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    long numberOfSectionsInTableView(UITableView&) override { return static_cast<long>(rows_.size()); }
    long numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 50; }
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long) override { return 10; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, long) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void topViewClickedTyep(long type) override;
    void selectMarkaAtIndex(long index) override;
    void pushControlIndex(long row);
    void login();
    void requestNetWorkCheckMessage();

    Json infoDic = Json::object();
    std::shared_ptr<RQTopView> topView;
    std::shared_ptr<RQMiddleView> middleView;
    std::shared_ptr<UITableView> myTableView;

private:
    void open(const std::string& className, const Json& arguments = Json::object());
    std::vector<std::vector<nw::me::OlderRow>> rows_;
};

class RQMessageVC : public RQBaseVC, public UITableViewDataSource {
public:
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    long numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 60; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void requestNetWork();
    void refreshData() { requestNetWork(); }

    Json infoDic = Json::object();
    std::shared_ptr<UITableView> myTableView;
    std::vector<long> dataArray;
};
