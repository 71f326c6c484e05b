/*
 * Turns a review dictionary into a laid-out table row. awakeFromNib makes the views once with
 * their starting frames; refershCell then fills them for each review and moves the strip and the
 * line below the text, whose height varies. cellHeight is brought up to date at the end of both,
 * so it is right for a review only after refershCell. The addresses kept in imgArr serve both the
 * strip and the photo browser.
 */
#include "mall/catalogue/reviews/rq_mall_comment.hpp"

#include "foundation/categories/layout_categories.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/lists/image_views.hpp"

using namespace nw::mall;

namespace {
// Practically zero, so a strip without pictures adds no visible space between the text and the
// line.
constexpr double kStripNoHeight = 0.000001;
constexpr const char* kAvatarPlaceholder = "user_touxiang";

// Sizes grow with the width from a base of 320: a screen of 375 by 667 gives about 1.17 and an
// avatar of about 41. Screens up to 480 high stay at 1.
CGFloat reviewScale() { return screenH() > 480 ? screenW() / 320 : 1; }

// Empty pieces are kept: "a,b" gives "a" and "b", and "a," gives "a" and an empty string. Only an
// empty text gives no parts.
std::vector<std::string> splitAtCommas(const std::string& text)
{
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::size_t start = 0;
    for (;;) {
        const auto comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}
}  // namespace

const nw::ModelSchema& RQMallCommentModel::modelSchema()
{
    // Built once, on the first call, and shared by all records of this type.
    static const nw::ModelSchema schema("RQMallCommentModel", nullptr,
                                        {
                                            nw::property("realname", &RQMallCommentModel::realname),
                                            nw::property("headimg", &RQMallCommentModel::headimg),
                                            nw::property("releasedtime", &RQMallCommentModel::releasedtime),
                                            nw::property("content", &RQMallCommentModel::content),
                                            nw::property("fen", &RQMallCommentModel::fen),
                                            nw::property("commentimgs", &RQMallCommentModel::commentimgs),
                                        });
    return schema;
}

std::shared_ptr<RQMallDetailsCell> RQMallDetailsCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<RQMallDetailsCell>(kIdentifier);
}

void RQMallDetailsCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    BaseCell::initWithStyle(style, reuseIdentifier);
    // Called by hand so that the views exist before refershCell uses them.
    awakeFromNib();
}

void RQMallDetailsCell::awakeFromNib()
{
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat W = screenW(), s = reviewScale();
    imgView = UIView::make<UIImageView>(CGRectMake(10, 10, 35 * s, 35 * s));
    // Half of the side of 35 * s, which together with clipping makes the picture a circle.
    imgView->layer()->cornerRadius = 17.5 * s;
    imgView->setClipsToBounds(true);
    imgView->setImage(UIImage::imageNamed(kAvatarPlaceholder));
    contentView()->addSubview(imgView);
    const CGFloat nameX = 10 + 35 * s + 10;
    labName = Unit::createLable(CGRectMake(nameX, 10, 200, 18), "", plusSize(16, 14));
    labName->textColor = hex(kBodyText);
    contentView()->addSubview(labName);
    labTime = Unit::createLable(CGRectMake(nameX, 28, 200, 18), "", plusSize(14, 12));
    labTime->textColor = hex(kGreyText);
    contentView()->addSubview(labTime);
    starView = WMStarView::make(CGRectMake(W - 110, 0, 100, 20), 0);
    // The stars keep their x and take the avatar's middle as theirs, whatever the scale.
    starView->setCenter(CGPointMake(starView->center().x, imgView->center().y));
    contentView()->addSubview(starView);
    labTitle = Unit::createLable(CGRectMake(10, 10 + 35 * s + 10, W - 20, 20), "", plusSize(16, 14));
    labTitle->textColor = hex(kBodyText);
    contentView()->addSubview(labTitle);
    // Each frame from here on starts from the one above, so the views must be made in this order.
    // At scale 1 the text is at 55, the strip at 75 and the line at 85, which gives a cellHeight
    // of 86.
    imgMoreView = UIView::make(CGRectMake(0, labTitle->frame().origin.y + 20, W, kStripNoHeight));
    contentView()->addSubview(imgMoreView);
    imgLine = UIView::make(CGRectMake(10, imgMoreView->frame().origin.y + kStripNoHeight + 10, W - 20, 1));
    imgLine->setBackgroundColor(hex("#f4f4f4"));
    contentView()->addSubview(imgLine);
    cellHeight = imgLine->frame().origin.y + 1;
}

