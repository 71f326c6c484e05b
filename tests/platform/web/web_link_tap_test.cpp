// A finger on a link that stands inside a paragraph, among the paragraph's own text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/text.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/web/page_layout.hpp"
#include "tests/platform/web/web_test_support.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Before: a tap found only the paragraph around a link, so a page's "A04 版：文体 ›" inside its
// heading led nowhere. The link under the finger (also on a bold word inside it) is followed as a
// tapped link; the paragraph's own text beside it is the paragraph's, and leads nowhere.
TEST_F(WebTest, ATapOnALinkInsideAParagraphFollowsTheLink)
{
    open("http://paper.test/epaper/index.html",
         "<body style='margin:8px'><p id='row' onclick=\"hit='row'\"><a href='a04.html'><b>A04</b> 版：文体 ›</a>"
         " 青少年足球联赛决赛今晚开踢</p></body>");
    // The page stays, so each tap meets it as it was.
    delegate->refuse = {"http://paper.test/epaper/a04.html"};
    const PageLayout* layout = webView->pageLayout();
    ASSERT_TRUE(layout);
    CGRect row = CGRectZero;
    for (const auto& box : layout->boxes)
        if (box.kind == LayoutBox::Kind::Text && box.node && box.node->attributeValue("id") == "row") row = box.rect;
    ASSERT_GT(row.size.width, 100);
    const CGFloat middle = row.origin.y + 8;
    const struct {
        CGFloat x;
        const char* hit;  // the paragraph's handler heard the click (it bubbles up from a link)
        bool followed;    // the link was followed
    } taps[] = {
        {row.origin.x + 40, "row", true},        // 版：文体 in the link
        {row.origin.x + 4, "row", true},         // the bold A04 inside the link
        {CGRectGetMaxX(row) - 4, "row", false},  // the paragraph's own text after the link
    };
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.x);
        js("hit = ''");
        delegate->asked.clear();
        webView->tapAtPoint(CGPointMake(tap.x, middle));
        pump();
        EXPECT_EQ(js("hit"), tap.hit);
        const bool followed = !delegate->asked.empty() &&
                              delegate->asked.front().url == "http://paper.test/epaper/a04.html" &&
                              delegate->asked.front().type == UIWebViewNavigationTypeLinkClicked;
        EXPECT_EQ(followed, tap.followed);
    }
}

// An element's first piece of text on a line: the box's text laid out afresh and the element's
// characters measured there (as a tap once did), in page coordinates; none when no box of `owner`
// shows it.
std::optional<CGRect> rectOfElement(const PageLayout& layout, const std::string& owner, const std::string& id)
{
    for (const auto& box : layout.boxes) {
        if (box.kind != LayoutBox::Kind::Text || !box.node || box.node->attributeValue("id") != owner) continue;
        for (const auto& anchor : box.anchors) {
            if (!anchor.node || anchor.node->attributeValue("id") != id) continue;
            TextLayoutOptions options;
            options.width = std::max<CGFloat>(1, box.wrapWidth);
            options.font = box.font;
            const TextLayoutResult laid = layoutText(attributedTextOf(box), options);
            const std::size_t start = nw::length(box.text.substr(0, anchor.start));
            const std::size_t length = nw::length(box.text.substr(anchor.start, anchor.end - anchor.start));
            const CGFloat top = laid.lines[static_cast<std::size_t>(box.firstLine)].rect.origin.y;
            for (const CGRect& rect : rectsForRange(laid, NSRange{start, length})) {
                const CGRect at = CGRectOffset(rect, box.wrapX, box.rect.origin.y - top);
                if (CGRectContainsPoint(box.rect, CGPointMake(CGRectGetMidX(at), CGRectGetMidY(at)))) return at;
            }
        }
    }
    return std::nullopt;
}

// Before: each tap laid the whole paragraph out again and measured every inline element's text
// before it (3 s a tap on a paragraph of 3,000). A paragraph of 600 inline elements, in columns as
// the reader lays a chapter out: a tap on an element in the first column, on one in a later column
// (a box that shows the paragraph's later lines), on a bold word inside a link and on the
// paragraph's own text finds that element, and the taps lay no text out.
TEST_F(WebTest, ATapInALongParagraphFindsItsElementWithoutLayingTextOut)
{
    std::string paragraph;
    for (int i = 0; i < 600; ++i) {
        const std::string n = std::to_string(i);
        paragraph += i == 300 ? "<a id='link' href='far.html'>远处<b id='bold'>夜色" + n + "</b>沉沉</a>，"
                              : "<em id='e" + n + "'>夜色沉沉江水静" + n + "</em>，";
    }
    open("http://paper.test/epaper/long.html", "<html style='height: 440px; -webkit-column-width: 320px'>"
                                               "<body style='margin: 0'><p id='row' onclick='hit = event.target.id'>" +
                                                   paragraph + "</p></body></html>");
    delegate->refuse = {"http://paper.test/epaper/far.html"};
    const PageLayout* layout = webView->pageLayout();
    ASSERT_TRUE(layout);
    ASSERT_GT(layout->columnCount, 5);
    const struct {
        const char* id;  // the element the finger is put on: the middle of its text, or its start
        bool atStart;
        const char* hit;
    } taps[] = {{"e1", false, "e1"},
                {"e590", false, "e590"},
                {"bold", false, "bold"},
                {"link", true, "link"},
                {"e0", false, "row"}};
    std::vector<CGPoint> points;
    for (const auto& tap : taps) {
        const auto rect = rectOfElement(*layout, "row", tap.id);
        ASSERT_TRUE(rect) << tap.id;
        points.push_back(CGPointMake(tap.atStart ? rect->origin.x + 4 : CGRectGetMidX(*rect), CGRectGetMidY(*rect)));
    }
    // The paragraph's own "，" after e0's text, on e0's line; the link's "远处" before its bold word.
    const CGRect first = *rectOfElement(*layout, "row", "e0");
    ASSERT_LT(CGRectGetMaxX(first) + 10, 320);
    points.back().x = CGRectGetMaxX(first) + 4;
    const std::size_t laidOut = realEngineUnitsLaidOut();
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(taps[i].id);
        const CGFloat column = std::floor(points[i].x / 320) * 320;
        js("window.scroll(" + std::to_string(static_cast<int>(column)) + ", 0); hit = ''");
        delegate->asked.clear();
        webView->tapAtPoint(CGPointMake(points[i].x - column, points[i].y));
        pump();
        EXPECT_EQ(js("hit"), taps[i].hit);
    }
    EXPECT_EQ(realEngineUnitsLaidOut(), laidOut);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
