/*
 * Makes sure a named folder under Caches exists and returns its path.
 */
#include "api/caches/cache_paths.hpp"

#include <filesystem>
#include <system_error>

#include "platform/core/file_manager.hpp"

namespace nw::api {

std::string cachesSubfolder(const std::string& name)
{
    std::filesystem::path folder = AppHome::caches() / name;
    // With an error code create_directories does not throw; the path is returned even if creation
    // failed.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder.string();
}

}  // namespace nw::api
