#pragma once
// HTML turned into plain text for labels, and a picture address picked out of a post.
#include <optional>
#include <string>
#include <vector>

namespace nw {

// Scans the text tag by tag: every occurrence of each tag found ("<...>") is replaced by
// `replacement`, and every "&nbsp" is removed when `removeSpaces` is set.
std::string replaceTags(const std::string& text, const std::string& replacement, bool removeSpaces);

}  // namespace nw

class TestHtmlDesCode {
public:
    // Every tag removed, spaces and tabs trimmed at both ends, every "\r" and "\n" removed.
    static std::string filterHTML(const std::string& text);
    // Of the pieces between double quotes that begin with "http" and end with ".jpg", ".png" or
    // ".gif", the last; none when there is none.
    static std::optional<std::string> filterHTMLJpg(const std::string& text);
};

// The HTML reader of the ad page: the addresses of a text's image tags. A tag is "<img" up to the
// next ">" on the same line; its address is the value of its src attribute (quoted with " or ',
// or unquoted up to a blank). Tags without a src give nothing.
class TQHTML {
public:
    void setHtml(const std::string& html);
    // In document order; empty when there are none.
    const std::vector<std::string>& imageURLs() const { return imageURLs_; }

private:
    std::vector<std::string> imageURLs_;
};
