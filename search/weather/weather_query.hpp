#pragma once
// The forecast query of the weather page and the member centre's weather row, to the public
// weather query service:
//   GET <host>/v1/public/yql?q=select%20*%20from%20weather.forecast%20where%20woeid%20in%20(select
//       %20woeid%20from%20geo.places(1)%20where%20text%3D%22<city>%22)%20and%20u=%22c%22
//       &format=json&env=<table store>
// that is, the forecast in degrees Celsius of the first place named <city>, as JSON. The reply's
// "query" object goes to weatherModel::weatherArrayWithData.
//
// Settings, each with an environment override for a run:
//   NEARWELL_WEATHER_HOST  the service's root address (an address without a scheme gets
//                          "https://"; a trailing "/" is dropped)
//   NEARWELL_WEATHER_ENV   the service's community table store, sent as "env"
// Every character of the city name and of the store that may not stand as it is in a query value
// is percent-escaped in UTF-8 (so "&", "#", "=" and "+" stay inside their value).
#include <optional>
#include <string>

namespace nw::weather {

inline constexpr const char* kConfiguredWeatherHost = "https://weather.tarnwick.example";
inline constexpr const char* kConfiguredWeatherEnv = "store://datatables.org/alltableswithkeys";
inline constexpr const char* kWeatherQueryPath = "/v1/public/yql";

std::string weatherHost();
std::string weatherEnv();

// The query text ("q=...&format=json&env=...") for a city name as it stands.
std::string forecastQuery(const std::string& cityName);
// The whole address: host, path, "?" and the query.
std::string forecastAddress(const std::string& cityName);
// The address for a place name held by a screen ("长沙市", the located or stored city): the city
// is the last record of the bundle's city list ("citys.xml") whose name prefixes it; none when no
// record does.
std::optional<std::string> forecastAddressForPlace(const std::string& placeName);

}  // namespace nw::weather
