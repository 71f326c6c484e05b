#include "reader/book/epub_parser.hpp"

#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "platform/core/log.hpp"
#include "platform/data/xml_document.hpp"
#include "platform/data/zip_archive.hpp"
#include "reader/book/book_files.hpp"

namespace {

constexpr const char* kOpfNamespace = "http://www.idpf.org/2007/opf";
constexpr const char* kNcxNamespace = "http://www.daisy.org/z3986/2005/ncx/";

std::shared_ptr<nw::XmlDocument> readXml(const std::string& path, std::string* error = nullptr)
{
    if (path.empty()) return nullptr;
    auto document = nw::XmlDocument::parseFile(path, error);
    if (!document) return nullptr;
    document->registerNamespace("opf", kOpfNamespace);
    document->registerNamespace("ncx", kNcxNamespace);
    return document;
}

std::vector<nw::XmlNode> queryWithFallback(const nw::XmlDocument& document, const std::vector<std::string>& queries)
{
    for (const auto& query : queries) {
        auto found = document.xpath(query);
        if (!found.empty()) return found;
    }
    return {};
}

// The book folder a package lies in: the folder whose META-INF holds the container, above the path.
std::filesystem::path bookFolderOf(const std::filesystem::path& file)
{
    std::error_code ec;
    for (auto at = file.parent_path(); !at.empty(); at = at.parent_path()) {
        if (std::filesystem::exists(at / "META-INF" / "container.xml", ec)) return at;
        if (at == at.parent_path()) break;
    }
    return file.parent_path();
}

// A manifest href of the package, settled inside the book.
std::optional<std::string> manifestFile(const std::string& opfPath, const std::string& href)
{
    const std::filesystem::path opf(opfPath);
    auto found = nw::reader::fileInsideBook(bookFolderOf(opf), opf.parent_path(), href);
    if (!found) return std::nullopt;
    return found->string();
}

std::optional<std::string> itemHref(const nw::XmlDocument& document, const std::string& id)
{
    if (id.empty() || id.find('\'') != std::string::npos) return std::nullopt;
    auto found = queryWithFallback(document, {"//opf:item[@id='" + id + "']", "//item[@id='" + id + "']"});
    if (found.empty()) return std::nullopt;
    auto href = found.front().attribute("href");
    if (!href || href->empty()) return std::nullopt;
    return href;
}

// The spine's non-empty idrefs, or none past the cap.
std::optional<std::vector<std::string>> pageRefsOf(const nw::XmlDocument& document)
{
    const auto found = queryWithFallback(document, {"//opf:itemref", "//spine[@toc='ncx']/itemref", "//spine/itemref"});
    if (found.size() > nw::reader::kMaxBookEntries) return std::nullopt;
    std::vector<std::string> refs;
    for (const auto& item : found) {
        auto idref = item.attribute("idref");
        if (idref && !idref->empty()) refs.push_back(*idref);
    }
    return refs;
}

// The manifest items with both an id and an href, or none past the cap.
std::optional<Json> pageItemsOf(const nw::XmlDocument& document)
{
    const auto found = queryWithFallback(document, {"//opf:item", "//item"});
    if (found.size() > nw::reader::kMaxBookEntries) return std::nullopt;
    Json items = Json::array();
    for (const auto& item : found) {
        auto id = item.attribute("id");
        auto href = item.attribute("href");
        if (id && href && !id->empty() && !href->empty()) items.push_back({{"id", *id}, {"href", *href}});
    }
    return items;
}

std::optional<Json> fileInfoOf(const nw::XmlDocument& document)
{
    auto metadata = document.xpath("//opf:metadata");
    if (metadata.empty()) return std::nullopt;
    Json info = Json::object();
    for (const auto& child : metadata.front().childElements()) info[child.qualifiedName()] = child.textContent();
    return info;
}

std::optional<std::string> ncxPathOf(const nw::XmlDocument& document, const std::string& opfPath)
{
    auto href = itemHref(document, "ncx");
    if (!href) {
        // An EPUB 2 book may name its NCX item otherwise: the spine's "toc" gives its id.
        auto toc = queryWithFallback(document, {"//opf:spine/@toc", "//spine/@toc"});
        if (!toc.empty()) href = itemHref(document, toc.front().textContent());
    }
    if (!href) return std::nullopt;
    return manifestFile(opfPath, *href);
}

enum class CatalogRead { Read, Unreadable, TooLong };

CatalogRead readCatalog(const std::string& ncxPath, Json& catalog)
{
    catalog = Json::array();
    auto document = readXml(ncxPath);
    if (!document) return CatalogRead::Unreadable;
    const auto points = document->rootElement().xpath("ncx:navMap/ncx:navPoint");
    if (points.size() > nw::reader::kMaxBookEntries) return CatalogRead::TooLong;
    for (const auto& point : points) {
        auto label = point.xpathFirst("ncx:navLabel/ncx:text");
        auto content = point.xpathFirst("ncx:content");
        catalog.push_back({{"id", point.attribute("id").value_or("")},
                           {"playOrder", point.attribute("playOrder").value_or("")},
                           {"text", label ? label.textContent() : std::string()},
                           {"src", content ? content.attribute("src").value_or("") : std::string()}});
    }
    return CatalogRead::Read;
}

}  // namespace

