/*
 * Reads and writes zip archives through minizip, which keeps one current entry per open handle, so
 * the entries of an archive are read one after another. Opening walks the directory once and notes
 * where each entry starts; later reads jump to that place. Extraction runs over this list twice:
 * the first pass judges names, encryption and link targets and builds a plan, the second writes
 * the plan to disk while an Undo object notes what changed. A failure in the second pass rolls
 * those notes back, and success commits them. The writer stores Unix modes in the form the reader
 * looks for.
 */
#include "platform/data/zip_archive.hpp"

#include <sys/stat.h>
#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <system_error>

namespace nw {

namespace {

// Bytes asked for in one read. The size caps are checked once per chunk and before it is written,
// so going past a cap costs at most one more buffer of inflated data.
constexpr std::size_t kChunk = 64 * 1024;
constexpr unsigned long kUnixHost = 3;
// A link's target is the content of its entry and is held in memory while the plan is built, so
// its length is bounded: 4096 bytes pass, 4097 fail the read.
constexpr std::size_t kMaxLinkTarget = 4096;

// The caller may pass null when it does not want the text.
void setError(std::string* error, std::string message)
{
    if (error) *error = std::move(message);
}

// The path components of an entry name, or none when the name is unsafe. Backslashes are
// separators; "." and empty components are dropped.
std::optional<std::vector<std::string>> safeComponents(const std::string& name)
{
    // A name is read by its stored length and can hold a NUL. File system calls stop at the first
    // NUL, so the name judged here and the name written would differ.
    if (name.empty() || name.find('\0') != std::string::npos) return std::nullopt;
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.front() == '/') return std::nullopt;
    // This refuses a colon in second place whatever comes first, so "a:b.txt" goes as well as
    // "c:/x".
    if (path.size() >= 2 && path[1] == ':') return std::nullopt;  // a drive letter
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The bound is <= so that the empty piece after a trailing slash is handled like the others.
    // "a/./b//" gives "a", ".", "b" and two empty pieces, and the result is "a", "b"; start then
    // stands one past the size and the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") parts.push_back(part);
        start = end + 1;
    }
    // A name such as "./" gives an empty list, which is not the same as a refusal: the caller
    // accepts it for a folder and refuses it for a file.
    return parts;
}

std::filesystem::path joined(const std::filesystem::path& root, const std::vector<std::string>& parts)
{
    // The parts hold no separators and no "..", so each step goes one level down; an absolute part
    // would have replaced the root.
    std::filesystem::path out = root;
    for (const auto& part : parts) out /= part;
    return out;
}

// Whether `path`, with the links on disk resolved, lies inside `root` (already canonical).
bool staysInside(const std::filesystem::path& root, const std::filesystem::path& path)
{
    std::error_code ec;
    // The part of the path that exists is resolved and the rest is added by name, so this also
    // works for files and folders that are still to be made.
    auto resolved = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    auto rel = resolved.lexically_relative(root);
    // The relative path is empty when the two have nothing in common. The root itself gives "."
    // and counts as inside. For the root "/a/b" the path "/a/bc" gives "../bc" and is outside,
    // which a comparison of the leading characters would miss.
    if (rel.empty()) return false;
    return *rel.begin() != "..";
}

// Whether a link stored at `linkParts` with `target` stays inside the folder, judged on the names.
bool linkTargetInside(const std::vector<std::string>& linkParts, const std::string& target)
{
    if (target.empty() || target.find('\0') != std::string::npos) return false;
    std::string path = target;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.front() == '/' || (path.size() >= 2 && path[1] == ':')) return false;
    // The walk starts in the folder that holds the link, so linkParts must not be empty; extractTo
    // checks that first. For the link "a/b/l" the stack is "a", "b": the target "../../c" empties
    // it and ends at "c", while "../../../c" finds it empty and is refused.
    std::vector<std::string> stack(linkParts.begin(), linkParts.end() - 1);
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (stack.empty()) return false;
            stack.pop_back();
        } else if (!part.empty() && part != ".") {
            stack.push_back(part);
        }
        start = end + 1;
    }
    return true;
}

