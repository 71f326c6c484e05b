/*
 * Sets up a grouped table that fills the screen and asks the screen itself for its rows. initViews
 * runs the inherited step first and then creates the table; from then on the row count follows
 * arrData, while the cells stay blank until a subclass supplies its own.
 */
#include "mall/catalogue/home/base_grouped_table_vc.hpp"

#include "platform/ui/screen.hpp"

void BaseGroupedTableVc::initViews()
{
    BaseMallViewController::initViews();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    tableViewDefault =
        UITableView::withStyle(CGRect{{0, 64}, {screen.size.width, screen.size.height - 64}}, UITableViewStyleGrouped);
    tableViewDefault->separatorStyle = UITableViewCellSeparatorStyleNone;
    tableViewDefault->showsVerticalScrollIndicator = false;
    tableViewDefault->setBackgroundColor(UIColor::clearColor());
    tableViewDefault->setBackgroundView(nullptr);
    tableViewDefault->setDataSource(sharedAs<UITableViewDataSource>());
    tableViewDefault->setDelegate(sharedAs<UITableViewDelegate>());
    view()->addSubview(tableViewDefault);
    arrData.clear();
}

long BaseGroupedTableVc::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(arrData.size()); }

std::shared_ptr<UITableViewCell> BaseGroupedTableVc::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath&)
{
    static const std::string identifier = "Cell";
    // A cell that has scrolled off is handed back as it stands; a new one is made under the same
    // identifier only when none is waiting.
    if (auto cell = tableView.dequeueReusableCellWithIdentifier(identifier)) return cell;
    return UITableViewCell::withStyle(UITableViewCellStyleDefault, identifier);
}

void BaseGroupedTableVc::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
}
