/*
 * Offers two picture pickers: a four-column grid that ends in an "add" tile, and a single row of
 * up to four slots. Grid tiles report taps and deletions by tag to the grid, which passes them on
 * to its own delegate. Those tags are subview positions written by layoutSubviews, so a layout has
 * to follow each added or removed tile, and the add tile has to stay last. The row keeps its state
 * in photos alone: a change edits that list, clears the subviews and builds them anew.
 */
#include "ui-kit/controls/picture_pickers.hpp"

#include <algorithm>

#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/screen.hpp"

namespace {

// Lengths are scaled only on screens taller than 480 points: by width / 320 or height / 568.
double byWidth(double length)
{
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    // On a 375 by 667 screen 32 points become 37.5; a 320 by 480 screen keeps 32, as the height
    // must exceed 480.
    return screen.height > 480 ? length * screen.width / 320 : length;
}

double byHeight(double length)
{
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    return screen.height > 480 ? length * screen.height / 568 : length;
}

}  // namespace

// ---- QJPictureSelectItem

void QJPictureSelectItem::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    // The closures below are kept by this item's own children, so a strong pointer would make the
    // item keep itself alive.
    std::weak_ptr<QJPictureSelectItem> weak = std::static_pointer_cast<QJPictureSelectItem>(sharedView());

    auto picture = UIView::make<UIImageView>();
    picture->userInteractionEnabled = true;
    picture->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>([weak](const auto&) {
        auto self = weak.lock();
        if (!self) return;
        // The tag is read at the moment of the tap, so it is the one given by the latest grid
        // layout.
        if (auto listener = self->delegate.lock()) listener->pictureItemDidClick(self->tag);
    }));
    addSubview(picture);
    imgView_ = picture;

    auto badge = UIButton::buttonWithType(UIButtonTypeCustom);
    badge->addTarget(nullptr, "delete", [weak](const auto&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto listener = self->delegate.lock()) listener->pictureItemDelete(self->tag);
    }, UIControlEventTouchUpInside);
    addSubview(badge);
    btnDelete_ = badge;
}

void QJPictureSelectItem::setImage(std::shared_ptr<UIImage> image)
{
    image_ = std::move(image);
    if (auto picture = imgView()) picture->setImage(image_);
}

void QJPictureSelectItem::setDeleteIcon(const std::string& name)
{
    deleteIcon_ = name;
    if (auto badge = btnDelete()) badge->setImage(UIImage::imageNamed(name), UIControlStateNormal);
}

void QJPictureSelectItem::setDeleteIconSize(double size)
{
    deleteIconSize_ = size;
    setNeedsLayout();
}

void QJPictureSelectItem::setAllowDelete(bool allow)
{
    allowDelete_ = allow;
    // The badge is held only weakly here, so nothing in this class keeps it once it leaves the
    // view; a later call with true just stores the flag.
    if (!allow)
        if (auto badge = btnDelete()) badge->removeFromSuperview();
}

void QJPictureSelectItem::layoutSubviews()
{
    UIView::layoutSubviews();
    if (deleteIconSize_ == 0) return;
    CGFloat w = frame().size.width;
    // The badge is centred on the picture's top right corner. On a 320 by 568 screen, a tile 80
    // wide with a badge size of 20 gives a picture 70 square at (0, 10) and a badge 20 square at
    // (60, 0), whose centre is (70, 10).
    CGFloat d = byHeight(deleteIconSize_ * 0.5);
    if (auto picture = imgView()) picture->setFrame(CGRectMake(0, d, w - d, w - d));
    CGFloat b = byWidth(deleteIconSize_);
    if (auto badge = btnDelete()) badge->setFrame(CGRectMake(w - b, 0, b, b));
}

// ---- QJPictureSelect

