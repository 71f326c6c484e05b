/*
 * Runs the picker as a view controller inside a real window: a screen presents it, the scripted
 * answer reaches the screen's delegate methods, and those dismiss the picker. The loop does this
 * once for a pick and once for a cancel.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/device/image_picker_controller.hpp"
#include "platform/ui/window.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class ImagePickerControllerTest : public UiTest {};

// Plays both roles, presenter and delegate. Each callback must dismiss the picker itself; without
// that it would still be presented when the loop checks.
struct Screen : UIViewController, UIImagePickerControllerDelegate {
    std::vector<std::string> log;
    void didFinishPickingMediaWithInfo(UIImagePickerController& picker, const ImagePickerInfo& info) override
    {
        log.push_back(info.editedImage ? "edited " + info.editedImage->file.string() : "original");
        picker.dismissViewControllerAnimated(false);
    }
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override
    {
        log.push_back("cancel");
        picker.dismissViewControllerAnimated(false);
    }
};

TEST_F(ImagePickerControllerTest, PresentedPickerAnswersItsDelegateOnceOnScreenAndIsDismissed)
{
    auto screen = UIViewController::make<Screen>();
    window->setRootViewController(screen);
    pump();

    ImagePickerInfo info;
    info.originalImage = PickedImage{"/pics/o.jpg", 800, 600, UIImageOrientationUp};
    info.editedImage = PickedImage{"/pics/e.jpg", 600, 600, UIImageOrientationUp};
    // Both answers are queued before any picker exists, so the first round takes the pick and the
    // second the cancel.
    ImagePicker::scriptPick(info);
    ImagePicker::scriptCancel();

    for (int i = 0; i < 2; ++i) {
        auto picker = UIViewController::make<UIImagePickerController>();
        picker->sourceType = UIImagePickerControllerSourceTypePhotoLibrary;
        picker->allowsEditing = true;
        picker->pickerDelegate = std::static_pointer_cast<Screen>(screen);
        screen->presentViewController(picker, false);
        pump();
        // One pump has to cover presentation, answer and dismissal. If the first picker lingered,
        // the second round would start from a screen that is still presenting.
        EXPECT_EQ(screen->presentedViewController(), nullptr) << i;
    }
    EXPECT_EQ(screen->log, (std::vector<std::string>{"edited /pics/e.jpg", "cancel"}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
