#pragma once
// The city-service screens in the screen registry.
//
//   NearbyController              {}
//   MapDeatilViewController       {"newresult": {"name", "address", "telephone", "location"}}
//   RQVegetablesViewController    {"URL"}
//   ConvenienceWebViewController  {"strTitle", "strUrl"}
//   ConvenienceViewController     {}
namespace nw::search {
void registerCityScreens();
}  // namespace nw::search
