/*
 * Turns a finger's down, moves and end at screen points into the touch phases that gesture
 * recognisers and responders hear. Going down fixes the hit view, the responder and the list of
 * recognisers in the session, and later phases go to those same receivers wherever the finger
 * travels. In each phase the recognisers come first; the responder then gets the phase itself, or
 * a cancellation once a recogniser that cancels touches has won. The tap history is shared across
 * the process, so a touch's tapCount depends on the lift before it.
 */
#include "platform/ui/touch.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/run_loop.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/window.hpp"

namespace nw {
namespace {

// What the last lift left for the next touch-down to compare with. endTime starts far in the past,
// so the first touch counts as a single tap.
struct TapHistory {
    double endTime = -1e9;
    CGPoint point{};
    int count = 0;
};

TapHistory& history()
{
    static auto* h = new TapHistory;  // lives as long as the process
    return *h;
}

// Undoes the window's place on the screen, then adds its bounds origin. For a window at (0, 20)
// with bounds at the origin, the screen point (50, 60) becomes (50, 40).
CGPoint toWindow(const std::shared_ptr<UIWindow>& window, CGPoint screen)
{
    CGRect f = window->frame();
    CGRect b = window->bounds();
    return {screen.x - f.origin.x + b.origin.x, screen.y - f.origin.y + b.origin.y};
}

bool inStatusBar(CGPoint screen)
{
    auto app = UIApplication::sharedApplication();
    return CGRectContainsPoint(app->statusBarFrame(), screen);
}

}  // namespace

// What touch-down decided. The strong references keep the receivers alive even when a handler
// takes them off the screen in the middle of the touch.
struct Finger::Session {
    std::shared_ptr<UIView> view;             // the hit view
    std::shared_ptr<UIResponder> responder;   // who gets the view's phases (view, or the application)
    std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers;
    std::shared_ptr<UIEvent> event = std::make_shared<UIEvent>();
    // Set once the responder has been sent a cancellation, or at the start when there is no
    // responder; later phases then pass it by.
    bool viewCancelled = false;
    bool done = false;
};

std::shared_ptr<UIView> hitTestScreen(CGPoint screen)
{
    auto windows = UIWindow::windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        // The list runs back to front, hence the reverse walk. A window at the status bar's level
        // or above skips this test and can take a point inside the band.
        if ((*it)->windowLevel < UIWindowLevelStatusBar && inStatusBar(screen)) return nullptr;
        if (auto hit = (*it)->hitTest(toWindow(*it, screen), nullptr)) return hit;
    }
    return nullptr;
}

Finger::Finger(CGPoint screen) : session_(std::make_unique<Session>()), touch_(std::make_shared<UITouch>())
{
    double now = RunLoop::main().now();
    auto& h = history();
    // After a lift at 1.0 s at (100, 100), a touch at 1.3 s at (112, 116) is 0.3 s and 20 points
    // away, so it still counts as a repeat.
    bool repeat = now - h.endTime <= kMultiTapInterval && std::hypot(screen.x - h.point.x, screen.y - h.point.y) <= 20;
    h.count = repeat ? h.count + 1 : 1;
    touch_->tapCount = h.count;
    touch_->timestamp = now;
    touch_->phase = UITouchPhaseBegan;

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIView> hit;
    bool statusBar = false;
    auto windows = UIWindow::windows();
    for (auto it = windows.rbegin(); it != windows.rend() && !hit; ++it) {
        if ((*it)->windowLevel < UIWindowLevelStatusBar && inStatusBar(screen)) {
            statusBar = true;
            break;
        }
        if ((hit = (*it)->hitTest(toWindow(*it, screen), session_->event))) window = *it;
    }
    // The touch is filled in before the recognisers' delegates are asked, since shouldReceiveTouch
    // is given it. With no window the location stays in screen coordinates.
    touch_->windowLocation = touch_->previousWindowLocation = window ? toWindow(window, screen) : screen;
    touch_->hitView = hit;
    touch_->hitWindow = window;
    session_->event->timestamp = now;
    session_->event->allTouches = {touch_};

    if (statusBar) {
        // The application hears the phases, but hitView() stays null and no recognisers are
        // gathered.
        session_->responder = UIApplication::sharedApplication();
    } else if (hit) {
        session_->view = hit;
        session_->responder = hit;
        auto control = std::dynamic_pointer_cast<UIControl>(hit);
        // An enabled control keeps taps for itself: tap recognisers on its ancestors are left out,
        // while its own, and other kinds further up, can still take part.
        bool controlWins = control && control->enabled();
        // Walks from the hit view outwards, so the list runs nearest first; settleCompetition and
        // lift depend on that order.
        for (auto v = hit; v; v = v->superview()) {
            for (auto& r : v->gestureRecognizers()) {
                if (!r->enabled() || r->isWaiting()) continue;
                if (controlWins && v != hit && std::dynamic_pointer_cast<UITapGestureRecognizer>(r)) continue;
                if (auto d = r->delegate.lock(); d && !d->shouldReceiveTouch(*r, *touch_)) continue;
                session_->recognizers.push_back(r);
            }
        }
    }
    for (auto& r : session_->recognizers) touch_->gestureRecognizers.push_back(r);

    UITouchSet touches{touch_};
    for (auto& r : session_->recognizers) r->touchesBegan(touches, session_->event);
    auto recognised = [&] {
        return std::any_of(session_->recognizers.begin(), session_->recognizers.end(), [](const auto& r) {
            return r->cancelsTouchesInView &&
                   (r->state() == UIGestureRecognizerStateBegan || r->state() == UIGestureRecognizerStateEnded ||
                    r->state() == UIGestureRecognizerStateChanged);
        });
    };
    if (session_->responder && !recognised()) session_->responder->touchesBegan(touches, session_->event);
    else session_->viewCancelled = session_->responder == nullptr;
}

