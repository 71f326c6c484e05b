/*
 * Carries one group-buy order from choosing a pay way to showing the outcome. The bottom button
 * fetches the parameters of the selected way, stores them in tbModel or wxModel and asks for
 * confirmation, after which the payment bridge starts an attempt. Its result comes back through
 * settled(), which shows a failure, reports a success to the server or asks the order for its
 * state; showState() ends all of these paths. selectIndex ties the steps together: 1 means WeChat
 * and 0 Alipay for the rows, the request and the confirmation alike.
 */
#include "mall/orders/groupbuy/rq_order_pay_way_vc.hpp"

#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/orders/groupbuy/group_order_records.hpp"
#include "mall/orders/mall/order_look.hpp"
#include "mall/orders/groupbuy/rq_pay_state_vc.hpp"
#include "platform/core/log.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"
#include "platform/vendor/wechat.hpp"
#include "ui-kit/lists/load_state_views.hpp"

using nw::mall::hex;
using nw::mall::screenH;
using nw::mall::screenW;
using nw::payment::PayAttempt;
using nw::payment::PaymentBridge;

namespace {

constexpr const char* kFetching = "正在生成订单";
constexpr const char* kReporting = "正在确认付款";
constexpr double kRefusalSeconds = 0.8;

}  // namespace

// ---- RQPayWayCell

std::shared_ptr<RQPayWayCell> RQPayWayCell::cellWithTableView(UITableView& tableView)
{
    // The lambda holds just the layout; texts and images vary by section and are set by
    // refershCellWithIndexPath. On a 375-point screen the title spans 55 to 320 and the mark 338
    // to 360, which leaves 15 points at the right edge.
    return nw::orders::reusedCell<RQPayWayCell>(
        tableView, "RQPayWayCell", [](const std::shared_ptr<RQPayWayCell>& cell) {
            const CGFloat W = screenW();
            cell->setFrame(CGRectMake(0, 0, W, kHeight));
            cell->selectionStyle = UITableViewCellSelectionStyleNone;
            cell->iocnView = UIView::make<UIImageView>(CGRectMake(15, 8, 29, 29));
            cell->contentView()->addSubview(cell->iocnView);
            cell->titleLab = UIView::make<UILabel>(CGRectMake(55, 0, W - 110, kHeight));
            cell->titleLab->font = nw::mall::plusFont(16, 14);
            cell->titleLab->textColor = hex(nw::mall::kBodyText);
            cell->contentView()->addSubview(cell->titleLab);
            cell->markView = UIView::make<UIImageView>(CGRectMake(W - 37, 11, 22, 22));
            cell->contentView()->addSubview(cell->markView);
        });
}

// The section, not the row, identifies the way, as each section holds a single row. With index 1,
// section 0 gets change_no and section 1 gets change_yes.
void RQPayWayCell::refershCellWithIndexPath(const NSIndexPath& indexPath, long index)
{
    const bool weChat = indexPath.section == 1;
    iocnView->setImage(UIImage::imageNamed(weChat ? "weixin" : "zhifubao"));
    titleLab->setText(weChat ? "微信支付" : "支付宝支付");
    markView->setImage(UIImage::imageNamed(index == indexPath.section ? "change_yes" : "change_no"));
}

// ---- RQOrderPayWayVC

std::shared_ptr<UITableView> RQOrderPayWayVC::myTableView()
{
    if (table_) return table_;
    const CGRect bounds = view()->bounds();
    table_ = UITableView::withStyle(
        CGRectMake(0, nw::mall::kBar, bounds.size.width, bounds.size.height - nw::mall::kBar), UITableViewStylePlain);
    table_->setTableFooterView(UIView::make<UIView>(CGRectZero));
    table_->setBackgroundColor(hex(nw::mall::kPageGrey));
    table_->setDataSource(sharedAs<UITableViewDataSource>());
    table_->setDelegate(sharedAs<UITableViewDelegate>());
    return table_;
}

// The price is handed to the bar once, when it is first built, so totalPrice must be set before
// viewDidLoad. A later change would reach the requests but not the bar.
std::shared_ptr<RQBottomBuyView> RQOrderPayWayVC::bottomView()
{
    if (bottom_) return bottom_;
    bottom_ = RQBottomBuyView::atScreenBottom(2);
    bottom_->payforGoodsPrice(totalPrice);
    nw::mall::onTouchUp(bottom_->clickButton(), sharedAs<RQOrderPayWayVC>(), "pay",
                        [](RQOrderPayWayVC& self, const auto&) { self.pay(); });
    return bottom_;
}

void RQOrderPayWayVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    addBackEventTouch();
    // A way chosen by the code that opened the screen is overwritten here. The default has to
    // stand before the table is added, since its cells read selectIndex.
    selectIndex = 0;
    payWayType = "Alipay";
    view()->addSubview(myTableView());
    view()->addSubview(bottomView());
}

// WeChat is the last section, so leaving it out does not shift Alipay from section 0.
long RQOrderPayWayVC::numberOfSectionsInTableView(UITableView&) { return WXApi::isWXAppInstalled() ? 2 : 1; }

std::shared_ptr<UITableViewCell> RQOrderPayWayVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                        const NSIndexPath& indexPath)
{
    auto cell = RQPayWayCell::cellWithTableView(tableView);
    cell->refershCellWithIndexPath(indexPath, selectIndex);
    return cell;
}

void RQOrderPayWayVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // selectIndex steers the screen while payWayType is the source text of the later report, so
    // the two must change together. The reload then moves the tick from the old section to the new
    // one.
    selectIndex = indexPath.section;
    payWayType = indexPath.section == 1 ? "weixinpay" : "alipay";
    tableView.reloadData();
}

void RQOrderPayWayVC::pay() { payList(); }

// Fetches parameters and goes no further: the payment itself waits for the alert that a good reply
// opens. A failed request, an empty list or a record lacking its prepay id or key ends with the
// HUD hidden and no message.
void RQOrderPayWayVC::payList()
{
    const Json parameters = {{"userid", RQUser::share()->userid}, {"ordersid", orderid}, {"total_fee", totalPrice}};
    QJNetworkHUD::showHudTitle(kFetching);
    std::weak_ptr<RQOrderPayWayVC> weak = sharedAs<RQOrderPayWayVC>();
    if (selectIndex == 1) {
        RQModel::postParames<RQWXinPayModel>(parameters, "get.wx.payuri", [weak](auto models, auto error) {
            // The HUD goes before the weak pointer is tested, because it must disappear even when
            // the screen was closed while the request ran.
            QJNetworkHUD::hideHud();
            auto self = weak.lock();
            if (!self || error || models.empty() || models.front()->prepayid.empty()) return;
            Json record = models.front()->dictionary();
            // Dropped before the record is stored, so wxModel does not carry this entry to the
            // bridge.
            record.erase("privateKey");
            self->wxModel = std::move(record);
            self->showAlert();
        });
        return;
    }
    RQModel::postParames<RQTbaoPayModel>(parameters, "get.tb.payuri", [weak](auto models, auto error) {
        QJNetworkHUD::hideHud();
        auto self = weak.lock();
        if (!self || error || models.empty() || models.front()->privateKey.empty()) return;
        auto& record = *models.front();
        // The trade number and amount are the order's own, not the parameter record's.
        self->tbModel = RQAlipayBaseClass::modelObjectWithDictionary({{"partner", record.partner},
                                                                      {"seller", record.seller},
                                                                      {"notify_url", record.notify_url},
                                                                      {"privateKey", record.privateKey},
                                                                      {"out_trade_no", self->orderid},
                                                                      {"total_fee", self->totalPrice}});
        // The wipe has to follow the copy above: record refers to the reply's own object, and
        // wiping it earlier would put a wiped key into tbModel.
        nw::payment::wipeText(record.privateKey);
        self->showAlert();
    });
}

void RQOrderPayWayVC::showAlert()
{
    auto alert = UIAlertView::make("温馨提示", kConfirmQuestion, nullptr, "取消", {"确定"});
    std::weak_ptr<RQOrderPayWayVC> weak = sharedAs<RQOrderPayWayVC>();
    // Cancel is button 0 and the confirming button is 1, so just index 1 goes on to confirmed().
    alert->onClick = [weak](UIAlertView&, long index) {
        if (index != 1) return;
        if (auto self = weak.lock()) self->confirmed();
    };
    alert->show();
}