std::shared_ptr<QJPictureSelectItem> QJPictureSelect::item()
{
    // Made on first use from the icon and badge size set at that moment, so both have to be set
    // before loadSelect or the first picture.
    if (!item_) {
        item_ = UIView::make<QJPictureSelectItem>();
        item_->delegate = std::dynamic_pointer_cast<QJPictureSelectItemDelegate>(sharedView());
        item_->setImage(itemAddIcon ? UIImage::imageNamed(*itemAddIcon) : nullptr);
        item_->setDeleteIconSize(deleteIconSize);
        item_->setAllowDelete(false);
    }
    return item_;
}

void QJPictureSelect::loadSelect()
{
    // Acts only on an empty grid, so a repeated call does not add a second tile.
    if (subviews().empty()) addSubview(item());
}

void QJPictureSelect::setImage(std::shared_ptr<UIImage> image)
{
    image_ = std::move(image);
    if (!image_) return;
    // Compared as unsigned numbers: a limit of 0 sets no limit.
    if (static_cast<std::uint64_t>(array_.size()) > static_cast<std::uint64_t>(limitCount - 1)) {
        if (auto listener = delegate.lock()) listener->pictureSelectItemOverflow();
        return;
    }
    auto tile = UIView::make<QJPictureSelectItem>();
    tile->delegate = std::dynamic_pointer_cast<QJPictureSelectItemDelegate>(sharedView());
    tile->setImage(image_);
    if (deleteIcon) tile->setDeleteIcon(*deleteIcon);
    tile->setDeleteIconSize(deleteIconSize);
    array_.push_back(tile);
    addSubview(tile);
    auto add = item();
    // Taking the add tile out and adding it again moves it behind the new picture. item_ owns it,
    // so it survives the removal.
    add->removeFromSuperview();
    addSubview(add);
    setNeedsLayout();
    // The layout is forced now so that the tags match the new order before the next tap.
    layoutIfNeeded();
}

std::vector<std::shared_ptr<UIImage>> QJPictureSelect::images() const
{
    std::vector<std::shared_ptr<UIImage>> pictures;
    for (const auto& tile : array_) pictures.push_back(tile->image());
    return pictures;
}

void QJPictureSelect::layoutSubviews()
{
    UIView::layoutSubviews();
    const int columns = 4;
    auto container = superview();
    CGFloat W = container ? container->frame().size.width : frame().size.width;
    CGFloat D = byWidth(deleteIconSize * 0.5);
    CGFloat O = byWidth(itemSize + deleteIconSize * 0.5);
    // O is a tile with its badge overhang, D the overhang, and S the gap left between four
    // pictures and at both edges. On a 320 by 568 screen with W 320, items of 60 and a badge size
    // of 20, D is 10, O is 70 and S is (320 - 240) / 5 = 16.
    CGFloat S = (W - (O - D) * columns) / (columns + 1);
    CGFloat H = S;
    const auto& tiles = subviews();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        tiles[i]->tag = static_cast<long>(i);
        CGFloat x = S + (S + O - D) * static_cast<CGFloat>(i % columns);
        // Raised by D so that the picture, not its badge, starts on the grid line: with the
        // numbers above the first tile is at y 6 and its picture at 16.
        CGFloat y = S + (S + O - D) * static_cast<CGFloat>(i / columns) - D;
        tiles[i]->setFrame(CGRectMake(x, y, O, O));
        H = y + O + S;
    }
    setFrame(CGRectMake(0, 0, W, H));
    if (container) {
        // The container takes its height from the grid, so a height set elsewhere lasts only until
        // the next layout.
        CGRect f = container->frame();
        f.size.height = H;
        container->setFrame(f);
    }
    // A hidden add tile keeps its cell and its last place, so the tags and the height stay the
    // same.
    if (overLimitHide && item_) item_->setHidden(static_cast<std::int64_t>(array_.size()) == limitCount);
}

void QJPictureSelect::pictureItemDidClick(long tag)
{
    auto listener = delegate.lock();
    if (!listener) return;
    // The last subview is the add tile: with two pictures, tags 0 and 1 are pictures and tag 2
    // adds.
    if (tag + 1 == static_cast<long>(subviews().size()))
        listener->pictureSelectAddItemDidClick();
    else
        listener->pictureSelectItemDidClick(tag);
}

