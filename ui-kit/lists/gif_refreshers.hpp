#pragma once
// A list's pull-down and pull-up, both with the kit's gif pictures, put on in one call.
#include <memory>
#include <string>
#include <utility>

#include "platform/ui/refresh_control.hpp"
#include "platform/ui/scroll_view.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace nw {

// Puts the kit's gif header on `list`, calling `reload` (named `reloadName`) when pulled down, and
// its gif footer, calling `more` (named `moreName`) when pulled up; `target` is held weakly.
inline void addGifRefreshers(UIScrollView& list, const std::shared_ptr<void>& target, const std::string& reloadName,
                             RefreshComponent::Action reload, const std::string& moreName,
                             RefreshComponent::Action more)
{
    const auto& provider = QJRefreshProvider::sharedInstance();
    list.setRefreshHeader(provider.headerGifWithTarget(target, reloadName, std::move(reload)));
    list.setRefreshFooter(provider.footerGifWithTarget(target, moreName, std::move(more)));
}

}  // namespace nw
