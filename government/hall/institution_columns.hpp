#pragma once
// The two columns of an institution directory ("全部机构" and the question form's "选择部门"):
// institution classes in the left quarter, the chosen class's first 20 institutions in the right
// three quarters. Tapping a class marks it and lists its institutions; a subscribe button sends
// the exchange and lists the class again; a row's body goes to `institutionChosen`.
//
// A screen inherits these columns, builds them with `makeColumns` and says what differs: what a
// row's body opens, whether rows ask ("提问") instead of subscribing, and whether a reply for a
// class other than the chosen one is dropped. Failures toast "数据请求失败" (centre, 0.6 s) and
// keep the rows.
#include <memory>

#include "foundation/screens/screen_blocks.hpp"
#include "government/hall/cells/institution_rows.hpp"
#include "government/hall/directory_support.hpp"
#include "government/hall/subscribe_table_view_cell.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"

class UIViewController;

namespace nw::government {
// A directory's institution row (a reused RightCell) showing `record`, its button reporting to
// `delegate`; in ask mode it shows "提问".
std::shared_ptr<RightCell> institutionRow(UITableView& tableView, const Json& record,
                                          const std::weak_ptr<TQSubscribeDelegate>& delegate, bool asking);

// Takes a new class list into a directory (a screen with the columns' lists and tables): lists the
// chosen class's institutions, or empties the institution column when the list has no class at
// the chosen place; then shows the classes.
template <class Directory> void takeClasses(Directory& directory, const Json& classes)
{
    directory.leftDatas = classes;
    if (const Json* chosen = classAt(directory.leftDatas, directory.selectedCellIndex)) {
        directory.instutionsList(*chosen);
    } else {
        directory.rightDatas = Json::array();
        directory.rightTabView->reloadData();
    }
    directory.leftTabView->reloadData();
}

// The institution page of a directory's row; after a subscribe exchange there, the directory
// lists its chosen class again.
template <class Directory>
std::shared_ptr<UIViewController> institutionPage(const std::weak_ptr<Directory>& weak, const Json& institution)
{
    ScreenBlocks::Blocks blocks;
    blocks["block"] = [weak](const Json&) {
        auto directory = weak.lock();
        if (!directory) return;
        if (const Json* chosen = classAt(directory->leftDatas, directory->selectedCellIndex))
            directory->instutionsList(*chosen);
    };
    return ScreenBlocks::make("DetailChannelViewController", {{"dataDic", institution}}, blocks);
}
}  // namespace nw::government

class InstitutionColumns : public UITableViewDataSource,
                           public UITableViewDelegate,
                           public TQSubscribeDelegate {
public:
    static constexpr long kClassTable = 1, kInstitutionTable = 2;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- TQSubscribeDelegate
    void subscribeCell(const std::shared_ptr<UITableViewCell>& cell, bool isTake) override;

    // The class list, then the chosen class's institutions (an empty class list empties both).
    void loadClasses();
    void instutionsList(const Json& classRecord);

    std::shared_ptr<UITableView> leftTabView, rightTabView;
    Json leftDatas = Json::array(), rightDatas = Json::array();
    long selectedCellIndex = 0;
    Json midDictionary = Json::object();

protected:
    // Builds both columns in `screen`'s view, `top` points below its top edge, the screen being
    // the columns' data source and delegate.
    void makeColumns(const std::shared_ptr<UIViewController>& screen, CGFloat top);
    // The chosen class, or null when the class list has none at that index.
    const Json* chosenClass() const;
    // A tap on the body of an institution row.
    virtual void institutionChosen(const Json& institution) = 0;
    // The "提问" button of a row in ask mode.
    virtual void institutionAsked(const std::shared_ptr<RightCell>& /*cell*/) {}

    // Rows show "提问" and report to `institutionAsked`.
    bool asksInstitutions = false;
    // A reply for a class other than the chosen one is dropped.
    bool keepsChosenClassOnly = false;

private:
    std::weak_ptr<InstitutionColumns> columnsSelf_;
    std::weak_ptr<UIViewController> columnsScreen_;
};
