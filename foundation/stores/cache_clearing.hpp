#pragma once
// Emptying the app's caches folder (the settings' "清理缓存"): reply caches, the feed cache,
// pictures, audio, downloaded books and the read marks all go.
//
// The stores that keep a file there open (the feed cache, the offline rows) close it first, so
// nothing is later written into a deleted file; after the walk the read-mark file and the offline
// rows' tables are made anew at once, and the feed cache makes its table when it next opens. The
// walk removes what lies in the folder, never the folder itself, and takes a link for the link:
// what it points to, inside the folder or out of it, is not touched through it. Errors are
// skipped. Main thread.
#include <filesystem>

namespace nw {

// The first caches folder of the user domain.
std::filesystem::path cachesFolderPath();
void clearCachesFolder();

}  // namespace nw
