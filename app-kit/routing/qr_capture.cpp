/*
 * Wires camera input, QR output and preview layer into one running session, and steps the position
 * of the scanner's sweeping line.
 */
#include "app-kit/routing/qr_capture.hpp"

#include "platform/core/dispatch.hpp"
#include "platform/ui/view.hpp"

namespace nw {

QrCapture startQrCapture(UIView& view, const std::shared_ptr<AVCaptureDeviceInput>& input,
                         const std::weak_ptr<AVCaptureMetadataOutputObjectsDelegate>& delegate, CGRect frame)
{
    QrCapture capture;
    capture.output = AVCaptureMetadataOutput::make();
    capture.output->setMetadataObjectsDelegate(delegate, dispatch_get_main_queue());
    capture.session = AVCaptureSession::make();
    capture.session->sessionPreset = AVCaptureSessionPresetHigh;
    if (capture.session->canAddInput(input)) capture.session->addInput(input);
    if (capture.session->canAddOutput(capture.output)) capture.session->addOutput(capture.output);
    // Set only after the output has joined the session with its input: the types an output offers
    // depend on that connection, and asking for one it does not offer raises an exception.
    capture.output->setMetadataObjectTypes({AVMetadataObjectTypeQRCode});
    capture.preview = AVCaptureVideoPreviewLayer::layerWithSession(capture.session);
    capture.preview->videoGravity = AVLayerVideoGravityResizeAspectFill;
    capture.preview->setFrame(frame);
    view.layer()->insertSublayer(capture.preview, 0);
    capture.session->startRunning();
    return capture;
}

void sweepStep(long& step, bool& upwards, long steps)
{
    // With steps = 3 and a start at 0 going down, the values run 1, 2, 3, then 2, 1, 0, and then
    // down again.
    step += upwards ? -1 : 1;
    if (step >= steps) upwards = true;
    if (step <= 0) upwards = false;
}

}  // namespace nw
