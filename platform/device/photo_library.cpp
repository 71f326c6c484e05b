#include "platform/device/photo_library.hpp"

#include "platform/core/run_loop.hpp"

namespace nw {
namespace {

struct Answer {
    bool cancel = false;
    ImagePickerInfo info;
};

struct PickerState {
    bool cameraAvailable = true;
    std::deque<Answer> answers;
    std::deque<std::weak_ptr<ImagePicker>> waiting;
    std::vector<std::shared_ptr<ImagePicker>> presented;
    std::vector<PhotoAlbum::Save> saves;
    bool albumDenied = false;
};

PickerState& state()
{
    static PickerState s;
    return s;
}

// Pairs waiting pickers with answers; each answer is delivered on the main queue.
void match()
{
    auto& s = state();
    while (!s.answers.empty() && !s.waiting.empty()) {
        auto picker = s.waiting.front().lock();
        s.waiting.pop_front();
        if (!picker || !picker->isPresented()) continue;
        Answer answer = s.answers.front();
        s.answers.pop_front();
        if (!picker->allowsEditing) answer.info.editedImage.reset();
        std::weak_ptr<ImagePicker> weak = picker;
        RunLoop::main().post([weak, answer] {
            auto p = weak.lock();
            if (!p || !p->isPresented()) return;
            auto d = p->delegate.lock();
            if (!d) return;
            if (answer.cancel) d->imagePickerControllerDidCancel(*p);
            else d->didFinishPickingMediaWithInfo(*p, answer.info);
        });
    }
}

}  // namespace

std::shared_ptr<ImagePicker> ImagePicker::make() { return std::shared_ptr<ImagePicker>(new ImagePicker()); }

bool ImagePicker::isSourceTypeAvailable(UIImagePickerControllerSourceType type)
{
    return type != UIImagePickerControllerSourceTypeCamera || state().cameraAvailable;
}

std::vector<std::string> ImagePicker::availableMediaTypesForSourceType(UIImagePickerControllerSourceType type)
{
    if (!isSourceTypeAvailable(type)) return {};
    return {kUTTypeImage, kUTTypeMovie};
}

bool ImagePicker::present()
{
    if (!isSourceTypeAvailable(sourceType)) return false;
    presented_ = true;
    state().presented.push_back(shared_from_this());
    state().waiting.push_back(weak_from_this());
    match();
    return true;
}

void ImagePicker::scriptPick(const ImagePickerInfo& info)
{
    state().answers.push_back({false, info});
    match();
}

void ImagePicker::scriptCancel()
{
    state().answers.push_back({true, {}});
    match();
}

void ImagePicker::setCameraAvailable(bool available) { state().cameraAvailable = available; }

std::vector<std::shared_ptr<ImagePicker>> ImagePicker::presentedPickers() { return state().presented; }

void ImagePicker::reset()
{
    auto& s = state();
    s.cameraAvailable = true;
    s.answers.clear();
    s.waiting.clear();
    s.presented.clear();
}

void PhotoAlbum::saveImage(int width, int height, Completion completion)
{
    const bool ok = !state().albumDenied && width > 0 && height > 0;
    state().saves.push_back({"image", "", width, height, ok});
    if (completion)
        RunLoop::main().post([completion, ok, denied = state().albumDenied] {
            completion(ok ? std::nullopt
                          : std::optional<std::string>(denied ? "album access denied" : "empty picture"));
        });
}

void PhotoAlbum::saveVideo(const std::string& path, Completion completion)
{
    std::error_code ec;
    const bool exists = std::filesystem::is_regular_file(path, ec);
    const bool ok = !state().albumDenied && exists;
    state().saves.push_back({"video", path, 0, 0, ok});
    if (completion)
        RunLoop::main().post([completion, ok, denied = state().albumDenied] {
            completion(ok ? std::nullopt
                          : std::optional<std::string>(denied ? "album access denied" : "no such video file"));
        });
}

std::vector<PhotoAlbum::Save> PhotoAlbum::saves() { return state().saves; }

void PhotoAlbum::setAccessDenied(bool denied) { state().albumDenied = denied; }

void PhotoAlbum::reset()
{
    state().saves.clear();
    state().albumDenied = false;
}

}  // namespace nw
