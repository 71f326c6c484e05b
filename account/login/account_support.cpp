/*
 * Turns a server reply into a decision and supplies the moving parts of the account forms. Replies
 * go through firstRecord, then acceptedRecord for success or refusalText for the message to show,
 * and an accepted sign-in record is written by storeSignedInMember. SentCode keeps the outcome of
 * a code request so that a typed code can be checked later. SmsCountdown ticks once a second and
 * showCountdownTick draws each tick on a button found by its tag. The rest builds and wires bars,
 * tables and fields, taking actions as closures.
 */
#include "account/login/account_support.hpp"

#include "api/session/member_session.hpp"
#include "foundation/categories/base64_and_descriptions.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/timer.hpp"
#include "platform/core/text.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/text_field.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace nw::account {

// The result points into `reply`, so it is valid only while that reply lives unchanged.
const Json* firstRecord(const Json& reply)
{
    // This check goes before the lookup, because indexing a const Json by an absent key has no
    // defined result.
    if (!TQTool::checkData(reply)) return nullptr;
    const Json& rows = reply["data"];
    if (rows.empty()) return nullptr;
    return &rows[0];
}

std::int64_t stateOf(const Json& record)
{
    if (!record.is_object()) return 0;
    return integerValue(objectForKey(record, "state"));
}

std::optional<std::string> messageOf(const Json& record)
{
    if (!record.is_object()) return std::nullopt;
    const Json* msg = objectForKey(record, "msg");
    if (!msg || msg->is_null()) return std::nullopt;
    std::string text = description(msg);
    // An empty message counts as none, so a record with "msg" set to "" makes refusalText show its
    // fallback and not a blank alert.
    if (text.empty()) return std::nullopt;
    return text;
}

bool isSuccessState(const Json& record)
{
    if (!record.is_object()) return false;
    const Json* state = objectForKey(record, "state");
    if (!state) return false;
    // A floating 1.0 or a boolean true is not an integer to Json, so both fall through to the text
    // test and fail there.
    if (state->is_number_integer()) return *state == 1;
    return state->is_string() && state->get<std::string>() == "1";
}

const Json* acceptedRecord(const Json& reply)
{
    const Json* record = firstRecord(reply);
    if (!record || !isSuccessState(*record)) return nullptr;
    return record;
}

std::string refusalText(const Json& reply, const std::string& fallback)
{
    const Json* record = firstRecord(reply);
    if (!record) return fallback;
    return messageOf(*record).value_or(fallback);
}

// Marks the code as sent without looking at the record's state, so callers must pass a record that
// acceptedRecord let through.
SentCode SentCode::from(const Json& record, const std::string& phone)
{
    return SentCode{phone, true, nw::api::smsCodeIn(record)};
}

// A default SentCode refuses everything. With a carried code of "1234" only "1234" passes; with
// none carried, "9999" passes and "" does not.
bool SentCode::admits(const std::string& typedCode) const
{
    if (!sent) return false;
    return code ? typedCode == *code : !typedCode.empty();
}

bool SentCode::accepts(const std::string& typedPhone, const std::string& typedCode) const
{
    return typedPhone == phone && admits(typedCode);
}

void storeSignedInMember(const Json& record, bool withAppVersion)
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    nw::api::storeMemberRecord(record);
    // A record without an id removes the stored one, so an earlier member's id can't stay beside
    // the new record.
    const Json* memberId = record.is_object() ? objectForKey(record, "userid") : nullptr;
    if (memberId && !memberId->is_null()) defaults.setObject(*memberId, nw::api::kMemberIdKey);
    else defaults.removeObjectForKey(nw::api::kMemberIdKey);
    if (withAppVersion) defaults.setObject(" " + NSObject_EXT::ai_version(), nw::api::kAppVersionKey);
    // The flag is set after the record and id it vouches for.
    defaults.setBool(true, nw::api::kIsLoginKey);
    defaults.synchronize();
}

