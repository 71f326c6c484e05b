#include "reader/book/epub_parser.hpp"

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/data/xml_document.hpp"
#include "platform/data/xml_parser.hpp"
#include "platform/data/zip_archive.hpp"
#include "reader/book/book_files.hpp"

namespace {

constexpr const char* kOpfNamespace = "http://www.idpf.org/2007/opf";
constexpr const char* kNcxNamespace = "http://www.daisy.org/z3986/2005/ncx/";

// Why a book's XML file gave no document.
enum class XmlRefusal { None, Unreadable, TooBig };

// The text of a book's XML file, none when it cannot be read or is past the size cap: judged from
// its size on disk before a byte of it is read, and of one that grew past it since, no more than
// the cap and one chunk is read.
std::optional<std::string> readCapped(const std::string& path, XmlRefusal& refusal)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    refusal = XmlRefusal::TooBig;
    if (!ec && size > nw::reader::kMaxBookXmlBytes) return std::nullopt;
    refusal = XmlRefusal::Unreadable;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    std::vector<char> chunk(64 * 1024);
    while (text.size() <= nw::reader::kMaxBookXmlBytes) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (!in) break;
    }
    if (in.bad()) return std::nullopt;
    refusal = XmlRefusal::TooBig;
    if (text.size() > nw::reader::kMaxBookXmlBytes) return std::nullopt;
    refusal = XmlRefusal::None;
    return text;
}

// Counts a book file's lists as the streaming parser reads it, and stops the parse as soon as one
// is longer than the entry cap: the items and itemrefs (in any namespace, at any depth) and the
// points right below a navigation map. Each count is at least what the package's and the
// catalogue's own queries find, so a book these queries would refuse goes before it is parsed
// whole.
class ListCounter : public NSXMLParserDelegate {
public:
    bool tooLong = false;

    void didStartElement(NSXMLParser& parser, const std::string& name, const std::string&, const std::string&,
                         const std::map<std::string, std::string>&) override
    {
        const bool belowMap = !open_.empty() && open_.back();
        open_.push_back(name == "navMap");
        std::size_t* count = name == "item"                   ? &items_
                             : name == "itemref"              ? &refs_
                             : name == "navPoint" && belowMap ? &points_
                                                              : nullptr;
        if (count && ++*count > nw::reader::kMaxBookEntries) {
            tooLong = true;
            parser.abortParsing();
        }
    }
    void didEndElement(NSXMLParser&, const std::string&, const std::string&, const std::string&) override
    {
        if (!open_.empty()) open_.pop_back();
    }

private:
    std::vector<bool> open_;  // per open element: whether it is a navigation map
    std::size_t items_ = 0, refs_ = 0, points_ = 0;
};

bool listsTooLong(const std::string& text)
{
    NSXMLParser parser(text);
    parser.shouldProcessNamespaces = true;
    auto counter = std::make_shared<ListCounter>();
    parser.delegate = counter;
    parser.parse();
    return counter->tooLong;
}

// A book's XML file (container, package or navigation) as a document with the OPF and NCX
// prefixes bound; none, and why, when it is unreadable or malformed, or too big: past the byte cap
// or holding a list past the entry cap.
std::shared_ptr<nw::XmlDocument> readXml(const std::string& path, std::string* error = nullptr,
                                         XmlRefusal* why = nullptr)
{
    XmlRefusal refusal = XmlRefusal::Unreadable;
    auto refuse = [&](XmlRefusal reason, std::string message) -> std::shared_ptr<nw::XmlDocument> {
        if (why) *why = reason;
        if (error && !message.empty()) *error = std::move(message);
        return nullptr;
    };
    if (path.empty()) return refuse(XmlRefusal::Unreadable, "");
    auto text = readCapped(path, refusal);
    if (!text)
        return refuse(refusal, refusal == XmlRefusal::TooBig
                                   ? "bigger than " + std::to_string(nw::reader::kMaxBookXmlBytes) + " bytes"
                                   : "cannot read " + path);
    if (listsTooLong(*text))
        return refuse(XmlRefusal::TooBig,
                      "a list longer than " + std::to_string(nw::reader::kMaxBookEntries) + " entries");
    auto document = nw::XmlDocument::parse(*text, error);
    if (!document) return refuse(XmlRefusal::Unreadable, "");
    document->registerNamespace("opf", kOpfNamespace);
    document->registerNamespace("ncx", kNcxNamespace);
    if (why) *why = XmlRefusal::None;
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
    XmlRefusal refusal = XmlRefusal::None;
    auto document = readXml(ncxPath, nullptr, &refusal);
    // A navigation file too big to read holds a catalogue too long to keep.
    if (!document) return refusal == XmlRefusal::TooBig ? CatalogRead::TooLong : CatalogRead::Unreadable;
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
    std::string error;
    auto document = readXml(opfPath, &error);
    if (!document) {
        lastError = "解析 opf 错误 ,err=" + error;
        return std::nullopt;
    }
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
    if (!std::filesystem::is_regular_file(chapterPath, ec) || isChapterTooBig(chapterPath)) return std::nullopt;
    std::ifstream in(chapterPath, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    const std::filesystem::path chapter(chapterPath);
    return nw::reader::chapterWithScript(text.str(), jsContent, bookFolderOf(chapter), chapter.parent_path());
}

bool EPUBParser::isChapterTooBig(const std::string& chapterPath)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(chapterPath, ec);
    return !ec && size > nw::reader::kMaxChapterBytes;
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
