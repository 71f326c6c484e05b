#pragma once
// The camera as the QR scanner uses it: the default video device, a device input, a session and
// a metadata output that reports QR codes to its delegate.
//
// There is no camera here. nw::Camera says whether a device exists and whether the member allowed
// it, and a run or a test "holds a picture in front of it": every running session with a metadata
// output that asks for QR codes reads the picture with zbar and reports what it found on the
// output's queue. A text can also be shown directly, as if a code carrying it had been read.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/dispatch.hpp"
#include "platform/device/gray_image.hpp"

inline constexpr const char* AVMediaTypeVideo = "vide";
inline constexpr const char* AVMediaTypeAudio = "soun";
inline constexpr const char* AVMetadataObjectTypeQRCode = "org.iso.QRCode";
inline constexpr const char* AVCaptureSessionPresetHigh = "AVCaptureSessionPresetHigh";

enum class AVAuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };

class AVCaptureDevice {
public:
    // Nothing when the device has no camera (nw::Camera::setAvailable).
    static std::shared_ptr<AVCaptureDevice> defaultDeviceWithMediaType(const std::string& mediaType);
    static AVAuthorizationStatus authorizationStatusForMediaType(const std::string& mediaType);
    // Asks the member once (nw::Camera::setAccessAnswer); the handler runs on the main queue.
    static void requestAccessForMediaType(const std::string& mediaType, std::function<void(bool granted)> handler);

    const std::string& mediaType() const { return mediaType_; }

private:
    explicit AVCaptureDevice(std::string type) : mediaType_(std::move(type)) {}
    std::string mediaType_;
};

class AVCaptureInput {
public:
    virtual ~AVCaptureInput() = default;
};

class AVCaptureDeviceInput : public AVCaptureInput {
public:
    // Fails (nothing, and `error`) without a device or without the member's permission.
    static std::shared_ptr<AVCaptureDeviceInput> deviceInputWithDevice(const std::shared_ptr<AVCaptureDevice>& device,
                                                                       std::string* error = nullptr);
    const std::shared_ptr<AVCaptureDevice>& device() const { return device_; }

private:
    AVCaptureDeviceInput() = default;
    std::shared_ptr<AVCaptureDevice> device_;
};

struct AVMetadataMachineReadableCodeObject {
    std::string type;
    std::string stringValue;
};

class AVCaptureOutput {
public:
    virtual ~AVCaptureOutput() = default;
};

class AVCaptureMetadataOutput;

class AVCaptureMetadataOutputObjectsDelegate {
public:
    virtual ~AVCaptureMetadataOutputObjectsDelegate() = default;
    // `captureOutput:didOutputMetadataObjects:fromConnection:` (no connection object here).
    virtual void didOutputMetadataObjects(AVCaptureMetadataOutput& output,
                                          const std::vector<AVMetadataMachineReadableCodeObject>& objects) = 0;
};

class AVCaptureSession;

class AVCaptureMetadataOutput : public AVCaptureOutput, public std::enable_shared_from_this<AVCaptureMetadataOutput> {
public:
    static std::shared_ptr<AVCaptureMetadataOutput> make();

    void setMetadataObjectsDelegate(std::weak_ptr<AVCaptureMetadataOutputObjectsDelegate> delegate,
                                    dispatch_queue_t queue);
    // Types can only be set to ones available, and types are only available once the output has
    // been added to a session with a camera input; otherwise the setter fails and keeps nothing.
    bool setMetadataObjectTypes(const std::vector<std::string>& types);
    const std::vector<std::string>& metadataObjectTypes() const { return types_; }
    std::vector<std::string> availableMetadataObjectTypes() const;

    // The camera stand-in: reports the codes read from a frame, on the delegate's queue.
    void deliver(const std::vector<std::string>& texts);

private:
    friend class AVCaptureSession;
    AVCaptureMetadataOutput() = default;

    std::weak_ptr<AVCaptureMetadataOutputObjectsDelegate> delegate_;
    dispatch_queue_t queue_;
    std::vector<std::string> types_;
    std::weak_ptr<AVCaptureSession> session_;
};

class AVCaptureSession : public std::enable_shared_from_this<AVCaptureSession> {
public:
    static std::shared_ptr<AVCaptureSession> make();
    ~AVCaptureSession();

    std::string sessionPreset = AVCaptureSessionPresetHigh;
    bool canAddInput(const std::shared_ptr<AVCaptureInput>& input) const;
    void addInput(const std::shared_ptr<AVCaptureInput>& input);
    bool canAddOutput(const std::shared_ptr<AVCaptureOutput>& output) const;
    void addOutput(const std::shared_ptr<AVCaptureOutput>& output);
    const std::vector<std::shared_ptr<AVCaptureInput>>& inputs() const { return inputs_; }
    const std::vector<std::shared_ptr<AVCaptureOutput>>& outputs() const { return outputs_; }

    void startRunning();
    void stopRunning();
    bool isRunning() const { return running_; }
    bool hasCameraInput() const;

private:
    friend class AVCaptureMetadataOutput;
    AVCaptureSession() = default;
    std::vector<std::shared_ptr<AVCaptureInput>> inputs_;
    std::vector<std::shared_ptr<AVCaptureOutput>> outputs_;
    bool running_ = false;
};

namespace nw {

// The camera stand-in.
class Camera {
public:
    static void setAvailable(bool available);
    static bool available();
    static void setAuthorization(AVAuthorizationStatus status);
    // The member's answer to the next access request.
    static void setAccessAnswer(bool grant);

    // Shows a picture to every running session; returns the texts of the QR codes read from it.
    static std::vector<std::string> showPicture(const GrayImage& picture);
    // Shows a code carrying `text` (no picture is made or read).
    static void showCode(const std::string& text);
    static int runningSessions();
    static void reset();
};

}  // namespace nw
