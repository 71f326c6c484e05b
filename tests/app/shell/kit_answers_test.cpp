/*
 * Feeds kit answers, the arguments of a script's `kit` line, straight to `shell::giveKitAnswer`
 * and checks their effect through the device classes an app would use. An empty result means the
 * answer was taken; otherwise the result holds the reason it was refused. Camera and location
 * state is static, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include "app/shell/kit_answers.hpp"
#include "platform/device/capture.hpp"
#include "platform/device/gray_image.hpp"
#include "platform/device/location.hpp"
#include "platform/device/qr_code.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class KitAnswersTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        // Nothing writes tour.txt: its path only places the script in the scratch folder, where a
        // bare name such as "code.png" is looked up.
        script.file = scratch() / "tour.txt";
        Camera::reset();
        LocationSimulator::reset();
    }
    void TearDown() override
    {
        Camera::reset();
        LocationSimulator::reset();
        PlatformTest::TearDown();
    }
    shell::Script script;
};

TEST_F(KitAnswersTest, TheCameraSeesAPictureFileAndRunningScannersReadIt)
{
    // Guards the scanner's end in a script: the QR code in the file reaches a running capture.
    Camera::setAvailable(true);
    Camera::setAuthorization(AVAuthorizationStatus::Authorized);
    ASSERT_TRUE(writePng(QRCode::generate("晚报客户端 扫码订阅"), scratch() / "code.png"));
    auto session = AVCaptureSession::make();
    auto input =
        AVCaptureDeviceInput::deviceInputWithDevice(AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo));
    ASSERT_TRUE(input);
    session->addInput(input);
    auto output = AVCaptureMetadataOutput::make();
    struct Heard : AVCaptureMetadataOutputObjectsDelegate {
        std::vector<std::string> texts;
        void didOutputMetadataObjects(AVCaptureMetadataOutput&,
                                      const std::vector<AVMetadataMachineReadableCodeObject>& objects) override
        {
            for (const auto& object : objects) texts.push_back(object.stringValue);
        }
    };
    auto heard = std::make_shared<Heard>();
    output->setMetadataObjectsDelegate(heard, dispatch_get_main_queue());
    session->addOutput(output);
    // Comes after addInput and addOutput, since AVFoundation offers an output's metadata types
    // only once its session has a camera input.
    ASSERT_TRUE(output->setMetadataObjectTypes({AVMetadataObjectTypeQRCode}));
    session->startRunning();
    EXPECT_FALSE(shell::giveKitAnswer("camera", {"code.png"}, script));
    // The delegate was given the main queue, so the texts are there only after the queue has run.
    pump();
    EXPECT_EQ(heard->texts, std::vector<std::string>{"晚报客户端 扫码订阅"});

    auto missing = shell::giveKitAnswer("camera", {"none.png"}, script);
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("no PNG picture"), std::string::npos);
    EXPECT_TRUE(shell::giveKitAnswer("camera", {}, script));

    // Denial shows in the next attempt to open the device, which yields no input; "allow" makes
    // the same call succeed again.
    EXPECT_FALSE(shell::giveKitAnswer("camera", {"deny"}, script));
    EXPECT_FALSE(AVCaptureDeviceInput::deviceInputWithDevice(AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo)));
    EXPECT_FALSE(shell::giveKitAnswer("camera", {"allow"}, script));
    EXPECT_TRUE(AVCaptureDeviceInput::deviceInputWithDevice(AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo)));
}

TEST_F(KitAnswersTest, ALocationLineBecomesThePhonesPosition)
{
    EXPECT_FALSE(shell::giveKitAnswer("location", {"45.756967", "126.642464"}, script));
    pump();
    auto position = LocationSimulator::currentPosition();
    ASSERT_TRUE(position);
    EXPECT_DOUBLE_EQ(position->coordinate.latitude, 45.756967);
    EXPECT_DOUBLE_EQ(position->coordinate.longitude, 126.642464);
    // One number, a word for a number, latitude 95 (past 90), longitude 190 (past 180) and a third
    // argument are all refused with the same reminder of the form.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"45.7"}, {"north", "126.6"}, {"95", "126.6"}, {"45.7", "190"}, {"45.7", "126.6", "3"}}) {
        auto why = shell::giveKitAnswer("location", bad, script);
        ASSERT_TRUE(why) << bad.size();
        EXPECT_NE(why->find("LATITUDE LONGITUDE"), std::string::npos);
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
