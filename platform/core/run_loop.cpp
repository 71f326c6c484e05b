/*
 * Serves two kinds of work: queued turns, run first in first out, and timed entries, kept in a map
 * ordered by fire time and then by id. Callers add work under mutex_ and notify wake_; the driving
 * calls (advance, runUntilIdle, runOnce) take one task out under the lock and run it after
 * releasing it, so a task may call back into the loop. Queued turns are drained before the next
 * timed entry is taken. timed_ and timedIndex_ describe the same entries and must change together.
 */
#include "platform/core/run_loop.hpp"

#include <algorithm>
#include <chrono>
#include <limits>
#include <future>
#include <stdexcept>

namespace nw {

RunLoop::RunLoop() : clock_(std::make_unique<SystemClock>()), mainThread_(std::this_thread::get_id()) {}

RunLoop& RunLoop::main()
{
    static RunLoop* loop = new RunLoop();  // never destroyed: worker threads may still post at exit
    return *loop;
}

double RunLoop::now() const
{
    std::lock_guard lock(mutex_);
    return clock_->now();
}

void RunLoop::useVirtualClock(double start)
{
    std::lock_guard lock(mutex_);
    auto clock = std::make_unique<VirtualClock>(start);
    // A plain view of the object that clock_ owns, taken before the move; both members must change
    // under one lock.
    virtualClock_ = clock.get();
    clock_ = std::move(clock);
}

void RunLoop::useSystemClock()
{
    std::lock_guard lock(mutex_);
    clock_ = std::make_unique<SystemClock>();
    virtualClock_ = nullptr;
}

bool RunLoop::usesVirtualClock() const
{
    std::lock_guard lock(mutex_);
    return virtualClock_ != nullptr;
}

void RunLoop::post(Task task)
{
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
        // Copied under the lock but called after its release, so the handler may itself call the
        // loop: mutex_ is not recursive.
        wake = wakeHandler_;
    }
    wake_.notify_all();
    if (wake) wake();
}

void RunLoop::performAndWait(const Task& task)
{
    if (isMainThread()) {
        task();
        return;
    }
    // Shared because Task is a std::function, which needs a copyable callable, while a promise can
    // only be moved.
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    post([task, done] {
        task();
        done->set_value();
    });
    finished.wait();
}

bool RunLoop::isMainThread() const
{
    std::lock_guard lock(mutex_);
    return std::this_thread::get_id() == mainThread_;
}

void RunLoop::bindToCurrentThread()
{
    std::lock_guard lock(mutex_);
    mainThread_ = std::this_thread::get_id();
}

RunLoop::EntryId RunLoop::schedule(double delay, Task task, RunLoopMode mode)
{
    std::unique_lock lock(mutex_);
    double fireTime = clock_->now() + (delay > 0 ? delay : 0);
    // scheduleAt locks the same mutex, so it has to be released first.
    lock.unlock();
    return scheduleAt(fireTime, std::move(task), mode);
}

RunLoop::EntryId RunLoop::scheduleAt(double fireTime, Task task, RunLoopMode mode)
{
    EntryId id;
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        // Ids grow by one, so entries with equal fire times sort in scheduling order.
        id = nextId_++;
        TimedKey key{fireTime, id};
        timed_.emplace(key, Entry{std::move(task), mode});
        timedIndex_.emplace(id, key);
        wake = wakeHandler_;
    }
    wake_.notify_all();
    if (wake) wake();
    return id;
}

bool RunLoop::cancel(EntryId id)
{
    std::lock_guard lock(mutex_);
    auto it = timedIndex_.find(id);
    if (it == timedIndex_.end()) return false;
    // The index holds the key into timed_, so it is read here before its own entry goes.
    timed_.erase(it->second);
    timedIndex_.erase(it);
    return true;
}

bool RunLoop::isPending(EntryId id) const
{
    std::lock_guard lock(mutex_);
    return timedIndex_.count(id) != 0;
}

void RunLoop::setTracking(bool tracking)
{
    {
        std::lock_guard lock(mutex_);
        tracking_ = tracking;
    }
    wake_.notify_all();
}

bool RunLoop::isTracking() const
{
    std::lock_guard lock(mutex_);
    return tracking_;
}

std::map<RunLoop::TimedKey, RunLoop::Entry>::iterator RunLoop::firstRunnableLocked(double limit)
{
    for (auto it = timed_.begin(); it != timed_.end(); ++it) {
        if (std::get<0>(it->first) > limit) break;
        // While tracking, a default-mode entry is passed over without ending the search, so a
        // later common-mode entry can run ahead of it.
        if (!tracking_ || it->second.mode == RunLoopMode::Common) return it;
    }
    return timed_.end();
}