void callOffMain(std::function<Json()> call, std::function<void(const Json&)> done)
{
    dispatch_async(dispatch_get_global_queue(0, 0), [call = std::move(call), done = std::move(done)] {
        Json reply = call();
        // `done` runs on the main queue because it may touch views. The reply is moved along,
        // while `done` is copied, since the enclosing closure is const.
        dispatch_async(dispatch_get_main_queue(), [reply = std::move(reply), done] { done(reply); });
    });
}

// The block uses `this` unguarded, so `owner` must be the object that contains this countdown: the
// timer's hold on it keeps both alive. With 60 seconds the first tick comes after one second with
// 59, and the sixtieth brings 0.
void SmsCountdown::start(std::shared_ptr<void> owner, int seconds, std::function<void(long left)> tick)
{
    // Starting again replaces the running timer; otherwise two timers would both lower the same
    // counter.
    stop();
    counter_ = seconds;
    timer_ = NSTimer::scheduledTimerWithTimeInterval(
        1.0, std::move(owner),
        [this, tick = std::move(tick)](NSTimer& timer) {
            // Invalidating drops this block (and may release the screen): keep what the tick needs.
            auto keepTick = tick;
            if (counter_ > 0) --counter_;
            // Copied before the timer is invalidated, because the countdown may be freed along
            // with its screen. Nothing after that point may touch a member.
            const long left = counter_;
            if (left == 0) timer.invalidate();
            keepTick(left);
        },
        nullptr, true);
}

// Harmless when nothing runs, and leaves left() at its last value. Invalidating can drop the last
// hold on the owner while timer_ is still to be reset, so the caller must hold the owner, as
// BindPhoneViewController::back does.
void SmsCountdown::stop()
{
    if (auto timer = timer_.lock()) timer->invalidate();
    timer_.reset();
}

bool SmsCountdown::running() const
{
    auto timer = timer_.lock();
    // Both tests are needed: an invalidated timer may still be held elsewhere for a moment.
    return timer && timer->isValid();
}

void showCountdownTick(UIView& view, long left, const char* format, const std::function<void(UIButton&)>& atZero)
{
    auto button = std::dynamic_pointer_cast<UIButton>(view.viewWithTag(kGetCodeButtonTag));
    if (!button) return;
    if (left > 0) {
        std::string title = format;
        // `format` must contain "%ld", since replacing at a position that was not found throws.
        // "%ld秒重获" with 59 left becomes "59秒重获".
        title.replace(title.find("%ld"), 3, std::to_string(left));
        button->setTitle(title, UIControlStateNormal);
        button->setEnabled(false);
        return;
    }
    button->setEnabled(true);
    atZero(*button);
}

// The screen holds the bar and the bar's button holds `back`, so callers should pass a closure
// that holds the screen weakly.
std::shared_ptr<KWNavigationBar> makeAccountBar(CGFloat width, const std::string& title, std::function<void()> back)
{
    auto bar = UIView::make<KWNavigationBar>(CGRect{{0, 0}, {width, kAccountBarHeight}});
    bar->backgroudView->setImage(nullptr);
    bar->setBackgroundColor(UIColor::whiteColor());
    bar->leftBtn->setHidden(false);
    bar->leftBtn->setImage(UIImage::imageNamed("fanhui_new"), UIControlStateNormal);
    onTap(bar->leftBtn, "back", std::move(back));
    bar->titleLable->setText(title);
    bar->titleLable->textColor = UIColor::colorWithHexString("#000000");
    return bar;
}

void showGetCodeReady(UIButton& button, bool ready)
{
    button.setEnabled(ready);
    button.setBackgroundImage(UIImage::imageNamed(ready ? "huoquyanzheng_anxia.png" : "huoquyanzheng.png"),
                              UIControlStateNormal);
}

// The button's selected flag is the only record of which way to move. The move is relative, so
// each call must pass the same `shift`: with 60, a submit button at 415 goes to 475 and then back
// to 415.
void toggleReferral(const std::shared_ptr<UIButton>& toggle, const std::shared_ptr<UIView>& screenView,
                    const std::shared_ptr<UIView>& box, const std::shared_ptr<UITextField>& field,
                    const std::shared_ptr<UIView>& submit, CGFloat shift)
{
    const bool on = !toggle->selected();
    toggle->setSelected(on);
    toggle->setImage(UIImage::imageNamed(on ? "icon_xuanzhong.png" : "icon_weixuanzhong.png"), UIControlStateNormal);
    UIView::animateWithDuration(0.3, [=] {
        if (!on) {
            screenView->endEditing(true);
            field->setText("");
        }
        box->setAlpha(on ? 1 : 0);
        CGRect frame = submit->frame();
        frame.origin.y += on ? shift : -shift;
        submit->setFrame(frame);
    });
}

