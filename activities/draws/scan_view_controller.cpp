/*
 * Runs a QR scan from camera to result: each appearance builds a fresh capture, the delegate call
 * stops it at the first code, and readCode sends the text either to the server as a draw or to an
 * alert. Two flags steer this: reading_ drops further codes while one is handled, and leaving_
 * keeps late replies from acting on a screen that is on its way out. A repeating timer moves the
 * line independently of the camera.
 */
#include "activities/draws/scan_view_controller.hpp"

#include "activities/draws/draw_code.hpp"
#include "activities/draws/draw_look.hpp"
#include "api/config/api_config.hpp"
#include "api/requests/tq_http_request.hpp"
#include "app-kit/routing/qr_capture.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/timer.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace {
namespace scan_view_controller_local {
constexpr CGFloat kScFrameSide = 280, kScLineWidth = 220, kScLineHeight = 2;
constexpr const char* kScHint = "将二维码对准扫描框即可自动扫描";
constexpr const char* kScNoCamera = "相机未授权";
constexpr const char* kScOpenLink = "打开链接";
constexpr const char* kScNetworkFailed = "网络不给力呀";

// Step 0 puts the line on the frame's top edge at y 110; step 140 puts it at 110 + 2 * 140 = 390,
// the bottom edge of the 280-point frame. kSteps, kLineStep and kScFrameSide therefore have to
// change together.
CGRect scLineFrame(long step)
{
    return CGRectMake((nw::draws::screenWidth() - kScLineWidth) / 2,
                      ScanViewController::kFrameTop + ScanViewController::kLineStep * static_cast<CGFloat>(step),
                      kScLineWidth, kScLineHeight);
}
}  // namespace scan_view_controller_local
using namespace scan_view_controller_local;
}  // namespace

ScanViewController::~ScanViewController()
{
    // A repeating timer would go on firing after the screen is gone, so it is stopped here for the
    // ways out that do not pass through leave().
    if (timer) timer->invalidate();
    if (session) session->stopRunning();
}

// ---- UIViewController

void ScanViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    const CGFloat width = nw::draws::screenWidth(), height = nw::draws::screenHeight();
    view()->setBackgroundColor(UIColor::blackColor());
    // The button and the timer get a weak pointer: the screen owns timer, and a strong one back
    // would form a cycle.
    std::weak_ptr<ScanViewController> weak = sharedAs<ScanViewController>();

    auto cancel = UIButton::buttonWithType(UIButtonTypeSystem);
    cancel->setFrame(CGRectMake((width - 100) / 2, height - 64, 120, 40));
    cancel->setTitle("取消", UIControlStateNormal);
    cancel->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    cancel->layer()->borderWidth = 1;
    cancel->layer()->borderColor = UIColor::whiteColor();
    cancel->layer()->cornerRadius = 5;
    cancel->addTarget(nullptr, "backAction", nw::weakCall(weak, &ScanViewController::backAction),
                      UIControlEventTouchUpInside);
    view()->addSubview(cancel);

    auto hint = UIView::make<UILabel>(CGRectMake(15, 40, width - 30, 50));
    hint->setBackgroundColor(UIColor::clearColor());
    hint->numberOfLines = 2;
    hint->textColor = UIColor::whiteColor();
    hint->textAlignment = NSTextAlignmentCenter;
    hint->setText(kScHint);
    view()->addSubview(hint);

    auto frame = UIView::make<UIImageView>(CGRectMake((width - kScFrameSide) / 2, kFrameTop, kScFrameSide, kScFrameSide));
    frame->setImage(UIImage::imageNamed("pick_bg"));
    view()->addSubview(frame);

    num = 0;
    upOrdown = false;
    line = UIView::make<UIImageView>(scLineFrame(0));
    line->setImage(UIImage::imageNamed("line"));
    view()->addSubview(line);
    timer = NSTimer::scheduledTimerWithTimeInterval(kStepSeconds, nullptr,
                                                    nw::weakCall(weak, &ScanViewController::lineStep), nullptr, true);
}

void ScanViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    startCamera();
}

// Tears down the former capture before building a new one, so it can be called repeatedly, from
// viewWillAppear and again from the permission callback.
void ScanViewController::startCamera()
{
    if (session) session->stopRunning();
    // Otherwise each return to the screen would leave one more preview layer in the view.
    if (preview) preview->removeFromSuperlayer();
    preview = nullptr;
    session = nullptr;
    output = nullptr;
    reading_ = false;
    device = AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo);
    // Asked only while the member has not decided. The callback ignores the answer and starts
    // over: the status is settled by then, so the second pass goes on to the input.
    if (device && AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo) ==
                      AVAuthorizationStatus::NotDetermined) {
        std::weak_ptr<ScanViewController> weak = sharedAs<ScanViewController>();
        AVCaptureDevice::requestAccessForMediaType(AVMediaTypeVideo, [weak](bool) {
            auto self = weak.lock();
            if (self && !self->leaving_) self->startCamera();
        });
        return;
    }
    input = device ? AVCaptureDeviceInput::deviceInputWithDevice(device) : nullptr;
    // Null covers a missing device as well as one that gave no input. Pressing the alert's button
    // ends in clickedButtonAtIndex, which leaves the screen.
    if (!input) {
        UIAlertView::make("", kScNoCamera, sharedAs<UIAlertViewDelegate>(), "确定", {})->show();
        return;
    }
    // The rectangle equals that of the frame picture in viewDidLoad; if one moves, the other must
    // follow.
    const nw::QrCapture capture =
        nw::startQrCapture(*view(), input, sharedAs<ScanViewController>(),
                           CGRectMake((nw::draws::screenWidth() - kScFrameSide) / 2, kFrameTop, kScFrameSide, kScFrameSide));
    output = capture.output;
    session = capture.session;
    preview = capture.preview;
}

