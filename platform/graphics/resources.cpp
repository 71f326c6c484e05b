/*
 * Turns picture and file names into files below one root folder and keeps decoded pictures for
 * reuse. Lookups end in resolve, which refuses paths that could lead out of the root and accepts
 * regular files alone. imageNamed asks its two maps first, then tries scale variants on disk until
 * one decodes. One mutex guards the root and both maps; it is not recursive, so it must be free
 * whenever resolve or root is called.
 */
#include "platform/graphics/resources.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/graphics/context.hpp"
#include "platform/graphics/image.hpp"

namespace nw {
namespace {

bool endsWith(const std::string& s, const std::string& tail)
{
    // The size test comes first because the unsigned subtraction would wrap round for a string
    // shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The decoded bytes of a picture and its frames.
std::size_t decodedBytes(const UIImage& image)
{
    auto bytes = [](const CGImageRef& bitmap) { return CGImageGetWidth(bitmap) * CGImageGetHeight(bitmap) * 4; };
    std::size_t total = bytes(image.CGImage());
    for (const auto& frame : image.images())
        if (frame) total += bytes(frame->CGImage());
    return total;
}

}  // namespace

Resources& Resources::shared()
{
    static Resources resources;
    return resources;
}

Resources::Resources()
{
    const char* env = std::getenv("NEARWELL_RESOURCES");
    root_ = env && *env ? std::filesystem::path(env) : defaultResourcesRoot();
}

void Resources::setRoot(const std::filesystem::path& root)
{
    std::lock_guard lock(mutex_);
    root_ = root;
    // Entries are keyed by name, not by path, so pictures from the old root would otherwise still
    // be found. Pictures already handed out live on through their shared pointers.
    cache_.clear();
    large_.clear();
}

std::filesystem::path Resources::root() const
{
    std::lock_guard lock(mutex_);
    return root_;
}

void Resources::clearCache()
{
    std::lock_guard lock(mutex_);
    cache_.clear();
    large_.clear();
}

std::optional<std::filesystem::path> Resources::resolve(const std::string& relative) const
{
    if (relative.empty()) return std::nullopt;
    const std::filesystem::path rel(relative);
    if (rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    std::filesystem::path full;
    {
        std::lock_guard lock(mutex_);
        full = root_ / rel;
    }
    std::error_code ec;
    if (std::filesystem::is_regular_file(full, ec)) return full;
    return std::nullopt;
}

std::shared_ptr<UIImage> Resources::imageNamed(const std::string& name)
{
    if (name.empty()) return nullptr;
    {
        std::lock_guard lock(mutex_);
        if (auto it = cache_.find(name); it != cache_.end()) return it->second;
        if (auto it = large_.find(name); it != large_.end()) {
            if (auto held = it->second.lock()) return held;
            large_.erase(it);
        }
    }
    std::string stem = name, extension = ".png";
    for (const char* ext : {".png", ".PNG", ".jpg", ".jpeg", ".gif"})
        if (endsWith(stem, ext)) {
            extension = ext;
            stem.resize(stem.size() - extension.size());
            break;
        }
    for (const char* suffix : {"@1x", "@2x", "@3x"})
        if (endsWith(stem, suffix)) {
            stem.resize(stem.size() - 3);
            break;
        }
    const int preferred = nw::screenScale() >= 3 ? 3 : nw::screenScale() >= 2 ? 2 : 1;
    std::vector<std::pair<std::string, CGFloat>> candidates;
    candidates.push_back({stem + "@" + std::to_string(preferred) + "x" + extension, preferred});
    for (int s : {3, 2}) candidates.push_back({stem + "@" + std::to_string(s) + "x" + extension, s});
    candidates.push_back({stem + extension, 1});
    candidates.push_back({stem + "@1x" + extension, 1});
    for (const auto& [file, scale] : candidates) {
        const auto path = resolve(file);
        if (!path) continue;
        std::ifstream in(*path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        auto image = extension == ".gif" ? animatedImageWithGIFData(bytes.str()) : UIImage::imageWithData(bytes.str(), scale);
        if (!image) continue;
        image->name = name;
        std::lock_guard lock(mutex_);
        // 512 by 512 pixels at 4 bytes each is exactly 1 << 20, which already counts as large.
        if (decodedBytes(*image) >= kLargePictureBytes)
            large_[name] = image;
        else
            cache_[name] = image;
        return image;
    }
    return nullptr;
}

std::optional<std::filesystem::path> Resources::pathForResource(const std::string& name, const std::string& type,
                                                                const std::string& directory) const
{
    std::string file = name;
    // The dot is part of the test: "list.plist" with type "plist" stays as it is, while "myplist"
    // becomes "myplist.plist".
    if (!type.empty() && !endsWith(name, "." + type)) file += "." + type;
    if (!directory.empty()) file = directory + "/" + file;
    return resolve(file);
}

// An empty file gives an empty string; nullopt means that it was not found or could not be opened.
std::optional<std::string> Resources::dataForResource(const std::string& name, const std::string& type) const
{
    const auto path = pathForResource(name, type);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace nw
