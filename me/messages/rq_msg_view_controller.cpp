/*
 * Shows two paged lists side by side in one sideways scroll view and keeps the bar's titles, the
 * scroll position and currentPage in step. Every ask goes out through request, which sends its
 * list number and Ask along to replied; there the PagedList takes the records and the table is
 * redrawn. A title tap and a finished swipe end in the same two methods, btnClickedForPush and
 * btnClickedForSystem. currentPage decides which list a pull serves, so it has to change with the
 * visible page.
 */
#include "me/messages/rq_msg_view_controller.hpp"

#include "api/requests/h_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/categories/image_categories.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "me/centre/centre_parts.hpp"
#include "me/centre/me_look.hpp"
#include "me/favourites/rq_news_collection_cell.hpp"
#include "me/favourites/two_list_area.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/refresh_control.hpp"
#include "me/messages/push_content.hpp"
#include "me/messages/rq_system_msg_cell.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

using nw::me::PagedList;

namespace {

constexpr const char* kMsgRed = "#ee0c00";
constexpr const char* kMsgGrey = "#999999";
constexpr const char* kMsgPlaceholder = "bg_my gift";

}  // namespace

// ---- BaseMallViewController

void RQMsgViewController::initViews()
{
    BaseMallViewController::initViews();
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat W = screen.width;
    // The views keep these callbacks and the screen keeps the views, so a strong pointer here
    // would keep the screen alive for good.
    std::weak_ptr<RQMsgViewController> weak = self<RQMsgViewController>();
    btnPush = nw::me::makeListTitle(*view(), "推送消息", W / 2 - 100, 80, kMsgRed, 18,
                                    nw::weakCall(weak, &RQMsgViewController::btnClickedForPush), imgPush, true);
    btnSystem = nw::me::makeListTitle(*view(), "系统通知", W / 2 + 40, 80, kMsgGrey, 18,
                                      nw::weakCall(weak, &RQMsgViewController::btnClickedForSystem), imgSystem, false);

    const CGFloat height = screen.height - 64;
    // The second list starts one screen width to the right, which is the offset
    // btnClickedForSystem scrolls to. On a 568-point screen the area is 504 high and the push
    // list, 5 points lower, 499.
    scrView = nw::me::makeTwoListArea(
        self<UIViewController>(),
        {{CGRectMake(0, 5, W, height - 5), CGRectMake(W, 0, W, height)}, UIColor::clearColor(), kPushTable},
        nw::weakCall(weak, &RQMsgViewController::loadNewData), nw::weakCall(weak, &RQMsgViewController::loadMoreData));
    view()->addSubview(scrView);
}

void RQMsgViewController::initData()
{
    BaseMallViewController::initData();
    currentPage = 0;
    request(0, pushes.refresh());
    // The returned ask is dropped, so no notices are requested here; btnClickedForSystem sends the
    // first request when their page shows.
    notices.refresh();
}

std::shared_ptr<UITableView> RQMsgViewController::table(long index) const
{
    return nw::me::listTable(*scrView, kPushTable, index);
}

void RQMsgViewController::initDataForPush() { request(0, pushes.again()); }
void RQMsgViewController::initDataForSystem() { request(1, notices.again()); }

// List 0 is the pushes, any other number the notices. The ask is captured with the list, so the
// reply is matched to the request it answers even if the user has switched pages meanwhile.
void RQMsgViewController::request(long list, const PagedList::Ask& ask)
{
    std::weak_ptr<RQMsgViewController> weak = self<RQMsgViewController>();
    auto done = [weak, list, ask](const Json& reply, const std::optional<nw::HttpError>& error) {
        // A reply that arrives after the screen is gone is dropped. Otherwise records is empty
        // when the call failed or its reply was not accepted.
        if (auto me = weak.lock()) me->replied(list, ask, nw::me::acceptedRecords(reply, error.has_value()));
    };
    if (list == 0) {
        HHTTPRequest::getParameters({{"num", "40"}, {"mobiletype", "2"}, {"pageIndex", ask.page}, {"pageSize", "20"}},
                                    "get.mobile.pushmsg", done);
        return;
    }
    // Without a shared user the call still goes out, with an empty "userid".
    auto member = TQUser::sharedUser();
    HHTTPRequest::getParameters(
        {{"userid", member ? member->userid : std::string()}, {"pageIndex", ask.page}, {"pageSize", "10"}},
        "get.member.systemnotify", done);
}

void RQMsgViewController::replied(long list, const PagedList::Ask& ask, const std::optional<Json>& records)
{
    // Only the notices put up the "加载中" hud. It is taken down before the check below, so it also
    // goes when the list does not take the reply.
    if (list == 1) TQTool::hideHud(view(), true);
    auto& rows = list == 0 ? pushes : notices;
    // When the list does not take the reply, the table, its pull indicators and the toast are all
    // left alone.
    if (!rows.take(ask, records)) return;
    auto shown = table(list);
    // Comes before the failure check, so the pull indicators stop after a failed page as well.
    nw::me::endPulls(*shown);
    if (!records) {
        // The rows stay as they were; the pull can be made again.
        TQTool::showMessage(view());
        return;
    }
    shown->reloadData();
}

