/*
 * Builds a tappable, rounded image view for one column and leaves adding it to a parent view to
 * the caller.
 */
#include "community/square/column_icon.hpp"

#include "community/square/square_values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/layer.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace nw::square {

std::shared_ptr<UIImageView> columnIcon(const Json& column, CGRect frame, CGFloat radius, long tag, bool noPictures,
                                        std::function<void()> onTap)
{
    auto icon = UIView::make<UIImageView>(frame);
    icon->tag = tag;
    // Image views ignore touches by default, so the tap recognizer below would never fire without
    // this.
    icon->userInteractionEnabled = true;
    // The corner radius alone does not cut the image; clipping trims it to the curve.
    icon->setClipsToBounds(true);
    icon->layer()->cornerRadius = radius;
    if (noPictures)
        icon->setImage(UIImage::imageNamed("default_icon"));
    else
        nw::showWebPicture(icon, recordText(column, "mobilecolumnimage"), "default_icon");
    // `onTap` is called unchecked, so it must hold a callable.
    icon->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        nullptr, "showDetail:", [onTap = std::move(onTap)](const std::shared_ptr<UIGestureRecognizer>&) { onTap(); }));
    return icon;
}

}  // namespace nw::square
