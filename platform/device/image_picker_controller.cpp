/*
 * Starts an nw::ImagePicker the first time the screen appears and, through the inner Forwarder,
 * passes its answer to pickerDelegate with the controller in place of the model.
 */
#include "platform/device/image_picker_controller.hpp"

class UIImagePickerController::Forwarder : public nw::ImagePickerDelegate {
public:
    explicit Forwarder(std::weak_ptr<UIImagePickerController> owner) : owner_(std::move(owner)) {}
    void didFinishPickingMediaWithInfo(nw::ImagePicker&, const nw::ImagePickerInfo& info) override
    {
        // Keeps the controller alive for the length of the call, even if the delegate lets go of
        // it.
        auto owner = owner_.lock();
        if (!owner) return;
        if (auto d = owner->pickerDelegate.lock()) d->didFinishPickingMediaWithInfo(*owner, info);
    }
    void imagePickerControllerDidCancel(nw::ImagePicker&) override
    {
        auto owner = owner_.lock();
        if (!owner) return;
        if (auto d = owner->pickerDelegate.lock()) d->imagePickerControllerDidCancel(*owner);
    }

private:
    std::weak_ptr<UIImagePickerController> owner_;
};

void UIImagePickerController::viewDidAppear(bool animated)
{
    UINavigationController::viewDidAppear(animated);
    if (picker_) return;  // one pick per picker
    forwarder_ = std::make_shared<Forwarder>(std::static_pointer_cast<UIImagePickerController>(shared_from_this()));
    picker_ = nw::ImagePicker::make();
    // The settings are copied here once, so changes made after the first appearance don't reach
    // the picker.
    picker_->sourceType = sourceType;
    picker_->allowsEditing = allowsEditing;
    picker_->mediaTypes = mediaTypes;
    picker_->delegate = forwarder_;
    picker_->present();
}
