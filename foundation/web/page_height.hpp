#pragma once
// Sizing a web view to the page it has loaded: its height becomes the page body's height (as the
// page's script measures it) plus a margin below.
#include "platform/graphics/geometry.hpp"

class UIWebView;

namespace nw {

// Sets the view's height to the body's height plus `margin` and returns that height.
CGFloat fitWebViewToPage(UIWebView& webView, CGFloat margin);

}  // namespace nw