// ---- switching

void RQMsgViewController::btnClickedForPush()
{
    btnPush->setTitleColor(UIColor::colorWithHexString(kMsgRed), UIControlStateNormal);
    imgPush->setHidden(false);
    btnSystem->setTitleColor(UIColor::colorWithHexString(kMsgGrey), UIControlStateNormal);
    imgSystem->setHidden(true);
    scrView->setContentOffset(CGPointMake(0, 0));
    // Pulls read this to choose their list. No request is made here, since initData has already
    // asked for the pushes.
    currentPage = 0;
}

void RQMsgViewController::btnClickedForSystem()
{
    btnSystem->setTitleColor(UIColor::colorWithHexString(kMsgRed), UIControlStateNormal);
    imgSystem->setHidden(false);
    btnPush->setTitleColor(UIColor::colorWithHexString(kMsgGrey), UIControlStateNormal);
    imgPush->setHidden(true);
    scrView->setContentOffset(CGPointMake(nw::screenWidth(), 0));
    currentPage = 1;
    // Checked on each visit, so a list left empty by a failed call is asked for again; once it has
    // rows, only pulls load more. The hud is hidden in replied.
    if (notices.empty()) {
        TQTool::showHud(view(), "加载中", true);
        initDataForSystem();
    }
}

void RQMsgViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    // Tables are scroll views too and may report to the same delegate; a vertical scroll must not
    // switch pages.
    if (&scrollView != scrView.get()) return;
    if (nw::me::settledList(scrollView) == 1)
        btnClickedForSystem();
    else
        btnClickedForPush();
}

// The list number and the PagedList are both chosen from currentPage and must agree, or the reply
// would be filed in the other list.
void RQMsgViewController::loadNewData() { request(currentPage, (currentPage == 0 ? pushes : notices).refresh()); }

void RQMsgViewController::loadMoreData() { request(currentPage, (currentPage == 0 ? pushes : notices).more()); }

// ---- UITableViewDataSource

long RQMsgViewController::numberOfRowsInSection(UITableView& tableView, long)
{
    return static_cast<long>((tableView.tag == kPushTable ? pushes : notices).rows().size());
}

std::shared_ptr<UITableViewCell> RQMsgViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                            const NSIndexPath& indexPath)
{
    if (tableView.tag == kPushTable) {
        auto cell = RQNewsCollectionCell::cellWithTableView(tableView);
        // Not checked for null: the table asks only for rows that numberOfRowsInSection counted
        // from the same list, so a change of rows has to be followed by reloadData.
        const Json& record = *pushes.row(indexPath.row);
        const auto push = nw::me::readPushContent(nw::me::recordText(record, "content"));
        if (auto picture = cell->imgView.lock()) {
            if (push.complete)
                UIImageView_EXT::setImageWithWifiURL(picture, push.picture, nw::namedImage(kMsgPlaceholder));
            else
                picture->setImage(nw::namedImage(kMsgPlaceholder));
        }
        if (auto title = cell->labTitle.lock()) title->setText(push.title);
        if (auto time = cell->labTime.lock())
            time->setText(QJTool::timeAgoWith(nw::me::recordText(record, "sendtime")));
        // The cell comes from the favourites screens, and its edit button is not wanted in this
        // list.
        cell->btnEdit->setHidden(true);
        return cell;
    }
    auto cell = RQSystemMsgCell::cellWithTableView(tableView);
    const Json& record = *notices.row(indexPath.row);
    if (auto time = cell->lanTime.lock()) time->setText(QJTool::timeAgoWith(nw::me::recordText(record, "addtime")));
    if (auto text = cell->labTitle.lock()) text->setText(nw::me::recordText(record, "message"));
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> RQMsgViewController::heightForRowAtIndexPath(UITableView& tableView,
                                                                    const NSIndexPath& indexPath)
{
    if (tableView.tag == kPushTable) return nw::me::scaledH(100);
    // A notice's height depends on its wrapped text, so a cell is fetched, filled and measured for
    // each height asked for. Whatever changes the text in cellForRowAtIndexPath therefore changes
    // the height too.
    auto cell = std::dynamic_pointer_cast<RQSystemMsgCell>(cellForRowAtIndexPath(tableView, indexPath));
    return cell ? cell->fittedHeight() : 44;
}

void RQMsgViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Notices are read in place; only push rows open something.
    if (tableView.tag != kPushTable) return;
    const Json* record = pushes.row(indexPath.row);
    if (!record) return;
    const auto push = nw::me::readPushContent(nw::me::recordText(*record, "content"));
    // An incomplete content, an unknown type or a bad id has no target, and the tap ends here.
    if (!push.target) return;
    nw::me::pushHidingTabBar(*this, nw::ScreenRegistry::make(push.target->first, push.target->second));
}
