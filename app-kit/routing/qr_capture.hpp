#pragma once
// The camera chain of the QR scanners: a capture session reading QR codes from a camera input,
// reporting them to the screen on the main queue, with the camera picture in a frame of the
// screen's view, below its other layers.
#include <memory>

#include "platform/device/capture.hpp"
#include "platform/device/preview_layer.hpp"
#include "platform/graphics/geometry.hpp"

class UIView;

namespace nw {

struct QrCapture {
    std::shared_ptr<AVCaptureMetadataOutput> output;
    std::shared_ptr<AVCaptureSession> session;
    std::shared_ptr<AVCaptureVideoPreviewLayer> preview;
};

// Builds the chain on `input`, puts its picture at `frame` at the back of `view` and starts it.
QrCapture startQrCapture(UIView& view, const std::shared_ptr<AVCaptureDeviceInput>& input,
                         const std::weak_ptr<AVCaptureMetadataOutputObjectsDelegate>& delegate, CGRect frame);

// One step of the line sweeping the scanner's frame: `step` moves one towards the end the line is
// heading for (down from 0 while `upwards` is false), turning on reaching 0 or `steps`.
void sweepStep(long& step, bool& upwards, long steps);

}  // namespace nw
