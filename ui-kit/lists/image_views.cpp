/*
 * Fills image views and buttons with pictures from bytes, files or web addresses. QJImageView
 * funnels its factories into loadData, which splits a GIF into frames and starts the animation.
 * TQImageView and the showWeb functions go through the shared WebImageManager, which identifies a
 * load by the receiving view and a slot number. Their completions hold that view weakly, so a
 * picture arriving after it has gone is dropped.
 */
#include "ui-kit/lists/image_views.hpp"

#include <fstream>
#include <iostream>
#include <iterator>

#include "platform/graphics/image.hpp"
#include "platform/net/download.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/drawn_pictures.hpp"

namespace {

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, so it reaches loadData as data without
    // frames instead of as an error. Binary mode keeps the bytes unaltered.
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// ---- QJImageView

std::shared_ptr<QJImageView> QJImageView::withData(const std::string& data)
{
    return withFrameData(CGRectZero, data);
}

std::shared_ptr<QJImageView> QJImageView::withFile(const std::string& path)
{
    return withFrameFilePath(CGRectZero, path);
}

std::shared_ptr<QJImageView> QJImageView::withURL(const std::string& address)
{
    return withFrameURL(CGRectZero, address);
}

std::shared_ptr<QJImageView> QJImageView::withFrameData(CGRect frame, const std::string& data)
{
    auto view = UIView::make<QJImageView>(frame);
    view->loadData(data);
    return view;
}

std::shared_ptr<QJImageView> QJImageView::withFrameFilePath(CGRect frame, const std::string& path)
{
    return withFrameData(frame, fileBytes(path));
}

std::shared_ptr<QJImageView> QJImageView::withFrameURL(CGRect frame, const std::string& address)
{
    // The bytes are fetched before the view is returned, and a failed fetch becomes an empty
    // string, handled like an unreadable file.
    return withFrameData(frame, nw::dataWithContentsOfURL(address).value_or(std::string()));
}

void QJImageView::loadData(const std::string& data)
{
    // Decoding must come before the frames are set: framesFromData also sets the cycle time, and
    // setAnimationDuration refuses once the view has pictures.
    const auto frames = framesFromData(data);
    setAnimationImages(frames.value_or(std::vector<std::shared_ptr<UIImage>>{}));
    // Set even when no frames were found, so from here on setAnimationImages ignores further
    // calls.
    didSetAnimationImages = true;
    startAnimating();
}

std::optional<std::vector<std::shared_ptr<UIImage>>> QJImageView::framesFromData(const std::string& data)
{
    const auto source = CGImageSourceCreateWithData(data);
    if (!source) {
        std::cerr << "Image source is NULL" << std::endl;
        return std::nullopt;
    }
    // Stills in other formats are refused too; the caller gets nullopt, which loadData turns into
    // an empty frame list.
    if (CGImageSourceGetType(source) != kUTTypeGIF) {
        std::cerr << "Image is not GIF format" << std::endl;
        return std::nullopt;
    }
    std::vector<std::shared_ptr<UIImage>> frames;
    double total = 0;
    const std::size_t count = CGImageSourceGetCount(source);
    for (std::size_t i = 0; i < count; ++i) {
        // The delays add up to the time of one whole cycle: three frames of 0.1 make 0.3. A frame
        // whose bitmap cannot be made still adds its delay, and one without properties adds
        // nothing.
        if (const auto properties = CGImageSourceCopyPropertiesAtIndex(source, i)) total += properties->gifDelayTime;
        if (const auto bitmap = CGImageSourceCreateImageAtIndex(source, i))
            frames.push_back(UIImage::imageWithCGImage(bitmap));
    }
    // The view has no pictures yet, so the cycle time goes through.
    setAnimationDuration(total);
    didSetAnimationDuration = true;
    return frames;
}

void QJImageView::setAnimationImages(const std::vector<std::shared_ptr<UIImage>>& images)
{
    // Frames are accepted only while the view has none and the flag is down, so a running
    // animation is not swapped.
    if (didSetAnimationImages || !animationImages.empty()) return;
    animationImages = images;
}

void QJImageView::setAnimationDuration(double duration)
{
    // The duration has its own flag but also depends on the frames, which is why it has to be set
    // first.
    if (didSetAnimationDuration || !animationImages.empty()) return;
    animationDuration = duration;
}

// ---- TQImageView

void TQImageView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    // The picture is inset by kInset on all four sides, so its width and height shrink by twice
    // that; setFrame repeats the same sum.
    imageView = UIView::make<UIImageView>(
        CGRectMake(kInset, kInset, frame.size.width - 2 * kInset, frame.size.height - 2 * kInset));
    setBackgroundColor(UIColor::whiteColor());
    layer()->borderColor = UIColor::whiteColor();
    layer()->borderWidth = 1;
    layer()->cornerRadius = 3;
    addSubview(imageView);
}

