/*
 * Shows a paged list of reports under a block of notice rows, with a search strip as table header
 * and a floating write button. Notice and reports are fetched separately; each reply changes its
 * own array and reloads the table, where section 0 is the notice and section 1 the reports. The
 * page to ask for depends on the table's loading-more flag, so the pull handlers set the flags
 * before calling loadReports. A reply goes through ReportPaging, which decides what happens to the
 * rows, and a first page also decides whether a reload or empty view covers the list. Callbacks
 * hold the screen weakly, so a reply after it is gone does nothing.
 */
#include "community/reports/list/rq_rebellion_view_controller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "community/reports/list/report_cells.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/list_load_state.hpp"
#include "ui-kit/controls/write_button.hpp"

namespace {

constexpr CGFloat kListBarHeight = 64, kListEditSize = 53;
constexpr double kListLoadMoreDelay = 1.0;
// The notice type goes out as "notetype" and the source type as "sourcetype"; they are equal here
// but belong to different requests, so change them separately.
constexpr const char* kListNoticeType = "3";
constexpr const char* kListSourceType = "3";
constexpr const char* kListPageSize = "10";
constexpr const char* kListSearchText = "搜索";
constexpr const char* kListEmptyText = "暂无报料";
constexpr const char* kListLoginTitle = "温馨提示";
constexpr const char* kListLoginMessage = "此功能需要登录使用";
// The composer opened from here gets the report column, the one the search is handed too.
constexpr const char* kListComposerColumn = "7";

UIColor listGrey(int red, int green, int blue) { return UIColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, 1); }

}  // namespace

namespace nw::reports {

void ReportPaging::apply(long page, Outcome outcome, HHSourceModel::Records records)
{
    // A first page replaces the list whatever its outcome: a failed or empty one clears the old
    // rows, which leaves room for the reload or empty view.
    if (page <= 1) {
        pageIndex = 1;
        rows = outcome == Outcome::Records ? std::move(records) : HHSourceModel::Records{};
        return;
    }
    // A later page that failed or came empty changes nothing. With pages 1 and 2 loaded, a failed
    // page 3 leaves pageIndex at 2 and the rows as they were.
    if (outcome != Outcome::Records) return;
    pageIndex = page;
    // Records are appended in the order received and are not compared with the rows already held.
    rows.insert(rows.end(), records.begin(), records.end());
}

void fetchSourcePage(const Json& parameters, std::function<void(ReportPaging::Outcome, HHSourceModel::Records)> block)
{
    TQHTTPRequest::post(parameters, "get.source.list", "Method",
                        [block = std::move(block)](const Json& reply, const std::optional<nw::HttpError>& error) {
        // `block` runs once per reply, with one of three outcomes. Failed and Empty are kept apart
        // because the first offers a retry and the second only a text; both hand over no records.
        if (error || !TQTool::checkData(reply)) {
            NSLog("report list: the page failed");
            block(ReportPaging::Outcome::Failed, {});
            return;
        }
        auto records = HHSourceModel::YYModel(reply["data"]);
        if (records.empty()) block(ReportPaging::Outcome::Empty, {});
        else block(ReportPaging::Outcome::Records, std::move(records));
    });
}

}  // namespace nw::reports

using Outcome = nw::reports::ReportPaging::Outcome;

// ---- the base screen

void RQRebellionViewController::initViews()
{
    labelTitle->setText(kTitle);
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // The table starts under the 64-point bar and gives up the same height, so it ends at the
    // screen's foot: on a screen 568 high it is 504 high.
    rebellionTabView = UITableView::withStyle<PullTableView>(
        CGRectMake(0, kListBarHeight, screen.width, screen.height - kListBarHeight), UITableViewStylePlain);
    rebellionTabView->separatorStyle = UITableViewCellSeparatorStyleNone;
    rebellionTabView->setBackgroundColor(listGrey(236, 236, 236));
    rebellionTabView->setPullLastRefreshDate(NSDate::date());
    rebellionTabView->setDataSource(sharedAs<UITableViewDataSource>());
    rebellionTabView->setDelegate(sharedAs<UITableViewDelegate>());
    rebellionTabView->setPullDelegate(sharedAs<PullTableViewDelegate>());
    view()->addSubview(rebellionTabView);
    // The search strip becomes the table's header, so the table must exist by now; the write
    // button is added to the view after the table so that it floats above the rows.
    makeSearchBar();
    makeEditButton();
}

