#include "live/event/composer_photos.hpp"

#include "community/reports/compose/photo_source.hpp"
#include "community/reports/compose/report_news_baoliao_vc.hpp"
#include "platform/graphics/image.hpp"

namespace nw::live {

void addComposerPhoto(ReportPhotosView& strip, const std::shared_ptr<UIImage>& picked)
{
    if (!picked) return;
    strip.addImage(nw::reports::composerImage(picked));
    strip.layoutIfNeeded();
}

void takePickedPhoto(ReportPhotosView& strip, UIImagePickerController& picker, const nw::ImagePickerInfo& info)
{
    std::shared_ptr<UIImage> image =
        info.originalImage ? UIImage::imageWithContentsOfFile(info.originalImage->file.string()) : nullptr;
    picker.dismissViewControllerAnimated(true);
    addComposerPhoto(strip, image);
}

// ---- ComposerPhotoSteps

void ComposerPhotoSteps::addPickedImage(const std::shared_ptr<UIImage>& image)
{
    addComposerPhoto(composerStrip(), image);
}

void ComposerPhotoSteps::ReportPhotosView_andClickAddButton(ReportPhotosView&, const std::shared_ptr<UIButton>&)
{
    choosePic();
}

void ComposerPhotoSteps::showPhotoSource()
{
    auto& screen = composerScreen();
    nw::reports::showPhotoSourceSheet(screen, screen.sharedAs<UIActionSheetDelegate>());
}

void ComposerPhotoSteps::clickedButtonAtIndex(UIActionSheet& sheet, long index)
{
    auto& screen = composerScreen();
    nw::reports::presentPickerForChoice(screen, sheet.buttonTitleAtIndex(index),
                                        screen.sharedAs<UIImagePickerControllerDelegate>(), false);
}

void ComposerPhotoSteps::didFinishPickingMediaWithInfo(UIImagePickerController& picker, const nw::ImagePickerInfo& info)
{
    takePickedPhoto(composerStrip(), picker, info);
}

void ComposerPhotoSteps::imagePickerControllerDidCancel(UIImagePickerController& picker)
{
    picker.dismissViewControllerAnimated(true);
}

}  // namespace nw::live
