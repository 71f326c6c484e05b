/*
 * Fetches the channel's columns, then builds a page with one pull-to-refresh table per column,
 * side by side in a paging scroll view. A table's tag is its column index; through it the table
 * and pull callbacks find the column record, whose kind decides the request, the cells and the
 * screen a row opens. Replies are written into the shared `lists` and the table is reloaded
 * afterwards, so the table methods read rows from there and request nothing. `columns` must be
 * filled before the page is built, since the bar, the tables and the first loads are derived from
 * it.
 */
#include "community/interaction/interaction_vc.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "community/interaction/forum_screens.hpp"
#include "community/interaction/hu_dong_view_controller.hpp"
#include "community/interaction/hudong_detail_controller.hpp"
#include "community/interaction/interaction_look.hpp"
#include "community/interaction/interaction_searches.hpp"
#include "community/interaction/interaction_view_controller.hpp"
#include "community/interaction/topic_detail_vc.hpp"
#include "community/interaction/wx_detail_vc.hpp"
#include "community/reports/list/other_cell.hpp"
#include "community/reports/list/report_cells.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/list_load_state.hpp"
#include "ui-kit/controls/write_button.hpp"

using nw::interaction::rgb;
using nw::interaction::screenH;
using nw::interaction::screenW;
using nw::interaction::kWriteSide;

namespace {

using nw::interaction::ColumnKind;

constexpr const char* kTitle = "互动";
constexpr CGFloat kBarBottom = 64, kColumnBarHeight = 45, kTabBarHeight = 49;
// Both are section 0, but of different column kinds: the topic strip of a Show column and the
// notices of a Report column. The list proper of either kind is section 1.
constexpr long kTopicSection = 0, kNoticeSection = 0;
constexpr double kLoadMoreDelay = 1.0;
constexpr const char* kLoginTitle = "温馨提示";
constexpr const char* kLoginMessage = "此功能需要登录使用";
constexpr const char* kHintTitle = "提示";
constexpr const char* kNeedLogin = "此功能需要登录";

// Three outcomes are kept apart: no value when nobody is logged in, an empty string when logged in
// without a stored id, and otherwise the id as text. A numeric id is dumped, so 42 becomes "42".
std::optional<std::string> listMember()
{
    if (!NSUserDefaults::standardUserDefaults().boolForKey("isLogin")) return std::nullopt;
    const Json info = NSUserDefaults::standardUserDefaults().objectForKey("infoDic");
    const Json* id = nw::objectForKey(info, "userid");
    if (!id || id->is_null()) return std::string();
    return id->is_string() ? id->get<std::string>() : id->dump();
}

// Posts and notices are taken only from a reply whose "verification" is 1; with another value the
// rows already shown stay.
bool verified(const Json& reply) { return nw::integerValue(nw::objectForKey(reply, "verification")) == 1; }

}  // namespace

// The observers were added with this object as their key and are removed by the same key. A table
// can outlive the screen while something else holds it, so its links back to the screen are cut as
// well.
InteractionVC::~InteractionVC()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
    for (const auto& table : tables) {
        table->setDelegate(nullptr);
        table->setDataSource(nullptr);
    }
}

// ---- nw::FixedBarViewController

void InteractionVC::initViews()
{
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    view()->setBackgroundColor(UIColor::whiteColor());
    Unit::statusWithStyle(UIStatusBarStyleDefault);
    // A non-empty `str` shows the left button here, and in buildPage it lets the page run down to
    // the bottom edge instead of stopping above the tab bar.
    btnLeft->setHidden(str.empty());
    labelTitle->setText(kTitle);
    // The posts request returns its reply directly and so blocks its thread; loadPosts runs it on
    // this queue to keep the main thread free. The queue has to exist before the first load.
    loadQueue_ = dispatch_queue_create("interaction.lists");

    // The center keeps these closures until the destructor removes them. A strong pointer inside
    // would keep the screen alive, and that destructor would not run.
    std::weak_ptr<InteractionVC> weak = sharedAs<InteractionVC>();
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(
        this,
        [weak](const NSNotification& notification) {
            auto self = weak.lock();
            auto link = WXContentLabel::linkOf(notification.userInfo);
            if (!self || !link) return;
            const auto& column = self->columns;
            // A link can be tapped while no column stands at currentIndex, for instance before the
            // columns have arrived; the topic then opens with an empty column id.
            const std::string columnid =
                self->currentIndex < static_cast<long>(column.size()) ? column[self->currentIndex]->columnid : "";
            self->push(nw::ScreenRegistry::make("TopicDetailVC", {{"topicID", nw::integerValue(link->ID)},
                                                                  {"topicTitle", link->text},
                                                                  {"reportNewsVCsourceType", columnid}}));
        },
        WXContentLabel::kLinkNotification);
    center.addObserver(this, nw::weakCall(weak, &InteractionVC::offerLogin, kLoginTitle, kLoginMessage),
                       nw::interaction::kListNeedLoginNotification);
}

