#pragma once
// The list picker of the question form: "选择领域" (the question fields, `type` 0 or any value but
// 1) or "选择分类" (the question classes, `type` 1). Opened by the form's field and class buttons
// (screen registry "ClsaaViewController", {"type"}, block "block" told the chosen record).
//
// Calls once on opening, without parameters: "get.institutions.fieldlist" or
// "get.institutions.questionclass"; each row shows the record's "classname". A tap hands the row's
// record to `block` (when set) and pops; the back button hands nothing. A failed or malformed
// reply toasts "数据请求失败" (centre, 0.6 s) and leaves the list empty.
#include <functional>
#include <memory>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"

class TQBarView;

class ClsaaViewController : public BaseNavViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "ClsaaViewController";

    long type = 0;
    std::function<void(const Json& record)> block;

    // The title and the call the `type` chooses.
    std::string title() const;
    std::string callName() const;

    // ---- the base life cycle
    void initViews() override;
    void initData() override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    std::shared_ptr<TQBarView> barView;
    std::shared_ptr<UITableView> tableView;
    Json rows = Json::array();
};
