/*
 * Shows one order as a two-section table and, for a paid order, its consumption code in the header
 * of section 1. The opener fills dataDic and isRefund first; viewDidLoad then derives dic and
 * refundStr from the order and calls loadCode, whose reply fills dicSN and reloads the table. Row
 * counts, header height, header content and tap handling each work from refundStr and isRefund
 * through the small predicates of the class, so they have to stay in agreement. The refund screen
 * reports back through a block that changes isRefund and reloads the table.
 */
#include "mall/coupons/not_spend_vcontroller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/orders/older/refund_view_controller.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/text/added_label.hpp"

using nw::mall::hex;
using nw::mall::screenH;
using nw::mall::screenW;

namespace {

// Sent to the server exactly as spelled here, so changing a letter asks for a different call.
constexpr const char* kDetailCall = "get.order.detial";
constexpr const char* kOrderLine = "#EEEEEE";
constexpr const char* kOrderGrey = "#8C8C8C";
constexpr const char* kOrderRed = "#E60006";
constexpr CGFloat kOrderBar = 64, kGoodsRow = 80, kLineRow = 44, kValidityDigits = 10;

// Fields are read as text, so state codes are compared as strings such as "0", "5" and "-3".
std::string textOf(const Json& record, const char* key) { return nw::description(nw::objectForKey(record, key)); }

// The line is returned without a parent; the caller has to add it.
std::shared_ptr<UIView> lineAt(CGFloat y, CGFloat width)
{
    auto line = UIView::make(CGRectMake(0, y, width, 1));
    line->setBackgroundColor(hex(kOrderLine));
    return line;
}

std::shared_ptr<UILabel> boxLabel(const std::shared_ptr<UIView>& parent, CGRect frame, const std::string& text,
                                  CGFloat size)
{
    // Returning the label lets callers set colour or alignment directly on the result. The frame
    // is in the parent's coordinates.
    return nw::addLabel(parent, frame, text, size);
}

}  // namespace

// ---- DetailsTableViewCell

void DetailsTableViewCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat W = screenW();
    auto content = contentView();
    // The identifier picks the layout once, when the cell is made, and a reused cell keeps it. The
    // line layout leaves detaImageView and detaPriceLabel null, so only the goods row may touch
    // them.
    if (reuseIdentifier == kGoodsIdentifier) {
        // The picture fills the 80-point goods row as 10 + 60 + 10.
        detaImageView = UIView::make<UIImageView>(CGRectMake(10, 10, 80, 60));
        detaImageView->contentMode = UIViewContentModeScaleAspectFill;
        // Aspect fill lets a picture of other proportions spill over its frame; clipping keeps it
        // off the texts beside it.
        detaImageView->setClipsToBounds(true);
        content->addSubview(detaImageView);
        detaTitleLabel = boxLabel(content, CGRectMake(100, 10, W - 110, 20), "", 16);
        detaContentLabel = boxLabel(content, CGRectMake(100, 30, W - 110, 20), "", 14);
        detaContentLabel->textColor = UIColor::grayColor();
        detaPriceLabel = boxLabel(content, CGRectMake(100, 50, W - 110, 20), "", 16);
        detaPriceLabel->textColor = hex(kOrderRed);
        return;
    }
    // On a width of 320 the title spans 10 to 110 and the value 110 to 310, right-aligned with 10
    // points left at the edge.
    detaTitleLabel = boxLabel(content, CGRectMake(10, 12, 100, 20), "", 15);
    detaContentLabel = boxLabel(content, CGRectMake(110, 12, W - 120, 20), "", 14);
    detaContentLabel->textAlignment = NSTextAlignmentRight;
    detaContentLabel->textColor = hex(kOrderGrey);
}

// ---- NOTSpendVController

std::string NOTSpendVController::validity() const
{
    // The minimum keeps the index inside the text: 19 characters are cut to 10, while a text of 4
    // characters or an empty one stays whole.
    const std::string date = textOf(dicSN, "CouponEndDate");
    return nw::substringToIndex(date, std::min<std::size_t>(nw::length(date), kValidityDigits));
}

