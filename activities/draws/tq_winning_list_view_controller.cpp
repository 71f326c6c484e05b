/*
 * Shows the member's winnings as a paged table whose loading is driven by the refresher.
 * viewDidLoad builds the table, then the refresher on top of it, and starts the first reload. The
 * refresher calls back for a reload or a further page, load fetches it on a worker thread, and
 * takePage merges the reply on the main thread and reports the outcome to the refresher. The rows
 * in listMutableArray are the shared state: they feed the cells, the tap handling and the choice
 * of the next page.
 */
#include "activities/draws/tq_winning_list_view_controller.hpp"

#include "activities/draws/cells/tq_winning_cell.hpp"
#include "activities/draws/draw_look.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/record_cell.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace {
namespace tq_winning_list_view_controller_local {
// The table starts at this height and is shortened by the same amount, so it ends exactly at the
// bottom of the screen.
constexpr CGFloat kTwBar = 64;
}  // namespace tq_winning_list_view_controller_local
using namespace tq_winning_list_view_controller_local;
}  // namespace

void TQWinningListViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGFloat width = nw::draws::screenWidth(), height = nw::draws::screenHeight();
    navBar = nw::draws::makeOldestBar(*this, "中奖结果", width, "back_btn", "back_btn_black_after");
    std::weak_ptr<TQWinningListViewController> weak = sharedAs<TQWinningListViewController>();
    view()->addSubview(navBar);

    winningTableView = UITableView::withStyle(CGRectMake(0, kTwBar, width, height - kTwBar), UITableViewStylePlain);
    winningTableView->setBackgroundColor(UIColor::clearColor());
    winningTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    winningTableView->setDataSource(sharedAs<UITableViewDataSource>());
    winningTableView->setDelegate(sharedAs<UITableViewDelegate>());
    // The note sits in an outer label of full width so that it can start 15 points from the left
    // edge; a table footer is itself laid out across the whole table.
    auto footer = UIView::make<UILabel>(CGRectMake(0, 0, width, 30));
    auto note = UIView::make<UILabel>(CGRectMake(15, 0, width - 15, 30));
    note->setText("注:点击奖品列表可以提交领奖信息");
    note->font = UIFont::systemFontOfSize(13);
    note->textColor = UIColor::grayColor();
    footer->addSubview(note);
    winningTableView->setTableFooterView(footer);
    view()->addSubview(winningTableView);
    // The refresher needs the finished table, and its delegate is set before the reload begins so
    // that mustReLaodData can be reached. Nothing else in this class starts the first load.
    tableViewRefresh = TQTableViewReFresh::initWith(winningTableView);
    tableViewRefresh->delegate = sharedAs<TQTableViewReFreshDelegate>();
    tableViewRefresh->beginReLoadData();
}

void TQWinningListViewController::mustReLaodData(const std::shared_ptr<TQTableViewReFresh>&)
{
    pageIndex = 1;
    load(1, true);
}

void TQWinningListViewController::mustContinueLoadData(const std::shared_ptr<TQTableViewReFresh>&)
{
    load(pageAfter(listMutableArray.size()), false);
}

// The parameters are built before the thread starts, so the login id is read on the caller's
// thread and a later change of member doesn't alter a request already out. The worker holds the
// screen weakly and doesn't keep it alive while the call runs.
void TQWinningListViewController::load(long page, bool reload)
{
    const Json parameters = {{"uid", UserInfoToolHB::userLoginID()}, {"pageSize", kPageSize}, {"pageIndex", page}};
    std::weak_ptr<TQWinningListViewController> weak = sharedAs<TQWinningListViewController>();
    NSThread::detachNewThread([weak, parameters, reload] {
        const Json reply = TQHTTPRequset::getDrawUserList(parameters);
        // The rows and views are touched on the main queue alone. dispatch_sync makes the worker
        // wait for takePage; run from the main thread itself, this line would deadlock.
        dispatch_sync(dispatch_get_main_queue(),
                      nw::weakCall(weak, &TQWinningListViewController::takePage, reply, reload));
    });
}

void TQWinningListViewController::takePage(const Json& reply, bool reload)
{
    const Json* records = nw::objectForKey(reply, "data");
    const bool good = records && records->is_array();
    if (good) {
        pageIndex += 1;
        if (reload) listMutableArray.clear();
        listMutableArray.insert(listMutableArray.end(), records->begin(), records->end());
    }
    if (!good) nw::draws::showNetworkFailed(*this);
    // A short page marks the end: 7 records mean there is no more, while exactly 10 leave the list
    // open, so a total of 20 takes a third, empty page to find the end.
    const bool last = good && records->size() < static_cast<std::size_t>(kPageSize);
    if (reload)
        tableViewRefresh->reLoadDataSuccse(good, last);
    else
        tableViewRefresh->continueLoadDataSuccse(good, good ? last : true);
    winningTableView->reloadData();
}

long TQWinningListViewController::numberOfRowsInSection(UITableView&, long)
{
    return static_cast<long>(listMutableArray.size());
}

std::shared_ptr<UITableViewCell> TQWinningListViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                    const NSIndexPath& indexPath)
{
    return nw::recordCell<TQWinningCell>(tableView, listMutableArray, indexPath.row, &TQWinningCell::refershUiData);
}

void TQWinningListViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // Deselecting comes before the claimed check so that the highlight goes in both outcomes, the
    // message and the claim form.
    tableView.deselectRowAtIndexPath(indexPath, true);
    const Json& record = listMutableArray.at(static_cast<std::size_t>(indexPath.row));
    if (TQWinningCell::isClaimed(record)) {
        TQTool::showMessage(view(), "已提交过领奖信息");
        return;
    }
    nw::draws::open(*this, {"TQConfirmAwardViewController", {{"dataDictionary", record}}});
}

void TQWinningListViewController::scrollViewDidScroll(UIScrollView&)
{
    // The table gets its delegate before the refresher exists, so a scroll callback may arrive
    // while the pointer is still null.
    if (tableViewRefresh) tableViewRefresh->scrollViewDidScroll(winningTableView);
}

void TQWinningListViewController::scrollViewDidEndDragging(UIScrollView&, bool decelerate)
{
    if (tableViewRefresh) tableViewRefresh->scrollViewDidEndDragging(winningTableView, decelerate);
}