// Resumes the existing session, as no other screen was opened. reading_ is cleared first so that
// the delegate accepts the next code.
void ScanViewController::scanAgain()
{
    reading_ = false;
    if (session && !leaving_) session->startRunning();
}

// ---- AVCaptureMetadataOutputObjectsDelegate

void ScanViewController::didOutputMetadataObjects(AVCaptureMetadataOutput&,
                                                  const std::vector<AVMetadataMachineReadableCodeObject>& objects)
{
    // reading_ also drops codes delivered after the stop below. With several codes in one picture,
    // the first is used.
    if (objects.empty() || reading_ || leaving_) return;
    if (session) session->stopRunning();
    readCode(objects.front().stringValue);
}

void ScanViewController::readCode(const std::string& text)
{
    reading_ = true;
    stringValue = text;
    // For a draw's code reading_ stays true until the reply in askForDraw clears it.
    if (auto drawId = nw::draws::drawIdOfScannedText(text, nw::api::requestKey())) return askForDraw(*drawId);
    // Cleared for each text, so an alert cannot open the address of an earlier code.
    offeredLink_.reset();
    std::vector<std::string> others;
    if (nw::draws::isOfferedLink(text)) {
        offeredLink_ = text;
        // Becomes button 1, after the cancel button at 0; clickedButtonAtIndex relies on that
        // index.
        others.push_back(kScOpenLink);
    }
    UIAlertView::make("", nw::draws::shownScannedText(text), sharedAs<UIAlertViewDelegate>(), "取消", others)->show();
}

void ScanViewController::askForDraw(std::int64_t drawId)
{
    std::weak_ptr<ScanViewController> weak = sharedAs<ScanViewController>();
    TQHTTPRequest::post({{"DrawId", drawId}}, "get.draw.detail", "Method",
                        [weak, drawId](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self || self->leaving_) return;
                            // The order matters: data[0] is looked at only after data proved not
                            // to be empty. With "data": [] known is false and scanning resumes.
                            const bool known = !error && TQTool::checkData(reply) && !reply["data"].empty() &&
                                               reply["data"][0].is_object();
                            if (!known) {
                                TQTool::showMessage(self->view(), kScNetworkFailed);
                                return self->scanAgain();
                            }
                            const std::int32_t left = nw::draws::prizesLeft(reply["data"][0]);
                            // The session stays stopped under the next screen; viewWillAppear
                            // builds a new one on return.
                            self->reading_ = false;
                            nw::draws::open(*self, nw::draws::olderShakeTarget(static_cast<double>(drawId), left));
                        });
}

// ---- UIAlertViewDelegate

void ScanViewController::clickedButtonAtIndex(UIAlertView&, long index)
{
    if (index == 1 && offeredLink_) UIApplication::sharedApplication()->openURL(*offeredLink_);
    leave();
}

// ---- actions

void ScanViewController::lineStep()
{
    nw::sweepStep(num, upOrdown, kSteps);
    if (line) line->setFrame(scLineFrame(num));
}

void ScanViewController::backAction() { leave(); }

void ScanViewController::leave()
{
    // A second tap during the closing animation must not pop or dismiss twice.
    if (leaving_) return;
    leaving_ = true;
    if (session) session->stopRunning();
    auto navigation = navigationController();
    // Having a navigation controller is not enough. When presented in its own, this screen is the
    // root, front() is this and nothing can be popped; in a stack of two with another screen in
    // front, it can.
    const bool pushed = navigation && navigation->viewControllers().size() > 1 &&
                        navigation->viewControllers().front().get() != this;
    if (pushed) {
        if (timer) timer->invalidate();
        navigation->popViewControllerAnimated(true);
        return;
    }
    std::weak_ptr<ScanViewController> weak = sharedAs<ScanViewController>();
    // The navigation controller is what was presented, so it is dismissed as a whole; without one,
    // the screen itself is.
    auto presented = navigation ? std::static_pointer_cast<UIViewController>(navigation)
                                : std::static_pointer_cast<UIViewController>(sharedAs<ScanViewController>());
    // The line keeps sweeping until the dismissal is done, whereas the pop above stops it
    // beforehand.
    presented->dismissViewControllerAnimated(true, [weak] {
        auto self = weak.lock();
        if (self && self->timer) self->timer->invalidate();
    });
}
