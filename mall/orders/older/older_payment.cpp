/*
 * Holds the pay rows, the view builders and the payment state behind the older pay screens.
 * OlderPayment works in order: fetch stores the server's record in payInfoDic, pay hands that
 * record to a kit, and confirm reports a success, repeating when the reply is lost. attempt_ ties
 * a kit result to the latest payment handed over, while unconfirmed_ remembers that money may have
 * moved without the server's agreement. whenUnpaid reads that flag before another payment and asks
 * the server when it is set.
 */
#include "mall/orders/older/older_payment.hpp"

#include <utility>

#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/background_call.hpp"
#include "foundation/tools/money.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/orders/mall/order_cells.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"
#include "platform/vendor/wechat.hpp"
#include "ui-kit/bars/screen_bars.hpp"

using nw::mall::hex;
using nw::mall::screenW;
using nw::payment::PayAttempt;
using nw::payment::PaymentBridge;
using nw::payment::PayWay;

namespace {

constexpr const char* kHeaderGrey = "#F4F4F4";
constexpr const char* kHeaderLine = "#EEEEEE";
constexpr const char* kPayCaptionGrey = "#C9CACA";
constexpr const char* kValueGrey = "#919191";
constexpr const char* kPayTotalRed = "#E60006";
constexpr const char* kOlderReporting = "正在确认付款";
constexpr const char* kConfirmingPayment = "正在确认支付结果";
constexpr const char* kNotPayable = "该订单无法支付";
// Counts the first report too: three tries mean at most three requests with two waits between
// them.
constexpr int kReportTries = 3;
// The toast lasts half as long as the wait, so it is over before the next report puts up its HUD.
constexpr double kReportRetrySeconds = 3.0, kConfirmToastSeconds = 1.5;
constexpr const char* kOrderStateCall = "get.order.detial";

// A null pointer, a JSON null and an empty string count as missing; a number counts as present
// even when it is 0.
bool present(const Json* value)
{
    return value && !value->is_null() && !(value->is_string() && value->get<std::string>().empty());
}

}  // namespace

