#pragma once
// The camera and photo-library pickers and the saved-photos album, without their screens.
//
// A picker is presented and then answers its delegate with what the run or the test scripted
// (nw::ImagePicker::scriptPick / scriptCancel): a picture given as a file (original and, when
// editing is allowed, edited; with its orientation), a movie file, or a cancel. Answers and
// presented pickers are paired in order, and the answer comes on the main queue.
//
// The screen is UIImagePickerController (image_picker_controller.hpp), which holds one of these.
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/image.hpp"

enum UIImagePickerControllerSourceType {
    UIImagePickerControllerSourceTypePhotoLibrary = 0,
    UIImagePickerControllerSourceTypeCamera = 1,
    UIImagePickerControllerSourceTypeSavedPhotosAlbum = 2,
};

inline constexpr const char* kUTTypeImage = "public.image";
inline constexpr const char* kUTTypeMovie = "public.movie";

namespace nw {

// A picture the picker hands back: its file, its size in pixels and its orientation.
struct PickedImage {
    std::filesystem::path file;
    int width = 0;
    int height = 0;
    UIImageOrientation orientation = UIImageOrientationUp;
};

// The info dictionary of a pick.
struct ImagePickerInfo {
    std::string mediaType = kUTTypeImage;
    std::optional<PickedImage> originalImage;
    std::optional<PickedImage> editedImage;
    std::string mediaURL;  // a movie file
};

class ImagePicker;

class ImagePickerDelegate {
public:
    virtual ~ImagePickerDelegate() = default;
    // `imagePickerController:didFinishPickingMediaWithInfo:`
    virtual void didFinishPickingMediaWithInfo(ImagePicker& picker, const ImagePickerInfo& info) = 0;
    virtual void imagePickerControllerDidCancel(ImagePicker& picker) = 0;
};

class ImagePicker : public std::enable_shared_from_this<ImagePicker> {
public:
    static std::shared_ptr<ImagePicker> make();

    // `+[UIImagePickerController isSourceTypeAvailable:]`: the camera is switchable.
    static bool isSourceTypeAvailable(UIImagePickerControllerSourceType type);
    static std::vector<std::string> availableMediaTypesForSourceType(UIImagePickerControllerSourceType type);

    UIImagePickerControllerSourceType sourceType = UIImagePickerControllerSourceTypePhotoLibrary;
    bool allowsEditing = false;
    std::vector<std::string> mediaTypes{kUTTypeImage};
    std::weak_ptr<ImagePickerDelegate> delegate;

    // Shown on screen; the next scripted answer goes to it. False (nothing shown) when the source
    // is not available.
    bool present();
    bool isPresented() const { return presented_; }
    void dismiss() { presented_ = false; }

    // ---- script and record (tests and runs)
    // The next pick: an image file, with an edited version when the picker allows editing.
    static void scriptPick(const ImagePickerInfo& info);
    static void scriptCancel();
    static void setCameraAvailable(bool available);
    // Every picker presented, in order.
    static std::vector<std::shared_ptr<ImagePicker>> presentedPickers();
    static void reset();

private:
    ImagePicker() = default;
    bool presented_ = false;
};

// The saved-photos album.
class PhotoAlbum {
public:
    using Completion = std::function<void(const std::optional<std::string>& error)>;
    // `UIImageWriteToSavedPhotosAlbum`: the picture is described by its size in pixels.
    static void saveImage(int width, int height, Completion completion);
    // `UISaveVideoAtPathToSavedPhotosAlbum`: fails for a file that does not exist.
    static void saveVideo(const std::string& path, Completion completion);

    struct Save {
        std::string kind;  // "image" or "video"
        std::string path;
        int width = 0;
        int height = 0;
        bool succeeded = false;
    };
    static std::vector<Save> saves();
    // The member refuses access to the album: every save fails.
    static void setAccessDenied(bool denied);
    static void reset();
};

}  // namespace nw
