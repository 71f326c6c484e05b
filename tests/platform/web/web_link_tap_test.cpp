// A finger on a link that stands inside a paragraph, among the paragraph's own text.
#include <gtest/gtest.h>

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

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
