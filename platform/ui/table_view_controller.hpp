#pragma once
// A controller whose view is a table, and which is the table's data source and delegate.
// Subclasses answer the data source and delegate methods. The first time the view is about to
// appear the table loads its data; each time, the selection is cleared unless told otherwise.
#include <memory>

#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"

class UITableViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    // `initWithStyle:` on a new controller of class T.
    template <class T = UITableViewController>
    static std::shared_ptr<T> withStyle(UITableViewStyle style)
    {
        auto controller = std::make_shared<T>();
        controller->style_ = style;
        controller->init();
        return controller;
    }

    UITableViewStyle style() const { return style_; }
    // The view, as a table (null when the view was replaced by something else).
    std::shared_ptr<UITableView> tableView();
    void setTableView(const std::shared_ptr<UITableView>& table);
    bool clearsSelectionOnViewWillAppear = true;

    void loadView() override;
    void viewWillAppear(bool animated) override;

    long numberOfRowsInSection(UITableView&, long) override { return 0; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return nullptr; }

private:
    UITableViewStyle style_ = UITableViewStylePlain;
    bool loadedOnce_ = false;
};
