/*
 * Drives the QR scanner page with a simulated camera and a simulated clock. The fixture makes the
 * camera available and authorised, and present() shows the page over a plain root controller. From
 * there the tests follow the moving line, the capture session and the ways out, by a recognised
 * code or by cancelling. A dismissal needs the clock moved on before its result can be checked.
 */
#include <gtest/gtest.h>

#include "community/square/scan/scn_view_controller1.hpp"
#include "platform/core/timer.hpp"
#include "platform/device/capture.hpp"
#include "platform/device/qr_code.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class CodeScannerTest : public UiTest {
protected:
    // The base must be set up first, as it provides the window. The camera state is shared between
    // tests, so it is reset before being set to the ordinary case of a working, permitted camera.
    void SetUp() override
    {
        UiTest::SetUp();
        Camera::reset();
        Camera::setAvailable(true);
        Camera::setAuthorization(AVAuthorizationStatus::Authorized);
        root = UIViewController::make<UIViewController>();
        window->setRootViewController(root);
    }
    void TearDown() override
    {
        Camera::reset();
        UiTest::TearDown();
    }

    // Presents without animation and pumps, so the page has appeared and its session exists on
    // return, provided the camera may be used.
    std::shared_ptr<ScnViewController1> present()
    {
        auto scanner = UIViewController::make<ScnViewController1>();
        root->presentViewController(scanner, false, {});
        pump();
        return scanner;
    }

    // The screen below the scanner; it must still be the window's root once the scanner has gone.
    std::shared_ptr<UIViewController> root;
};

TEST_F(CodeScannerTest, TheLineSweepsFrom110To390AndBackOnTheClock)
{
    // Guards the sweep: 2 points every 0.02 s, turning at the bottom after 140 steps and at the top.
    auto scanner = present();
    EXPECT_EQ(scanner->line->frame(), CGRectMake(50, 110, 220, 2));
    struct Case {
        // Steps counted from the start of the test, not from the previous row.
        int steps;
        CGFloat y;
        // The direction after that step. It turns on arrival: step 140 is at 110 + 140 × 2 = 390
        // and already points up, and step 280 is back at 110 pointing down.
        bool up;
    } cases[] = {{1, 112, false},  {139, 388, false}, {140, 390, true},
                 {141, 388, true}, {280, 110, false}, {281, 112, false}};
    int done = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        // Moves on by the missing steps only. The extra 0.001 s gets past rounding at the tick,
        // and over six rows it adds up to 0.006 s, too little for another 0.02 s step.
        advance(ScnViewController1::kStepSeconds * (c.steps - done) + 0.001);
        done = c.steps;
        EXPECT_DOUBLE_EQ(scanner->line->frame().origin.y, c.y);
        EXPECT_EQ(scanner->upOrdown, c.up);
    }
}

TEST_F(CodeScannerTest, ARecognisedCodeClosesThePageOnce)
{
    // Guards the way out: the first code stops the capture and dismisses; a second delivery before
    // the dismissal ends stops the capture again but must not dismiss the screen below.
    auto scanner = present();
    ASSERT_TRUE(scanner->session);
    EXPECT_TRUE(scanner->session->isRunning());
    EXPECT_EQ(scanner->preview->videoGravity, AVLayerVideoGravityResizeAspectFill);
    // The front of the sublayer list is drawn first, so the preview lies behind the rest of the
    // page.
    EXPECT_EQ(scanner->view()->layer()->sublayers().front(), scanner->preview);
    EXPECT_EQ(scanner->output->metadataObjectTypes(), std::vector<std::string>{AVMetadataObjectTypeQRCode});
    // A real code in front of the camera.
    EXPECT_EQ(Camera::showPicture(QRCode::generate("晚报客户端")), std::vector<std::string>{"晚报客户端"});
    pump();
    EXPECT_FALSE(scanner->session->isRunning());
    // Started again by hand, or the check after the second delivery would pass merely because the
    // first had already stopped it.
    scanner->session->startRunning();
    scanner->didOutputMetadataObjects(*scanner->output, {});
    EXPECT_FALSE(scanner->session->isRunning());
    advance(1);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_EQ(window->rootViewController(), root);
    EXPECT_FALSE(scanner->timer->isValid());
}

TEST_F(CodeScannerTest, CancelDismissesAndStopsTheTimer)
{
    // The test keeps its own pointer, so the timer can still be examined after the page is
    // dismissed.
    auto scanner = present();
    scanner->backAction();
    advance(1);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(scanner->timer->isValid());
}

TEST_F(CodeScannerTest, EachAppearanceBuildsANewChain)
{
    auto scanner = present();
    auto first = scanner->session;
    // present() has already made the page appear once, so this call stands for a second
    // appearance.
    scanner->viewWillAppear(false);
    ASSERT_TRUE(scanner->session);
    EXPECT_NE(scanner->session, first);
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(Camera::runningSessions(), 1);
    // Counting the layers shows that the old preview was removed and not just covered by the new
    // one.
    std::size_t previews = 0;
    for (const auto& layer : scanner->view()->layer()->sublayers())
        if (std::dynamic_pointer_cast<AVCaptureVideoPreviewLayer>(layer)) ++previews;
    EXPECT_EQ(previews, 1u);
}

TEST_F(CodeScannerTest, WithoutCameraOrPermissionNothingIsStartedAndThePageStillShows)
{
    // Guards the missing camera: no crash, no capture, and the member can still leave.
    struct Case {
        const char* name;
        bool available;
        AVAuthorizationStatus status;
        // The member's reply to the permission question. It matters only while the status is
        // undecided: the denied row has true here and still starts nothing.
        bool answer;
        bool running;
    } cases[] = {
        {"no camera", false, AVAuthorizationStatus::Authorized, true, false},
        {"denied", true, AVAuthorizationStatus::Denied, true, false},
        {"restricted", true, AVAuthorizationStatus::Restricted, true, false},
        {"undecided, refused", true, AVAuthorizationStatus::NotDetermined, false, false},
        {"undecided, granted", true, AVAuthorizationStatus::NotDetermined, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row left, since SetUp runs once for the whole loop.
        Camera::reset();
        Camera::setAvailable(c.available);
        Camera::setAuthorization(c.status);
        Camera::setAccessAnswer(c.answer);
        auto scanner = present();
        pump();
        EXPECT_EQ(Camera::runningSessions(), c.running ? 1 : 0);
        EXPECT_EQ(static_cast<bool>(scanner->preview), c.running);
        EXPECT_EQ(scanner->line->superview(), scanner->view());
        // Leaving is part of the check, and it also frees root to present the next row's scanner.
        scanner->backAction();
        advance(1);
        EXPECT_FALSE(root->presentedViewController());
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
