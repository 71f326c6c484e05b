/*
 * Turns a place name into a forecast request and hands the parsed days to the caller; each failure
 * returns before `done`, so the caller keeps what it had.
 */
#include "me/centre/centre_weather.hpp"

#include "foundation/models/tq_tool.hpp"
#include "platform/core/values.hpp"
#include "platform/core/log.hpp"
#include "platform/net/http.hpp"
#include "search/weather/weather_model.hpp"
#include "search/weather/weather_query.hpp"

namespace nw::me {

void fetchCentreWeather(const std::string& place, std::function<void(std::vector<std::shared_ptr<weatherModel>>)> done)
{
    auto address = nw::weather::forecastAddressForPlace(place);
    if (!address) {
        NSLog("The older centre finds no city for \"%s\"", place.c_str());
        return;
    }
    HttpRequest request;
    request.url = *address;
    nw::startRequest(std::move(request), [done](HttpResult result) {
        if (result.failed()) {
            TQTool::showAlert(kWeatherFailed);
            return;
        }
        auto reply = NSJSONSerialization::JSONObjectWithData(result.response->body);
        if (!reply || !reply->is_object()) return;
        const Json* query = objectForKey(*reply, "query");
        // A dictionary without "query" still reaches `done`, with a null value parsed in its
        // place, so `done` has to cope with whatever list that yields.
        if (done) done(weatherModel::weatherArrayWithData(query ? *query : Json()));
    });
}

}  // namespace nw::me
