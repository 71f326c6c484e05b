#pragma once
// Pictures for the views that draw them: decoded at the size a view draws them, once for every view
// of that size (see platform/graphics/image_cache.hpp).
#include <functional>
#include <memory>
#include <string>

class UIImage;
class UIImageView;
class UIView;

namespace nw {

// The picture of `bytes` named `source` (an address, a file) as `view` draws it: at the view's size
// when its content mode scales the picture, else whole. None for bytes that are no picture.
std::shared_ptr<UIImage> pictureForView(const UIView& view, const std::string& source, const std::string& bytes);
// The same for a picture shown once (a launch ad): decoded at the view's size but not kept for
// other views, so it goes with the view that shows it.
std::shared_ptr<UIImage> pictureShownOnce(const UIView& view, const std::string& bytes);

// Shows the picture of `bytes` named `source` in `view` as pictureForView makes it, reshaped by
// `shape` when one is given. A view that scales its picture but has no size yet (a row's picture
// that comes in before the row is laid out) keeps the bytes and is given the picture when it first
// has a size, so the picture is decoded at the size it is drawn rather than whole; until then it
// shows what it showed. Bytes that are no picture leave the view as it is.
using PictureShape = std::function<std::shared_ptr<UIImage>(const std::shared_ptr<UIImage>&)>;
void showPictureInView(const std::shared_ptr<UIImageView>& view, const std::string& source, const std::string& bytes,
                       PictureShape shape = nullptr);
// Forgets the picture `view` keeps for when it has a size (a new picture is on its way instead).
void dropPictureAwaitingSize(UIView& view);

}  // namespace nw