Finger::~Finger()
{
    // A finger that goes out of scope still ends its touch as a lift, so handlers may run from
    // this destructor.
    if (!session_->done) lift();
}

std::shared_ptr<UIView> Finger::hitView() const { return session_->view; }

namespace {

// After a recogniser wins, the others of the touch fail unless one of the two allows both.
void settleCompetition(std::vector<std::shared_ptr<UIGestureRecognizer>>& recognizers)
{
    // The first recogniser in the list that has recognised wins. Only those still Possible are
    // failed; one that has already recognised stays as it is.
    for (auto& winner : recognizers) {
        auto s = winner->state();
        if (s != UIGestureRecognizerStateBegan && s != UIGestureRecognizerStateChanged && s != UIGestureRecognizerStateEnded)
            continue;
        for (auto& other : recognizers) {
            if (other == winner || other->state() != UIGestureRecognizerStatePossible || other->isWaiting()) continue;
            auto allow = [&](UIGestureRecognizer& a, UIGestureRecognizer& b) {
                auto d = a.delegate.lock();
                return d && d->shouldRecognizeSimultaneouslyWithGestureRecognizer(a, b);
            };
            if (allow(*winner, *other) || allow(*other, *winner)) continue;
            other->touchesCancelled({}, nullptr);
        }
        return;
    }
}

}  // namespace

void Finger::moveTo(CGPoint screen, double seconds, int steps)
{
    if (session_->done) return;
    // At least one step, which also keeps the divisions below from dividing by zero.
    steps = std::max(steps, 1);
    auto window = touch_->window();
    CGPoint target = window ? toWindow(window, screen) : screen;
    CGPoint from = touch_->windowLocation;
    for (int i = 1; i <= steps; ++i) {
        // The clock goes forward before the location changes, so a timer that fires in between
        // still sees the finger at the previous step.
        if (seconds > 0) RunLoop::main().advance(seconds / steps);
        touch_->previousWindowLocation = touch_->windowLocation;
        // Worked out from the starting point rather than the previous step, so rounding does not
        // add up. From x = 0 to 100 in 5 steps the moves report 20, 40, 60, 80 and 100.
        touch_->windowLocation = {from.x + (target.x - from.x) * i / steps, from.y + (target.y - from.y) * i / steps};
        touch_->timestamp = RunLoop::main().now();
        touch_->phase = UITouchPhaseMoved;
        UITouchSet touches{touch_};
        // A recogniser that began between events (a long press on its timer) wins before the
        // others hear this move.
        settleCompetition(session_->recognizers);
        for (auto& r : session_->recognizers)
            if (!r->isWaiting()) r->touchesMoved(touches, session_->event);
        // Settled again for a recogniser that began on this very move.
        settleCompetition(session_->recognizers);
        bool cancel = std::any_of(session_->recognizers.begin(), session_->recognizers.end(), [](const auto& r) {
            auto s = r->state();
            return r->cancelsTouchesInView && (s == UIGestureRecognizerStateBegan || s == UIGestureRecognizerStateChanged ||
                                               s == UIGestureRecognizerStateEnded);
        });
        // Recognisers go on hearing moves after the view was cancelled; the responder does not.
        if (!session_->responder || session_->viewCancelled) continue;
        if (cancel) {
            session_->viewCancelled = true;
            session_->responder->touchesCancelled(touches, session_->event);
        } else {
            session_->responder->touchesMoved(touches, session_->event);
        }
    }
}

