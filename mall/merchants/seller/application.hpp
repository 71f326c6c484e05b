#pragma once
// "商家注册": a member who never applied asks to open a shop. Opened by the me centre's first
// merchant row for state −1 (a guest gets the login screen, nothing sent).
//
// The form: the shop photo (camera or album; scaled to 320 points wide when wider, uploaded with
// "set.picture.add": "图片上传成功" / "图片上传失败"), name, address, telephone, opening hours, the
// shop class (three-level picker over "get.shopclass.list" by "headid") and business circle
// (picker over "get.business.circle"), the manager's name and telephone. "提交" checks the fields
// in order ("请输入完整信息"), then sends "set.member.appshop" under "正在提交信息"; an accepted
// reply ("state" 1) shows its "msg" and closes the form, a refusal shows its "msg" (else "提交失败")
// and keeps everything typed. One submission at a time.
//
// TQCustomPickerView: the dimmed overlay with "取消", "完成" and the wheel; its loads run off the
// main thread under "正在加载数据". "完成" on an empty list closes without a choice; a class without
// sub-classes empties the columns below it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mall/merchants/seller/seller_screen.hpp"
#include "platform/core/json.hpp"
#include "platform/device/image_picker_controller.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/text_field.hpp"

class TQBarView;

class TQAddressPickerDelegate {
public:
    virtual ~TQAddressPickerDelegate() = default;
    virtual void selectInfo(const std::string& name, const std::vector<std::string>& infoID, long type) = 0;
};

class TQCustomPickerView : public UIView, public UIPickerViewDataSource, public UIPickerViewDelegate {
public:
    // `initWithFrame:withViewController:type:` (0 shop class, any other value business circle).
    static std::shared_ptr<TQCustomPickerView> make(CGRect frame, long type);
    void initWithFrame(CGRect frame, long type);

    // ---- UIPickerViewDataSource
    long numberOfComponentsInPickerView(UIPickerView& picker) override;
    long numberOfRowsInComponent(UIPickerView& picker, long component) override;
    // ---- UIPickerViewDelegate
    std::shared_ptr<UIView> viewForRow(UIPickerView& picker, long row, long component,
                                       const std::shared_ptr<UIView>& reusing) override;
    std::optional<CGFloat> widthForComponent(UIPickerView& picker, long component) override;
    std::optional<CGFloat> rowHeightForComponent(UIPickerView& picker, long component) override;
    void didSelectRow(UIPickerView& picker, long row, long component) override;

    void getFirstDate();
    void getBuiness();
    void selectPicker();
    void hiddenPicker();

    long TQPickerList = 0;
    std::weak_ptr<TQAddressPickerDelegate> delegate;
    std::shared_ptr<UIButton> leftBtn, rightBtn;
    std::shared_ptr<UIPickerView> addressPicker;
    std::vector<Json> firstArray, secondArray, thirdArray, dataArray;
    std::string head = "0";
    std::vector<std::string> arrays;

    // Where the loads go: a function of the call name and the parameters that answers the reply.
    std::function<Json(const std::string& method, const Json& parameters)> fetch;

private:
    using UIView::initWithFrame;
    std::shared_ptr<UIView> panel_;
    void loadLevels(long fromColumn, std::string cid);
    bool openingLoaded(const Json& reply);
};

class BecomeSellerViewController : public nw::seller::SellerScreen,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public UITextFieldDelegate,
                                   public UIImagePickerControllerDelegate,
                                   public TQAddressPickerDelegate {
public:
    ~BecomeSellerViewController() override;
    void viewDidLoad() override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITextFieldDelegate
    void textFieldDidBeginEditing(UITextField& textField) override;
    bool textFieldShouldReturn(UITextField& textField) override;
    // ---- UIImagePickerControllerDelegate
    void didFinishPickingMediaWithInfo(UIImagePickerController& picker, const nw::ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;
    // ---- TQAddressPickerDelegate
    void selectInfo(const std::string& name, const std::vector<std::string>& infoID, long type) override;

    void mainView();
    void getShopclassList();
    void getBusinessCirclet();
    void sentImgage(const std::shared_ptr<UIImage>& picture);
    void submitAction();
    void back_();
    // The picture redrawn upright and, when wider than 320 points, scaled to 320 wide.
    static std::shared_ptr<UIImage> uploadPicture(const std::shared_ptr<UIImage>& picked);
    // The parameters of "set.member.appshop", or the first empty field's refusal.
    std::optional<Json> submission() const;

    std::shared_ptr<TQBarView> navBar_;
    std::shared_ptr<UITableView> myTableView;
    std::vector<std::vector<std::string>> dataArray;
    std::shared_ptr<UIImageView> headImg;
    std::shared_ptr<UIImage> img;
    std::optional<std::string> headimg;
    std::shared_ptr<UITextField> sellerName, address, sellerPhone, timeField, nameField, phoneField;
    std::shared_ptr<UILabel> typeLab, circletLab;
    std::optional<std::string> classid, bscirlceid;
    Json audioDictionary = Json::object();
    bool submitting = false;
    std::function<Json(const std::string& method, const Json& parameters)> fetch;

private:
    void openPicker(long type);
    void endEdit();
};

namespace nw::seller {
void registerApplicationScreens();
}  // namespace nw::seller
