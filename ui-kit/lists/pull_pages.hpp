#pragma once
// The pull table's delegate of a paged list: a pull down shows the refresh indicator and asks for
// page 1, a pull up shows the load-more indicator and asks for the next page. The owner answers
// `loadPulledPage` and ends the indicators when the page has come.
#include "platform/ui/pull_table_view.hpp"

namespace nw {

class PullPages : public PullTableViewDelegate {
public:
    void pullTableViewDidTriggerRefresh(PullTableView& table) override;
    void pullTableViewDidTriggerLoadMore(PullTableView& table) override;

    // Page 1 (`more` false) or the page after the one shown.
    virtual void loadPulledPage(bool more) = 0;
};

}  // namespace nw
