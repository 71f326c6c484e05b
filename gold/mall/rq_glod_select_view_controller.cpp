/*
 * Builds a title bar and a two-row table, and turns the row a member picks into one number handed
 * to a stored callback. The table is drawn from the public fields, which the registered factory
 * fills in before it returns the screen; a tap only changes goldType and redraws. Confirm, back
 * and leaving the navigation stack all end in answerOnce, where the first call wins, so the
 * buttons answer before they pop.
 */
#include "gold/mall/rq_glod_select_view_controller.hpp"

#include "foundation/screens/screen_blocks.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/picker_bar.hpp"

namespace {

constexpr CGFloat kGoldBar = nw::kPickerBarHeight, kGoldMark = 22;
constexpr long kFamilyRow = 0;

}  // namespace

// ---- UIViewController

void RQGlodSelectViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    const CGRect screen = UIScreen::mainScreen()->bounds();
    // Weak, because the screen owns navView and the bar's callbacks would otherwise keep the
    // screen alive in a cycle.
    std::weak_ptr<RQGlodSelectViewController> weak = sharedAs<RQGlodSelectViewController>();
    navView = nw::pickerBar(kTitle, kConfirmTitle, nw::weakCall(weak, &RQGlodSelectViewController::back),
                            nw::weakCall(weak, &RQGlodSelectViewController::confirm));
    view()->addSubview(navView);

    tableView = UITableView::withStyle(
        CGRectMake(0, kGoldBar + 10, screen.size.width, screen.size.height - kGoldBar - 10), UITableViewStylePlain);
    tableView->setBackgroundColor(UIColor::clearColor());
    tableView->setTableFooterView(UIView::make<UIView>(CGRectZero));  // no lines under the two rows
    tableView->setDataSource(sharedAs<UITableViewDataSource>());
    tableView->setDelegate(sharedAs<UITableViewDelegate>());
    view()->addSubview(tableView);
}

void RQGlodSelectViewController::viewDidDisappear(bool animated)
{
    // Also runs when another screen merely covers this one, so the stack is checked first; after
    // confirm or back the extra answer is dropped by answerOnce.
    UIViewController::viewDidDisappear(animated);
    // Left some other way than its buttons (an edge drag): it answers "none".
    if (nw::leftNavigationStack(sharedAs<UIViewController>())) answerOnce(0);
}

// ---- UITableViewDataSource

std::shared_ptr<UITableViewCell> RQGlodSelectViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                   const NSIndexPath& indexPath)
{
    // Cells are reused, so text, colour, touch state and mark are set on each pass, for both
    // cases.
    auto cell = table.dequeueOrMakeCell<UITableViewCell>("goldCell", UITableViewCellStyleValue1);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    const bool family = indexPath.row == kFamilyRow;
    const bool inert = family && !isMaster;
    cell->textLabel()->setText(family ? "家庭金币" : "个人金币");
    cell->textLabel()->textColor =
        inert ? UIColor::colorWithHexString("#BBBBBB") : UIColor::colorWithHexString("#333333");
    cell->detailTextLabel()->setText(std::to_string(family ? goldFamily : goldUser) + "金币");
    cell->userInteractionEnabled = !inert;
    auto mark = UIView::make<UIImageView>(CGRectMake(0, 0, kGoldMark, kGoldMark));
    // A goldType of 2 marks the family row, 1 the personal row, and the initial 0 neither.
    const long rowType = family ? 2 : 1;
    mark->setImage(UIImage::imageNamed(goldType == rowType ? "choose_btn_01_after" : "choose_btn_01"));
    mark->setHidden(inert);
    cell->setAccessoryView(mark);
    return cell;
}

// ---- UITableViewDelegate

void RQGlodSelectViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, false);
    // Repeats the inert rule of the cell, so that a tap cannot set goldType to 2 for a member who
    // is not the master.
    if (indexPath.row == kFamilyRow && !isMaster) return;
    goldType = indexPath.row == kFamilyRow ? 2 : 1;
    // Both rows are redrawn, since the mark has to leave the old row as well as appear on the new
    // one.
    table.reloadData();
}

// ---- the picker's own actions

void RQGlodSelectViewController::confirm()
{
    // Answered before the pop: the pop leads to viewDidDisappear, whose 0 would otherwise be the
    // first answer and win.
    answerOnce(goldType);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void RQGlodSelectViewController::back()
{
    goldType = 0;
    answerOnce(0);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void RQGlodSelectViewController::answerOnce(long type)
{
    if (answered_) return;
    // Set before the callback runs, so a callback that leads back here cannot answer twice.
    answered_ = true;
    if (answer_) answer_(type);
}

namespace nw::gold {

void registerGoldScreens()
{
    ScreenBlocks::registerScreen(RQGlodSelectViewController::kClassName,
                                 [](const Json& arguments, const ScreenBlocks::Blocks& blocks) {
                                     auto picker = UIViewController::make<RQGlodSelectViewController>();
                                     picker->goldFamily = nw::integerValue(nw::objectForKey(arguments, "goldFamily"));
                                     picker->goldUser = nw::integerValue(nw::objectForKey(arguments, "goldUser"));
                                     picker->isMaster = nw::boolValue(nw::objectForKey(arguments, "isMaster"));
                                     // Optional: without this block the picker still opens and its
                                     // answer goes nowhere.
                                     if (auto found = blocks.find("getGlodNum"); found != blocks.end())
                                         picker->getGlodNum([block = found->second](long type) { block(Json(type)); });
                                     picker->hidesBottomBarWhenPushed = true;
                                     return std::static_pointer_cast<UIViewController>(picker);
                                 });
}

}  // namespace nw::gold
