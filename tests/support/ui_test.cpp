#include "tests/support/ui_test.hpp"

#include "platform/ui/ui_reset.hpp"

namespace nw::test {

void UiTest::SetUp()
{
    PlatformTest::SetUp();
    resetUserInterface();
    window = UIView::make<UIWindow>(UIScreen::mainScreen()->bounds());
    window->makeKeyAndVisible();
}

void UiTest::TearDown()
{
    window.reset();
    resetUserInterface();
    PlatformTest::TearDown();
}

}  // namespace nw::test
