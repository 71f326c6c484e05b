#pragma once
// Zip archives over minizip and zlib: list and read the entries of an archive, extract it into a
// folder, and write small archives.
//
// Extraction checks every entry before it writes anything: an empty or absolute name, a name with
// a ".." component, an encrypted entry, or a link whose target is absolute or leads outside the
// folder fails the whole extraction with nothing written. While writing, every path is checked
// again after links on disk are resolved, so no file or link ever lands outside the folder. A name
// ending in "/" is a folder; backslashes count as separators. Existing files are overwritten, and
// so is a file an earlier entry wrote when the archive names it again (also through a link). An
// extraction that stops part way (a refused or corrupt entry, a write that fails) takes back what
// it did: the files, links and folders it made go, and only the files that were there before it
// come back.
// Failures give false and an error text; bad archives never crash.
//
// Extraction is capped (ZipLimits): the number of entries is checked before anything is written,
// and the bytes are counted as they are written, not taken from the sizes the archive declares,
// so an entry that inflates past its cap, or an archive past its total, stops the extraction and
// is taken back like any other failure.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

struct ZipEntry {
    std::string name;  // as stored in the archive
    bool isDirectory = false;
    bool isSymlink = false;
    bool isEncrypted = false;
    std::uint64_t size = 0;  // uncompressed
};

// What one extraction may write.
struct ZipLimits {
    std::size_t maxEntries = 5000;
    std::uint64_t maxEntryBytes = 64ull * 1024 * 1024;
    std::uint64_t maxTotalBytes = 256ull * 1024 * 1024;
};

class ZipArchive {
public:
    // The archive, or null with `error` set when the file is missing or not a zip archive.
    static std::unique_ptr<ZipArchive> open(const std::filesystem::path& path, std::string* error = nullptr);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::vector<ZipEntry>& entries() const { return entries_; }
    // The bytes of the first entry of that name; none when there is no such file entry, or it is
    // encrypted or corrupt.
    std::optional<std::string> contentsOfEntry(std::string_view name, std::string* error = nullptr);
    // Extracts every entry below `folder` (made when missing), within `limits`.
    bool extractTo(const std::filesystem::path& folder, std::string* error = nullptr, const ZipLimits& limits = {});

private:
    struct Impl;
    explicit ZipArchive(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    std::vector<ZipEntry> entries_;
};

// Opens `archive` and extracts it into `folder`.
bool unzipFile(const std::filesystem::path& archive, const std::filesystem::path& folder, std::string* error = nullptr,
               const ZipLimits& limits = {});

// Extracts `archive` into a new folder beside `folder` and, once every entry is in, puts it in
// the place of `folder` (whatever was there before goes). A failure leaves `folder` as it was and
// nothing beside it, so a half-written extraction is never seen under the folder's name.
bool unzipIntoFreshFolder(const std::filesystem::path& archive, const std::filesystem::path& folder,
                          std::string* error = nullptr, const ZipLimits& limits = {});

// Writes a new archive (replacing any file at the path). Entries get a fixed time stamp
// (1980-01-01 00:00) so that the same content gives the same bytes. Names are stored as given.
class ZipWriter {
public:
    static std::unique_ptr<ZipWriter> create(const std::filesystem::path& path, std::string* error = nullptr);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    bool addFile(const std::string& name, std::string_view content, bool compress = true);
    bool addDirectory(const std::string& name);  // a "/" is appended when missing
    bool addSymlink(const std::string& name, const std::string& target);
    // Writes the central directory; true when the archive is complete.
    bool close();

private:
    explicit ZipWriter(void* handle) : handle_(handle) {}
    bool add(const std::string& name, std::string_view content, bool compress, unsigned long mode);
    void* handle_ = nullptr;
};

}  // namespace nw
