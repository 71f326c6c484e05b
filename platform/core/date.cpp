/*
 * Takes "now" from the main run loop's clock, so intervals from now follow it too.
 */
#include "platform/core/date.hpp"

#include "platform/core/run_loop.hpp"

NSDate NSDate::date() { return NSDate(nw::RunLoop::main().now()); }

NSDate NSDate::dateWithTimeIntervalSinceNow(double s) { return date().dateByAddingTimeInterval(s); }

double NSDate::timeIntervalSinceNow() const { return seconds_ - date().seconds_; }
