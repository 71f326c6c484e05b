#pragma once
// Image views of the kit.
//
// QJImageView plays an animated GIF given as bytes, a file or an address: the frames show at equal
// intervals, one cycle lasting the sum of the GIF's frame delays, without end (the GIF's loop
// count and unequal delays are not honoured). Once made, its frames and cycle time are locked:
// setAnimationImages and setAnimationDuration ignore later changes. Bytes that are no GIF leave it
// empty, with a line on the standard error stream.
//
// TQImageView: a white card with a thin white border and rounded corners around an image view
// inset by 3 points, optionally loaded from an address by the web image loader.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"

class QJImageView : public UIImageView {
public:
    // `initWithData:`, `initWithFile:` and `initWithURL:`: a zero frame. Files and addresses are
    // read at once (an address synchronously).
    static std::shared_ptr<QJImageView> withData(const std::string& data);
    static std::shared_ptr<QJImageView> withFile(const std::string& path);
    static std::shared_ptr<QJImageView> withURL(const std::string& address);
    // `initWithFrame:data:`, `initWithFrame:filePath:` and `initWithFrame:url:`.
    static std::shared_ptr<QJImageView> withFrameData(CGRect frame, const std::string& data);
    static std::shared_ptr<QJImageView> withFrameFilePath(CGRect frame, const std::string& path);
    static std::shared_ptr<QJImageView> withFrameURL(CGRect frame, const std::string& address);

    // Decodes the GIF's frames (undecodable frames are left out, their delays still count) and sets
    // the cycle time to the sum of the delays; none when the bytes are no GIF.
    std::optional<std::vector<std::shared_ptr<UIImage>>> framesFromData(const std::string& data);

    // Pass the value on only while neither was locked and the view has no animation pictures yet.
    void setAnimationImages(const std::vector<std::shared_ptr<UIImage>>& images);
    void setAnimationDuration(double duration);

    bool didSetAnimationImages = false;
    bool didSetAnimationDuration = false;

private:
    void loadData(const std::string& data);
};

class TQImageView : public UIView {
public:
    static constexpr CGFloat kInset = 3;

    void initWithFrame(CGRect frame) override;
    // `initWithFrame:withImageURL:`: an empty address loads nothing.
    static std::shared_ptr<TQImageView> withFrameImageURL(CGRect frame, const std::string& address);
    // Keeps the image view inset on every side.
    void setFrame(CGRect frame) override;

    std::shared_ptr<UIImageView> imageView;
};

namespace nw {
// Shows the placeholder picture at once, then the picture at `url` when the web image loader has
// it. A new load for the view replaces its last one, so a reused row never gets an old picture.
void showWebPicture(const std::shared_ptr<UIImageView>& imageView, const std::string& url,
                    const std::string& placeholder);
// The same, the loaded picture first passed through `shape` (a crop, say); a failed load shows the
// picture named `failed` when one is given, else keeps the placeholder.
using PictureShape = std::function<std::shared_ptr<UIImage>(const std::shared_ptr<UIImage>&)>;
void showWebPicture(const std::shared_ptr<UIImageView>& imageView, const std::string& url,
                    const std::string& placeholder, PictureShape shape, const std::string& failed);
// The same for a button's normal-state background picture.
void showWebBackground(const std::shared_ptr<UIButton>& button, const std::string& url, const std::string& placeholder);
// The same for a button's image in one control state (one load per button and state).
void showWebPicture(const std::shared_ptr<UIButton>& button, unsigned state, const std::string& url,
                    const std::string& placeholder);
}  // namespace nw
