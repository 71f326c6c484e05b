/*
 * Shows up to kMaxPictures pictures in a grid of image views made once and then shown or hidden as
 * needed. The size can be computed without a view, which lets the row's layout reserve room
 * beforehand. That calculation and layoutSubviews share the side, the gap and the column rule, and
 * must go on doing so for the pictures to fill the reserved frame.
 */
#include "community/posts/cells/qj_shm_picture_view.hpp"

#include <algorithm>

#include "platform/graphics/image.hpp"
#include "community/posts/models/show_records.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {
constexpr CGFloat kGridGap = 4;
constexpr const char* kGridPlaceholder = "list_default";

// Four pictures form a square of two by two instead of a line of three with one left over.
long gridColumnsFor(long count) { return count == 4 ? 2 : 3; }
}  // namespace

void QJShmPictureView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    std::weak_ptr<QJShmPictureView> weak = sharedAs<QJShmPictureView>();
    for (long index = 0; index < static_cast<long>(nw::posts::kMaxPictures); ++index) {
        auto image = UIView::make<UIImageView>();
        image->contentMode = UIViewContentModeScaleAspectFill;
        image->setClipsToBounds(true);
        image->userInteractionEnabled = true;
        image->tag = index;
        image->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
            shared_from_this(), "itemDidClick:", [weak, index](const auto&) {
                auto self = weak.lock();
                if (!self) return;
                if (auto listener = self->delegate.lock()) listener->pictureItemDidClick(*self, index);
            }));
        image->setHidden(true);
        addSubview(image);
        // images_ holds the views weakly; being subviews is what keeps them alive.
        images_.push_back(image);
    }
}

// Takes off the 12-pt margin on both sides and the two 4-pt gaps between three columns: a width of
// 375 gives 343 / 3, about 114.3.
CGFloat QJShmPictureView::side(CGFloat screenWidth) { return (screenWidth - 24 - 8) / 3; }

CGSize QJShmPictureView::sizeWithPicsCount(long count)
{
    return sizeWithPicsCount(count, UIScreen::mainScreen()->bounds().size.width);
}

CGSize QJShmPictureView::sizeWithPicsCount(long count, CGFloat screenWidth)
{
    if (count < 1) return CGSizeZero;
    const long n = std::min<long>(count, static_cast<long>(nw::posts::kMaxPictures));
    const long columns = gridColumnsFor(n);
    // Rows are rounded up: 5 pictures take 3 columns and (5 + 2) / 3 = 2 rows. With 2 pictures
    // only two columns count, so the width is two sides and one gap.
    const long used = std::min(n, columns), rows = (n + columns - 1) / columns;
    const CGFloat S = side(screenWidth);
    return CGSizeMake(used * S + (used - 1) * kGridGap, rows * S + (rows - 1) * kGridGap);
}

long QJShmPictureView::totalCount() const
{
    return std::min<long>(static_cast<long>(pics_.size()), static_cast<long>(nw::posts::kMaxPictures));
}

std::shared_ptr<UIImageView> QJShmPictureView::imageViewAt(long index) const
{
    if (index < 0 || index >= static_cast<long>(images_.size())) return nullptr;
    return images_[static_cast<std::size_t>(index)].lock();
}

void QJShmPictureView::setPics(const std::vector<std::string>& pics)
{
    pics_ = pics;
    for (long index = 0; index < static_cast<long>(images_.size()); ++index) {
        auto image = imageViewAt(index);
        if (!image) continue;
        // Views past the count are only hidden and load nothing; they stay ready for a later post
        // with more pictures.
        const bool shown = index < totalCount();
        image->setHidden(!shown);
        if (shown) nw::showWebPicture(image, pics_[static_cast<std::size_t>(index)], kGridPlaceholder);
    }
    setNeedsLayout();
}

void QJShmPictureView::layoutSubviews()
{
    UIView::layoutSubviews();
    const long n = totalCount();
    // A single picture fills the view, whatever frame its owner gave it.
    if (n == 1) {
        if (auto image = imageViewAt(0)) image->setFrame(CGRectMake(0, 0, bounds().size.width, bounds().size.height));
        return;
    }
    const CGFloat S = side(UIScreen::mainScreen()->bounds().size.width);
    const long columns = gridColumnsFor(n);
    // Index 3 lands in the second column of the second row when there are 4 pictures, but in the
    // first column of that row when there are 5.
    for (long index = 0; index < n; ++index)
        if (auto image = imageViewAt(index))
            image->setFrame(CGRectMake((index % columns) * (S + kGridGap), (index / columns) * (S + kGridGap), S, S));
}
