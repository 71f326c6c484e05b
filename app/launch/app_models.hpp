#pragma once
// The record classes that lower layers make by name (the news data facade's tool): registered
// once at launch, before the first call.
namespace nw::app {
void registerModelClasses();
}  // namespace nw::app