// The screen must already be owned by a shared_ptr, so this can't be called from its constructor.
// A screen lacking one of the two table interfaces gives a null pointer for that role.
std::shared_ptr<UITableView> makeProfileTable(UIViewController& screen, const UIColor& background)
{
    const CGSize size = UIScreen::mainScreen()->bounds().size;
    auto table = UIView::make<UITableView>(CGRect{{0, 64}, {size.width, size.height - 64}});
    table->setBackgroundColor(background);
    // In UIKit an empty footer stops separator lines from being drawn below the last row.
    table->setTableFooterView(UIView::make<UIView>());
    table->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(screen.shared_from_this()));
    table->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(screen.shared_from_this()));
    screen.view()->addSubview(table);
    return table;
}

std::shared_ptr<UIImageView> makeProfileAvatar(std::function<void()> tapped)
{
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    // On a 375-point screen the avatar starts at 295 and ends at 355, 20 points from the edge. The
    // radius of 30 is half its side, which makes the circle.
    auto avatar = UIView::make<UIImageView>(CGRect{{width - 80, 10}, {60, 60}});
    avatar->layer()->cornerRadius = 30;
    avatar->layer()->masksToBounds = true;
    // UIKit image views ignore touches by default, so the tap would not arrive without this.
    avatar->userInteractionEnabled = true;
    avatar->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        [tapped = std::move(tapped)](const std::shared_ptr<UIGestureRecognizer>&) { tapped(); }));
    return avatar;
}

std::shared_ptr<UITextField> addBoxField(UIView& box, const char* icon, CGRect iconFrame, CGFloat fieldTop,
                                         CGFloat fieldHeight, CGFloat fontSize, const std::string& placeholder)
{
    CGFloat left = 10;
    if (icon) {
        auto iconView = UIView::make<UIImageView>(iconFrame);
        iconView->setImage(UIImage::imageNamed(icon));
        box.addSubview(iconView);
        left = 34;
    }
    // The width comes from the box's bounds, so the box needs its frame first. A box 301 wide
    // gives a field of 262 with an icon and 286 without.
    auto field = UIView::make<UITextField>(CGRect{{left, fieldTop}, {box.bounds().size.width - left - 5, fieldHeight}});
    field->setPlaceholder(placeholder);
    field->font = UIFont::systemFontOfSize(fontSize);
    box.addSubview(field);
    return field;
}

void onTap(const std::shared_ptr<UIControl>& control, const std::string& selector, std::function<void()> action)
{
    control->addTarget(
        nullptr, selector, [action = std::move(action)](const std::shared_ptr<UIControl>&) { action(); },
        UIControlEventTouchUpInside);
}

std::optional<std::string> codeRequestRefusal(const std::string& phone, PhoneRule rule)
{
    if (phone.empty()) return "请填写您的手机号码";
    // The eleven-character rule looks at length alone, so eleven letters would pass it too.
    const bool passes = rule == PhoneRule::Mobile ? Unit::isMobileNumber(phone) : hasElevenCharacters(phone);
    if (!passes) return "请输入正确的手机号";
    return std::nullopt;
}

bool hasElevenCharacters(const std::string& phone) { return nw::length(phone) == 11; }

// In UIKit this event comes from the user's editing and not from setText, so a field filled by
// code does not run `edited`.
void onEdit(const std::shared_ptr<UITextField>& field, std::function<void()> edited)
{
    field->addTarget(
        nullptr, "textChange:", [edited = std::move(edited)](const std::shared_ptr<UIControl>&) { edited(); },
        UIControlEventEditingChanged);
}

}  // namespace nw::account
