/*
 * Builds a post row once and refills it on each reuse. Setting the model fills the texts and
 * starts the picture, then asks for a layout; layoutSubviews places everything from the texts and
 * the model's picture list, so both must be set before it runs. The tap handler reads the same
 * model, which may be null: the row is then blank and a tap does nothing.
 */
#include "community/reports/list/other_cell.hpp"

#include <algorithm>

#include "community/reports/models/report_records.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr const char* kOtherPlaceholder = "moren_icon";
constexpr CGFloat kOtherMargin = 10, kOtherGap = 5, kOtherPictureWidth = 80, kOtherPictureHeight = 60;

constexpr CGFloat kOtherNoLimit = 1e9;

// The size a text needs in the font, wrapped at the width and limited to the height.
CGSize textSize(const std::string& text, const UIFont& font, CGSize limit)
{
    // The line-fragment option makes the measurement wrap at the limit's width; without it the
    // text is measured as a single line.
    return nw::boundingRectWithSize(text, limit, NSStringDrawingUsesLineFragmentOrigin, {{NSFontAttributeName, font}}).size;
}

UIColor otherGrey(int red, int green, int blue) { return UIColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, 1); }

}  // namespace

std::shared_ptr<OtherCell> OtherCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<OtherCell>(kIdentifier);
}

void OtherCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    titleLabel = UIView::make<UILabel>();
    titleLabel->setBackgroundColor(UIColor::clearColor());
    titleLabel->textColor = UIColor::blackColor();
    titleLabel->font = UIFont::systemFontOfSize(17);
    titleLabel->numberOfLines = 1;
    contentView()->addSubview(titleLabel);
    detailLabel = UIView::make<UILabel>();
    detailLabel->setBackgroundColor(UIColor::clearColor());
    detailLabel->textColor = otherGrey(94, 93, 94);
    detailLabel->font = UIFont::systemFontOfSize(14);
    detailLabel->numberOfLines = 2;
    contentView()->addSubview(detailLabel);
    imageLeft = UIView::make<UIImageView>();
    imageLeft->contentMode = UIViewContentModeScaleAspectFill;
    // Aspect fill scales a picture past the frame on one side, so the overflow is cut off here.
    imageLeft->setClipsToBounds(true);
    // Image views ignore touches by default, so the tap recognizer below would never fire without
    // this.
    imageLeft->userInteractionEnabled = true;
    // The cell owns the image view and so the recognizer; a strong pointer in the handler would
    // keep the cell alive for good.
    std::weak_ptr<OtherCell> weak = sharedAs<OtherCell>();
    imageLeft->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &OtherCell::tapPhoto)));
    contentView()->addSubview(imageLeft);
    bottomLine = UIView::make<UIImageView>();
    bottomLine->setBackgroundColor(otherGrey(232, 233, 232));
    contentView()->addSubview(bottomLine);
}

void OtherCell::setOtherCellDataModel(const std::shared_ptr<OtherCellDataModel>& model)
{
    model_ = model;
    titleLabel->setText(model ? model->title : "");
    detailLabel->setText(model ? model->details : "");
    const auto pictures = model ? model->images() : std::vector<std::string>();
    // A post without pictures leaves the reused cell's old image in place; layoutSubviews hides
    // the view instead, which is why the layout request below is needed.
    if (!pictures.empty()) nw::showWebPicture(imageLeft, pictures.front(), kOtherPlaceholder);
    setNeedsLayout();
}

void OtherCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width, S = nw::reports::widthFactor();
    const CGRect picture = CGRectMake(kOtherMargin, kOtherMargin, kOtherPictureWidth * S, kOtherPictureHeight * S);
    imageLeft->setFrame(picture);
    const bool hasPicture = model_ && !model_->images().empty();
    imageLeft->setHidden(!hasPicture);
    // With S = 1 the picture spans 10 to 90, so the texts start at 95; without a picture they
    // start at 10.
    const CGFloat x = hasPicture ? CGRectGetMaxX(picture) + kOtherGap : kOtherMargin;
    const CGSize title = textSize(titleLabel->text(), titleLabel->font, CGSizeMake(W - x, kOtherNoLimit));
    titleLabel->setFrame(CGRectMake(x, kOtherMargin, title.width, title.height));
    const CGFloat titleBottom = CGRectGetMaxY(titleLabel->frame());
    // The thumbnail's frame bounds the text even when it is hidden.
    const CGFloat room = std::max<CGFloat>(CGRectGetMaxY(picture) - titleBottom - kOtherGap, 0);
    // With S = 1 the picture ends at 70; a title ending at 30 leaves 70 - 30 - 5 = 35 points for
    // the text. A title too tall leaves 0, not a negative height.
    const CGSize detail = textSize(detailLabel->text(), detailLabel->font, CGSizeMake(W - x, room));
    detailLabel->setFrame(CGRectMake(x, titleBottom + kOtherGap, detail.width, std::min(detail.height, room)));
    // With S = 1 the line sits at y 79, the last point of a row 80 high.
    bottomLine->setFrame(CGRectMake(0, kOtherPictureHeight * S + 19, W, 1));
}

void OtherCell::tapPhoto()
{
    if (!model_) return;
    std::vector<nw::PhotoBrowserPhoto> photos;
    for (const auto& address : model_->images()) {
        auto photo = nw::PhotoBrowserPhoto::photoWithURL(address);
        // The pictures share the one thumbnail as their source, since the row shows no other.
        photo.sourceView = imageLeft;
        photos.push_back(std::move(photo));
    }
    if (photos.empty()) return;
    auto browser = nw::PhotoBrowser::withPhotos(std::move(photos));
    // Index 0 is the picture the thumbnail shows, as both come from the front of images().
    browser->setCurrentPhotoIndex(0);
    browser->showInKeyWindow();
}
