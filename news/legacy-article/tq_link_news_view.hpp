#pragma once
// A self-contained block for under an older article: the share strip over a table of related news
// (one LinkNewsCell each, 80 high) and up to two hot comments, a third comment turning into the
// "查看更多" row. The owner fills the lists, sizes `linkTable` and reloads it; every row tap goes
// to `block`. No screen opens it yet.
#include <functional>
#include <memory>

#include "app-kit/share/share_strips.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view.hpp"

class TQLinkNewsView : public UIView, public UITableViewDataSource, public UITableViewDelegate, public TQHeadShareDelegate {
public:
    static constexpr long kTableTag = 521;

    void initWithFrame(CGRect frame) override;

    std::shared_ptr<TQHeadShareView> headShareView;
    std::shared_ptr<UITableView> linkTable;
    Json linkeNewsArray = Json::array();
    Json commentArray = Json::array();
    std::function<void(const NSIndexPath&)> block;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- TQHeadShareDelegate: declared, nothing done
    void touchClicked() override {}
    void ShowGoldAlertViewHeadShareView() override {}
};