namespace nw::older {

PayRows::PayRows()
{
    imgArr.push_back("pay_pic01");
    // Asked once, at construction: a PayRows made before WeChat is installed keeps its single row.
    if (WXApi::isWXAppInstalled()) imgArr.push_back("pay_pic03");
    // One flag per image, so both vectors share an index. Alipay's image is pushed
    // unconditionally, which is why index 0 exists for the line below.
    selectArray.assign(imgArr.size(), false);
    selectArray[0] = true;
}

// PayType and payWayType change together, then the flags are rebuilt from the tag. With two rows,
// tag 101 gives PayType 2, "weixinpay" and flags {false, true}. Another tag returns early and
// keeps the old choice.
void PayRows::select(long tag)
{
    if (tag == kPayRowTagBase) {
        PayType = 0;
        payWayType = "Alipay";
    } else if (tag == kPayRowTagBase + 1) {
        PayType = 2;
        payWayType = "weixinpay";
    } else {
        return;
    }
    for (std::size_t i = 0; i < selectArray.size(); ++i) selectArray[i] = tag == kPayRowTagBase + static_cast<long>(i);
}

std::shared_ptr<UITableViewCell> PayRows::cell(UITableView& table, long row, std::function<void(long)> onSelect) const
{
    auto cell = std::dynamic_pointer_cast<PayWayTableViewCell>(table.dequeueReusableCellWithIdentifier("PayWay"));
    if (!cell) {
        cell = UITableViewCell::withStyle<PayWayTableViewCell>(UITableViewCellStyleDefault, "PayWay");
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
    }
    const auto index = static_cast<std::size_t>(row);
    // A row past the images gets the cell back without an image, tag or handler being set, instead
    // of reading outside the vectors.
    if (index >= imgArr.size()) return cell;
    cell->img_payWay->setImage(UIImage::imageNamed(imgArr[index]));
    // The tag is what onSelect later receives, so it must use the same base that select compares
    // with.
    cell->btn_select->tag = kPayRowTagBase + row;
    cell->btn_select->setBackgroundImage(
        UIImage::imageNamed(selectArray[index] ? "choose_btn_01_after" : "choose_btn_01"), UIControlStateNormal);
    // A reused cell still carries the handler from its last use; it is removed first so that one
    // tap gives one call, to the current onSelect.
    cell->btn_select->removeTarget(nullptr, "selectPayWay", UIControlEventTouchUpInside);
    cell->btn_select->addTarget(
        nullptr, "selectPayWay",
        [onSelect](const std::shared_ptr<UIControl>& sender) {
            if (sender) onSelect(sender->tag);
        },
        UIControlEventTouchUpInside);
    return cell;
}

std::shared_ptr<UIView> sectionHeader(CGFloat height, const std::string& caption)
{
    const CGFloat w = screenW();
    auto header = UIView::make<UIView>(CGRectMake(0, 0, w, height));
    header->setBackgroundColor(hex(kHeaderGrey));
    if (!caption.empty()) {
        // The label stops one point short of the header's height to leave room for the line at its
        // foot.
        auto label = UIView::make<UILabel>(CGRectMake(10, 0, w - 20, height - 1));
        label->font = UIFont::boldSystemFontOfSize(17);
        label->textColor = UIColor::lightGrayColor();
        label->setText(caption);
        header->addSubview(label);
    }
    auto line = UIView::make<UIView>(CGRectMake(0, height - 1, w, 1));
    line->setBackgroundColor(hex(kHeaderLine));
    header->addSubview(line);
    return header;
}

// The labels are created once per cell and found again by tag when the cell is reused. Text and
// value colour are set on each call, otherwise a reused row would keep the red or the text of its
// former place.
std::shared_ptr<UITableViewCell> captionRow(UITableView& table, const std::string& caption, const std::string& value,
                                            bool red)
{
    constexpr long kCaptionTag = 11, kValueTag = 12;
    auto cell = table.dequeueReusableCellWithIdentifier("CaptionRow");
    const CGFloat w = screenW();
    if (!cell) {
        cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "CaptionRow");
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        auto left = UIView::make<UILabel>(CGRectMake(10, 0, w * 0.6, 44));
        left->font = UIFont::systemFontOfSize(14);
        left->textColor = hex(kPayCaptionGrey);
        left->numberOfLines = 0;
        left->tag = kCaptionTag;
        cell->contentView()->addSubview(left);
        // The two labels overlap in the middle: at a width of 320 the caption spans 10 to 202 and
        // the value 128 to 310. Long texts on both sides would meet there.
        auto right = UIView::make<UILabel>(CGRectMake(w * 0.4, 0, w * 0.6 - 10, 44));
        right->font = UIFont::systemFontOfSize(14);
        right->textAlignment = NSTextAlignmentRight;
        right->numberOfLines = 0;
        right->tag = kValueTag;
        cell->contentView()->addSubview(right);
    }
    if (auto left = std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(kCaptionTag)))
        left->setText(caption);
    if (auto right = std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(kValueTag))) {
        right->setText(value);
        right->textColor = hex(red ? kPayTotalRed : kValueGrey);
    }
    return cell;
}

// Hands the button out through the reference parameter so that the caller can attach its action;
// the footer holds it as a subview. The heights add up as 20 above, 40 for the button and 20
// below.
std::shared_ptr<UIView> submitFooter(const std::string& title, std::shared_ptr<UIButton>& button)
{
    const CGFloat w = screenW();
    auto footer = UIView::make<UIView>(CGRectMake(0, 0, w, 80));
    button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(10, 20, w - 20, 40));
    button->setBackgroundImage(UIImage::imageNamed("btn"), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed("btn_after"), UIControlStateHighlighted);
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->font = UIFont::boldSystemFontOfSize(20);
    footer->addSubview(button);
    return footer;
}

