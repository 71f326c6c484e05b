#pragma once
// Folders under the app's Caches folder.
#include <string>

namespace nw::api {

// Caches/<name>, created with any missing parents (errors ignored).
std::string cachesSubfolder(const std::string& name);

}  // namespace nw::api
