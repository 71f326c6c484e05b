/*
 * Puts phone-style file calls on top of std::filesystem and POSIX descriptors. Home paths derive
 * from one process-wide root, set explicitly or chosen on first use, and the NS functions turn
 * those paths into texts. Plain and atomic writes pass through the same loop, which also honours
 * the byte allowance of a test fault. Bundle data sits in a single locked record behind the bundle
 * object, while the file manager keeps no state of its own.
 */
#include "platform/core/file_manager.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>

namespace fs = std::filesystem;

namespace nw {
namespace {

std::mutex& homeMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Callers hold homeMutex() while they use the reference. An empty path means that no root has been
// chosen yet.
fs::path& homeRoot()
{
    static fs::path root;
    return root;
}

void createHomeFolders(const fs::path& root)
{
    std::error_code ignored;
    for (const char* sub : {"Documents", "Library/Caches", "Library/Preferences", "tmp"})
        fs::create_directories(root / sub, ignored);
}

fs::path defaultRoot()
{
    if (const char* home = std::getenv("NEARWELL_HOME"); home && *home) return home;
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/nearwell";
    return fs::temp_directory_path() / "nearwell-home";
}

// Bytes that writes may still make under a test fault; negative when there is no fault.
std::atomic<long long> writeAllowance{-1};

// Writes everything, or fails as a full disk would when a test fault runs out.
bool writeAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        std::size_t chunk = bytes.size() - done;
        long long allowance = writeAllowance.load();
        if (allowance >= 0) {
            if (allowance == 0) {
                errno = ENOSPC;
                return false;
            }
            // With an allowance of 5 and 8 bytes to write, the first pass writes 5 and leaves 0,
            // and the second fails with ENOSPC, so a partial file is left behind as on a full
            // disk.
            chunk = std::min(chunk, static_cast<std::size_t>(allowance));
        }
        ssize_t written = ::write(fd, bytes.data() + done, chunk);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (allowance >= 0) writeAllowance.fetch_sub(written);
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Makes a rename in the folder last through a crash, as far as the system allows. No failure is
// reported, because by then the new file is already in place.
void syncFolder(const fs::path& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void AppHome::setRoot(const fs::path& root)
{
    // An absolute root keeps the home where it is if the working directory changes later.
    fs::path absolute = root.is_absolute() ? root : fs::absolute(root);
    createHomeFolders(absolute);
    std::lock_guard lock(homeMutex());
    homeRoot() = absolute;
}

fs::path AppHome::root()
{
    // Held across the test and the creation, so that two first callers agree on one root. The path
    // is returned as a copy, usable after the lock is gone.
    std::lock_guard lock(homeMutex());
    if (homeRoot().empty()) {
        homeRoot() = defaultRoot();
        createHomeFolders(homeRoot());
    }
    return homeRoot();
}

fs::path AppHome::documents() { return root() / "Documents"; }
fs::path AppHome::library() { return root() / "Library"; }
fs::path AppHome::caches() { return root() / "Library" / "Caches"; }
fs::path AppHome::preferences() { return root() / "Library" / "Preferences"; }
fs::path AppHome::tmp() { return root() / "tmp"; }

bool writeFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes)
{
    fs::path folder = path.parent_path();
    // A bare name such as "a.txt" has no parent; "." keeps the temporary file beside it in the
    // working directory and gives syncFolder a folder to open.
    if (folder.empty()) folder = ".";
    std::error_code error;
    fs::create_directories(folder, error);

    // The temporary file shares the target's folder because rename cannot cross file systems.
    // "a/b.json" gives "a/.b.json.XXXXXX", and mkostemp overwrites the X's in this string, which
    // rename and unlink then use.
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // The data is flushed before the rename; otherwise a crash could leave the new name on an
    // incomplete file.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even when ok is already false.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(pattern.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(pattern.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

bool writeFile(const fs::path& path, std::span<const std::uint8_t> bytes, bool atomically)
{
    if (atomically) return writeFileAtomically(path, bytes);
    // The old contents go at once, so a failure below leaves a partial file. Missing parent
    // folders are not created on this path.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes);
    return (::close(fd) == 0) && ok;
}

std::optional<Bytes> readFile(const fs::path& path)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end is not an error here. An empty file gives empty bytes, not nullopt.
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::string lastPathComponent(const std::string& path)
{
    // "/a/b.png/" has end 7, slash 2 and start 3, and so gives the 5 characters "b.png".
    std::size_t end = path.find_last_not_of('/');
    if (end == std::string::npos) return path.empty() ? "" : "/";
    std::size_t slash = path.find_last_of('/', end);
    std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(start, end - start + 1);
}

// The allowance is shared by the writes of the whole process, and a new fault replaces the count
// rather than adding to it.
FileWriteFaultForTesting::FileWriteFaultForTesting(std::size_t bytes)
{
    writeAllowance = static_cast<long long>(bytes);
}

FileWriteFaultForTesting::~FileWriteFaultForTesting() { writeAllowance = -1; }

}  // namespace nw

std::string NSHomeDirectory() { return nw::AppHome::root().string(); }

std::string NSTemporaryDirectory() { return nw::AppHome::tmp().string() + "/"; }

std::vector<std::string> NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory, NSSearchPathDomainMask,
                                                             bool)
{
    switch (directory) {
    case NSDocumentDirectory: return {nw::AppHome::documents().string()};
    case NSLibraryDirectory: return {nw::AppHome::library().string()};
    case NSCachesDirectory: return {nw::AppHome::caches().string()};
    }
    return {};
}

// ---- bundle

namespace {

struct BundleState {
    std::mutex mutex;
    fs::path resources;
    Json info = Json::object();
};

BundleState& bundleState()
{
    static BundleState state;
    return state;
}

}  // namespace

NSBundle& NSBundle::mainBundle()
{
    static NSBundle bundle;
    return bundle;
}

void NSBundle::setResourcePath(const fs::path& path)
{
    auto& state = bundleState();
    std::lock_guard lock(state.mutex);
    // An empty path stays empty, because pathForResource takes an empty root to mean that no
    // resources are set.
    state.resources = path.empty() || path.is_absolute() ? path : fs::absolute(path);
}

std::string NSBundle::resourcePath() const
{
    auto& state = bundleState();
    std::lock_guard lock(state.mutex);
    return state.resources.string();
}

std::string NSBundle::pathForResource(const std::string& name, const std::string& type,
                                      const std::string& directory) const
{
    fs::path root(resourcePath());
    if (root.empty() || name.empty()) return {};
    fs::path relative = fs::path(directory) / (type.empty() ? name : name + "." + type);
    if (relative.is_absolute()) return {};
    relative = relative.lexically_normal();
    // After normalising, a ".." that climbs out can only stand first: "img/../a.png" is "a.png",
    // but "img/../../a.png" is "../a.png" and is refused. Links are not resolved.
    if (relative.empty() || *relative.begin() == "..") return {};
    fs::path full = root / relative;
    std::error_code error;
    if (!fs::exists(full, error)) return {};
    return full.string();
}

void NSBundle::setInfoDictionary(Json info)
{
    auto& state = bundleState();
    std::lock_guard lock(state.mutex);
    state.info = info.is_object() ? std::move(info) : Json::object();
}

Json NSBundle::infoDictionary() const
{
    auto& state = bundleState();
    std::lock_guard lock(state.mutex);
    return state.info;
}

Json NSBundle::objectForInfoDictionaryKey(const std::string& key) const
{
    auto& state = bundleState();
    std::lock_guard lock(state.mutex);
    auto it = state.info.find(key);
    return it == state.info.end() ? Json() : *it;
}

std::string NSBundle::bundleIdentifier() const
{
    Json id = objectForInfoDictionaryKey("CFBundleIdentifier");
    return id.is_string() ? id.get<std::string>() : std::string();
}

// ---- file manager

NSFileManager& NSFileManager::defaultManager()
{
    static NSFileManager manager;
    return manager;
}

bool NSFileManager::fileExistsAtPath(const std::string& path) const
{
    std::error_code error;
    return !path.empty() && fs::exists(path, error);
}

bool NSFileManager::fileExistsAtPath(const std::string& path, bool& isDirectory) const
{
    std::error_code error;
    isDirectory = false;
    if (path.empty()) return false;
    auto status = fs::status(path, error);
    if (error || !fs::exists(status)) return false;
    isDirectory = fs::is_directory(status);
    return true;
}

bool NSFileManager::createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories) const
{
    if (path.empty()) return false;
    std::error_code error;
    if (withIntermediateDirectories) {
        fs::create_directories(path, error);
        // create_directories returns false for a folder that already exists, so success is judged
        // by what is there. Without the flag, an existing folder gives false.
        return !error && fs::is_directory(path, error);
    }
    return fs::create_directory(path, error) && !error;
}

