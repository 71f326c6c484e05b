#pragma once
// The older centre's weather: the forecast of the member's city (the launch's located "city" when
// "dingwei" is set, else the paper's own town), asked when the centre loads. The forecast is kept
// by the centre and shown nowhere; a transfer error says "获取天气失败", a reply that is no JSON
// dictionary is ignored.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/json.hpp"

namespace nw::me {

inline constexpr const char* kDefaultWeatherCity = "Tarnbury";
inline constexpr const char* kWeatherFailed = "获取天气失败";

// Asks the weather service for the city; `done` runs on the main queue with the forecast list, or
// none when nothing usable came back.
void fetchCentreWeather(const std::string& city, std::function<void(std::optional<Json> forecast)> done);

}  // namespace nw::me
