#pragma once
// "评价", the review of a group-buy order of the older merchant generation. The member's group-buy
// order list opens it (the review button and a row of "待评价") with the order record: "orderid"
// and "OrderItem" (products with "ProductID" and "ProductName"); the first product is reviewed.
//
// Under the first product's name: the total score "总评", which a tap on its row unfolds into
// "口味", "服务" and "环境" (the page never folds again, and the text typed so far stays), the
// review text, and a grid of pictures taken or chosen by the member, five to a row, the last slot
// adding one. Pictures are kept as PNG files of their own under Caches/DXCaches/image while the
// page lives and deleted when it goes.
//
// "发表" needs a text ("说几句吧！") and an order with a product (else nothing is sent), then sends
// "set.goodscomment.list" (news API) with the total score, the text, the order and the product;
// the detail scores and the pictures stay on the phone. The server's "msg" shows in an alert; an
// accepted review leaves the page. A failed call or a malformed reply shows nothing.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/device/image_picker_controller.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/controls/star_views.hpp"

class KWNavigationBar;
class CustomTextView;
class UIToolbar;

class DiscussViewController : public UIViewController,
                              public StarDelegate,
                              public UITableViewDataSource,
                              public UITableViewDelegate,
                              public UIImagePickerControllerDelegate {
public:
    static constexpr const char* kClassName = "DiscussViewController";
    static constexpr long kTotalTag = 100, kSlotTagBase = 1314;

    ~DiscussViewController() override;

    Json dataDic = Json::object();
    long discussState = 0;
    // "总评", "口味", "服务", "环境": "0" to "5".
    std::string totalScore = "0", tasteScore = "0", serviceScore = "0", environmentScore = "0";
    bool expanded = false;
    std::string savedText;
    // One record per picture: "fileName" (the stored file) and "mediaType" 0.
    std::vector<Json> pictures;

    std::shared_ptr<KWNavigationBar> bar;
    std::shared_ptr<UITableView> table;
    std::shared_ptr<CustomTextView> textView;
    std::shared_ptr<UIToolbar> keyboardBar;

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- the stars and the picker
    void selectIndex(StarView& view, long count) override;
    void didFinishPickingMediaWithInfo(UIImagePickerController& picker, const nw::ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;

    // ---- the page's actions
    void back();
    void sentInfo();
    // A tap on the picture slot with that tag: only the add slot asks for a picture.
    void clicked(long tag);
    void normlFrame();
    // Stores a picture as the next file of the grid.
    void addPicture(const std::shared_ptr<UIImage>& picture);
    // The folder the pictures are kept in.
    static std::filesystem::path pictureFolder();

private:
    std::shared_ptr<UIView> makeHeader();
    std::shared_ptr<UITableViewCell> starCell(UITableView& tableView, long row);
    std::shared_ptr<UITableViewCell> textCell(UITableView& tableView);
    std::shared_ptr<UITableViewCell> pictureCell(UITableView& tableView);
    void choosePicture(const std::string& choice);
    std::string currentText() const;
};

namespace nw::mall {
// Registers DiscussViewController ("dataDic", "discussState").
void registerGroupBuyReviewScreen();
}  // namespace nw::mall
