/*
 * Runs the page on which a member reviews a group-buy order with a text, stars, photos and an
 * anonymous option. The views are built by getters on first use and placed in a table: goods row,
 * score footer, text row, and a table footer with photos and option. Submitting checks the input,
 * uploads the photos if there are some, then posts the review with their joined paths. The
 * submitting_ flag is held from the last check until the upload fails or the review is answered,
 * so a second tap in between does nothing.
 */
#include "mall/merchants/groupbuy/rq_comment_vc.hpp"

#include "api/session/member_session.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_tables.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/catalogue/reviews/picture_source.hpp"
#include "mall/merchants/groupbuy/groupbuy_look.hpp"
#include "mall/orders/groupbuy/group_order_cells.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"
#include "ui-kit/lists/load_state_views.hpp"
#include "ui-kit/text/placeholder_text_views.hpp"

using namespace nw::groupbuy;

namespace {

constexpr CGFloat kComposerGoodsRow = 90;
constexpr CGFloat kTextRow = 100;
constexpr CGFloat kScoreHeader = 40;
// Room kept free below the table for the submit button, which starts 49 points above the screen's
// bottom; the other 10 are a gap above it.
constexpr CGFloat kSubmitArea = 59;
constexpr CGFloat kFoot = 300;
constexpr double kComposerToast = 1.0;
constexpr const char* kComposerHint = "商品是否令您满意呢，快快写下您对商品的评价吧！！";
constexpr const char* kPhotoUploadFailed = "图片上传失败";

}  // namespace

// ---- RQCommetTextCell

std::shared_ptr<RQCommetTextCell> RQCommetTextCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<RQCommetTextCell>(kIdentifier);
}

void RQCommetTextCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    auto text = UIView::make<CustomTextView>(CGRectMake(10, 5, screenW() - 20, kTextRow - 10));
    text->setPlacehoder(kComposerHint);
    text->textColor = UIColor::colorWithHexString(kText);
    text->setFont(font(16, 15, 14));
    contentView()->addSubview(text);
    // The cell keeps the text view in ownTextView_, while textView is a weak handle that the page
    // must lock before use.
    ownTextView_ = text;
    textView = text;
}

// ---- views

std::shared_ptr<RQGoodsHeadView> RQCommentVC::headView()
{
    // Built once and then reused, because the table can ask for this footer repeatedly and a new
    // view would lose the chosen stars.
    if (!headView_) {
        headView_ = RQGoodsHeadView::make(CGRectMake(0, 0, screenW(), kScoreHeader), 1);
        headView_->commnet();
        headView_->setBackgroundColor(UIColor::whiteColor());
        // The page owns this view and the view owns the block, so a strong capture would keep both
        // alive for good.
        std::weak_ptr<RQCommentVC> weak = sharedAs<RQCommentVC>();
        headView_->blcok = [weak](long count) {
            if (auto self = weak.lock()) self->starCount = count;
        };
    }
    return headView_;
}

std::shared_ptr<HHPhotoView> RQCommentVC::photoView()
{
    if (!photoView_) {
        photoView_ = UIView::make<HHPhotoView>(CGRectMake(0, 10, screenW(), 80));
        photoView_->delegate = sharedAs<HHPhotoDelegate>();
    }
    return photoView_;
}

