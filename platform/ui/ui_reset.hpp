#pragma once
// The process-wide interface state: put back to a fresh start between tests, and ended in order at
// the end of a run.
//
// The platform's own interface state (animations and transactions, layout, gestures, touches, the
// keyboard, windows, alerts, the first responder, the screen) lives as long as the process: a view
// or a controller may touch it from its destructor whenever it goes, also during the process's own
// teardown. What holds screens and views is released by endUserInterface, before the process ends.
namespace nw {

// The default screen profile, a new application object, no windows, no first responder, no
// pending layout, no touch history, no alerts on screen, the default tint. Tests call it between
// cases.
void resetUserInterface();

// Ends the interface at the end of a run, after the application was told it terminates: the
// windows with their screens and views, the application's delegate, what is presented or on its
// way, alerts, toasts, the keyboard's first responder, and the main run loop's pending work (whose
// blocks hold screens and views) are released now, while everything their destructors may touch
// is there. Nothing of the app's interface is left for the process's teardown.
void endUserInterface();

}  // namespace nw