void NOTSpendVController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    const Json* items = nw::objectForKey(dataDic, "OrderItem");
    // The checks run in this order because each makes the next one valid; the first entry is read
    // only from a non-empty array. If one fails, dic stays an empty object, which later blanks the
    // price and stops the goods row from opening.
    if (items && items->is_array() && !items->empty() && (*items)[0].is_object()) dic = (*items)[0];
    const CGFloat W = screenW();
    navBar = UIView::make<KWNavigationBar>(CGRectMake(0, 0, W, kOrderBar));
    navBar->backgroudView->setImage(UIImage::imageNamed("top_white_64"));
    navBar->leftBtn->setHidden(false);
    navBar->leftBtn->setImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
    navBar->leftBtn->setImage(UIImage::imageNamed("back_btn_black_h"), UIControlStateHighlighted);
    navBar->titleLable->textColor = hex("#000000");
    nw::mall::onTouchUp(navBar->leftBtn, sharedAs<NOTSpendVController>(), "back",
                        [](NOTSpendVController& self, const auto&) {
                            if (auto navigation = self.navigationController())
                                navigation->popViewControllerAnimated(true);
                        });
    view()->addSubview(navBar);
    detailsTable = UITableView::withStyle(CGRectMake(0, kOrderBar, W, screenH() - kOrderBar), UITableViewStylePlain);
    // An empty footer stops a plain table from drawing separators for unused rows below the last
    // one.
    detailsTable->setTableFooterView(UIView::make(CGRectZero));
    detailsTable->setDataSource(sharedAs<UITableViewDataSource>());
    detailsTable->setDelegate(sharedAs<UITableViewDelegate>());
    view()->addSubview(detailsTable);
    // Has to be set before the table is filled, since row counts and the code box depend on it.
    // Nothing later in this class changes it, not even the reply of loadCode.
    refundStr = textOf(dataDic, "orderstate");
    loadCode();
}

void NOTSpendVController::loadCode()
{
    // The reply may arrive after the screen has been closed; the weak pointer neither keeps the
    // screen alive nor lets the callback touch a dead one.
    std::weak_ptr<NOTSpendVController> weak = sharedAs<NOTSpendVController>();
    TQHTTPRequest::post({{"orderid", textOf(dataDic, "orderid")}}, kDetailCall, "Method",
                        [weak](const Json& reply, const auto& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            // The reply is checked before "data" is indexed. On failure dicSN
                            // keeps its former content and the table is not reloaded.
                            if (error || !TQTool::checkData(reply)) {
                                TQTool::showMessage(self->view());
                                return;
                            }
                            // Only a first record that is an object replaces dicSN; the table
                            // reloads either way.
                            if (!reply["data"].empty() && reply["data"][0].is_object()) self->dicSN = reply["data"][0];
                            self->detailsTable->reloadData();
                        });
}

// ---- UITableViewDataSource

long NOTSpendVController::numberOfRowsInSection(UITableView&, long section)
{
    // The fifth row is "去支付", at index 4, which cellForRowAtIndexPath and didSelectRowAtIndexPath
    // both rely on.
    if (section == 0) return unpaid() ? 5 : 4;
    return refundRow() ? 1 : 0;
}

