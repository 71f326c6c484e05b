#pragma once
// A small full-screen code scanner: the camera picture in a framed square with a line sweeping up
// and down, closing as soon as the camera recognises a QR code (the text is not handed on: nobody
// asks for it). Presented modally; every way out ("取消", a recognised code) dismisses it. No
// screen opens it; the registry has it as "ScnViewController1".
//
// The camera is asked for each time the page comes on screen. While the member has not decided,
// the page asks for camera permission and builds the capture once it is given; without a camera,
// its input or the permission, it adds and starts nothing and shows its frame, text and "取消".
#include <memory>
#include <vector>

#include "platform/device/capture.hpp"
#include "platform/device/preview_layer.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/view_controller.hpp"

class NSTimer;

class ScnViewController1 : public UIViewController, public AVCaptureMetadataOutputObjectsDelegate {
public:
    static constexpr const char* kClassName = "ScnViewController1";
    static constexpr const char* kPrompt = "将二维码图像置于矩形方框内，离手机摄像头10CM左右，系统会自动识别。";
    static constexpr const char* kCancel = "取消";
    // The line's sweep: 2 points a step from y 110, every 0.02 s, turning after 140 steps.
    static constexpr double kStepSeconds = 0.02;
    static constexpr long kSteps = 140;
    static constexpr CGFloat kLineTop = 110, kLineStep = 2;

    ~ScnViewController1() override;

    std::shared_ptr<AVCaptureDevice> device;
    std::shared_ptr<AVCaptureDeviceInput> input;
    std::shared_ptr<AVCaptureMetadataOutput> output;
    std::shared_ptr<AVCaptureSession> session;
    std::shared_ptr<AVCaptureVideoPreviewLayer> preview;
    std::shared_ptr<UIImageView> line;
    std::shared_ptr<NSTimer> timer;
    long num = 0;
    bool upOrdown = false;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // ---- AVCaptureMetadataOutputObjectsDelegate
    void didOutputMetadataObjects(AVCaptureMetadataOutput& output,
                                  const std::vector<AVMetadataMachineReadableCodeObject>& objects) override;

    // ---- the page's own actions
    void setupCamera();
    void animation1();
    void backAction();

private:
    void close();

    bool closing_ = false;
};

namespace nw::square {
void registerScannerScreen();
}  // namespace nw::square
