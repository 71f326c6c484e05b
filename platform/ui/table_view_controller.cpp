/*
 * Creates a full-screen table as the controller's view, wires the controller in as its data source
 * and delegate, and loads or deselects rows as the view appears.
 */
#include "platform/ui/table_view_controller.hpp"

#include "platform/ui/screen.hpp"

std::shared_ptr<UITableView> UITableViewController::tableView()
{
    return std::dynamic_pointer_cast<UITableView>(view());
}

void UITableViewController::setTableView(const std::shared_ptr<UITableView>& table) { setView(table); }

void UITableViewController::loadView()
{
    auto table = UITableView::withStyle(UIScreen::mainScreen()->bounds(), style_);
    table->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    auto me = self<UITableViewController>();
    table->setDataSource(me);
    table->setDelegate(me);
    setView(table);
}

void UITableViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    auto table = tableView();
    if (!table) return;
    // The first appearance with a table loads the data and leaves the selection alone; only later
    // ones deselect. Without a table the flag stays false, so loading waits.
    if (!loadedOnce_) {
        loadedOnce_ = true;
        table->reloadData();
    } else if (clearsSelectionOnViewWillAppear) {
        for (const auto& ip : table->indexPathsForSelectedRows()) table->deselectRowAtIndexPath(ip, animated);
    }
}
