#pragma once
// "服务": every city service as a picture tile, four to a row. Opened by the discover page's more
// tile (registry "QJDisServiceViewController", {}); a tile opens the service's web page.
//
// Calls: QJDisData::disPlugin on load (the header spins at once) and on every pull; offline the
// feed cache's copy. A failed answer keeps the tiles shown; any answer replaces them (an empty
// one leaves no row). When the first answer failed with nothing shown, the kit's reload view
// covers the list; its button, like a pull, asks again.
#include <memory>
#include <vector>

#include "community/square/discover/cells/qj_dis_service_cell.hpp"
#include "foundation/screens/qj_view_controller_plus.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/lists/load_state_views.hpp"

class QJDisServiceViewController : public QJBackViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public QJDisServiceFullCellDelegate {
public:
    static constexpr const char* kClassName = "QJDisServiceViewController";
    static constexpr const char* kTitle = "服务";

    std::vector<std::shared_ptr<QJDisPlugin>> plugin;
    std::shared_ptr<UITableView> tableView() const { return tableView_.lock(); }
    std::shared_ptr<XTNetReloader> reloader() const { return reloader_.lock(); }

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void willDisplayCell(UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell,
                         const NSIndexPath& indexPath) override;
    // ---- QJDisServiceFullCellDelegate
    void disServiceFullCellItemDidClick(const std::shared_ptr<QJDisPlugin>& plugin) override;

    // ---- the page's own actions
    void loadData();

private:
    std::weak_ptr<UITableView> tableView_;
    std::weak_ptr<XTNetReloader> reloader_;
};
