/*
 * Keeps one process-wide atomic count, so that several threads can change and read it.
 */
#include "platform/core/work_in_flight.hpp"

#include <atomic>

namespace nw {

namespace {
std::atomic<int> workInFlightCount{0};
}

void beginWorkInFlight() { ++workInFlightCount; }
void endWorkInFlight() { --workInFlightCount; }
int workInFlight() { return workInFlightCount.load(); }

}  // namespace nw
