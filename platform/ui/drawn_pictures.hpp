#pragma once
// Pictures for the views that draw them: decoded at the size a view draws them, once for every view
// of that size (see platform/graphics/image_cache.hpp).
#include <memory>
#include <string>

class UIImage;
class UIView;

namespace nw {

// The picture of `bytes` named `source` (an address, a file) as `view` draws it: at the view's size
// when its content mode scales the picture, else whole. None for bytes that are no picture.
std::shared_ptr<UIImage> pictureForView(const UIView& view, const std::string& source, const std::string& bytes);
// The same for a picture shown once (a launch ad): decoded at the view's size but not kept for
// other views, so it goes with the view that shows it.
std::shared_ptr<UIImage> pictureShownOnce(const UIView& view, const std::string& bytes);

}  // namespace nw
