#pragma once
// "投票", the older single vote list: the paper's votes page by page ("get.vote.list" {"pageIndex",
// "pageSize" 10}), paged as every older list (older_paged_list.hpp), in VoteCell rows; a row opens
// its older vote page (`VoteDetailsViewController` with the row as `dicContent`).
#include <memory>

#include "activities/draws/older_paged_list.hpp"

class VoteViewController : public OlderPagedList {
public:
    static constexpr long kPageSize = 10;

    void viewDidLoad() override;

    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

protected:
    const char* listCall() const override { return "get.vote.list"; }
    Json pageParameters(long page) const override { return {{"pageIndex", page}, {"pageSize", kPageSize}}; }
};
