#pragma once
// The camera preview: a layer that shows a capture session's picture. Nothing is drawn here; the
// layer keeps its session and gravity so that a screen can lay it out and tests can find it.
#include <memory>
#include <string>

#include "platform/device/capture.hpp"
#include "platform/ui/layer.hpp"

inline constexpr const char* AVLayerVideoGravityResizeAspect = "AVLayerVideoGravityResizeAspect";
inline constexpr const char* AVLayerVideoGravityResizeAspectFill = "AVLayerVideoGravityResizeAspectFill";
inline constexpr const char* AVLayerVideoGravityResize = "AVLayerVideoGravityResize";

class AVCaptureVideoPreviewLayer : public CALayer {
public:
    static std::shared_ptr<AVCaptureVideoPreviewLayer> layerWithSession(std::shared_ptr<AVCaptureSession> session);

    const std::shared_ptr<AVCaptureSession>& session() const { return session_; }
    std::string videoGravity = AVLayerVideoGravityResizeAspect;

private:
    AVCaptureVideoPreviewLayer() = default;
    std::shared_ptr<AVCaptureSession> session_;
};
