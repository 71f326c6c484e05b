#pragma once
// The shop's offers ("优惠信息") in the back office, and the read-only offer members open.
//
// OVPreferentialViewController        "优惠信息管理": up to 15 offers ("get.merchantpreferential.list"
//                                     with "topnum" "15"), an icon per category "pic_01".."pic_08",
//                                     swipe "删除" ("update.merchantpreferential.detail"), "发布"
//                                     opens the form; reloads after a publish, an edit ("editSuccess")
//                                     and a delete. Failures: "获取列表失败", "删除失败" or the
//                                     server's "msg" of a refusal.
// OVPreferentialDetailViewController  one offer ("get.merchantpreferential.detail"): title, "Tarnwick
//                                     " + time, text. `myType` 1 is the member's read-only view
//                                     "优惠信息" (the merchant page opens it, no seller check);
//                                     otherwise "优惠信息管理" with "修改". Failure: "获取失败".
// OVPublishViewController             "发布信息": category, title and text; new offers go to
//                                     "set.merchantpreferential.list", edits to
//                                     "set.merchantpreferential.detail" ("discount" = the title).
//                                     Checks "请选择优惠类别", "请将信息填写完整"; failure "提交失败";
//                                     a refusal's "msg" keeps the form open.
// OVSelectViewController              the category chooser: eight icons, four to a row.
//
// Every back-office call carries the kept seller answer's "merchantid" and the member's "userid"
// (nw::seller::backOfficeParameters); the management screens run the seller check on load.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mall/merchants/seller/seller_screen.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/text_view.hpp"

class OVPublishSuccessDelegate {
public:
    virtual ~OVPublishSuccessDelegate() = default;
    virtual void publishSuccess() = 0;
};

class OVSelectTypeDelegate {
public:
    virtual ~OVSelectTypeDelegate() = default;
    virtual void selectImageWithIdString(const std::string& category) = 0;
};

class OVPreferentialCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    std::shared_ptr<UILabel> titleLabel;
    std::shared_ptr<UIImageView> headImageView;
};

class OVPreferentialDetailCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // Fills the labels from the offer record and measures the row.
    void cellFrame(const Json& record);
    CGFloat cellHeight() const { return cellHeight_; }

    std::shared_ptr<UILabel> titleLabel;
    std::shared_ptr<UILabel> timeLabel;
    std::shared_ptr<UILabel> detailLabel;

private:
    CGFloat cellHeight_ = 0;
};

class OVPreferentialViewController : public nw::seller::SellerScreen,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate,
                                     public OVPublishSuccessDelegate {
public:
    void viewDidLoad() override;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    void commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle style,
                            const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView& tableView,
                                                                                 const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- OVPublishSuccessDelegate
    void publishSuccess() override;

    void getPreferentialList();
    void createPreferentialAction();
    void deletePreferentialByInfo(const Json& info);
    void checkReceiveData(const Json& reply);
    void leave();

    std::shared_ptr<UITableView> myTableView;
    std::vector<Json> dataArray;
    long pageSize = 15;
    bool deleting = false;
};

class OVPreferentialDetailViewController : public nw::seller::SellerScreen,
                                           public UITableViewDataSource,
                                           public UITableViewDelegate {
public:
    void viewDidLoad() override;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void getPreferentialDetail();
    void checkReceiveData(const Json& reply);
    void editPreferentialAction();

    Json dataDic = Json::object();
    long myType = 0;
    std::shared_ptr<UITableView> myTableView;
    Json record = Json::object();
};

class OVPublishViewController : public nw::seller::SellerScreen, public OVSelectTypeDelegate {
public:
    void viewDidLoad() override;
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

    // ---- OVSelectTypeDelegate
    void selectImageWithIdString(const std::string& category) override;

    void selectType();
    void publishAction();
    void checkReceiveData(const Json& reply);

    std::weak_ptr<OVPublishSuccessDelegate> delegate;
    std::optional<Json> dataDic;
    Json detailDictionary = Json::object();
    std::shared_ptr<UITextField> titleTextField;
    std::shared_ptr<UITextView> contentTextView;
    std::shared_ptr<UIButton> selectButton;
    std::shared_ptr<UIButton> publishButton;
    std::string category;
    bool publishing = false;
};

class OVSelectViewController : public nw::seller::SellerScreen {
public:
    void viewDidLoad() override;
    std::weak_ptr<OVSelectTypeDelegate> delegate;
};

namespace nw::seller {
void registerOfferScreens();
}  // namespace nw::seller
