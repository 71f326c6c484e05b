#include "tests/app-kit/share/share_test_support.hpp"

#include "api/config/api_config.hpp"
#include "api/requests/api_request_layer.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"
#include "platform/vendor/share_kit.hpp"
#include "platform/web/web_view.hpp"

namespace nw::test {

void ShareTest::SetUp()
{
    ApiUiTest::SetUp();
    resetToasts();
    ScreenRegistry::reset();
    LoginScreen::reset();
    ShareStandIn::reset();
    api::registerRequestLayer();
    // Registration has to follow the registry reset above, which would otherwise wipe these
    // screens again.
    registerRecordingScreens({"GoodsDetailViewController", "SellerDetailViewController", "WMVerifyOrderViewController",
                              "ZhiFuStyleViewController", "RobRedViewController", "GetCouponViewController",
                              "LoginViewController"});
    UIWebView::setScriptOriginAllowList(api::ownOrigins());
    navigation = UINavigationController::withRootViewController(UIViewController::make());
    navigation->setNavigationBarHidden(true, false);
    window->setRootViewController(navigation);
    // Lets work queued by the new root controller run before the test body starts.
    pump();
}

void ShareTest::TearDown()
{
    navigation.reset();
    UIWebView::setScriptOriginAllowList({});
    ShareStandIn::reset();
    ScreenRegistry::reset();
    LoginScreen::reset();
    ApiUiTest::TearDown();
}

// Recurses, adding a label's own text before those of its subviews; a null view gives an empty
// list.
std::vector<std::string> ShareTest::texts(const std::shared_ptr<UIView>& view)
{
    std::vector<std::string> out;
    if (!view) return out;
    if (auto label = std::dynamic_pointer_cast<UILabel>(view)) out.push_back(label->text());
    for (const auto& sub : view->subviews()) {
        auto more = texts(sub);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

std::vector<std::string> ShareTest::alertTexts()
{
    std::vector<std::string> out;
    for (const auto& alert : visibleAlerts()) {
        out.push_back(alert->alertTitle());
        out.push_back(alert->alertMessage());
    }
    return out;
}

// Encodes the picture again, so callers compare PNG bytes, not image objects.
std::vector<std::uint8_t> ShareTest::pngOf(const std::string& name)
{
    std::string bytes = UIImagePNGRepresentation(UIImage::imageNamed(name));
    return {bytes.begin(), bytes.end()};
}

}  // namespace nw::test
