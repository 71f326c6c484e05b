/*
 * Lets a member pick an amount and a payment way and pay a tip to an article's reporter.
 * initConfig stacks reporter band, amount picker, payment box and confirm button in a scroll view,
 * each placed from the bottom of the one above. btnPay checks the amount, payWithChannel fetches
 * the order parameters, and the WeChat or Alipay step hands them to the payment bridge. The
 * bridge's completion leads to settled, which pushes the result page. The amount travels by value
 * through these steps, so touching the picker meanwhile does not alter a running payment.
 */
#include "community/reports/tips/qj_reporter_award_view_controller.hpp"

#include "api/news/dovuza_data.hpp"
#include "community/reports/tips/qj_reporter_award_for_me_view_controller.hpp"
#include "community/reports/tips/qj_reporter_award_result_view_controller.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/orders/payment/payment_bridge.hpp"
#include "platform/core/log.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/vendor/kit_settings.hpp"
#include "platform/vendor/wechat.hpp"
#include "ui-kit/alerts/qj_alert_view.hpp"
#include "ui-kit/lists/load_state_views.hpp"

using nw::reports::tipByHeight;
using nw::reports::TipWay;

namespace {

constexpr const char* kTipScreenRed = "#ee0c00";
constexpr const char* kAwardPage = "#F4F4F4";
constexpr const char* kAwardAlertButton = "确定";
constexpr const char* kAwardAlertButtonColour = "#2595e3";
constexpr const char* kAlipayImage = "zhifubao";
constexpr const char* kAlipayTitle = "支付宝支付";
constexpr const char* kWeChatImage = "weixin";
constexpr const char* kWeChatTitle = "微信支付";
constexpr CGFloat kAwardBar = 64, kAwardRow = 44, kAwardButtonGap = 45, kAwardSide = 10;

CGFloat awardScreenHeight() { return UIScreen::mainScreen()->bounds().size.height; }

}  // namespace

// A null model is tolerated: the band is then not filled and payWithChannel returns without doing
// anything.
std::shared_ptr<QJReporterAwardViewController>
QJReporterAwardViewController::initWithModel(std::shared_ptr<DOVuzaDetail> model)
{
    auto screen = UIViewController::make<QJReporterAwardViewController>();
    screen->model = std::move(model);
    return screen;
}

QJReporterAwardViewController::~QJReporterAwardViewController()
{
    // Covers a screen destroyed without viewWillDisappear, as the centre knows the observer by
    // this raw pointer.
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

// ---- UIViewController

void QJReporterAwardViewController::viewDidLoad()
{
    QJReporterAwardBaseViewController::viewDidLoad();
    initConfig();
}

void QJReporterAwardViewController::initConfig()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width, H = awardScreenHeight();
    // Screens up to 480 points high get fixed heights, others scale with H. The two meet at 568,
    // where the band is 105 + 10 = 115 and the picker 162 + 38 = 200; at 667 they are about 133
    // and 228.
    const bool small = H <= 480;
    auto scroll = UIView::make<UIScrollView>(CGRectMake(0, kAwardBar, W, H - kAwardBar));
    scroll->showsVerticalScrollIndicator = false;
    scroll->showsHorizontalScrollIndicator = false;
    view()->addSubview(scroll);
    // The member is weak, as are price and payment below: the view tree owns these views, so users
    // have to lock the pointers and check them.
    scrollView = scroll;

    auto user = UIView::make<QJReporterAwardUser>(CGRectMake(0, 0, W, small ? 115 : 105 * H / 568 + 10));
    if (model) user->settingDataWithIcon(model->reporterportrait, model->reportername);
    scroll->addSubview(user);
    reporter = user;

    auto picker = UIView::make<QJReporterAwardPrice>(
        CGRectMake(0, CGRectGetMaxY(user->frame()), W, small ? 200 : 162 * H / 568 + 38));
    scroll->addSubview(picker);
    price = picker;

    // WeChat Pay is offered only when its app is installed, and the box height follows: one row of
    // 44 points or two, 88, before scaling.
    const bool weChat = WXApi::isWXAppInstalled();
    auto ways = UIView::make<QJReporterAwardPayment>(
        CGRectMake(0, CGRectGetMaxY(picker->frame()), W, tipByHeight(weChat ? 2 * kAwardRow : kAwardRow)));
    // btnPay casts the selected row's tag straight to TipWay, so row order, tags and enum values
    // have to stay in step: Alipay first, then WeChat.
    QJReporterAwardPayment::Items items = {{kAlipayImage, kAlipayTitle}};
    if (weChat) items.emplace_back(kWeChatImage, kWeChatTitle);
    ways->setItems(items);
    scroll->addSubview(ways);
    payment = ways;

    auto confirm = UIButton::buttonWithType(UIButtonTypeCustom);
    confirm->setFrame(CGRectMake(kAwardSide, CGRectGetMaxY(ways->frame()) + tipByHeight(kAwardButtonGap),
                                 W - 2 * kAwardSide, tipByHeight(kAwardRow)));
    confirm->layer()->cornerRadius = 5;
    confirm->setClipsToBounds(true);
    confirm->setBackgroundColor(UIColor::colorWithHexString(kTipScreenRed));
    confirm->setTitle(kConfirm, UIControlStateNormal);
    confirm->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    confirm->titleLabel()->font = UIFont::systemFontOfSize(nw::reports::tipFontSize(18, 16));
    // The button and the tap recognizer sit in the controller's own view tree, so they get a weak
    // pointer; a strong one would keep the screen alive.
    std::weak_ptr<QJReporterAwardViewController> weak = sharedAs<QJReporterAwardViewController>();
    confirm->addTarget(nullptr, "btnPay", nw::weakCall(weak, &QJReporterAwardViewController::btnPay),
                       UIControlEventTouchUpInside);
    scroll->addSubview(confirm);
    confirmButton = confirm;
    // The content ends 10 points below the button. At 320 x 568 with both ways the band ends at
    // 115, the picker at 315, the box at 403 and the button at 492, so the content is 502 high and
    // just fits the 504 points of the scroll view.
    scroll->setContentSize(CGSizeMake(W, CGRectGetMaxY(confirm->frame()) + kAwardSide));

    auto tap =
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &QJReporterAwardViewController::endEdit));
    // The tap closes the keyboard but must not swallow the touch, or the button and rows under the
    // finger would miss it.
    tap->cancelsTouchesInView = false;
    scroll->addGestureRecognizer(tap);
}

