/*
 * Loads one order by its number and lays it out as a table with five fixed sections. initViews()
 * prepares the notice and the loading cover, initData() sends the call, and the reply fills
 * deModel and reloads the table. The table's methods read the record through order(), which yields
 * an empty record until a reply has been accepted, so they also work before the data is there. Row
 * heights of the address and the goods come from cells that are filled just to be measured, so the
 * code that fills those cells runs for measuring as well as for display.
 */
#include "mall/orders/mall/wm_my_order_details_view_controller.hpp"

#include "api/requests/w_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/wm_my_order_cell.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/orders/mall/order_cells.hpp"
#include "mall/orders/mall/order_look.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "ui-kit/lists/image_views.hpp"

using nw::mall::hex;
using nw::mall::screenH;
using nw::mall::screenW;

namespace {

constexpr CGFloat kSectionGap = 10, kDetailFooterHeight = 30, kNoticeHeight = 40;
constexpr const char* kDetailTitle = "订单详情";
constexpr const char* kDetailLoading = "加载中";
constexpr const char* kMallDetailCall = "get.onlineshop.myorderdetail";
constexpr const char* kDetailDark = "#333333";
constexpr const char* kLight = "#999999";
constexpr const char* kPaidRed = "#ee0c00";

std::shared_ptr<UILabel> detailLabel(CGRect frame, const UIColor& colour)
{
    auto label = UIView::make<UILabel>(frame);
    label->font = UIFont::systemFontOfSize(nw::orders::largeOr(16, 14));
    label->textColor = colour;
    return label;
}

}  // namespace

// ---- WMCourierCell

std::shared_ptr<WMCourierCell> WMCourierCell::cellWithTableView(UITableView& tableView)
{
    return nw::orders::reusedCell<WMCourierCell>(
        tableView, kReuseIdentifier, [](const std::shared_ptr<WMCourierCell>& cell) {
            const CGFloat W = screenW();
            cell->setFrame(CGRectMake(0, 0, W, kHeight));
            // Centred by height: (80 - 15) / 2 puts the picture at 32.5.
            auto truck = UIView::make<UIImageView>(CGRectMake(15, (kHeight - 15) / 2, 22, 15));
            truck->setImage(UIImage::imageNamed("icon_kuaidi"));
            cell->contentView()->addSubview(truck);
            // Starts right of the truck, which ends at 37, and leaves 30 points at the right for
            // the disclosure arrow.
            cell->labTitle =
                detailLabel(CGRectMake(50, 14, W - 80, 36), UIColor::colorWithRed(0, 160 / 255.0, 233 / 255.0, 1));
            // Two lines share the 36 points from 14 to 50; the time starts below them at 52.
            cell->labTitle->numberOfLines = 2;
            cell->contentView()->addSubview(cell->labTitle);
            cell->labTime = detailLabel(CGRectMake(50, 52, W - 80, 18), hex(kLight));
            // Replaces the font that detailLabel() gave, so the time is set smaller than the
            // logistics text.
            cell->labTime->font = nw::mall::plusFont(14, 12);
            cell->contentView()->addSubview(cell->labTime);
            cell->accessoryType = UITableViewCellAccessoryDisclosureIndicator;
        });
}

// ---- RQOrderPriceCell

std::shared_ptr<RQOrderPriceCell> RQOrderPriceCell::cellWithTableView(UITableView& tableView)
{
    return nw::orders::reusedCell<RQOrderPriceCell>(
        tableView, kReuseIdentifier, [](const std::shared_ptr<RQOrderPriceCell>& cell) {
            const CGFloat W = screenW();
            cell->setFrame(CGRectMake(0, 0, W, kHeight));
            cell->selectionStyle = UITableViewCellSelectionStyleNone;
            cell->labTitle = detailLabel(CGRectMake(15, 5, 120, 20), hex(kDetailDark));
            cell->contentView()->addSubview(cell->labTitle);
            // Ends at W - 15, which mirrors the title's margin of 15 at the left.
            cell->labPrice = detailLabel(CGRectMake(W - 165, 5, 150, 20), hex(kDetailDark));
            cell->labPrice->textAlignment = NSTextAlignmentRight;
            cell->contentView()->addSubview(cell->labPrice);
        });
}

// ---- WMMyOrderDetailsViewController

