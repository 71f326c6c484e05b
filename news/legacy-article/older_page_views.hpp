#pragma once
// What the two older detail pages share of their views: following a tapped body link and the
// reload view over the first page when the detail did not come.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/url.hpp"
#include "platform/ui/navigation_controller.hpp"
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

}  // namespace nw::news::olderpage