std::shared_ptr<UIButton> RQCommentVC::selectBtn()
{
    if (!selectBtn_) {
        selectBtn_ = UIButton::buttonWithType(UIButtonTypeCustom);
        // Reading photoView() here also builds it if needed. Its frame ends at 10 + 80 = 90, so
        // the button starts at y 130.
        selectBtn_->setFrame(CGRectMake(0, CGRectGetMaxY(photoView()->frame()) + 40, 100, 21));
        // Both states get the same title and colour, so that only the image shows whether the
        // option is on.
        for (unsigned state : {UIControlStateNormal, UIControlStateSelected}) {
            selectBtn_->setTitle("匿名评论", state);
            selectBtn_->setTitleColor(UIColor::colorWithHexString(kText), state);
        }
        selectBtn_->titleLabel()->font = font(16, 15, 14);
        selectBtn_->setImage(UIImage::imageNamed("change_no"), UIControlStateNormal);
        selectBtn_->setImage(UIImage::imageNamed("change_yes"), UIControlStateSelected);
        selectBtn_->titleEdgeInsets = UIEdgeInsetsMake(0, 10, 0, 0);
        nw::mall::onTouchUp(selectBtn_, sharedAs<RQCommentVC>(),
                            "selectName:", [](RQCommentVC& self, auto) { self.selectName(); });
    }
    return selectBtn_;
}

std::shared_ptr<UIView> RQCommentVC::footView()
{
    if (!footView_) {
        footView_ = UIView::make(CGRectMake(0, 0, screenW(), kFoot));
        footView_->addSubview(photoView());
        footView_->addSubview(selectBtn());
    }
    return footView_;
}

std::shared_ptr<UIButton> RQCommentVC::payButton()
{
    if (!payButton_) {
        payButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        payButton_->setFrame(CGRectMake(10, screenH() - 49, screenW() - 20, 40));
        payButton_->setBackgroundColor(UIColor::colorWithHexString(kRed));
        payButton_->setTitle("提交", UIControlStateNormal);
        payButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        payButton_->layer()->cornerRadius = 5;
        payButton_->setClipsToBounds(true);
        nw::mall::onTouchUp(payButton_, sharedAs<RQCommentVC>(), "submit",
                            [](RQCommentVC& self, auto) { self.submit(); });
    }
    return payButton_;
}

std::shared_ptr<UITableView> RQCommentVC::myTableView()
{
    if (!myTableView_) {
        myTableView_ = nw::mall::tableBelowBar(*this, kSubmitArea);
        myTableView_->setTableFooterView(footView());
    }
    return myTableView_;
}

// ---- UIViewController

void RQCommentVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    setTitleString("评价");
    photoArray.clear();
    // Index 0 puts the table behind whatever views the base class has already added; the submit
    // button then goes on top.
    view()->insertSubview(myTableView(), 0);
    view()->addSubview(payButton());
}

// ---- UITableViewDataSource

std::shared_ptr<UITableViewCell> RQCommentVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                    const NSIndexPath& indexPath)
{
    if (indexPath.section == 0) {
        auto cell = RQGoodsInfoCell::cellWithTableView(tableView);
        cell->refershCellWithCommetData(model);
        return cell;
    }
    auto cell = RQCommetTextCell::cellWithTableView(tableView);
    // The page takes its own reference to the text view, so submit can read the text even when the
    // row is off screen. Until the table has asked for this row there is no text view, and submit
    // treats that as empty text.
    if (auto text = cell->textView.lock()) textView = text;
    return cell;
}

std::optional<CGFloat> RQCommentVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    return indexPath.section == 0 ? kComposerGoodsRow : indexPath.section == 1 ? kTextRow : 44;
}

std::optional<CGFloat> RQCommentVC::heightForFooterInSection(UITableView&, long section)
{
    // The stars are the footer of the goods section, which places them between the goods row and
    // the text row. This height and the view returned below must name the same section.
    return section == 0 ? kScoreHeader : 0;
}

std::shared_ptr<UIView> RQCommentVC::viewForFooterInSection(UITableView&, long section)
{
    return section == 0 ? headView() : nullptr;
}

// ---- photos

void RQCommentVC::photoAddImage() { nw::mall::askPictureSource(*this); }

void RQCommentVC::clickedButtonAtIndex(UIActionSheet& sheet, long index)
{
    // The choice is passed on by the button's title and not by its index, so the order of the
    // sheet's buttons doesn't matter here.
    nw::mall::presentPictureSource(*this, sheet.buttonTitleAtIndex(index));
}

