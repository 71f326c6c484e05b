#pragma once
// "投票": the paper's votes and surveys in two tabs ("投票", "调查"), each a paged list of picture
// cards. Opened by "votelist" and "surveylist" (both on the vote tab), the news lists, the square
// and the convenience services.
//
// Calls: "get.vote.list" and "get.survey.list" {"pageIndex", "pageSize" 10}; the vote tab at
// opening, the survey tab when first shown; a tab switch (tap or swipe, also one settling back)
// reloads its first page; pull reloads page 1, push asks for the next. A reply of a tab's load
// that a newer load of that tab overtook is dropped. Failure: the toast "数据请求失败" (0.6 s,
// centre), rows kept, and a failed later page is asked for again by the next push; a later page
// without rows: "已无更多数据"; no rows at all: the tab's empty picture and "现在还没有发布投票呢～～～"
// (调查).
//
// Rows: a vote or survey with a "jumpurl" opens its web page, else the older page with the record.
#include <array>
#include <memory>
#include <vector>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view.hpp"

class CastVoteViewController : public BaseViewController,
                               public UITableViewDataSource,
                               public UITableViewDelegate {
public:
    static constexpr long kPageSize = 10;
    static constexpr CGFloat kStripTop = 64;
    static constexpr CGFloat kStripHeight = 40;

    void init() override { hidesBottomBarWhenPushed = true; }
    void initViews() override;
    void initData() override;

    // `requeset:` for tab 0 (votes) or 1 (surveys).
    void requeset(long tab);
    // `midBtnClick:`: the tab buttons.
    void midBtnClick(long tab);
    void refresh(long tab);
    void loadMore(long tab);

    // ---- UITableViewDataSource / UITableViewDelegate (and the pager's scroll delegate)
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    // Where a row leads: the class and its arguments.
    static std::pair<std::string, Json> targetOf(long tab, const Json& record);
    static CGFloat rowHeight();

    std::shared_ptr<UIScrollView> bgScrollView;
    std::shared_ptr<UIView> topView, underline;
    std::array<std::shared_ptr<UIButton>, 2> tabButtons;
    std::array<std::shared_ptr<UITableView>, 2> tables;
    std::array<std::shared_ptr<UIView>, 2> emptyViews;
    std::vector<Json> castVoteArr, surveyArr;
    long selectedTab = 0;

private:
    void selectTab(long tab);
    long tabOf(const UITableView& tableView) const;
    std::vector<Json>& rowsOf(long tab) { return tab == 0 ? castVoteArr : surveyArr; }
    long& pageOf(long tab) { return tab == 0 ? pageIndex : pageIndex2; }
    std::array<unsigned, 2> generation_{};
    bool surveyShown_ = false;
};
