#pragma once
// "常见问题": the server's questions on family accounts ("get.blockguide.list"), one row each; a
// failed load says "获取家庭账户失败" and leaves the list empty. A row opens its answer page
// (`ProblemHelpViewController`) with the question as title and the answer below, as tall as it
// needs. Opened by the family entry and members screens.
#include <memory>
#include <string>
#include <vector>

#include "foundation/models/qj_model.hpp"
#include "gold/family/family_screen.hpp"
#include "platform/ui/table_view.hpp"

class ProblemModel : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::string guidetitle, guideid, guidecontent;
    long guideidfg = 0;
    static std::shared_ptr<ProblemModel> setProblemValueWithDictionary(const Json& dictionary);
};

class ProblemViewController : public FamilyScreen, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "ProblemViewController";
    void viewDidLoad() override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 35; }
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long) override { return 1; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    std::vector<std::shared_ptr<ProblemModel>> dataArry;
    std::shared_ptr<UIView> headerView;
    std::shared_ptr<UITableView> tableView;

protected:
    std::string screenTitle() const override { return "常见问题"; }
};

class ProblemHelpViewController : public FamilyScreen {
public:
    std::string titleStr, contentStr;
    void viewDidLoad() override;
    std::shared_ptr<UILabel> titleLabel, answerLabel;
    std::shared_ptr<UIView> detailView;

protected:
    std::string screenTitle() const override { return "常见问题"; }
};
