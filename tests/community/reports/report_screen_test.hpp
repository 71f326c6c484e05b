#pragma once
// The fixture of the report screens' tests: the API test hosts with a key window, the report
// screens registered and a navigation controller as the window's root; the tip screen for one
// report pushed on it.
#include <memory>

#include "community/reports/report_screens.hpp"
#include "community/reports/tips/qj_reporter_award_view_controller.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {

class ReportScreenTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        reports::registerReportScreens();
        navigation = showNavigation();
    }

    // The tip screen for reporter 16's report 101, pushed and laid out with its price and payment
    // blocks.
    std::shared_ptr<QJReporterAwardViewController> pushTipScreen()
    {
        auto screen = std::dynamic_pointer_cast<QJReporterAwardViewController>(
            ScreenRegistry::make("QJReporterAwardViewController", {{"model",
                                                                    {{"newsid", 101},
                                                                     {"reporterid", 16},
                                                                     {"reportername", "赵一鸣"},
                                                                     {"cellphonetlilte", "地铁三号线贯通"}}}}));
        navigation->pushViewController(screen, false);
        screen->view()->layoutIfNeeded();
        screen->price.lock()->layoutIfNeeded();
        screen->payment.lock()->layoutIfNeeded();
        return screen;
    }

    std::shared_ptr<UINavigationController> navigation;
};

}  // namespace nw::test
