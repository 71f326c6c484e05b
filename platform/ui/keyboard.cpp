#include "platform/ui/keyboard.hpp"

#include <string>
#include <vector>

#include "platform/core/notification_center.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/text_view.hpp"
#include "platform/ui/view.hpp"
#include "platform/ui/window.hpp"

namespace nw {
namespace {

struct KeyboardState {
    bool visible = false;
    CGRect frame{};
    CGFloat height = Keyboard::kDefaultHeight;
    double duration = Keyboard::kDefaultDuration;
    int curve = Keyboard::kDefaultCurve;
    const void* owner = nullptr;
    int handOver = 0;
    RunLoop::EntryId pendingDid = 0;
    // The window that shows the active input's own views; the window list holds it while shown.
    std::weak_ptr<UIWindow> inputWindow;
    // The system keyboard's place under an accessory strip, while no input view replaces it.
    std::weak_ptr<UIWindow> keysWindow;
};

KeyboardState& state()
{
    static auto* s = new KeyboardState;  // lives as long as the process
    return *s;
}

Json rectJson(CGRect r) { return Json::array({r.origin.x, r.origin.y, r.size.width, r.size.height}); }

CGRect offScreen(CGFloat height)
{
    CGRect screen = UIScreen::mainScreen()->bounds();
    return {0, screen.size.height, screen.size.width, height};
}

// The will-notifications now, the did-notifications after the duration.
void move(CGRect begin, CGRect end, bool show)
{
    auto& s = state();
    if (s.pendingDid) RunLoop::main().cancel(s.pendingDid);
    Keyboard::postKeyboardNotification(UIKeyboardWillChangeFrameNotification, begin, end);
    Keyboard::postKeyboardNotification(show ? UIKeyboardWillShowNotification : UIKeyboardWillHideNotification, begin, end);
    s.pendingDid = RunLoop::main().schedule(s.duration, [begin, end, show] {
        state().pendingDid = 0;
        Keyboard::postKeyboardNotification(UIKeyboardDidChangeFrameNotification, begin, end);
        Keyboard::postKeyboardNotification(show ? UIKeyboardDidShowNotification : UIKeyboardDidHideNotification, begin, end);
    }, RunLoopMode::Common);
}

// An input's own views are drawn: while the input is active its accessory view (along the top of
// the keyboard's frame) and its input view (under it) show in a window of their own above the
// screen's windows, under the status bar and alerts; the window goes when the keyboard hides.
// The system keyboard's keys are not there to press, but its place is drawn under an accessory
// strip (the keys of the input's keyboard type with their labels, in a window that takes no
// touches: scripts and tests type through the input), so that the strip sits on a keyboard, not in
// the middle of the screen.
constexpr CGFloat kInputWindowLevel = 1;
constexpr CGFloat kKeyGap = 6, kKeyRowGap = 12;
constexpr CGFloat kLetterKeysPerRow = 10, kDigitKeysPerRow = 3;
constexpr CGFloat kLetterKeyFont = 18, kDigitKeyFont = 24, kWordKeyFont = 14;
constexpr const char* kDeleteKey = "删除";
constexpr const char* kNumbersKey = "123";
constexpr const char* kReturnKey = "换行";

UIColor keyboardBackdrop() { return UIColor::colorWithRed(0.82, 0.84, 0.86, 1); }
// The keys that are not characters (delete, the number switch, return) are a shade darker.
UIColor functionKeyColour() { return UIColor::colorWithRed(0.67, 0.70, 0.74, 1); }

struct DrawnKey {
    std::string label;
    CGFloat units;  // width in character keys
    bool function() const { return label == kDeleteKey || label == kNumbersKey || label == kReturnKey; }
};
using DrawnKeyRow = std::vector<DrawnKey>;

bool isDigitPad(UIKeyboardType type)
{
    return type == UIKeyboardTypeNumberPad || type == UIKeyboardTypePhonePad || type == UIKeyboardTypeDecimalPad;
}

// The rows of the keyboard for that type: a pad of digits for numbers and phone numbers (its
// bottom left key by type), else the letters with space and return.
std::vector<DrawnKeyRow> keyRows(UIKeyboardType type)
{
    if (isDigitPad(type)) {
        const char* corner = type == UIKeyboardTypePhonePad ? "+*#" : type == UIKeyboardTypeDecimalPad ? "." : "";
        return {{{"1", 1}, {"2", 1}, {"3", 1}},
                {{"4", 1}, {"5", 1}, {"6", 1}},
                {{"7", 1}, {"8", 1}, {"9", 1}},
                {{corner, 1}, {"0", 1}, {kDeleteKey, 1}}};
    }
    auto letters = [](const std::string& row) {
        DrawnKeyRow keys;
        for (char c : row) keys.push_back({std::string(1, c), 1});
        return keys;
    };
    DrawnKeyRow third = letters("zxcvbnm");
    third.push_back({kDeleteKey, 1.5});
    return {letters("qwertyuiop"), letters("asdfghjkl"), third, {{kNumbersKey, 1.5}, {"空格", 5}, {kReturnKey, 2}}};
}

// The keyboard type of the input that has the keyboard.
UIKeyboardType keyboardTypeOf(const UIResponder& input)
{
    if (const auto* field = dynamic_cast<const UITextField*>(&input)) return field->keyboardType;
    if (const auto* text = dynamic_cast<const UITextView*>(&input)) return text->keyboardType;
    return UIKeyboardTypeDefault;
}

std::shared_ptr<UILabel> makeKey(const DrawnKey& key, CGRect frame, bool digits)
{
    auto view = UIView::make<UILabel>(frame);
    const std::string& label = key.label;
    view->setBackgroundColor(key.function() ? functionKeyColour() : UIColor::whiteColor());
    view->layer()->cornerRadius = 5;
    view->setClipsToBounds(true);
    view->userInteractionEnabled = false;
    view->textAlignment = NSTextAlignmentCenter;
    view->font = UIFont::systemFontOfSize(label.size() == 1 ? (digits ? kDigitKeyFont : kLetterKeyFont) : kWordKeyFont);
    view->setText(label);
    return view;
}

void hideKeys()
{
    if (auto keys = state().keysWindow.lock()) keys->setHidden(true);
    state().keysWindow.reset();
}

void showKeys(CGRect frame, UIKeyboardType type)
{
    auto& s = state();
    auto keys = s.keysWindow.lock();
    if (!keys) {
        keys = UIView::make<UIWindow>(frame);
        keys->windowLevel = kInputWindowLevel;
        keys->userInteractionEnabled = false;
        keys->setBackgroundColor(keyboardBackdrop());
        s.keysWindow = keys;
    }
    keys->setFrame(frame);
    const auto drawn = keys->subviews();
    for (const auto& view : drawn) view->removeFromSuperview();
    const bool digits = isDigitPad(type);
    const auto rows = keyRows(type);
    const CGFloat perRow = digits ? kDigitKeysPerRow : kLetterKeysPerRow;
    const CGFloat unit = (frame.size.width - kKeyGap * (perRow + 1)) / perRow;
    const auto rowCount = static_cast<CGFloat>(rows.size());
    const CGFloat keyHeight = (frame.size.height - kKeyRowGap * (rowCount + 1)) / rowCount;
    if (unit <= 0 || keyHeight <= 0) {
        keys->setHidden(false);
        return;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        CGFloat width = -kKeyGap;
        for (const DrawnKey& key : rows[r]) width += key.units * unit + (key.units - 1) * kKeyGap + kKeyGap;
        CGFloat x = (frame.size.width - width) / 2;
        const CGFloat y = kKeyRowGap + static_cast<CGFloat>(r) * (keyHeight + kKeyRowGap);
        for (const DrawnKey& key : rows[r]) {
            const CGFloat keyWidth = key.units * unit + (key.units - 1) * kKeyGap;
            // A pad's empty corner is no key, as on the phone.
            if (!key.label.empty()) keys->addSubview(makeKey(key, CGRectMake(x, y, keyWidth, keyHeight), digits));
            x += keyWidth + kKeyGap;
        }
    }
    keys->setHidden(false);
}

// Takes the views out of the input window and hides it (the window list lets it go).
void hideInputViews()
{
    hideKeys();
    auto window = state().inputWindow.lock();
    if (!window) return;
    const auto views = window->subviews();
    for (const auto& view : views) view->removeFromSuperview();
    window->setHidden(true);
    state().inputWindow.reset();
}

// The active input's own views on screen, in a window above the screen's windows at the keyboard's
// frame: the accessory view along the top, the input view under it. Without an input view only the
// accessory's strip is shown (the system keyboard is not drawn).
void showInputViews(const std::shared_ptr<UIView>& inputView, const std::shared_ptr<UIView>& accessoryView, CGRect frame,
                    UIKeyboardType type)
{
    if (!inputView && !accessoryView) return hideInputViews();
    auto& s = state();
    auto window = s.inputWindow.lock();
    if (!window) {
        window = UIView::make<UIWindow>(frame);
        window->windowLevel = kInputWindowLevel;
        // The keyboard's own backdrop: input views such as pickers draw only their rows on it.
        window->setBackgroundColor(keyboardBackdrop());
        s.inputWindow = window;
    }
    const auto views = window->subviews();
    for (const auto& view : views)
        if (view != inputView && view != accessoryView) view->removeFromSuperview();
    const CGFloat accessoryHeight = accessoryView ? accessoryView->frame().size.height : 0;
    CGRect shown = frame;
    if (!inputView) shown.size.height = accessoryHeight;
    window->setFrame(shown);
    if (accessoryView) {
        accessoryView->setFrame({0, 0, frame.size.width, accessoryHeight});
        if (accessoryView->superview() != window) window->addSubview(accessoryView);
    }
    if (inputView) {
        inputView->setFrame({0, accessoryHeight, frame.size.width, inputView->frame().size.height});
        if (inputView->superview() != window) window->addSubview(inputView);
    }
    window->setHidden(false);
    if (inputView)
        hideKeys();
    else
        showKeys({frame.origin.x, frame.origin.y + accessoryHeight, frame.size.width, frame.size.height - accessoryHeight},
                 type);
}

}  // namespace

CGRect keyboardRectFromUserInfo(const Json& userInfo, const std::string& key)
{
    if (!userInfo.is_object() || !userInfo.contains(key)) return CGRectZero;
    const Json& v = userInfo[key];
    if (!v.is_array() || v.size() != 4) return CGRectZero;
    for (const auto& n : v)
        if (!n.is_number()) return CGRectZero;
    return {v[0].get<double>(), v[1].get<double>(), v[2].get<double>(), v[3].get<double>()};
}

bool Keyboard::isVisible() { return state().visible; }
CGRect Keyboard::frame() { return state().visible ? state().frame : CGRectZero; }
void Keyboard::setHeight(CGFloat height) { state().height = height; }
CGFloat Keyboard::height() { return state().height; }
void Keyboard::setAnimationDuration(double seconds) { state().duration = seconds; }
void Keyboard::setAnimationCurve(int curve) { state().curve = curve; }

void Keyboard::postKeyboardNotification(const std::string& name, CGRect begin, CGRect end)
{
    Json info = Json::object();
    info[UIKeyboardFrameBeginUserInfoKey] = rectJson(begin);
    info[UIKeyboardFrameEndUserInfoKey] = rectJson(end);
    info[UIKeyboardAnimationDurationUserInfoKey] = state().duration;
    info[UIKeyboardAnimationCurveUserInfoKey] = state().curve;
    NSNotificationCenter::defaultCenter().postNotificationName(name, nullptr, std::move(info));
}

void Keyboard::inputDidBecomeActive(const UIResponder& input, const std::shared_ptr<UIView>& inputView,
                                    const std::shared_ptr<UIView>& accessoryView)
{
    auto& s = state();
    CGFloat h = inputView ? inputView->frame().size.height : s.height;
    if (accessoryView) h += accessoryView->frame().size.height;
    CGRect screen = UIScreen::mainScreen()->bounds();
    CGRect end{0, screen.size.height - h, screen.size.width, h};
    s.owner = &input;
    showInputViews(inputView, accessoryView, end, keyboardTypeOf(input));
    if (s.visible && s.frame == end) return;
    CGRect begin = s.visible ? s.frame : offScreen(h);
    s.visible = true;
    s.frame = end;
    move(begin, end, true);
}

void Keyboard::inputDidResign(const UIResponder& input)
{
    auto& s = state();
    if (s.owner != &input) return;
    s.owner = nullptr;
    if (s.handOver > 0 || !s.visible) return;
    CGRect begin = s.frame;
    s.visible = false;
    hideInputViews();
    move(begin, offScreen(begin.size.height), false);
}

void Keyboard::beginHandOver() { ++state().handOver; }

void Keyboard::endHandOver()
{
    auto& s = state();
    if (s.handOver > 0) --s.handOver;
    // The next input did not take the keyboard after all.
    if (s.handOver == 0 && !s.owner && s.visible) {
        CGRect begin = s.frame;
        s.visible = false;
        hideInputViews();
        move(begin, offScreen(begin.size.height), false);
    }
}

void Keyboard::reset()
{
    hideInputViews();
    auto& s = state();
    if (s.pendingDid) RunLoop::main().cancel(s.pendingDid);
    s = KeyboardState{};
}

}  // namespace nw