std::shared_ptr<TQImageView> TQImageView::withFrameImageURL(CGRect frame, const std::string& address)
{
    auto view = UIView::make<TQImageView>(frame);
    if (address.empty()) return view;
    // Only the inner picture view is captured, weakly, so a pending load does not keep it alive.
    // If the load fails or no picture can be made, the view stays as it was.
    std::weak_ptr<UIImageView> weak = view->imageView;
    nw::WebImageManager::shared().loadImage(
        {view->imageView.get(), 0}, address,
        [weak](const nw::WebImageRef& image, const std::optional<nw::WebImageError>&, nw::ImageCacheType,
               const std::string&) {
            auto imageView = weak.lock();
            if (!imageView || !image) return;
            if (auto picture = nw::pictureForView(*imageView, image->url, image->data)) imageView->setImage(picture);
        });
    return view;
}

void TQImageView::setFrame(CGRect frame)
{
    UIView::setFrame(frame);
    // The picture view may not exist yet if the frame is set before initWithFrame has created it.
    if (imageView)
        imageView->setFrame(CGRectMake(kInset, kInset, frame.size.width - 2 * kInset, frame.size.height - 2 * kInset));
}

namespace nw {

void showWebPicture(const std::shared_ptr<UIImageView>& imageView, const std::string& url, const std::string& placeholder)
{
    // No shape and no failure picture: when a load fails, the placeholder stays.
    showWebPicture(imageView, url, placeholder, nullptr, "");
}

void showWebPicture(const std::shared_ptr<UIImageView>& imageView, const std::string& url,
                    const std::string& placeholder, PictureShape shape, const std::string& failed)
{
    if (!imageView) return;
    imageView->setImage(placeholder.empty() ? nullptr : UIImage::imageNamed(placeholder));
    dropPictureAwaitingSize(*imageView);
    auto& manager = WebImageManager::shared();
    // The earlier load for this view is cancelled before the empty-address check, so an empty url
    // leaves just the placeholder, and a view reused for another item does not get the old picture
    // late.
    manager.cancelLoad({imageView.get(), 0});
    if (url.empty()) return;
    std::weak_ptr<UIImageView> weak = imageView;
    manager.loadImage({imageView.get(), 0}, url,
                      [weak, shape = std::move(shape), failed](const WebImageRef& image,
                                                               const std::optional<WebImageError>& error,
                                                               ImageCacheType, const std::string&) {
                          auto view = weak.lock();
                          if (!view) return;
                          if (!image) {
                              // The failure picture needs both a reported error and a name; a
                              // result with neither image nor error leaves the placeholder in
                              // place.
                              if (error && !failed.empty()) view->setImage(UIImage::imageNamed(failed));
                              return;
                          }
                          showPictureInView(view, image->url, image->data, shape);
                      });
}

namespace {

// Loads `url` into one of a button's pictures (`set`: its image or its background, in `state`),
// over the placeholder; `slot` keeps the loads of one button's pictures apart.
void showButtonPicture(const std::shared_ptr<UIButton>& button, void (UIButton::*set)(std::shared_ptr<UIImage>, unsigned),
                       unsigned state, int slot, const std::string& url, const std::string& placeholder)
{
    if (!button) return;
    ((*button).*set)(placeholder.empty() ? nullptr : UIImage::imageNamed(placeholder), state);
    auto& manager = WebImageManager::shared();
    // The owner pairs the button's address, used only as an identity, with the slot, so cancelling
    // here is aimed at this one picture and not at the button's others.
    const WebImageOwner owner{button.get(), slot};
    manager.cancelLoad(owner);
    if (url.empty()) return;
    std::weak_ptr<UIButton> weak = button;
    manager.loadImage(owner, url,
                      [weak, set, state](const WebImageRef& image, const std::optional<WebImageError>&, ImageCacheType,
                                         const std::string&) {
                          auto target = weak.lock();
                          if (!target || !image) return;
                          // The same setter and state as for the placeholder are used, so the
                          // loaded picture replaces exactly that one.
                          if (auto picture = pictureForView(*target, image->url, image->data)) ((*target).*set)(picture, state);
                      });
}

}  // namespace

void showWebBackground(const std::shared_ptr<UIButton>& button, const std::string& url, const std::string& placeholder)
{
    // Background slots are odd and image slots even. The normal state is 0, so this is slot 1,
    // while the normal image uses slot 0 and the highlighted image slot 2; one button can
    // therefore load its image and background side by side.
    showButtonPicture(button, &UIButton::setBackgroundImage, UIControlStateNormal,
                      2 * static_cast<int>(UIControlStateNormal) + 1, url, placeholder);
}

void showWebPicture(const std::shared_ptr<UIButton>& button, unsigned state, const std::string& url,
                    const std::string& placeholder)
{
    showButtonPicture(button, &UIButton::setImage, state, 2 * static_cast<int>(state), url, placeholder);
}

}  // namespace nw
