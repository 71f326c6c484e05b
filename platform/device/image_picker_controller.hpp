#pragma once
// The camera and photo-library picker as a screen: a navigation controller that is presented
// modally and, once on screen, answers its delegate with the pick or the cancel that the run or
// the test scripted (nw::ImagePicker, photo_library.hpp). The delegate dismisses it.
#include <memory>
#include <string>
#include <vector>

#include "platform/device/photo_library.hpp"
#include "platform/ui/navigation_controller.hpp"

class UIImagePickerController;

class UIImagePickerControllerDelegate {
public:
    virtual ~UIImagePickerControllerDelegate() = default;
    // `imagePickerController:didFinishPickingMediaWithInfo:`
    virtual void didFinishPickingMediaWithInfo(UIImagePickerController& picker, const nw::ImagePickerInfo& info) = 0;
    virtual void imagePickerControllerDidCancel(UIImagePickerController& picker) = 0;
};

class UIImagePickerController : public UINavigationController {
public:
    static bool isSourceTypeAvailable(UIImagePickerControllerSourceType type)
    {
        return nw::ImagePicker::isSourceTypeAvailable(type);
    }
    static std::vector<std::string> availableMediaTypesForSourceType(UIImagePickerControllerSourceType type)
    {
        return nw::ImagePicker::availableMediaTypesForSourceType(type);
    }

    UIImagePickerControllerSourceType sourceType = UIImagePickerControllerSourceTypePhotoLibrary;
    bool allowsEditing = false;
    std::vector<std::string> mediaTypes{kUTTypeImage};
    std::weak_ptr<UIImagePickerControllerDelegate> pickerDelegate;

    void viewDidAppear(bool animated) override;
    // The model behind the screen, once it has appeared.
    const std::shared_ptr<nw::ImagePicker>& picker() const { return picker_; }

private:
    class Forwarder;
    std::shared_ptr<Forwarder> forwarder_;
    std::shared_ptr<nw::ImagePicker> picker_;
};
