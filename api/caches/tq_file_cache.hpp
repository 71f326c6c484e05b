#pragma once
// The reply file cache: raw reply bytes of first-page calls, one file per key under
// Caches/TQCaches/TQFileCache, named by the upper-case MD5 hex of the key (the joined signed
// fields of the call). No index, no expiry, no size limit; writes replace a file atomically, so
// concurrent writers of one key leave one whole reply (the last writer's).
#include <optional>
#include <string>
#include <string_view>

class TQFileCache {
public:
    // True when the file was written; a failed write leaves the previous entry in place.
    static bool storeData(std::string_view data, std::string_view key);
    // The stored bytes, or none when there is no readable file.
    static std::optional<std::string> dataForKeyString(std::string_view key);
    // The folder (created, with missing parents, when it does not exist).
    static std::string cacheFolder();
};