// The screen must implement both table protocols, since it is made data source and delegate here.
// The parts are returned for the caller to keep.
PayScreenParts buildPayScreen(UIViewController& screen, const std::string& title, const std::string& buttonTitle)
{
    constexpr CGFloat kPayBar = 64;
    const CGFloat w = screenW();
    PayScreenParts parts;
    screen.hidesBottomBarWhenPushed = true;
    screen.view()->setBackgroundColor(hex(kHeaderGrey));
    parts.bar = TQBarView::make(CGRectMake(0, 0, w, kPayBar), title);
    // The bar sits in the screen's own view, so a strong pointer in its block would keep the
    // screen alive through itself.
    std::weak_ptr<UIViewController> weak = screen.sharedAs<UIViewController>();
    parts.bar->myblock = [weak](const std::shared_ptr<UIButton>&) {
        auto self = weak.lock();
        if (self && self->navigationController()) self->navigationController()->popViewControllerAnimated(true);
    };
    screen.view()->addSubview(parts.bar);
    parts.table =
        UITableView::withStyle(CGRectMake(0, kPayBar, w, nw::mall::screenH() - kPayBar), UITableViewStylePlain);
    parts.table->setBackgroundColor(hex(kHeaderGrey));
    parts.table->separatorStyle = UITableViewCellSeparatorStyleNone;
    parts.table->setDataSource(screen.sharedAs<UITableViewDataSource>());
    parts.table->setDelegate(screen.sharedAs<UITableViewDelegate>());
    parts.table->setTableFooterView(submitFooter(buttonTitle, parts.button));
    screen.view()->addSubview(parts.table);
    return parts;
}

// A plain table pins a section header at the top inset, so a negative inset lets it slide out. For
// a height of 15, offset 6 gives -6, offset 40 stops at -15, and offset 0 or a pull down restores
// 0.
void unstickHeader(UIScrollView& scrollView, CGFloat height)
{
    const CGFloat offset = scrollView.contentOffset().y;
    UIEdgeInsets inset = scrollView.contentInset();
    inset.top = offset <= 0 ? 0 : offset >= height ? -height : -offset;
    scrollView.setContentInset(inset);
}

void askToPay(std::function<void(bool)> answer)
{
    auto alert = UIAlertView::make("温馨提示", kPayQuestion, nullptr, "取消", {"确定"});
    alert->tag = kPayAlertTag;
    // Index 0 is the cancel button and 1 the first other button, so only "确定" answers true.
    alert->onClick = [answer](UIAlertView&, long index) { answer(index == 1); };
    alert->show();
}

// Works in whole cents to keep floating-point rounding out: a price of 12.50 times 3 is 1250 * 3 =
// 3750 cents, "37.50元". A missing or unreadable price, or a product that cannot be formed, counts
// as 0.
std::string totalYuan(const Json* price, std::int64_t count)
{
    const auto cents = price ? nw::money::centsOfReplyYuan(*price).value_or(0) : 0;
    return nw::money::yuanTextTwoDecimals(nw::money::multiply(cents, count).value_or(0)) + "元";
}

std::string valueText(const Json* value) { return value && !value->is_null() ? nw::description(value) : std::string(); }

std::string recordText(const Json& record, const char* key) { return nw::mall::fieldText(record, key); }

// Returns a copy, so the record can be kept after the reply is gone, as fetch does with
// payInfoDic.
Json firstRecord(const Json& reply)
{
    const Json* data = nw::objectForKey(reply, "data");
    const Json* first = data ? nw::objectAtIndex(*data, 0) : nullptr;
    return first ? *first : Json();
}

