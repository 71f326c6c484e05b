#pragma once
// "已订政务": the institutions the member subscribes to ("get.institutions.subscribe"), one section
// each: a header with the name (a tap opens the institution page, as subscribed) over at most three
// of its news items (IsAffairCell with a picture, else NOPictureCell; a tap opens the news detail).
// A pull reloads; with no institution the empty view "您还没有订阅任何机构~" covers the table.
// A failure toasts "数据请求失败" (centre, 0.6 s) and keeps the list.
//
// Registry "RQAffairOrderVC", no arguments.
#include <memory>

#include "foundation/screens/base_screens.hpp"
#include "government/hall/rq_affair_column_view.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"

class RQAffairOrderVC : public BaseNavViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "RQAffairOrderVC";
    static constexpr long kHeaderTagBase = 666;

    Json DingArray = Json::array();
    std::shared_ptr<UITableView> myTableView;
    std::shared_ptr<RQAffairNullView> nullView;

    void initViews() override;
    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void refreshData();
    void loadMoreData();
    void getInstitutionsSubscibeIsLoad(bool isLoad);
    // `dingyueDetail:`, the header's tap: the section is the header's tag - 666.
    void dingyueDetail(long tag);

private:
    void open(const std::shared_ptr<UIViewController>& screen);
    void showNullView(bool shown);
};

namespace nw::government {
void registerAffairOrderPage();
}  // namespace nw::government
