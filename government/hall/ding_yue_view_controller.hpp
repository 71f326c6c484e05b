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

#include "government/hall/institution_columns.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;

class DingYueViewController : public UIViewController, public InstitutionColumns {
public:
    static constexpr const char* kClassName = "DingYueViewController";
    static constexpr const char* kTitle = "全部机构";

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- the screen's own
    void backBtn();
    void searchBtn();

    std::function<void()> block;
    std::shared_ptr<KWNavigationBar> navBar;

protected:
    void institutionChosen(const Json& institution) override;

private:
    void open(const std::shared_ptr<UIViewController>& screen);
};
