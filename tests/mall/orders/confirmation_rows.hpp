#pragma once
// The order confirmation's rows as a member meets them: scrolled into view, read and tapped with
// the test finger.
#include <memory>
#include <string>

#include "gold/mall/rq_glod_select_view_controller.hpp"
#include "mall/coupons/deduction_pickers.hpp"
#include "mall/coupons/see_detail_cell.hpp"
#include "mall/orders/mall/wm_verify_order_view_controller.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/touch.hpp"

namespace nw::test {

// A row of the confirmation, scrolled into view.
inline std::shared_ptr<UITableViewCell> confirmationRow(WMVerifyOrderViewController& screen, long section, long row)
{
    const auto at = NSIndexPath::indexPathForRow(row, section);
    screen.tableView->scrollToRowAtIndexPath(at, UITableViewScrollPositionTop, false);
    RunLoop::main().runUntilIdle();
    return screen.tableView->cellForRowAtIndexPath(at);
}

// Taps the row and lets the push it makes finish; the screen then on top.
inline std::shared_ptr<UIViewController> tapConfirmationRow(WMVerifyOrderViewController& screen, long section, long row)
{
    auto cell = confirmationRow(screen, section, row);
    if (!cell) return nullptr;
    tapView(cell);
    RunLoop::main().advance(1.0);
    RunLoop::main().runUntilIdle();
    auto navigation = screen.navigationController();
    return navigation ? navigation->viewControllers().back() : nullptr;
}

// The deduction rows: red packet 1, coupon 2, gold 3 of section 2.
inline std::shared_ptr<UITableViewCell> deductionRow(WMVerifyOrderViewController& screen, long row)
{
    return confirmationRow(screen, WMVerifyOrderViewController::offerSection, row);
}

inline std::shared_ptr<UIViewController> tapDeductionRow(WMVerifyOrderViewController& screen, long row)
{
    return tapConfirmationRow(screen, WMVerifyOrderViewController::offerSection, row);
}

// A deduction row's picker, its entry (or, for gold, purse: 1 the member's own) tapped, then its
// confirm button; false when the row opened no picker.
inline bool pickDeduction(WMVerifyOrderViewController& screen, long row, long entry)
{
    auto picker = tapDeductionRow(screen, row);
    std::shared_ptr<UITableView> table;
    std::shared_ptr<UIButton> confirm;
    if (auto list = std::dynamic_pointer_cast<nw::coupons::DeductionPicker>(picker)) {
        table = list->tableView;
        confirm = list->navView->rightButton;
    } else if (auto gold = std::dynamic_pointer_cast<RQGlodSelectViewController>(picker)) {
        table = gold->tableView;
        confirm = gold->navView->rightButton;
    }
    if (!table) return false;
    tapView(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(entry, 0)));
    tapView(confirm);
    RunLoop::main().advance(1.0);
    RunLoop::main().runUntilIdle();
    return true;
}

inline std::string deductionRowText(WMVerifyOrderViewController& screen, long row)
{
    auto cell = std::dynamic_pointer_cast<SeeDetailCell>(deductionRow(screen, row));
    return cell ? cell->labInstructions->text() : "";
}

}  // namespace nw::test
