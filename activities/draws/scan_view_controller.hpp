#pragma once
// The QR scanner of the draws: the camera picture in a 280-point frame with a line sweeping it
// (2 points a step from y 110, every 0.02 s, turning after 140 steps), the hint
// "将二维码对准扫描框即可自动扫描" and "取消". Opened by the square's scan button (presented in a
// navigation controller of its own, bar hidden) and the vouchers page (pushed).
//
// One code per scan: the first code read stops the camera. A draw's code (activities/draws/
// draw_code.hpp) asks "get.draw.detail" {"DrawId"} and, when the server knows the draw, opens the
// older shake screen after the checks of a member who may draw (login, bound phone), with the
// prizes left ("totalCount" − "useCount"). A failed detail, or none, shows "网络不给力呀" and the
// camera scans again. Any other text shows an alert with the text (200 characters at most) and
// "取消"; an http or https address also gets "打开链接", which opens it outside the app (no
// token); no other scheme is opened. Without a camera or its permission: "相机未授权".
//
// Leaving ("取消", an alert's buttons): popped when it was pushed, dismissed when it was presented.
// Coming back from the shake screen starts a new capture.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/capture.hpp"
#include "platform/device/preview_layer.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/view_controller.hpp"

class NSTimer;

class ScanViewController : public UIViewController,
                           public AVCaptureMetadataOutputObjectsDelegate,
                           public UIAlertViewDelegate {
public:
    static constexpr double kStepSeconds = 0.02;
    static constexpr long kSteps = 140;
    static constexpr CGFloat kFrameTop = 110, kLineStep = 2;

    ~ScanViewController() override;
    void init() override { hidesBottomBarWhenPushed = true; }

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // ---- AVCaptureMetadataOutputObjectsDelegate
    void didOutputMetadataObjects(AVCaptureMetadataOutput& output,
                                  const std::vector<AVMetadataMachineReadableCodeObject>& objects) override;
    // ---- UIAlertViewDelegate
    void clickedButtonAtIndex(UIAlertView& alert, long index) override;

    // ---- actions
    void backAction();
    void lineStep();
    // What a read text does (the capture delegate's work, without a camera).
    void readCode(const std::string& text);

    std::shared_ptr<AVCaptureDevice> device;
    std::shared_ptr<AVCaptureDeviceInput> input;
    std::shared_ptr<AVCaptureMetadataOutput> output;
    std::shared_ptr<AVCaptureSession> session;
    std::shared_ptr<AVCaptureVideoPreviewLayer> preview;
    std::string stringValue;
    std::shared_ptr<UIImageView> line;
    std::shared_ptr<NSTimer> timer;
    long num = 0;
    bool upOrdown = false;

private:
    void startCamera();
    void scanAgain();
    void askForDraw(std::int64_t drawId);
    void leave();

    std::optional<std::string> offeredLink_;  // the address behind "打开链接"
    bool reading_ = false;                    // a code is being handled: further codes wait
    bool leaving_ = false;
};
