#pragma once
// What the two older detail pages share of their views: following a tapped body link, the reload
// view over the first page when the detail did not come, the two bottom bars and the share panel;
// and what every older page shares: wiring a bar button to the page and the favourite call.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app-kit/share/share_view.hpp"
#include "comments/views/tq_reply_view.hpp"
#include "platform/core/json.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/text_field.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace nw::news::olderpage {

// A tapped body link: a body picture pushes the image list at its index (not animated), an http(s)
// address the plain web page (animated); anything else is refused and logged. The body never
// loads the address itself, so the answer is always "do not load".
bool followBodyLink(const std::shared_ptr<UINavigationController>& navigation, const NSURL& url,
                    const std::vector<std::string>& pictureAddresses);

// The kit's reload view over `view` between the top bar and the bottom bar; its button runs `retry`.
std::shared_ptr<XTNetReloader> showReloader(const std::shared_ptr<UIView>& view, CGFloat top, CGFloat bottomBar,
                                            std::function<void()> retry);

// The bottom bars, `barHeight` high at the foot of the page's view: the first bar (TQReplyView
// type 0: share, favourite, comments) and the hidden input bar (type 2, with its own send button),
// their fields reporting to `fieldDelegate`, over a hidden clear cover that runs `endEdit` when
// tapped. The page wires the bars' buttons.
struct InputBars {
    std::shared_ptr<TQReplyView> first, input;
    std::shared_ptr<UIView> cover;
};
InputBars addInputBars(const std::shared_ptr<UIView>& view, CGFloat barHeight,
                       const std::shared_ptr<UITextFieldDelegate>& fieldDelegate, std::function<void()> endEdit);
// Shows the cover and the input bar in front of the page's view and gives the bar's field the keyboard.
void openInputBar(UIView& view, const InputBars& bars);
// Hides the cover and ends the input bar's typing.
void closeInputBar(const InputBars& bars);

// The share panel over the page's navigation view (the page's own view without one), on black at
// 80 %, sharing `text` and `address` and, when `picture` names one, that picture once it came; its
// head shows at once.
std::shared_ptr<ShareView> showSharePanel(UIViewController& page, const std::string& text, const std::string& address,
                                          const std::string& picture = "");

// A tap on `button` calls `action` of `page` while the page lives, under the selector `name`; a
// missing button is passed over.
template <class Page>
void wireButton(Page& page, const std::shared_ptr<UIButton>& button, const char* name, void (Page::*action)())
{
    if (!button) return;
    std::weak_ptr<Page> weak = page.template sharedAs<Page>();
    button->addTarget(page.shared_from_this(), name, nw::weakCall(weak, action), UIControlEventTouchUpInside);
}

// The favourite call, made off the main thread: "set.member.collection" adds the favourite,
// "set.delete.collection" (`removing`) takes it away.
Json favouriteCall(bool removing, const Json& parameters);

}  // namespace nw::news::olderpage
