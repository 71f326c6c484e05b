#pragma once
// The older member centre, pushed (tab bar hidden) by the user button of the older news home and of
// the column page, and through the registry by the older channel. A full screen without the
// navigation bar: the header `TQAdminTopView` ("亲、您还没有登陆～" and the login button for a guest;
// photo, nickname, the "Lv" strip and the level badge for a member) with the search button and
// "签到" over it, the shortcut strip `TQSelectView` ("金币商城", "我的收藏", "消息推送", "我的消息"),
// and the list: seven account rows, "设置", and for a member the merchant rows (`TQSetCell`: the
// state row by "appshopstate", "订单管理" and "验证消费" for a member of "type" 1).
//
// Calls: at every appearance of a member "get.member.information" {"userid"}, then
// "get.homerelation.list" with the family id (no parameters without one): the family row opens
// the family page or its entry page by what came back; a failure changes nothing and says
// nothing. The header asks the server's seller check for a member of "type" 1 until it passes
// ("获取商家信息失败" when it fails). When the view loads, the weather of the member's city
// (centre_weather.hpp; "获取天气失败" when the transfer fails).
// Every "login" (sign-in, sign-out, profile change) refreshes the header and the list at once.
// Every tap that needs a member sends a guest to the login screen; "设置" and search do not.
#include <memory>
#include <string>
#include <vector>

#include "me/centre/older_centre_rules.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/ui/view_controller.hpp"

class FamilyModel;
class Selfinfo;
class TQLevelView;
class UIButton;
class UILabel;
class weatherModel;

// The member header: an image view ("user_bg") with the guest prompt and the member panel.
class TQAdminTopView : public UIImageView {
public:
    void initWithFrame(CGRect frame) override;

    std::function<void()> loginBlock;
    void refershUI();
    void refershUserInfo();
    void getMemberAppshop();

    std::shared_ptr<UIView> guestView, memberView;
    std::shared_ptr<UIImageView> photoView;
    std::shared_ptr<UILabel> nameLabel;
    std::shared_ptr<UIImageView> levelStrip;
    std::shared_ptr<UILabel> levelLabel;
    std::shared_ptr<TQLevelView> levelView;
    Json infoDic = Json::object();
};

// The four shortcuts; `block` gets the tapped entry's index.
class TQSelectView : public UIView {
public:
    static constexpr long kFirstTag = 1314;
    void initWithFrame(CGRect frame) override;

    std::function<void(long index)> block;
    void StoreAndMarket(long tag);
    std::shared_ptr<UILabel> weathLab;
};

// A row of the settings and merchant sections, with the merchant state mark.
class TQSetCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "newsCell1";
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // The state row's title and mark for the member record's "appshopstate".
    void setMarkIntet(const Json& memberRecord);
    std::shared_ptr<UIImageView> markImg;
};

class AdminViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    ~AdminViewController() override;
    void init() override;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return static_cast<long>(rows_.size()); }
    long numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 50; }
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long) override { return 10; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    // ---- the screen's own actions
    void isLogin();
    void StoreAndMarket(long index);
    void qiandao();
    void search();
    void login();
    void basicSetting();
    void getInfo();
    void jump();
    void getWeatherRequest(const std::string& city);

    std::shared_ptr<TQAdminTopView> topView;
    std::shared_ptr<TQSelectView> selectView;
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<UIButton> searchButton, signInButton;
    Json infoDic = Json::object();
    Json idArr = Json::array();
    std::string createhomeid, homeid;
    std::shared_ptr<FamilyModel> familyModel;
    std::shared_ptr<Selfinfo> info;
    std::string numRow;
    // The forecast of the last weather reply and the city it was asked for (shown nowhere).
    std::vector<std::shared_ptr<weatherModel>> weatherList;
    std::string weatherCity;

private:
    void open(const std::string& className, const Json& arguments = Json::object());
    void openLogin();
    bool signedIn() const;
    std::vector<std::vector<nw::me::OlderRow>> rows_;
    std::shared_ptr<void> loginObserver_;
};