// Where a path lies with the links on its way resolved (the last name itself is not followed), so
// that two names of one file, one of them through a link, are known as one.
std::filesystem::path placeOf(const std::filesystem::path& path)
{
    // With "a" linking to "b" beside it, both "a/f" and "b/f" give "b/f". The last name is kept as
    // it is because a link that is removed or moved must be the link itself, not what it points
    // to. If the parent cannot be resolved the path is used unchanged.
    std::error_code ec;
    auto parent = std::filesystem::weakly_canonical(path.parent_path(), ec);
    return ec ? path : parent / path.filename();
}

// Everything one extraction changed on disk, so that a failed one can be taken back. Places are
// kept with the links on their way resolved: the folders on the way are real ones that stay while
// the extraction runs, so each place still names the same thing when the links are gone again.
class Undo {
public:
    // After rollBack or commit the lists are empty and this does nothing. Dropped without either,
    // the object keeps the changes and deletes the files set aside.
    ~Undo() { commit(); }

    // Makes the folder and the missing ones above it, noting each one made.
    bool makeFolders(const std::filesystem::path& folder)
    {
        // Missing folders are collected from the deepest upwards and made in reverse. With only
        // "/out" there, "/out/a/b" collects "/out/a/b" and "/out/a", then makes "a" before "b".
        std::vector<std::filesystem::path> missing;
        std::error_code ec;
        for (auto at = folder; !at.empty() && !std::filesystem::exists(std::filesystem::symlink_status(at, ec));
             at = at.parent_path()) {
            missing.push_back(at);
            // The top of the file system is its own parent; without this the walk would not end
            // there.
            if (at == at.parent_path()) break;
        }
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            // A false result without an error means something took the name since it was looked
            // up. That fails too, because a folder noted here would be removed by a rollback.
            if (!std::filesystem::create_directory(*it, ec) || ec) return false;
            folders_.push_back(placeOf(*it));
        }
        // This follows links, so an existing link to a folder will do, while a file of that name
        // fails.
        return std::filesystem::is_directory(folder, ec);
    }

    // Clears the way for a file or link: one this extraction made goes (a later entry of the same
    // name replaces it), one that was there before is moved aside until the end (a folder in the
    // way stays and fails the write).
    bool setAside(const std::filesystem::path& path)
    {
        std::error_code ec;
        // The link itself is looked at, not its target, so a link that points nowhere still counts
        // as being in the way.
        auto status = std::filesystem::symlink_status(path, ec);
        if (!std::filesystem::exists(status)) return true;
        if (std::filesystem::is_directory(status)) return true;
        const auto place = placeOf(path);
        // The file is this extraction's own, so there is nothing to bring back. Its note goes as
        // well; the caller adds a new one once the replacement exists.
        if (auto own = std::find(made_.begin(), made_.end(), place); own != made_.end()) {
            made_.erase(own);
            return std::filesystem::remove(place, ec) && !ec;
        }
        // The first free name is taken, "f.unzip-old-0" for "f", then "-1" and so on. It lies in
        // the same folder, so the rename moves no data and can be reversed by another rename.
        for (int n = 0; n < 1000; ++n) {
            std::filesystem::path aside = place;
            aside += ".unzip-old-" + std::to_string(n);
            if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
            std::filesystem::rename(place, aside, ec);
            if (ec) return false;
            // Noted only after the rename worked, so a rollback moves back just what was really
            // moved.
            asides_.emplace_back(place, aside);
            return true;
        }
        return false;
    }

    // Call this once the file or link exists, while the folders on its way are in place to be
    // resolved.
    void made(const std::filesystem::path& path) { made_.push_back(placeOf(path)); }

    // The order matters. What was made goes first, which frees the names; then the files set aside
    // return to them; folders go last and deepest first, because remove takes a folder only when
    // it is empty. Errors are passed over so that one stubborn file does not stop the rest.
    void rollBack()
    {
        std::error_code ec;
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) std::filesystem::remove(*it, ec);
        for (auto it = asides_.rbegin(); it != asides_.rend(); ++it) std::filesystem::rename(it->second, it->first, ec);
        for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) std::filesystem::remove(*it, ec);
        made_.clear();
        asides_.clear();
        folders_.clear();
    }

    // The extraction stands: what was set aside goes.
    void commit()
    {
        // A set-aside file that cannot be deleted does not turn a finished extraction into a
        // failure.
        std::error_code ec;
        for (const auto& [path, aside] : asides_) std::filesystem::remove(aside, ec);
        made_.clear();
        asides_.clear();
        folders_.clear();
    }

