#pragma once
// "个人信息", the older profile page (the older member centre opens it for a member with a phone):
// avatar (system sheet "选择图片", the centred square uploaded with "set.picture.add" off the main
// thread, then "headimage" written with "set.member.information"), nickname and sex (the one-field
// editor), level, phone (SMS check, or the binding prompt without a phone), password change, the
// referral code copied by a long press on "复制", and "退出登录" (the one sign-out, then the page
// pops). It rereads the stored record on every appearance.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/device/image_picker_controller.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"

class TQBarView;
class KWNavigationBar;
class UIImage;

namespace nw::account {
// The avatar as uploaded: upright, the centred square of its shorter edge, at most the screen's
// width wide (points, drawn at scale 1).
std::shared_ptr<UIImage> prepareAvatar(const std::shared_ptr<UIImage>& picture, CGFloat screenWidth);
}  // namespace nw::account

class PersonalInfoViewController : public UIViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public UIActionSheetDelegate,
                                   public UIAlertViewDelegate,
                                   public UIImagePickerControllerDelegate {
public:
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
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, long section) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView&, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UIActionSheetDelegate
    void clickedButtonAtIndex(UIActionSheet& sheet, long index) override;
    // ---- UIAlertViewDelegate
    void clickedButtonAtIndex(UIAlertView& alert, long index) override;
    // ---- UIImagePickerControllerDelegate
    void didFinishPickingMediaWithInfo(UIImagePickerController& picker, const nw::ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;

    // ---- actions
    void changeUserImage();
    void btn_exitClick();
    void longPressToCopy();
    void back();

    std::shared_ptr<TQBarView> navBar;
    std::shared_ptr<UITableView> tableView;
    Json infoDic;
    std::shared_ptr<UIImageView> headImageView;
    std::shared_ptr<UIImage> headImg;

private:
    void uploaded(const Json& reply, const Json& profileReply);
};

// The one-field editor of the older page: the nickname (0, "用户名") or the sex (1, "性别"). The
// value goes to "set.member.information" off the main thread; a record with "state" 1 writes the
// field into the stored record, posts "login" and pops; anything else shows the record's "msg",
// else "修改信息失败".
class ModifyInfoViewController : public UIViewController {
public:
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;

    void btn_modifyClick();
    void btn_chooseClick(long tag);
    void back();

    long MyTypeList = 0;
    std::string UPKey;
    std::string key = "0";
    std::shared_ptr<UITextField> tf_name;
    std::shared_ptr<UILabel> lbl_name;
    std::shared_ptr<KWNavigationBar> navBar;
    std::vector<std::shared_ptr<UIButton>> choices;
};
