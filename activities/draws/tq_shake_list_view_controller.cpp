/*
 * Shows the server's draws page by page and passes the chosen one on to the shake screen. Loading
 * the view, pulling down and pulling up all set the page number first and then run the same fetch,
 * whose reply fills the shared record list and reloads the table. Cells and row taps read that
 * list by row index, so each change to it must be followed by a reload. The prize button branches
 * on login, and the alert's answer returns through the delegate method.
 */
#include "activities/draws/tq_shake_list_view_controller.hpp"

#include "activities/draws/draw_look.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/date.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace {
namespace tq_shake_list_view_controller_local {
constexpr CGFloat kBar = 64;
constexpr long kNameTag = 1, kTimeTag = 2, kBadgeTag = 3;
}  // namespace tq_shake_list_view_controller_local
using namespace tq_shake_list_view_controller_local;
}  // namespace

void TQShakeListViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGFloat width = nw::draws::screenWidth(), height = nw::draws::screenHeight();
    navBar = nw::draws::makeOldestBar(*this, "摇一摇", width, "back_btn", "back_btn_black_after");
    std::weak_ptr<TQShakeListViewController> weak = sharedAs<TQShakeListViewController>();
    auto prizes = UIButton::buttonWithType(UIButtonTypeCustom);
    prizes->setFrame(CGRectMake(width - 85, 32, 80, 20));
    prizes->setTitle("我的奖品", UIControlStateNormal);
    prizes->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    prizes->titleLabel()->font = UIFont::boldSystemFontOfSize(16);
    prizes->addTarget(nullptr, "myPrize", nw::weakCall(weak, &TQShakeListViewController::myPrizeClicked),
                      UIControlEventTouchUpInside);
    navBar->addSubview(prizes);
    view()->addSubview(navBar);

    // The table starts empty, since its row count comes from a list that stays empty until the
    // first reply arrives.
    tableView = UITableView::withStyle<PullTableView>(CGRectMake(0, kBar, width, height - kBar), UITableViewStylePlain);
    tableView->setPullLastRefreshDate(NSDate::date());
    // An empty footer view keeps a plain table from drawing separator lines below the last row.
    tableView->setTableFooterView(UIView::make<UIView>());
    tableView->setDataSource(sharedAs<UITableViewDataSource>());
    tableView->setDelegate(sharedAs<UITableViewDelegate>());
    tableView->setPullDelegate(sharedAs<PullTableViewDelegate>());
    view()->addSubview(tableView);
    // The page must be set before the fetch, which reads it straight away.
    pageIndex = 1;
    fetchShakeData();
}

void TQShakeListViewController::fetchShakeData()
{
    // The requested page is copied because pageIndex can move on before the reply comes. The reply
    // is then placed by the page it was asked for: 1 replaces the list, 2 or more is added at the
    // end.
    const long page = pageIndex;
    std::weak_ptr<TQShakeListViewController> weak = sharedAs<TQShakeListViewController>();
    TQHTTPRequest::post({{"pageindex", page}, {"pagesize", kPageSize}}, "get.draw.list", "Method",
                        [weak, page](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            // checkData has to pass before "data" is read, as the lines below use
                            // it with no test of their own.
                            if (!error && TQTool::checkData(reply)) {
                                const Json& records = reply["data"];
                                if (page == 1)
                                    self->dataSource.assign(records.begin(), records.end());
                                else
                                    self->dataSource.insert(self->dataSource.end(), records.begin(), records.end());
                                self->tableView->reloadData();
                            } else {
                                nw::draws::keepFailedPage(self->pageIndex, page);
                            }
                            // Both indicators are stopped on success and failure alike, whichever
                            // pull started the fetch; otherwise a failed request would leave one
                            // spinning.
                            self->tableView->setPullTableIsLoadingMore(false);
                            self->tableView->setPullTableIsRefreshing(false);
                        });
}

void TQShakeListViewController::pullTableViewDidTriggerRefresh(PullTableView&)
{
    // Going back to page 1 makes the reply replace the rows. The old ones stay visible until then.
    pageIndex = 1;
    fetchShakeData();
}

void TQShakeListViewController::pullTableViewDidTriggerLoadMore(PullTableView&)
{
    // Advanced before the fetch so that the next page is asked for: with pages 1 and 2 loaded,
    // this requests 3.
    pageIndex += 1;
    fetchShakeData();
}

long TQShakeListViewController::numberOfRowsInSection(UITableView&, long)
{
    return static_cast<long>(dataSource.size());
}

// All rows share one reuse identifier, so a cell may arrive with the labels and badge of another
// draw. It is emptied and rebuilt each time.
std::shared_ptr<UITableViewCell> TQShakeListViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                  const NSIndexPath& indexPath)
{
    auto cell = table.dequeueOrMakeCell<UITableViewCell>("kshakecellDin");
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    // The loop runs over a copy of the child list, because removing a child changes the original
    // during the walk.
    for (const auto& child : std::vector<std::shared_ptr<UIView>>(cell->contentView()->subviews()))
        child->removeFromSuperview();
    const Json& record = dataSource.at(static_cast<std::size_t>(indexPath.row));
    const CGFloat width = nw::draws::screenWidth();
    // The two lines of text stand at 10 to 26 and 29 to 45 points, inside the row height of 55.
    auto name = UIView::make<UILabel>(CGRectMake(15, 10, width - 80, 16));
    name->tag = kNameTag;
    name->font = UIFont::systemFontOfSize(15);
    name->textColor = UIColor::grayColor();
    name->setText(nw::description(nw::objectForKey(record, "drawname")));
    auto time = UIView::make<UILabel>(CGRectMake(15, 29, width - 80, 16));
    time->tag = kTimeTag;
    time->font = UIFont::systemFontOfSize(14);
    time->textColor = UIColor::grayColor();
    time->setText(nw::description(nw::objectForKey(record, "createTime")));
    auto badge = UIView::make<UIImageView>(CGRectMake(width - 67, 12, 62, 26));
    badge->tag = kBadgeTag;
    // Only state 1 counts as running; any other value gets the ended badge.
    const bool running = nw::integerValue(nw::objectForKey(record, "state")) == 1;
    badge->setImage(UIImage::imageNamed(running ? "yiy_canyu_btn" : "yiy_jieshu_btn"));
    for (const auto& part : std::vector<std::shared_ptr<UIView>>{name, time, badge})
        cell->contentView()->addSubview(part);
    return cell;
}

void TQShakeListViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // at() checks the index and throws when it is out of range.
    const Json& record = dataSource.at(static_cast<std::size_t>(indexPath.row));
    // The whole record travels as "drawDic", from which the shake screen takes the "drawid" for
    // its request; "rule" is the text that screen can show under its built-in rules.
    nw::draws::open(*this, {"TQShakeViewController",
                            {{"rule", nw::description(nw::objectForKey(record, "introduce"))}, {"drawDic", record}}});
}

void TQShakeListViewController::myPrizeClicked()
{
    if (TQUser::isLogin()) return nw::draws::open(*this, {"TQWinningListViewController"});
    // This screen is the alert's delegate, so the choice comes back in clickedButtonAtIndex.
    UIAlertView::make("", "你当前还未登录\n登录后才可抽奖", sharedAs<UIAlertViewDelegate>(), "取消", {"登录"})->show();
}

void TQShakeListViewController::clickedButtonAtIndex(UIAlertView&, long index)
{
    // Index 0 is the cancel button and 1 the login button; cancelling does nothing further.
    if (index == 1) nw::draws::open(*this, {nw::LoginScreen::kClassName});
}