void InteractionVC::initData() { requestColumns(); }

void InteractionVC::requestColumns()
{
    std::weak_ptr<InteractionVC> weak = sharedAs<InteractionVC>();
    HHInteractModel::getInteractClumnListonView(view(), [weak](std::optional<HHInteractModel::Columns> list) {
        auto self = weak.lock();
        if (!self) return;
        // No value means the request failed: a reloader covers the area under the title bar, and
        // its retry runs requestColumns again. The page is built only on success, which matters
        // because buildPage appends to `tables`.
        if (!list) {
            nw::showListReloader(self->reloader, self->view(),
                                 CGRectMake(0, kBarBottom, screenW(), self->view()->bounds().size.height - kBarBottom),
                                 nw::reloadRetry(weak, &InteractionVC::requestColumns));
            return;
        }
        Unit::statusWithStyle(UIStatusBarStyleDefault);
        self->columns = *list;
        self->buildPage();
    });
}

// Lays out bar, pager, tables and write button, then starts the first loads. With three columns on
// a 375 x 667 view and an empty `str`, the pager starts at 64 + 45 = 109, ends at 667 - 49 = 618
// and is 509 high, with a content width of 1125.
void InteractionVC::buildPage()
{
    const CGFloat W = screenW(), H = view()->bounds().size.height;
    const long count = static_cast<long>(columns.size());
    std::vector<std::string> names;
    for (const auto& column : columns) names.push_back(column->columnname);
    // A single column needs no bar to switch with, so columnView stays null then and its users
    // must test it.
    if (count != 1) {
        columnView = UIView::make<HHColumnView>(CGRectMake(0, kBarBottom, W, kColumnBarHeight));
        columnView->delegate = sharedAs<HHColumnDelegate>();
        columnView->setColumnArray(names);
        view()->addSubview(columnView);
    }
    CGFloat top = kBarBottom + kColumnBarHeight, bottom = H;
    // With one column and `str` set, the pager moves up to 64 and takes the 45 points the bar
    // would have had.
    if (!str.empty() && count == 1) top = kBarBottom;
    if (str.empty()) bottom = H - kTabBarHeight;
    pager = UIView::make<UIScrollView>(CGRectMake(0, top, W, bottom - top));
    pager->pagingEnabled = true;
    pager->showsHorizontalScrollIndicator = false;
    pager->showsVerticalScrollIndicator = false;
    pager->setContentSize(CGSizeMake(count * W, bottom - top));
    pager->setDelegate(sharedAs<UIScrollViewDelegate>());
    view()->addSubview(pager);
    for (long index = 0; index < count; ++index) {
        auto table =
            UITableView::withStyle<PullTableView>(CGRectMake(index * W, 0, W, bottom - top), UITableViewStylePlain);
        table->separatorStyle = UITableViewCellSeparatorStyleNone;
        table->setBackgroundColor(rgb(236, 236, 236));
        table->setDataSource(sharedAs<UITableViewDataSource>());
        table->setDelegate(sharedAs<UITableViewDelegate>());
        table->setPullDelegate(sharedAs<PullTableViewDelegate>());
        table->setPullLastRefreshDate(NSDate::date());
        // The tag must equal the position in both `columns` and `tables`: the delegate methods use
        // it to find the column, and tableAt uses the same index to find the table.
        table->tag = index;
        // A live column gets no search header; searchClick has no search screen for that kind
        // either.
        if (columns[index]->columnname != nw::interaction::kLiveName) table->setTableHeaderView(makeSearchBar());
        pager->addSubview(table);
        tables.push_back(table);
    }

    writeButton = nw::makeWriteButton(kWriteSide, str.empty() ? 115 : 75);
    std::weak_ptr<InteractionVC> weak = sharedAs<InteractionVC>();
    writeButton->addTarget(nullptr, "writeButtonClick", nw::weakCall(weak, &InteractionVC::writeButtonClick),
                           UIControlEventTouchUpInside);
    view()->addSubview(writeButton);

    // With network status 0 the tables are already in place but stay empty behind the message.
    // Pulling one down still loads it, because the pull handlers call loadPage themselves.
    if (CheckNetwork::checkCurrentNetWorkStatus() == 0) {
        TQTool::showMessage(view());
        return;
    }
    for (long index = 0; index < count; ++index) {
        // Notices are requested once here, beside the first page of reports. Pulling the table
        // reloads the reports but not the notices.
        if (nw::interaction::kindOf(*columns[index]) == ColumnKind::Report) loadNotices(index);
        loadPage(index);
    }
}

