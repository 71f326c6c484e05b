// Zip archives from outside (downloaded packages and books): the directory, every entry's bytes
// and the checked extraction, which must never write outside its folder and must leave nothing
// behind when it stops.
#include <filesystem>
#include <fstream>

#include "fuzz/support.hpp"
#include "platform/data/zip_archive.hpp"

namespace fs = std::filesystem;

NW_FUZZ_HEADLESS_SETUP

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nw::fuzz::Quiet quiet;
    const fs::path work = nw::fuzz::scratch() / "zip";
    std::error_code ignored;
    fs::remove_all(work, ignored);
    fs::create_directories(work / "box");
    const fs::path file = work / "input.zip";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    std::string error;
    auto archive = nw::ZipArchive::open(file, &error);
    if (!archive) return 0;
    for (const auto& entry : archive->entries())
        if (!entry.isDirectory && !entry.isSymlink && entry.size < (1u << 20)) (void)archive->contentsOfEntry(entry.name);

    const fs::path folder = work / "box" / "out";
    const bool extracted = archive->extractTo(folder, &error);
    // Nothing lands beside the folder, and a failed extraction leaves none of its files.
    for (const auto& item : fs::directory_iterator(work / "box"))
        if (item.path() != folder) __builtin_trap();
    if (extracted) {
        const fs::path root = fs::weakly_canonical(folder);
        for (const auto& item : fs::recursive_directory_iterator(folder)) {
            const fs::path resolved = fs::weakly_canonical(item.path(), ignored);
            const fs::path inside = resolved.lexically_relative(root);
            if (!ignored && (inside.empty() || *inside.begin() == "..")) __builtin_trap();
        }
    } else if (fs::exists(folder)) {
        for (const auto& item : fs::recursive_directory_iterator(folder))
            if (!item.is_directory()) __builtin_trap();
    }
    fs::remove_all(work, ignored);
    return 0;
}
