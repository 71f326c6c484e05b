#pragma once
// Timers and delayed performs on the main run loop.
//
// NSTimer: one-shot or repeating. A scheduled timer is held by the run loop (its pending entry; a
// paused one by itself) and holds its target until it is invalidated, as on the phone; a run loop
// reset releases the timers it held, with their targets. A repeating timer fires at t0 + k * interval and does
// not catch up fires it missed (for instance while a drag held a default-mode timer back).
// Setting the fire date to the distant future pauses it; to the past, it fires at the next turn.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/json.hpp"

#include "platform/core/date.hpp"
#include "platform/core/run_loop.hpp"

class NSTimer : public std::enable_shared_from_this<NSTimer> {
public:
    using Block = std::function<void(NSTimer&)>;

    // Scheduled in the default mode of the main loop.
    static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(double interval, std::shared_ptr<void> target,
                                                                   Block block, Json userInfo,
                                                                   bool repeats);
    // Made but not scheduled: add it with addToRunLoop().
    static std::shared_ptr<NSTimer> timerWithTimeInterval(double interval, std::shared_ptr<void> target,
                                                          Block block, Json userInfo, bool repeats);

    // `[[NSRunLoop mainRunLoop] addTimer:forMode:]`.
    void addToRunLoop(nw::RunLoopMode mode);
    void invalidate();
    bool isValid() const { return valid_; }
    // Fires now; a repeating timer keeps its schedule, a one-shot timer is invalidated.
    void fire();

    NSDate fireDate() const { return NSDate(fireTime_); }
    void setFireDate(NSDate date);
    double timeInterval() const { return interval_; }
    const Json& userInfo() const { return userInfo_; }
    bool repeats() const { return repeats_; }

private:
    NSTimer() = default;
    void arm();
    void onFire(double scheduledTime);

    double interval_ = 0;
    double fireTime_ = 0;
    bool repeats_ = false;
    bool valid_ = true;
    bool scheduled_ = false;
    nw::RunLoopMode mode_ = nw::RunLoopMode::Default;
    nw::RunLoop::EntryId entry_ = 0;
    std::shared_ptr<void> target_;
    // A paused timer has no entry in the run loop to hold it.
    std::shared_ptr<NSTimer> selfWhilePaused_;
    Block block_;
    Json userInfo_;
};

// `performSelector:withObject:afterDelay:` and its cancellation. Requests are keyed by the target's
// identity and the selector's name; the target is kept alive until the request runs or is
// cancelled. Delayed performs run in the default mode only.
namespace nw {

void performSelectorAfterDelay(const std::shared_ptr<void>& target, const std::string& selector, double delay,
                               std::function<void()> action);
// `cancelPreviousPerformRequestsWithTarget:`
void cancelPreviousPerformRequests(const void* target);
// `cancelPreviousPerformRequestsWithTarget:selector:object:`
void cancelPreviousPerformRequests(const void* target, const std::string& selector);

}  // namespace nw
