/*
 * Offers Alipay and WeChat Pay for an order or a reading tip, pays through the payment bridge and
 * reports the outcome to the server. Loading the view leads to initData, which settles the amount
 * due and fetches the pay parameters into alipayRecord and wxPayDic. verifyPay hands the chosen
 * set to the bridge and keeps the number in attempt_, by which settled recognises its result. A
 * paid tip is reported and leads back; a paid order is reported, checked against its state if the
 * report does not confirm it, and ends on the result page.
 */
#include "mall/orders/payment/zhi_fu_style_view_controller.hpp"

#include "api/requests/h_http_request.hpp"
#include "api/requests/w_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/money.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/orders/mall/order_look.hpp"
#include "mall/orders/payment/pay_records.hpp"
#include "mall/orders/payment/zhi_fu_result_view_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "platform/vendor/wechat.hpp"

using nw::payment::PayAttempt;
using nw::payment::PaymentBridge;
using nw::payment::PayWay;

namespace {

// The top bar height is used as it stands; the bottom bar height is scaled by byHeight in
// viewDidLoad.
constexpr CGFloat kPayBarHeight = 64, kPayBottomBar = 50, kChoiceSize = 32;
constexpr double kToastSeconds = 1.0;
constexpr const char* kLoading = "加载中";
constexpr const char* kAlipayTitle = "支付宝支付";
constexpr const char* kWeChatTitle = "微信支付";
constexpr const char* kTipSubject = "悦读频道打赏";
constexpr const char* kOrderSubject = "支付";  // after the order number
constexpr const char* kRefreshRead = "refreshRead";
// The value of strType for a payment that comes from a web mall page. It makes initData read the
// price from the order, and it travels on to the result page as backType.
constexpr const char* kPayMallOrder = "mallOrder";
constexpr const char* kCannotPay = "该订单无法支付";
constexpr const char* kLookupFailed = "获取订单信息失败，请点击去付款重试";
constexpr const char* kConfirming = "正在确认支付结果";

// The first record of an accepted reply; null otherwise.
Json firstRecord(const Json& reply, const std::optional<nw::HttpError>& error)
{
    // An error, a refused reply and an empty list all come back as null, so callers test for an
    // object or look fields up with objectForKey before they use the record.
    if (error || !TQTool::checkData(reply) || reply["data"].empty()) return nullptr;
    return reply["data"][0];
}

// Order states the mall counts as paid: waiting to ship (1) through finished (5).
bool paidOrderState(const Json& order)
{
    const auto state = nw::integerValue(nw::objectForKey(order, "statusid"));
    // Both ends are included: 1 and 5 count as paid, 0 and 6 do not.
    return state >= 1 && state <= 5;
}

}  // namespace

ZhiFuStyleViewController::~ZhiFuStyleViewController()
{
    // The screen keeps the merchant key for repeated tries, so the key has to go when the screen
    // does.
    if (alipayRecord) alipayRecord->wipe();
}

// ---- UIViewController

void ZhiFuStyleViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat W = screen.size.width, H = screen.size.height, bottom = nw::orders::byHeight(kPayBottomBar);
    std::weak_ptr<ZhiFuStyleViewController> weak = sharedAs<ZhiFuStyleViewController>();

    navView = nw::orders::addOrderBar(sharedAs<UIViewController>());

    // The bottom bar must exist before initData runs, because an amount that cannot be paid makes
    // refuseOrder change its button and label at once.
    verifyView = UIView::make<VerifyOrderView>(CGRectMake(0, H - bottom, W, bottom));
    verifyView->verifyBtn->setTitle(kPayTitle, UIControlStateNormal);
    verifyView->verifyBtn->addTarget(nullptr, "verifyPay", nw::weakCall(weak, &ZhiFuStyleViewController::verifyPay),
                                     UIControlEventTouchUpInside);
    verifyView->amountLB()->textAlignment = NSTextAlignmentLeft;
    // For a web mall order this amount is provisional; readOrder replaces it with the order's own
    // price.
    verifyView->showAmount(totalPrice);
    view()->addSubview(verifyView);

    // The table fills what the two bars leave: with H = 667 and a bottom bar of 50 it is 553 high.
    baseTable =
        UITableView::withStyle(CGRectMake(0, kPayBarHeight, W, H - kPayBarHeight - bottom), UITableViewStyleGrouped);
    baseTable->setScrollEnabled(false);
    baseTable->setDataSource(sharedAs<UITableViewDataSource>());
    baseTable->setDelegate(sharedAs<UITableViewDelegate>());
    view()->addSubview(baseTable);

    // The number of the chosen section: 0 is Alipay, 1 is WeChat Pay. cellForRowAtIndexPath and
    // verifyPay rely on the same numbering.
    payment = 0;
    // Added last and reaching down to the screen's lower edge, the cover lies over the table and
    // the pay button, so nothing can be paid before a reply uncovers the page.
    hudView = UIView::make<UIView>(CGRectMake(0, kPayBarHeight, W, H - kPayBarHeight));
    hudView->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(hudView);
    TQTool::showHudView(hudView, kLoading, true);
    initData();
}

