#pragma once
// What the interaction detail screens share below the item: a strip of two tabs over the item's
// comments and its likers, the chosen tab's rows in the table (one empty-state row for a tab
// with none), a pull down for the tab's page 1 and a pull up for its next page. The screens keep
// their requests, rows and bars.
#include <memory>
#include <optional>
#include <vector>

#include "comments/views/wx_detail_comment_cell.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/lists/pull_pages.hpp"

class InteractionDetailTabs : public UITableViewDataSource, public UITableViewDelegate, public nw::PullPages {
public:
    static constexpr long kComments = 1, kLikes = 2;
    static constexpr CGFloat kTabsHeight = 45;

    long currentSelectButtonTag = kComments;
    std::vector<std::shared_ptr<WXDeatilCommentFrameModel>> comments;
    std::vector<Json> likers;
    std::shared_ptr<PullTableView> tableView;

    // Loads a page of a tab: 1, or with `more` the page after the tab's last taken one.
    virtual void requestDataButtonType(long tab, bool more) = 0;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    // ---- nw::PullPages
    void loadPulledPage(bool more) override;

protected:
    bool showsComments() const { return currentSelectButtonTag != kLikes; }
    // A page of comment records: page 1 replaces the comments, a later page adds to them.
    void takeComments(const Json& records, bool more);
};
