/*
 * Puts timers and delayed performs on the main run loop as entries that own what they will run.
 * For a timer, arm() replaces the pending entry, and onFire() works out the following fire time,
 * runs the block, then arms again or invalidates. Delayed performs also add a row to a
 * mutex-guarded table keyed by the target's address, through which a later cancel finds their loop
 * entries; the row goes when the request starts or is cancelled.
 */
#include "platform/core/timer.hpp"

#include <cmath>
#include <map>
#include <mutex>
#include <utility>

std::shared_ptr<NSTimer> NSTimer::timerWithTimeInterval(double interval, std::shared_ptr<void> target, Block block,
                                                        Json userInfo, bool repeats)
{
    std::shared_ptr<NSTimer> timer(new NSTimer());
    // The phone takes anything below 0.1 ms as 0.1 ms for a repeating timer; it keeps a
    // zero-interval repeating timer from spinning the loop.
    timer->interval_ = (repeats && interval < 0.0001) ? 0.0001 : std::max(interval, 0.0);
    timer->repeats_ = repeats;
    timer->target_ = std::move(target);
    timer->block_ = std::move(block);
    timer->userInfo_ = std::move(userInfo);
    // The time counts from here, not from addToRunLoop(). Made at 100 with interval 2 and added at
    // 105, a timer is due at 102 and so goes in for 105; if it repeats, the next fire is 106,
    // still on its grid.
    timer->fireTime_ = nw::RunLoop::main().now() + timer->interval_;
    return timer;
}

std::shared_ptr<NSTimer> NSTimer::scheduledTimerWithTimeInterval(double interval, std::shared_ptr<void> target,
                                                                 Block block, Json userInfo, bool repeats)
{
    auto timer = timerWithTimeInterval(interval, std::move(target), std::move(block), std::move(userInfo), repeats);
    timer->addToRunLoop(nw::RunLoopMode::Default);
    return timer;
}

void NSTimer::addToRunLoop(nw::RunLoopMode mode)
{
    if (!valid_ || scheduled_) return;
    mode_ = mode;
    scheduled_ = true;
    arm();
}

void NSTimer::arm()
{
    // The pending entry holds the timer (the run loop owns what it will fire); the entry it
    // replaces may have been the only other holder.
    auto self = shared_from_this();
    auto& loop = nw::RunLoop::main();
    if (entry_) loop.cancel(entry_);
    entry_ = 0;
    auto wasPaused = std::move(selfWhilePaused_);
    if (!valid_ || !scheduled_) return;
    if (fireTime_ >= NSDate::distantFuture().timeIntervalSince1970()) {
        selfWhilePaused_ = self;
        return;
    }
    // The entry starts no earlier than now, but the task gets the unclamped time, so the grid
    // stays tied to the date that was set.
    double scheduled = fireTime_;
    entry_ = loop.scheduleAt(
        std::max(scheduled, loop.now()), [self, scheduled] { self->onFire(scheduled); }, mode_);
}

void NSTimer::onFire(double scheduledTime)
{
    entry_ = 0;
    if (!valid_) return;
    auto keepAlive = shared_from_this();
    if (repeats_) {
        // Next fire on the grid t0 + k * interval, skipping fires already missed.
        double now = nw::RunLoop::main().now();
        // With a fire due at 10, interval 1 and now 12.5, next starts at 11 and the ceil of 1.5
        // adds 2, giving 13. The 1e-9 pushes an exact hit onward: at now 13, the ceil of just over
        // 2 is 3, giving 14.
        double next = scheduledTime + interval_;
        if (next <= now) next += std::ceil((now - next) / interval_ + 1e-9) * interval_;
        if (next <= now) next += interval_;
        // Stored before the block runs, so that a setFireDate() inside the block is not
        // overwritten afterwards.
        fireTime_ = next;
    }
    if (block_) block_(*this);
    if (!repeats_) {
        invalidate();
    } else if (valid_ && !entry_) {
        arm();
    }
}

void NSTimer::fire()
{
    if (!valid_) return;
    auto keepAlive = shared_from_this();
    if (block_) block_(*this);
    // Invalidating also cancels the pending entry, so a one-shot timer fired by hand does not run
    // again at its due time.
    if (!repeats_) invalidate();
}

void NSTimer::setFireDate(NSDate date)
{
    fireTime_ = date.timeIntervalSince1970();
    arm();
}

void NSTimer::invalidate()
{
    if (!valid_) return;
    // Cleared first, so a nested call made while the holders are being released returns at once.
    valid_ = false;
    // Releasing the entry, the target and the block may destroy their owners (which may hold this
    // timer): they go when this call ends.
    auto self = shared_from_this();
    auto target = std::move(target_);
    auto block = std::move(block_);
    auto wasPaused = std::move(selfWhilePaused_);
    if (entry_) nw::RunLoop::main().cancel(entry_);
    entry_ = 0;
    scheduled_ = false;
}

namespace nw {

namespace {

struct PerformRequest {
    const void* target;
    std::string selector;
    RunLoop::EntryId entry;
};

std::mutex performMutex;
std::multimap<const void*, PerformRequest>& performRequests()
{
    static std::multimap<const void*, PerformRequest> requests;
    return requests;
}

void forget(const void* target, RunLoop::EntryId entry)
{
    std::lock_guard lock(performMutex);
    auto [begin, end] = performRequests().equal_range(target);
    for (auto it = begin; it != end; ++it) {
        if (it->second.entry == entry) {
            performRequests().erase(it);
            return;
        }
    }
}

template <class Match>
void cancelMatching(const void* target, Match match)
{
    std::vector<RunLoop::EntryId> entries;
    {
        std::lock_guard lock(performMutex);
        auto [begin, end] = performRequests().equal_range(target);
        for (auto it = begin; it != end;) {
            if (match(it->second)) {
                entries.push_back(it->second.entry);
                it = performRequests().erase(it);
            } else {
                ++it;
            }
        }
    }
    // Cancelling destroys the pending task and so may release the target: outside the lock.
    for (auto entry : entries) RunLoop::main().cancel(entry);
}

}  // namespace

void performSelectorAfterDelay(const std::shared_ptr<void>& target, const std::string& selector, double delay,
                               std::function<void()> action)
{
    const void* key = target.get();
    // The id is known only once schedule() has taken the task, so the task reads it through this
    // shared cell.
    auto id = std::make_shared<RunLoop::EntryId>(0);
    std::lock_guard lock(performMutex);
    *id = RunLoop::main().schedule(
        delay,
        [target, key, id, action = std::move(action)] {
            // The row goes before the action runs, so an action that cancels or renews requests
            // for its own target does not touch the one in progress.
            forget(key, *id);
            action();
        },
        RunLoopMode::Default);
    performRequests().emplace(key, PerformRequest{key, selector, *id});
}

void cancelPreviousPerformRequests(const void* target)
{
    cancelMatching(target, [](const PerformRequest&) { return true; });
}

void cancelPreviousPerformRequests(const void* target, const std::string& selector)
{
    cancelMatching(target, [&](const PerformRequest& r) { return r.selector == selector; });
}

}  // namespace nw