std::shared_ptr<UIView> InteractionVC::makeSearchBar()
{
    std::weak_ptr<InteractionVC> weak = sharedAs<InteractionVC>();
    return makeTopicSearchHeader(nw::weakCall(weak, &InteractionVC::searchClick));
}

// ---- loading

std::shared_ptr<PullTableView> InteractionVC::tableAt(long column) const
{
    // An index outside the tables gives null instead of a bad access: with two tables, both -1 and
    // 2 return nullptr, and callers test for it.
    return column >= 0 && column < static_cast<long>(tables.size()) ? tables[column] : nullptr;
}

// Runs after every page reply, taken or not, so that no pull indicator keeps turning. Clearing the
// load-more flag also matters to loadPage, which reads it to choose between a fresh load and the
// next page.
void InteractionVC::endPulls(long column)
{
    auto table = tableAt(column);
    if (!table) return;
    table->reloadData();
    table->setPullTableIsRefreshing(false);
    table->setPullTableIsLoadingMore(false);
}

// Has no argument for refresh or more: it reads the table's load-more flag, so a caller must set
// or clear that flag first. After buildPage the flag is unset, and the first call is a fresh load.
void InteractionVC::loadPage(long column)
{
    if (column < 0 || column >= static_cast<long>(columns.size())) return;
    auto table = tableAt(column);
    const bool more = table && table->pullTableIsLoadingMore();
    const auto& record = *columns[column];
    const ColumnKind kind = nw::interaction::kindOf(record);
    // The topic strip is renewed along with a fresh load of the posts; asking for a further page
    // leaves it alone.
    if (kind == ColumnKind::Show && !more) loadHotTopics();
    // `page` and `more` travel with the request into its reply handler, so the rows are filed
    // under the page that was asked for, even if the table's flags have changed meanwhile.
    const long page = lists.nextPage(record, more);
    if (kind == ColumnKind::Live) return loadLives(column, page, more);
    if (kind == ColumnKind::Report) return loadReports(column, page, more);
    loadPosts(column, page, more);
}

void InteractionVC::loadLives(long column, long page, bool more)
{
    const auto call = nw::interaction::pageCall(*columns[column], page, std::nullopt);
    std::weak_ptr<InteractionVC> weak = sharedAs<InteractionVC>();
    // The handler keeps both keys: the shared record, which stays alive until the reply and
    // selects the rows in `lists`, and the index, which selects the table.
    auto record = columns[column];
    TQHTTPRequest::post(
        call.parameters, call.method, "Method",
        [weak, column, page, more, record](const Json& reply, const std::optional<nw::HttpError>& error) {
            auto self = weak.lock();
            if (!self) return;
            // An error or a reply that fails the check leaves the rows as they are, while endPulls
            // below still runs.
            if (!error && TQTool::checkData(reply)) self->lists.takeLives(*record, page, more, reply["data"]);
            self->endPulls(column);
        });
}

