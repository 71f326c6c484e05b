#pragma once
// "确认领奖", the claim form of a won prize: the winner's true name (35 characters at most) and
// mobile number (typed digits only, 11 of them), sent with "set.draw.addinfo" {"winnumber",
// "userid", "username", "userphone", "useraddress" ""} off the main thread with the HUD
// "正在提交数据". The form closes only when the first record's "state" is 1; otherwise it stays
// filled and shows the server's "msg" (or "服务器无响应，请稍后重试"). The win number is the record's
// "winnerid", else its "number"; the member id is the record's "userid", else the signed-in
// member's. Opened by the oldest winnings list for an unclaimed prize.
#include <memory>

#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

class TQConfirmAwardViewController : public UIViewController,
                                     public UITextFieldDelegate,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate {
public:
    static constexpr std::size_t kNameLimit = 35;

    static std::shared_ptr<TQConfirmAwardViewController> initWithDataDictionary(const Json& record);
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;

    // ---- UITextFieldDelegate
    bool shouldChangeCharactersInRange(UITextField& field, NSRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(UITextField& field) override;
    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfRowsInSection(UITableView&, long) override { return 2; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 55; }

    void confirmButtom();
    // The parameters of the claim, in the order they go.
    Json claimParameters() const;
    // Takes the claim's reply (on the main thread).
    void takeReply(const Json& reply);

    Json dataDictionary = Json::object();
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UITextField> nameTextField, phoneNumberTextField;
    std::shared_ptr<UITableView> listTableView;
    std::shared_ptr<UIButton> confirmButtton;

private:
    bool sending_ = false;
};