void RQRebellionViewController::makeSearchBar()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    auto header = UIView::make<UIView>(CGRectMake(0, 0, W, kSearchBarHeight));
    header->setBackgroundColor(listGrey(228, 229, 230));
    auto box = UIView::make<UIView>(CGRectMake(8, 7, W - 16, 26));
    box->setBackgroundColor(UIColor::whiteColor());
    box->layer()->cornerRadius = 5;
    auto magnifier = UIView::make<UIImageView>(CGRectMake(5, 3, 20, 20));
    magnifier->setImage(UIImage::imageNamed("icon_search"));
    box->addSubview(magnifier);
    auto label = UIView::make<UILabel>(CGRectMake(30, 0, W - 16 - 30, 26));
    label->setText(kListSearchText);
    label->textColor = UIColor::grayColor();
    box->addSubview(label);
    header->addSubview(box);
    // The box and its label are only drawn; a transparent button over the whole strip takes the
    // tap and opens the search screen, where typing happens.
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, W, kSearchBarHeight));
    std::weak_ptr<RQRebellionViewController> weak = sharedAs<RQRebellionViewController>();
    button->addTarget(nullptr, "openSearch", nw::weakCall(weak, &RQRebellionViewController::openSearch),
                      UIControlEventTouchUpInside);
    header->addSubview(button);
    // As the header, the strip scrolls away with the rows, and it counts towards the table's
    // content height.
    rebellionTabView->setTableHeaderView(header);
}

void RQRebellionViewController::makeEditButton()
{
    editButton = nw::makeWriteButton(kListEditSize, 75);
    std::weak_ptr<RQRebellionViewController> weak = sharedAs<RQRebellionViewController>();
    editButton->addTarget(nullptr, "editButtonClick", nw::weakCall(weak, &RQRebellionViewController::editButtonClick),
                          UIControlEventTouchUpInside);
    view()->addSubview(editButton);
}

void RQRebellionViewController::initData()
{
    // Paging starts afresh before the network check, so an offline start also holds no rows.
    paging = {};
    str = std::string("7");  // (assigning the literal trips GCC 12's -Wrestrict at -O2)
    // Status 0 shows the message and sends neither request; the list then waits for a pull to load
    // reports.
    if (CheckNetwork::checkCurrentNetWorkStatus() == 0) {
        TQTool::showMessage(view());
        return;
    }
    // The two requests do not wait for each other, and their replies may come in either order.
    loadNotice();
    loadReports();
}

// ---- loading

void RQRebellionViewController::loadNotice()
{
    std::weak_ptr<RQRebellionViewController> weak = sharedAs<RQRebellionViewController>();
    TQHTTPRequest::post({{"notetype", kListNoticeType}}, "get.interact.note", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        // The notice needs a valid reply and a "verification" of 1. Otherwise the notice rows
        // already held stay, and the failure is only logged.
        if (error || !TQTool::checkData(reply) || nw::integerValue(nw::objectForKey(reply, "verification")) != 1) {
            NSLog("report list: no notice");
            return;
        }
        // The old rows are dropped only once a good reply is in, so a reload replaces the notice
        // instead of adding to it.
        self->baoLiaoPublicFrameModelArray.clear();
        for (const auto& record : reply["data"]) {
            // Entries that are not objects are skipped, so there may be fewer notice rows than
            // entries.
            if (!record.is_object()) continue;
            auto frame = std::make_shared<BaoLiaoPublicFrameModel>();
            // Frames and height belong to the frame model, so it is given its notice before the
            // table asks for cellHeight.
            frame->setBaoLiaoPublicModel(BaoLiaoPublicModel::withDictionary(record));
            self->baoLiaoPublicFrameModelArray.push_back(frame);
        }
        self->rebellionTabView->reloadData();
    });
}