// ---- UITableViewDataSource

long ZhiFuStyleViewController::numberOfSectionsInTableView(UITableView&) { return WXApi::isWXAppInstalled() ? 2 : 1; }

std::shared_ptr<UITableViewCell> ZhiFuStyleViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                 const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueOrMakeCell<UITableViewCell>("cells");
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    const bool alipay = indexPath.section == 0;
    cell->imageView()->setImage(UIImage::imageNamed(alipay ? "zhifubao" : "weixin"));
    cell->textLabel()->setText(alipay ? kAlipayTitle : kWeChatTitle);
    // A new button is made for every cell handed out, so a reused cell does not keep the tag,
    // picture or action of the section it showed before.
    auto choice = UIButton::buttonWithType(UIButtonTypeCustom);
    choice->setFrame(CGRectMake(0, 0, kChoiceSize, kChoiceSize));
    choice->tag = alipay ? kAlipayTag : kWeChatTag;
    choice->setImage(UIImage::imageNamed(payment == indexPath.section ? "change_yes" : "change_no"),
                     UIControlStateNormal);
    std::weak_ptr<ZhiFuStyleViewController> weak = sharedAs<ZhiFuStyleViewController>();
    // The tag is bound when the button is made, so the action knows its way without looking at the
    // sender.
    choice->addTarget(nullptr, "selectButtonClicked",
                      nw::weakCall(weak, &ZhiFuStyleViewController::selectButtonClicked, choice->tag),
                      UIControlEventTouchUpInside);
    cell->setAccessoryView(choice);
    return cell;
}

// ---- the screen's own actions

void ZhiFuStyleViewController::selectButtonClicked(long tag)
{
    // Any tag other than Alipay's selects WeChat Pay. The reload then redraws both marks, since
    // each cell compares payment with its own section.
    payment = tag == kAlipayTag ? 0 : 1;
    if (baseTable) baseTable->reloadData();
}

void ZhiFuStyleViewController::initData()
{
    // A web mall order is priced by the server, so the amount passed to the screen is not relied
    // on. Other payments must bring a readable amount above zero, or the page offers no payment.
    if (strType == kPayMallOrder) return readOrder();
    const auto due = nw::money::centsOfReplyYuanText(totalPrice);
    if (!due || *due <= 0) return refuseOrder();
    requestPayParameters();
}

// The end state for an amount that cannot be paid: the button is disabled, and orderFound stops
// verifyPay even if it is called in another way. The page is uncovered so that the reason can be
// read.
void ZhiFuStyleViewController::refuseOrder()
{
    NSLog("payment: order %s has no payable amount; no payment offered", orderID.c_str());
    orderFound = false;
    verifyView->verifyBtn->setEnabled(false);
    verifyView->amountLB()->setText(kCannotPay);
    uncover();
    nw::makeToast(view(), kCannotPay, kToastSeconds, nw::ToastPosition::center());
}

