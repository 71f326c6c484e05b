#include "live/event/composer_photos.hpp"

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

}  // namespace nw::live