std::string WMMyOrderDetailsViewController::amountText(const RQOrderDetailModel& order, long row)
{
    // The row numbers follow the order of arrPriceTitle, so a title and its case must move
    // together. The sign is part of the text: a freight price of 8 gives "+￥8.00", a coupon of 5
    // gives "-￥5.00". A row outside 0 to 5 gives an empty text.
    switch (row) {
    case 0: return nw::format("￥%.2f", order.orderoriginprice);
    case 1: return nw::format("+￥%.2f", order.freightprice);
    case 2: return nw::format("-￥%.2f", order.paymentredpacketprice);
    case 3: return nw::format("-￥%.2f", order.paymentcouponsprice);
    case 4: return nw::format("-￥%.2f", order.paymentuserglod);
    case 5: return nw::format("￥%.2f", order.price);
    default: return "";
    }
}

void WMMyOrderDetailsViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    labelTitle->setText(kDetailTitle);
    // The position is the row: amountText() picks the value by the same index, and
    // cellForRowAtIndexPath() gives rows 0 and 5 their stronger colours.
    arrPriceTitle = {"商品总价", "运费", "红包", "优惠券", "金币抵扣", "实付金额"};
    // Must stay in step with the list of values in the numbers section of cellForRowAtIndexPath(),
    // which joins caption and value by index.
    arrSerialNum = {"订单编号：", "交易号：", "创建时间：", "付款时间：", "退款时间："};
}

void WMMyOrderDetailsViewController::initViews()
{
    BaseTableViewController::initViews();
    nw::orders::registerOrderCells();
    const CGFloat W = screenW();
    view()->setBackgroundColor(UIColor::whiteColor());
    // Made here but not yet attached; initData() makes it the table's header once the reply brings
    // a notice.
    headView = UIView::make<UIView>(CGRectMake(0, 0, W, kNoticeHeight));
    headView->setBackgroundColor(hex("#FFF6E5"));
    labRemaining = detailLabel(CGRectMake(15, 10, W - 30, 20), hex("#F5A623"));
    headView->addSubview(labRemaining);
    // Starts below the bar, so the title bar stays uncovered while the order loads.
    hudView = UIView::make<UIView>(CGRectMake(0, nw::mall::kBar, W, screenH() - nw::mall::kBar));
    view()->addSubview(hudView);
    TQTool::showHudView(hudView, kDetailLoading, true);
}

void WMMyOrderDetailsViewController::initData()
{
    BaseTableViewController::initData();
    // The reply may arrive after the screen has been closed. The weak pointer lets the screen go
    // in the meantime, and the callback then returns without touching it.
    std::weak_ptr<WMMyOrderDetailsViewController> weak = sharedAs<WMMyOrderDetailsViewController>();
    WHTTPRequest::postParameters(
        {{"userid", nw::mall::storedUserId()}, {"ordersid", orderID}, {"siteid", nw::mall::kSiteId}}, kMallDetailCall,
        [weak](const Json& reply, const auto& error) {
            auto self = weak.lock();
            if (!self) return;
            // The order of the tests matters: the reply is looked at after the error has been
            // ruled out, and the check for an empty list protects the access to the first record
            // below.
            if (!error && TQTool::checkData(reply) && !reply["data"].empty()) {
                RQOrderDetailModel detail;
                // Filled in a local first and then moved, so deModel changes from none to a
                // complete record in one step.
                detail.initWithDictionary(reply["data"][0]);
                self->deModel = std::move(detail);
                // The text is set before the header is attached. Without a notice the header is
                // taken off, so no empty band stays above the address.
                if (!self->deModel->receiveinfo.empty()) {
                    self->labRemaining->setText(self->deModel->receiveinfo);
                    self->tableViewDefault->setTableHeaderView(self->headView);
                } else {
                    self->tableViewDefault->setTableHeaderView(nullptr);
                }
                // Row counts, cells and footers were built from the empty record until now and
                // have to be asked for again.
                self->tableViewDefault->reloadData();
            }
            // Stands outside the test so that the cover also goes when the call failed or brought
            // no record.
            TQTool::hideHudView(self->hudView, true);
        });
}

const RQOrderDetailModel& WMMyOrderDetailsViewController::order() const
{
    // A shared empty record spares the callers a null check. The result is a reference, so it
    // should not be kept beyond a change of deModel.
    static const RQOrderDetailModel empty;
    return deModel ? *deModel : empty;
}