void InteractionVC::loadReports(long column, long page, bool more)
{
    const auto call = nw::interaction::pageCall(*columns[column], page, std::nullopt);
    std::weak_ptr<InteractionVC> weak = sharedAs<InteractionVC>();
    auto record = columns[column];
    HHSourceModel::postSourceDic(call.parameters, [weak, column, page, more, record](auto records) {
        auto self = weak.lock();
        if (!self) return;
        // Without records the present reports stay; the pulls are ended either way.
        if (records) self->lists.takeReports(*record, page, more, *records);
        self->endPulls(column);
    });
}

// Serves Show columns and every kind without a loader of its own. The request is sent from
// loadQueue_, and the reply is handed back to the main queue before `lists` or a table is touched.
void InteractionVC::loadPosts(long column, long page, bool more)
{
    // Unlike the live and report pages, this call carries the member, which may be absent or empty
    // as listMember describes.
    auto call = nw::interaction::pageCall(*columns[column], page, listMember());
    // This request function takes a single dictionary, so the method name has to travel inside it;
    // TQHTTPRequest::post gets it as a separate argument.
    call.parameters["Method"] = call.method;
    std::weak_ptr<InteractionVC> weak = sharedAs<InteractionVC>();
    auto record = columns[column];
    const bool show = nw::interaction::kindOf(*record) == ColumnKind::Show;
    // The parameters are copied into the block and the screen is locked only later on the main
    // queue, so the background work reads no screen state and does not keep the screen alive.
    dispatch_async(loadQueue_, [weak, column, page, more, record, show, parameters = call.parameters] {
        Json reply = TQHTTPRequset::requestForPostWithbodyDictionary(parameters, true, true);
        dispatch_async(dispatch_get_main_queue(), [weak, column, page, more, record, show, reply] {
            auto self = weak.lock();
            if (!self) return;
            if (verified(reply)) {
                // A verified reply without "data" counts as an empty page rather than as a
                // failure.
                const Json data = reply.value("data", Json::array());
                if (show)
                    self->lists.takePosts(*record, page, more, data);
                else
                    self->lists.takeItems(*record, page, more, data);
            }
            self->endPulls(column);
        });
    });
}

void InteractionVC::loadNotices(long column)
{
    std::weak_ptr<InteractionVC> weak = sharedAs<InteractionVC>();
    TQHTTPRequest::post({{"notetype", "3"}}, "get.interact.note", "Method",
                        [weak, column](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self || error || !TQTool::checkData(reply) || !verified(reply)) return;
                            // The old notices are dropped only once the new reply has passed all
                            // checks. Clearing them earlier would empty the section on a failed
                            // request.
                            self->lists.notices.clear();
                            for (const auto& record : reply["data"])
                                if (auto notice = BaoLiaoPublicModel::withDictionary(record)) {
                                    // The row is a frame around the notice, because
                                    // heightForRowAtIndexPath reads the frame's cellHeight.
                                    // Records that do not turn into a notice are skipped.
                                    auto frame = std::make_shared<BaoLiaoPublicFrameModel>();
                                    frame->setBaoLiaoPublicModel(notice);
                                    self->lists.notices.push_back(frame);
                                }
                            if (auto table = self->tableAt(column)) table->reloadData();
                        });
}

void InteractionVC::loadHotTopics()
{
    std::weak_ptr<InteractionVC> weak = sharedAs<InteractionVC>();
    TQHTTPRequest::post({{"pageIndex", "1"}, {"pageSize", "10"}}, "get.interact.topiclist", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self || error || !TQTool::checkData(reply)) return;
                            self->lists.hotTopics.clear();
                            // Ten topics are asked for and the first three usable ones kept. If
                            // the second record cannot be read, the strip shows the first, third
                            // and fourth.
                            for (const auto& record : reply["data"])
                                if (auto topic = WXListTopicModel::withDictionary(record);
                                    topic && self->lists.hotTopics.size() < 3)
                                    self->lists.hotTopics.push_back(topic);
                            // The strip shows them at once, whichever reply came first.
                            for (long index = 0; index < static_cast<long>(self->columns.size()); ++index)
                                if (nw::interaction::kindOf(*self->columns[index]) == ColumnKind::Show)
                                    if (auto table = self->tableAt(index)) table->reloadData();
                        });
}

