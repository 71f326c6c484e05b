#include "community/reports/compose/photo_source.hpp"

namespace nw::reports {

void showPhotoSourceSheet(UIViewController& owner, const std::shared_ptr<UIActionSheetDelegate>& delegate)
{
    auto sheet = UIActionSheet::make("选择图片", delegate, "取消", "", {"拍照", "从相册中选取"});
    sheet->showInView(owner.view());
}

void presentPickerForChoice(UIViewController& owner, const std::string& choice,
                            const std::shared_ptr<UIImagePickerControllerDelegate>& delegate, bool allowsEditing)
{
    UIImagePickerControllerSourceType source;
    if (choice == "拍照") {
        if (!UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceTypeCamera)) return;
        source = UIImagePickerControllerSourceTypeCamera;
    } else if (choice == "从相册中选取") {
        source = UIImagePickerControllerSourceTypePhotoLibrary;
    } else {
        return;
    }
    auto picker = UIViewController::make<UIImagePickerController>();
    picker->sourceType = source;
    picker->allowsEditing = allowsEditing;
    picker->pickerDelegate = delegate;
    owner.presentViewController(picker, true);
}

}  // namespace nw::reports
