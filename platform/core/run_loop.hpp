#pragma once
// The main run loop: one FIFO queue of turns (what is dispatched to the main queue) and a set of
// timed entries (timers, delayed performs, dispatch_after), all served on the main thread.
//
// Time comes from a Clock. With the system clock, run() blocks and serves work as it falls due.
// With a virtual clock (tests), nothing happens until the test calls advance(seconds) or
// runUntilIdle(): advance fires everything due in the span in time order, ties in scheduling
// order, each at its own time, including what the fired work schedules within the span.
//
// Modes: the loop is in the default mode, or in the tracking mode while a scroll view is being
// dragged or decelerates. Timed entries scheduled for the default mode wait while tracking;
// entries for the common modes fire in both. The main queue is served in both.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <deque>

#include "platform/core/clock.hpp"

namespace nw {

enum class RunLoopMode { Default, Common };

class RunLoop {
public:
    using Task = std::function<void()>;
    using EntryId = std::uint64_t;

    // The one main loop. Its thread is the thread that first asked for it (see bindToCurrentThread).
    static RunLoop& main();

    // ---- time
    double now() const;
    // Tests: replace the clock by a virtual one starting at `start` (seconds since 1970).
    void useVirtualClock(double start);
    void useSystemClock();
    bool usesVirtualClock() const;

    // ---- the main queue (thread-safe)
    void post(Task task);
    // Runs `task` on the main thread and returns when it has run. Called on the main thread it runs
    // at once; from another thread it queues the task and waits, so main must be served meanwhile.
    void performAndWait(const Task& task);
    bool isMainThread() const;
    // Makes the calling thread the main thread (the app's entry and each test call this).
    void bindToCurrentThread();

    // ---- timed entries (thread-safe)
    EntryId schedule(double delay, Task task, RunLoopMode mode = RunLoopMode::Default);
    EntryId scheduleAt(double fireTime, Task task, RunLoopMode mode = RunLoopMode::Default);
    // Returns whether the entry was still pending.
    bool cancel(EntryId id);
    bool isPending(EntryId id) const;

    // ---- modes (main thread)
    void setTracking(bool tracking);
    bool isTracking() const;

    // ---- driving the loop (main thread)
    // Virtual clock only: moves time forward by `seconds`, firing everything due on the way.
    void advance(double seconds);
    // Runs queued turns and timed entries already due, and whatever they queue, until none is left.
    void runUntilIdle();
    // System clock: serves the loop until stop() is called (from any thread or from a task).
    void run();
    // Serves what is due, then waits at most `maxWait` seconds for more work; returns whether
    // anything ran.
    bool runOnce(double maxWait);
    void stop();

    // Number of queued turns plus pending timed entries.
    std::size_t pendingCount() const;
    // Whether a turn is queued on the main queue.
    bool hasQueuedTurns() const;
    // When the next timed entry that may run in the current mode falls due; none when there is none.
    std::optional<double> nextFireTime() const;
    // Called, on the posting thread, whenever a turn is queued or an entry scheduled: a host that
    // waits for its own events (a window) wakes the main thread with it. Empty: none.
    void setWakeHandler(std::function<void()> handler);
    // Tests: drops every queued turn and timed entry, leaves tracking, keeps the clock.
    void reset();

private:
    RunLoop();

    struct Entry {
        Task task;
        RunLoopMode mode;
    };
    // Key: (fire time, scheduling sequence).
    using TimedKey = std::tuple<double, EntryId>;

    bool runOneTurn();                        // pops and runs one queued turn
    bool runOneDueEntry(double limit, bool moveClock);
    std::map<TimedKey, Entry>::iterator firstRunnableLocked(double limit);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::unique_ptr<Clock> clock_;
    VirtualClock* virtualClock_ = nullptr;
    std::deque<Task> queue_;
    std::map<TimedKey, Entry> timed_;
    std::map<EntryId, TimedKey> timedIndex_;
    EntryId nextId_ = 1;
    bool tracking_ = false;
    bool stopped_ = false;
    std::thread::id mainThread_;
    std::function<void()> wakeHandler_;
};

}  // namespace nw
