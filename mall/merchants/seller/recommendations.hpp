#pragma once
// The shop's recommendations ("商家推荐") in the back office, and the dish prompt of the older
// review form.
//
// OVRecommendViewController   the grid of recommendations ("get.merchantcommend.list", "topnum"
//                             "0"), three to a row 100 high, rows = count / 3 + 1; the first free
//                             slot is the add button ("ident_btn") outside "编辑". "编辑" shows
//                             each item's delete button (tag "id" + 1000), which deletes at once
//                             ("set.merchantcommend.del" {"commendid"}), one delete at a time.
//                             Failures: "获取列表失败", "删除失败" or a refusal's "msg".
// OVUploadViewController      the pictures to add: each from the camera or the album, written
//                             to the caches folder under a name of its own, with a description
//                             ("点击添加描述" until written; "上传" sends nothing while one is
//                             left). "上传" (ignored while it runs) sends each picture
//                             ("set.picture.add"), then submits the entries whose picture went up
//                             ("set.merchantcommend.list"). A submitted entry leaves the screen and
//                             its file is deleted; an entry whose picture or submission failed
//                             stays marked "上传失败" for another "上传", and no device path is
//                             ever submitted. The screen tells the grid and closes once all went up.
// OVEditTitleViewController   "添加描述": one field; the confirm button hands its text (empty too).
// RecommendViewController     "选择菜名": the prompt "推荐菜"; "确定" posts "cai" with the dish name
//                             as the notification's user info and closes.
//
// The back-office screens run the seller check on load; every call carries the kept answer's
// "merchantid" and the member's "userid" (nw::seller::backOfficeParameters).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mall/merchants/seller/seller_screen.hpp"
#include "platform/core/json.hpp"
#include "platform/device/image_picker_controller.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/text_field.hpp"

class OVUploadSuccessDelegate {
public:
    virtual ~OVUploadSuccessDelegate() = default;
    virtual void uploadRecommendSuccess() = 0;
};

class OVDescribeDelegate {
public:
    virtual ~OVDescribeDelegate() = default;
    virtual void getDescribeString(const std::string& text) = 0;
};

// One row of three slots (left, middle, right): picture, title button, delete button, and the
// mark of a failed upload over the picture.
class OVRecommendCell : public UITableViewCell {
public:
    static constexpr CGFloat kHeight = 100;
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    std::shared_ptr<UIImageView> leftImageView, midImageView, rightImageView;
    std::shared_ptr<UIButton> title_left, title_mid, title_right;
    std::shared_ptr<UIButton> delete_left, delete_mid, delete_right;
    std::shared_ptr<UILabel> failed_left, failed_mid, failed_right;
    // The add button of the row's first free slot (hidden while unused).
    std::shared_ptr<UIButton> addButton;

    std::shared_ptr<UIImageView> imageAt(long slot) const;
    std::shared_ptr<UIButton> titleAt(long slot) const;
    std::shared_ptr<UIButton> deleteAt(long slot) const;
    std::shared_ptr<UILabel> failedAt(long slot) const;
};

namespace nw::seller {
// The grid's rows for `count` items: count / 3 + 1.
long recommendRows(std::size_t count);
}  // namespace nw::seller

class OVRecommendViewController : public nw::seller::SellerScreen,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public OVUploadSuccessDelegate {
public:
    void viewDidLoad() override;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- OVUploadSuccessDelegate
    void uploadRecommendSuccess() override;

    void getRecommentList();
    void editRecommendAction();
    void deleteRecommendAction(long tag);
    void addRecommendAction();

    std::shared_ptr<UITableView> myTableView;
    std::vector<Json> dataArray;
    bool isEditing = false;
    long topnum = 0;
    bool deleting = false;
};

class OVUploadViewController : public nw::seller::SellerScreen,
                               public UITableViewDataSource,
                               public UITableViewDelegate,
                               public UIImagePickerControllerDelegate,
                               public OVDescribeDelegate {
public:
    static constexpr const char* kNoDescription = "点击添加描述";
    static constexpr const char* kUploadFailed = "上传失败";

    // A picture waiting to go up: the submission's parameters ("imgurl", "merchantid", "title"),
    // the picture's file on the phone, and whether its last try failed.
    struct Entry {
        Json fields;
        std::string file;
        bool pictureSent = false;
        bool failed = false;
    };

    void viewDidLoad() override;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UIImagePickerControllerDelegate
    void didFinishPickingMediaWithInfo(UIImagePickerController& picker, const nw::ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;
    // ---- OVDescribeDelegate
    void getDescribeString(const std::string& text) override;

    void chooseSource();
    // Adds an entry for a picture already written to `file`.
    void addEntry(const std::string& file);
    void editDescribe(long tag);
    void uploadRecommendAction();
    void leave();

    std::weak_ptr<OVUploadSuccessDelegate> delegate;
    std::shared_ptr<UITableView> myTableView;
    std::vector<Entry> dataArray;
    long selectID = 0;
    bool uploading = false;

private:
    struct Outcome {
        std::size_t index;
        std::optional<std::string> serverPath;  // the picture went up
        std::optional<Json> submission;         // the reply of the submission, when one was sent
    };
    void finishUpload(const std::vector<Outcome>& outcomes);
};

class OVEditTitleViewController : public nw::seller::SellerScreen {
public:
    void viewDidLoad() override;
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void submitDetailAction();

    std::weak_ptr<OVDescribeDelegate> delegate;
    std::shared_ptr<UITextField> describeTextField;
};

class RecommendViewController : public nw::seller::SellerScreen {
public:
    static constexpr const char* kDishNotification = "cai";
    void viewDidLoad() override;
    std::shared_ptr<UIAlertView> alert;
};

namespace nw::seller {
void registerRecommendScreens();
}  // namespace nw::seller
