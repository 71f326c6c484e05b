/*
 * Lists prizes page by page and opens the details of the one tapped. refresh and loadMore set
 * pageIndex and both go through load, whose reply updates prizeData, chooses between rows, empty
 * view and reload view, and ends the refresh animations. The table methods read prizeData
 * directly, so a change to it has to be followed by reloadData.
 */
#include "activities/draws/qj_prize_view_controller.hpp"

#include <algorithm>

#include "activities/draws/cells/qj_prize_cell.hpp"
#include "activities/draws/draw_look.hpp"
#include "activities/draws/qj_prize_details_view_controller.hpp"
#include "activities/draws/qj_shake_data.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {
constexpr CGFloat kPrizeListTop = 64;
}  // namespace

void QJPrizeViewController::viewDidLoad()
{
    QJShakeBackViewController::viewDidLoad();
    prizeData.clear();
    // Zero means that no page has been asked for yet; refresh sets it to 1.
    pageIndex = 0;
    const CGFloat width = nw::draws::screenWidth(), height = nw::draws::screenHeight();
    auto table =
        UITableView::withStyle(CGRectMake(0, kPrizeListTop, width, height - kPrizeListTop), UITableViewStylePlain);
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    table->setBackgroundColor(nw::draws::hexColor(nw::draws::kListGround));
    table->setDataSource(sharedAs<UITableViewDataSource>());
    table->setDelegate(sharedAs<UITableViewDelegate>());
    nw::draws::addPaging(*table, sharedAs<QJPrizeViewController>());
    view()->addSubview(table);
    tableView_ = table;
    // Nothing else in this method asks for prizes, so the first page depends on the header
    // starting its refresh.
    if (auto header = table->refreshHeader()) header->beginRefreshing();
}

void QJPrizeViewController::refresh()
{
    pageIndex = 1;
    load(1);
}

void QJPrizeViewController::loadMore()
{
    // Advanced before the reply is known; load takes the step back if the page brings nothing.
    pageIndex += 1;
    load(pageIndex);
}

void QJPrizeViewController::load(long page)
{
    std::weak_ptr<QJPrizeViewController> weak = sharedAs<QJPrizeViewController>();
    // The reply keeps the page it was asked for, because pageIndex may have changed by the time it
    // arrives.
    QJShakeData::getPrizeListWithPageIndex(page, kPageSize, [weak, page](auto prizes) {
        auto self = weak.lock();
        if (!self) return;
        auto table = self->tableView();
        // A null result is a failed call, an empty one an answer without prizes; neither counts as
        // got, but the first page treats them differently.
        const bool got = prizes && !prizes->empty();
        if (page == 1) {
            // An answered first page replaces the rows, also with none; a failed one keeps them.
            if (prizes) self->prizeData = *prizes;
            if (table && !got && self->prizeData.empty()) {
                if (prizes)
                    self->loadState_.showEmpty(self->view(), table->frame(), "暂无奖品");
                else
                    self->loadState_.showReload(self->view(), table->frame(), [weak] {
                        if (auto again = weak.lock()) again->refresh();
                    });
            } else {
                // Removes an earlier empty or reload view, which would otherwise stay over the new
                // rows.
                self->loadState_.clear();
            }
        } else if (got) {
            self->prizeData.insert(self->prizeData.end(), prizes->begin(), prizes->end());
        } else {
            // Gives the page back so that the next attempt repeats it: from page 2, loadMore asks
            // for 3, a failure returns to 2, and the next call asks for 3 again. It never falls
            // below 1.
            self->pageIndex = std::max(1L, self->pageIndex - 1);
        }
        // A failed page over the prizes shown keeps them and says so; with none, the reload view
        // says it.
        if (!prizes && !self->prizeData.empty()) nw::draws::showNetworkFailed(*self);
        // The data above is updated even without a table; the steps below need one.
        if (!table) return;
        table->reloadData();
        // Both animations are ended whatever the result, or a failed call would leave one running.
        if (auto header = table->refreshHeader()) header->endRefreshing();
        if (auto footer = table->refreshFooter()) footer->endRefreshing();
    });
}

long QJPrizeViewController::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(prizeData.size()); }

std::optional<CGFloat> QJPrizeViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return QJPrizeCell::rowHeight();
}

std::shared_ptr<UITableViewCell> QJPrizeViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                              const NSIndexPath& indexPath)
{
    auto cell = QJPrizeCell::cellWithTableView(tableView);
    // at() throws for an index past the end, so the rows shown must match prizeData.
    cell->setModel(prizeData.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

void QJPrizeViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // Done before the navigation check, so the row loses its highlight even when no screen can be
    // pushed.
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto navigation = navigationController();
    if (!navigation) return;
    navigation->pushViewController(
        QJPrizeDetailsViewController::initWithModel(prizeData.at(static_cast<std::size_t>(indexPath.row))), true);
}
