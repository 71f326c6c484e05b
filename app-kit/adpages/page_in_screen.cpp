/*
 * Supports a web page that sits inside another screen's scroll view: one function gives the page a
 * login call, the other scrolls its top into sight. Neither keeps state; the caller holds the
 * returned context and supplies the reload.
 */
#include "app-kit/adpages/page_in_screen.hpp"

#include <algorithm>

#include "api/session/member_session.hpp"
#include "app-kit/adpages/ad_page_support.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/web/js_context.hpp"
#include "platform/web/web_view.hpp"

namespace nw::adpages {

namespace {

// The page's first lines: how much of it must show below its top, and the gap kept above it.
constexpr CGFloat kPageTopShown = 44;
constexpr CGFloat kPageTopGap = 10;

}  // namespace

std::shared_ptr<JSContext> offerLogin(UIWebView& webView, const std::weak_ptr<UIViewController>& screen,
                                      std::function<void()> reload)
{
    auto context = adoptPageContext(webView);
    if (!context) return nullptr;
    (*context)["gologin"] = [screen, reload = std::move(reload)](const JSArguments&) {
        onMainWith<UIViewController>(screen, [reload](const std::shared_ptr<UIViewController>& self) {
            if (TQUser::isLogin()) return;
            loginThenReload(self->navigationController(), reload);
        });
    };
    return context;
}

void revealPageTop(UIScrollView& scrollView, const UIView& page)
{
    const CGFloat top = page.frame().origin.y;
    const CGPoint offset = scrollView.contentOffset();
    const CGFloat shown = scrollView.bounds().size.height;
    // A page shorter than 44 points needs only its own height visible.
    const CGFloat firstLines = std::min(kPageTopShown, page.frame().size.height);
    if (top >= offset.y && top + firstLines <= offset.y + shown) return;
    const CGFloat most = std::max<CGFloat>(0, scrollView.contentSize().height - shown);
    // With the page top at 500, 480 points shown from offset 0 and content 800 high, 544 lies
    // below the view; the target 490 is cut to 320, the furthest the content scrolls.
    scrollView.setContentOffset(CGPointMake(offset.x, std::clamp<CGFloat>(top - kPageTopGap, 0, most)), true);
}

}  // namespace nw::adpages
