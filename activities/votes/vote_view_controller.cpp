/*
 * Shows the older vote list in rows of one fixed height and opens the tapped vote's page. Cells
 * and taps both index arrTable by row, so row 3 on screen must stay record 3 of the array.
 */
#include "activities/votes/vote_view_controller.hpp"

#include "activities/votes/cells/vote_cell.hpp"
#include "activities/votes/older_vote_pages.hpp"
#include "foundation/screens/record_cell.hpp"
#include "platform/ui/navigation_controller.hpp"

void VoteViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    labelTitle->setText("投票");
}

std::optional<CGFloat> VoteViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return VoteCell::rowHeight();
}

std::shared_ptr<UITableViewCell> VoteViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                          const NSIndexPath& indexPath)
{
    return nw::recordCell<VoteCell>(tableView, arrTable, indexPath);
}

void VoteViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto page = UIViewController::make<VoteDetailsViewController>();
    // at() throws for a row past the end of arrTable instead of reading outside it.
    page->dicContent = arrTable.at(static_cast<std::size_t>(indexPath.row));
    // Outside a navigation controller the new page is dropped and the tap only clears the
    // selection.
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}
