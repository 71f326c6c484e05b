#include "app/launch/app_launch.hpp"

#include "api/requests/api_request_layer.hpp"
#include "app/launch/app_delegate.hpp"
#include "app/launch/app_models.hpp"
#include "platform/ui/application.hpp"

namespace nw::app {

void registerScreens()
{
    // No feature library offers screens yet: the tabs show their placeholders and the routers
    // open nothing (each says so on the console).
}

std::shared_ptr<UIApplicationDelegate> makeAppDelegate()
{
    nw::api::registerRequestLayer();
    registerModelClasses();
    registerScreens();
    return std::make_shared<AppDelegate>();
}

std::shared_ptr<AppDelegate> launchApplication(const Json& launchOptions)
{
    auto delegate = std::static_pointer_cast<AppDelegate>(makeAppDelegate());
    UIApplication::sharedApplication()->launch(delegate, launchOptions);
    return delegate;
}

}  // namespace nw::app
