#pragma once
// A loaded page: its document, its style sheets, the viewport it is shown in, where it is scrolled
// to, what the member selected, and its layout (computed when asked, again after any change).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/geometry.hpp"
#include "platform/web/html_document.hpp"
#include "platform/web/page_layout.hpp"

namespace nw {

class WebPage {
public:
    WebPage(std::shared_ptr<HtmlDocument> document, CGSize viewport);

    const std::shared_ptr<HtmlDocument>& document() const { return document_; }

    // The style sheets of the page's style elements, in order; there is always at least one, so
    // that scripts can add rules to the first.
    std::vector<StyleSheet>& sheets() { return sheets_; }
    // Call after changing a sheet.
    void stylesChanged() { ++styleRevision_; }

    CGSize viewport() const { return viewport_; }
    void setViewport(CGSize viewport);

    CGPoint scrollOffset() const { return scrollOffset_; }
    // Clamped to the scrollable area.
    void scrollTo(CGPoint offset);

    std::string selection;
    // Replaces the measured height of the body (tests, or a caller that knows better).
    std::optional<CGFloat> contentHeightOverride;
    // The size of a picture the layout has no width and height for.
    std::function<std::optional<CGSize>(const HtmlNode& img, const std::string& src)> imageSize;
    // A picture's own size once it is in (see LayoutEnvironment).
    std::function<std::optional<CGSize>(const std::string& src)> naturalImageSize;
    // Lays the page out again when next asked (a picture's size came in).
    void invalidateLayout() { layout_.reset(); }

    const PageLayout& layout();
    // The body's offsetHeight and the whole document's height and width.
    CGFloat bodyHeight();
    CGFloat contentHeight();
    CGFloat scrollWidth();
    CGFloat scrollHeight();
    // The element under a point of the viewport; the body when no element is there.
    std::shared_ptr<HtmlNode> elementFromPoint(CGPoint point);

private:
    std::shared_ptr<HtmlDocument> document_;
    std::vector<StyleSheet> sheets_;
    CGSize viewport_;
    CGPoint scrollOffset_{0, 0};
    unsigned long styleRevision_ = 0;
    std::optional<PageLayout> layout_;
    unsigned long layoutDocumentRevision_ = 0;
    unsigned long layoutStyleRevision_ = 0;
    CGFloat layoutWidth_ = -1;
};

}  // namespace nw
