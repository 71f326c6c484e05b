/*
 * Turns hex texts into colours, loads pictures into image views behind a waiting indicator,
 * redraws pictures tinted, scaled or captured, and stores a picture as a PNG file. The image view
 * functions share one table that ties a view's address to its indicator; a load fetches the
 * indicator through activity() and its completion block goes back through the same function to
 * stop it. Saving runs from saveImage through scaleImage to imageWithImageSimple, then encodes and
 * writes the result. The table has no lock, so the functions that reach it need to stay on one
 * thread.
 */
#include "foundation/categories/image_categories.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <span>

#include "foundation/categories/date_categories.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/text.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/attributed_string.hpp"
#include "platform/graphics/context.hpp"
#include "platform/net/reachability.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/drawn_pictures.hpp"
#include "platform/ui/render.hpp"
#include "platform/ui/screen.hpp"

namespace UIColor_ColorUtil {

namespace {

// Two characters read as a hex number, stopping at the first that is no hex digit.
int readHexPair(char first, char second)
{
    int high = nw::hexDigitValue(first);
    if (high < 0) return 0;
    // With a bad second character the first digit is not shifted: "7G" gives 7, not 112.
    int low = nw::hexDigitValue(second);
    return low < 0 ? high : high * 16 + low;
}

}  // namespace

UIColor colorwithHexString(const std::string& text)
{
    // Upper-casing comes before the prefix test, so "0x" and "0X" are both matched by the one
    // comparison below.
    std::string s = nw::uppercaseString(
        nw::stringByTrimmingCharactersInSet(text, nw::CharacterSet::whitespaceAndNewline));
    if (s.size() < 6) return UIColor::blackColor();
    // The order of the two prefixes matters: "0X#FF8000" loses both, while "#0XFF8000" loses only
    // the "#", is left with 8 characters and gives black.
    if (s.starts_with("0X")) s = s.substr(2);
    if (s.starts_with("#")) s = s.substr(1);
    // Exactly six characters must remain, which keeps the indexes 0 to 5 below in range. "FF8000"
    // then gives 255, 128 and 0, that is 1.0, about 0.502 and 0.0.
    if (s.size() != 6) return UIColor::blackColor();
    return UIColor::colorWithRed(readHexPair(s[0], s[1]) / 255.0, readHexPair(s[2], s[3]) / 255.0,
                                 readHexPair(s[4], s[5]) / 255.0, 1.0);
}

UIColor colorwithHex(const std::string& text)
{
    return colorwithHexString(text);
}

}  // namespace UIColor_ColorUtil

namespace UIImageView_EXT {

namespace {

// The indicator kept with each image view for as long as the image view lives.
struct Association {
    // Weak, so that the table does not keep the image view alive; it also tells whether the
    // address used as the key still belongs to the same view.
    std::weak_ptr<UIImageView> owner;
    // Strong, so the indicator survives being taken out of its superview and can be used again for
    // the next load.
    std::shared_ptr<UIActivityIndicatorView> indicator;
};

std::map<const UIImageView*, Association>& associations()
{
    static std::map<const UIImageView*, Association> all;
    return all;
}

Association& associationFor(const std::shared_ptr<UIImageView>& imageView)
{
    auto& all = associations();
    // Entries of destroyed views go before the lookup. Without this a new image view allocated at
    // an old address would inherit the indicator of the dead one.
    for (auto it = all.begin(); it != all.end();)
        it = it->second.owner.expired() ? all.erase(it) : std::next(it);
    auto& entry = all[imageView.get()];
    entry.owner = imageView;
    // The reference stays good while the view lives: a std::map does not move its elements, and
    // the sweep erases expired owners only.
    return entry;
}

bool picturesOnlyOnWifi()
{
    return NSUserDefaults::standardUserDefaults().boolForKey("isHavePicture");
}

bool onWifi()
{
    // Having no network at all also counts as not being on Wi-Fi.
    return Reachability::reachabilityForInternetConnection()->currentReachabilityStatus() == ReachableViaWiFi;
}

}  // namespace

std::shared_ptr<UIActivityIndicatorView> activity(const std::shared_ptr<UIImageView>& imageView)
{
    if (!imageView) return nullptr;
    auto& entry = associationFor(imageView);
    if (!entry.indicator) {
        auto indicator = UIActivityIndicatorView::withStyle(UIActivityIndicatorViewStyleWhite);
        CGRect bounds = imageView->bounds();
        // Half of 20 is taken off the middle: bounds of 100 x 60 give the frame (40, 20, 20, 20).
        // The frame is computed only when the indicator is made, not again when the view changes
        // size.
        indicator->setFrame(CGRectMake(CGRectGetMidX(bounds) - 10, CGRectGetMidY(bounds) - 10, 20, 20));
        imageView->addSubview(indicator);
        entry.indicator = indicator;
    }
    return entry.indicator;
}

void setActivity(const std::shared_ptr<UIImageView>& imageView, std::shared_ptr<UIActivityIndicatorView> indicator)
{
    // Only records the indicator; setImageWithWifiURL adds it to the view. After a null one, the
    // next activity() call makes a fresh indicator.
    if (imageView) associationFor(imageView).indicator = std::move(indicator);
}

void setImageWithWifiURL(const std::shared_ptr<UIImageView>& imageView, const std::string& url,
                         std::shared_ptr<UIImage> placeholder)
{
    if (!imageView) return;
    if (picturesOnlyOnWifi() && !onWifi()) {
        // Uses the same key (view, 0) as the load below, so that a picture requested earlier for
        // this view does not replace the placeholder.
        nw::WebImageManager::shared().cancelLoad({imageView.get(), 0});
        imageView->setImage(std::move(placeholder));
        return;
    }
    auto indicator = activity(imageView);
    // The completion block removes the indicator from the view, so a second load has to add it
    // again.
    if (indicator->superview() != imageView) imageView->addSubview(indicator);
    indicator->startAnimating();
    imageView->setImage(std::move(placeholder));
    // The block holds the view weakly, so a pending load does not prolong the life of a view that
    // has left the screen.
    std::weak_ptr<UIImageView> weak = imageView;
    nw::WebImageManager::shared().loadImage(
        {imageView.get(), 0}, url,
        [weak](const nw::WebImageRef& image, const std::optional<nw::WebImageError>&, nw::ImageCacheType,
               const std::string&) {
            auto view = weak.lock();
            if (!view || !image) return;
            auto picture = nw::pictureForView(*view, image->url, image->data);
            if (!picture) return;
            view->setImage(picture);
            if (auto shown = activity(view)) {
                shown->stopAnimating();
                shown->removeFromSuperview();
            }
        });
}

}  // namespace UIImageView_EXT

