/*
 * Turns a host's input into touches, scrolling, typing and back steps on the view tree, and runs
 * the loop that draws frames for that host. ScreenInput drives at most one finger at a time, and
 * each of its input calls raises a counter. runScreenHost() compares that count before and after
 * waiting, so input leads to a new frame even when it changed nothing. Frames are drawn only when
 * something may have changed, and no faster than the requested rate.
 */
#include "platform/ui/screen_host.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/run_loop.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/interactive_pop.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/render.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/text_view.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"

namespace nw {

namespace {

// Whether the scroll view can move along the delta's main direction.
bool canScroll(const UIScrollView& view, CGPoint delta)
{
    if (!view.scrollEnabled() || view.hidden() || !view.userInteractionEnabled) return false;
    CGPoint low = view.minimumContentOffset(), high = view.maximumContentOffset();
    // A tie counts as vertical. Content that fits has equal limits, and then only the
    // always-bounce setting lets the view take the scroll.
    if (std::fabs(delta.y) >= std::fabs(delta.x)) return high.y > low.y || view.alwaysBounceVertical;
    return high.x > low.x || view.alwaysBounceHorizontal;
}

// The text input the keyboard types into: the first responder when it is a
// text field or an editable text view. Keeping the responder's shared pointer
// holds the input alive while a key is handled.
struct TextInput {
    std::shared_ptr<UIResponder> responder;
    UITextField* field = nullptr;
    UITextView* view = nullptr;
};

TextInput focusedTextInput()
{
    TextInput input;
    input.responder = UIResponder::currentFirstResponder();
    // With no first responder the casts give null, and both pointers stay null.
    if (auto field = std::dynamic_pointer_cast<UITextField>(input.responder)) {
        input.field = field.get();
    } else if (auto view = std::dynamic_pointer_cast<UITextView>(input.responder); view && view->editable) {
        input.view = view.get();
    }
    return input;
}

// The innermost navigation stack shown in `controller` that may go back, if any.
std::shared_ptr<UINavigationController> poppableNavigation(const std::shared_ptr<UIViewController>& controller)
{
    if (!controller) return nullptr;
    // Children come before the controller itself, so a nested stack goes back before the one
    // around it.
    for (const auto& child : controller->visibleChildren())
        if (auto inner = poppableNavigation(child)) return inner;
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(controller);
    return navigation && interactivePopAllowed(*navigation) ? navigation : nullptr;
}

}  // namespace

ScreenInput::ScreenInput() = default;
ScreenInput::~ScreenInput() { fingerCancel(); }

void ScreenInput::fingerDown(CGPoint point)
{
    ++events_;
    // A second press without a release lifts the first finger where it last was, so its touch is
    // finished before a new one starts.
    if (finger_) fingerUp(last_);
    finger_ = std::make_unique<Finger>(point);
    last_ = point;
}

void ScreenInput::fingerMove(CGPoint point)
{
    ++events_;
    // Moves with no finger down, or to the same point, send no touch.
    if (!finger_ || (point.x == last_.x && point.y == last_.y)) return;
    finger_->moveTo(point);
    last_ = point;
}

void ScreenInput::fingerUp(CGPoint point)
{
    ++events_;
    if (!finger_) return;
    // The finger is moved first so that the touch ends at the release point.
    if (point.x != last_.x || point.y != last_.y) finger_->moveTo(point);
    // finger_ is emptied before lift() runs, so a handler that calls back into this object finds
    // no finger and cannot end the same touch twice.
    auto finger = std::move(finger_);
    finger->lift();
}

void ScreenInput::fingerCancel()
{
    ++events_;
    if (!finger_) return;
    auto finger = std::move(finger_);
    finger->cancel();
}

std::shared_ptr<UIScrollView> ScreenInput::scroll(CGPoint point, CGPoint delta)
{
    ++events_;
    // Climbs from the touched view to the nearest scroll view able to move this way; an inner one
    // that cannot leaves the scroll to an outer one.
    for (auto view = hitTestScreen(point); view; view = view->superview()) {
        auto scrollView = std::dynamic_pointer_cast<UIScrollView>(view);
        if (!scrollView || !canScroll(*scrollView, delta)) continue;
        scrollView->beginDragging();
        // The drag runs against the delta: a scroll of (0, 40) becomes a drag of (0, -40).
        scrollView->dragBy({-delta.x, -delta.y});
        scrollView->endDragging({0, 0});
        return scrollView;
    }
    return nullptr;
}

bool ScreenInput::typeText(const std::string& text, bool characterByCharacter)
{
    ++events_;
    if (text.empty()) return false;
    // The result tells whether a text input had the focus, not whether its text changed.
    auto input = focusedTextInput();
    if (auto field = input.field) {
        if (characterByCharacter) field->typeText(text);
        else field->insertText(text);
        return true;
    }
    if (auto view = input.view) {
        if (characterByCharacter) view->typeText(text);
        else view->insertText(text);
        return true;
    }
    return false;
}

bool ScreenInput::pressKey(ScreenKey key)
{
    ++events_;
    auto input = focusedTextInput();
    if (auto field = input.field) {
        // Any key other than Backspace acts as Return: a field handles it itself, while a text
        // view gets a line break.
        if (key == ScreenKey::Backspace) field->deleteBackward();
        else field->pressReturn();
        return true;
    }
    if (auto view = input.view) {
        if (key == ScreenKey::Backspace) view->deleteBackward();
        else view->insertText("\n");
        return true;
    }
    return false;
}

void ScreenInput::shake()
{
    ++events_;
    shakeDevice();
}

bool ScreenInput::goBack()
{
    ++events_;
    // While an alert is up nothing goes back, not even the screen beneath it.
    if (!visibleAlerts().empty()) return false;
    auto window = UIWindow::keyWindow();
    if (!window) return false;
    // A photo browser over the window covers the screens: it closes first.
    auto over = window->subviews();
    // Walks the subviews from the front, so the topmost browser closes first. The browser is
    // reached as its view's next responder.
    for (auto it = over.rbegin(); it != over.rend(); ++it) {
        auto browser = std::dynamic_pointer_cast<PhotoBrowser>((*it)->nextResponder());
        if (browser && browser->isShownInWindow()) {
            browser->close();
            return true;
        }
    }
    auto front = window->rootViewController();
    if (!front) return false;
    while (auto presented = front->presentedViewController()) front = presented;
    // Popping comes before dismissing: a presented stack that can still pop does so, and a later
    // call dismisses it.
    if (auto navigation = poppableNavigation(front)) {
        navigation->popViewControllerAnimated(true);
        return true;
    }
    // A front controller that nobody presented has nothing to return to.
    if (!front->presentingViewController()) return false;
    front->dismissViewControllerAnimated(true);
    return true;
}

void ScreenHost::presentScreen(const CGImage& bitmap, CGFloat scale)
{
    if (bitmap.width() <= 0 || bitmap.height() <= 0) return;
    present(UIImage::imageWithCGImage(std::make_shared<CGImage>(bitmap), scale));
}

void runScreenHost(ScreenHost& host, ScreenInput& input, double framesPerSecond)
{
    using Clock = std::chrono::steady_clock;
    auto& loop = RunLoop::main();
    // The handler holds a reference to host, so it is cleared before this function returns.
    loop.setWakeHandler([&host] { host.wake(); });
    // At 50 frames a second the interval is 0.02 s; a rate of zero or less removes the limit.
    const double frameInterval = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0;
    bool dirty = true;
    // An hour back makes the first frame due at once at ordinary rates.
    auto lastFrame = Clock::now() - std::chrono::hours(1);
    for (;;) {
        if (loop.runOnce(0)) dirty = true;
        double sinceFrame = std::chrono::duration<double>(Clock::now() - lastFrame).count();
        if (dirty && sinceFrame >= frameInterval) {
            // Layout must come before drawing, or the frame would show old positions.
            UIView::runLayoutPass();
            loop.runOnce(0);  // what the layout pass queued
            host.presentScreen(drawScreen(), UIScreen::mainScreen()->scale());
            lastFrame = Clock::now();
            sinceFrame = 0;
            // An animation in flight owes the next frame too.
            dirty = animationsInProgress();
        }
        // Sleep until the next frame may be drawn (when one is owed), the next timed entry, or a
        // wake; a second at most, so that a stopped loop is noticed.
        double wait = 1.0;
        // With an interval of 0.02 s and 0.005 s gone since the last frame, this waits 0.015 s.
        if (dirty) wait = std::max(0.0, frameInterval - sinceFrame);
        // An overdue entry would give a negative wait, so it is raised to zero.
        if (auto next = loop.nextFireTime()) wait = std::min(wait, std::max(0.0, *next - loop.now()));
        if (loop.hasQueuedTurns()) wait = 0;
        // Read before waiting, since the host delivers input during the wait.
        std::uint64_t events = input.eventCount();
        if (!host.waitForEvents(wait, input)) break;
        if (input.eventCount() != events) dirty = true;
    }
    loop.setWakeHandler({});
}

}  // namespace nw