bool RunLoop::runOneTurn()
{
    Task task;
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return false;
        task = std::move(queue_.front());
        queue_.pop_front();
    }
    task();
    return true;
}

bool RunLoop::runOneDueEntry(double limit, bool moveClock)
{
    Task task;
    {
        std::lock_guard lock(mutex_);
        auto it = firstRunnableLocked(limit);
        if (it == timed_.end()) return false;
        double fireTime = std::get<0>(it->first);
        // An overdue entry leaves the clock alone, so virtual time does not run backwards here.
        if (moveClock && virtualClock_ && fireTime > virtualClock_->now()) virtualClock_->set(fireTime);
        task = std::move(it->second.task);
        // Removed before the task runs: inside its own task the entry is no longer pending, and
        // cancelling it returns false.
        timedIndex_.erase(std::get<1>(it->first));
        timed_.erase(it);
    }
    task();
    return true;
}

void RunLoop::advance(double seconds)
{
    double target;
    {
        std::lock_guard lock(mutex_);
        if (!virtualClock_) throw std::logic_error("RunLoop::advance needs the virtual clock");
        target = virtualClock_->now() + (seconds > 0 ? seconds : 0);
    }
    for (;;) {
        while (runOneTurn()) {
        }
        // One entry per round, so turns it posts run before the next entry. From time 100,
        // advance(5) with entries at 102 and 104 sets the clock to 102, then 104, and finally to
        // the target 105.
        if (!runOneDueEntry(target, true)) break;
    }
    {
        std::lock_guard lock(mutex_);
        if (virtualClock_ && virtualClock_->now() < target) virtualClock_->set(target);
    }
    runUntilIdle();
}

void RunLoop::runUntilIdle()
{
    for (;;) {
        bool ran = false;
        while (runOneTurn()) ran = true;
        if (runOneDueEntry(now(), false)) ran = true;
        if (!ran) return;
    }
}

bool RunLoop::runOnce(double maxWait)
{
    bool ran = false;
    while (runOneTurn()) ran = true;
    while (runOneDueEntry(now(), false)) {
        ran = true;
        while (runOneTurn()) {
        }
    }
    if (ran || maxWait <= 0) return ran;

    std::unique_lock lock(mutex_);
    // Checked again under the lock that wait_for releases: a turn posted or a stop made since the
    // drain above is seen here instead of being slept through.
    if (stopped_ || !queue_.empty()) return ran;
    double wait = maxWait;
    auto next = firstRunnableLocked(std::numeric_limits<double>::infinity());
    // Sleeps no longer than until the next entry allowed in this mode: with maxWait 1.0 and an
    // entry due in 0.25 s, the wait is 0.25 s. An early wake-up does no harm, as run() just calls
    // again.
    if (next != timed_.end()) wait = std::min(wait, std::get<0>(next->first) - clock_->now());
    if (wait > 0 && !virtualClock_) {
        wake_.wait_for(lock, std::chrono::duration<double>(wait));
    }
    return ran;
}

void RunLoop::run()
{
    {
        std::lock_guard lock(mutex_);
        // Lets the loop run again after an earlier stop().
        stopped_ = false;
    }
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopped_) return;
        }
        runOnce(1.0);
    }
}

void RunLoop::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    wake_.notify_all();
}

std::size_t RunLoop::pendingCount() const
{
    std::lock_guard lock(mutex_);
    return queue_.size() + timed_.size();
}

bool RunLoop::hasQueuedTurns() const
{
    std::lock_guard lock(mutex_);
    return !queue_.empty();
}

std::optional<double> RunLoop::nextFireTime() const
{
    std::lock_guard lock(mutex_);
    for (const auto& [key, entry] : timed_) {
        if (!tracking_ || entry.mode == RunLoopMode::Common) return std::get<0>(key);
    }
    return std::nullopt;
}

void RunLoop::setWakeHandler(std::function<void()> handler)
{
    std::lock_guard lock(mutex_);
    wakeHandler_ = std::move(handler);
}

void RunLoop::reset()
{
    std::deque<Task> queue;
    std::map<TimedKey, Entry> timed;
    {
        std::lock_guard lock(mutex_);
        // nextId_ is not reset, so an id from before the reset cannot match a later entry.
        queue.swap(queue_);
        timed.swap(timed_);
        timedIndex_.clear();
        tracking_ = false;
        stopped_ = false;
    }
    // Tasks are destroyed outside the lock: their captures may schedule or cancel work.
}

}  // namespace nw