void RQRebellionViewController::loadReports()
{
    // The flag is read when the request goes out, not when the reply arrives.
    const long page = paging.pageToAsk(rebellionTabView->pullTableIsLoadingMore());
    const Json parameters = {{"pageIndex", std::to_string(page)}, {"sourcetype", kListSourceType}, {"pageSize", kListPageSize}};
    std::weak_ptr<RQRebellionViewController> weak = sharedAs<RQRebellionViewController>();
    // The page number travels with the callback, so the reply is applied as the page that was
    // asked for even if the table's flags have changed meanwhile.
    nw::reports::fetchSourcePage(parameters, nw::weakForward(weak, &RQRebellionViewController::reportsArrived, page));
}

void RQRebellionViewController::reportsArrived(long page, Outcome outcome, HHSourceModel::Records records)
{
    paging.apply(page, outcome, std::move(records));
    // Only a first page touches the covering view; a later page that fails leaves the rows visible
    // and shows nothing.
    if (page <= 1) showLoadState(outcome);
    // The reload follows apply at once, because the row counts and cells are read straight from
    // paging.rows.
    rebellionTabView->reloadData();
    // Both flags are cleared on every outcome, failures included, or the pull indicator would keep
    // running.
    rebellionTabView->setPullTableIsRefreshing(false);
    rebellionTabView->setPullTableIsLoadingMore(false);
}

void RQRebellionViewController::showLoadState(Outcome outcome)
{
    // Clearing comes before the early return, so a first page with records also takes down a view
    // left by an earlier failure.
    nw::clearListLoadState(reloader, emptyView);
    if (outcome == Outcome::Records) return;
    // Below the notice rows, so the notice stays readable.
    const CGRect table = rebellionTabView->frame();
    // The top is the table's origin plus the search strip plus the height of each notice row held
    // at this moment.
    CGFloat top = table.origin.y + kSearchBarHeight;
    for (const auto& frame : baoLiaoPublicFrameModelArray) top += frame->cellHeight;
    // Long notices can leave little room, so the area is at least 120 high. With the table ending
    // at 568 and a top of 500, the 68 points left become 120, and the area reaches past the
    // table's foot.
    const CGRect area = CGRectMake(0, top, table.size.width, std::max<CGFloat>(CGRectGetMaxY(table) - top, 120));
    std::weak_ptr<RQRebellionViewController> weak = sharedAs<RQRebellionViewController>();
    nw::showListLoadState(reloader, emptyView, view(), area, outcome == Outcome::Failed,
                          nw::weakCall(weak, &RQRebellionViewController::loadReports),
                          {20, kListEmptyText, editButton});
}

// ---- UITableViewDataSource

long RQRebellionViewController::numberOfRowsInSection(UITableView&, long section)
{
    return static_cast<long>(section == 0 ? baoLiaoPublicFrameModelArray.size() : paging.rows.size());
}

std::shared_ptr<UITableViewCell> RQRebellionViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                  const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section == 0) {
        auto cell = BaoLiaoPublicCell::cellWithTableView(tableView);
        // at() throws on a row outside the array, so the table must be reloaded whenever either
        // array changes.
        cell->setBaoLiaoPublicFrameModel(baoLiaoPublicFrameModelArray.at(row));
        return cell;
    }
    return nw::reports::reportCell(tableView, *paging.rows.at(row));
}

// ---- UITableViewDelegate