private:
    std::vector<std::filesystem::path> made_;
    // Pairs of the original place and the name the file was moved to.
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> asides_;
    // In the order made, parents before children, which is why the rollback walks it backwards.
    std::vector<std::filesystem::path> folders_;
};

}  // namespace

// Owns the minizip handle, which is closed with it. Moving to another entry changes the handle's
// state, so the methods using it must not overlap.
struct ZipArchive::Impl {
    // An entry with where it starts in the archive.
    struct Located {
        ZipEntry entry;
        unz64_file_pos position{};
    };

    unzFile file = nullptr;
    std::filesystem::path path;
    std::vector<Located> located;

    ~Impl()
    {
        if (file) unzClose(file);
    }

    // Streams an entry's bytes to `sink` in chunks; false on a read error, a bad checksum,
    // encryption or a sink that gives up.
    bool stream(const Located& item, const std::function<bool(const char*, std::size_t)>& sink, std::string* error)
    {
        if (item.entry.isEncrypted) {
            setError(error, "encrypted entry " + item.entry.name);
            return false;
        }
        // minizip takes a pointer it may write through, so it gets a copy and the noted position
        // stays as it was.
        unz64_file_pos position = item.position;
        if (unzGoToFilePos64(file, &position) != UNZ_OK || unzOpenCurrentFile(file) != UNZ_OK) {
            setError(error, "cannot open entry " + item.entry.name);
            return false;
        }
        std::vector<char> buffer(kChunk);
        int got = 0;
        bool accepted = true;
        // The read gives the number of bytes, 0 at the end of the entry and a negative value on an
        // error.
        while (accepted && (got = unzReadCurrentFile(file, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0)
            accepted = sink(buffer.data(), static_cast<std::size_t>(got));
        // Closed before the outcome is judged, so the handle is ready for the next entry on each
        // path. Closing is also where minizip reports a checksum that does not match, once the
        // entry has been read to its end.
        int closed = unzCloseCurrentFile(file);
        // A refusal by the sink is reported first: the entry was left half read then, so the
        // result of closing says nothing about its content.
        if (!accepted) {
            setError(error, "cannot write entry " + item.entry.name);
            return false;
        }
        if (got < 0 || closed != UNZ_OK) {
            setError(error, "corrupt entry " + item.entry.name);
            return false;
        }
        return true;
    }

    // Collects an entry in memory; going past the limit fails the read rather than cutting the
    // content short.
    std::optional<std::string> read(const Located& item, std::string* error,
                                    std::size_t limit = std::numeric_limits<std::size_t>::max())
    {
        std::string content;
        auto append = [&content, limit](const char* data, std::size_t size) {
            // Written as a subtraction so that it cannot overflow; the content never exceeds the
            // limit, so it cannot go below zero either. With a limit of 4096 and 4000 bytes held,
            // a chunk of 96 fits and one of 97 is refused.
            if (size > limit - content.size()) return false;
            content.append(data, size);
            return true;
        };
        if (!stream(item, append, error)) return std::nullopt;
        return content;
    }
};

ZipArchive::ZipArchive(std::unique_ptr<Impl> impl) : impl_(std::move(impl))
{
    for (const auto& item : impl_->located) entries_.push_back(item.entry);
}

ZipArchive::~ZipArchive() = default;

std::unique_ptr<ZipArchive> ZipArchive::open(const std::filesystem::path& path, std::string* error)
{
    // Made before the file is opened so that the early returns below close the handle through its
    // destructor.
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->file = unzOpen64(path.c_str());
    if (!impl->file) {
        setError(error, "not a zip archive: " + path.string());
        return nullptr;
    }
    int rc = unzGoToFirstFile(impl->file);
    // A failing call inside the loop breaks out with rc still UNZ_OK. Only a walk that reached the
    // end of the list leaves the value the check below accepts.
    while (rc == UNZ_OK) {
        unz_file_info64 info{};
        // The first call learns the length of the name, the second fills a string of that size.
        // The extra byte offered there is the string's own terminator.
        if (unzGetCurrentFileInfo64(impl->file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        std::string name(info.size_filename, '\0');
        if (unzGetCurrentFileInfo64(impl->file, &info, name.data(), static_cast<uLong>(name.size() + 1), nullptr, 0,
                                    nullptr, 0) != UNZ_OK)
            break;
        Impl::Located item;
        item.entry.name = name;
        // The trailing separator alone decides this; the stored mode is not asked.
        item.entry.isDirectory = !name.empty() && (name.back() == '/' || name.back() == '\\');
        // The upper half of the external attributes is a Unix mode only if the high byte of the
        // "made by" version names Unix, so both are needed to tell a link.
        unsigned long mode = (info.external_fa >> 16) & 0xFFFF;
        item.entry.isSymlink = (info.version >> 8) == kUnixHost && (mode & S_IFMT) == S_IFLNK;
        // Bit 0 of the entry's general purpose flags marks encryption.
        item.entry.isEncrypted = (info.flag & 1) != 0;
        item.entry.size = info.uncompressed_size;
        if (unzGetFilePos64(impl->file, &item.position) != UNZ_OK) break;
        impl->located.push_back(std::move(item));
        rc = unzGoToNextFile(impl->file);
    }
    if (rc != UNZ_END_OF_LIST_OF_FILE) {
        setError(error, "corrupt zip directory: " + path.string());
        return nullptr;
    }
    return std::unique_ptr<ZipArchive>(new ZipArchive(std::move(impl)));
}

// Compares names exactly as stored: an entry written as "a\b" is not found as "a/b". Folders and
// links of the name are passed over, and the content is read whole with no size cap.
std::optional<std::string> ZipArchive::contentsOfEntry(std::string_view name, std::string* error)
{
    for (const auto& item : impl_->located)
        if (item.entry.name == name && !item.entry.isDirectory && !item.entry.isSymlink)
            return impl_->read(item, error);
    setError(error, "no entry " + std::string(name));
    return std::nullopt;
}

bool ZipArchive::extractTo(const std::filesystem::path& folder, std::string* error, const ZipLimits& limits)
{
    // With the default of 5000, an archive of 5000 entries passes and one of 5001 is refused.
    if (impl_->located.size() > limits.maxEntries) {
        setError(error, "too many entries: " + std::to_string(impl_->located.size()));
        return false;
    }
    // First every entry is judged; nothing is written when one is refused.
    struct Planned {
        // Points into the archive's own list, which does not change while the plan is in use.
        const Impl::Located* item;
        std::vector<std::string> parts;
        std::string linkTarget;
    };
    std::vector<Planned> plan;
    for (const auto& item : impl_->located) {
        const auto& entry = item.entry;
        auto parts = safeComponents(entry.name);
        if (!parts) {
            setError(error, "refused entry name: " + entry.name);
            return false;
        }
        if (entry.isEncrypted) {
            setError(error, "encrypted entry " + entry.name);
            return false;
        }
        Planned step{&item, std::move(*parts), {}};
        if (step.parts.empty() && !entry.isDirectory) {
            setError(error, "refused entry name: " + entry.name);
            return false;
        }
        if (entry.isSymlink) {
            auto target = impl_->read(item, error, kMaxLinkTarget);
            if (!target) return false;
            // The check for empty parts must come first, as linkTargetInside steps back from the
            // end of the list. An entry that is marked as a link but named like a folder is judged
            // here too, and made as a folder below.
            if (step.parts.empty() || !linkTargetInside(step.parts, *target)) {
                setError(error, "refused link " + entry.name + " -> " + *target);
                return false;
            }
            // The target that was judged is the one created later; it is not read a second time.
            step.linkTarget = *target;
        }
        plan.push_back(std::move(step));
    }

    // What this extraction writes is undone when it stops part way: the files and links it made,
    // the folders it made, and the files it replaced (moved aside until the end).
    Undo undo;
    // Gives false so that a failing step can set the text, roll back and return in one statement.
    auto fail = [&](std::string message) {
        setError(error, std::move(message));
        undo.rollBack();
        return false;
    };
    std::error_code ec;
    if (!undo.makeFolders(folder)) {
        setError(error, "cannot make the folder " + folder.string());
        undo.rollBack();
        return false;
    }
    // Resolved once the folder exists, since staysInside compares against a canonical root. A link
    // above the folder, or the folder being one, is thereby settled once for the whole run.
    auto root = std::filesystem::weakly_canonical(folder, ec);
    if (ec || !std::filesystem::is_directory(root)) return fail("cannot make the folder " + folder.string());
    std::uint64_t total = 0;
    for (const auto& step : plan) {
        const auto& entry = step.item->entry;
        auto target = joined(root, step.parts);
        if (entry.isDirectory) {
            // An entry such as "./" names the root, which is there already.
            if (step.parts.empty()) continue;
            if (!staysInside(root, target)) return fail("refused entry outside the folder: " + entry.name);
            if (!undo.makeFolders(target)) return fail("cannot make the folder for " + entry.name);
            continue;
        }
        // The parent is checked before its folders are made, because making them would follow a
        // link that leads out, and again once they exist. The target is checked as well: a link of
        // that name leading to a place outside fails the extraction instead of being replaced.
        if (!staysInside(root, target.parent_path()) || !undo.makeFolders(target.parent_path()) ||
            !staysInside(root, target.parent_path()) || !staysInside(root, target))
            return fail("refused entry outside the folder: " + entry.name);
        // This must come before the file is opened: opening would write through a link of that
        // name, or empty an old file that a rollback has to restore.
        if (!undo.setAside(target)) return fail("cannot replace " + entry.name);
        if (entry.isSymlink) {
            std::filesystem::create_symlink(step.linkTarget, target, ec);
            if (ec) return fail("cannot make the link " + entry.name);
            // Noted before the next check, so that a refusal there takes the link away again.
            undo.made(target);
            // The plan judged the link by names alone. It is resolved on disk here because a
            // folder on its way may itself be a link.
            if (!staysInside(root, target)) return fail("refused link " + entry.name + " -> " + step.linkTarget);
            continue;
        }
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!out) return fail("cannot write " + entry.name);
        // Noted as soon as the file exists, so a half-written one is removed on failure.
        undo.made(target);
        std::uint64_t written = 0;
        bool overCap = false;
        auto write = [&](const char* data, std::size_t size) {
            // Counted before writing, so the chunk that crosses a cap never reaches the file. The
            // default 64 MiB for an entry is 1024 full chunks: those pass, and one more byte is
            // refused.
            written += size;
            total += size;
            if (written > limits.maxEntryBytes || total > limits.maxTotalBytes) {
                // The stream reports a refusing sink as a failed write; this flag lets the real
                // cause be named.
                overCap = true;
                return false;
            }
            return static_cast<bool>(out.write(data, static_cast<std::streamsize>(size)));
        };
        std::string streamError;
        if (!impl_->stream(*step.item, write, &streamError)) {
            out.close();
            return fail(overCap ? "entry past the size cap: " + entry.name : streamError);
        }
        // Closing flushes what is still buffered, so a full disk may show only now. The state is
        // therefore tested after it.
        out.close();
        if (!out) return fail("cannot write " + entry.name);
    }
    undo.commit();
    return true;
}

bool unzipFile(const std::filesystem::path& archive, const std::filesystem::path& folder, std::string* error,
               const ZipLimits& limits)
{
    auto zip = ZipArchive::open(archive, error);
    return zip && zip->extractTo(folder, error, limits);
}

bool unzipIntoFreshFolder(const std::filesystem::path& archive, const std::filesystem::path& folder,
                          std::string* error, const ZipLimits& limits)
{
    auto zip = ZipArchive::open(archive, error);
    if (!zip) return false;
    std::error_code ec;
    const auto parent = folder.parent_path();
    std::filesystem::create_directories(parent, ec);
    std::filesystem::path fresh;
    for (int n = 0; n < 1000 && fresh.empty(); ++n) {
        // For a folder "data" the first candidate is ".data.unzipping-0". Being in the same
        // parent, it can be renamed into place without copying.
        auto candidate = parent / ("." + folder.filename().string() + ".unzipping-" + std::to_string(n));
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) fresh = candidate;
    }
    if (fresh.empty()) {
        setError(error, "no room beside " + folder.string());
        return false;
    }
    if (!zip->extractTo(fresh, error, limits)) {
        std::filesystem::remove_all(fresh, ec);
        return false;
    }
    // Only a folder, never a link, is taken away from the place.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(folder, ec)))
        std::filesystem::remove(folder, ec);
    else
        std::filesystem::remove_all(folder, ec);
    // The old folder has to be gone by now, since a rename does not replace a folder that has
    // content.
    std::filesystem::rename(fresh, folder, ec);
    if (ec) {
        std::filesystem::remove_all(fresh, ec);
        setError(error, "cannot put the extraction in place at " + folder.string());
        return false;
    }
    return true;
}

// ---- writing

std::unique_ptr<ZipWriter> ZipWriter::create(const std::filesystem::path& path, std::string* error)
{
    zipFile handle = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!handle) {
        setError(error, "cannot create " + path.string());
        return nullptr;
    }
    return std::unique_ptr<ZipWriter>(new ZipWriter(handle));
}

ZipWriter::~ZipWriter()
{
    // The result is lost here; a caller who needs to know that the archive is complete calls
    // close() first.
    close();
}

bool ZipWriter::add(const std::string& name, std::string_view content, bool compress, unsigned long mode)
{
    // minizip takes the length as an unsigned int, so content past 4 GiB less one byte is refused.
    // After close() the handle is null and adding fails.
    if (!handle_ || content.size() > 0xFFFFFFFFu) return false;
    zip_fileinfo info{};
    info.tmz_date.tm_year = 1980;
    // Months count from 0 here, so this is January.
    info.tmz_date.tm_mon = 0;
    info.tmz_date.tm_mday = 1;
    // The mode goes into the upper half, and 0x10 is the DOS mark of a folder. A file of mode 0644
    // gives 0x81A40000, a folder of mode 0755 gives 0x41ED0010.
    info.external_fa = (mode << 16) | ((mode & S_IFMT) == S_IFDIR ? 0x10 : 0);
    int method = compress ? Z_DEFLATED : 0;
    int level = compress ? Z_DEFAULT_COMPRESSION : 0;
    // Negative window bits ask for raw deflate data, the form zip entries hold. The version value
    // carries the Unix host in its high byte; without it open() would not take a link entry for a
    // link.
    if (zipOpenNewFileInZip4_64(handle_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method, level, 0,
                                -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, (kUnixHost << 8) | 20, 0,
                                0) != ZIP_OK)
        return false;
    bool ok = content.empty() ||
              zipWriteInFileInZip(handle_, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
    // The close comes first in the expression, so the entry is finished even when writing it
    // failed.
    return zipCloseFileInZip(handle_) == ZIP_OK && ok;
}

bool ZipWriter::addFile(const std::string& name, std::string_view content, bool compress)
{
    return add(name, content, compress, S_IFREG | 0644);
}

bool ZipWriter::addDirectory(const std::string& name)
{
    // The trailing slash is what marks a folder when the archive is read: "a" becomes "a/".
    std::string folder = name.empty() || name.back() != '/' ? name + "/" : name;
    return add(folder, {}, false, S_IFDIR | 0755);
}

bool ZipWriter::addSymlink(const std::string& name, const std::string& target)
{
    // The target is stored as the entry's content and is not checked here; extractTo judges it
    // when the archive is unpacked.
    return add(name, target, false, S_IFLNK | 0777);
}

bool ZipWriter::close()
{
    if (!handle_) return true;
    bool ok = zipClose(handle_, nullptr) == ZIP_OK;
    // Dropped whatever the result, because the handle must not be used after zipClose. A later
    // close(), such as the destructor's, then does nothing.
    handle_ = nullptr;
    return ok;
}

}  // namespace nw
