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
