#include "reader/book/book_files.hpp"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/core/crypto_hash.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/text.hpp"
#include "platform/net/url.hpp"
#include "platform/web/html_document.hpp"

namespace nw::reader {

namespace {

constexpr const char* kEpubCache = "epubcache";

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && asciiLowercase(text.substr(0, prefix.size())) == prefix;
}

bool lexicallyBelow(const std::filesystem::path& root, const std::filesystem::path& path)
{
    auto relative = path.lexically_relative(root);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

bool isScriptAddress(const std::string& value)
{
    std::string compact;
    for (char c : value)
        if (!(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f')) compact += c;
    return startsWithNoCase(compact, "javascript:") || startsWithNoCase(compact, "vbscript:");
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether a web view would read `value` as an address of its own rather than a path against the
// chapter: one with a scheme ("http:", "file:", "c:") or an authority ("//host", also written with
// backslashes). Read as a browser reads an address: spaces and controls at either end dropped,
// tabs and line breaks anywhere.
bool namesSchemeOrAuthority(std::string_view value)
{
    std::string address;
    for (char c : value)
        if (c != '\t' && c != '\n' && c != '\r') address += c;
    const auto first = address.find_first_not_of(" \x01\x02\x03\x04\x05\x06\x07\x08\x0b\x0c\x0e\x0f"
                                                 "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f");
    if (first == std::string::npos) return false;
    const std::string_view text = std::string_view(address).substr(first);
    auto isSlash = [](char c) { return c == '/' || c == '\\'; };
    if (text.size() >= 2 && isSlash(text[0]) && isSlash(text[1])) return true;
    if (!isAsciiLetter(text[0])) return false;
    for (char c : text.substr(1)) {
        if (c == ':') return true;
        if (!(isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) return false;
    }
    return false;
}

// Takes out every script the book brought and every address that leads out of the book: a
// <base> (which would send the chapter's own addresses elsewhere) and a "src" that names a scheme
// or an authority, or no file inside the book folder. A "src" that stays is written as the file:
// address of the file it names, so the web view cannot read it otherwise. Walks the tree with a
// list instead of recursion.
void keepInsideBook(HtmlDocument& document, const std::filesystem::path& bookFolder,
                    const std::filesystem::path& chapterFolder)
{
    std::vector<std::shared_ptr<HtmlNode>> pending{document.root()};
    while (!pending.empty()) {
        auto node = std::move(pending.back());
        pending.pop_back();
        std::vector<std::shared_ptr<HtmlNode>> children = node->children;
        for (const auto& child : children) {
            if (!child->isElement()) continue;
            if (child->name == "script" || child->name == "base") {
                document.removeChild(*node, *child);
                continue;
            }
            std::vector<std::string> refused;
            std::vector<std::pair<std::string, std::string>> settled;
            for (const auto& [name, value] : child->attributes) {
                const std::string lower = asciiLowercase(name);
                if (lower.starts_with("on") || isScriptAddress(value)) {
                    refused.push_back(name);
                } else if (lower == "src") {
                    auto file =
                        namesSchemeOrAuthority(value) ? std::nullopt : fileInsideBook(bookFolder, chapterFolder, value);
                    if (file)
                        settled.emplace_back(name, NSURL::fileURLWithPath(file->string()).absoluteString());
                    else
                        refused.push_back(name);
                }
            }
            for (const auto& name : refused) child->removeAttribute(name);
            for (auto& [name, address] : settled) child->setAttribute(name, std::move(address));
            pending.push_back(child);
        }
    }
}

}  // namespace

std::filesystem::path epubCacheFolder() { return AppHome::caches() / kEpubCache; }

std::filesystem::path bookFolderFor(const std::string& epubPath)
{
    std::string stem = std::filesystem::path(epubPath).stem().string();
    for (char& c : stem)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '_';
    if (stem.empty() || stem == "." || stem == "..") stem = md5Hex(epubPath);
    return epubCacheFolder() / stem;
}

bool isInsideEpubCache(const std::filesystem::path& folder)
{
    return folder.is_absolute() && lexicallyBelow(epubCacheFolder().lexically_normal(), folder.lexically_normal());
}

std::optional<std::filesystem::path> fileInsideBook(const std::filesystem::path& bookFolder,
                                                    const std::filesystem::path& baseFolder,
                                                    std::string_view reference)
{
    std::error_code ec;
    const auto root = std::filesystem::weakly_canonical(bookFolder, ec);
    if (ec || reference.empty()) return std::nullopt;
    std::string written(reference);
    if (startsWithNoCase(written, "file://")) written = written.substr(7);
    std::vector<std::string> tries{written};
    const std::string bare = written.substr(0, written.find('#'));
    if (bare != written) tries.push_back(bare);
    if (auto decoded = stringByRemovingPercentEncoding(bare); decoded && *decoded != bare) tries.push_back(*decoded);
    for (const auto& candidate : tries) {
        if (candidate.empty() || candidate.find('\0') != std::string::npos) continue;
        std::filesystem::path path(candidate);
        if (!path.is_absolute()) path = baseFolder / path;
        auto resolved = std::filesystem::weakly_canonical(path, ec);
        if (ec || !lexicallyBelow(root, resolved)) continue;
        if (std::filesystem::is_regular_file(resolved, ec)) return resolved;
    }
    return std::nullopt;
}

std::string chapterWithScript(std::string_view html, const std::string& script, const std::filesystem::path& bookFolder,
                              const std::filesystem::path& chapterFolder)
{
    auto document = HtmlDocument::parse(html);
    keepInsideBook(*document, bookFolder, chapterFolder);
    auto root = document->documentElement();
    std::string out = root ? HtmlDocument::outerHTML(*root) : std::string();
    if (script.size() < 2) return out;
    const auto close = out.find("</head>");
    if (close == std::string::npos) return out;
    return out.substr(0, close) + "\n" + script + out.substr(close);
}

}  // namespace nw::reader
