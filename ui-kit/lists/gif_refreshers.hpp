#pragma once
// A list's two picture refreshers in one call: the provider's header, whose pull-down runs
// `refresh`, and its footer, whose pull-up runs `more`; each names its action by a selector and
// holds `target` weakly.
#include <memory>

#include "platform/ui/refresh_control.hpp"
#include "platform/ui/scroll_view.hpp"

namespace nw {

void addGifRefreshers(UIScrollView& list, const std::shared_ptr<void>& target, const char* refreshSelector,
                      RefreshComponent::Action refresh, const char* moreSelector, RefreshComponent::Action more);
// Ends the list's header and footer refreshing, whichever it has.
void endRefreshers(UIScrollView& list);

}  // namespace nw
