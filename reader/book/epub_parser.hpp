#pragma once
// EPUBParser: a downloaded EPUB 2 book read into what the reader needs. The book is unzipped once
// into its book folder (reader/book/book_files.hpp) through the platform's checked extraction into
// a fresh folder that takes the book folder's place when complete; then the container names the
// package (OPF), the package names the navigation file (NCX), the metadata, the reading order
// (spine) and the manifest, and the NCX the catalogue. Every path the book names is settled inside
// the book folder; one that leads out of it, or to nothing, counts as missing. XML that declares
// entities is refused by the platform's parser like malformed XML. EPUB 3 navigation is not read.
//
// The records are plain values shared with the reader:
//   book information  {"dc:title": ..., "dc:creator": ..., "meta": ...}: the first metadata
//                     element's child elements by qualified name, a later one replacing an earlier;
//   catalogue item    {"id", "playOrder", "text", "src"}: one per top-level navPoint, "" when missing;
//   page references   the spine's non-empty idrefs in order (the chapter numbers);
//   page item         {"id", "href"}: manifest items with both, href as written.
// Failures give none (or false) and, for the unzip, container and whole-package steps, a
// `lastError` text for the log. No step throws or shows anything. Reads may run on any thread.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

// Everything the reader keeps of a book, read from one parse of its package.
struct EPUBBook {
    std::string ncxFilePath;
    Json info = Json::object();
    Json catalogs = Json::array();
    std::vector<std::string> pageRefs;
    Json pageItems = Json::array();
};

class EPUBParser {
public:
    // The last unzip, container or whole-package failure; diagnosis only.
    std::string lastError;

    // Unzips the book into `unzipFolder` when both the file and the folder's parent can be had.
    bool openFilePath(const std::string& epubPath, const std::string& unzipFolder);
    bool unzipWithFileFullPath(const std::string& epubPath, const std::string& unzipFolder);

    std::optional<std::string> opfFilePathWithManifestFile(const std::string& containerPath, const std::string& unzipFolder);
    std::optional<std::string> ncxFilePathWithOpfFile(const std::string& opfPath, const std::string& unzipFolder);
    std::optional<std::string> coverFilePathWithOpfFile(const std::string& opfPath, const std::string& unzipFolder);
    std::optional<Json> epubFileInfoWithOpfFile(const std::string& opfPath);
    std::optional<Json> epubCatalogWithNcxFile(const std::string& ncxPath);
    std::optional<std::vector<std::string>> epubPageRefWithOpfFile(const std::string& opfPath);
    std::optional<Json> epubPageItemWithOpfFile(const std::string& opfPath);
    // The navigation path, information, catalogue, spine and manifest of the package at `opfPath`
    // (each as the methods above give it, none as empty), parsing the package once. None when the
    // package cannot be read, or its spine, manifest or catalogue is longer than
    // nw::reader::kMaxBookEntries, or the package or its navigation file is bigger than
    // nw::reader::kMaxBookXmlBytes (the methods above give none for such a list or file too). The
    // size is judged before the file is read, the lists are counted as it is read, so such a book
    // is refused before it is parsed whole.
    std::optional<EPUBBook> bookWithOpfFile(const std::string& opfPath);
    // The chapter with the book's scripts taken out and `jsContent` in its head; none when the file
    // cannot be read or is too big (isChapterTooBig).
    std::optional<std::string> HTMLContentFromFile(const std::string& chapterPath, const std::string& jsContent);
    // Whether the chapter file is there but bigger than nw::reader::kMaxChapterBytes, so that the
    // reader does not lay it out.
    static bool isChapterTooBig(const std::string& chapterPath);

    static bool isFileExist(const std::string& path);
    static bool createDirectory(const std::string& path);
    // delSelf: removes the folder itself; otherwise empties it and answers whether all went.
    static bool deleteDirectory(const std::string& path, bool delSelf);
    void closeFile() { lastError.clear(); }
    std::string description() const { return "class=EPUBParser"; }
};
