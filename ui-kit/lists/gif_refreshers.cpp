/*
 * Fits a scroll view with the shared provider's gif header and footer, and ends both when loading
 * is done; the list itself holds them, so no state is kept here.
 */
#include "ui-kit/lists/gif_refreshers.hpp"

#include <utility>

#include "ui-kit/lists/refresh_gif.hpp"

namespace nw {

void addGifRefreshers(UIScrollView& list, const std::shared_ptr<void>& target, const char* refreshSelector,
                      RefreshComponent::Action refresh, const char* moreSelector, RefreshComponent::Action more)
{
    auto& provider = QJRefreshProvider::sharedInstance();
    list.setRefreshHeader(provider.headerGifWithTarget(target, refreshSelector, std::move(refresh)));
    list.setRefreshFooter(provider.footerGifWithTarget(target, moreSelector, std::move(more)));
}

void endRefreshers(UIScrollView& list)
{
    // Either may be absent, so each is checked.
    if (auto header = list.refreshHeader()) header->endRefreshing();
    if (auto footer = list.refreshFooter()) footer->endRefreshing();
}

}  // namespace nw
