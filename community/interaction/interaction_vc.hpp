#pragma once
// The interaction home "互动", opened by the typed jump "showlist" (str "1", bottom bar hidden).
//
// Under its bar the server's columns ("get.interact.columnlist") stand in a scrolling column bar
// (none for a single column) over a pager with one pull-to-refresh list per column:
// - id 4, the show column: the hot-topics strip ("get.interact.topiclist", three topics and
//   "热门话题") over the show posts (WXCell);
// - a column named "直播": the lives of "get.live.online" (sourcetype 5), no search bar, no write
//   button once the member has switched to it;
// - id 7, the reports: the notices of "get.interact.note" over the reports of "get.source.list";
// - id 5 (little reporters) and every other column: the posts of "get.interact.list" as OtherCell
//   rows.
// Lists are kept by column name. A page becomes the column's page only when its reply is taken;
// a failure keeps the rows shown, and the pull indicators end on every outcome. The search bar
// opens the column's search, the write button the composer that fits the column (a report-named
// column the report composer; id 5 asks a guest to log in and a member who is no little
// reporter gets the column's tip). Topic links tapped in any post text open the topic page for
// as long as this screen exists; a guest's like in a row offers the login.
//
// Failures: a failed column call shows "数据请求失败" and the reload view ("网络不太顺畅喔~" /
// "重新加载"); no network at the first load shows "网络不给力呀" and loads nothing until a pull.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "community/interaction/hh_interact_model.hpp"
#include "community/interaction/interaction_columns.hpp"
#include "community/interaction/wx_cell.hpp"
#include "community/interaction/wx_topic_cell.hpp"
#include "foundation/screens/base_screens.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/ui/pull_table_view.hpp"

class XTNetReloader;

class InteractionVC : public BaseViewController,
                      public UITableViewDataSource,
                      public UITableViewDelegate,
                      public PullTableViewDelegate,
                      public HHColumnDelegate,
                      public WXDelegate,
                      public WXTopicCellDelegate {
public:
    static constexpr const char* kClassName = "InteractionVC";
    ~InteractionVC() override;

    std::string str;

    // ---- state
    HHInteractModel::Columns columns;
    long currentIndex = 0;
    std::vector<std::shared_ptr<PullTableView>> tables;
    nw::interaction::ColumnLists lists;
    std::shared_ptr<HHColumnView> columnView;
    std::shared_ptr<UIScrollView> pager;
    std::shared_ptr<UIButton> writeButton;
    std::shared_ptr<XTNetReloader> reloader;

    // ---- nw::FixedBarViewController
    void initViews() override;
    void initData() override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, long section) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UIScrollViewDelegate
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    // ---- PullTableViewDelegate
    void pullTableViewDidTriggerRefresh(PullTableView& tableView) override;
    void pullTableViewDidTriggerLoadMore(PullTableView& tableView) override;
    // ---- HHColumnDelegate
    void HHColumnSelectIndex(long index) override;
    // ---- WXDelegate
    void deleteCell(WXCell& cell, const std::shared_ptr<WXDataFrameModel>& model) override;
    void wxCellClickLookAllButton(WXCell& cell) override;
    // ---- WXTopicCellDelegate
    void wxTopicCell(WXTopicCell& cell, const std::shared_ptr<UIButton>& button,
                     const std::shared_ptr<WXListTopicModel>& topic) override;

    // ---- actions
    void requestColumns();
    void buildPage();
    // Loads page 1, or the next page when the table is loading more.
    void loadPage(long column);
    void writeButtonClick();
    void searchClick();
    void selectColumn(long index);

private:
    std::shared_ptr<PullTableView> tableAt(long column) const;
    void push(const std::shared_ptr<UIViewController>& screen);
    void openRow(long column, const NSIndexPath& indexPath);
    void loadPosts(long column, long page, bool more);
    void loadLives(long column, long page, bool more);
    void loadReports(long column, long page, bool more);
    void loadNotices(long column);
    void loadHotTopics();
    void endPulls(long column);
    void offerLogin(const std::string& title, const std::string& message);
    std::shared_ptr<UIView> makeSearchBar();
    // Orders the post loads of the background queue as they were asked.
    dispatch_queue_t loadQueue_;
};

namespace nw::interaction {
void registerInteractionScreens();
}  // namespace nw::interaction
