/*
 * Fills in the paged-list frame for the member's own prizes. The base class asks pageParameters
 * for the body of each request, then calls pageFailed or pageShown when the reply is in. The rows
 * stay in the inherited arrTable, from which cells are built and a tapped row takes the id it
 * hands on.
 */
#include "activities/draws/my_prize_view_controller.hpp"

#include "activities/draws/cells/my_prize_cell.hpp"
#include "activities/draws/draw_look.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/record_cell.hpp"
#include "platform/core/values.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

void MyPrizeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    labelTitle->setText("我的奖品");
}

Json MyPrizeViewController::pageParameters(long page) const
{
    const std::string member = UserInfoToolHB::userLoginID();
    // initData passes this result straight to the post, so without a login the body is an empty
    // object, not one with a blank uid.
    if (member.empty()) return Json::object();
    return {{"uid", member}, {"pageindex", page}, {"pagesize", kPageSize}};
}

void MyPrizeViewController::pageFailed(long page)
{
    // The reload view covers the table, so it appears only when there are no rows to keep.
    if (page != 1 || !arrTable.empty()) return;
    std::weak_ptr<MyPrizeViewController> weak = sharedAs<MyPrizeViewController>();
    loadState.showReload(view(), myTableView->frame(), [weak] {
        if (auto screen = weak.lock()) screen->refresh();
    });
}

void MyPrizeViewController::pageShown()
{
    // Takes away a reload view left by an earlier failure.
    loadState.clear();
    if (arrTable.empty()) loadState.showEmpty(view(), myTableView->frame(), "暂无奖品");
}

std::shared_ptr<UITableViewCell> MyPrizeViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                              const NSIndexPath& indexPath)
{
    return nw::recordCell<MyPrizeCell>(tableView, arrTable, indexPath);
}

std::optional<CGFloat> MyPrizeViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return MyPrizeCell::kHeight;
}

void MyPrizeViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const Json& record = arrTable.at(static_cast<std::size_t>(indexPath.row));
    nw::draws::open(*this, {"MyPrizeDetailsViewController",
                            {{"awardID", static_cast<std::int32_t>(nw::integerValue(nw::objectForKey(record, "winnerid")))}}});
}