void ZhiFuStyleViewController::readOrder()
{
    std::weak_ptr<ZhiFuStyleViewController> weak = sharedAs<ZhiFuStyleViewController>();
    // Two kinds of bad answer are kept apart. A request that failed or was refused says nothing
    // about the order and may be tried again, while an accepted reply without a usable price
    // refuses the order.
    WHTTPRequest::getParameters(
        nw::mall::memberParameters({{"ordersid", orderID}}), "get.onlineshop.myorderdetail",
        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
            auto self = weak.lock();
            if (!self) return;
            if (error || !TQTool::checkData(reply)) {
                // Nothing is known of the order: say so, and "去付款" asks again.
                self->lookupFailed_ = true;
                self->uncover();
                nw::makeToast(self->view(), kLookupFailed, kToastSeconds, nw::ToastPosition::center());
                return;
            }
            const Json order = firstRecord(reply, error);
            const auto due = nw::money::centsOfReplyYuan(order.is_object() ? order.value("price", Json()) : Json());
            if (!due || *due <= 0) return self->refuseOrder();
            // From here on totalPrice is the order's price in a fixed form, for example 1250 cents
            // as "12.50". The pay parameters, the amount check and the payment report all use this
            // text, so it must be set before the parameters are requested.
            self->totalPrice = nw::money::yuanTextTwoDecimals(*due);
            self->verifyView->showAmount(self->totalPrice);
            self->requestPayParameters();
        });
}

void ZhiFuStyleViewController::requestPayParameters()
{
    // Both requests send the same parameters, so the server prepares the two ways for one order
    // and one amount. A reading payment adds its source and text id and asks other services.
    Json parameters = nw::mall::memberParameters({{"ordersid", orderID}, {"total_fee", totalPrice}});
    if (isRead()) {
        parameters["source"] = "1";
        parameters["poetryid"] = readID;
    }
    std::weak_ptr<ZhiFuStyleViewController> weak = sharedAs<ZhiFuStyleViewController>();
    WHTTPRequest::getParameters(parameters, isRead() ? "get.read.alipayurl" : "get.onlineshop.alipayurl",
                                [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                                    auto self = weak.lock();
                                    if (!self) return;
                                    // A reply without a usable record leaves alipayRecord as it
                                    // was, and verifyPay then does nothing for this way.
                                    if (const Json record = firstRecord(reply, error); record.is_object())
                                        self->alipayRecord = RQAlipayBaseClass::modelObjectWithDictionary(record);
                                    self->uncover();
                                });
    // WeChat parameters are of use just when the app is there to take them.
    if (!WXApi::isWXAppInstalled()) return;
    WHTTPRequest::getParameters(parameters, isRead() ? "get.read.wxpayurl" : "get.onlineshop.wxpayurl",
                                [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                                    auto self = weak.lock();
                                    if (!self) return;
                                    if (Json record = firstRecord(reply, error); record.is_object()) {
                                        // The app does not sign WeChat requests itself, so the key
                                        // is removed before the dictionary is kept.
                                        record.erase("privateKey");
                                        self->wxPayDic = std::move(record);
                                    }
                                    // The two replies come in either order, and the first one
                                    // uncovers the page. The other way may still be without
                                    // parameters then, which is why verifyPay tests the chosen
                                    // set.
                                    self->uncover();
                                });
}

void ZhiFuStyleViewController::uncover()
{
    if (hudView) TQTool::hideHudView(hudView, true);
}

void ZhiFuStyleViewController::verifyPay()
{
    // After a failed lookup the button reads the order again and does not pay. The flag is cleared
    // first, and the next failure sets it anew.
    if (lookupFailed_) {
        lookupFailed_ = false;
        if (hudView) {
            // The hidden flag and the alpha are both put back, so the cover shows again in
            // whatever state uncover left it.
            hudView->setHidden(false);
            hudView->setAlpha(1);
            TQTool::showHudView(hudView, kLoading, true);
        }
        return readOrder();
    }
    if (!orderFound) return;
    std::weak_ptr<ZhiFuStyleViewController> weak = sharedAs<ZhiFuStyleViewController>();
    // The bridge keeps this completion until a result comes, so it holds the screen weakly; a
    // waiting payment does not keep a closed screen alive.
    auto completion = nw::weakForward(weak, &ZhiFuStyleViewController::settled);
    std::optional<PayAttempt> attempt;
    if (payment == 0) {
        if (!alipayRecord) return;
        // The bridge makes the same check again. Doing it here first lets the member see that the
        // amounts differ, because the bridge answers none for a bad key as well.
        if (!PaymentBridge::payableCents(alipayRecord->totalFee, totalPrice)) return refuseAmount();
        // The bridge wipes the key of the copy it signs with; this screen's record keeps it for
        // another try.
        RQAlipayBaseClass paying = *alipayRecord;
        std::string subject = kTipSubject;
        // A tip has a fixed subject; an order uses its number with the suffix, so order 1001
        // becomes "1001支付".
        if (!isRead()) subject = std::string(orderID).append(kOrderSubject);
        const auto order = PaymentBridge::alipayOrder(paying, subject);
        attempt = PaymentBridge::shared().payAlipay(order, paying, orderID, totalPrice, completion);
    } else {
        if (!wxPayDic.is_object()) return;
        if (!PaymentBridge::payableCents(wxPayDic, totalPrice)) return refuseAmount();
        attempt = PaymentBridge::shared().payWeChat(wxPayDic, orderID, totalPrice, completion);
    }
    // Set just when something was handed over. settled compares results with this number.
    if (attempt) attempt_ = attempt->number;
}

