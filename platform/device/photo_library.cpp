/*
 * Stands in for the system pickers and the photo album, driven by a script kept in one
 * process-wide PickerState. Presenting a picker and scripting an answer each add to a queue and
 * then call match(), so either may come first. match() pairs the two queues and posts the answer
 * to the main run loop, where the delegate is called. Album saves are recorded at once and their
 * completions posted the same way. Each of the two reset functions clears only its own part of the
 * state.
 */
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
    // These references are weak, but `presented` holds strong ones, so a presented picker lives at
    // least until ImagePicker::reset().
    std::deque<std::weak_ptr<ImagePicker>> waiting;
    std::vector<std::shared_ptr<ImagePicker>> presented;
    std::vector<PhotoAlbum::Save> saves;
    bool albumDenied = false;
};

PickerState& pickerState()
{
    static PickerState s;
    return s;
}

// Pairs waiting pickers with answers; each answer is delivered on the main queue.
void match()
{
    auto& s = pickerState();
    while (!s.answers.empty() && !s.waiting.empty()) {
        auto picker = s.waiting.front().lock();
        s.waiting.pop_front();
        // The picker leaves the queue before an answer is taken, so a dismissed one uses none up:
        // with A dismissed, B waiting and one scripted pick, B gets it.
        if (!picker || !picker->isPresented()) continue;
        Answer answer = s.answers.front();
        s.answers.pop_front();
        // Read at pairing time, so allowsEditing has to be set before present() when an answer is
        // already queued.
        if (!picker->allowsEditing) answer.info.editedImage.reset();
        std::weak_ptr<ImagePicker> weak = picker;
        RunLoop::main().post([weak, answer] {
            auto p = weak.lock();
            // Checked again because the picker can be dismissed between pairing and delivery; its
            // answer is then dropped, having already left the queue.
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
    return type != UIImagePickerControllerSourceTypeCamera || pickerState().cameraAvailable;
}

std::vector<std::string> ImagePicker::availableMediaTypesForSourceType(UIImagePickerControllerSourceType type)
{
    if (!isSourceTypeAvailable(type)) return {};
    return {kUTTypeImage, kUTTypeMovie};
}

bool ImagePicker::present()
{
    // Returns before touching the queues, so a refused picker takes no answer.
    if (!isSourceTypeAvailable(sourceType)) return false;
    presented_ = true;
    pickerState().presented.push_back(shared_from_this());
    pickerState().waiting.push_back(weak_from_this());
    match();
    return true;
}

void ImagePicker::scriptPick(const ImagePickerInfo& info)
{
    pickerState().answers.push_back({false, info});
    match();
}

void ImagePicker::scriptCancel()
{
    pickerState().answers.push_back({true, {}});
    match();
}

void ImagePicker::setCameraAvailable(bool available) { pickerState().cameraAvailable = available; }

std::vector<std::shared_ptr<ImagePicker>> ImagePicker::presentedPickers() { return pickerState().presented; }

void ImagePicker::reset()
{
    auto& s = pickerState();
    s.cameraAvailable = true;
    s.answers.clear();
    s.waiting.clear();
    s.presented.clear();
}

void PhotoAlbum::saveImage(int width, int height, Completion completion)
{
    const bool ok = !pickerState().albumDenied && width > 0 && height > 0;
    pickerState().saves.push_back({"image", "", width, height, ok});
    // The outcome and the denial are captured now, so a later setAccessDenied() does not alter the
    // reported error.
    if (completion)
        RunLoop::main().post([completion, ok, denied = pickerState().albumDenied] {
            completion(ok ? std::nullopt
                          : std::optional<std::string>(denied ? "album access denied" : "empty picture"));
        });
}

void PhotoAlbum::saveVideo(const std::string& path, Completion completion)
{
    // With an error code, a path that cannot be examined counts as a missing file instead of
    // throwing.
    std::error_code ec;
    const bool exists = std::filesystem::is_regular_file(path, ec);
    const bool ok = !pickerState().albumDenied && exists;
    pickerState().saves.push_back({"video", path, 0, 0, ok});
    if (completion)
        RunLoop::main().post([completion, ok, denied = pickerState().albumDenied] {
            completion(ok ? std::nullopt
                          : std::optional<std::string>(denied ? "album access denied" : "no such video file"));
        });
}

std::vector<PhotoAlbum::Save> PhotoAlbum::saves() { return pickerState().saves; }

void PhotoAlbum::setAccessDenied(bool denied) { pickerState().albumDenied = denied; }

void PhotoAlbum::reset()
{
    pickerState().saves.clear();
    pickerState().albumDenied = false;
}

}  // namespace nw
