#pragma once
// The app's home folders, its resource bundle and the file helpers the client calls.
//
// The home has the phone's layout under a root that the app sets at launch and each test sets to
// a folder of its own: Documents, Library/Caches, Library/Preferences and tmp. The bundle is a
// resource folder set per run, with an info dictionary ("CFBundleShortVersionString",
// "CFBundleVersion", "CFBundleIdentifier", "CFBundleName") set per run as well.
//
// Paths are texts, as on the phone. File manager calls never throw; they report failure by their
// result.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/core/stored_value.hpp"

namespace nw {

class AppHome {
public:
    // Makes `root` the home and creates its folders. Until it is called the home is the folder named
    // by NEARWELL_HOME, or else ~/.local/share/nearwell.
    static void setRoot(const std::filesystem::path& root);
    static std::filesystem::path root();
    static std::filesystem::path documents();
    static std::filesystem::path library();
    static std::filesystem::path caches();
    static std::filesystem::path preferences();
    static std::filesystem::path tmp();
};

// Writes the whole of `bytes` to a new file beside `path`, flushes it to disk and renames it over
// `path`, so that `path` holds either the old contents or the new, never a part. Creates missing
// parent folders. On failure the old file is left as it was and nothing else remains.
bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
// `writeToFile:atomically:`.
bool writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, bool atomically);
// `dataWithContentsOfFile:`: nothing when the path is not a readable regular file.
std::optional<Bytes> readFile(const std::filesystem::path& path);

// The last part of a path: "/a/b.png" and "/a/b.png/" give "b.png", "/" gives "/", "" gives "".
std::string lastPathComponent(const std::string& path);

// Tests: while one exists, every file write stops with "no space left" once `bytes` more bytes
// have been written (0 fails the first write).
class FileWriteFaultForTesting {
public:
    explicit FileWriteFaultForTesting(std::size_t bytes);
    ~FileWriteFaultForTesting();
    FileWriteFaultForTesting(const FileWriteFaultForTesting&) = delete;
    FileWriteFaultForTesting& operator=(const FileWriteFaultForTesting&) = delete;
};

}  // namespace nw

std::string NSHomeDirectory();
// With a trailing "/", as on the phone.
std::string NSTemporaryDirectory();

enum NSSearchPathDirectory { NSDocumentDirectory, NSLibraryDirectory, NSCachesDirectory };
enum NSSearchPathDomainMask { NSUserDomainMask = 1 };
// The one folder of that kind in the home; paths are always expanded.
std::vector<std::string> NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory,
                                                             NSSearchPathDomainMask domains, bool expandTilde);

class NSBundle {
public:
    static NSBundle& mainBundle();

    // The resource folder.
    void setResourcePath(const std::filesystem::path& path);
    std::string resourcePath() const;
    std::string bundlePath() const { return resourcePath(); }
    // The path of "name.type" (or of "name" when the type is empty) in the resource folder or the
    // given folder inside it; "" when there is no such file or folder, or the name would lead out of
    // the resource folder.
    std::string pathForResource(const std::string& name, const std::string& type,
                                const std::string& directory = "") const;

    void setInfoDictionary(Json info);
    Json infoDictionary() const;
    Json objectForInfoDictionaryKey(const std::string& key) const;
    std::string bundleIdentifier() const;
};

struct NSFileAttributes {
    std::uint64_t fileSize = 0;  // 0 for a folder
    bool isDirectory = false;
};

class NSFileManager {
public:
    static NSFileManager& defaultManager();

    bool fileExistsAtPath(const std::string& path) const;
    bool fileExistsAtPath(const std::string& path, bool& isDirectory) const;
    bool createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories) const;
    // Removes a file or a folder with everything in it (links are removed, not followed). Returns
    // whether it is gone; callers may ignore the result.
    bool removeItemAtPath(const std::string& path) const;
    std::optional<NSFileAttributes> attributesOfItemAtPath(const std::string& path) const;
    // Every file and folder below `path`, relative to it, sorted; links are listed, not followed.
    std::vector<std::string> subpathsAtPath(const std::string& path) const;
    // The entries directly in `path`, sorted.
    std::vector<std::string> contentsOfDirectoryAtPath(const std::string& path) const;
};
