#pragma once
// A fixture for view and controller tests: the platform fixture plus a fresh screen (the default
// 320 x 568 profile), application, window registry, touch history and layout queue, and a key
// window of the screen's size.
#include <memory>

#include "platform/ui/application.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {

class UiTest : public PlatformTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<UIWindow> window;
};

}  // namespace nw::test
