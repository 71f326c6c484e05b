/*
 * Builds a preview layer that shares ownership of its capture session, keeping the session alive.
 */
#include "platform/device/preview_layer.hpp"

std::shared_ptr<AVCaptureVideoPreviewLayer> AVCaptureVideoPreviewLayer::layerWithSession(
    std::shared_ptr<AVCaptureSession> session)
{
    std::shared_ptr<AVCaptureVideoPreviewLayer> layer(new AVCaptureVideoPreviewLayer());
    layer->session_ = std::move(session);
    return layer;
}
