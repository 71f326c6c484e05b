/*
 * Turns the pull table's two triggers into page requests, setting the indicator first so that an
 * owner who answers at once can end it.
 */
#include "ui-kit/lists/pull_pages.hpp"

namespace nw {

void PullPages::pullTableViewDidTriggerRefresh(PullTableView& table)
{
    table.setPullTableIsRefreshing(true);
    loadPulledPage(false);
}

void PullPages::pullTableViewDidTriggerLoadMore(PullTableView& table)
{
    table.setPullTableIsLoadingMore(true);
    loadPulledPage(true);
}

}  // namespace nw
