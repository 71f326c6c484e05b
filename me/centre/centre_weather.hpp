#pragma once
// The older centre's weather: the forecast of the member's city (the launch's located "city" when
// "dingwei" is set, else "Tarnbury"), asked when the centre loads through the weather service's
// forecast query (its host is a setting, NEARWELL_WEATHER_HOST for a run). The city asked for is the
// last city of the bundle's list whose name prefixes the place; with none, nothing is asked. A
// transfer error says "获取天气失败"; a reply that is no JSON dictionary is ignored. The forecast is
// kept by the centre and shown nowhere.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class weatherModel;

namespace nw::me {

inline constexpr const char* kDefaultWeatherCity = "Tarnbury";
inline constexpr const char* kWeatherFailed = "获取天气失败";

// Asks the forecast for the place; `done` runs on the main queue with the days of a usable reply
// (not at all when nothing was asked, the transfer failed or the reply was no dictionary).
void fetchCentreWeather(const std::string& place, std::function<void(std::vector<std::shared_ptr<weatherModel>>)> done);

}  // namespace nw::me
