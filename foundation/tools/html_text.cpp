#include "foundation/tools/html_text.hpp"

#include "platform/core/text.hpp"

namespace nw {

std::string replaceTags(const std::string& text, const std::string& replacement, bool removeSpaces)
{
    std::string result = text;
    std::size_t position = 0;
    do {
        std::size_t open = text.find('<', position);
        if (open != std::string::npos) {
            std::size_t close = text.find('>', open);
            std::string tag = text.substr(open, close == std::string::npos ? std::string::npos : close - open);
            result = stringByReplacingOccurrencesOfString(result, tag + ">", replacement);
            position = close == std::string::npos ? text.size() : close;
        } else {
            position = text.size();
        }
        if (removeSpaces) result = stringByReplacingOccurrencesOfString(result, "&nbsp", "");
    } while (position < text.size());
    return result;
}

}  // namespace nw

std::string TestHtmlDesCode::filterHTML(const std::string& text)
{
    if (text.empty()) return text;
    std::string result = nw::replaceTags(text, "", false);
    auto begin = result.find_first_not_of(" \t");
    auto end = result.find_last_not_of(" \t");
    result = begin == std::string::npos ? std::string() : result.substr(begin, end - begin + 1);
    result = nw::stringByReplacingOccurrencesOfString(result, "\r", "");
    return nw::stringByReplacingOccurrencesOfString(result, "\n", "");
}

std::optional<std::string> TestHtmlDesCode::filterHTMLJpg(const std::string& text)
{
    std::optional<std::string> found;
    for (const auto& piece : nw::componentsSeparatedByString(text, "\"")) {
        bool picture = nw::hasSuffix(piece, ".jpg") || nw::hasSuffix(piece, ".png") || nw::hasSuffix(piece, ".gif");
        if (picture && nw::hasPrefix(piece, "http")) found = piece;
    }
    return found;
}

namespace {

// The value of a tag's src attribute (one that follows a blank, so "data-src" does not count).
std::optional<std::string> htmlReaderSourceOf(const std::string& tag)
{
    for (std::size_t at = tag.find("src="); at != std::string::npos; at = tag.find("src=", at + 4)) {
        if (at == 0 || (tag[at - 1] != ' ' && tag[at - 1] != '\t')) continue;
        std::size_t start = at + 4;
        if (start >= tag.size()) return std::nullopt;
        char quote = tag[start];
        if (quote == '"' || quote == '\'') {
            std::size_t end = tag.find(quote, start + 1);
            if (end == std::string::npos) return std::nullopt;
            return tag.substr(start + 1, end - start - 1);
        }
        std::size_t end = tag.find_first_of(" \t>", start);
        return tag.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    return std::nullopt;
}

}  // namespace

void TQHTML::setHtml(const std::string& html)
{
    imageURLs_.clear();
    std::size_t position = 0;
    while ((position = html.find("<img", position)) != std::string::npos) {
        std::size_t end = html.find_first_of(">\r\n", position);
        if (end == std::string::npos) break;
        if (html[end] != '>') {
            position = end;
            continue;
        }
        if (auto source = htmlReaderSourceOf(html.substr(position, end - position + 1)); source && !source->empty())
            imageURLs_.push_back(*source);
        position = end + 1;
    }
}