// ---- UITableViewDataSource

long InteractionVC::numberOfSectionsInTableView(UITableView& tableView)
{
    if (tableView.tag >= static_cast<long>(columns.size())) return 0;
    const ColumnKind kind = nw::interaction::kindOf(*columns[tableView.tag]);
    // Show and Report columns put a second list above their main one, hence two sections; the
    // other kinds have just their rows.
    return kind == ColumnKind::Show || kind == ColumnKind::Report ? 2 : 1;
}

long InteractionVC::numberOfRowsInSection(UITableView& tableView, long section)
{
    if (tableView.tag >= static_cast<long>(columns.size())) return 0;
    const auto& column = *columns[tableView.tag];
    auto& rows = lists.of(column);
    switch (nw::interaction::kindOf(column)) {
    // The topic section has one row whatever the number of topics, since a single cell draws the
    // whole strip; its height follows the topic count.
    case ColumnKind::Show: return section == kTopicSection ? 1 : static_cast<long>(rows.posts.size());
    // Without a registered live cell maker the column reports no rows. That keeps
    // cellForRowAtIndexPath from calling an empty function.
    case ColumnKind::Live: return nw::interaction::liveRowKit().cell ? static_cast<long>(rows.lives.size()) : 0;
    case ColumnKind::Report:
        return section == kNoticeSection ? static_cast<long>(lists.notices.size())
                                         : static_cast<long>(rows.reports.size());
    default: return static_cast<long>(rows.items.size());
    }
}

std::shared_ptr<UITableViewCell> InteractionVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                      const NSIndexPath& indexPath)
{
    // Neither the tag nor the row is checked here: both rest on the counts given by
    // numberOfRowsInSection from the same lists. Whoever changes those lists must reload the
    // table, or a stale row would index past the end.
    const auto& column = *columns[tableView.tag];
    auto& rows = lists.of(column);
    const auto row = static_cast<std::size_t>(indexPath.row);
    switch (nw::interaction::kindOf(column)) {
    case ColumnKind::Show:
        if (indexPath.section == kTopicSection) {
            auto cell = WXTopicCell::cellWithTableView(tableView);
            cell->delegate = sharedAs<WXTopicCellDelegate>();
            cell->columnID = static_cast<long>(nw::integerValue(column.columnid));
            cell->setWxListTopicArrayModel(lists.hotTopics);
            return cell;
        } else {
            auto cell = WXCell::cellWithTableView(tableView);
            cell->delegate = sharedAs<WXDelegate>();
            cell->setDataFrameModelWX(rows.posts[row]);
            return cell;
        }
    case ColumnKind::Live: return nw::interaction::liveRowKit().cell(tableView, rows.lives[row]);
    case ColumnKind::Report:
        if (indexPath.section == kNoticeSection) {
            auto cell = BaoLiaoPublicCell::cellWithTableView(tableView);
            cell->setBaoLiaoPublicFrameModel(lists.notices[row]);
            return cell;
        } else {
            const auto& report = rows.reports[row];
            // A report with a first image gets the picture cell, one without gets the plain cell.
            // Both have the same row height, so the choice does not affect
            // heightForRowAtIndexPath.
            if (!report->firstImage().empty()) {
                auto cell = HHPReportCell::cellWithTableView(tableView);
                cell->refershCell(*report);
                return cell;
            }
            auto cell = HHReportCell::cellWithTableView(tableView);
            cell->refershCell(*report);
            return cell;
        }
    default: {
        auto cell = OtherCell::cellWithTableView(tableView);
        cell->setOtherCellDataModel(rows.items[row]);
        return cell;
    }
    }
}

// ---- UITableViewDelegate

