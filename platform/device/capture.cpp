/*
 * Simulates a camera that reads QR codes: process-wide state holds availability, permission and
 * the running sessions, and the Camera functions feed it pictures or texts. A text goes from there
 * to each running session, through its metadata outputs, and on to the delegate by way of a
 * dispatch queue. Order matters during setup: the session needs its camera input and the output
 * must be added to it before the output accepts the QR type, and a session without a camera input
 * does not start.
 */
#include "platform/device/capture.hpp"

#include <algorithm>
#include <mutex>

#include "platform/core/run_loop.hpp"
#include "platform/device/qr_code.hpp"

namespace {

struct CameraState {
    bool available = true;
    AVAuthorizationStatus status = AVAuthorizationStatus::Authorized;
    bool answer = true;
    // Weak, so being listed here does not keep a session alive; readers must lock each entry and
    // skip the expired ones.
    std::vector<std::weak_ptr<AVCaptureSession>> running;
};
CameraState& camera()
{
    static CameraState state;
    return state;
}

}  // namespace

// ---- device

std::shared_ptr<AVCaptureDevice> AVCaptureDevice::defaultDeviceWithMediaType(const std::string& mediaType)
{
    if (mediaType != AVMediaTypeVideo || !camera().available) return nullptr;
    return std::shared_ptr<AVCaptureDevice>(new AVCaptureDevice(mediaType));
}

AVAuthorizationStatus AVCaptureDevice::authorizationStatusForMediaType(const std::string&)
{
    return camera().status;
}

// Only an undetermined status consults the prepared answer; after that the decision stands. With
// the answer set to false, the first request turns the status to Denied, and a second one reports
// false even if the answer has become true meanwhile. The handler runs later from the main run
// loop, with the result fixed at the time of the request.
void AVCaptureDevice::requestAccessForMediaType(const std::string&, std::function<void(bool)> handler)
{
    auto& c = camera();
    if (c.status == AVAuthorizationStatus::NotDetermined)
        c.status = c.answer ? AVAuthorizationStatus::Authorized : AVAuthorizationStatus::Denied;
    const bool granted = c.status == AVAuthorizationStatus::Authorized;
    if (handler) nw::RunLoop::main().post([handler = std::move(handler), granted] { handler(granted); });
}

std::shared_ptr<AVCaptureDeviceInput> AVCaptureDeviceInput::deviceInputWithDevice(
    const std::shared_ptr<AVCaptureDevice>& device, std::string* error)
{
    if (!device) {
        if (error) *error = "no capture device";
        return nullptr;
    }
    // Permission is checked only when the input is created; a later change of status does not
    // affect an input that already exists.
    if (camera().status != AVAuthorizationStatus::Authorized) {
        if (error) *error = "the member has not allowed the camera";
        return nullptr;
    }
    std::shared_ptr<AVCaptureDeviceInput> input(new AVCaptureDeviceInput());
    input->device_ = device;
    return input;
}

// ---- metadata output

std::shared_ptr<AVCaptureMetadataOutput> AVCaptureMetadataOutput::make()
{
    return std::shared_ptr<AVCaptureMetadataOutput>(new AVCaptureMetadataOutput());
}

void AVCaptureMetadataOutput::setMetadataObjectsDelegate(std::weak_ptr<AVCaptureMetadataOutputObjectsDelegate> delegate,
                                                         dispatch_queue_t queue)
{
    delegate_ = std::move(delegate);
    queue_ = std::move(queue);
}

std::vector<std::string> AVCaptureMetadataOutput::availableMetadataObjectTypes() const
{
    // The link is set by addOutput(), so an output that belongs to no session offers no types.
    auto session = session_.lock();
    if (!session || !session->hasCameraInput()) return {};
    return {AVMetadataObjectTypeQRCode};
}

// All or nothing: one unavailable type leaves the previous selection untouched. An empty list is
// accepted and turns delivery off.
bool AVCaptureMetadataOutput::setMetadataObjectTypes(const std::vector<std::string>& types)
{
    const auto available = availableMetadataObjectTypes();
    for (const auto& t : types)
        if (std::find(available.begin(), available.end(), t) == available.end()) return false;
    types_ = types;
    return true;
}

