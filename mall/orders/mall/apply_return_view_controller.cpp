/*
 * Lets the user pick one of a fixed set of reasons and sends a refund request for the order in
 * model. initData() fills arrData from reasons(), the cells show those texts, and a tap on a row
 * moves the mark and stores the text in strReason for the submit button to send. strReason starts
 * empty and sending_ is set during a request, so nothing goes out before a choice or while a reply
 * is pending. RefundTableViewCell stands apart from this flow and takes its layout from its reuse
 * identifier.
 */
#include "mall/orders/mall/apply_return_view_controller.hpp"

#include "api/requests/w_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/orders/mall/order_look.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/controls/button_utility.hpp"

using nw::mall::hex;
using nw::mall::screenH;
using nw::mall::screenW;

namespace {

constexpr CGFloat kReasonRowHeight = 50, kButtonBand = 60, kReasonHeadHeight = 40;
constexpr const char* kRefundTitle = "申请退款";
constexpr const char* kHeadText = "请选择退款理由";
constexpr const char* kSubmit = "提交申请";
constexpr const char* kRefundCall = "set.onlineshop.orderrefund";

// The row's title at the left, `width` wide.
std::shared_ptr<UILabel> addRefundTitle(UIView& content, CGFloat width)
{
    auto title = UIView::make<UILabel>(CGRectMake(20, 12, width, 20));
    title->font = UIFont::systemFontOfSize(15);
    title->textColor = UIColor::blackColor();
    content.addSubview(title);
    return title;
}

}  // namespace

// ---- WMApplyRCell

std::shared_ptr<WMApplyRCell> WMApplyRCell::cellWithTableView(UITableView& tableView)
{
    return nw::orders::reusedCell<WMApplyRCell>(
        tableView, kReuseIdentifier, [](const std::shared_ptr<WMApplyRCell>& cell) {
            const CGFloat W = screenW();
            cell->setFrame(CGRectMake(0, 0, W, kReasonRowHeight));
            cell->btnState = UIButton::buttonWithType(UIButtonTypeCustom);
            // The 22-point mark is centred in the 50-point row: (50 - 22) / 2 = 14 above and
            // below.
            cell->btnState->setFrame(CGRectMake(15, (kReasonRowHeight - 22) / 2, 22, 22));
            cell->btnState->setImage(UIImage::imageNamed("change_no"), UIControlStateNormal);
            // The whole row picks the reason.
            cell->btnState->userInteractionEnabled = false;
            cell->contentView()->addSubview(cell->btnState);
            cell->labTitle = UIView::make<UILabel>(CGRectMake(50, 15, W - 60, 20));
            cell->labTitle->font = nw::mall::plusFont(16, 14);
            cell->labTitle->textColor = hex(nw::mall::kBodyText);
            cell->contentView()->addSubview(cell->labTitle);
            auto line = UIView::make<UIView>(CGRectMake(15, kReasonRowHeight - 1, W - 15, 1));
            line->setBackgroundColor(hex(nw::mall::kLine));
            cell->contentView()->addSubview(line);
        });
}

// ---- RefundTableViewCell

void RefundTableViewCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    // The two identifiers differ only in the case of the first letter, yet choose different
    // layouts: "Cell" gets a text at the right, "cell" an image. Any other identifier adds no
    // subviews here, so the title, text and image pointers are not set by this method.
    if (reuseIdentifier == "Cell")
        refundTableViewCellSetTypeToUp();
    else if (reuseIdentifier == "cell")
        refundTableViewSetTypeToNext();
}

// On a 375-point screen the title ends at 140 and the right-aligned text spans 260 to 360, 15
// points from the edge.
void RefundTableViewCell::refundTableViewCellSetTypeToUp()
{
    refundTitleLab = addRefundTitle(*contentView(), 120);
    refundContentLab = UIView::make<UILabel>(CGRectMake(screenW() - 115, 12, 100, 20));
    refundContentLab->textAlignment = NSTextAlignmentRight;
    contentView()->addSubview(refundContentLab);
}

// The title may be wider here, 200 points, because it still ends at 220, before the image that
// starts at 260 on a 375-point screen.
void RefundTableViewCell::refundTableViewSetTypeToNext()
{
    refundTitleLab = addRefundTitle(*contentView(), 200);
    refundContentImageView = UIView::make<UIImageView>(CGRectMake(screenW() - 115, 12, 100, 20));
    refundContentImageView->userInteractionEnabled = true;
    contentView()->addSubview(refundContentImageView);
}

// ---- ApplyReturnViewController

const std::array<const char*, 5>& ApplyReturnViewController::reasons()
{
    // One list serves the rows, the bounds checks and the submitted text, so the reason sent is
    // exactly the one displayed. Being static, it outlives the call and the returned reference
    // stays valid. Another number of entries also needs the 5 changed here and in the return type.
    static const std::array<const char*, 5> texts = {"订单信息填写错误，重新下单", "不想买了", "同种商品多次下单",
                                                     "卖家缺货", "其他原因"};
    return texts;
}

void ApplyReturnViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    // labelTitle is used without a null test, so the base call before it must already have built
    // it.
    labelTitle->setText(kRefundTitle);
}

