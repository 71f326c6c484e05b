#pragma once
// The pull-to-refresh table: a table with a refresh header and a load-more footer of its own
// (the pull-to-refresh control's), reporting to a pull delegate. A pull past the header's trigger
// sets pullTableIsRefreshing and calls pullTableViewDidTriggerRefresh; a pull past the end sets
// pullTableIsLoadingMore and calls pullTableViewDidTriggerLoadMore. Setting either flag from code
// shows or ends that state without calling the delegate. The header shows pullLastRefreshDate.
#include <memory>
#include <optional>

#include "platform/core/date.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/table_view.hpp"

class PullTableView;

class PullTableViewDelegate {
public:
    virtual ~PullTableViewDelegate() = default;
    virtual void pullTableViewDidTriggerRefresh(PullTableView&) {}
    virtual void pullTableViewDidTriggerLoadMore(PullTableView&) {}
};

class PullTableView : public UITableView {
public:
    void initWithFrame(CGRect frame, UITableViewStyle style) override;
    using UITableView::initWithFrame;

    std::shared_ptr<PullTableViewDelegate> pullDelegate() const { return pullDelegate_.lock(); }
    void setPullDelegate(const std::shared_ptr<PullTableViewDelegate>& delegate) { pullDelegate_ = delegate; }

    bool pullTableIsRefreshing() const;
    void setPullTableIsRefreshing(bool refreshing);
    bool pullTableIsLoadingMore() const;
    void setPullTableIsLoadingMore(bool loadingMore);
    std::optional<NSDate> pullLastRefreshDate() const { return lastRefresh_; }
    void setPullLastRefreshDate(std::optional<NSDate> date);
    std::optional<UIColor> pullBackgroundColor;
    std::optional<UIColor> pullTextColor;

    std::shared_ptr<nw::RefreshStateHeader> pullHeader() const { return header_; }
    std::shared_ptr<nw::RefreshBackStateFooter> pullFooter() const { return footer_; }

private:
    std::weak_ptr<PullTableViewDelegate> pullDelegate_;
    std::shared_ptr<nw::RefreshStateHeader> header_;
    std::shared_ptr<nw::RefreshBackStateFooter> footer_;
    std::optional<NSDate> lastRefresh_;
    bool quiet_ = false;
    // Starts the header's or footer's refresh from code, without telling the delegate.
    void beginQuietly(nw::RefreshComponent& component);
};
