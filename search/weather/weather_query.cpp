/*
 * Builds the forecast address for a city or place name from the host, a fixed path and a query.
 * The query's fixed parts are already percent-escaped, so just the city name and the store are
 * escaped here; escaping the whole text would turn "%20" into "%2520". forecastAddressForPlace
 * first replaces a place name by the matching name in the city list, then takes the same path.
 */
#include "search/weather/weather_query.hpp"

#include <cstdlib>

#include "platform/core/text.hpp"
#include "search/weather/parse_xml.hpp"

namespace {

constexpr const char* kWeatherQueryHead =
    "q=select%20*%20from%20weather.forecast%20where%20woeid%20in%20(select%20woeid%20from%20geo.places(1)"
    "%20where%20text%3D%22";
constexpr const char* kWeatherQueryTail = "%22)%20and%20u=%22c%22&format=json&env=";
// Everything of the address punctuation that would end or change a query value.
constexpr const char* kWeatherValueReserved = "!*'();:@&=+$,/?%#[]";

// A variable that is set but empty counts as not set, so the configured value is used.
std::string weatherSetting(const char* variable, const char* configured)
{
    const char* value = std::getenv(variable);
    return value && *value ? value : configured;
}

std::string weatherQueryValue(const std::string& text)
{
    return nw::stringByAddingPercentEscapes(text, kWeatherValueReserved);
}

}  // namespace

namespace nw::weather {

std::string weatherHost()
{
    std::string root = weatherSetting("NEARWELL_WEATHER_HOST", kConfiguredWeatherHost);
    // The scheme is added before trailing slashes are dropped, and kWeatherQueryPath brings its
    // own leading slash.
    if (root.find("://") == std::string::npos) root = "https://" + root;
    while (!root.empty() && root.back() == '/') root.pop_back();
    return root;
}

std::string weatherEnv() { return weatherSetting("NEARWELL_WEATHER_ENV", kConfiguredWeatherEnv); }

std::string forecastQuery(const std::string& cityName)
{
    return std::string(kWeatherQueryHead) + weatherQueryValue(cityName) + kWeatherQueryTail +
           weatherQueryValue(weatherEnv());
}

std::string forecastAddress(const std::string& cityName)
{
    return weatherHost() + kWeatherQueryPath + "?" + forecastQuery(cityName);
}

std::optional<std::string> forecastAddressForPlace(const std::string& placeName)
{
    auto city = lastCityPrefixing(ParseXML::make()->getADData(), placeName);
    if (!city) return std::nullopt;
    return forecastAddress(city->cityName);
}

}  // namespace nw::weather
