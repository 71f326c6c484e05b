/*
 * Draws the refund form of an older order and its refund progress page, and sends the refund
 * request. One helper lays out both screens and hands back the order's first goods line; each
 * screen keeps that line beside the order record, and its rows read their texts from the two. The
 * form's footer button sends copied values to a worker, and the reply returns to applied, which
 * frees the button and then alerts or leaves. The order record must be set before the view loads,
 * because the goods line is taken from it once at that time.
 */
#include "mall/orders/older/refund_view_controller.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/background_call.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/orders/mall/apply_return_view_controller.hpp"
#include "mall/orders/older/older_payment.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

using nw::mall::hex;
using nw::mall::screenH;
using nw::mall::screenW;

namespace {

// The table starts at this height and fills the rest, so on a 667-point-high screen it gets 603
// points.
constexpr CGFloat kRefundBar = 64;
constexpr const char* kRefundRed = "#E60006";
constexpr const char* kRefundLine = "#EEEEEE";
constexpr const char* kStepGrey = "#8C8C8C";

// Gives an empty object when the order has no "OrderItem", the list has no first entry or that
// entry is not an object, so callers can look up keys without checking first.
Json firstGoodsLine(const Json& order)
{
    const Json* lines = nw::objectForKey(order, "OrderItem");
    const Json* first = lines ? nw::objectAtIndex(*lines, 0) : nullptr;
    return first && first->is_object() ? *first : Json::object();
}

// Both screens' frame on a white view: the bar titled "申请退款" whose back button pops the screen,
// and the table under it. Returns the order's first goods line.
Json buildRefundScreen(UIViewController& screen, const Json& order, std::shared_ptr<TQBarView>& bar,
                       std::shared_ptr<UITableView>& table)
{
    screen.hidesBottomBarWhenPushed = true;
    screen.view()->setBackgroundColor(UIColor::whiteColor());
    bar = TQBarView::make(CGRectMake(0, 0, screenW(), kRefundBar), RefundViewController::kTitle);
    // The screen owns the bar and the bar owns this closure, so a strong pointer here would form a
    // cycle and keep the screen alive after it is popped.
    std::weak_ptr<UIViewController> weak = screen.sharedAs<UIViewController>();
    bar->myblock = [weak](const std::shared_ptr<UIButton>&) {
        auto self = weak.lock();
        if (self && self->navigationController()) self->navigationController()->popViewControllerAnimated(true);
    };
    screen.view()->addSubview(bar);
    table = UITableView::withStyle(CGRectMake(0, kRefundBar, screenW(), screenH() - kRefundBar), UITableViewStylePlain);
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    table->setTableFooterView(UIView::make<UIView>());
    table->setDataSource(screen.sharedAs<UITableViewDataSource>());
    table->setDelegate(screen.sharedAs<UITableViewDelegate>());
    screen.view()->addSubview(table);
    return firstGoodsLine(order);
}

// The look is set once, when a cell is made, but the text on every call, because a reused cell
// still holds the text of the row it showed before.
std::shared_ptr<UITableViewCell> plainRow(UITableView& table, const std::string& text)
{
    auto cell = table.dequeueReusableCellWithIdentifier("Plain");
    if (!cell) {
        cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "Plain");
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        cell->textLabel()->font = UIFont::systemFontOfSize(15);
        cell->textLabel()->textColor = UIColor::grayColor();
    }
    cell->textLabel()->setText(text);
    return cell;
}

}  // namespace

// ---- RefundViewController

void RefundViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    line_ = buildRefundScreen(*this, dataDic, navBar, refundTableView);
}

// Row 0 of each section is a plain text row: the goods name, or the refund way caption. In section
// 0, row 1 shows the quantity and row 2 the amount; section 1 has just the ticked refund way left.
// The row counts in the class declaration must match these cases.
std::shared_ptr<UITableViewCell> RefundViewController::cellForRowAtIndexPath(UITableView& table,
                                                                             const NSIndexPath& indexPath)
{
    if (indexPath.row == 0)
        return plainRow(table, indexPath.section == 0 ? nw::older::valueText(nw::objectForKey(line_, "ProductName"))
                                                      : "退款方式");
    // The identifiers differ only in case, yet they make two reuse pools, which keeps the cell
    // with the checkmark from coming back as a quantity or amount row.
    const std::string identifier = indexPath.section == 0 ? "Cell" : "cell";
    auto cell = table.dequeueOrMakeCell<RefundTableViewCell>(identifier);
    if (indexPath.section == 1) {
        cell->refundTitleLab->setText("原路返回 (3-5个工作日)");
        cell->accessoryType = UITableViewCellAccessoryCheckmark;
        return cell;
    }
    if (indexPath.row == 1) {
        cell->refundTitleLab->setText("退款数量");
        cell->refundContentLab->setText(nw::older::valueText(nw::objectForKey(line_, "BuyCount")));
    } else {
        // The amount the application sends.
        cell->refundTitleLab->setText("退款金额");
        cell->refundContentLab->setText(nw::older::valueText(nw::objectForKey(dataDic, "orderamount")) + "元");
        cell->refundContentLab->textColor = hex(kRefundRed);
    }
    return cell;
}

