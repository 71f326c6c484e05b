#pragma once
// The web views' script allow-list comes from the client's own origins (nw::api::ownOrigins): filled
// once at launch, after the settings are final and before the first web view loads.
namespace nw::app {
void allowScriptsOnOwnHosts();
}  // namespace nw::app