void Finger::lift()
{
    if (session_->done) return;
    // Set before any handler runs, so a handler that calls lift or cancel on this finger finds it
    // already ended.
    session_->done = true;
    touch_->phase = UITouchPhaseEnded;
    touch_->timestamp = RunLoop::main().now();
    UITouchSet touches{touch_};
    // Nearest the hit view first: once one recognises, the others of the touch fail before they
    // hear the end (a tap on a subview's recogniser does not also fire its ancestor's).
    for (auto& r : session_->recognizers) {
        if (!r->isWaiting()) r->touchesEnded(touches, session_->event);
        settleCompetition(session_->recognizers);
    }
    bool cancel = std::any_of(session_->recognizers.begin(), session_->recognizers.end(), [](const auto& r) {
        return r->cancelsTouchesInView && r->state() == UIGestureRecognizerStateEnded;
    });
    if (session_->responder && !session_->viewCancelled) {
        if (cancel) session_->responder->touchesCancelled(touches, session_->event);
        else session_->responder->touchesEnded(touches, session_->event);
    }
    // Resets come last because the choice between touchesEnded and touchesCancelled above reads
    // these states. A recogniser still Possible is left alone.
    for (auto& r : session_->recognizers) {
        auto s = r->state();
        if (s == UIGestureRecognizerStateEnded || s == UIGestureRecognizerStateCancelled || s == UIGestureRecognizerStateFailed)
            r->reset();
    }
    auto& h = history();
    h.endTime = touch_->timestamp;
    if (auto window = touch_->window()) {
        CGRect f = window->frame();
        h.point = {touch_->windowLocation.x + f.origin.x, touch_->windowLocation.y + f.origin.y};
    } else {
        h.point = touch_->windowLocation;
    }
}

// Unlike lift, this resets each recogniser whatever its state, and leaves the end time and point
// in the tap history as they were.
void Finger::cancel()
{
    if (session_->done) return;
    session_->done = true;
    touch_->phase = UITouchPhaseCancelled;
    UITouchSet touches{touch_};
    for (auto& r : session_->recognizers) {
        r->touchesCancelled(touches, session_->event);
        r->reset();
    }
    if (session_->responder && !session_->viewCancelled) session_->responder->touchesCancelled(touches, session_->event);
}

// The returned pointer keeps the hit view alive even when the tap's action removes it from its
// tree.
std::shared_ptr<UIView> tapAt(CGPoint screenPoint)
{
    Finger finger(screenPoint);
    auto hit = finger.hitView();
    finger.lift();
    return hit;
}

std::shared_ptr<UIView> tapView(const std::shared_ptr<UIView>& view)
{
    CGRect b = view->bounds();
    // A null target gives root coordinates, and the shift below reverses toWindow. The tap lands
    // on whatever is in front there, so the result may be a subview or a covering view instead of
    // the one passed in.
    CGPoint inWindow = view->convertPointToView({CGRectGetMidX(b), CGRectGetMidY(b)}, nullptr);
    CGPoint screen = inWindow;
    if (auto window = view->window()) {
        CGRect f = window->frame();
        screen = {inWindow.x + f.origin.x - window->bounds().origin.x, inWindow.y + f.origin.y - window->bounds().origin.y};
    }
    return tapAt(screen);
}

// The lift follows the last move at the same clock time. With the defaults the moves come 0.2 / 5
// = 0.04 seconds apart.
void drag(CGPoint from, CGPoint to, double seconds, int steps)
{
    Finger finger(from);
    finger.moveTo(to, seconds, steps);
    finger.lift();
}

void shakeDevice()
{
    std::shared_ptr<UIResponder> target = UIResponder::currentFirstResponder();
    if (!target) target = UIWindow::keyWindow();
    if (!target) return;
    auto event = std::make_shared<UIEvent>();
    event->type = UIEventTypeMotion;
    event->subtype = UIEventSubtypeMotionShake;
    event->timestamp = RunLoop::main().now();
    target->motionBegan(UIEventSubtypeMotionShake, event);
    target->motionEnded(UIEventSubtypeMotionShake, event);
}

void resetTouches() { history() = TapHistory{}; }

}  // namespace nw