std::shared_ptr<UIImage> RQCommentVC::scaleImage(const std::shared_ptr<UIImage>& image, double toScale)
{
    return image ? Unit::scaleImage(image, static_cast<float>(toScale)) : nullptr;
}

void RQCommentVC::didFinishPickingMediaWithInfo(UIImagePickerController& picker, const nw::ImagePickerInfo& info)
{
    // The picture is loaded from the picker's file. If there is none or it can't be read, nothing
    // is added and the picker is just closed.
    auto image = info.originalImage ? UIImage::imageWithContentsOfFile(info.originalImage->file.string()) : nullptr;
    // The limit is checked again at the moment of adding; a photo beyond kMaxPhotos is dropped.
    if (image && photoArray.size() < kMaxPhotos) {
        // Rotation comes before the width is read, because a quarter turn swaps width and height
        // and the scale depends on the width.
        image = Unit::rotateImage(image);
        const CGFloat width = image ? image->size().width : 0;
        // Scales the photo to the screen's width: 3000 wide on a 375-point screen gives 0.125. A
        // narrower photo is enlarged, 150 wide giving 2.5. The width test avoids a division by
        // zero.
        if (auto scaled = width > 0 ? scaleImage(image, screenW() / width) : nullptr) {
            photoArray.push_back(scaled);
            // The view gets the whole list, not just the new photo, so that it and photoArray hold
            // the same pictures.
            photoView()->addImage(photoArray);
        }
    }
    picker.dismissViewControllerAnimated(true);
}

void RQCommentVC::imagePickerControllerDidCancel(UIImagePickerController& picker)
{
    picker.dismissViewControllerAnimated(true);
}

// The list handed over replaces the page's own, so the index of the removed photo isn't needed.
void RQCommentVC::delateImages(const std::vector<std::shared_ptr<UIImage>>& photos, long) { photoArray = photos; }

void RQCommentVC::selectName() { selectBtn()->setSelected(!selectBtn()->selected()); }

// ---- sending

void RQCommentVC::toast(const std::string& text, bool onWindow)
{
    // A toast on the key window stays visible when this page is popped; one on the page's own view
    // would go with it.
    std::shared_ptr<UIView> host = onWindow ? std::static_pointer_cast<UIView>(UIWindow::keyWindow()) : view();
    if (host) nw::makeToast(host, text, kComposerToast, nw::ToastPosition::center());
}

void RQCommentVC::submit()
{
    if (submitting_) return;
    // Login is asked for before the input is judged. The page stays beneath the login screen with
    // its contents, and the member has to tap submit again.
    if (!RQUser::isLogin()) {
        nw::mall::pushScreen(*this, nw::mall::loginScreen());
        return;
    }
    if (!textView || textView->text().empty()) return toast("请输入评论内容", false);
    // The lit stars count, also when they were dragged rather than tapped.
    starCount = static_cast<long>(headView()->starView->starNumber);
    if (starCount <= 0) return toast("请打分", false);
    // These ids come from the order and not from the member, hence the general failure text. All
    // checks stand before the flag is set, so an early return leaves the button working.
    if (model.mshopid.empty() || model.orderid.empty() || model.line().ProductID.empty())
        return toast("评论失败", true);
    submitting_ = true;
    // Without photos the review is posted at once with an empty picture list.
    if (photoArray.empty()) return updataComment("");
    updataPic();
}

