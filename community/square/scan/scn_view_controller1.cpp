/*
 * Runs a modal camera page that is laid out once and re-armed at each appearance. viewDidLoad
 * builds the controls and starts the timer behind animation1, while viewWillAppear calls
 * setupCamera, which drops the last capture chain and builds a new one as far as device,
 * permission and input allow. A recognised code and the cancel button both end in close(), where
 * closing_ lets the first through. The button, timer and permission callbacks hold the screen
 * weakly, so none of them keeps it alive.
 */
#include "community/square/scan/scn_view_controller1.hpp"

#include "app-kit/routing/qr_capture.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/timer.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"

namespace {

constexpr CGRect kScanCancelFrame{100, 420, 120, 40};
constexpr CGRect kScanPromptFrame{15, 40, 290, 50};
constexpr CGRect kScanFrameFrame{10, 100, 300, 300};
// Inset 10 points from the frame picture on each side: 10 + 10 = 20, 100 + 10 = 110, 300 - 20 =
// 280. Move both together, and kLineTop with them.
constexpr CGRect kScanPreviewFrame{20, 110, 280, 280};
constexpr CGFloat kScanLineX = 50, kScanLineWidth = 220, kScanLineHeight = 2;

}  // namespace

// ---- UIViewController

void ScnViewController1::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::blackColor());
    std::weak_ptr<ScnViewController1> weak = sharedAs<ScnViewController1>();

    auto cancel = UIButton::buttonWithType(UIButtonTypeSystem);
    cancel->setFrame(kScanCancelFrame);
    cancel->setTitle(kCancel, UIControlStateNormal);
    cancel->addTarget(nullptr, "backAction", nw::weakCall(weak, &ScnViewController1::backAction),
                      UIControlEventTouchUpInside);
    view()->addSubview(cancel);

    auto prompt = UIView::make<UILabel>(kScanPromptFrame);
    prompt->setBackgroundColor(UIColor::clearColor());
    prompt->numberOfLines = 2;
    prompt->textColor = UIColor::whiteColor();
    prompt->setText(kPrompt);
    view()->addSubview(prompt);

    auto frame = UIView::make<UIImageView>(kScanFrameFrame);
    frame->setImage(UIImage::imageNamed("pick_bg"));
    view()->addSubview(frame);

    upOrdown = false;
    num = 0;
    line = UIView::make<UIImageView>(CGRect{kScanLineX, kLineTop, kScanLineWidth, kScanLineHeight});
    line->setImage(UIImage::imageNamed("line.png"));
    view()->addSubview(line);

    // The timer holds no target: the screen owns it and stops it when it goes, so a screen left
    // any way at all is freed.
    timer = NSTimer::scheduledTimerWithTimeInterval(kStepSeconds, nullptr,
                                                    nw::weakCall(weak, &ScnViewController1::animation1), nullptr, true);
}

ScnViewController1::~ScnViewController1()
{
    // A repeating timer fires until it is invalidated, so this covers a screen released without
    // close(). It is null if the view never loaded.
    if (timer) timer->invalidate();
}

void ScnViewController1::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    setupCamera();
}

// ---- AVCaptureMetadataOutputObjectsDelegate

void ScnViewController1::didOutputMetadataObjects(AVCaptureMetadataOutput&,
                                                  const std::vector<AVMetadataMachineReadableCodeObject>&)
{
    // Stopped before the dismissal begins; a report that still arrives is turned away by closing_
    // in close().
    if (session) session->stopRunning();
    close();
}

// ---- the page's own actions

void ScnViewController1::setupCamera()
{
    // A new chain replaces the last one.
    if (session) session->stopRunning();
    if (preview) preview->removeFromSuperlayer();
    device = nullptr;
    input = nullptr;
    output = nullptr;
    session = nullptr;
    preview = nullptr;

    device = AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo);
    if (!device) return;
    const auto status = AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo);
    if (status == AVAuthorizationStatus::NotDetermined) {
        std::weak_ptr<ScnViewController1> weak = sharedAs<ScnViewController1>();
        // The answer comes later, so this pass ends with the device set and the rest null. A grant
        // runs setupCamera again from the top, and a page already closing is left alone.
        AVCaptureDevice::requestAccessForMediaType(AVMediaTypeVideo, [weak](bool granted) {
            auto self = weak.lock();
            if (self && granted && !self->closing_) self->setupCamera();
        });
        return;
    }
    if (status != AVAuthorizationStatus::Authorized) return;
    input = AVCaptureDeviceInput::deviceInputWithDevice(device);
    if (!input) return;

    const nw::QrCapture capture = nw::startQrCapture(*view(), input, sharedAs<ScnViewController1>(), kScanPreviewFrame);
    // Kept so the next setupCamera can stop this session and remove this preview.
    output = capture.output;
    session = capture.session;
    preview = capture.preview;
}

void ScnViewController1::animation1()
{
    // num and upOrdown carry the sweep from tick to tick. Step 0 puts the line at y 110, step 70
    // at 250 and step 140 at 390, the preview's bottom edge; one way takes 140 × 0.02 = 2.8 s.
    nw::sweepStep(num, upOrdown, kSteps);
    if (line)
        line->setFrame(CGRect{kScanLineX, kLineTop + kLineStep * static_cast<CGFloat>(num), kScanLineWidth, kScanLineHeight});
}

void ScnViewController1::backAction() { close(); }

void ScnViewController1::close()
{
    // Only the first way out dismisses: a second one would take the screen below with it.
    if (closing_) return;
    // Set before the dismissal starts, so a code recognised during the animation finds it already
    // true.
    closing_ = true;
    std::weak_ptr<ScnViewController1> weak = sharedAs<ScnViewController1>();
    dismissViewControllerAnimated(true, [weak] {
        auto self = weak.lock();
        if (self && self->timer) self->timer->invalidate();
    });
}

namespace nw::square {

void registerScannerScreen()
{
    ScreenRegistry::registerScreen(ScnViewController1::kClassName, [](const Json&) {
        return std::static_pointer_cast<UIViewController>(UIViewController::make<ScnViewController1>());
    });
}

}  // namespace nw::square
