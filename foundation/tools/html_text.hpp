#pragma once
// HTML turned into plain text for labels, and a picture address picked out of a post.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace nw {

// Scans the text tag by tag: every occurrence of each tag found ("<...>") is replaced by
// `replacement`, and every "&nbsp" is removed when `removeSpaces` is set.
std::string replaceTags(const std::string& text, const std::string& replacement, bool removeSpaces);
// Every occurrence of `find` (case ignored) replaced, left to right; what is put in is not searched.
std::string replaceIgnoringCase(const std::string& text, const std::string& find, const std::string& with);
// Every picture tag (as below) replaced by the bundle's "gallery_pic_d" placeholder tag.
std::string pictureTagsAsPlaceholder(const std::string& text);

}  // namespace nw

class TestHtmlDesCode {
public:
    // Every tag removed, spaces and tabs trimmed at both ends, every "\r" and "\n" removed.
    static std::string filterHTML(const std::string& text);
    // Of the pieces between double quotes that begin with "http" and end with ".jpg", ".png" or
    // ".gif", the last; none when there is none.
    static std::optional<std::string> filterHTMLJpg(const std::string& text);
};

// Article bodies and web pages made ready for the article screens. A picture tag is "<img" up to
// the first ">" with no line break between (lower case only: "<IMG" is not one); identical tags
// count once. A tag's address follows the first "src" in it (case ignored, so "data-src" counts):
// the text between the first two double quotes after it, or, without two, the whole rest of the
// tag ("='a.jpg'>" for single quotes). Tags without "src" are skipped.
//
// `setHtml` wraps every recorded tag (each occurrence, case ignored) in a link to its own address,
// "<a href=\"ADDRESS\">TAG</a>", so a tap on a picture reaches the web view's link handler, and
// lists the addresses in the order the tags first appear (an address twice when two tags carry
// it). In no-picture mode ("isHavePicture" on and no Wi-Fi) every picture tag then becomes the
// bundle's "gallery_pic_d" placeholder inside its link; the list keeps the real addresses.
class TQHTML {
public:
    TQHTML() = default;
    // `initWithHTMLSting:`.
    explicit TQHTML(const std::string& html) { setHtml(html); }

    void setHtml(const std::string& html);
    const std::string& htmlString() const { return htmlString_; }
    // In document order; empty when there are none.
    const std::vector<std::string>& imageURLs() const { return imageURLs_; }

private:
    std::string htmlString_;
    std::vector<std::string> imageURLs_;
};

// The picture records of an HTML text, {"image": tag, "scr": address, "hrefImage": link}, by the
// rules above, in tag order; the text is left as it is.
class NVRHtmlImageFecth {
public:
    static std::vector<Json> nvr_fetchImageFromHtmlString(const std::string& html);
};