void AVCaptureMetadataOutput::deliver(const std::vector<std::string>& texts)
{
    if (texts.empty() || std::find(types_.begin(), types_.end(), AVMetadataObjectTypeQRCode) == types_.end()) return;
    std::vector<AVMetadataMachineReadableCodeObject> objects;
    for (const auto& t : texts) objects.push_back({AVMetadataObjectTypeQRCode, t});
    // Weak, so a queued delivery does not prolong the output's life. The session and the delegate
    // are likewise looked up only when the block runs, so a delegate replaced in the meantime gets
    // the objects in place of the old one.
    std::weak_ptr<AVCaptureMetadataOutput> weak = weak_from_this();
    auto run = [weak, objects] {
        auto self = weak.lock();
        if (!self) return;
        auto session = self->session_.lock();
        if (!session || !session->isRunning()) return;  // stopped before the frame was handled
        if (auto d = self->delegate_.lock()) d->didOutputMetadataObjects(*self, objects);
    };
    dispatch_async(queue_ ? queue_ : dispatch_get_main_queue(), run);
}

// ---- session

std::shared_ptr<AVCaptureSession> AVCaptureSession::make()
{
    return std::shared_ptr<AVCaptureSession>(new AVCaptureSession());
}

AVCaptureSession::~AVCaptureSession() = default;

bool AVCaptureSession::canAddInput(const std::shared_ptr<AVCaptureInput>& input) const
{
    return input && std::find(inputs_.begin(), inputs_.end(), input) == inputs_.end();
}

void AVCaptureSession::addInput(const std::shared_ptr<AVCaptureInput>& input)
{
    if (canAddInput(input)) inputs_.push_back(input);
}

bool AVCaptureSession::canAddOutput(const std::shared_ptr<AVCaptureOutput>& output) const
{
    return output && std::find(outputs_.begin(), outputs_.end(), output) == outputs_.end();
}

void AVCaptureSession::addOutput(const std::shared_ptr<AVCaptureOutput>& output)
{
    if (!canAddOutput(output)) return;
    outputs_.push_back(output);
    // The session owns its outputs, so the way back is weak to avoid an ownership cycle.
    if (auto meta = std::dynamic_pointer_cast<AVCaptureMetadataOutput>(output)) meta->session_ = weak_from_this();
}

bool AVCaptureSession::hasCameraInput() const
{
    return std::any_of(inputs_.begin(), inputs_.end(),
                       [](const auto& i) { return std::dynamic_pointer_cast<AVCaptureDeviceInput>(i) != nullptr; });
}

void AVCaptureSession::startRunning()
{
    // Returning early when already running keeps the session from being listed twice, which would
    // deliver each text twice.
    if (running_ || !hasCameraInput()) return;
    running_ = true;
    camera().running.push_back(weak_from_this());
}

void AVCaptureSession::stopRunning()
{
    // Cleared before anything else: deliveries already queued check this flag and drop their
    // objects.
    running_ = false;
    auto& list = camera().running;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const auto& w) {
                                  auto s = w.lock();
                                  // Expired entries are swept out along with this session.
                                  return !s || s.get() == this;
                              }),
               list.end());
}

// ---- the stand-in

namespace nw {
namespace {

void showTexts(const std::vector<std::string>& texts)
{
    // Works on a copy, so a session that starts or stops during the walk cannot invalidate the
    // iterators.
    auto sessions = camera().running;
    for (const auto& weak : sessions) {
        auto session = weak.lock();
        if (!session || !session->isRunning()) continue;
        for (const auto& output : session->outputs())
            if (auto meta = std::dynamic_pointer_cast<AVCaptureMetadataOutput>(output)) meta->deliver(texts);
    }
}

}  // namespace

void Camera::setAvailable(bool available) { camera().available = available; }
bool Camera::available() { return camera().available; }
void Camera::setAuthorization(AVAuthorizationStatus status) { camera().status = status; }
void Camera::setAccessAnswer(bool grant) { camera().answer = grant; }

// Returns what was decoded whether or not a running session was there to receive it.
std::vector<std::string> Camera::showPicture(const GrayImage& picture)
{
    auto texts = QRCode::decode(picture);
    showTexts(texts);
    return texts;
}

// Skips the decoder, so the text reaches the delegates exactly as given.
void Camera::showCode(const std::string& text) { showTexts({text}); }

int Camera::runningSessions()
{
    int n = 0;
    // Sessions destroyed without being stopped may still be listed, so only those that can be
    // locked count.
    for (const auto& w : camera().running)
        if (auto s = w.lock(); s && s->isRunning()) ++n;
    return n;
}

void Camera::reset() { camera() = CameraState{}; }

}  // namespace nw
