#pragma once
// The public weather service's forecasts, as its query path "/v1/public/yql" answers them.
//
// In <data>/weather:
//   forecast.json   the "results" kept for some places by name (null for a place without one)
//   places.txt      the other places the service knows, one name a line ("#" starts a comment):
//                   each gets a made-up forecast of five days from today, the same for a place on
//                   a day (its figures come from the place's name and the day, nothing else)
// A name the service does not know gets null results.
#include <filesystem>
#include <string>

#include "platform/core/json.hpp"

namespace nw::standin {

// The "results" of a forecast query for `place` on the day `now` (seconds since 1970) falls on in
// `timeZone`; null when the service does not know the place.
Json forecastResults(const std::filesystem::path& weatherFolder, const std::string& place, double now,
                     const std::string& timeZone);

}  // namespace nw::standin
