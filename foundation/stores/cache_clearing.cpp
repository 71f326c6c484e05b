/*
 * Finds the user's caches folder and empties it. Clearing runs in a fixed order: stores that hold
 * a file open let go of it, the entries are listed and removed, and the stores are set up again.
 * The read-mark store needs no closing here, because it keeps no connection between sessions.
 */
#include "foundation/stores/cache_clearing.hpp"

#include <system_error>
#include <vector>

#include "foundation/stores/kw_library_sqlite.hpp"
#include "foundation/stores/qj_status_database.hpp"
#include "foundation/stores/tq_library_sqlite.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/log.hpp"

namespace nw {

std::filesystem::path cachesFolderPath()
{
    auto caches = NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true);
    return caches.empty() ? std::filesystem::path() : std::filesystem::path(caches.front());
}

void clearCachesFolder()
{
    const auto folder = cachesFolderPath();
    if (folder.empty()) return;
    QJStatusDatabase::sharedDatabase().closeDatabase();
    KWLibrarySqlite::sharedLibrarySqlite().closeDataBase();

    std::error_code error;
    // Entries are gathered before the first removal, since the standard leaves open whether a
    // directory iterator sees changes made while it walks.
    std::vector<std::filesystem::path> entries;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    // remove_all takes a link for the link; a folder goes with everything below it.
    for (const auto& entry : entries) {
        std::error_code removeError;
        std::filesystem::remove_all(entry, removeError);
        if (removeError)
            NSLog("Clearing the caches: %s stays (%s)", entry.filename().c_str(), removeError.message().c_str());
    }

    TQLibrarySqlite::sharedLibrarySqlite().creatLibraryFileAndCreatTable();
    KWLibrarySqlite::sharedLibrarySqlite().reopen();
}

}  // namespace nw