long WMMyOrderDetailsViewController::numberOfRowsInSection(UITableView&, long section)
{
    switch (section) {
    case address: return 1;
    // The row goes away just when sendinfo is present and empty. An absent sendinfo keeps the row,
    // which then shows an empty title; a present text keeps it too.
    case logistics: return order().sendinfo && order().sendinfo->empty() ? 0 : 1;
    case goods: return static_cast<long>(order().goods().size());
    // Fixed counts: the captions of the amounts and numbers show even without an order, with zero
    // or empty values from the empty record.
    case amounts: return static_cast<long>(arrPriceTitle.size());
    case numbers: return static_cast<long>(arrSerialNum.size());
    default: return 0;
    }
}

std::shared_ptr<UITableViewCell> WMMyOrderDetailsViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                       const NSIndexPath& indexPath)
{
    const auto& detail = order();
    switch (indexPath.section) {
    case address: {
        auto cell = WMAdressCell::cellWithTableView(tableView);
        cell->labName->setText("收件人：" + detail.receivename);
        cell->labTel->setText(detail.receivemobile);
        cell->labAdress->setText("收货地址：" + detail.receiveaddress);
        // The address row has no action, so it does not react to touches.
        cell->userInteractionEnabled = false;
        return cell;
    }
    case logistics: {
        auto cell = WMCourierCell::cellWithTableView(tableView);
        // An absent sendinfo still has its row, hence the fallback to an empty text.
        cell->labTitle->setText(detail.sendinfo.value_or(""));
        cell->labTime->setText(detail.sendlasttime);
        return cell;
    }
    case goods: return goodsCell(tableView, indexPath.row);
    case amounts: {
        auto cell = RQOrderPriceCell::cellWithTableView(tableView);
        const auto row = static_cast<std::size_t>(indexPath.row);
        // The first and the last amount stand out: row 0 is dark throughout, row 5 has a dark
        // title and a red price, and rows 1 to 4 are light.
        const bool strong = row == 0 || row == 5;
        cell->labTitle->setText(arrPriceTitle.at(row));
        cell->labTitle->textColor = hex(strong ? kDetailDark : kLight);
        cell->labPrice->setText(amountText(detail, indexPath.row));
        cell->labPrice->textColor = hex(row == 5 ? kPaidRed : (strong ? kDetailDark : kLight));
        return cell;
    }
    default: {
        auto cell = WMSeNumCell::cellWithTableView(tableView);
        cell->userInteractionEnabled = false;
        // Pointers avoid copying the five texts. They stay valid here because the record outlives
        // this block, and their order is that of arrSerialNum.
        const std::array<const std::string*, 5> values = {&detail.ordersid, &detail.paycode, &detail.orderstime,
                                                          &detail.paymenttime, &detail.refundtime};
        const auto row = static_cast<std::size_t>(indexPath.row);
        // Without a refund the last row stays in the table but shows nothing, not even its
        // caption. The other rows keep their caption when the value is empty.
        const bool blank = row == 4 && detail.refundtime.empty();
        // The range is tested before either array is read, so a row beyond the fifth gives an
        // empty text.
        cell->labSeNum->setText(blank || row >= values.size() ? "" : arrSerialNum.at(row) + *values[row]);
        return cell;
    }
    }
}

std::shared_ptr<UITableViewCell> WMMyOrderDetailsViewController::goodsCell(UITableView& tableView, long row)
{
    // Kept in a local because the entry below is a reference into this list.
    const auto list = order().goods();
    auto cell = WMMyOrderCell::cellWithTableView(tableView);
    // A row that no longer matches the goods still gets a cell, since the table needs one; it is
    // left unfilled.
    if (row < 0 || row >= static_cast<long>(list.size())) return cell;
    const auto& entry = list[static_cast<std::size_t>(row)];
    cell->labTitle->setText(entry.goodstitle);
    cell->labNum->setText(nw::format("x%ld", static_cast<long>(entry.buynumber)));
    cell->labDiscout->setText(nw::format("￥%.2f", entry.goodsprices));
    nw::showWebPicture(cell->imgView, entry.goodsimg, "img_moren_dingdan");
    cell->labMark->setText("规格：" + entry.buyattrs);
    // The same cell class serves the order list. The parts hidden here are not used on this
    // screen, while the message part is shown.
    cell->priceView->setHidden(true);
    cell->btnDelete->setHidden(true);
    cell->StateView->setHidden(true);
    cell->labRefund->setHidden(true);
    cell->msgView->setHidden(false);
    // Runs before the cell is handed back, because heightForRowAtIndexPath() reads cellHeight from
    // the cell this method returns.
    cell->refershCellMsg(entry.usermessage);
    // Remembers the first goods' picture for the logistics screen. It is set while row 0 is being
    // filled, for measuring or for display, and is empty before that.
    if (row == 0) strImg = entry.goodsimg;
    return cell;
}

