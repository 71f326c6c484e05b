#pragma once
// "评价": a member reviews a group-buy order. The order list's "评价" and the order state page
// push it (screen registry "RQCommentVC", `model` = the order record). It shows the ordered goods
// (picture and name of the first line), the score stars ("评分："), the text (no limit), up to
// four photos (camera or library) and "匿名评论"; "提交" checks the text ("请输入评论内容"), then
// the score ("请打分", the lit stars, drags included), uploads the photos ("上传图片",
// "set.picture.add", side by side; their paths joined in photo order) and sends the review
// ("评论ing", "set.merchantreply.list", news API). "评论成功" returns to the root of the stack; a
// refusal shows the server's "msg" or "评论失败" and keeps the input, as does a failed upload
// ("图片上传失败"). A second "提交" while one runs is ignored. A guest gets the login screen; an order
// without its shop, order id or first line sends nothing.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/screens/rq_base_vc.hpp"
#include "mall/merchants/groupbuy/rq_comment_views.hpp"
#include "mall/orders/groupbuy/group_order_records.hpp"
#include "platform/device/image_picker_controller.hpp"
#include "platform/ui/alert.hpp"
#include "ui-kit/controls/picture_pickers.hpp"

class UITextView;

class RQCommetTextCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "RQCommetTextCell";
    static std::shared_ptr<RQCommetTextCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    std::weak_ptr<UITextView> textView;

private:
    std::shared_ptr<UITextView> ownTextView_;
};

class RQCommentVC : public RQBaseVC,
                    public UITableViewDataSource,
                    public HHPhotoDelegate,
                    public UIActionSheetDelegate,
                    public UIImagePickerControllerDelegate {
public:
    static constexpr const char* kClassName = "RQCommentVC";
    static constexpr std::size_t kMaxPhotos = 4;

    RQOrderListModel model;
    long starCount = 0;
    std::shared_ptr<UITextView> textView;
    std::vector<std::shared_ptr<UIImage>> photoArray;

    std::shared_ptr<UITableView> myTableView();
    std::shared_ptr<RQGoodsHeadView> headView();
    std::shared_ptr<HHPhotoView> photoView();
    std::shared_ptr<UIButton> selectBtn();
    std::shared_ptr<UIView> footView();
    std::shared_ptr<UIButton> payButton();
    bool isSubmitting() const { return submitting_; }

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView&, long) override { return 1; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, long section) override;

    // ---- HHPhotoDelegate
    void photoAddImage() override;
    void delateImages(const std::vector<std::shared_ptr<UIImage>>& photos, long index) override;

    // ---- UIActionSheetDelegate / UIImagePickerControllerDelegate
    void clickedButtonAtIndex(UIActionSheet& sheet, long index) override;
    void didFinishPickingMediaWithInfo(UIImagePickerController& picker, const nw::ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;

    void submit();
    void updataPic();
    void updataComment(const std::string& imglist);
    void selectName();
    // The photo redrawn at the factor.
    static std::shared_ptr<UIImage> scaleImage(const std::shared_ptr<UIImage>& image, double toScale);

private:
    void uploadFailed();
    void toast(const std::string& text, bool onWindow);

    bool submitting_ = false;
    std::shared_ptr<UITableView> myTableView_;
    std::shared_ptr<RQGoodsHeadView> headView_;
    std::shared_ptr<HHPhotoView> photoView_;
    std::shared_ptr<UIButton> selectBtn_, payButton_;
    std::shared_ptr<UIView> footView_;
};