std::shared_ptr<UITableViewCell> NOTSpendVController::cellForRowAtIndexPath(UITableView& tableView,
                                                                            const NSIndexPath& indexPath)
{
    const bool goods = indexPath.section == 0 && indexPath.row == 0;
    const char* identifier = goods ? DetailsTableViewCell::kGoodsIdentifier : DetailsTableViewCell::kLineIdentifier;
    auto cell = tableView.dequeueOrMakeCell<DetailsTableViewCell>(identifier);
    // A reused cell still carries the accessory of its former row, so it is cleared before the
    // branches below set their own.
    cell->accessoryType = UITableViewCellAccessoryNone;
    if (goods) {
        cell->accessoryType = UITableViewCellAccessoryDisclosureIndicator;
        nw::showWebPicture(cell->detaImageView, textOf(dic, "ProductPic"), "list_default");
        cell->detaTitleLabel->setText(textOf(dic, "ProductName"));
        // The amount comes from the order, not from the goods entry, yet it is left blank when
        // there is no goods entry.
        cell->detaPriceLabel->setText(dic.empty() ? "" : textOf(dataDic, "productamount") + "元");
        return cell;
    }
    if (indexPath.section == 1) {
        cell->detaTitleLabel->setText("申请退款");
        cell->detaContentLabel->setText("");
        cell->accessoryType = UITableViewCellAccessoryDisclosureIndicator;
        return cell;
    }
    // Indexed by row: entry 0 only fills the place of the goods row, which has already returned,
    // and the largest row, 4, is the last entry.
    static const char* const titles[] = {"", "订单编号:", "下单时间:", "订单总价:", "去支付"};
    cell->detaTitleLabel->setText(titles[indexPath.row]);
    switch (indexPath.row) {
    case 1: cell->detaContentLabel->setText(textOf(dataDic, "orderid")); break;
    case 2: cell->detaContentLabel->setText(textOf(dataDic, "createtime")); break;
    case 3: cell->detaContentLabel->setText(textOf(dataDic, "orderamount") + " 元"); break;
    // Reached by row 4, the payment row, which has no value but an arrow.
    default: cell->detaContentLabel->setText(""); cell->accessoryType = UITableViewCellAccessoryDisclosureIndicator;
    }
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> NOTSpendVController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    return indexPath.section == 0 && indexPath.row == 0 ? kGoodsRow : kLineRow;
}

std::optional<CGFloat> NOTSpendVController::heightForHeaderInSection(UITableView&, long section)
{
    // Has to match viewForHeaderInSection: where that returns no view, codeBoxHeight() gives 0.
    return section == 1 ? codeBoxHeight() : 0;
}

std::shared_ptr<UIView> NOTSpendVController::viewForHeaderInSection(UITableView&, long section)
{
    if (section != 1 || !codeShown()) return nullptr;
    const CGFloat W = screenW();
    auto box = UIView::make(CGRectMake(0, 0, W, codeBoxHeight()));
    box->setBackgroundColor(UIColor::whiteColor());
    box->addSubview(lineAt(0, W));
    boxLabel(box, CGRectMake(20, 10, 60, 20), "验证码", 16);
    auto strip = UIView::make<UIImageView>(CGRectMake(8, 40, W - 16, 54));
    strip->setImage(UIImage::imageNamed("youhuiquan_bg"));
    box->addSubview(strip);
    boxLabel(strip, CGRectMake(15, 5, 180, 20), "验证码", 13)->textColor = UIColor::grayColor();
    auto code = boxLabel(strip, CGRectMake(15, 30, 180, 20), textOf(dicSN, "CouponSN"), 13);
    // Scales the column with the width on screens taller than 480: a width of 320 gives 192 + 20 =
    // 212, the same as the fixed value, and 375 gives 225 + 20 = 245. The 8 taken off below is the
    // strip's own left offset, because the label lies inside the strip.
    const CGFloat sideX = screenH() > 480 ? W / 320 * 192 + 20 : 212;
    auto side = boxLabel(strip, CGRectMake(sideX - 8, 10, 100, 34), "", 14);
    // The texts set below hold a line break, so the label needs two lines.
    side->numberOfLines = 2;
    auto progress = UIButton::buttonWithType(UIButtonTypeCustom);
    progress->setFrame(CGRectMake(W - 120, CGRectGetMaxY(strip->frame()) + 10, 110, 30));
    progress->setTitle("查看退款进度>>", UIControlStateNormal);
    progress->setTitleColor(hex("009FE8"), UIControlStateNormal);
    progress->titleLabel()->font = UIFont::systemFontOfSize(14);
    nw::mall::onTouchUp(progress, sharedAs<NOTSpendVController>(), "openProgress",
                        [](NOTSpendVController& self, const auto&) { self.openProgress(); });
    box->addSubview(progress);
    // A refund under way implies isRefund is false, so the box is 150 high: the strip ends at 94,
    // the button runs from 104 to 134, and the line at 149 closes the box. In the other branch the
    // line lies at 109, the last point of a 110-point box.
    if (refundUnderWay()) {
        code->textColor = UIColor::grayColor();
        // The refunded amount is read from the goods entry dic, unlike the other amounts, which
        // come from the order.
        side->setText("退款中...\n" + textOf(dic, "actualprice") + "元");
        side->textColor = hex(kOrderRed);
        box->addSubview(lineAt(CGRectGetMaxY(progress->frame()) + 15, W));
    } else {
        code->textColor = UIColor::redColor();
        side->setText("有效期\n" + validity());
        side->textColor = UIColor::grayColor();
        progress->setHidden(true);
        box->addSubview(lineAt(CGRectGetMaxY(strip->frame()) + 15, W));
    }
    return box;
}

