/*
 * Reads the body's height through a script whose answer comes back as text, so "480" with a margin
 * of 20 gives 500.
 */
#include "foundation/web/page_height.hpp"

#include "platform/core/values.hpp"
#include "platform/web/web_view.hpp"

namespace nw {

CGFloat fitWebViewToPage(UIWebView& webView, CGFloat margin)
{
    const CGFloat height =
        doubleValue(webView.stringByEvaluatingJavaScriptFromString("document.body.offsetHeight;")) + margin;
    CGRect frame = webView.frame();
    frame.size.height = height;
    webView.setFrame(frame);
    return height;
}

}  // namespace nw
