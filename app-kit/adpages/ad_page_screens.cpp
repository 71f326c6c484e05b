/*
 * Lets the two ad pages be opened by class name, each factory turning loose JSON arguments into
 * the typed values its make() takes. Missing or mistyped arguments become an empty text or 0, so
 * the factories need no checks of their own. registerAdPageScreens has to run before either name
 * is looked up.
 */
#include "app-kit/adpages/ad_page_support.hpp"
#include "app-kit/adpages/kw_ad_view_controller.hpp"
#include "app-kit/adpages/rq_ad_details_vc.hpp"
#include "foundation/screens/screen_registry.hpp"

namespace {

std::string adPageText(const Json& arguments, const char* key)
{
    if (!arguments.is_object() || !arguments.contains(key) || !arguments[key].is_string()) return {};
    return arguments[key].get<std::string>();
}

// The ad's "isshowhead" as the mall sends it: a number, a numeric text or a flag.
std::int64_t adPageFlag(const Json& arguments, const char* key)
{
    if (!arguments.is_object() || !arguments.contains(key)) return 0;
    const Json& value = arguments[key];
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_number_integer()) return value.get<std::int64_t>() != 0 ? 1 : 0;
    if (value.is_number()) return value.get<double>() != 0 ? 1 : 0;
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // Text is compared, not parsed: "" and "0" give 0, while "1", "2" and also "00" give 1.
        return !text.empty() && text != "0" ? 1 : 0;
    }
    return 0;
}

}  // namespace

namespace nw::adpages {

void registerAdPageScreens()
{
    ScreenRegistry::registerScreen("KWAdViewController", [](const Json& arguments) -> std::shared_ptr<UIViewController> {
        return KWAdViewController::make(adPageText(arguments, "URL"));
    });
    ScreenRegistry::registerScreen("RQAdDetailsVC", [](const Json& arguments) -> std::shared_ptr<UIViewController> {
        return RQAdDetailsVC::make(adPageFlag(arguments, "type"), adPageText(arguments, "strUrl"));
    });
}

}  // namespace nw::adpages
