/*
 * Finds tags in HTML text with case-insensitive patterns, and either lists them or rewrites the
 * pictures among them. The shorter htmlWithString overloads fill in defaults and pass the call on
 * to the one with loadImg, which collects pairs of old and new tag and then applies them to a
 * copy. The listing methods use the same matching helper and change nothing. No state is kept
 * between calls, but a call with loadImg may wait on the network.
 */
#include "foundation/tools/qj_tool.hpp"

#include <utility>

#include "platform/core/crypto_hash.hpp"
#include "platform/core/log.hpp"
#include "platform/core/regex.hpp"
#include "platform/core/text.hpp"
#include "platform/net/http.hpp"

namespace {

// Gives whole matches in text order. A pattern that does not compile gives an empty list, the same
// answer as no match.
std::vector<std::string> allMatches(const std::string& pattern, const std::string& text)
{
    std::vector<std::string> found;
    auto expression = NSRegularExpression::regularExpressionWithPattern(pattern, NSRegularExpressionCaseInsensitive);
    if (!expression) return found;
    for (const auto& match : expression->matchesInString(text)) found.push_back(nw::substringWithRange(text, match.range));
    return found;
}

// Only web addresses are linked or fetched; a "javascript:" or "file:" source stays as it is.
bool isWebAddress(const std::string& address)
{
    std::string lower = nw::lowercaseString(address);
    return lower.starts_with("http://") || lower.starts_with("https://");
}

// Blocks the calling thread until the reply or the timeout, so several pictures are waited for one
// after another. Only a successful reply gives bytes, which keeps the body of an error reply from
// being embedded as a picture.
std::optional<std::string> fetchBytes(const std::string& address)
{
    nw::HttpRequest request;
    request.url = address;
    request.timeout = 30;
    auto result = nw::sendSynchronousRequest(request);
    if (result.failed() || !result.response || !result.response->isSuccess()) {
        NSLog("Picture not embedded: it could not be loaded");
        return std::nullopt;
    }
    return result.response->body;
}

// An attribute's value: everything after `name="` up to the next quote. Any character is written
// as a dot that also takes line ends, "(?s:.)", not as the set "[ \S\s]": the patterns ignore case,
// and for a set that means closing it over the cases of every character there is, which was a
// quarter of the work of opening an article.
std::string attributeValuePattern(const std::string& name) { return "(?<=" + name + "=\")(?s:.)+?(?=\")"; }

}  // namespace

std::string QJTool::htmlWithString(const std::string& html)
{
    return htmlWithString(html, true, true);
}

std::string QJTool::htmlWithString_hasHref(const std::string& html, bool hasHref)
{
    return htmlWithString(html, true, hasHref);
}

// Without pictures the link flag has no effect, since links are made only in the branch that keeps
// them.
std::string QJTool::htmlWithString_hasImg(const std::string& html, bool hasImg)
{
    return htmlWithString(html, hasImg, true);
}

std::string QJTool::htmlWithString(const std::string& html, bool hasImg, bool hasHref)
{
    return htmlWithString(html, hasImg, hasHref, "");
}

std::string QJTool::htmlWithString(const std::string& html, bool hasImg, bool hasHref, const std::string& placeHolder)
{
    return htmlWithString(html, hasImg, hasHref, placeHolder, false);
}

std::string QJTool::htmlWithString(const std::string& html, bool hasImg, bool hasHref, const std::string& placeHolder,
                                   bool loadImg)
{
    // Replacing waits until the loop is done, so the patterns see only the original text and not
    // what was inserted.
    std::vector<std::pair<std::string, std::string>> replacements;
    for (const auto& tag : allMatches("<img.*?>", html)) {
        for (const auto& source : allMatches(attributeValuePattern("src"), tag)) {
            std::string rewritten = tag;
            if (hasImg) {
                if (loadImg && isWebAddress(source)) {
                    // A failed download leaves the tag as it was, still pointing at its address.
                    if (auto bytes = fetchBytes(source))
                        rewritten = nw::stringByReplacingOccurrencesOfString(
                            rewritten, source, "data:image/jpg;base64," + nw::base64Encode(*bytes, true));
                }
                if (hasHref && isWebAddress(source)) {
                    // The link takes the original address even when the picture itself now holds
                    // embedded data.
                    replacements.emplace_back(tag, "<a href=\"" + source + "\">" + rewritten + "</a>");
                    continue;
                }
            } else {
                rewritten = nw::stringByReplacingOccurrencesOfString(rewritten, source, placeHolder);
            }
            replacements.emplace_back(tag, rewritten);
        }
    }
    std::string result = html;
    for (const auto& [tag, replacement] : replacements)
        result = nw::stringByReplacingOccurrencesOfString(result, tag, replacement);
    return result;
}

std::vector<std::string> QJTool::imgWithHtml(const std::string& html, bool onlySrc)
{
    return elementWithHtml(html, "img", onlySrc ? std::optional<std::string>("src") : std::nullopt);
}

// Finds opening tags only, not their content. An element without the attribute adds no value, so
// values cannot be paired with elements by position.
std::vector<std::string> QJTool::elementWithHtml(const std::string& html, const std::string& tag,
                                                 const std::optional<std::string>& attr)
{
    auto elements = allMatches("<" + tag + ".*?>", html);
    if (!attr) return elements;
    std::vector<std::string> values;
    for (const auto& element : elements)
        for (auto& value : allMatches(attributeValuePattern(*attr), element)) values.push_back(std::move(value));
    return values;
}
