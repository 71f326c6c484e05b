#pragma once
// "全部机构": every institution by class, opened from the hall's "热门政务部门" strip for a member
// (a guest gets the login screen there). Classes on the left quarter, the chosen class's first 20
// institutions on the right, each with "+订阅" / "-退订"; a row opens the institution page
// (DetailChannelViewController, whose "block" lists the chosen class again). The back button runs
// `block` (the tab fetches the subscribed institutions again), then pops.
//
// Calls "get.institutions.classlist" on opening, then "get.institutions.list" for the chosen
// class; the subscribe exchange reloads the class last listed. A reply for a class other than the
// chosen one is dropped; an empty class list lists nothing. Failures toast "数据请求失败" (centre,
// 0.6 s) and keep the rows. The search button is built hidden.
#include <functional>
#include <memory>

#include "government/hall/subscribe_table_view_cell.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;

class DingYueViewController : public UIViewController,
                              public UITableViewDataSource,
                              public UITableViewDelegate,
                              public TQSubscribeDelegate {
public:
    static constexpr const char* kClassName = "DingYueViewController";
    static constexpr const char* kTitle = "全部机构";

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- TQSubscribeDelegate
    void subscribeCell(const std::shared_ptr<UITableViewCell>& cell, bool isTake) override;

    // ---- the screen's own
    void loadClasses();
    void instutionsList(const Json& classRecord);
    void backBtn();
    void searchBtn();

    std::function<void()> block;
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UITableView> leftTabView, rightTabView;
    Json leftDatas = Json::array(), rightDatas = Json::array();
    long selectedCellIndex = 0;
    Json midDictionary = Json::object();

private:
    void open(const std::shared_ptr<UIViewController>& screen);
    const Json* chosenClass() const;
};
