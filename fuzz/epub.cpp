// EPUB books from outside (downloaded from the reading channel): the checked extraction into the
// book folder, the container, package and navigation files, and every chapter made safe to show.
// Whatever the book holds, nothing is written outside the epub cache and every file a chapter or
// the package names resolves inside the book folder.
#include <filesystem>
#include <fstream>

#include "fuzz/support.hpp"
#include "reader/book/book_files.hpp"
#include "reader/book/epub_parser.hpp"

namespace fs = std::filesystem;

NW_FUZZ_HEADLESS_SETUP

namespace {

bool inside(const fs::path& folder, const fs::path& path)
{
    std::error_code ignored;
    const fs::path relative = fs::weakly_canonical(path, ignored).lexically_relative(fs::weakly_canonical(folder, ignored));
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nw::fuzz::Quiet quiet;
    const fs::path work = nw::fuzz::scratch() / "epub";
    std::error_code ignored;
    fs::remove_all(work, ignored);
    fs::remove_all(nw::reader::epubCacheFolder(), ignored);
    fs::create_directories(work);
    const fs::path file = work / "book.epub";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const fs::path folder = nw::reader::bookFolderFor(file.string());
    if (!nw::reader::isInsideEpubCache(folder)) __builtin_trap();
    EPUBParser parser;
    if (parser.openFilePath(file.string(), folder.string())) {
        if (const auto opf = parser.opfFilePathWithManifestFile((folder / "META-INF" / "container.xml").string(), folder.string())) {
            if (!inside(folder, *opf)) __builtin_trap();
            if (const auto ncx = parser.ncxFilePathWithOpfFile(*opf, folder.string())) {
                if (!inside(folder, *ncx)) __builtin_trap();
                (void)parser.epubCatalogWithNcxFile(*ncx);
            }
            (void)parser.epubFileInfoWithOpfFile(*opf);
            (void)parser.epubPageRefWithOpfFile(*opf);
            const Json items = parser.epubPageItemWithOpfFile(*opf).value_or(Json::array());
            for (const auto& item : items) {
                if (!item.is_object()) continue;
                const auto chapter =
                    nw::reader::fileInsideBook(folder, fs::path(*opf).parent_path(), item.value("href", ""));
                if (!chapter) continue;
                if (!inside(folder, *chapter)) __builtin_trap();
                (void)parser.HTMLContentFromFile(chapter->string(), "<script>reader()</script>");
            }
        }
    }
    // Nothing lands beside the book file, and the cache holds the book folder alone.
    for (const auto& item : fs::directory_iterator(work))
        if (item.path() != file) __builtin_trap();
    if (fs::exists(nw::reader::epubCacheFolder()))
        for (const auto& item : fs::directory_iterator(nw::reader::epubCacheFolder()))
            if (item.path() != folder) __builtin_trap();
    fs::remove_all(work, ignored);
    fs::remove_all(nw::reader::epubCacheFolder(), ignored);
    return 0;
}
