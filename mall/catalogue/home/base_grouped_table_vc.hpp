#pragma once
// The mall's base screen with a grouped table below its 64-point bar: the table fills the rest of
// the screen without separators or scroll indicator, on a clear background, with the screen as
// its data source and delegate, and arrData starts empty. Its own answers (one section, one plain
// "Cell" row per element of arrData, a tap deselects) are for subclasses to replace.
#include <any>
#include <memory>
#include <vector>

#include "foundation/screens/base_screens.hpp"
#include "platform/ui/table_view.hpp"

class BaseGroupedTableVc : public BaseMallViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    std::shared_ptr<UITableView> tableViewDefault;
    std::vector<std::any> arrData;

    void initViews() override;
    // Does nothing at all, not even the inherited step.
    void viewWillAppear(bool /*animated*/) override {}

    // Hooks for buttons of the subclass's views; empty here.
    virtual void btnClicked(const std::shared_ptr<UIButton>& /*sender*/) {}
    virtual void btnClicked_onCell(const std::shared_ptr<UIButton>& /*sender*/,
                                   const std::shared_ptr<UITableViewCell>& /*cell*/)
    {}

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return 1; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
};