std::shared_ptr<UIView> RefundViewController::viewForFooterInSection(UITableView&, long section)
{
    if (section == 0) return nullptr;
    // The table can ask for this view repeatedly; handing back the same one keeps submitButton
    // pointing at the button on screen and its tap action attached once.
    if (footer_) return footer_;
    const CGFloat w = screenW();
    footer_ = UIView::make<UIView>(CGRectMake(0, 0, w, 70));
    auto line = UIView::make<UIView>(CGRectMake(0, 0, w, 1));
    line->setBackgroundColor(hex(kRefundLine));
    footer_->addSubview(line);
    submitButton = UIButton::buttonWithType(UIButtonTypeCustom);
    // Centred: at a width of 375 the button starts at 37.5. It ends at 60, inside the 70 points
    // that heightForFooterInSection gives this section.
    submitButton->setFrame(CGRectMake((w - 300) / 2, 20, 300, 40));
    submitButton->setBackgroundColor(hex(kRefundRed));
    submitButton->setTitle("确认退款", UIControlStateNormal);
    submitButton->setBackgroundImage(UIImage::imageNamed("btn01"), UIControlStateNormal);
    submitButton->setBackgroundImage(UIImage::imageNamed("btn01_h"), UIControlStateHighlighted);
    nw::mall::onTouchUp(submitButton, sharedAs<RefundViewController>(), "sectionToOneButton",
                        [](RefundViewController& self, const auto&) { self.sectionToOneButton(); });
    footer_->addSubview(submitButton);
    return footer_;
}

// Sends the refund request unless one is still waiting. The flag goes up before the call and comes
// down in applied, so a second tap in between sends nothing. Amount and order id come from the
// order record, the goods id from its first line.
void RefundViewController::sectionToOneButton()
{
    if (sending) return;
    const Json stored = NSUserDefaults::standardUserDefaults().objectForKey("userid");
    userID = nw::older::valueText(&stored);
    const Json parameters = {{"uid", userID},
                             {"money", nw::older::valueText(nw::objectForKey(dataDic, "orderamount"))},
                             {"admin", nw::older::valueText(nw::objectForKey(line_, "ProductID"))},
                             {"orderId", nw::older::valueText(nw::objectForKey(dataDic, "orderid"))}};
    sending = true;
    std::weak_ptr<RefundViewController> weak = sharedAs<RefundViewController>();
    // The worker gets its own copy of the parameters and touches no field of the screen. The reply
    // handler holds the screen weakly, so a pending request does not keep it alive.
    nw::callUnderHud(
        view(), "", [parameters] { return TQHTTPRequset::setOrderRefundapply(parameters); },
        nw::weakForward(weak, &RefundViewController::applied));
}

void RefundViewController::applied(const Json& reply)
{
    // Cleared before any of the early returns, so the user can try again after a failed or refused
    // request.
    sending = false;
    if (!TQTool::checkData(reply)) return;
    const Json first = nw::older::firstRecord(reply);
    if (nw::integerValue(nw::objectForKey(first, "state")) != 1) {
        TQTool::showAlert(nw::older::valueText(nw::objectForKey(first, "msg")));
        return;
    }
    // Runs before the pop, while this screen is still on the stack.
    if (block) block(false);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// ---- ScheduleTableViewCell

void ScheduleTableViewCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat w = screenW();
    auto label = [this](CGRect frame, CGFloat size) {
        auto made = UIView::make<UILabel>(frame);
        made->font = UIFont::systemFontOfSize(size);
        contentView()->addSubview(made);
        return made;
    };
    // The reuse identifier chooses the layout: "Zero" is a caption with a value, "One" a numbered
    // step. A "Zero" cell leaves numberLab, topLine, botLine and scheduleImageView null, so code
    // filling a cell must use only the views of its kind.
    if (reuseIdentifier == "Zero") {
        scheduleTitleLab = label(CGRectMake(20, 10, 80, 20), 14);
        scheduleTitleLab->textColor = UIColor::grayColor();
        scheduleContentLab = label(CGRectMake(100, 10, 120, 20), 14);
        scheduleContentLab->textColor = hex(kStepGrey);
    } else if (reuseIdentifier == "One") {
        // The red line is drawn in two parts around the circle, which covers 20 to 36. In a
        // 70-point row the parts cover 0 to 20 and 36 to 70, so they join those of the
        // neighbouring rows. The circle spans x 10 to 26, which puts x 18 at its middle.
        topLine = label(CGRectMake(18, 0, 1, 20), 1);
        topLine->setBackgroundColor(hex(kRefundRed));
        botLine = label(CGRectMake(18, 36, 1, 34), 1);
        botLine->setBackgroundColor(hex(kRefundRed));
        scheduleImageView = UIView::make<UIImageView>(CGRectMake(10, 20, 16, 16));
        // Half of the 16-point side, which turns the square into a circle.
        scheduleImageView->layer()->cornerRadius = 8;
        scheduleImageView->layer()->borderWidth = 1;
        scheduleImageView->layer()->borderColor = UIColor::clearColor();
        scheduleImageView->setClipsToBounds(true);
        scheduleImageView->setBackgroundColor(hex(kRefundRed));
        contentView()->addSubview(scheduleImageView);
        numberLab = UIView::make<UILabel>(CGRectMake(0, 0, 16, 16));
        numberLab->textAlignment = NSTextAlignmentCenter;
        numberLab->textColor = UIColor::whiteColor();
        numberLab->font = UIFont::systemFontOfSize(13);
        numberLab->setText("0");
        scheduleImageView->addSubview(numberLab);
        scheduleTitleLab = label(CGRectMake(40, 10, 200, 20), 15);
        scheduleContentLab = label(CGRectMake(40, 30, w - 50, 40), 14);
        scheduleContentLab->numberOfLines = 2;
        scheduleContentLab->textColor = UIColor::grayColor();
    }
}

