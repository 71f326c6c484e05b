/*
 * Lets the member pick a department for the question form from two columns, classes on the left
 * and institutions on the right. The columns, their data and their loading come from
 * InstitutionColumns; this screen starts them and decides what a tap does. Choosing a row opens
 * the institution's page, while its ask button returns the choice through block and closes the
 * picker.
 */
#include "government/questions/select_field_view_controller.hpp"

#include "foundation/screens/screen_registry.hpp"
#include "government/hall/cells/institution_rows.hpp"
#include "government/hall/directory_support.hpp"
#include "government/hall/hall_look.hpp"
#include "government/questions/question_screens.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace {

using namespace nw::government;

constexpr CGFloat kDepartmentBar = 64;

}  // namespace

nw::FixedBarViewController::Look SelectFieldViewController::look() const
{
    Look l = BaseNavViewController::look();
    l.rightHidden = true;
    return l;
}

// ---- the base life cycle

void SelectFieldViewController::initViews()
{
    btnRight->setHidden(true);
    labelTitle->setText(kTitle);
    // Set before makeColumns so that the flag is already in place while the columns are built.
    asksInstitutions = true;
    makeColumns(sharedAs<UIViewController>(), kDepartmentBar);
}

void SelectFieldViewController::initData() { loadClasses(); }

// ---- InstitutionColumns

void SelectFieldViewController::institutionChosen(const Json& institution)
{
    nw::questions::pushScreen(*this, nw::ScreenRegistry::make("DetailChannelViewController", {{"dataDic", institution}}));
}

// ---- the screen's own

void SelectFieldViewController::ask(const std::shared_ptr<UITableViewCell>& cell)
{
    // The row is looked up at the time of the tap, so a cell that no longer belongs to the table
    // is ignored. With row 3 tapped under class 1, block gets rightDatas[3] and leftDatas[1].
    auto found = cell ? rightTabView->indexPathForCell(cell) : std::nullopt;
    if (!found || !block) return;
    // The records are handed over before the pop, while the picker and its lists are still on the
    // navigation stack.
    block(recordAt(rightDatas, found->row), recordAt(leftDatas, selectedCellIndex));
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void SelectFieldViewController::searchBtn()
{
    nw::questions::pushScreen(*this, nw::ScreenRegistry::make("SearchViewController1"));
}

void SelectFieldViewController::backBtn()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
