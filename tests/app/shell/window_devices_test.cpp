#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "activities/draws/scan_view_controller.hpp"
#include "app/shell/app_process.hpp"
#include "platform/device/capture.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// The button titled `title` in any window on screen, front-most window first.
std::shared_ptr<UIButton> buttonTitled(const std::string& title)
{
    std::function<std::shared_ptr<UIButton>(const std::shared_ptr<UIView>&)> search =
        [&](const std::shared_ptr<UIView>& view) -> std::shared_ptr<UIButton> {
        if (auto button = std::dynamic_pointer_cast<UIButton>(view); button && button->currentTitle() == title)
            return button;
        for (const auto& sub : view->subviews())
            if (auto found = search(sub)) return found;
        return nullptr;
    };
    auto windows = UIWindow::windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto found = search(*it)) return found;
    return nullptr;
}

class WindowDevicesTest : public UiTest {
protected:
    void TearDown() override
    {
        Camera::reset();
        resetAlerts();
        UiTest::TearDown();
    }
};

// Guards the window's camera: it reported one that never sees anything, so the scanner's frame and
// sweeping line ran for good. The window has no camera: the scanner says "相机未授权", and the
// finger on "确定" closes it.
TEST_F(WindowDevicesTest, TheWindowHasNoCameraSoTheScannerSaysSoAndClosesOnOK)
{
    shell::useWindowDevices();
    auto navigation = showNavigation();
    auto scanner = pushLoaded(*navigation, UIViewController::make<ScanViewController>());
    ASSERT_TRUE(findAlert("相机未授权"));
    EXPECT_FALSE(scanner->session);
    auto ok = buttonTitled("确定");
    ASSERT_TRUE(ok);
    tapAt(ok->convertPointToView(CGPointMake(ok->bounds().size.width / 2, ok->bounds().size.height / 2), nullptr));
    advance(1);
    pump();
    EXPECT_FALSE(findAlert("相机未授权"));
    EXPECT_NE(navigation->viewControllers().back(), scanner);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
