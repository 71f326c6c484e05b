/*
 * Wraps a refresh header and footer as two boolean flags on a table. Pulls reach the delegate
 * through the components' refreshing blocks, while the setters start the same components with
 * quiet_ raised, which makes those blocks return early. The header and footer exist only after
 * initWithFrame, and the flag accessors need them.
 */
#include "platform/ui/pull_table_view.hpp"

void PullTableView::initWithFrame(CGRect frame, UITableViewStyle style)
{
    UITableView::initWithFrame(frame, style);
    // Weak, because the table owns the components that hold these blocks; a strong capture would
    // be a cycle.
    std::weak_ptr<PullTableView> weak = sharedAs<PullTableView>();
    header_ = nw::RefreshComponent::withRefreshingBlock<nw::RefreshStateHeader>([weak] {
        auto self = weak.lock();
        if (!self || self->quiet_) return;
        if (auto d = self->pullDelegate()) d->pullTableViewDidTriggerRefresh(*self);
    });
    footer_ = nw::RefreshComponent::withRefreshingBlock<nw::RefreshBackStateFooter>([weak] {
        auto self = weak.lock();
        if (!self || self->quiet_) return;
        if (auto d = self->pullDelegate()) d->pullTableViewDidTriggerLoadMore(*self);
    });
    setRefreshHeader(header_);
    setRefreshFooter(footer_);
}

void PullTableView::beginQuietly(nw::RefreshComponent& component)
{
    quiet_ = true;
    // Works because the refreshing block runs inside this call, before quiet_ drops.
    component.beginRefreshing();
    quiet_ = false;
}

bool PullTableView::pullTableIsRefreshing() const { return header_->isRefreshing(); }

void PullTableView::setPullTableIsRefreshing(bool refreshing)
{
    if (refreshing == header_->isRefreshing()) return;
    if (refreshing) {
        beginQuietly(*header_);
    } else {
        header_->endRefreshing();
        if (lastRefresh_) {
            // endRefreshing has just stamped the current time; this puts the client's date back.
            header_->lastUpdatedTime = lastRefresh_->timeIntervalSince1970();
            header_->updateTimeLabel();
        }
    }
}

bool PullTableView::pullTableIsLoadingMore() const { return footer_->isRefreshing(); }

void PullTableView::setPullTableIsLoadingMore(bool loadingMore)
{
    if (loadingMore == footer_->isRefreshing()) return;
    if (loadingMore) {
        beginQuietly(*footer_);
    } else {
        footer_->endRefreshing();
    }
}

void PullTableView::setPullLastRefreshDate(std::optional<NSDate> date)
{
    lastRefresh_ = date;
    // Zero makes the header show its no-record text.
    header_->lastUpdatedTime = date ? date->timeIntervalSince1970() : 0;
    header_->updateTimeLabel();
}