namespace UIImage_CaptureView {

std::shared_ptr<UIImage> captureImageWithView(const std::shared_ptr<UIView>& view)
{
    if (!view) return nullptr;
    return nw::snapshotView(view, 0);
}

}  // namespace UIImage_CaptureView

namespace UIImage_RQImage_LiveImage {

std::shared_ptr<UIImage> imageWithTintColor(const std::shared_ptr<UIImage>& image, const UIColor& color)
{
    if (!image) return nullptr;
    CGSize size = image->size();
    if (size.width <= 0 || size.height <= 0) return nullptr;
    UIGraphicsBeginImageContextWithOptions(size, false, 0);
    CGRect bounds = CGRectMake(0, 0, size.width, size.height);
    // The whole area is filled first; destination-in then keeps that fill in proportion to the
    // picture's alpha. A pixel with alpha 0.5 ends up as the colour at half strength, and the
    // picture's own colours have no effect. The context must be non-opaque for this.
    UIGraphicsGetCurrentContext()->setFillColor(color);
    UIRectFill(bounds);
    image->drawInRect(bounds, kCGBlendModeDestinationIn, 1.0);
    auto tinted = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return tinted;
}

}  // namespace UIImage_RQImage_LiveImage

namespace UIImage_zip {

std::shared_ptr<UIImage> imageWithImageSimple(const std::shared_ptr<UIImage>& image, CGSize size)
{
    if (!image || size.width <= 0 || size.height <= 0) return nullptr;
    // Scale 1.0 makes one point one pixel, so a size of 320 x 200 gives 320 x 200 pixels on any
    // screen.
    UIGraphicsBeginImageContextWithOptions(size, false, 1.0);
    image->drawInRect(CGRectMake(0, 0, size.width, size.height));
    auto scaled = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return scaled;
}

}  // namespace UIImage_zip

namespace UILabel_VariousTextColor {

void setTextStyleWithColor(UILabel& label, const UIColor& color, std::size_t location, std::size_t length,
                           const std::string& text)
{
    NSMutableAttributedString styled(text);
    std::size_t total = styled.length();
    // The location test comes first because the subtraction is unsigned and would wrap. With 5
    // units of text, location 3 and length 10 colour 2 units; from location 5 on, the text is set
    // without the colour.
    if (location < total) styled.addAttribute(NSForegroundColorAttributeName, color,
                                              NSMakeRange(location, std::min(length, total - location)));
    label.setAttributedText(styled);
}

}  // namespace UILabel_VariousTextColor

std::shared_ptr<UIImage> WMUser::scaleImage(const std::shared_ptr<UIImage>& image, float scale)
{
    if (!image) return nullptr;
    CGSize size = image->size();
    // A factor of 0 or below makes a size that imageWithImageSimple refuses, so the result is
    // null.
    return UIImage_zip::imageWithImageSimple(image, CGSizeMake(size.width * scale, size.height * scale));
}

std::string WMUser::creatTimeData()
{
    return NSObject_EXT::creatTimeData();
}

std::optional<std::string> WMUser::saveImage(const std::shared_ptr<UIImage>& image)
{
    if (!image) return std::nullopt;
    auto caches = NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true);
    if (caches.empty()) return std::nullopt;
    std::filesystem::path folder = std::filesystem::path(caches.front()) / "TQCaches" / "image";
    auto& files = NSFileManager::defaultManager();
    // The result is not looked at here; a folder that could not be made shows up as a failed write
    // below.
    files.createDirectoryAtPath(folder.string(), true);

    CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
    CGFloat width = image->size().width;
    // Pictures are only ever shrunk: 750 points on a 375 point screen give 0.5, while 200 points
    // keep 1.0.
    float factor = width > screenWidth ? static_cast<float>(screenWidth / width) : 1.0f;
    auto png = UIImagePNGRepresentation(scaleImage(image, factor));
    if (png.empty()) return std::nullopt;

    // Read once, so that the numbered names tried below all carry the same time.
    std::string stamp = creatTimeData();
    std::filesystem::path path = folder / (stamp + ".png");
    for (int n = 1; files.fileExistsAtPath(path.string()); ++n) path = folder / nw::format("%s-%d.png", stamp.c_str(), n);
    // The span only views the bytes of `png`, which must live until the write is done.
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
    if (!nw::writeFileAtomically(path, bytes)) {
        NSLog("A picture could not be saved");
        return std::nullopt;
    }
    return path.string();
}
