/*
 * Reads the system's wall clock as fractional seconds since the Unix epoch.
 */
#include "platform/core/clock.hpp"

#include <chrono>

namespace nw {

double SystemClock::now() const
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace nw
