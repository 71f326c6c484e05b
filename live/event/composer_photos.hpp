#pragma once
// The photo step both speak composers share: the picker's photo, 800 points wide at most, goes
// into the strip after the picker is put away.
#include <memory>

#include "community/reports/compose/report_photos_view.hpp"
#include "platform/device/image_picker_controller.hpp"

namespace nw::live {

void addComposerPhoto(ReportPhotosView& strip, const std::shared_ptr<UIImage>& picked);
void takePickedPhoto(ReportPhotosView& strip, UIImagePickerController& picker, const nw::ImagePickerInfo& info);

}  // namespace nw::live
