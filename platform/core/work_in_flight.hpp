#pragma once
// Work on a thread of its own that the main loop will hear from (a task between two of its steps,
// which posts its next step to main): while it is counted, a headless run's "idle" keeps serving
// the main loop instead of calling it settled. A task that waits for the main loop to answer it
// stops being counted while it waits.
namespace nw {

void beginWorkInFlight();
void endWorkInFlight();
int workInFlight();

}  // namespace nw
