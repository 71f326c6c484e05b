/*
 * Strips tags from HTML for plain labels, and finds picture tags in it to link, list or replace
 * them. The picture functions share one scanner, htmlNextPictureTag(), so they agree on what a
 * picture tag is. htmlPictureTags() turns its matches into distinct tags with addresses, from
 * which TQHTML builds links and NVRHtmlImageFecth builds records. Replacing by placeholder uses
 * the scanner directly, so it also reaches tags without an address.
 */
#include "foundation/tools/html_text.hpp"

#include "foundation/models/network_probes.hpp"
#include "platform/core/text.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/resources.hpp"

namespace nw {

std::string replaceTags(const std::string& text, const std::string& replacement, bool removeSpaces)
{
    std::string result = text;
    std::size_t position = 0;
    // The scan walks the untouched `text` while the replacements go into `result`, so offsets stay
    // valid. In "<b>hi</b>" the first pass finds "<b" and leaves "hi</b>", the second finds "</b"
    // and leaves "hi". The body runs at least once, so "&nbsp" is removed from a text without tags
    // too.
    do {
        std::size_t open = text.find('<', position);
        if (open != std::string::npos) {
            std::size_t close = text.find('>', open);
            // The tag is cut without its ">", which is added again for the replacement. With no
            // ">" left the rest of the text is taken and the scan ends: "1 < 2" looks for "< 2>",
            // finds none and stays as it is.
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
    // A text of blanks only has no first character to keep; substr() would throw for npos.
    result = begin == std::string::npos ? std::string() : result.substr(begin, end - begin + 1);
    result = nw::stringByReplacingOccurrencesOfString(result, "\r", "");
    return nw::stringByReplacingOccurrencesOfString(result, "\n", "");
}

std::optional<std::string> TestHtmlDesCode::filterHTMLJpg(const std::string& text)
{
    std::optional<std::string> found;
    for (const auto& piece : nw::componentsSeparatedByString(text, "\"")) {
        bool picture = nw::hasSuffix(piece, ".jpg") || nw::hasSuffix(piece, ".png") || nw::hasSuffix(piece, ".gif");
        // Later matches overwrite earlier ones. The endings are tested as written, so an address
        // that goes on after ".jpg", such as "a.jpg?w=100", is passed over.
        if (picture && nw::hasPrefix(piece, "http")) found = piece;
    }
    return found;
}

namespace {

constexpr const char* kHtmlPlaceholderName = "gallery_pic_d";

// The picture tags of a text, one per distinct tag text, each with its address.
struct HtmlPictureTag {
    std::string tag, address;
};

bool htmlIsLineBreak(char c) { return c == '\n' || c == '\r'; }

// The next "<img...>" from `from` with no line break inside; none when there is none.
std::optional<std::pair<std::size_t, std::size_t>> htmlNextPictureTag(const std::string& text, std::size_t from)
{
    std::size_t start = from;
    while ((start = text.find("<img", start)) != std::string::npos) {
        std::size_t end = start + 4;
        while (end < text.size() && text[end] != '>' && !htmlIsLineBreak(text[end])) ++end;
        if (end < text.size() && text[end] == '>') return std::make_pair(start, end + 1);
        start += 1;
    }
    return std::nullopt;
}

// Changes ASCII letters only, byte for byte, so an offset found in the lowered copy fits the
// original text. Callers rely on this.
std::string htmlLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::vector<HtmlPictureTag> htmlPictureTags(const std::string& text)
{
    std::vector<HtmlPictureTag> tags;
    std::size_t from = 0;
    while (auto match = htmlNextPictureTag(text, from)) {
        from = match->second;
        std::string tag = text.substr(match->first, match->second - match->first);
        // Duplicates must be left out because setHtml() replaces every occurrence for each record;
        // a second record would wrap the same tag in a link twice.
        bool known = false;
        for (const auto& seen : tags) known = known || seen.tag == tag;
        if (known) continue;
        const std::size_t src = htmlLower(tag).find("src");
        if (src == std::string::npos) continue;
        // For <img src="a.jpg"> the tail is ="a.jpg"> with quotes at 1 and 7, so the address is
        // the 5 characters from 2, a.jpg.
        std::string tail = tag.substr(src + 3);
        std::string address = tail;
        const std::size_t first = tail.find('"');
        if (first != std::string::npos) {
            const std::size_t second = tail.find('"', first + 1);
            if (second != std::string::npos) address = tail.substr(first + 1, second - first - 1);
        }
        tags.push_back({std::move(tag), std::move(address)});
    }
    return tags;
}

std::string htmlLinkAround(const HtmlPictureTag& picture)
{
    return "<a href=\"" + picture.address + "\">" + picture.tag + "</a>";
}

// Every occurrence of `find` (case ignored) replaced, left to right; what is put in is not searched.
std::string htmlReplaceIgnoringCase(const std::string& text, const std::string& find, const std::string& with)
{
    // An empty `find` would match at every position without moving forward, and the loop would not
    // end.
    if (find.empty()) return text;
    const std::string lowerText = htmlLower(text), lowerFind = htmlLower(find);
    std::string result;
    std::size_t position = 0, found = 0;
    while ((found = lowerText.find(lowerFind, position)) != std::string::npos) {
        result.append(text, position, found - position);
        result += with;
        position = found + find.size();
    }
    result.append(text, position, std::string::npos);
    return result;
}

std::string htmlPlaceholderTag()
{
    auto& resources = nw::Resources::shared();
    auto path = resources.pathForResource(kHtmlPlaceholderName, "png");
    // Tries the double-size picture next; if that is missing too, the tag carries the bare file
    // name.
    if (!path) path = resources.pathForResource(std::string(kHtmlPlaceholderName) + "@2x", "png");
    const std::string file = path ? path->string() : std::string(kHtmlPlaceholderName) + ".png";
    return "<img src=\"file://" + file + "\"/>";
}

bool htmlNoPictureMode()
{
    // With the setting off the network is not checked at all. Statuses 0 and 2 are the ones that
    // count as having no Wi-Fi.
    if (!NSUserDefaults::standardUserDefaults().boolForKey("isHavePicture")) return false;
    const int status = CheckNetwork::checkCurrentNetWorkStatus();
    return status == 0 || status == 2;
}

}  // namespace

void TQHTML::setHtml(const std::string& html)
{
    const auto tags = htmlPictureTags(html);
    std::string working = html;
    imageURLs_.clear();
    for (const auto& picture : tags) imageURLs_.push_back(picture.address);
    for (const auto& picture : tags) working = htmlReplaceIgnoringCase(working, picture.tag, htmlLinkAround(picture));
    // Has to follow the linking, which finds each picture by its original tag text. <a
    // href="a.jpg"><img src="a.jpg"></a> then keeps its href while the inner tag is swapped.
    if (htmlNoPictureMode()) working = nw::pictureTagsAsPlaceholder(working);
    htmlString_ = std::move(working);
}

namespace nw {

std::string replaceIgnoringCase(const std::string& text, const std::string& find, const std::string& with)
{
    return htmlReplaceIgnoringCase(text, find, with);
}

std::string pictureTagsAsPlaceholder(const std::string& text)
{
    const std::string placeholder = htmlPlaceholderTag();
    std::string replaced;
    std::size_t from = 0;
    while (auto match = htmlNextPictureTag(text, from)) {
        replaced.append(text, from, match->first - from);
        replaced += placeholder;
        from = match->second;
    }
    replaced.append(text, from, std::string::npos);
    return replaced;
}

}  // namespace nw

std::vector<Json> NVRHtmlImageFecth::nvr_fetchImageFromHtmlString(const std::string& html)
{
    std::vector<Json> records;
    for (const auto& picture : htmlPictureTags(html))
        records.push_back(Json{{"image", picture.tag}, {"scr", picture.address}, {"hrefImage", htmlLinkAround(picture)}});
    return records;
}