std::optional<CGFloat> InteractionVC::heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    const auto& column = *columns[tableView.tag];
    auto& rows = lists.of(column);
    const auto row = static_cast<std::size_t>(indexPath.row);
    switch (nw::interaction::kindOf(column)) {
    case ColumnKind::Show:
        if (indexPath.section == kTopicSection) return WXTopicCell::heightForCount(lists.hotTopics.size());
        return rows.posts[row]->cellHeight;
    case ColumnKind::Live:
        // The height maker is tested apart from the cell maker; without it the rows are 0 high.
        return nw::interaction::liveRowKit().height ? nw::interaction::liveRowKit().height(rows.lives[row]) : 0;
    case ColumnKind::Report:
        if (indexPath.section == kNoticeSection) return lists.notices[row]->cellHeight;
        return nw::reports::reportRowHeight();
    default: return nw::reports::reportRowHeight();
    }
}

std::optional<CGFloat> InteractionVC::heightForFooterInSection(UITableView& tableView, long section)
{
    const bool show = tableView.tag < static_cast<long>(columns.size()) &&
                      nw::interaction::kindOf(*columns[tableView.tag]) == ColumnKind::Show;
    // Leaves a 10-point gap between the topic strip and the posts; no other section has a footer.
    return show && section == kTopicSection ? 10 : 0;
}

std::optional<CGFloat> InteractionVC::heightForHeaderInSection(UITableView&, long) { return 0; }

void InteractionVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    openRow(tableView.tag, indexPath);
}

// Serves both a tapped row and the button inside a post cell. It checks column and row itself, so
// an index that no longer fits the lists opens nothing.
void InteractionVC::openRow(long columnIndex, const NSIndexPath& indexPath)
{
    if (columnIndex < 0 || columnIndex >= static_cast<long>(columns.size())) return;
    const auto& column = *columns[columnIndex];
    auto& rows = lists.of(column);
    const auto row = static_cast<std::size_t>(indexPath.row);
    switch (nw::interaction::kindOf(column)) {
    case ColumnKind::Show: {
        // The strip is one row holding several buttons, so a tap on the row itself does nothing;
        // its buttons answer through wxTopicCell.
        if (indexPath.section == kTopicSection || row >= rows.posts.size()) return;
        auto frame = rows.posts[row];
        auto detail = UIViewController::make<WXDetailVC>();
        detail->setDataModelWX(frame->wxDataModel());
        // The detail screen keeps this block, so the table is held weakly. Only a reported value
        // of 1 redraws the row.
        std::weak_ptr<PullTableView> table = tableAt(columnIndex);
        detail->refreshCellBlock = [table, indexPath](long liked) {
            auto shown = table.lock();
            if (liked == 1 && shown) shown->reloadRowsAtIndexPaths({indexPath}, UITableViewRowAnimationNone);
        };
        detail->hidesBottomBarWhenPushed = true;
        return push(detail);
    }
    case ColumnKind::Live:
        if (row < rows.lives.size()) push(nw::ScreenRegistry::make("ZhiBoDetailVC", {{"zhiBoModel", rows.lives[row]}}));
        return;
    case ColumnKind::Report:
        if (indexPath.section == kNoticeSection || row >= rows.reports.size()) return;
        // Screen arguments are Json, so the report is handed over in its dictionary form.
        return push(nw::ScreenRegistry::make("HHReportDetailVC", {{"sourceModel", rows.reports[row]->dictionary()}}));
    default:
        if (row >= rows.items.size()) return;
        push(nw::ScreenRegistry::make(
            "LittleReportDetailVC",
            {{"otherCellDataModel", rows.items[row]->dictionary()},
             {"isFromLittleReport", nw::interaction::kindOf(column) == ColumnKind::LittleReporter}}));
    }
}

