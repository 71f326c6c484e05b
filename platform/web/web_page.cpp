/*
 * Keeps one parsed page and answers for its size, its scroll position and the element at a point.
 * These answers rest on layout(), which keeps its last result and makes a new one when that was
 * dropped or when the document, the styles or the viewport's width have changed.
 */
#include "platform/web/web_page.hpp"

#include <algorithm>

namespace nw {

WebPage::WebPage(std::shared_ptr<HtmlDocument> document, CGSize viewport)
    : document_(std::move(document)), viewport_(viewport)
{
    for (const auto& style : document_->elementsByTagName("style")) sheets_.push_back(StyleSheet::parse(style->textContent()));
    if (sheets_.empty()) sheets_.emplace_back();
}

void WebPage::setViewport(CGSize viewport)
{
    viewport_ = viewport;
    // A larger viewport leaves less to scroll, so the old offset is clamped to the new range.
    scrollTo(scrollOffset_);
}

void WebPage::scrollTo(CGPoint offset)
{
    // A page 1000 high in a viewport of 600 scrolls from 0 to 400. The 0 here keeps the upper
    // bound from falling below the lower one, which std::clamp does not allow.
    CGFloat maxX = std::max<CGFloat>(0, scrollWidth() - viewport_.width);
    CGFloat maxY = std::max<CGFloat>(0, scrollHeight() - viewport_.height);
    scrollOffset_ = CGPoint{std::clamp<CGFloat>(offset.x, 0, maxX), std::clamp<CGFloat>(offset.y, 0, maxY)};
}

const PageLayout& WebPage::layout()
{
    // The viewport's height is not compared, as the layout is given the width alone. The reference
    // returned is to the kept layout, so it must not be held across a change to the page.
    if (!layout_ || layoutDocumentRevision_ != document_->revision() || layoutStyleRevision_ != styleRevision_ ||
        layoutWidth_ != viewport_.width) {
        LayoutEnvironment environment;
        environment.viewportWidth = viewport_.width;
        environment.imageSize = imageSize;
        environment.naturalImageSize = naturalImageSize;
        layout_ = layoutPage(*document_, sheets_, environment);
        layoutDocumentRevision_ = document_->revision();
        layoutStyleRevision_ = styleRevision_;
        layoutWidth_ = viewport_.width;
    }
    return *layout_;
}

CGFloat WebPage::bodyHeight()
{
    if (contentHeightOverride) return *contentHeightOverride;
    return layout().bodyHeight;
}

CGFloat WebPage::contentHeight()
{
    if (contentHeightOverride) return *contentHeightOverride;
    return layout().contentHeight;
}

CGFloat WebPage::scrollWidth() { return std::max(layout().scrollWidth(), viewport_.width); }

CGFloat WebPage::scrollHeight()
{
    const PageLayout& current = layout();
    // The height override does not count for a page in columns, whose height is that of a column.
    return current.columns ? current.columnHeight : std::max(contentHeight(), viewport_.height);
}

std::shared_ptr<HtmlNode> WebPage::elementFromPoint(CGPoint point)
{
    if (point.x < 0 || point.y < 0 || point.x > viewport_.width || point.y > viewport_.height) return nullptr;
    auto element = layout().elementAt(CGPoint{point.x + scrollOffset_.x, point.y + scrollOffset_.y});
    return element ? element : document_->body();
}

}  // namespace nw
