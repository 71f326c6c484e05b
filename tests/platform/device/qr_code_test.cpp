/*
 * Tests QR codes from text to picture and back, then the capture session that reads them from a
 * simulated camera. The coder is checked against itself through PNG, and against zbarimg and
 * qrencode so that an error shared by both of its directions cannot go unnoticed. In the scanner
 * tests a code shown to the camera is decoded, queued, and handed to the delegate on the main
 * queue while the session runs.
 */
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/capture.hpp"
#include "platform/device/qr_code.hpp"
#include "tests/support/platform_test.hpp"
#include "tests/support/command.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Covers plain ASCII, multi-byte UTF-8, an address with "&" and "?", and JSON with quotes. The
// last two also need correct shell quoting in the command-line test.
const std::vector<std::string> kTexts = {
    "hello",
    "扫一扫 中文二维码",
    "http://m.example.com/a?type=goodsdetail&id=88",
    R"({"type":"coupon","id":"3f9a","note":"测试"})",
};

class QRCodeTest : public PlatformTest {};

TEST_F(QRCodeTest, RoundTripGivesTheTextBack)
{
    for (const auto& text : kTexts) {
        const GrayImage image = QRCode::generate(text);
        ASSERT_FALSE(image.empty()) << text;
        // Going through PNG bytes, not passing the image straight on, puts the picture codec under
        // test too.
        auto png = decodePng(encodePng(image));
        ASSERT_TRUE(png);
        EXPECT_EQ(QRCode::decode(*png), std::vector<std::string>{text});
    }
}

TEST_F(QRCodeTest, OurCodesReadByZbarimgAndQrencodeCodesReadByUs)
{
    ASSERT_EQ(runCommand("command -v zbarimg qrencode >/dev/null").exitCode, 0)
        << "install-deps installs zbar-tools and qrencode";
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
        const auto ours = scratch() / ("ours-" + std::to_string(i) + ".png");
        ASSERT_TRUE(writePng(QRCode::generate(kTexts[i]), ours));
        // The output must equal the text byte for byte, with no type prefix and no final newline.
        auto read = runCommand("zbarimg -q --raw -Sbinary " + shellQuote(ours.string()) + " 2>/dev/null");
        EXPECT_EQ(read.exitCode, 0);
        EXPECT_EQ(read.output, kTexts[i]);

        const auto theirs = scratch() / ("theirs-" + std::to_string(i) + ".png");
        ASSERT_EQ(runCommand("qrencode -s 6 -o " + shellQuote(theirs.string()) + " " + shellQuote(kTexts[i]) + " 2>/dev/null").exitCode, 0);
        auto picture = readPng(theirs);
        ASSERT_TRUE(picture);
        EXPECT_EQ(QRCode::decode(*picture), std::vector<std::string>{kTexts[i]});
    }
}

