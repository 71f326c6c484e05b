#pragma once
// "评价", the review form of a mall order (the order list's review button; "评价订单" after a
// receipt). One section per goods of the order: the goods row (picture, star row, review text)
// and its own photo strip of up to four pictures; under them the anonymous switch and "提交评价".
// Each goods keeps its own score (5 at the start) and pictures.
//
// Each goods' text is kept as it is typed, also while its row is scrolled away. Submitting needs
// the first goods' text ("请输入评价内容"). Under "上传中" every picture is
// uploaded off the main thread ("set.picture.add" to the mall's upload address; a refused one
// shows "上传图片失败" and is left out), then one "set.onlineshop.mycomment" per goods with its own
// score, text and picture paths. The form returns to the order list only when every review was
// accepted ("评论成功"); each refusal shows its "msg" and the form stays for another try, which
// sends only the reviews not yet accepted.
//
// The order is a dictionary: "ordersid" and "ordergoods" (each with "goodsid" and "goodsimg").
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/base_screens.hpp"
#include "mall/catalogue/reviews/wm_discuss_cell.hpp"
#include "platform/core/json.hpp"
#include "platform/device/image_picker_controller.hpp"
#include "platform/ui/alert.hpp"
#include "ui-kit/controls/picture_pickers.hpp"

class WMDiscussViewController : public BaseTableViewController,
                                public WMStarViewDelegate,
                                public UIActionSheetDelegate,
                                public UIImagePickerControllerDelegate {
public:
    static constexpr const char* kClassName = "WMDiscussViewController";
    static constexpr std::size_t kMaxPictures = 4;

    // One goods of the form: what the member entered for it.
    struct GoodsReview {
        std::string score = "5";
        std::vector<std::shared_ptr<UIImage>> pictures;
        std::string text;
        bool accepted = false;  // the server took it: a retry does not send it again
    };

    void setModel(const Json& order);
    Json Model;
    std::vector<GoodsReview> reviews;
    std::string anonymity = "0";
    std::shared_ptr<UIView> footView;
    std::shared_ptr<UIButton> btnAnonymous, btnSure;

    // ---- UIViewController
    void viewDidLoad() override;
    void initViews() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- the rows' reports
    void selectIndex(WMStarView& starView, long score) override;
    void photoAddImage(long section);
    void delateImages(long section, const std::vector<std::shared_ptr<UIImage>>& photos);
    void clickedButtonAtIndex(UIActionSheet& sheet, long index) override;
    void didFinishPickingMediaWithInfo(UIImagePickerController& picker, const nw::ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;
    // Adds a picture to a goods' strip (the picker's pick; four at most).
    void addPicture(long section, const std::shared_ptr<UIImage>& picture);

    // ---- the form's actions
    void btnClickedForAnonymous();
    void btnClickedForDisscuss();
    void successAfterPop();

private:
    void makeFooter();
    // Keeps the texts of the rows on screen in `reviews`.
    void collectTexts();
    void sendReviews(const std::vector<std::string>& picturePaths);
    std::vector<Json> goods() const;
    long pickingSection_ = -1;
    std::size_t waiting_ = 0;
    bool allAccepted_ = true;
    // One text listener per goods, so each row's text is kept as it is typed.
    std::vector<std::shared_ptr<UITextViewDelegate>> textListeners_;
};

namespace nw::mall {
// Registers WMDiscussViewController and WMEvaluateViewController ("model": the order).
void registerReviewScreens();
}  // namespace nw::mall
