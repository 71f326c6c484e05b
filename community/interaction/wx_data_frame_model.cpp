/*
 * Works out the frames of a post row from top to bottom, where most parts start at the bottom edge
 * of the one above, and runs the grid that shows the post's pictures. The row reserves the grid's
 * space with the same tile side and column rule that the grid later uses to place its tiles, so
 * both must change together. Setting the addresses fills or hides a fixed set of tiles and asks
 * for layout, which places the visible ones. A tap hands the same addresses, up to the same limit,
 * to the photo browser.
 */
#include "community/interaction/wx_data_frame_model.hpp"

#include <algorithm>

#include "platform/core/text.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {
constexpr CGFloat kIconSide = 45, kMargin = 10, kGap = 10;
constexpr CGFloat kMoreWidth = 60, kMoreHeight = 25, kToolBarHeight = 30, kGrayHeight = 10;
constexpr const char* kPhotoPlaceholder = "woxiupic_big";
constexpr const char* kGifBadge = "timeline_image_gif";

CGFloat mainWidth() { return UIScreen::mainScreen()->bounds().size.width; }
// Three tiles, two 10 pt gaps and a 10 pt margin on either side fill the screen: at a width of 320
// the side is (320 - 40) / 3 = 93.33.
CGFloat photoSide(CGFloat screenWidth) { return (screenWidth - 40) / 3; }
// Four pictures make a 2 by 2 square; three columns would leave the fourth alone in a second row.
std::size_t columnLimit(std::size_t count) { return count == 4 ? 2 : 3; }
}  // namespace

// ---- WXDataFrameModel

void WXDataFrameModel::setWxDataModel(const std::shared_ptr<WXDataModel>& post)
{
    post_ = post;
    if (!post) return;
    const CGFloat W = mainWidth();
    iconViewF = CGRectMake(kMargin, kMargin, kIconSide, kIconSide);
    const CGFloat nameX = CGRectGetMaxX(iconViewF) + kMargin;
    const CGSize name = nw::sizeWithFont(nw::interaction::shownName(post->username), UIFont::systemFontOfSize(14));
    authorLabelF = CGRectMake(nameX, CGRectGetMinY(iconViewF) + kMargin, name.width, name.height);
    const CGSize time = nw::sizeWithFont(post->addtime, UIFont::systemFontOfSize(12));
    timeLabelF = CGRectMake(nameX, CGRectGetMaxY(authorLabelF), time.width, time.height);

    // Stays zero for a post without styled text, so the label takes no height and the parts below
    // move up. The height limit of 1e9 lets the text be measured in full before it is decided
    // whether to cut it.
    CGSize text = CGSizeZero;
    if (const auto& styled = post->attributedText())
        text =
            nw::boundingRectWithSize(*styled, CGSizeMake(W - 2 * kMargin, 1e9), NSStringDrawingUsesLineFragmentOrigin)
                .size;
    const CGFloat textY = CGRectGetMaxY(iconViewF) + 5;
    // Both branches set the button's frame because the pictures hang from its bottom edge. The
    // text starts at 10 + 45 + 5 = 60, so a cut one ends the button at 60 + 89.475 + 25 = 174.475,
    // while the empty button of an uncut text adds no height.
    if (isLimitTextLength && text.height > kCutHeight) {
        contentLabelF = CGRectMake(kMargin, textY, text.width, kCutHeight);
        lookAllTextButtonF = CGRectMake(kMargin, CGRectGetMaxY(contentLabelF), kMoreWidth, kMoreHeight);
    } else {
        contentLabelF = CGRectMake(kMargin, textY, text.width, text.height);
        lookAllTextButtonF = CGRectMake(kMargin, CGRectGetMaxY(contentLabelF), 0, 0);
    }
    // With no pictures this is an empty frame without the gap, so the divider stands 10 below the
    // text part and not 20.
    photosF = WXPhotosView::frameBelow(post->images().size(), W, kMargin, CGRectGetMaxY(lookAllTextButtonF), kGap);
    bottomViewF = CGRectMake(kMargin, CGRectGetMaxY(photosF) + kGap, W - 2 * kMargin, 1);
    statusToolViewF = CGRectMake(kMargin, CGRectGetMaxY(bottomViewF), W - 2 * kMargin, kToolBarHeight);
    grayViewF = CGRectMake(0, CGRectGetMaxY(statusToolViewF), W, kGrayHeight);
    cellHeight = CGRectGetMaxY(grayViewF);
}

// ---- WXPhotoView

void WXPhotoView::initWithFrame(CGRect frame)
{
    UIImageView::initWithFrame(frame);
    userInteractionEnabled = true;
    contentMode = UIViewContentModeScaleAspectFill;
    setClipsToBounds(true);
    auto badge = UIView::make<UIImageView>();
    auto picture = UIImage::imageNamed(kGifBadge);
    badge->setImage(picture);
    if (picture) badge->setFrame(CGRectMake(0, 0, picture->size().width, picture->size().height));
    addSubview(badge);
    // The member is weak and does not keep the badge alive, hence the lock in setPhotoUrl.
    gifView = badge;
}

