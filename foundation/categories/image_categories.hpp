#pragma once
// Colours from hex texts, image views that honour the pictures-on-Wi-Fi-only setting, view
// capture, tinting and scaling of pictures, a label with one coloured range, and saving a picked
// picture to a file of its own.
//
// Operations added to a system class live in a namespace named after the class and the group;
// the receiver comes first.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/color.hpp"
#include "platform/graphics/geometry.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"

namespace UIColor_ColorUtil {

// "#FF8000", " ff8000 ", "0XFF8000", "0x#ff8000": six hex digits after trimming, upper-casing and
// dropping a leading "0X" and then "#". Any other length gives black; a pair that does not start
// with a hex digit reads as 0, one whose second character is no hex digit as its first digit.
UIColor colorwithHexString(const std::string& text);
UIColor colorwithHex(const std::string& text);

}  // namespace UIColor_ColorUtil

namespace UIImageView_EXT {

// Shows the placeholder and stops when the member loads pictures on Wi-Fi only ("isHavePicture")
// and the phone is not on Wi-Fi; otherwise loads the picture with the activity indicator turning
// until it arrives (on failure the indicator stays and the placeholder is shown).
void setImageWithWifiURL(const std::shared_ptr<UIImageView>& imageView, const std::string& url,
                         std::shared_ptr<UIImage> placeholder = nullptr);
// The image view's activity indicator: 20 x 20 points, white, centred in the image view; made on
// first use.
std::shared_ptr<UIActivityIndicatorView> activity(const std::shared_ptr<UIImageView>& imageView);
void setActivity(const std::shared_ptr<UIImageView>& imageView, std::shared_ptr<UIActivityIndicatorView> activity);

}  // namespace UIImageView_EXT

namespace UIImage_CaptureView {

// The view's bounds drawn into a picture at the screen's scale.
std::shared_ptr<UIImage> captureImageWithView(const std::shared_ptr<UIView>& view);

}  // namespace UIImage_CaptureView

namespace UIImage_RQImage_LiveImage {

// The colour where the picture is opaque, transparent elsewhere.
std::shared_ptr<UIImage> imageWithTintColor(const std::shared_ptr<UIImage>& image, const UIColor& color);

}  // namespace UIImage_RQImage_LiveImage

namespace UIImage_zip {

// The picture drawn into exactly that size at scale 1 (the aspect is not kept).
std::shared_ptr<UIImage> imageWithImageSimple(const std::shared_ptr<UIImage>& image, CGSize size);

}  // namespace UIImage_zip

namespace UILabel_VariousTextColor {

// The label shows `text` with the colour on the one range (UTF-16 units, cut to the text).
void setTextStyleWithColor(UILabel& label, const UIColor& color, std::size_t location, std::size_t length,
                           const std::string& text);

}  // namespace UILabel_VariousTextColor

class WMUser {
public:
    // Writes the picture, no wider than the screen, as a PNG file in "TQCaches/image" of the caches
    // folder, named by the current time ("2026-12-14-16-00-00.png"; "-1", "-2"... are added when a
    // picture of that second is there already). The file's path, or nothing when it could not be
    // written.
    static std::optional<std::string> saveImage(const std::shared_ptr<UIImage>& image);
    // The picture drawn at its size times the factor, at scale 1.
    static std::shared_ptr<UIImage> scaleImage(const std::shared_ptr<UIImage>& image, float scale);
    static std::string creatTimeData();
};
