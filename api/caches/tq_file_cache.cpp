/*
 * Keeps each reply in its own file; storing and reading both find it through fileFor, so they
 * agree on the path.
 */
#include "api/caches/tq_file_cache.hpp"

#include <filesystem>
#include <system_error>

#include "api/cipher/tq_3des_encrypt.hpp"
#include "platform/core/file_manager.hpp"

namespace {

std::filesystem::path fileFor(std::string_view key)
{
    // A digest is a valid file name whatever the key's length or characters. Asking cacheFolder
    // each time also recreates a deleted folder before a write.
    return std::filesystem::path(TQFileCache::cacheFolder()) / TQ3DESEncrypt::md5(key);
}

}  // namespace

std::string TQFileCache::cacheFolder()
{
    std::filesystem::path folder = nw::AppHome::caches() / "TQCaches" / "TQFileCache";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder.string();
}

bool TQFileCache::storeData(std::string_view data, std::string_view key)
{
    auto bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    return nw::writeFileAtomically(fileFor(key), std::span<const std::uint8_t>(bytes, data.size()));
}

std::optional<std::string> TQFileCache::dataForKeyString(std::string_view key)
{
    auto bytes = nw::readFile(fileFor(key));
    // A missing file gives none, while an empty file gives an empty string.
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}
