/*
 * Offers a page the choice of a picture's source and opens the matching picker. It keeps no state
 * between the two steps: the page receives the tapped button and passes its title to
 * presentPictureSource.
 */
#include "mall/catalogue/reviews/picture_source.hpp"

#include "platform/device/image_picker_controller.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/view_controller.hpp"

namespace nw::mall {

void askPictureSource(UIViewController& page)
{
    page.view()->endEditing(true);
    auto sheet =
        UIActionSheet::make("选择图片", page.sharedAs<UIActionSheetDelegate>(), "取消", "", {"拍照", "从相册中选取"});
    sheet->showInView(page.view());
}

void presentPictureSource(UIViewController& page, const std::string& choice)
{
    UIImagePickerControllerSourceType source;
    // The titles must equal those on the sheet above. "拍照" without a camera reaches the last
    // branch, so `source` is set whenever a picker is made.
    if (choice == "拍照" && UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceTypeCamera))
        source = UIImagePickerControllerSourceTypeCamera;
    else if (choice == "从相册中选取")
        source = UIImagePickerControllerSourceTypePhotoLibrary;
    else
        return;
    auto picker = UIViewController::make<UIImagePickerController>();
    picker->sourceType = source;
    picker->pickerDelegate = page.sharedAs<UIImagePickerControllerDelegate>();
    page.presentViewController(picker, true);
}

}  // namespace nw::mall