void QJReporterAwardViewController::viewWillAppear(bool animated)
{
    QJReporterAwardBaseViewController::viewWillAppear(animated);
    // Set on each appearance, because the tip list, the result page and the Alipay step switch the
    // bar to the default style.
    Unit::statusWithStyle(UIStatusBarStyleLightContent);
    view()->setBackgroundColor(UIColor::colorWithHexString(kAwardPage));
    auto& center = NSNotificationCenter::defaultCenter();
    // Removing first keeps a repeated appearance from registering the handler twice. It drops
    // whatever this object observes, so a further registration belongs after this line.
    center.removeObserver(this);
    std::weak_ptr<QJReporterAwardViewController> weak = sharedAs<QJReporterAwardViewController>();
    center.addObserver(this, nw::weakForward(weak, &QJReporterAwardViewController::keyboardWillChange),
                       UIKeyboardWillChangeFrameNotification);
}

void QJReporterAwardViewController::viewWillDisappear(bool animated)
{
    QJReporterAwardBaseViewController::viewWillDisappear(animated);
    // Keyboard changes caused on a screen above this one must not scroll this one.
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

bool QJReporterAwardViewController::navgationBarPlusDidClicked(long side, long index)
{
    QJReporterAwardBaseViewController::navgationBarPlusDidClicked(side, index);
    // Only the right side opens the member's own tips; the base call above has already run for
    // either side, and the answer is true in both cases.
    if (side == QJNavgationBarProtocol::SideRight)
        if (auto navigation = navigationController())
            navigation->pushViewController(UIViewController::make<QJReporterAwardForMeViewController>(), true);
    return true;
}

// ---- actions

void QJReporterAwardViewController::endEdit() { view()->endEditing(true); }

void QJReporterAwardViewController::keyboardWillChange(const NSNotification& notification)
{
    // The offset is set outright, not added to the current one, so several frame changes in a row
    // do not pile up.
    if (auto scroll = scrollView.lock())
        scroll->setContentOffset(CGPointMake(0, QJTool::positionWithNotification(notification)));
}

void QJReporterAwardViewController::btnPay()
{
    // Editing has to end before the amount is read: that makes the picker check its own-amount
    // field and clear a bad text. With "12.345" typed, the field is cleared, price() gives 0 and
    // the alert below appears.
    endEdit();
    auto picker = price.lock();
    auto ways = payment.lock();
    if (!picker || !ways) return;
    const nw::money::Cents amount = picker->price();
    // Both limits are allowed amounts, compared in whole cents, so no rounding can push a sum over
    // an edge.
    if (amount >= kLeastCents && amount <= kMostCents) {
        payWithChannel(static_cast<TipWay>(ways->paymentType()), amount);
        return;
    }
    // The alert gets an empty callback: it informs the member and starts no payment.
    auto alert = QJAlertView::initWithIcon(std::nullopt, std::nullopt, std::string(kAmountRefused), std::nullopt,
                                           std::string(kAwardAlertButton), QJAlertView::Callback());
    alert->animateType = 1;
    alert->setMessageTextAlignment(1);
    alert->buttonSeparator = true;
    alert->setConfirmTitleBackgroundColor(UIColor::clearColor());
    alert->setConfirmTitleColor(UIColor::colorWithHexString(kAwardAlertButtonColour));
    alert->setConfirmTitleFontSize(16);
    alert->insetForLeftAndRight = nw::reports::tipByWidth(30);
    alert->marginForTopAndBottom = tipByHeight(30);
    alert->marginJustApplyMessage = true;
    alert->show();
}

void QJReporterAwardViewController::payWithChannel(TipWay way, nw::money::Cents totalFee)
{
    // Checked before the HUD is shown, since no reply would come to hide it again.
    if (!model) return;
    QJNetworkHUD::showHudTitle(kMakingOrder);
    std::weak_ptr<QJReporterAwardViewController> weak = sharedAs<QJReporterAwardViewController>();
    // Way and fee are captured by value, so the reply is handled for the way and sum the order was
    // requested with.
    auto arrived = [weak, way, totalFee](std::optional<DOVuzaData::Records> records) {
        // Hidden before the weak pointer is checked; otherwise the HUD would stay up when the
        // screen is gone by the time the reply comes.
        QJNetworkHUD::hideHud();
        auto self = weak.lock();
        if (!self) return;
        // A missing list and an empty one are treated alike, and front() below needs at least one
        // record.
        if (!records || records->empty()) {
            NSLog("tip: no order parameters came back; nothing was paid");
            return;
        }
        // The expected record type follows from the way, matching the request chosen at the end of
        // this method. A record of another type casts to null and no payment starts.
        if (way == TipWay::WeChat) {
            auto record = std::dynamic_pointer_cast<QJWeixinPay>(records->front());
            if (record) self->weixinPayWithModel(*record, totalFee);
        } else {
            auto record = std::dynamic_pointer_cast<QJAlipay>(records->front());
            if (record) self->alipayWithModel(*record, totalFee);
        }
    };
    if (way == TipWay::WeChat)
        DOVuzaData::reporterWeixinPayWithReporterid(model->reporterid, model->newsid, totalFee, std::move(arrived));
    else
        DOVuzaData::reporterAlipayReporterid(model->reporterid, model->newsid, totalFee, std::move(arrived));
}

// Makes the completion that both ways hand to the bridge. It carries the amount but holds the
// screen weakly, so a result that arrives after the screen is gone is dropped.
nw::payment::PaymentBridge::Completion QJReporterAwardViewController::settles(nw::money::Cents amount)
{
    std::weak_ptr<QJReporterAwardViewController> weak = sharedAs<QJReporterAwardViewController>();
    return [weak, amount](const nw::payment::PayAttempt&, bool paid) {
        if (auto self = weak.lock()) self->settled(amount, paid);
    };
}

void QJReporterAwardViewController::weixinPayWithModel(const QJWeixinPay& record, nw::money::Cents amount)
{
    Json parameters = record.dictionary();
    // The key is taken out of the parameters, so payWeChat receives the rest without it.
    parameters.erase("privateKey");
    if (!nw::payment::PaymentBridge::shared().payWeChat(parameters, record.out_trade_no, nw::money::yuanText(amount),
                                                        settles(amount)))
        NSLog("tip: WeChat Pay was not started; nothing was paid");
}

void QJReporterAwardViewController::alipayWithModel(QJAlipay& record, nw::money::Cents amount)
{
    Unit::statusWithStyle(UIStatusBarStyleDefault);
    const auto order = nw::reports::tipAlipayOrder(record, nw::KitSettings::current().alipayShowURL);
    // Unlike in the WeChat step no return value is looked at here; the outcome comes through the
    // completion.
    nw::payment::PaymentBridge::shared().payAlipay(order, record.privateKey, record.out_trade_no,
                                                   nw::money::yuanText(amount), settles(amount));
}

// Turns the outcome into what the result page expects: null for failure, or a record put together
// here from the article and the paid amount, without asking the server for it.
void QJReporterAwardViewController::settled(nw::money::Cents amount, bool paid)
{
    if (!paid || !model) return jumpResultWithModel(nullptr);
    auto record = std::make_shared<QJReporterAwardMe>();
    record->reporterid = model->reporterid;
    record->reportername = model->reportername;
    record->reporterportrait = model->reporterportrait;
    record->newsid = model->newsid;
    // The article's cellphonetlilte becomes the newsname, the line the result page shows under the
    // amount.
    record->newsname = model->cellphonetlilte;
    // The reward is kept as text in yuan, so the cents are converted first.
    record->reward = nw::money::yuanText(amount);
    jumpResultWithModel(record);
}

void QJReporterAwardViewController::jumpResultWithModel(const std::shared_ptr<QJReporterAwardMe>& record)
{
    // Without a navigation controller no page is pushed and the outcome is not shown.
    if (auto navigation = navigationController())
        navigation->pushViewController(QJReporterAwardResultViewController::initWithModel(record), true);
}
