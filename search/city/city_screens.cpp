/*
 * Fills the screen registry with a factory for each of five city pages, keyed by class name, so
 * that a page can be opened from a name and a JSON argument object. registerCityScreens has to run
 * before such a lookup. Each factory makes a new page per call and hands it back as a
 * UIViewController.
 */
#include "search/city/city_screens.hpp"

#include "foundation/screens/screen_registry.hpp"
#include "platform/core/values.hpp"
#include "search/city/convenience_view_controller.hpp"
#include "search/city/convenience_web_view_controller.hpp"
#include "search/city/map_deatil_view_controller.hpp"
#include "search/city/nearby_controller.hpp"
#include "search/city/rq_vegetables_view_controller.hpp"

namespace nw::search {

namespace {

// Gives "" for a missing or null argument, so the factories of the web pages need no check of
// their own.
std::string cityArgument(const Json& arguments, const char* key)
{
    const Json* value = objectForKey(arguments, key);
    return value && !value->is_null() ? description(value) : std::string();
}

}  // namespace

void registerCityScreens()
{
    ScreenRegistry::registerScreen(NearbyController::kClassName, [](const Json&) {
        return std::static_pointer_cast<UIViewController>(UIViewController::make<NearbyController>());
    });
    ScreenRegistry::registerScreen(MapDeatilViewController::kClassName, [](const Json& arguments) {
        auto page = UIViewController::make<MapDeatilViewController>();
        // Only a JSON object replaces the page's newresult; a missing key or another type leaves
        // the page's default in place.
        const Json* place = objectForKey(arguments, "newresult");
        if (place && place->is_object()) page->newresult = *place;
        return std::static_pointer_cast<UIViewController>(page);
    });
    ScreenRegistry::registerScreen(RQVegetablesViewController::kClassName, [](const Json& arguments) {
        return std::static_pointer_cast<UIViewController>(
            RQVegetablesViewController::initWithURL(cityArgument(arguments, "URL")));
    });
    ScreenRegistry::registerScreen(ConvenienceWebViewController::kClassName, [](const Json& arguments) {
        return std::static_pointer_cast<UIViewController>(ConvenienceWebViewController::make(
            cityArgument(arguments, "strTitle"), cityArgument(arguments, "strUrl")));
    });
    ScreenRegistry::registerScreen(ConvenienceViewController::kClassName, [](const Json&) {
        return std::static_pointer_cast<UIViewController>(UIViewController::make<ConvenienceViewController>());
    });
}

}  // namespace nw::search
