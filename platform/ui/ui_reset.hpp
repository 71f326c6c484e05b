#pragma once
// Puts the process-wide interface state back to a fresh start: the default screen profile, a new
// application object, no windows, no first responder, no pending layout, no touch history, no
// alerts on screen, the default tint. Tests call it between cases.
namespace nw {

void resetUserInterface();

}  // namespace nw