std::optional<CGFloat> RQRebellionViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // Notice rows vary with their text and bring their own height; report rows share one fixed
    // height.
    if (indexPath.section == 0)
        return baoLiaoPublicFrameModelArray.at(static_cast<std::size_t>(indexPath.row))->cellHeight;
    return nw::reports::reportRowHeight();
}

void RQRebellionViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Notice rows lead nowhere. The bounds check matters because operator[] below does not check
    // the index itself.
    if (indexPath.section != 1 || static_cast<std::size_t>(indexPath.row) >= paging.rows.size()) return;
    const auto& record = paging.rows[static_cast<std::size_t>(indexPath.row)];
    // The next screen gets the record as plain JSON under "sourceModel", so it does not share this
    // list's object.
    pushScreen(nw::ScreenRegistry::make("HHReportDetailVC", {{"sourceModel", record->dictionary()}}), true);
}

// ---- PullTableViewDelegate

void RQRebellionViewController::pullTableViewDidTriggerRefresh(PullTableView&)
{
    // Loading-more is cleared first because loadReports picks the page by that flag; left set, a
    // refresh would be taken for a request for more.
    rebellionTabView->setPullTableIsLoadingMore(false);
    loadReports();
}

void RQRebellionViewController::pullTableViewDidTriggerLoadMore(PullTableView&)
{
    rebellionTabView->setPullTableIsRefreshing(false);
    std::weak_ptr<RQRebellionViewController> weak = sharedAs<RQRebellionViewController>();
    // The request waits one second on the main queue, and the loading-more flag is read only then.
    // The weak call drops it if the screen has gone by that time.
    dispatch_after(kListLoadMoreDelay, dispatch_get_main_queue(),
                   nw::weakCall(weak, &RQRebellionViewController::loadReports));
}

// ---- actions

void RQRebellionViewController::openSearch()
{
    pushScreen(nw::ScreenRegistry::make("BaoLiaoSeacherVC", {{"columnid", str}}), false);
}

void RQRebellionViewController::editButtonClick()
{
    if (TQUser::isLogin()) {
        Json arguments = {{"sourceType", kListComposerColumn}, {"titleString", kTitle}};
        // The composer gets the first notice only, and gets none when the list has no notice rows
        // or the first has no model, so it must cope without that key.
        if (!baoLiaoPublicFrameModelArray.empty() && baoLiaoPublicFrameModelArray.front()->baoLiaoPublicModel()) {
            const auto& notice = baoLiaoPublicFrameModelArray.front()->baoLiaoPublicModel();
            Json record = notice->dictionary();
            // The note from the model's accessor replaces whatever "note" the dictionary carries.
            record["note"] = notice->note();
            arguments["baoLiaoPublicModel"] = record;
        }
        pushScreen(nw::ScreenRegistry::make("ReportNewsBaoLiaoVC", arguments), true);
        return;
    }
    alertToLogin = UIAlertView::make(kListLoginTitle, kListLoginMessage, nullptr, "取消", {"去登录"});
    std::weak_ptr<RQRebellionViewController> weak = sharedAs<RQRebellionViewController>();
    // The screen keeps the alert in a member, so a strong pointer in its handler would make the
    // two hold each other.
    alertToLogin->onClick = [weak](UIAlertView&, long index) {
        auto self = weak.lock();
        // Index 0 is the cancel button and 1 the login button; anything but 1 just closes the
        // alert.
        if (!self || index != 1) return;
        self->pushScreen(nw::LoginScreen::make(), true);
    };
    alertToLogin->show();
}

void RQRebellionViewController::pushScreen(const std::shared_ptr<UIViewController>& screen, bool animated)
{
    auto navigation = navigationController();
    // An unknown screen name or a missing navigation controller makes the push a quiet no-op, so
    // callers pass the registry's result unchecked.
    if (!screen || !navigation) return;
    // This must be set before the push, since the navigation controller reads it while pushing.
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, animated);
}