void RQMallDetailsCell::refershCell(const std::any& review)
{
    // This form of any_cast gives null instead of throwing when the value is not a Json. An empty
    // object then stands in, so a reused row does not keep the last review's text.
    const Json* row = std::any_cast<Json>(&review);
    const auto record = nw::modelOfDictionary<RQMallCommentModel>(row && row->is_object() ? *row : Json::object());
    nw::showWebPicture(imgView, record->headimg, kAvatarPlaceholder);
    labName->setText(record->realname);
    labTime->setText(record->releasedtime);
    labTitle->setText(record->content);
    // This must come before the strip is placed, because the strip starts at the text's new bottom
    // edge.
    UILabel_AutoSize::resizeLabelVertical(*labTitle);
    starView->setStar(static_cast<long>(record->fen));

    // The list is copied first, so that removing the pictures cannot disturb the loop.
    const auto oldPictures = imgMoreView->subviews();
    for (const auto& picture : oldPictures) picture->removeFromSuperview();
    CGRect strip = imgMoreView->frame();
    strip.size.height = kStripNoHeight;
    imgArr.clear();
    if (!record->commentimgs.empty()) {
        imgArr = splitAtCommas(record->commentimgs);
        // On a width of 320 the side is 70.25, and the pictures start at x 7, 82.25, 157.5 and
        // 232.75.
        const CGFloat side = (screenW() - 39) / 4;
        std::weak_ptr<RQMallDetailsCell> weak = sharedAs<RQMallDetailsCell>();
        // Only the strip stops at four; imgArr keeps all the addresses for the browser.
        for (std::size_t i = 0; i < imgArr.size() && i < kShownPictures; ++i) {
            auto picture =
                UIView::make<UIImageView>(CGRectMake(7 + static_cast<CGFloat>(i) * (side + 5), 10, side, side));
            picture->tag = static_cast<long>(i);
            picture->contentMode = UIViewContentModeScaleAspectFill;
            picture->setClipsToBounds(true);
            nw::showWebPicture(picture, imgArr[i], "");
            picture->userInteractionEnabled = true;
            const long index = static_cast<long>(i);
            picture->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
                shared_from_this(),
                "imgClickedForPreview:", nw::weakCall(weak, &RQMallDetailsCell::imgClickedForPreview, index)));
            imgMoreView->addSubview(picture);
        }
        // The 10 is the space above the pictures, so a side of 70.25 needs a strip of 80.25.
        strip.size.height = side + 10;
    }
    strip.origin.y = labTitle->frame().origin.y + labTitle->frame().size.height;
    imgMoreView->setFrame(strip);
    CGRect line = imgLine->frame();
    line.origin.y = strip.origin.y + strip.size.height + 10;
    imgLine->setFrame(line);
    // The 11 is the gap of 10 and the line of 1. With the text at 55 and 40 high, a review without
    // pictures needs 106, and one with a side of 70.25 needs 186.25.
    cellHeight = strip.origin.y + strip.size.height + 11;
}

void RQMallDetailsCell::imgClickedForPreview(long index)
{
    std::vector<nw::PhotoBrowserPhoto> photos;
    for (const auto& url : imgArr) photos.push_back(nw::PhotoBrowserPhoto::photoWithURL(url));
    auto browser = nw::PhotoBrowser::withPhotos(std::move(photos));
    // The strip shows the first pictures of imgArr in the same order, so the tapped slot's index
    // is also its place among the photos.
    browser->setCurrentPhotoIndex(static_cast<std::size_t>(index));
    browser->showInKeyWindow();
}
