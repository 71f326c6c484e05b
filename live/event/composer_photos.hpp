#pragma once
// The photo step both speak composers share: the strip's add button and the composer's picture
// button open the source sheet, the sheet's choice the picker, and the picker's photo, 800 points
// wide at most, goes into the strip after the picker is put away.
#include <memory>

#include "community/reports/compose/report_photos_view.hpp"
#include "platform/device/image_picker_controller.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/view_controller.hpp"

namespace nw::live {

void addComposerPhoto(ReportPhotosView& strip, const std::shared_ptr<UIImage>& picked);
void takePickedPhoto(ReportPhotosView& strip, UIImagePickerController& picker, const nw::ImagePickerInfo& info);

// The sheet, the picker and the strip's add button of a composer screen. The screen names its
// strip and what its picture button does (choosePic); showPhotoSource() puts up the sheet.
class ComposerPhotoSteps : public ReportPhotosViewDelegate,
                           public UIActionSheetDelegate,
                           public UIImagePickerControllerDelegate {
public:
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
};

}  // namespace nw::live
