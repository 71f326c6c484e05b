#pragma once
// "收货地址", the address editor: receiver, mobile number, region (the region wheel), street and the
// default flag, on the news address service (`ISGM`) or the mall's. Opened by the address list
// ("新增", and a row's edit button with `isShowDeleteAddress` and the row's record), and by order
// screens that hold no address yet.
//
// "保存" checks, in order: a name ("请输入姓名") shorter than 10 UTF-16 units ("您的姓名过长"), a
// mobile number of eleven digits starting with 1 ("请输入正确手机号码"), a region ("请选择地区"), a
// street ("请输入详细地址") shorter than 100 units ("您的详细地址过长"); the first that fails shows
// its alert. Then "set.useraddress.add" (news: "uid", "isDefault") or
// "set.onlineshop.myaddressdetail" (mall: "userid", "isdefault", "siteid"), with "addressid" when
// an address is edited, under "正在保存,请稍后。。。". The reply's "msg" is toasted; on success, half a
// second later: news, back to the gold-goods order when it is on the stack, then "publishSucess";
// mall, pop, `saveButtonClickBackList`, then "WmPublishSucess". "删除此地址" asks "确定删除地址" and
// sends "set.useraddress.list" ("uaid") or "set.onlineshop.myaddresslist" ("addressid").
#include <functional>
#include <memory>
#include <string>

#include "mall/orders/addresses/address_records.hpp"
#include "mall/orders/addresses/area_choose_pick_vc.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

class EditUserAddressVC : public UIViewController,
                          public UITableViewDataSource,
                          public UITableViewDelegate,
                          public AreaChoosePickVCDelegate,
                          public UITextFieldDelegate {
public:
    static constexpr const char* kClassName = "EditUserAddressVC";
    static constexpr const char* kNoArea = "所选地区";
    static constexpr const char* kPublished = "publishSucess";
    static constexpr const char* kMallPublished = "WmPublishSucess";

    bool ISGM = false;
    bool isShowDeleteAddress = false;
    std::shared_ptr<UserAddressModel> userAddressModel;
    std::function<void()> saveButtonClickBackList;

    std::string selectArea = kNoArea;
    std::string selectProvince, selectProvinceid, selectCity, selectCityid, selectCounty, selectCountyid;

    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UITableView> myTableView;
    std::shared_ptr<UITextField> nameField, phoneField, addressField;
    std::shared_ptr<UISwitch> defaultAddressSwitch;
    std::shared_ptr<UIButton> saveButton;
    std::shared_ptr<UIView> keyBoardAccessoryView;
    std::shared_ptr<AreaChoosePickVC> areaPicker;

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return isShowDeleteAddress ? 3 : 2; }
    long numberOfRowsInSection(UITableView&, long section) override { return section == 0 ? 4 : 1; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 44; }
    std::optional<CGFloat> heightForFooterInSection(UITableView&, long) override { return 10; }
    std::shared_ptr<UIView> viewForFooterInSection(UITableView&, long) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void scrollViewWillBeginDragging(UIScrollView&) override;
    // ---- AreaChoosePickVCDelegate
    void didSelectProvinceModel(AreaChoosePickVC&, const WMCityBaseClass& province, const WMCityBaseClass* city,
                                const WMCityBaseClass* area) override;
    void areaChoosePickVCDidClose(AreaChoosePickVC& picker) override;
    // ---- UITextFieldDelegate
    void textFieldDidBeginEditing(UITextField& textField) override;
    bool shouldChangeCharactersInRange(UITextField& textField, NSRange range, const std::string& replacement) override;

    // ---- the editor's own actions
    void saveButtonClick();
    // The first failed check's message; none when the form may be sent.
    std::optional<std::string> validationMessage() const;
    Json saveParameters() const;
    void openAreaPicker();
    void confirmDelete();
    void deleteAddress();
    void finishButtonClick();
    void back();

private:
    void makeFields();
    void afterSave(long state, const std::string& message);
    std::shared_ptr<UIAlertViewDelegate> deleteListener_;
};