// Starts an attempt from the stored parameters. selectIndex is read anew, and without a record for
// that way nothing happens. The amount check comes before the bridge call, so a refused amount
// ends in refuseAmount() with no attempt started.
void RQOrderPayWayVC::confirmed()
{
    std::weak_ptr<RQOrderPayWayVC> weak = sharedAs<RQOrderPayWayVC>();
    auto completion = nw::weakForward(weak, &RQOrderPayWayVC::settled);
    std::optional<PayAttempt> attempt;
    if (selectIndex == 1) {
        if (!wxModel.is_object()) return;
        if (!PaymentBridge::payableCents(wxModel, totalPrice)) return refuseAmount();
        attempt = PaymentBridge::shared().payWeChat(wxModel, orderid, totalPrice, completion);
    } else {
        if (!tbModel) return;
        if (!PaymentBridge::payableCents(tbModel->totalFee, totalPrice)) return refuseAmount();
        // A local copy, so changes made to paying do not reach tbModel.
        RQAlipayBaseClass paying = *tbModel;
        const auto order = PaymentBridge::alipayOrder(paying, "Tarnwick-订单" + orderid);
        attempt = PaymentBridge::shared().payAlipay(order, paying, orderid, totalPrice, completion);
    }
    // settled() accepts a result only for the number kept here. When the bridge returns no
    // attempt, attempt_ stays as it was.
    if (attempt) attempt_ = attempt->number;
}

void RQOrderPayWayVC::refuseAmount()
{
    NSLog("group-buy payment: the pay parameters' amount is not the %s shown; nothing was paid", totalPrice.c_str());
    nw::makeToast(view(), nw::payment::kAmountsDiffer, kRefusalSeconds, nw::ToastPosition::center());
}

// Turns one bridge result into the next step. With attempt_ at 7, a result for 6 is ignored; the
// first for 7 clears attempt_, so a second for 7 is ignored too.
void RQOrderPayWayVC::settled(const PayAttempt& attempt, bool paid)
{
    if (!attempt_ || *attempt_ != attempt.number) return;
    attempt_.reset();
    // The payment app only came back by its address: the order's own state says whether it paid.
    if (!paid && attempt.returnOnly) {
        TQTool::showHud(view(), "", true);
        return askOrder("");
    }
    if (!paid) return showState(false);
    getOredrPay();
}

// The HUD raised here outlives a failed report: it is hidden directly on state 1, otherwise
// askOrder() takes over and hides it with its own reply.
void RQOrderPayWayVC::getOredrPay()
{
    TQTool::showHud(view(), kReporting, true);
    const Json parameters = {{"userid", RQUser::share()->userid},
                             {"orderid", orderid},
                             {"payfee", totalPrice},
                             {"source", payWayType},
                             {"description", ""}};
    std::weak_ptr<RQOrderPayWayVC> weak = sharedAs<RQOrderPayWayVC>();
    RQModel::postParames<RQPayStateModel>(parameters, "get.order.pay", [weak](auto models, auto error) {
        auto self = weak.lock();
        if (!self) return;
        if (!error && !models.empty() && models.front()->state == 1) {
            TQTool::hideHud(self->view(), true);
            return self->showState(true);
        }
        // The kit said paid but the report did not confirm it: the order itself decides.
        self->askOrder(!error && !models.empty() ? models.front()->msg : "");
    });
}

// Decides the outcome from the order itself. State 4 gives paid and drops the refusal text; state
// 1 gives unpaid and passes the text on. A failed request or an empty list counts as state 0 and
// so leads to the failure page as well.
void RQOrderPayWayVC::askOrder(const std::string& refusal)
{
    std::weak_ptr<RQOrderPayWayVC> weak = sharedAs<RQOrderPayWayVC>();
    RQModel::postParames<RQOrderListModel>(
        {{"orderid", orderid}}, "get.order.detial", [weak, refusal](auto models, auto error) {
            auto self = weak.lock();
            if (!self) return;
            TQTool::hideHud(self->view(), true);
            const long state = !error && !models.empty() ? models.front()->state() : 0;
            const bool paid = state == 3 || state == 4 || state == 5;
            self->showState(paid, paid ? "" : refusal);
        });
}

// payState runs opposite to the flag: 0 stands for paid. The order number is handed over only when
// paid, since only that outcome offers the button to the order's page. With an empty message, the
// default, no toast appears.
void RQOrderPayWayVC::showState(bool paid, const std::string& message)
{
    auto page = UIViewController::make<RQPayStateVC>();
    page->payState = paid ? 0 : 1;
    if (paid) page->orderid = orderid;
    page->hidesBottomBarWhenPushed = true;
    // Over the window: the state page covers this screen at once.
    if (auto window = UIWindow::keyWindow(); window && !message.empty())
        nw::makeToast(window, message, kRefusalSeconds, nw::ToastPosition::center());
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}