void ZhiFuStyleViewController::refuseAmount()
{
    NSLog("payment: the pay parameters' amount is not the %s shown; nothing was paid", totalPrice.c_str());
    nw::makeToast(view(), nw::payment::kAmountsDiffer, kToastSeconds, nw::ToastPosition::center());
}

void ZhiFuStyleViewController::settled(const PayAttempt& attempt, bool paid)
{
    // The number must be the one this screen stored last, and clearing it makes the screen act
    // once for each payment.
    if (!attempt_ || *attempt_ != attempt.number) return;
    attempt_.reset();
    if (paid) return paySuccessForData(attempt);
    if (attempt.returnOnly && !isRead()) {
        // The payment app only came back: the order's own state says whether it was paid.
        verifyView->verifyBtn->setEnabled(false);
        TQTool::showHud(view(), kConfirming, true);
        return askOrderState();
    }
    if (isRead()) {
        // Leaves "2" for the reading page, where a confirmed tip leaves "1", and goes back. The
        // order branches below and above do not touch this setting.
        NSUserDefaults::standardUserDefaults().setObject("2", kRefreshRead);
        if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
        return;
    }
    nw::makeToast(view(), kNotPaidToast, kToastSeconds, nw::ToastPosition::center());
}

// The kit's success is not the last word: both paths tell the server first and act on its reply.
void ZhiFuStyleViewController::paySuccessForData(const PayAttempt& attempt)
{
    if (isRead())
        reportTip(attempt);
    else
        reportOrder(attempt);
}

void ZhiFuStyleViewController::reportTip(const PayAttempt& attempt)
{
    // The trade number comes from the parameters of the way that was paid, as the attempt records
    // it, and not from the way selected now, which the member may have changed since.
    const std::string tradeNumber = attempt.way == PayWay::WeChat
                                        ? wxPayDic.value("out_trade_no", std::string())
                                        : (alipayRecord ? alipayRecord->outTradeNo : std::string());
    TQTool::showHud(view(), kReportingTitle, true);
    std::weak_ptr<ZhiFuStyleViewController> weak = sharedAs<ZhiFuStyleViewController>();
    HHTTPRequest::postParameters({{"userid", nw::mall::storedUserId()},
                                  {"billid", orderID},
                                  {"paymoney", attempt.amount},
                                  {"payment", nw::payment::payCode(attempt.way)},
                                  {"pbid", readID},
                                  {"description", tradeNumber}},
                                 "set.reward.pay",
                                 [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                                     auto self = weak.lock();
                                     if (!self) return;
                                     TQTool::hideHud(self->view(), true);
                                     if (!error && !TQTool::checkData(reply)) TQTool::showMessage(self->view());
                                     const Json record = firstRecord(reply, error);
                                     // State 1 confirms the tip: the setting is written before the
                                     // pop, so it is in place when the reading page returns. With
                                     // any other state the screen stays open.
                                     if (nw::integerValue(nw::objectForKey(record, "state")) != 1) return;
                                     NSUserDefaults::standardUserDefaults().setObject("1", kRefreshRead);
                                     if (auto navigation = self->navigationController())
                                         navigation->popViewControllerAnimated(true);
                                 });
}

