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
#include "government/hall/institution_columns.hpp"
#include "platform/core/json.hpp"

class SelectFieldViewController : public BaseNavViewController, public InstitutionColumns {
public:
    static constexpr const char* kClassName = "SelectFieldViewController";
    static constexpr const char* kTitle = "选择部门";

    std::string strNavTitle;
    std::function<void(const Json& institution, const Json& classRecord)> block;

    // ---- the base life cycle
    void initViews() override;
    void initData() override;

    // ---- the screen's own
    // The "提问" button of an institution row.
    void ask(const std::shared_ptr<UITableViewCell>& cell);
    void searchBtn();
    void backBtn();

protected:
    Look look() const override;
    void institutionChosen(const Json& institution) override;
    void institutionAsked(const std::shared_ptr<RightCell>& cell) override { ask(cell); }
};
