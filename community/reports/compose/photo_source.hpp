#pragma once
// The composers' way to a photo: the "选择图片" sheet ("拍照", "从相册中选取") and the picker its
// choice opens.
#include <memory>
#include <string>

#include "platform/ui/alert.hpp"
#include "platform/device/image_picker_controller.hpp"
#include "platform/ui/view_controller.hpp"

namespace nw::reports {

void showPhotoSourceSheet(UIViewController& owner, const std::shared_ptr<UIActionSheetDelegate>& delegate);

// Presents the picker for the sheet's chosen title; nothing for "取消", or for "拍照" on a machine
// without a camera.
void presentPickerForChoice(UIViewController& owner, const std::string& choice,
                            const std::shared_ptr<UIImagePickerControllerDelegate>& delegate, bool allowsEditing);

}  // namespace nw::reports
