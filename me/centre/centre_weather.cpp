#include "me/centre/centre_weather.hpp"

namespace nw::me {

// Weather seam: the weather query lives in the search library's weather folder, which is not
// linked here yet; until it is, the centre asks nothing and keeps an empty forecast.
void fetchCentreWeather(const std::string&, std::function<void(std::optional<Json> forecast)> done)
{
    if (done) done(std::nullopt);
}

}  // namespace nw::me