bool NSFileManager::removeItemAtPath(const std::string& path) const
{
    if (path.empty()) return false;
    std::error_code error;
    fs::remove_all(path, error);
    // symlink_status sees a dangling link as still present, where a plain exists would follow it.
    // A path that was never there counts as gone.
    return !error && !fs::exists(fs::symlink_status(path, error));
}

std::optional<NSFileAttributes> NSFileManager::attributesOfItemAtPath(const std::string& path) const
{
    if (path.empty()) return std::nullopt;
    std::error_code error;
    auto status = fs::status(path, error);
    if (error || !fs::exists(status)) return std::nullopt;
    NSFileAttributes attributes;
    attributes.isDirectory = fs::is_directory(status);
    if (fs::is_regular_file(status)) {
        auto size = fs::file_size(path, error);
        if (!error) attributes.fileSize = size;
    }
    return attributes;
}

std::vector<std::string> NSFileManager::subpathsAtPath(const std::string& path) const
{
    std::vector<std::string> out;
    std::error_code error;
    if (path.empty() || !fs::is_directory(path, error)) return out;
    // "/d/a/b.txt" listed under "/d" gives "a/b.txt". Subfolders that may not be opened are
    // skipped, and another error ends the walk with what was found so far.
    fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, error), end;
    for (; !error && it != end; it.increment(error))
        out.push_back(it->path().lexically_relative(path).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> NSFileManager::contentsOfDirectoryAtPath(const std::string& path) const
{
    std::vector<std::string> out;
    std::error_code error;
    if (path.empty() || !fs::is_directory(path, error)) return out;
    fs::directory_iterator it(path, error), end;
    for (; !error && it != end; it.increment(error)) out.push_back(it->path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}
