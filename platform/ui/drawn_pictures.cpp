#include "platform/ui/drawn_pictures.hpp"

#include <map>

#include "platform/graphics/context.hpp"
#include "platform/graphics/image_cache.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/view.hpp"

namespace nw {

namespace {

bool viewScalesPicture(const UIView& view)
{
    const UIViewContentMode mode = view.contentMode;
    return mode == UIViewContentModeScaleToFill || mode == UIViewContentModeRedraw ||
           mode == UIViewContentModeScaleAspectFit || mode == UIViewContentModeScaleAspectFill;
}

// The size in points a view draws a picture at: its own when its content mode scales the picture,
// none (the picture whole) otherwise.
CGSize pictureDrawnSize(const UIView& view)
{
    return viewScalesPicture(view) ? view.bounds().size : CGSizeZero;
}

bool viewHasSize(const UIView& view)
{
    const CGSize size = view.bounds().size;
    return size.width > 0 && size.height > 0;
}

// The views that keep a picture's bytes until they have a size, with the frame observer that
// waits for it (main thread only).
struct AwaitingSize {
    std::weak_ptr<UIView> view;
    int observer = 0;
};
std::map<const UIView*, AwaitingSize>& picturesAwaitingSize()
{
    static std::map<const UIView*, AwaitingSize> awaiting;
    return awaiting;
}

void showPictureNow(UIImageView& view, const std::string& source, const std::string& bytes, const PictureShape& shape)
{
    auto picture = pictureForView(view, source, bytes);
    if (picture && shape) picture = shape(picture);
    if (picture) view.setImage(picture);
}

}  // namespace

std::shared_ptr<UIImage> pictureForView(const UIView& view, const std::string& source, const std::string& bytes)
{
    return DecodedImageCache::shared().imageForData(source, bytes, pictureDrawnSize(view));
}

std::shared_ptr<UIImage> pictureShownOnce(const UIView& view, const std::string& bytes)
{
    const CGSize points = pictureDrawnSize(view);
    const CGFloat scale = screenScale();
    return imageWithDataCoveringPixels(bytes, CGSizeMake(points.width * scale, points.height * scale));
}

void dropPictureAwaitingSize(UIView& view)
{
    auto& awaiting = picturesAwaitingSize();
    auto found = awaiting.find(&view);
    if (found == awaiting.end()) return;
    // An entry of a view gone before it had a size may name a new view at the same address.
    if (found->second.view.lock().get() == &view) view.removeFrameObserver(found->second.observer);
    awaiting.erase(found);
}

void showPictureInView(const std::shared_ptr<UIImageView>& view, const std::string& source, const std::string& bytes,
                       PictureShape shape)
{
    if (!view) return;
    dropPictureAwaitingSize(*view);
    if (!viewScalesPicture(*view) || viewHasSize(*view)) return showPictureNow(*view, source, bytes, shape);
    auto& awaiting = picturesAwaitingSize();
    std::erase_if(awaiting, [](const auto& entry) { return entry.second.view.expired(); });
    std::weak_ptr<UIImageView> weak = view;
    const int observer = view->addFrameObserver([weak, source, bytes, shape](CGRect, CGRect) {
        auto target = weak.lock();
        if (!target || !viewHasSize(*target)) return;
        // The view runs a copy of its observers, so this one may remove itself.
        dropPictureAwaitingSize(*target);
        showPictureNow(*target, source, bytes, shape);
    });
    awaiting[view.get()] = AwaitingSize{view, observer};
}

}  // namespace nw