// Returns false only on the WeChat path, and then done is not called, so the caller must clean up
// itself. After true, done follows with the reply, unless this object has been destroyed by then.
bool OlderPayment::fetch(PayWay way, const std::string& userID, const Json& orderId, const Json& amount,
                         const Json* configId, std::function<void(bool)> done)
{
    Json parameters;
    const char* call = nullptr;
    if (way == PayWay::WeChat) {
        // WeChat takes the member from the signed-in user, whereas the Alipay branch sends the
        // userID argument.
        const std::string member = TQUser::sharedUser() ? TQUser::sharedUser()->userid : std::string();
        if (member.empty() || !present(&orderId) || !present(&amount)) return false;
        parameters = {{"userid", member}, {"ordersid", orderId}, {"total_fee", amount}};
        call = "get.wx.payuri";
    } else {
        // The order of the pairs matters: configid stands last, so leaving it out costs nothing
        // else, while a missing orderId also drops total_fee and configid.
        parameters = nw::dictionaryWithObjectsAndKeys(
            {{Json(userID), "userid"},
             {present(&orderId) ? std::optional<Json>(orderId) : std::nullopt, "ordersid"},
             {present(&amount) ? std::optional<Json>(amount) : std::nullopt, "total_fee"},
             {present(configId) ? std::optional<Json>(*configId) : std::nullopt, "configid"}});
        call = "get.tb.payuri";
    }
    // The old record is cleared before the request, so a failed fetch leaves nothing for pay to
    // use; pay refuses anything but an object.
    payInfoDic = Json();
    std::weak_ptr<OlderPayment> weak = weak_from_this();
    TQHTTPRequest::post(
        parameters, call, "Method", [weak, way, done](const Json& reply, const std::optional<nw::HttpError>& error) {
            auto self = weak.lock();
            if (!self) return;
            const Json first = firstRecord(reply);
            const char* needed = way == PayWay::WeChat ? "prepayid" : "privateKey";
            const bool ok = !error && TQTool::checkData(reply) && present(nw::objectForKey(first, needed));
            // Stored before done runs, because the callback may go straight on to pay.
            if (ok) self->payInfoDic = first;
            done(ok);
        });
    return true;
}

// Checks the amount, starts the kit and remembers the attempt's number. On false, settled is not
// called for this attempt, because either the kit was not reached or the bridge gave no attempt.
bool OlderPayment::pay(PayWay way, const std::string& subject, const std::string& orderId, const std::string& amount,
                       std::function<void(bool)> settled)
{
    if (!payInfoDic.is_object()) return false;
    std::weak_ptr<OlderPayment> weak = weak_from_this();
    auto completion = [weak, settled](const PayAttempt& attempt, bool paid) {
        auto self = weak.lock();
        // Drops a result that is not the pending attempt's: if 7 was followed by 8, a late result
        // of 7 is ignored. Clearing attempt_ next makes a second result of the same attempt fall
        // out here too.
        if (!self || !self->attempt_ || *self->attempt_ != attempt.number) return;
        self->attempt_.reset();
        // Only the payment app's address came back: whether it paid is the order's to say.
        if (attempt.returnOnly) self->unconfirmed_ = true;
        settled(paid);
    };
    const Json* kitFee = nw::objectForKey(payInfoDic, "total_fee");
    // The amount shown to the member must agree with the one in the server's record before
    // anything reaches a kit. WeChat's check takes the whole record, Alipay's only its "total_fee"
    // as text.
    const bool matches = way == PayWay::WeChat
                             ? PaymentBridge::payableCents(payInfoDic, amount).has_value()
                             : PaymentBridge::payableCents(kitFee ? nw::description(kitFee) : "", amount).has_value();
    if (!matches) {
        if (auto window = UIApplication::sharedApplication()->keyWindow())
            nw::makeToast(window, nw::payment::kAmountsDiffer, kConfirmToastSeconds, nw::ToastPosition::center());
        return false;
    }
    std::optional<PayAttempt> attempt;
    if (way == PayWay::WeChat) {
        // Works on a copy, so "privateKey" is left out of what goes to WeChat while payInfoDic
        // stays as fetched.
        Json parameters = payInfoDic;
        parameters.erase("privateKey");
        attempt = PaymentBridge::shared().payWeChat(parameters, orderId, amount, completion);
    } else {
        RQAlipayBaseClass record = RQAlipayBaseClass::modelObjectWithDictionary(payInfoDic);
        // The trade number is the order's own; the amount is the one the server prepared.
        record.outTradeNo = orderId;
        // Built after outTradeNo is set, so that the order is made from the record with the final
        // trade number.
        const auto order = PaymentBridge::alipayOrder(record, subject);
        attempt = PaymentBridge::shared().payAlipay(order, record, orderId, amount, completion);
    }
    if (!attempt) return false;
    // The completion compares its result with this number; when the bridge gives no attempt, the
    // former value stays.
    attempt_ = attempt->number;
    return true;
}

