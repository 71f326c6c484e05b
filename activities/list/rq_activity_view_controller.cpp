/*
 * Shows the activities as a grouped table with one section per record, so that the section footers
 * form the gaps between the cards. refresh and loadMore set pageIndex and call load, whose reply
 * replaces or extends baseDataSourceArr and reloads the table. A tap sends the section's record
 * through targetOf and pushes the screen which the registry makes from that class name and its
 * arguments.
 */
#include "activities/list/rq_activity_view_controller.hpp"

#include "activities/draws/draw_look.hpp"
#include "activities/list/activity_square_class.hpp"
#include "activities/list/rq_activity_cell.hpp"
#include "api/requests/h_http_request.hpp"
#include "foundation/screens/record_cell.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {
namespace rq_activity_view_controller_local {
constexpr CGFloat kRqActivityViewControllerBarHeight = 64;
}  // namespace rq_activity_view_controller_local
using namespace rq_activity_view_controller_local;
}  // namespace

// Works on the record alone, without the controller's state. The article id is read from the raw
// record as an integer, while both web pages get the model's address, "" when it is absent.
std::pair<std::string, Json> RQActivityViewController::targetOf(const Json& record)
{
    const auto activity = ActivitySquareClass::modelObjectWithDictionary(record);
    if (activity.type == 1) return {"NewCastVoteDetailViewController", {{"jumpUrl", activity.jumpurl.value_or("")}}};
    if (activity.type == 2)
        return {"DOVuzaDetailViewController", {{"newsId", nw::integerValue(nw::objectForKey(record, "newsid"))}}};
    return {"NewSurveyDetailViewController", {{"jumpUrl", activity.jumpurl.value_or("")}}};
}

void RQActivityViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // The back button's closure is held by a view that this controller owns. A strong pointer in
    // it would form a cycle and keep the page alive after it was popped.
    std::weak_ptr<RQActivityViewController> weak = sharedAs<RQActivityViewController>();

    navBar = UIView::make<KWNavigationBar>(CGRectMake(0, 0, screen.width, kRqActivityViewControllerBarHeight));
    navBar->titleLable->setText("活动");
    navBar->titleLable->font = UIFont::systemFontOfSize(19);
    navBar->leftBtn->setHidden(false);
    navBar->leftBtn->setImage(UIImage::imageNamed("fanhui_new"), UIControlStateNormal);
    navBar->leftBtn->setImage(UIImage::imageNamed("fanhui_new"), UIControlStateHighlighted);
    navBar->leftBtn->addTarget(nullptr, "back", [weak](const auto&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
    }, UIControlEventTouchUpInside);
    view()->addSubview(navBar);

    baseTableView = UITableView::withStyle(CGRectMake(0, kRqActivityViewControllerBarHeight, screen.width, screen.height - kRqActivityViewControllerBarHeight),
                                           UITableViewStyleGrouped);
    baseTableView->showsVerticalScrollIndicator = false;
    baseTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    baseTableView->setBackgroundColor(UIColor::colorWithHexString("#f4f4f4"));
    baseTableView->setDataSource(sharedAs<UITableViewDataSource>());
    baseTableView->setDelegate(sharedAs<UITableViewDelegate>());
    nw::draws::addPaging(*baseTableView, sharedAs<RQActivityViewController>());
    view()->addSubview(baseTableView);
    // Comes last because the reply handler uses baseTableView without a null check.
    refresh();
}

void RQActivityViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
}

// Resets the counter before the reply is in. The old cards stay until page 1 has arrived and
// replaces them.
void RQActivityViewController::refresh()
{
    pageIndex = 1;
    load(1);
}

// Advances the counter before asking: from 1 it becomes 2 and page 2 is requested. Should that
// fail, load hands the counter and the page to keepFailedPage.
void RQActivityViewController::loadMore()
{
    pageIndex += 1;
    load(pageIndex);
}

// The page is captured by value, so a reply is handled as the page it was asked for even if
// pageIndex has moved on in the meantime.
void RQActivityViewController::load(long page)
{
    std::weak_ptr<RQActivityViewController> weak = sharedAs<RQActivityViewController>();
    HHTTPRequest::getParameters(Json{{"pageIndex", page}, {"pageSize", kPageSize}}, "get.activity.list",
                                [weak, page](const Json& reply, const std::optional<nw::HttpError>& error) {
                                    auto self = weak.lock();
                                    if (!self) return;
                                    auto table = self->baseTableView;
                                    // The pull and push indicators end before the reply is judged;
                                    // otherwise a failure would leave them running. Page 1 belongs
                                    // to the header, later pages to the footer.
                                    if (auto header = table->refreshHeader(); header && page == 1) header->endRefreshing();
                                    if (auto footer = table->refreshFooter(); footer && page > 1) footer->endRefreshing();
                                    const Json* data = reply.is_object() ? nw::objectForKey(reply, "data") : nullptr;
                                    // An error, a missing "data" and a "data" that is no array are
                                    // treated alike: the cards are left untouched and the table is
                                    // not reloaded.
                                    if (error || !data || !data->is_array())
                                        return nw::draws::keepFailedPage(self->pageIndex, page);
                                    // Page 1 replaces the whole list, later pages go to its end,
                                    // so the sections keep the order in which the replies came.
                                    if (page == 1) self->baseDataSourceArr.assign(data->begin(), data->end());
                                    else self->baseDataSourceArr.insert(self->baseDataSourceArr.end(), data->begin(), data->end());
                                    table->reloadData();
                                });
}

std::optional<CGFloat> RQActivityViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return RQActivityCell::cellHeight();
}

// The 10 points here match heightForFooterInSection; change both together, since this strip is the
// gap between two cards.
std::shared_ptr<UIView> RQActivityViewController::viewForFooterInSection(UITableView& tableView, long)
{
    return UIView::make<UIView>(CGRectMake(0, 0, tableView.bounds().size.width, 10));
}

// The section, not the row, is the index into the records, as each section holds a single row.
std::shared_ptr<UITableViewCell> RQActivityViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                const NSIndexPath& indexPath)
{
    return nw::recordCell<RQActivityCell>(tableView, baseDataSourceArr, indexPath.section,
                                          &RQActivityCell::refreshCell);
}

// Switches off the selection look of the tapped cell, then resolves its target. The record is
// fetched with a checked index, so a section past the end throws instead of reading foreign
// memory. The push needs both a navigation controller and a screen; without either the tap does
// nothing.
void RQActivityViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    if (auto cell = tableView.cellForRowAtIndexPath(indexPath)) cell->selectionStyle = UITableViewCellSelectionStyleNone;
    const auto [className, arguments] = targetOf(baseDataSourceArr.at(static_cast<std::size_t>(indexPath.section)));
    auto navigation = navigationController();
    auto screen = nw::ScreenRegistry::make(className, arguments);
    if (navigation && screen) navigation->pushViewController(screen, true);
}

namespace nw::activities {

void registerActivityListScreen() { registerPlainScreen<RQActivityViewController>("RQActivityViewController"); }

}  // namespace nw::activities
