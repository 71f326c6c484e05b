#include "platform/ui/keyboard.hpp"

#include "platform/core/notification_center.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/screen.hpp"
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
// strip (rows of blank keys in a window that takes no touches: scripts and tests type through the
// input), so that the strip sits on a keyboard, not in the middle of the screen.
constexpr CGFloat kInputWindowLevel = 1;
constexpr int kKeyRows = 4, kKeysPerRow = 10;
constexpr CGFloat kKeyGap = 6, kKeyRowGap = 12;

UIColor keyboardBackdrop() { return UIColor::colorWithRed(0.82, 0.84, 0.86, 1); }

void hideKeys()
{
    if (auto keys = state().keysWindow.lock()) keys->setHidden(true);
    state().keysWindow.reset();
}

void showKeys(CGRect frame)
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
    const CGFloat keyWidth = (frame.size.width - kKeyGap * (kKeysPerRow + 1)) / kKeysPerRow;
    const CGFloat keyHeight = (frame.size.height - kKeyRowGap * (kKeyRows + 1)) / kKeyRows;
    if (keyWidth > 0 && keyHeight > 0)
        for (int row = 0; row < kKeyRows; ++row)
            for (int column = 0; column < kKeysPerRow; ++column) {
                auto key =
                    UIView::make<UIView>(CGRectMake(kKeyGap + column * (keyWidth + kKeyGap),
                                                    kKeyRowGap + row * (keyHeight + kKeyRowGap), keyWidth, keyHeight));
                key->setBackgroundColor(UIColor::whiteColor());
                key->layer()->cornerRadius = 5;
                key->userInteractionEnabled = false;
                keys->addSubview(key);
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
void showInputViews(const std::shared_ptr<UIView>& inputView, const std::shared_ptr<UIView>& accessoryView, CGRect frame)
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
        showKeys(
            {frame.origin.x, frame.origin.y + accessoryHeight, frame.size.width, frame.size.height - accessoryHeight});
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
    showInputViews(inputView, accessoryView, end);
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