// The ending is compared in lower case, so ".GIF" shows the badge too. The length test comes first
// because size() - 4 would wrap around for an address shorter than four characters.
void WXPhotoView::setPhotoUrl(const std::string& address)
{
    photoUrl_ = address;
    // The badge marks animated pictures only.
    const bool gif = address.size() >= 4 && nw::lowercaseString(address.substr(address.size() - 4)) == ".gif";
    if (auto badge = gifView.lock()) badge->setHidden(!gif);
    nw::showWebPicture(std::static_pointer_cast<UIImageView>(sharedView()), address, kPhotoPlaceholder);
}

// ---- WXPhotosView

CGSize WXPhotosView::sizeWithPhotosCount(std::size_t count) { return sizeWithPhotosCount(count, mainWidth()); }

CGRect WXPhotosView::frameBelow(std::size_t count, CGFloat screenWidth, CGFloat x, CGFloat top, CGFloat gap)
{
    if (count == 0) return CGRectMake(x, top, 0, 0);
    const CGSize grid = sizeWithPhotosCount(count, screenWidth);
    return CGRectMake(x, top + gap, grid.width, grid.height);
}

CGSize WXPhotosView::sizeWithPhotosCount(std::size_t count, CGFloat screenWidth)
{
    // At least 1, because with 0 the unsigned `columns - 1` below would wrap to a huge number.
    const std::size_t n = std::min(std::max<std::size_t>(count, 1), kMaxPictures);
    const std::size_t limit = columnLimit(n);
    // Rounds the rows up: five pictures give (5 + 3 - 1) / 3 = 2 rows, and at a width of 320 a
    // grid of 300 by 196.67.
    std::size_t columns = std::min(n, limit), rows = (n + limit - 1) / limit;
    // A single picture takes the room of a full 3 by 3 grid, 3s + 20, which is the screen width
    // less 20.
    if (n == 1) columns = rows = 3;
    const CGFloat s = photoSide(screenWidth);
    return CGSizeMake(columns * s + (columns - 1) * kGap, rows * s + (rows - 1) * kGap);
}

void WXPhotosView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    // The tap handlers hold the grid weakly, since a strong pointer would close a ring from grid
    // to tile to recognizer and back.
    std::weak_ptr<WXPhotosView> weak = sharedAs<WXPhotosView>();
    for (long tag = 0; tag < static_cast<long>(kMaxPictures); ++tag) {
        auto photo = UIView::make<WXPhotoView>();
        // The tag equals the tile's index in photos_, and the same number is bound into the tap
        // handler as the picture to open.
        photo->tag = tag;
        photo->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
            shared_from_this(), "tapPhoto:", nw::weakCall(weak, &WXPhotosView::tapPhoto, tag)));
        addSubview(photo);
        photos_.push_back(photo);
    }
}

std::shared_ptr<WXPhotoView> WXPhotosView::photoAt(std::size_t index) const
{
    return index < photos_.size() ? photos_[index].lock() : nullptr;
}

// Tiles are reused between posts, so those past the last address must be hidden or they would show
// the previous post's pictures.
void WXPhotosView::setPic_urls(const std::vector<std::string>& addresses)
{
    picUrls_ = addresses;
    for (std::size_t index = 0; index < kMaxPictures; ++index) {
        auto photo = photoAt(index);
        if (!photo) continue;
        if (index < addresses.size()) {
            photo->setPhotoUrl(addresses[index]);
            photo->setHidden(false);
        } else {
            photo->setHidden(true);
        }
    }
    setNeedsLayout();
}

void WXPhotosView::layoutSubviews()
{
    UIView::layoutSubviews();
    const std::size_t n = std::min(picUrls_.size(), kMaxPictures);
    if (n == 0) return;
    if (n == 1) {
        if (auto photo = photoAt(0)) photo->setFrame(CGRectMake(0, 0, bounds().size.width, bounds().size.height));
        return;
    }
    const std::size_t columns = columnLimit(n);
    const CGFloat s = photoSide(mainWidth());
    // The index runs row by row: of four pictures, index 3 lands in column 3 % 2 = 1 and row 3 / 2
    // = 1.
    for (std::size_t index = 0; index < n; ++index)
        if (auto photo = photoAt(index))
            photo->setFrame(CGRectMake((index % columns) * (s + kGap), (index / columns) * (s + kGap), s, s));
}

void WXPhotosView::tapPhoto(long tag)
{
    const std::size_t n = std::min(picUrls_.size(), kMaxPictures);
    if (n == 0) return;
    std::vector<nw::PhotoBrowserPhoto> photos;
    for (std::size_t index = 0; index < n; ++index) {
        auto photo = nw::PhotoBrowserPhoto::photoWithURL(picUrls_[index]);
        photo.sourceView = photoAt(index);
        photos.push_back(std::move(photo));
    }
    auto browser = nw::PhotoBrowser::withPhotos(std::move(photos));
    // With three pictures a tag of 7 opens index 2. The early return for an empty list also keeps
    // the upper bound from falling to -1, below the lower one.
    browser->setCurrentPhotoIndex(static_cast<std::size_t>(std::clamp<long>(tag, 0, static_cast<long>(n) - 1)));
    browser->showInKeyWindow();
}