void OlderPayment::confirm(const std::shared_ptr<UIView>& view, const Json& parameters,
                           std::function<void(const Json&)> done)
{
    // Set before the first report goes out, so that losing every reply, or the view, still leaves
    // the payment marked and whenUnpaid asks the server first.
    unconfirmed_ = true;
    report(view, parameters, std::move(done), kReportTries);
}

// Calls itself with one try fewer after each lost reply: 3, 2, then 1, where the last reply goes
// to done. The parameters are captured by value, so each try sends the same report.
void OlderPayment::report(const std::weak_ptr<UIView>& view, const Json& parameters,
                          std::function<void(const Json&)> done, int triesLeft)
{
    auto shown = view.lock();
    // With the view gone the tries stop, done is not called and unconfirmed_ stays set.
    if (!shown) return;
    std::weak_ptr<OlderPayment> weak = weak_from_this();
    reportPayment(shown, parameters, [weak, view, parameters, done, triesLeft](const Json& reply) {
        auto self = weak.lock();
        if (!self) return;
        if (TQTool::checkData(reply)) {
            // Only state 1 clears the flag. A refusal that passes the reply check still goes to
            // done at once and is not retried, since the server did answer.
            if (nw::integerValue(nw::objectForKey(firstRecord(reply), "state")) == 1) self->unconfirmed_ = false;
            return done(reply);
        }
        if (auto on = view.lock())
            nw::makeToast(on, kConfirmingPayment, kConfirmToastSeconds, nw::ToastPosition::center());
        if (triesLeft <= 1) return done(reply);
        dispatch_after(kReportRetrySeconds, dispatch_get_main_queue(), [weak, view, parameters, done, triesLeft] {
            // The object may have gone during the wait; the weak pointer then ends the tries.
            if (auto again = weak.lock()) again->report(view, parameters, done, triesLeft - 1);
        });
    });
}

// Decides whether a tap may start a payment. With nothing unconfirmed, payAgain runs before this
// returns; otherwise one of the two callbacks, or neither, follows the server's reply.
void OlderPayment::whenUnpaid(const std::shared_ptr<UIView>& view, const std::string& orderId,
                              std::function<void()> payAgain, std::function<void()> paid)
{
    if (!unconfirmed_) return payAgain();
    TQTool::showHud(view, kConfirmingPayment, true);
    std::weak_ptr<OlderPayment> weak = weak_from_this();
    std::weak_ptr<UIView> weakView = view;
    TQHTTPRequest::post({{"orderid", orderId}}, kOrderStateCall, "Method",
                        [weak, weakView, payAgain, paid](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            auto shown = weakView.lock();
                            // Without the object or the view neither callback runs, so no payment
                            // starts for a screen that has left.
                            if (!self || !shown) return;
                            TQTool::hideHud(shown, true);
                            const Json record = firstRecord(reply);
                            const Json* state = nw::objectForKey(record, "orderstate");
                            // An unreadable answer proves nothing about the payment, so the flag
                            // stays and the next tap asks again.
                            if (error || !TQTool::checkData(reply) || !state || state->is_null()) {
                                nw::makeToast(shown, kConfirmingPayment, kConfirmToastSeconds,
                                              nw::ToastPosition::center());
                                return;
                            }
                            const auto value = nw::integerValue(state);
                            // The server counts the order as unpaid, so the flag is cleared before
                            // payAgain; left set, the next tap would ask once more.
                            if (value == 0) {
                                self->unconfirmed_ = false;
                                return payAgain();
                            }
                            if (value >= 1 && value <= 5) {
                                self->unconfirmed_ = false;
                                return paid();
                            }
                            // A state outside 0 to 5, such as 6, starts nothing and keeps
                            // unconfirmed_ set.
                            nw::makeToast(shown, kNotPayable, kConfirmToastSeconds, nw::ToastPosition::center());
                        });
}

void reportPayment(const std::shared_ptr<UIView>& view, const Json& parameters, std::function<void(const Json&)> done)
{
    // The request runs off the main thread after this function may have returned, so its lambda
    // holds its own copy of the parameters.
    nw::callUnderHud(
        view, kOlderReporting, [parameters] { return TQHTTPRequset::getOrderPay(parameters); }, std::move(done));
}

}  // namespace nw::older