void ZhiFuStyleViewController::reportOrder(const PayAttempt& attempt)
{
    // Disabled before the request goes out, so that the order cannot be paid a second time while
    // its report is under way. endReport enables the button again.
    verifyView->verifyBtn->setEnabled(false);
    TQTool::showHud(view(), kReportingTitle, true);
    std::weak_ptr<ZhiFuStyleViewController> weak = sharedAs<ZhiFuStyleViewController>();
    WHTTPRequest::getParameters(
        nw::mall::memberParameters(
            {{"orderid", orderID}, {"payfee", attempt.amount}, {"paycode", nw::payment::payCode(attempt.way)}}),
        "get.onlineshop.orderpay", [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
            auto self = weak.lock();
            if (!self) return;
            // A transport error has a description of its own to show; a refused reply is left to
            // showMessage. Neither ends the flow, which goes on to askOrderState below.
            if (error)
                nw::makeToast(self->view(), error->description, kToastSeconds, nw::ToastPosition::center());
            else if (!TQTool::checkData(reply))
                TQTool::showMessage(self->view());
            const Json record = firstRecord(reply, error);
            const Json* state = nw::objectForKey(record, "state");
            const auto value = nw::integerValue(state);
            // The pointer is tested as well as the value, so that a reply without a state is not
            // taken for state 0. A state of 0 or 1 accepts the report and shows the paid page
            // without asking further.
            if (state && (value == 0 || value == 1)) {
                self->endReport();
                return self->showResult(true);
            }
            // The kit said paid but the report did not confirm it: the order itself decides.
            self->askOrderState();
        });
}

// Reached from a bare return and from a report that was not confirmed. Both callers have already
// put up the progress view and disabled the button, so endReport here undoes their work.
void ZhiFuStyleViewController::askOrderState()
{
    std::weak_ptr<ZhiFuStyleViewController> weak = sharedAs<ZhiFuStyleViewController>();
    WHTTPRequest::getParameters(nw::mall::memberParameters({{"ordersid", orderID}}), "get.onlineshop.myorderdetail",
                                [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                                    auto self = weak.lock();
                                    if (!self) return;
                                    self->endReport();
                                    self->showResult(paidOrderState(firstRecord(reply, error)));
                                });
}

// Undoes what reportOrder and settled set up. It runs before showResult, so the payment screen is
// usable when the member comes back to it.
void ZhiFuStyleViewController::endReport()
{
    TQTool::hideHud(view(), true);
    verifyView->verifyBtn->setEnabled(true);
}

void ZhiFuStyleViewController::showResult(bool paid)
{
    auto result = UIViewController::make<ZhiFuResultViewController>();
    // Both texts are set before the push, because the result page reads them while its view loads.
    result->strType = std::string(paid ? "1" : "0");
    result->backType = strType;
    result->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(result, true);
}

namespace nw::payment {

namespace {

std::string argumentText(const Json& arguments, const char* key) { return nw::payment::payText(arguments, key); }

}  // namespace

// Makes both screens available by name. It has to run before another page asks the registry for
// them.
void registerPaymentScreens()
{
    ScreenRegistry::registerScreen(ZhiFuStyleViewController::kClassName,
                                   [](const Json& arguments) -> std::shared_ptr<UIViewController> {
                                       // Paying needs a member: without a login or a stored user
                                       // id the caller gets the login screen in place of the
                                       // payment screen.
                                       if (!TQUser::isLogin() || nw::mall::storedUserId().empty())
                                           return nw::mall::loginScreen();
                                       auto screen = UIViewController::make<ZhiFuStyleViewController>();
                                       // Filled in before the view loads, since viewDidLoad shows
                                       // the amount and starts initData from these fields. A
                                       // missing argument becomes an empty text, and a number is
                                       // taken as written.
                                       screen->orderID = argumentText(arguments, "orderID");
                                       screen->totalPrice = argumentText(arguments, "totalPrice");
                                       screen->strType = argumentText(arguments, "strType");
                                       screen->readID = argumentText(arguments, "readID");
                                       screen->hidesBottomBarWhenPushed = true;
                                       return screen;
                                   });
    ScreenRegistry::registerScreen(ZhiFuResultViewController::kClassName,
                                   [](const Json& arguments) -> std::shared_ptr<UIViewController> {
                                       auto screen = UIViewController::make<ZhiFuResultViewController>();
                                       // A number works here too: 1 becomes "1", which the page
                                       // reads as paid. A missing value is empty and gives the
                                       // unpaid page.
                                       screen->strType = argumentText(arguments, "strType");
                                       screen->backType = argumentText(arguments, "backType");
                                       screen->hidesBottomBarWhenPushed = true;
                                       return screen;
                                   });
}

}  // namespace nw::payment
