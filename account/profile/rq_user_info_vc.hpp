#pragma once
// "个人信息": the profile editor the me tab opens for a signed-in member. It first asks the mall
// API for the identity record ("get.onlineshop.myidcardcheck"); only a reply in the envelope form
// builds the rows (an empty "data" builds them without a mark), a failure leaves the screen empty
// under its bar. Rows: avatar (sheet: camera or album, then "set.picture.add" and
// "set.member.information" with "headimage"), nickname (editor), sex (sheet, "usersex" 0 or 1),
// identity page, level page, phone (SMS check, then the change), password change, referral code,
// and "退出登录" with its confirmation card. Accepted changes are written into the stored record;
// refusals toast the server's "msg". "分享" on the referral row shows the invitation's share pop-up.
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/rq_base_vc.hpp"
#include "platform/core/json.hpp"
#include "platform/device/image_picker_controller.hpp"
#include "platform/net/http.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/controls/qj_action_sheet.hpp"

class BaseAlertView;
class UIImageView;

class RQUserInfoVC : public RQBaseVC,
                     public UITableViewDataSource,
                     public QJActionSheetDelegate,
                     public UIImagePickerControllerDelegate {
public:
    static constexpr long kAvatarSheetTag = 61;
    static constexpr long kSexSheetTag = 100;

    // ---- UIViewController
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return 5; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long section) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView&, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- QJActionSheetDelegate
    void didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>& object) override;
    // ---- UIImagePickerControllerDelegate
    void didFinishPickingMediaWithInfo(UIImagePickerController& picker, const nw::ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;

    // ---- actions
    void requestData();
    void config();
    void changeUserImage();
    void changeSex();
    void uploadPicture(const std::shared_ptr<UIImage>& image);
    void btnClickedForLoginOut();
    void btnClickedLogin();

    std::vector<std::vector<std::string>> infoArray;
    Json identityInfo;
    std::shared_ptr<UITableView> myTableView;
    std::shared_ptr<UIImageView> photoView;
    std::shared_ptr<BaseAlertView> logoutCard;

private:
    void toast(const std::string& text);
    void sexReplied(long sex, const std::vector<std::shared_ptr<class RQUpdateInfoModel>>& models,
                    const std::optional<nw::HttpError>& error);
};

// The nickname editor, "用户名": the field pre-filled with the nickname, "确定" on the bar. An
// empty field toasts "请输入昵称", one of blanks only "请输入正确昵称"; otherwise the text goes as
// typed ("nickname"); "state" 1 stores it as "Nolvet" and pops, else the "msg" is toasted.
class RQUpdateInfoVC : public RQBaseVC {
public:
    void viewDidLoad() override;
    void config();
    void submit();
    void btnCliciedForDeleteUserName();

    long updateType = 0;
    std::shared_ptr<UITextField> textField;
};