TEST_F(QRCodeTest, BadInputGivesNothing)
{
    EXPECT_TRUE(QRCode::generate("").empty());
    EXPECT_TRUE(QRCode::generate(std::string(8000, 'x')).empty());  // beyond version 40
    EXPECT_TRUE(QRCode::decode(GrayImage{}).empty());
    // A valid picture without a code gives an empty list. The next one claims 64 by 64, that is
    // 4096 pixels, but holds 10 bytes, so the size has to be checked before any pixel is read.
    GrayImage blank{64, 64, std::vector<std::uint8_t>(64 * 64, 255)};
    EXPECT_TRUE(QRCode::decode(blank).empty());
    GrayImage wrongSize{64, 64, std::vector<std::uint8_t>(10, 0)};
    EXPECT_TRUE(QRCode::decode(wrongSize).empty());

    std::string error;
    auto png = encodePng(QRCode::generate("x"));
    // Half a PNG still has a correct start, so the cut is found only while reading on. The error
    // text is optional: the calls below leave it out.
    png.resize(png.size() / 2);
    EXPECT_FALSE(decodePng(png, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(decodePng({'G', 'I', 'F', '8'}));
    EXPECT_FALSE(readPng(scratch() / "missing.png"));
}

struct ScanLog : AVCaptureMetadataOutputObjectsDelegate {
    std::vector<std::string> texts;
    bool onMain = true;
    void didOutputMetadataObjects(AVCaptureMetadataOutput&,
                                  const std::vector<AVMetadataMachineReadableCodeObject>& objects) override
    {
        // Once false it stays false, so a single delivery off the main thread is enough to fail
        // the test.
        onMain = onMain && RunLoop::main().isMainThread();
        for (const auto& o : objects) {
            EXPECT_EQ(o.type, AVMetadataObjectTypeQRCode);
            texts.push_back(o.stringValue);
        }
    }
};

TEST_F(QRCodeTest, ScannerSessionReportsCodesShownToTheCameraOnMainWhileRunning)
{
    auto device = AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo);
    ASSERT_TRUE(device);
    auto input = AVCaptureDeviceInput::deviceInputWithDevice(device);
    ASSERT_TRUE(input);
    auto output = AVCaptureMetadataOutput::make();
    auto log = std::make_shared<ScanLog>();
    output->setMetadataObjectsDelegate(log, dispatch_get_main_queue());
    EXPECT_FALSE(output->setMetadataObjectTypes({AVMetadataObjectTypeQRCode}));  // not in a session yet
    auto session = AVCaptureSession::make();
    ASSERT_TRUE(session->canAddInput(input));
    session->addInput(input);
    ASSERT_TRUE(session->canAddOutput(output));
    session->addOutput(output);
    // The output already belongs to the session and cannot be added twice. Only now that it does
    // belong are the object types accepted, so addOutput has to come before
    // setMetadataObjectTypes.
    EXPECT_FALSE(session->canAddOutput(output));
    ASSERT_TRUE(output->setMetadataObjectTypes({AVMetadataObjectTypeQRCode}));

    // Nothing is running yet, so this code is lost, not kept for later; it must be missing from
    // the final list.
    Camera::showCode("before start");
    session->startRunning();
    // The return value tells what was read from the picture at once, separately from the delivery
    // to the delegate, which waits for the pump.
    EXPECT_EQ(Camera::showPicture(QRCode::generate("扫码领券")), std::vector<std::string>{"扫码领券"});
    EXPECT_TRUE(log->texts.empty());  // delivered on the main queue, not inside the call
    pump();
    EXPECT_EQ(log->texts, std::vector<std::string>{"扫码领券"});
    EXPECT_TRUE(log->onMain);

    // A frame still queued when the session stops is dropped.
    Camera::showCode("late");
    session->stopRunning();
    pump();
    Camera::showCode("after stop");
    pump();
    EXPECT_EQ(log->texts, std::vector<std::string>{"扫码领券"});
    EXPECT_EQ(Camera::runningSessions(), 0);
}

TEST_F(QRCodeTest, NoCameraOrNoPermissionFailsTheInput)
{
    Camera::setAuthorization(AVAuthorizationStatus::Denied);
    std::string error;
    auto device = AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo);
    // Denial does not hide the device: it is still found, and it is the input that fails, with a
    // reason.
    EXPECT_FALSE(AVCaptureDeviceInput::deviceInputWithDevice(device, &error));
    EXPECT_FALSE(error.empty());

    // With the permission still open, the request takes the scripted answer and passes it to the
    // callback. The grant then holds for the device object fetched earlier, under denial.
    Camera::setAuthorization(AVAuthorizationStatus::NotDetermined);
    Camera::setAccessAnswer(true);
    std::vector<bool> answers;
    AVCaptureDevice::requestAccessForMediaType(AVMediaTypeVideo, [&](bool ok) { answers.push_back(ok); });
    pump();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(AVCaptureDeviceInput::deviceInputWithDevice(device));

    // Without a camera the lookup gives null, and making an input from null fails as well, so a
    // caller that passes the result straight on still gets a plain failure.
    Camera::setAvailable(false);
    EXPECT_FALSE(AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo));
    EXPECT_FALSE(AVCaptureDeviceInput::deviceInputWithDevice(nullptr, &error));

    // A session without a camera input does not run.
    auto session = AVCaptureSession::make();
    session->startRunning();
    EXPECT_FALSE(session->isRunning());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
