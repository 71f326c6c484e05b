#pragma once
// "选择部门": the department picker of the question form (screen registry
// "SelectFieldViewController", {"strNavTitle"}, block "block" told {"institution", "class"}).
// Institution classes in the left quarter, the highlighted class's first 20 institutions on the
// right, each with "提问". "提问" hands the institution and the class highlighted at that moment to
// `block` and pops (without a block the picker stays); a row's body opens the institution page
// (DetailChannelViewController, {"dataDic": the record}, through the screen registry).
//
// Calls "get.institutions.classlist" on opening, then "get.institutions.list" for the first class
// and for each class tapped ({"userid": the member's id, "" for a guest, "cid", "pageIndex" "1",
// "pageSize" "20", "picwidth" and "picheight" "160"}). An empty class list leaves both columns
// empty. Failures toast "数据请求失败" (centre, 0.6 s) and keep the lists.
#include <functional>
#include <memory>
#include <string>

#include "foundation/screens/base_screens.hpp"
#include "government/hall/subscribe_table_view_cell.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"

class SelectFieldViewController : public BaseNavViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public TQSubscribeDelegate {
public:
    static constexpr const char* kClassName = "SelectFieldViewController";
    static constexpr const char* kTitle = "选择部门";

    std::string strNavTitle;
    std::function<void(const Json& institution, const Json& classRecord)> block;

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
    // ---- TQSubscribeDelegate
    void subscribeCell(const std::shared_ptr<UITableViewCell>& cell, bool isTake) override;

    // ---- the screen's own
    void instutionsList(const Json& classRecord);
    // The "提问" button of an institution row.
    void ask(const std::shared_ptr<UITableViewCell>& cell);
    void searchBtn();
    void backBtn();

    std::shared_ptr<UITableView> leftTabView, rightTabView;
    Json leftDatas = Json::array(), rightDatas = Json::array();
    long selectedCellIndex = 0;
    Json midDictionary = Json::object();

protected:
    Look look() const override;

private:
};