void ApplyReturnViewController::initViews()
{
    // The base runs first because tableViewDefault is used below and must exist by then.
    BaseTableViewController::initViews();
    const CGFloat W = screenW(), H = screenH();
    headView = UIView::make<UIView>(CGRectMake(0, 0, W, kReasonHeadHeight));
    headView->setBackgroundColor(hex(nw::mall::kPageGrey));
    auto head = UIView::make<UILabel>(CGRectMake(15, 10, W - 30, 20));
    head->font = nw::mall::plusFont(15, 13);
    head->textColor = hex(nw::mall::kGreyText);
    head->setText(kHeadText);
    headView->addSubview(head);
    tableViewDefault->setTableHeaderView(headView);
    tableViewDefault->bounces = false;
    CGRect frame = tableViewDefault->frame();
    // Leaves the bottom band to the submit button. With H = 667 the table is 543 high and the
    // button spans 617 to 657, which leaves 10 points under it.
    frame.size.height = H - 64 - kButtonBand;
    tableViewDefault->setFrame(frame);
    view()->setBackgroundColor(UIColor::whiteColor());
    // Empty text means no choice yet, which btnClickedForReturnApply() tests for.
    strReason.clear();
    btnSub = UIButton::buttonWithType(UIButtonTypeCustom);
    btnSub->setFrame(CGRectMake(15, H - kButtonBand + 10, W - 30, 40));
    btnSub->setTitle(kSubmit, UIControlStateNormal);
    btnSub->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    btnSub->setBackgroundColor(hex(nw::mall::kTabRed));
    btnSub->layer()->cornerRadius = 4;
    btnSub->setClipsToBounds(true);
    nw::mall::onTouchUp(btnSub, sharedAs<ApplyReturnViewController>(), "btnClickedForReturnApply",
                        [](ApplyReturnViewController& self, const auto&) { self.btnClickedForReturnApply(); });
    view()->addSubview(btnSub);
}

void ApplyReturnViewController::initData()
{
    BaseTableViewController::initData();
    // Cleared first, so a repeated call does not list the reasons twice.
    arrData.clear();
    for (const char* reason : reasons()) arrData.emplace_back(std::string(reason));
}

std::shared_ptr<UITableViewCell> ApplyReturnViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                  const NSIndexPath& indexPath)
{
    auto cell = WMApplyRCell::cellWithTableView(tableView);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row beyond the list gets an empty title instead of a read past the array;
    // didSelectRowAtIndexPath() ignores such a row.
    cell->labTitle->setText(row < reasons().size() ? reasons()[row] : "");
    // The tag links the mark to its row, so that a selection can find it through viewWithTag. Both
    // methods must use the same base.
    cell->btnState->tag = kMarkTagBase + indexPath.row;
    return cell;
}

void ApplyReturnViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= reasons().size()) return;
    // Clears the marks before setting the new one, which leaves a single tick among them. Tapping
    // row 2 turns tags base + 0 to base + 4 to change_no, then base + 2 to change_yes, and
    // strReason becomes the third text. A row with no cell in the view yields a null mark and is
    // skipped.
    for (std::size_t i = 0; i < arrData.size(); ++i)
        if (auto mark = std::dynamic_pointer_cast<UIButton>(view()->viewWithTag(kMarkTagBase + static_cast<long>(i))))
            UIButton_Utility::normalImage(*mark, "change_no");
    if (auto mark = std::dynamic_pointer_cast<UIButton>(view()->viewWithTag(kMarkTagBase + indexPath.row)))
        UIButton_Utility::normalImage(*mark, "change_yes");
    tableView.deselectRowAtIndexPath(indexPath, false);
    strReason = reasons()[row];
}

void ApplyReturnViewController::btnClickedForReturnApply()
{
    // A second tap while a request is under way is dropped here. The flag is raised only after the
    // reason test, so a tap without a choice shows the toast and does not block the next one.
    if (sending_) return;
    if (strReason.empty()) {
        nw::makeToast(view(), kNoReason, nw::mall::kToastSeconds, nw::ToastPosition::center());
        return;
    }
    sending_ = true;
    std::weak_ptr<ApplyReturnViewController> weak = sharedAs<ApplyReturnViewController>();
    WHTTPRequest::postParameters({{"uid", nw::mall::storedUserId()},
                                  {"orderid", model.ordersid},
                                  {"money", model.priceText()},
                                  {"appremark", strReason},
                                  {"siteid", nw::mall::kSiteId}},
                                 kRefundCall, [weak](const Json& reply, const auto& error) {
                                     auto self = weak.lock();
                                     if (!self) return;
                                     // Lowered before the reply is judged, so an error or a
                                     // refusal leaves the button usable for another try.
                                     self->sending_ = false;
                                     // The emptiness test must come before the first record is
                                     // read. An error or a reply failing these tests ends here
                                     // without a message from this method.
                                     if (error || !TQTool::checkData(reply) || reply["data"].empty()) return;
                                     const Json& record = reply["data"][0];
                                     // The server's message is shown for acceptance and refusal
                                     // alike, but just state 1 closes the screen; otherwise the
                                     // chosen reason stays in place.
                                     TQTool::showAlert(nw::orders::messageOf(record));
                                     if (nw::orders::stateOf(record) != 1) return;
                                     if (auto navigation = self->navigationController())
                                         navigation->popViewControllerAnimated(true);
                                 });
}