// ---- ScheduleViewController

const std::array<const char*, 4>& ScheduleViewController::titles()
{
    static const std::array<const char*, 4> texts = {"退款金额", "数量", "团购券", "退回账户"};
    return texts;
}

const std::array<const char*, 3>& ScheduleViewController::titles1()
{
    static const std::array<const char*, 3> texts = {"通过审核", "付款账户处理中", "退款成功"};
    return texts;
}

// Entry i explains the step named by entry i of titles1, so both arrays must keep the same order
// and length.
const std::array<const char*, 3>& ScheduleViewController::titles2()
{
    static const std::array<const char*, 3> texts = {"通过审核后，我们奖您的退款申请移动至支付宝",
                                                     "支付宝正在处理您的退款，预计会在1-3个工作日完成",
                                                     "支付宝处理完成后汇款金额会在3-5个工作日退至您的账户"};
    return texts;
}

void ScheduleViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    line_ = buildRefundScreen(*this, dataDic, navBar, scheduleTableView);
}

std::optional<CGFloat> ScheduleViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (indexPath.section == 0) return 40;
    // The step height must stay at 70 for the red line pieces in ScheduleTableViewCell to meet
    // between rows.
    return indexPath.row == 0 ? 50 : 70;
}

std::shared_ptr<UITableViewCell> ScheduleViewController::cellForRowAtIndexPath(UITableView& table,
                                                                               const NSIndexPath& indexPath)
{
    if (indexPath.section == 1 && indexPath.row == 0) {
        // This row's content never changes, so it is filled only when the cell is made.
        auto cell = table.dequeueReusableCellWithIdentifier("Head");
        if (!cell) {
            cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "Head");
            cell->selectionStyle = UITableViewCellSelectionStyleNone;
            cell->textLabel()->setText("退款流程");
            cell->textLabel()->textColor = hex(kStepGrey);
            cell->textLabel()->font = UIFont::systemFontOfSize(15);
            auto line = UIView::make<UIView>(CGRectMake(20, 49, screenW(), 1));
            line->setBackgroundColor(hex(kRefundLine));
            cell->contentView()->addSubview(line);
        }
        return cell;
    }
    const std::string identifier = indexPath.section == 0 ? "Zero" : "One";
    auto cell = table.dequeueOrMakeCell<ScheduleTableViewCell>(identifier);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section == 0) {
        cell->scheduleTitleLab->setText(titles()[row]);
        // Starts empty and is set for every row, so row 2, which has no value, also clears what a
        // reused cell showed before.
        std::string content;
        // The amount refunded is the one the application sent: the order total.
        if (row == 0) content = nw::older::valueText(nw::objectForKey(dataDic, "orderamount")) + "元";
        if (row == 1) content = nw::older::valueText(nw::objectForKey(line_, "BuyCount"));
        if (row == 3) content = "支付宝";
        cell->scheduleContentLab->setText(content);
        cell->scheduleContentLab->textColor = hex(row == 0 ? kRefundRed : kStepGrey);
        return cell;
    }
    cell->numberLab->setText(std::to_string(indexPath.row));
    // Row 0 is the heading, so steps begin at row 1 and the text index is one less: row 3 shows
    // number 3 with entry 2.
    cell->scheduleTitleLab->setText(titles1()[row - 1]);
    cell->scheduleContentLab->setText(titles2()[row - 1]);
    // The first step has nothing above it and the last nothing below. Both flags are set each
    // time, since a reused cell may come from another step.
    cell->topLine->setHidden(row == 1);
    cell->botLine->setHidden(row == 3);
    return cell;
}
