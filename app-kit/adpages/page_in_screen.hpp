#pragma once
// A server page shown inside a screen's own scroll view, under content of the screen's (the
// sign-up form under an article or an event): its "gologin", and where its answer shows.
#include <functional>
#include <memory>

class JSContext;
class UIScrollView;
class UIView;
class UIViewController;
class UIWebView;

namespace nw::adpages {

// Gives the page just loaded "gologin": nothing for a signed-in member; a guest gets the login
// screen on `screen`'s stack and, once signed in, `reload` runs (the page again, for the member).
// Gives the page's context (null before a page), which the caller keeps while the page shows.
std::shared_ptr<JSContext> offerLogin(UIWebView& webView, const std::weak_ptr<UIViewController>& screen,
                                      std::function<void()> reload);

// After an answer to what the member sent (a form's reply page): scrolls `scrollView` so that the
// top of `page`, a view of its content, shows, where it lies above or below what shows now.
void revealPageTop(UIScrollView& scrollView, const UIView& page);

}  // namespace nw::adpages
