#pragma once
// "活动": the paper's events open for sign-up, page by page (SignUpCell rows). Opened by
// "enrolllist" and the convenience services; a row opens its sign-up page.
//
// Calls: "get.active.list" {"userid" ("" for a guest), "pageIndex", "pageSize" 10, "picwidth" 0,
// "picheight" 0}, paged as every older list (activities/draws/older_paged_list.hpp); with pictures
// on Wi-Fi only, "bg_content" off Wi-Fi.
#include <memory>

#include "activities/draws/older_paged_list.hpp"

class SignUpViewController : public OlderPagedList {
public:
    static constexpr long kPageSize = 10;

    void viewDidLoad() override;

    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

protected:
    const char* listCall() const override { return "get.active.list"; }
    Json pageParameters(long page) const override;
};