std::optional<CGFloat> WMMyOrderDetailsViewController::heightForRowAtIndexPath(UITableView& tableView,
                                                                               const NSIndexPath& indexPath)
{
    switch (indexPath.section) {
    case address: {
        // The address has no fixed height, so a complete cell is filled and asked for its own.
        // This means filling a cell must stay free of effects that would do harm when repeated.
        auto cell = std::dynamic_pointer_cast<WMAdressCell>(cellForRowAtIndexPath(tableView, indexPath));
        return cell ? cell->cellHeight() : 0;
    }
    case logistics: return WMCourierCell::kHeight;
    case goods: {
        // Measured the same way, with the buyer's message already in place. The fixed height
        // serves as the fallback if the cell is of another type.
        auto cell = std::dynamic_pointer_cast<WMMyOrderCell>(goodsCell(tableView, indexPath.row));
        return cell ? cell->cellHeight : WMMyOrderCell::kHeight;
    }
    case amounts: return RQOrderPriceCell::kHeight;
    default: return WMSeNumCell::kHeight;
    }
}

std::optional<CGFloat> WMMyOrderDetailsViewController::heightForHeaderInSection(UITableView&, long section)
{
    // Must name the same sections as viewForHeaderInSection(), or a gap would have a height
    // without a view or a view without a height.
    return section == amounts || section == numbers ? kSectionGap : 0;
}

std::shared_ptr<UIView> WMMyOrderDetailsViewController::viewForHeaderInSection(UITableView&, long section)
{
    if (section != amounts && section != numbers) return nullptr;
    auto gap = UIView::make<UIView>(CGRectMake(0, 0, screenW(), kSectionGap));
    gap->setBackgroundColor(hex(nw::mall::kPageGrey));
    return gap;
}

std::optional<CGFloat> WMMyOrderDetailsViewController::heightForFooterInSection(UITableView&, long section)
{
    // Goes with the test in viewForFooterInSection(): the last section alone has a footer.
    return section == numbers ? kDetailFooterHeight : 0;
}

std::shared_ptr<UIView> WMMyOrderDetailsViewController::viewForFooterInSection(UITableView&, long section)
{
    if (section != numbers) return nullptr;
    const CGFloat W = screenW();
    auto footer = UIView::make<UIView>(CGRectMake(0, 0, W, kDetailFooterHeight));
    footer->setBackgroundColor(UIColor::whiteColor());
    // Ends at 180, exactly where the phone button begins.
    auto note = detailLabel(CGRectMake(10, 10, 170, 20), hex(kDetailDark));
    // The note and the phone are read when the footer is made, so they appear with the reload that
    // follows the reply.
    note->setText(order().otherinfo);
    footer->addSubview(note);
    auto phone = UIButton::buttonWithType(UIButtonTypeCustom);
    phone->setFrame(CGRectMake(180, 10, W - 180, 20));
    phone->setTitle(order().servertel, UIControlStateNormal);
    phone->setTitleColor(UIColor::colorWithRed(0, 160 / 255.0, 233 / 255.0, 1), UIControlStateNormal);
    phone->titleLabel()->font = UIFont::systemFontOfSize(nw::orders::largeOr(16, 14));
    // Button titles are centred by default; aligned left, the number follows directly after the
    // note.
    phone->contentHorizontalAlignment = UIControlContentHorizontalAlignmentLeft;
    nw::mall::onTouchUp(phone, sharedAs<WMMyOrderDetailsViewController>(), "btnClickedForCall",
                        [](WMMyOrderDetailsViewController& self, const auto&) { self.btnClickedForCall(); });
    footer->addSubview(phone);
    return footer;
}

void WMMyOrderDetailsViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == logistics) {
        // The count of goods travels as text, so an order with two kinds of goods passes "2",
        // whatever quantities were bought. The picture is the one remembered by goodsCell().
        nw::mall::pushScreen(*this, nw::mall::registeredScreen("CheckLogisticsViewController",
                                                               {{"orderID", orderID},
                                                                {"goodsImg", strImg},
                                                                {"goodsNum", std::to_string(order().goods().size())}}));
        return;
    }
    if (indexPath.section != goods) return;
    const auto list = order().goods();
    // Checked against the current list, because the access below has no check of its own.
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(list.size())) return;
    nw::mall::pushScreen(*this, nw::mall::goodsDetailScreen(list[static_cast<std::size_t>(indexPath.row)].goodsid));
}