void InteractionVC::push(const std::shared_ptr<UIViewController>& screen)
{
    // A null screen is ignored, so callers can pass on the result of ScreenRegistry::make without
    // testing it.
    if (!screen) return;
    screen->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

// ---- switching columns

void InteractionVC::selectColumn(long index)
{
    currentIndex = index;
    // The column bar is created before the write button, so a selection may come while the button
    // is still null. On a live column the button is hidden, as there is nothing to write there.
    if (writeButton && index >= 0 && index < static_cast<long>(columns.size()))
        writeButton->setHidden(columns[index]->columnname == nw::interaction::kLiveName);
}

// A tap on the bar moves the pager, while a swipe of the pager moves the bar in
// scrollViewDidEndDecelerating; both end in selectColumn. Here column 2 on a 375-point screen
// jumps to offset 750.
void InteractionVC::HHColumnSelectIndex(long index)
{
    selectColumn(index);
    if (pager) pager->setContentOffset(CGPointMake(index * screenW(), 0), false);
}

void InteractionVC::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    // The tables are scroll views with this same delegate, so their vertical scrolling arrives
    // here too and must not switch the column. Empty columns are ruled out because the clamp below
    // would get an upper bound of -1.
    if (&scrollView != pager.get() || columns.empty()) return;
    // An offset of 750 on a 375-point screen gives column 2; the clamp keeps an overscrolled
    // offset within the existing columns.
    const long index = std::clamp(static_cast<long>(scrollView.contentOffset().x / screenW()), 0L,
                                  static_cast<long>(columns.size()) - 1);
    if (columnView) columnView->selectColumn(index);
    selectColumn(index);
}

// ---- PullTableViewDelegate

void InteractionVC::pullTableViewDidTriggerRefresh(PullTableView& tableView)
{
    // The load-more flag has to be cleared before loadPage reads it, otherwise a refresh would ask
    // for the next page instead.
    tableView.setPullTableIsLoadingMore(false);
    tableView.setPullTableIsRefreshing(true);
    loadPage(tableView.tag);
}

void InteractionVC::pullTableViewDidTriggerLoadMore(PullTableView& tableView)
{
    tableView.setPullTableIsRefreshing(false);
    tableView.setPullTableIsLoadingMore(true);
    std::weak_ptr<InteractionVC> weak = sharedAs<InteractionVC>();
    // The tag is copied because the delayed call runs a second later, when the table reference may
    // no longer be valid. loadPage reads the load-more flag only then, so the flag has to stay set
    // until that time.
    const long column = tableView.tag;
    dispatch_after(kLoadMoreDelay, dispatch_get_main_queue(), nw::weakCall(weak, &InteractionVC::loadPage, column));
}

// ---- actions

void InteractionVC::searchClick()
{
    if (currentIndex >= static_cast<long>(columns.size())) return;
    const auto& column = *columns[currentIndex];
    const char* screen = nullptr;
    switch (nw::interaction::kindOf(column)) {
    case ColumnKind::Show: screen = "WXSeacherVC"; break;
    case ColumnKind::LittleReporter: screen = "LittleReportSeacherVC"; break;
    case ColumnKind::Report: screen = "BaoLiaoSeacherVC"; break;
    // Kinds without a search screen ignore the tap.
    default: return;
    }
    auto search = nw::ScreenRegistry::make(screen, {{"columnid", column.columnid}});
    if (!search) return;
    search->hidesBottomBarWhenPushed = true;
    // Goes to the navigation controller directly because search appears without animation, whereas
    // push() animates.
    if (auto navigation = navigationController()) navigation->pushViewController(search, false);
}

void InteractionVC::writeButtonClick()
{
    if (currentIndex >= static_cast<long>(columns.size())) return;
    const auto& column = *columns[currentIndex];
    // The column's name is tested before its kind, so a column with the report name opens the
    // report form whatever kindOf would say.
    if (nw::interaction::isReportNamed(column.columnname)) {
        Json arguments = {{"sourceType", column.columnid}, {"titleString", column.columnname}};
        // The first notice goes along with the form if there is one; without it the argument is
        // left out altogether.
        if (!lists.notices.empty() && lists.notices.front()->baoLiaoPublicModel())
            arguments["baoLiaoPublicModel"] = lists.notices.front()->baoLiaoPublicModel()->dictionary();
        return push(nw::ScreenRegistry::make("ReportNewsBaoLiaoVC", arguments));
    }
    // The page type is 0 for Show, 3 for LittleReporter and 1 for the remaining kinds.
    long pageType = 1;
    const ColumnKind kind = nw::interaction::kindOf(column);
    if (kind == ColumnKind::Show) pageType = 0;
    if (kind == ColumnKind::LittleReporter) {
        pageType = 3;
        // The login test comes first because the reporter flag below is read from the stored
        // member record. A member whose flag is 0 gets the column's own tip, and no form is
        // opened.
        if (!TQUser::isLogin()) return offerLogin(kHintTitle, kNeedLogin);
        const Json info = NSUserDefaults::standardUserDefaults().objectForKey("infoDic");
        if (nw::integerValue(nw::objectForKey(info, "issmreporter")) == 0) {
            UIAlertView::make(kHintTitle, column.notsmallreportertip, nullptr, "确定", {})->show();
            return;
        }
    }
    push(nw::ScreenRegistry::make(
        "ReportNewsVC",
        {{"sourceType", column.columnid}, {"titleString", column.columnname}, {"currentPageType", pageType}}));
}