void QJPictureSelect::pictureItemDelete(long tag)
{
    std::shared_ptr<QJPictureSelectItem> tile;
    for (const auto& view : subviews())
        if (view->tag == tag) tile = std::dynamic_pointer_cast<QJPictureSelectItem>(view);
    if (!tile || tile == item_) return;
    // Told before the tile leaves array_, so images() still includes the picture during this call.
    if (auto listener = delegate.lock()) listener->pictureSelectItemWillDelete(tile->image());
    array_.erase(std::remove(array_.begin(), array_.end(), tile), array_.end());
    tile->removeFromSuperview();
    setNeedsLayout();
    // Renumbers the tiles at once: after tag 1 is deleted, the tile that had tag 2 answers as 1.
    layoutIfNeeded();
}

// ---- HHPhotoView

void HHPhotoView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    build();
}

void HHPhotoView::addImage(const std::vector<std::shared_ptr<UIImage>>& images)
{
    // build() only adds views, so the old slots have to go first.
    removeAllSubviews();
    photos = images;
    build();
}

void HHPhotoView::build()
{
    CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    // s is the picture's side and p the step from slot to slot. A screen 375 wide gives 75 and 90,
    // so the fourth slot runs from 285 to 370.
    CGFloat s = (width - 75) * 0.25, p = (width - 15) * 0.25;
    std::weak_ptr<HHPhotoView> weak = std::static_pointer_cast<HHPhotoView>(sharedView());
    std::size_t n = photos.size();
    // One slot for each photo plus one for the upload button, but no more than four. Two photos
    // give two pictures and the button; four or more leave no room for it, and photos past the
    // fourth stay in the list without being shown.
    for (std::size_t i = 0; i < 4 && i <= n; ++i) {
        auto slot = UIView::make(CGRectMake(15 + p * static_cast<CGFloat>(i), p * static_cast<CGFloat>(i / 4), s + 10,
                                            s + 10));
        addSubview(slot);
        if (i == n) {
            auto upload = UIButton::buttonWithType(UIButtonTypeCustom);
            upload->setFrame(CGRectMake(0, 10, s, s));
            upload->setBackgroundImage(UIImage::imageNamed("btn_upload"), UIControlStateNormal);
            upload->addTarget(nullptr, "upload", [weak](const auto&) {
                auto self = weak.lock();
                if (!self) return;
                if (auto listener = self->delegate.lock()) listener->photoAddImage();
            }, UIControlEventTouchUpInside);
            slot->addSubview(upload);
            break;
        }
        auto picture = UIView::make<UIImageView>(CGRectMake(0, 10, s, s));
        picture->setImage(photos[i]);
        picture->userInteractionEnabled = true;
        slot->addSubview(picture);
        auto remove = UIButton::buttonWithType(UIButtonTypeCustom);
        // Centred on the picture's top right corner, at (s, 10); the slot is 10 points larger than
        // the picture to hold the overhang.
        remove->setFrame(CGRectMake(s - 10, 0, 20, 20));
        remove->setImage(UIImage::imageNamed("pic_delete"), UIControlStateNormal);
        // deletePhoto takes the 100 off again to get the index.
        remove->tag = 100 + static_cast<long>(i);
        remove->addTarget(nullptr, "delete", [weak](const std::shared_ptr<UIControl>& sender) {
            if (auto self = weak.lock()) self->deletePhoto(sender->tag);
        }, UIControlEventTouchUpInside);
        slot->addSubview(remove);
    }
}

void HHPhotoView::deletePhoto(long tag)
{
    long index = tag - 100;
    if (index < 0 || index >= static_cast<long>(photos.size())) return;
    photos.erase(photos.begin() + index);
    // This also removes the button whose tap led here, so the code works from the tag passed by
    // value and not from the sender.
    removeAllSubviews();
    build();
    // Comes last, so the delegate gets the shortened list, together with the index the photo had
    // before the removal.
    if (auto listener = delegate.lock()) listener->delateImages(photos, index);
}