bool EPUBParser::openFilePath(const std::string& epubPath, const std::string& unzipFolder)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(epubPath, ec) || unzipFolder.empty()) return false;
    return unzipWithFileFullPath(epubPath, unzipFolder);
}

bool EPUBParser::unzipWithFileFullPath(const std::string& epubPath, const std::string& unzipFolder)
{
    std::string error;
    if (!nw::ZipArchive::open(epubPath, &error)) return false;
    if (!nw::unzipIntoFreshFolder(epubPath, unzipFolder, &error)) {
        lastError = "Error while unzipping the epub ,file=" + epubPath;
        NSLog("%s (%s)", lastError.c_str(), error.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> EPUBParser::opfFilePathWithManifestFile(const std::string& containerPath,
                                                                   const std::string& unzipFolder)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(containerPath, ec)) {
        lastError = "manifest 内容为空 ,file=" + containerPath;
        return std::nullopt;
    }
    std::string error;
    auto document = readXml(containerPath, &error);
    if (!document) {
        lastError = "解析 manifest 错误 ,err=" + error;
        return std::nullopt;
    }
    auto paths = document->rootElement().xpath("//@full-path[1]");
    if (paths.empty()) {
        lastError = "解析 manifest 未找到opf路径节点";
        return std::nullopt;
    }
    auto found = nw::reader::fileInsideBook(unzipFolder, unzipFolder, paths.front().textContent());
    if (!found) return std::nullopt;
    return found->string();
}

std::optional<std::string> EPUBParser::ncxFilePathWithOpfFile(const std::string& opfPath, const std::string&)
{
    auto document = readXml(opfPath);
    if (!document) return std::nullopt;
    return ncxPathOf(*document, opfPath);
}

std::optional<std::string> EPUBParser::coverFilePathWithOpfFile(const std::string& opfPath, const std::string&)
{
    auto document = readXml(opfPath);
    if (!document) return std::nullopt;
    auto href = itemHref(*document, "cover");
    if (!href) return std::nullopt;
    return manifestFile(opfPath, *href);
}

std::optional<Json> EPUBParser::epubFileInfoWithOpfFile(const std::string& opfPath)
{
    auto document = readXml(opfPath);
    if (!document) return std::nullopt;
    return fileInfoOf(*document);
}

std::optional<Json> EPUBParser::epubCatalogWithNcxFile(const std::string& ncxPath)
{
    Json catalog;
    if (readCatalog(ncxPath, catalog) != CatalogRead::Read) return std::nullopt;
    return catalog;
}

std::optional<std::vector<std::string>> EPUBParser::epubPageRefWithOpfFile(const std::string& opfPath)
{
    auto document = readXml(opfPath);
    if (!document) return std::nullopt;
    return pageRefsOf(*document);
}

std::optional<Json> EPUBParser::epubPageItemWithOpfFile(const std::string& opfPath)
{
    auto document = readXml(opfPath);
    if (!document) return std::nullopt;
    return pageItemsOf(*document);
}

std::optional<EPUBBook> EPUBParser::bookWithOpfFile(const std::string& opfPath)
{
    auto document = readXml(opfPath);
    if (!document) return std::nullopt;
    auto refs = pageRefsOf(*document);
    auto items = pageItemsOf(*document);
    if (!refs || !items) return std::nullopt;
    EPUBBook book;
    book.pageRefs = std::move(*refs);
    book.pageItems = std::move(*items);
    book.info = fileInfoOf(*document).value_or(Json::object());
    book.ncxFilePath = ncxPathOf(*document, opfPath).value_or("");
    // A book without a readable navigation file has no catalogue; one past the cap is refused.
    if (!book.ncxFilePath.empty() && readCatalog(book.ncxFilePath, book.catalogs) == CatalogRead::TooLong)
        return std::nullopt;
    return book;
}

std::optional<std::string> EPUBParser::HTMLContentFromFile(const std::string& chapterPath, const std::string& jsContent)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(chapterPath, ec);
    if (ec || size > nw::reader::kMaxChapterBytes) return std::nullopt;
    std::ifstream in(chapterPath, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    const std::filesystem::path chapter(chapterPath);
    return nw::reader::chapterWithScript(text.str(), jsContent, bookFolderOf(chapter), chapter.parent_path());
}

bool EPUBParser::isFileExist(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

bool EPUBParser::createDirectory(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return true;
    return std::filesystem::create_directories(path, ec) && !ec;
}

bool EPUBParser::deleteDirectory(const std::string& path, bool delSelf)
{
    std::error_code ec;
    if (delSelf) return std::filesystem::remove_all(path, ec) > 0 && !ec;
    bool all = true;
    for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
        std::filesystem::remove_all(entry.path(), ec);
        if (ec) all = false;
    }
    return all && !ec;
}