void InteractionVC::offerLogin(const std::string& title, const std::string& message)
{
    auto alert = UIAlertView::make(title, message, nullptr, "取消", {"去登录"});
    std::weak_ptr<InteractionVC> weak = sharedAs<InteractionVC>();
    alert->onClick = [weak](UIAlertView& shown, long index) {
        auto self = weak.lock();
        // The alert has two buttons, so an index other than the cancel one means the login button.
        if (!self || index == shown.cancelButtonIndex) return;
        self->push(nw::LoginScreen::make());
    };
    alert->show();
}

void InteractionVC::wxTopicCell(WXTopicCell&, const std::shared_ptr<UIButton>& button,
                                const std::shared_ptr<WXListTopicModel>& topic)
{
    const std::string columnid =
        currentIndex < static_cast<long>(columns.size()) ? columns[currentIndex]->columnid : std::string();
    // The "more" button is known only by its title, so the cell and this test must share
    // kMoreTitle. The other buttons count by the topic passed with them, and a null topic opens
    // nothing.
    if (button && button->titleForState(UIControlStateNormal) == WXTopicCell::kMoreTitle) {
        auto list = UIViewController::make<HotTopicListVC>();
        list->reportNewsVCsourceType = columnid;
        return push(list);
    }
    if (!topic) return;
    push(nw::ScreenRegistry::make(
        "TopicDetailVC", {{"topicID", topic->id}, {"topicTitle", topic->title}, {"reportNewsVCsourceType", columnid}}));
}

void InteractionVC::wxCellClickLookAllButton(WXCell& cell)
{
    // The callback names the cell but not its table, so each table is asked for the cell's path.
    // The first that knows it gives the column, as tables and columns share their index.
    for (long index = 0; index < static_cast<long>(tables.size()); ++index) {
        auto path = tables[index]->indexPathForCell(cell);
        if (path) return openRow(index, *path);
    }
}

void InteractionVC::deleteCell(WXCell&, const std::shared_ptr<WXDataFrameModel>& model)
{
    std::weak_ptr<InteractionVC> weak = sharedAs<InteractionVC>();
    // Nothing is removed until confirmPostDelete calls back.
    nw::interaction::confirmPostDelete(model, [weak, model] {
        auto self = weak.lock();
        if (!self) return;
        for (long index = 0; index < static_cast<long>(self->columns.size()); ++index) {
            auto& posts = self->lists.of(*self->columns[index]).posts;
            // The match is by pointer, not by content: the row goes only where the list holds the
            // very frame the cell was showing. Each column is searched, because the callback does
            // not say which one it came from.
            if (const auto at = std::find(posts.begin(), posts.end(), model); at != posts.end()) posts.erase(at);
            if (auto table = self->tableAt(index)) table->reloadData();
        }
    });
}

namespace nw::interaction {

void registerInteractionScreens()
{
    registerPostRecords();
    registerColumnRecords();
    registerTopicScreens();
    registerSearchScreens();
    registerOwnItemScreens();
    registerItemDetailScreen();
    registerForumScreens();
    registerOlderChannelScreen();
    // Only a string is accepted for "str"; with another type, or without the argument, the screen
    // keeps the value it was made with.
    registerPushedScreen<InteractionVC>(InteractionVC::kClassName, [](InteractionVC& screen, const Json& arguments) {
        const Json* str = nw::objectForKey(arguments, "str");
        if (str && str->is_string()) screen.str = str->get<std::string>();
    });
    registerTopicPicker();
}

}  // namespace nw::interaction
