/*
 * Checks the main run loop, and the timers, dispatch queues and delayed performs built on it,
 * against a clock the test moves by hand. Work waits either as a queued turn or as an entry with a
 * due time. Moving the clock with advance fires due entries in time order, and pump serves what is
 * ready without moving it. While tracking is on, as during a drag, default-mode entries are held
 * back and common-mode ones and the main queue go on. A few tests use real threads and serve the
 * loop themselves until a flag is set.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/date.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/timer.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class RunLoopTest : public PlatformTest {
protected:
    std::vector<std::string> log;
    // Seconds since the test's starting time, so the expected values below read as plain offsets.
    double elapsed() const { return RunLoop::main().now() - kTestEpoch; }
    std::function<void()> note(std::string what)
    {
        // The time is read when the callback runs, not when it is made. to_string writes six
        // decimals and the first four characters are kept, so 1.5 is logged as 1.50; from ten
        // seconds on one decimal would be lost.
        return [this, what] { log.push_back(what + "@" + std::to_string(elapsed()).substr(0, 4)); };
    }
};

TEST_F(RunLoopTest, AdvanceFiresInTimeOrderWithTiesInSchedulingOrder)
{
    loop().schedule(2.0, note("b"));
    loop().schedule(1.0, note("a1"));
    loop().schedule(1.0, note("a2"));
    loop().schedule(5.0, note("late"));
    advance(3.0);
    // The clock stands at each entry's own due time while that entry runs, not at the end of the
    // span.
    EXPECT_EQ(log, (std::vector<std::string>{"a1@1.00", "a2@1.00", "b@2.00"}));
    EXPECT_DOUBLE_EQ(elapsed(), 3.0);
    advance(2.0);
    EXPECT_EQ(log.back(), "late@5.00");
}

TEST_F(RunLoopTest, WorkScheduledByFiredWorkWithinTheSpanFiresAtItsOwnTime)
{
    loop().schedule(1.0, [this] {
        // The second pair of parentheses runs the note at once; the two lines below hand theirs to
        // the loop.
        note("outer")();
        loop().schedule(0.5, note("nested"));
        loop().post(note("turn"));
    });
    advance(2.0);
    // The posted turn runs before the clock moves on, and the nested entry is due at 1.0 + 0.5,
    // still inside the span of 2.0.
    EXPECT_EQ(log, (std::vector<std::string>{"outer@1.00", "turn@1.00", "nested@1.50"}));
}

TEST_F(RunLoopTest, MainQueueIsFifoAndRunsOnlyWhenServed)
{
    dispatch_async(dispatch_get_main_queue(), note("1"));
    dispatch_async(dispatch_get_main_queue(), [this] {
        note("2")();
        dispatch_async(dispatch_get_main_queue(), note("4"));
    });
    dispatch_async(dispatch_get_main_queue(), note("3"));
    EXPECT_TRUE(log.empty());
    // One pump also serves the block queued by the second one. It comes after 3, which was already
    // waiting.
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"1@0.00", "2@0.00", "3@0.00", "4@0.00"}));
}

TEST_F(RunLoopTest, CancelledEntryNeverFires)
{
    auto id = loop().schedule(1.0, note("x"));
    EXPECT_TRUE(loop().cancel(id));
    // The return value tells whether an entry was still there to cancel.
    EXPECT_FALSE(loop().cancel(id));
    advance(2.0);
    EXPECT_TRUE(log.empty());
}

TEST_F(RunLoopTest, DefaultModeWaitsWhileTrackingCommonModeAndMainQueueDoNot)
{
    loop().schedule(1.0, note("default"), RunLoopMode::Default);
    loop().schedule(1.0, note("common"), RunLoopMode::Common);
    // This has to fire during tracking like other main queue work, even though it carries a delay.
    dispatch_after(1.5, dispatch_get_main_queue(), note("after"));
    loop().setTracking(true);
    advance(2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"common@1.00", "after@1.50"}));
    loop().setTracking(false);
    pump();
    // The entry was due at 1.00 but ran when tracking ended, so it logs the later time.
    EXPECT_EQ(log.back(), "default@2.00");
}

TEST_F(RunLoopTest, NextFireTimeIsTheEarliestEntryThatMayRunInTheMode)
{
    EXPECT_FALSE(loop().nextFireTime());
    loop().schedule(1.0, note("default"), RunLoopMode::Default);
    loop().schedule(2.0, note("common"), RunLoopMode::Common);
    EXPECT_DOUBLE_EQ(*loop().nextFireTime(), kTestEpoch + 1.0);
    loop().setTracking(true);
    // The entry due at 1.0 may not run now, so reporting it would wake the loop for nothing.
    EXPECT_DOUBLE_EQ(*loop().nextFireTime(), kTestEpoch + 2.0);
    loop().setTracking(false);
    // Two timed entries are pending at this point, and they do not count as queued turns.
    EXPECT_FALSE(loop().hasQueuedTurns());
    loop().post(note("turn"));
    EXPECT_TRUE(loop().hasQueuedTurns());
}

TEST_F(RunLoopTest, WakeHandlerHearsPostsAndSchedulesFromAnyThread)
{
    std::atomic<int> wakes{0};
    loop().setWakeHandler([&] { ++wakes; });
    std::thread worker([&] { loop().post([] {}); });
    worker.join();
    loop().schedule(1.0, [] {});
    // One wake comes from the worker's post and one from the schedule on this thread.
    EXPECT_EQ(wakes.load(), 2);
    // An empty handler turns the wakes off. The old one refers to a local counter, so it must not
    // outlast this test.
    loop().setWakeHandler({});
    loop().post([] {});
    EXPECT_EQ(wakes.load(), 2);
}

TEST_F(RunLoopTest, PerformAndWaitOnMainRunsAtOnce)
{
    bool ran = false;
    // The caller is the main thread, so the block has to run in place: waiting for a later turn
    // would block the thread that serves it.
    loop().performAndWait([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(RunLoopTest, WorkerWaitingForMainCompletesWhileMainIsServed)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        // The worker is held here until the main thread has run the block, so the loop must be
        // served before the join, or the two would wait for each other.
        loop().performAndWait([&] { log.push_back("on main"); });
        done = true;
    });
    while (!done) loop().runOnce(0);
    worker.join();
    EXPECT_EQ(log, std::vector<std::string>{"on main"});
}

TEST_F(RunLoopTest, RepeatingTimerKeepsItsGridAndRetainsItsTarget)
{
    auto target = std::make_shared<int>(7);
    std::weak_ptr<int> weakTarget = target;
    std::vector<double> fires;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(
        1.0, target, [&](NSTimer&) { fires.push_back(elapsed()); }, Json(), true);
    // With the test's own reference gone, the timer is what keeps the target alive.
    target.reset();
    EXPECT_FALSE(weakTarget.expired());
    advance(3.5);
    EXPECT_EQ(fires, (std::vector<double>{1, 2, 3}));
    timer->invalidate();
    // Invalidating drops the target at once, even though the test still holds the timer.
    EXPECT_TRUE(weakTarget.expired());
    advance(3.0);
    EXPECT_EQ(fires.size(), 3u);
}

TEST_F(RunLoopTest, TheRunLoopOwnsItsTimersAndAResetReleasesThemWithTheirTargets)
{
    // Guards the ownership: a scheduled timer that nobody else holds still fires (the run loop
    // holds it), and a reset of the loop frees a pending timer, a paused one aside, with its target
    // and block (a timer holding itself would keep a screen alive for ever).
    auto target = std::make_shared<int>(1);
    std::weak_ptr<int> weakTarget = target;
    std::weak_ptr<NSTimer> weakTimer;
    int fires = 0;
    {
        auto timer = NSTimer::scheduledTimerWithTimeInterval(1.0, target, [&](NSTimer&) { ++fires; }, Json(), true);
        weakTimer = timer;
    }
    // From here on neither the timer nor its target has an owner in the test.
    target.reset();
    advance(2.5);
    EXPECT_EQ(fires, 2);
    // ASSERT is used because the expiry checks after the reset would prove nothing if the timer
    // were gone already.
    ASSERT_FALSE(weakTimer.expired());
    loop().reset();
    EXPECT_TRUE(weakTimer.expired());
    EXPECT_TRUE(weakTarget.expired());

    // A one-shot timer goes once it has fired.
    {
        auto once = NSTimer::scheduledTimerWithTimeInterval(1.0, nullptr, [&](NSTimer&) { ++fires; }, Json(), false);
        weakTimer = once;
    }
    advance(1.0);
    EXPECT_EQ(fires, 3);
    EXPECT_TRUE(weakTimer.expired());
}

TEST_F(RunLoopTest, DefaultTimerHeldByDragFiresOnceThenReturnsToItsGrid)
{
    std::vector<double> fires;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(
        1.0, nullptr, [&](NSTimer&) { fires.push_back(elapsed()); }, Json(), true);
    loop().setTracking(true);
    advance(3.5);
    EXPECT_TRUE(fires.empty());
    loop().setTracking(false);
    pump();
    advance(1.0);
    // The fires missed at 1, 2 and 3 become a single late one at 3.5. The next comes at 4.0, not
    // 4.5, since the grid is counted from the start and not from the late fire.
    EXPECT_EQ(fires, (std::vector<double>{3.5, 4.0}));
    timer->invalidate();
}

TEST_F(RunLoopTest, CommonModeTimerFiresDuringDrag)
{
    int count = 0;
    auto timer = NSTimer::timerWithTimeInterval(1.0, nullptr, [&](NSTimer&) { ++count; }, Json(), true);
    // A timer made this way is not on the loop yet, which leaves the mode to be chosen here.
    timer->addToRunLoop(RunLoopMode::Common);
    loop().setTracking(true);
    advance(3.0);
    EXPECT_EQ(count, 3);
    timer->invalidate();
}

TEST_F(RunLoopTest, InvalidateInsideOwnCallbackIsSafe)
{
    int count = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(
        1.0, nullptr,
        [&](NSTimer& t) {
            if (++count == 2) t.invalidate();
        },
        Json(), true);
    timer.reset();  // only the run loop holds it now
    advance(5.0);
    EXPECT_EQ(count, 2);
    // Nothing may be put back for the third fire after the callback has ended its own timer.
    EXPECT_EQ(loop().pendingCount(), 0u);
}

TEST_F(RunLoopTest, FireDatePausesAndResumesATimer)
{
    int count = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1.0, nullptr, [&](NSTimer&) { ++count; }, Json(), true);
    // A far-off fire date pauses the timer without invalidating it, so the same object can be
    // resumed.
    timer->setFireDate(NSDate::distantFuture());
    advance(5.0);
    EXPECT_EQ(count, 0);
    timer->setFireDate(NSDate::distantPast());
    // A date in the past makes the timer due now, so it fires without moving the clock. The next
    // fire is one interval later.
    pump();
    EXPECT_EQ(count, 1);
    advance(1.0);
    EXPECT_EQ(count, 2);
    timer->invalidate();
}

TEST_F(RunLoopTest, RestartCountsAFullIntervalFromTheRestart)
{
    int count = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(3.0, nullptr, [&](NSTimer&) { ++count; }, Json(), true);
    advance(2.0);
    timer->invalidate();
    timer = NSTimer::scheduledTimerWithTimeInterval(3.0, nullptr, [&](NSTimer&) { ++count; }, Json(), true);
    advance(2.9);
    // The clock is at 4.9. The first timer would have fired at 3.0, and the second, started at
    // 2.0, is due at 5.0.
    EXPECT_EQ(count, 0);
    advance(0.1);
    EXPECT_EQ(count, 1);
    timer->invalidate();
}

TEST_F(RunLoopTest, DelayedPerformsCancelByTargetAndSelector)
{
    auto target = std::make_shared<int>(0);
    performSelectorAfterDelay(target, "hide", 1.0, note("hide"));
    performSelectorAfterDelay(target, "show", 1.0, note("show"));
    // The target is the same for both requests, so it is the selector that spares show.
    cancelPreviousPerformRequests(target.get(), "hide");
    advance(2.0);
    EXPECT_EQ(log, std::vector<std::string>{"show@1.00"});

    performSelectorAfterDelay(target, "hide", 1.0, note("hide"));
    performSelectorAfterDelay(target, "show", 1.0, note("show"));
    // Without a selector every pending request of the target goes, and the log keeps its one entry
    // from the first round.
    cancelPreviousPerformRequests(target.get());
    advance(2.0);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(RunLoopTest, DelayedPerformWaitsForTheEndOfADrag)
{
    auto target = std::make_shared<int>(0);
    performSelectorAfterDelay(target, "go", 1.0, note("go"));
    loop().setTracking(true);
    advance(2.0);
    EXPECT_TRUE(log.empty());
    loop().setTracking(false);
    pump();
    // Delayed performs wait in the default mode, so this one, due at 1.0, runs when the drag ends
    // at 2.0.
    EXPECT_EQ(log, std::vector<std::string>{"go@2.00"});
}

TEST_F(RunLoopTest, ManualBackgroundWorkPostsResultsToMain)
{
    // Background blocks are held until runAll, so the test decides when they run.
    auto& background = manualBackground();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [this] {
        dispatch_async(dispatch_get_main_queue(), note("result"));
    });
    EXPECT_EQ(background.pending(), 1u);
    // Serving the main loop does not touch the background work, so there is no result yet.
    pump();
    EXPECT_TRUE(log.empty());
    background.runAll();
    // The background block merely queued its result on the main queue, which takes another pump to
    // run.
    pump();
    EXPECT_EQ(log, std::vector<std::string>{"result@0.00"});
}

TEST_F(RunLoopTest, SerialQueueRunsInOrderAndGroupNotifiesAfterAll)
{
    // Four threads are there to break the order if the queue did not keep it.
    setBackgroundExecutor(makeThreadPoolExecutor(4));
    auto queue = dispatch_queue_create("com.qjamb.queue");
    auto group = dispatch_group_create();
    std::vector<int> order;
    // The vector has no lock: the queue running one block at a time is what keeps the appends
    // apart and in order.
    for (int i = 0; i < 20; ++i) dispatch_group_async(group, queue, [&order, i] { order.push_back(i); });
    std::atomic<bool> notified{false};
    // The notice arrives on the main queue, so the loop has to be served until the flag is set. By
    // then all twenty blocks have finished and the vector can be read.
    dispatch_group_notify(group, dispatch_get_main_queue(), [&] { notified = true; });
    while (!notified) loop().runOnce(0.01);
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
