#pragma once
// What both speak composers share. The photo step: the strip's add button and the composer's
// picture button open the source sheet, the sheet's choice the picker, and the picker's photo,
// 800 points wide at most, goes into the strip after the picker is put away. The run: the photos
// as JPEG at 0.6, "正在上传数据" over the screen until the run ends, the speak's record and state
// kept from its reply.
#include <memory>
#include <string>
#include <vector>

#include "community/reports/compose/report_photos_view.hpp"
#include "live/event/speak_uploads.hpp"
#include "platform/device/image_picker_controller.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/view_controller.hpp"

namespace nw::live {

void addComposerPhoto(ReportPhotosView& strip, const std::shared_ptr<UIImage>& picked);
void takePickedPhoto(ReportPhotosView& strip, UIImagePickerController& picker, const nw::ImagePickerInfo& info);

inline constexpr const char* kComposerEmpty = "请输入内容";
inline constexpr const char* kComposerFailed = "上传失败";

// The sheet, the picker, the strip's add button and the run's bookkeeping of a composer screen.
// The screen names its strip and what its picture button does (choosePic); showPhotoSource()
// puts up the sheet.
class SpeakComposer : public ReportPhotosViewDelegate,
                      public UIActionSheetDelegate,
                      public UIImagePickerControllerDelegate {
public:
    Json receiveDicCommentFinish;
    long state = 0;
    // Counts the runs' ends, for the progress view shown and hidden once per run.
    int runsEnded = 0;

    virtual void choosePic() = 0;
    void addPickedImage(const std::shared_ptr<UIImage>& image);

    // ---- ReportPhotosViewDelegate
    void ReportPhotosView_andClickAddButton(ReportPhotosView&, const std::shared_ptr<UIButton>&) override;
    // ---- UIActionSheetDelegate
    void clickedButtonAtIndex(UIActionSheet& sheet, long index) override;
    // ---- UIImagePickerControllerDelegate
    void didFinishPickingMediaWithInfo(UIImagePickerController& picker, const nw::ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;

protected:
    virtual UIViewController& composerScreen() = 0;
    virtual ReportPhotosView& composerStrip() = 0;
    void showPhotoSource();

    // The signed-in member's id as the speak sends it.
    static std::string composerMemberId();
    std::vector<std::string> composerJpegs();
    // Covers the whole screen with the progress view until runEnded.
    void showUploading();
    // Hides the progress view and keeps the speak's record and state from the run's result.
    void runEnded(const SpeakRunResult& result);
};

}  // namespace nw::live