void NOTSpendVController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    const bool goods = indexPath.section == 0 && indexPath.row == 0;
    // An unpaid order reacts to taps whatever isRefund says, so it is handled before the isRefund
    // test; all other orders react only while isRefund is true.
    if (unpaid()) {
        if (goods && !dic.empty()) push("GoodsDetailViewController");
        if (indexPath.section == 0 && indexPath.row == 4) push("SureOrderViewController");
        return;
    }
    if (!isRefund) return;
    if (goods && !dic.empty()) push("GoodsDetailViewController");
    if (indexPath.section == 1) openRefund();
}

// ---- the page's own actions

void NOTSpendVController::push(const char* className)
{
    // The target screen receives the whole order, under the same "dataDic" key this screen is
    // opened with.
    auto screen = nw::ScreenRegistry::make(className, {{"dataDic", dataDic}});
    auto navigation = navigationController();
    if (!screen || !navigation) return;
    // Has to be set before the push, because the navigation controller reads it when the screen
    // goes on the stack.
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
}

void NOTSpendVController::openProgress() { push("ScheduleViewController"); }

void NOTSpendVController::openRefund()
{
    // Built here rather than through push(), since the block has to be attached between making the
    // screen and showing it.
    auto screen = nw::ScreenRegistry::make(RefundViewController::kClassName, {{"dataDic", dataDic}});
    auto navigation = navigationController();
    if (!screen || !navigation) return;
    if (auto refund = std::dynamic_pointer_cast<RefundViewController>(screen)) {
        std::weak_ptr<NOTSpendVController> weak = sharedAs<NOTSpendVController>();
        // The refund screen's answer replaces isRefund. For an order in state "1", false removes
        // the "申请退款" row and raises the header from 110 to 150 points. The weak pointer keeps the
        // two screens from holding each other.
        refund->block = [weak](bool refundable) {
            if (auto self = weak.lock()) {
                self->isRefund = refundable;
                self->detailsTable->reloadData();
            }
        };
    }
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
}

namespace nw::coupons {

void registerOrderCodeScreen()
{
    // The properties are filled before the screen is returned, and so before viewDidLoad reads
    // them. A missing or non-object "dataDic" leaves the empty default, and a missing "isRefund"
    // leaves false.
    ScreenRegistry::registerScreen(NOTSpendVController::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<NOTSpendVController>();
        if (const Json* order = objectForKey(arguments, "dataDic"); order && order->is_object())
            screen->dataDic = *order;
        if (const Json* refund = objectForKey(arguments, "isRefund")) screen->isRefund = boolValue(refund);
        return std::static_pointer_cast<UIViewController>(screen);
    });
}

}  // namespace nw::coupons