void RQCommentVC::updataPic()
{
    QJNetworkHUD::showHudTitle("上传图片");
    struct Batch {
        std::vector<std::string> paths;
        std::size_t answered = 0;
        bool failed = false;
    };
    // Shared by all the upload callbacks, which can outlive this method; the last one to let go
    // frees it.
    auto batch = std::make_shared<Batch>();
    // One slot per photo is made before the first upload starts. Each reply writes its own slot,
    // so the pictures keep their order however the replies arrive, and the number of slots is the
    // number of replies to wait for.
    batch->paths.resize(photoArray.size());
    std::weak_ptr<RQCommentVC> weak = sharedAs<RQCommentVC>();
    for (std::size_t index = 0; index < photoArray.size(); ++index) {
        // The encoders hold the photo itself, so a later change of photoArray can't take it away.
        auto photo = photoArray[index];
        nw::RequestLayer::Picture picture{[photo](double quality) { return UIImageJPEGRepresentation(photo, quality); },
                                          [photo] { return UIImagePNGRepresentation(photo); }};
        RQModel::postPicture(picture, 1,
                             [weak, batch, index](std::vector<std::shared_ptr<RQPictureModel>> records,
                                                  std::optional<nw::HttpError> error) {
                                 auto self = weak.lock();
                                 // Failed uploads count too, otherwise one failure would leave the
                                 // batch waiting forever.
                                 ++batch->answered;
                                 if (error || records.empty() || !records[0] || records[0]->path.empty())
                                     batch->failed = true;
                                 else
                                     batch->paths[index] = records[0]->path;
                                 // Only the last reply goes on: with three photos, the first two
                                 // return here and the third, making 3 of 3, finishes the batch.
                                 if (!self || batch->answered < batch->paths.size()) return;
                                 QJNetworkHUD::hideHud();
                                 // One failure discards the whole batch. No paths are kept, so the
                                 // next submit uploads every photo again.
                                 if (batch->failed) return self->uploadFailed();
                                 std::string joined;
                                 // The comma goes before each path but the first, as in
                                 // "a.jpg,b.jpg", the form that splitPictures takes apart.
                                 for (const auto& path : batch->paths) joined += (joined.empty() ? "" : ",") + path;
                                 self->updataComment(joined);
                             });
    }
}

void RQCommentVC::uploadFailed()
{
    // Clearing the flag lets the member try again; the text, stars and photos are still in place.
    submitting_ = false;
    toast(kPhotoUploadFailed, false);
}

void RQCommentVC::updataComment(const std::string& imglist)
{
    QJNetworkHUD::showHudTitle("评论ing");
    auto member = RQUser::share();
    // The selected option means anonymous, so it is sent as "0". Only "totalfen" carries the
    // member's rating; the four partial scores are fixed at "0".
    const Json parameters = {{"merchantid", model.mshopid},
                             {"orderid", model.orderid},
                             {"userid", member ? member->userid : ""},
                             {"comment", textView ? textView->text() : ""},
                             {"goodsid", model.line().ProductID},
                             {"totalfen", std::to_string(starCount)},
                             {"showname", selectBtn()->selected() ? "0" : "1"},
                             {"imglist", imglist},
                             {"parkingfen", "0"},
                             {"serverfen", "0"},
                             {"environmentfen", "0"},
                             {"tastefen", "0"}};
    std::weak_ptr<RQCommentVC> weak = sharedAs<RQCommentVC>();
    RQModel::postParames<RQPayStateModel>(
        parameters, "set.merchantreply.list",
        [weak](std::vector<std::shared_ptr<RQPayStateModel>> records, std::optional<nw::HttpError> error) {
            // The HUD is hidden before the page is looked up, so it also goes away when the page
            // no longer exists.
            QJNetworkHUD::hideHud();
            auto self = weak.lock();
            if (!self) return;
            self->submitting_ = false;
            // A malformed reply goes on to the failure toast below; any other error ends here,
            // with the flag already cleared.
            if (error && error->code != RQModel::malformedReplyError().code) return;
            if (!records.empty() && records[0] && records[0]->state == 1) {
                // Shown on the window because the next line takes this page off the stack.
                self->toast("评论成功", true);
                if (auto navigation = self->navigationController()) navigation->popToRootViewControllerAnimated(true);
                return;
            }
            // The server's own message is preferred; the fixed text stands in when there is no
            // record or its message is empty.
            const std::string msg = !records.empty() && records[0] ? records[0]->msg : "";
            self->toast(msg.empty() ? "评论失败" : msg, true);
        });
}
