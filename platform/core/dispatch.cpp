/*
 * Carries blocks from the dispatch calls to the thread that runs them. Main-queue blocks go to the
 * main run loop; global and serial queues submit to the one installed background executor, looked
 * up at each submit. Serial queues keep their own list and submit a single drain that empties it,
 * which gives order on top of an unordered pool. Groups count outstanding work and post their
 * waiting blocks when the count returns to zero. Locks guard only the bookkeeping and are released
 * before a block runs or is posted.
 */
#include "platform/core/dispatch.hpp"

#include <condition_variable>
#include <deque>
#include <future>
#include <thread>
#include <vector>

#include "platform/core/run_loop.hpp"

namespace nw {

namespace {

// Workers are detached and never joined. Each holds its own share of the state, so the mutex and
// queue outlive the pool object for as long as a worker still uses them.
class ThreadPool final : public BackgroundExecutor {
public:
    explicit ThreadPool(unsigned threads) : state_(std::make_shared<State>())
    {
        for (unsigned i = 0; i < threads; ++i) {
            std::thread([state = state_] { work(*state); }).detach();
        }
    }
    ~ThreadPool() override
    {
        {
            std::lock_guard lock(state_->mutex);
            state_->stopping = true;
        }
        // Every idle worker has to wake to see the flag. The destructor does not wait: running
        // work finishes, and work still queued is dropped.
        state_->ready.notify_all();
    }
    void submit(std::function<void()> work) override
    {
        {
            std::lock_guard lock(state_->mutex);
            state_->work.push_back(std::move(work));
        }
        state_->ready.notify_one();
    }
    // A thread of its own, so a body that blocks for long does not use up a pool worker.
    void detach(std::function<void()> body) override { std::thread(std::move(body)).detach(); }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable ready;
        std::deque<std::function<void()>> work;
        bool stopping = false;
    };
    static void work(State& state)
    {
        for (;;) {
            std::function<void()> next;
            {
                std::unique_lock lock(state.mutex);
                // The condition is tested before sleeping, so work queued earlier is not missed,
                // and again after each wake-up, which may be spurious.
                state.ready.wait(lock, [&] { return state.stopping || !state.work.empty(); });
                if (state.stopping) return;
                next = std::move(state.work.front());
                state.work.pop_front();
            }
            // Runs without the lock so that the work can submit more. An exception that escapes it
            // ends the program.
            next();
        }
    }
    std::shared_ptr<State> state_;
};

std::mutex executorMutex;
// Callers must hold the executor mutex, as the reference gives direct access to the shared slot.
// The default pool of four workers is made on first use, even when that use is to replace it.
std::shared_ptr<BackgroundExecutor>& executorSlot()
{
    static std::shared_ptr<BackgroundExecutor> executor = makeThreadPoolExecutor(4);
    return executor;
}

}  // namespace

std::shared_ptr<BackgroundExecutor> makeThreadPoolExecutor(unsigned threads)
{
    // With no workers, submitted work would wait for ever, so zero is raised to one.
    return std::make_shared<ThreadPool>(threads == 0 ? 1 : threads);
}

void ManualExecutor::submit(std::function<void()> work)
{
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
}

bool ManualExecutor::runNext()
{
    std::function<void()> next;
    {
        std::lock_guard lock(mutex_);
        if (work_.empty()) return false;
        next = std::move(work_.front());
        work_.erase(work_.begin());
    }
    // Called after unlocking, because the piece may submit to this same executor and the mutex is
    // not recursive.
    next();
    return true;
}

// Work submitted by a running piece is run and counted too, so a piece that always submits another
// keeps this from returning.
std::size_t ManualExecutor::runAll()
{
    std::size_t count = 0;
    while (runNext()) ++count;
    return count;
}

std::size_t ManualExecutor::pending() const
{
    std::lock_guard lock(mutex_);
    return work_.size();
}

void setBackgroundExecutor(std::shared_ptr<BackgroundExecutor> executor)
{
    std::lock_guard lock(executorMutex);
    executorSlot() = std::move(executor);
}

std::shared_ptr<BackgroundExecutor> backgroundExecutor()
{
    std::lock_guard lock(executorMutex);
    // The caller's share keeps the executor alive through its submit, even if another thread
    // replaces it meanwhile.
    return executorSlot();
}

}  // namespace nw

namespace {

class MainQueue final : public DispatchQueue {
public:
    MainQueue() : DispatchQueue(Kind::Main, "com.apple.main-thread") {}
    void async(dispatch_block_t block) override { nw::RunLoop::main().post(std::move(block)); }
};

class GlobalQueue final : public DispatchQueue {
public:
    explicit GlobalQueue(std::string label) : DispatchQueue(Kind::Global, std::move(label)) {}
    void async(dispatch_block_t block) override { nw::backgroundExecutor()->submit(std::move(block)); }
};

// At most one drain is submitted or running at a time, as `draining_` records; that is what keeps
// the blocks in order and apart.
class SerialQueue final : public DispatchQueue, public std::enable_shared_from_this<SerialQueue> {
public:
    explicit SerialQueue(std::string label) : DispatchQueue(Kind::Serial, std::move(label)) {}
    void async(dispatch_block_t block) override
    {
        {
            std::lock_guard lock(mutex_);
            blocks_.push_back(std::move(block));
            // The current drain will find this block, since it looks at the list again under the
            // same lock before it stops.
            if (draining_) return;
            draining_ = true;
        }
        // The drain owns a share of the queue, so blocks still run after the caller lets go of it.
        // The queue must therefore be held by a shared pointer.
        nw::backgroundExecutor()->submit([self = shared_from_this()] { self->drain(); });
    }

private:
    void drain()
    {
        for (;;) {
            dispatch_block_t next;
            {
                std::lock_guard lock(mutex_);
                if (blocks_.empty()) {
                    // Cleared under the same lock as the empty check. Otherwise a block added
                    // between the two would see a drain in progress and be left behind.
                    draining_ = false;
                    return;
                }
                next = std::move(blocks_.front());
                blocks_.pop_front();
            }
            // A block that posts to its own queue only appends to the list; the new block runs
            // after this one returns.
            next();
        }
    }
    std::mutex mutex_;
    std::deque<dispatch_block_t> blocks_;
    bool draining_ = false;
};

}  // namespace

class DispatchGroup {
public:
    void enter()
    {
        std::lock_guard lock(mutex_);
        ++count_;
    }
    void leave()
    {
        std::vector<std::pair<dispatch_queue_t, dispatch_block_t>> ready;
        {
            std::lock_guard lock(mutex_);
            // A leave without a matching enter is ignored, so the count cannot go below zero.
            if (count_ > 0) --count_;
            // Swapping empties the list, so each block is posted once and the group can be used
            // again.
            if (count_ == 0) ready.swap(notify_);
        }
        // Posted after unlocking: an inline executor runs the block within this call, and the
        // block may use the group.
        for (auto& [queue, block] : ready) queue->async(std::move(block));
    }
    void notify(const dispatch_queue_t& queue, dispatch_block_t block)
    {
        {
            std::lock_guard lock(mutex_);
            // With work outstanding the block is kept for the last leave; with none, even in a
            // group that was never entered, it is posted at once.
            if (count_ > 0) {
                notify_.emplace_back(queue, std::move(block));
                return;
            }
        }
        queue->async(std::move(block));
    }

private:
    std::mutex mutex_;
    int count_ = 0;
    std::vector<std::pair<dispatch_queue_t, dispatch_block_t>> notify_;
};

dispatch_queue_t dispatch_get_main_queue()
{
    static dispatch_queue_t queue = std::make_shared<MainQueue>();
    return queue;
}

dispatch_queue_t dispatch_get_global_queue(long priority, unsigned long)
{
    static dispatch_queue_t high = std::make_shared<GlobalQueue>("com.apple.root.user-initiated-qos");
    static dispatch_queue_t normal = std::make_shared<GlobalQueue>("com.apple.root.default-qos");
    static dispatch_queue_t low = std::make_shared<GlobalQueue>("com.apple.root.utility-qos");
    static dispatch_queue_t background = std::make_shared<GlobalQueue>("com.apple.root.background-qos");
    // Only these exact values are matched; any other priority gets the default queue.
    if (priority == DISPATCH_QUEUE_PRIORITY_HIGH) return high;
    if (priority == DISPATCH_QUEUE_PRIORITY_LOW) return low;
    if (priority == DISPATCH_QUEUE_PRIORITY_BACKGROUND) return background;
    return normal;
}

dispatch_queue_t dispatch_queue_create(const std::string& label) { return std::make_shared<SerialQueue>(label); }

void dispatch_async(const dispatch_queue_t& queue, dispatch_block_t block)
{
    if (queue && block) queue->async(std::move(block));
}

void dispatch_after(double seconds, const dispatch_queue_t& queue, dispatch_block_t block)
{
    if (!queue || !block) return;
    if (queue->kind() == DispatchQueue::Kind::Main) {
        nw::RunLoop::main().schedule(seconds, std::move(block), nw::RunLoopMode::Common);
        return;
    }
    // The delay is timed by the main run loop, which then hands the block to the queue. The loop
    // must be running for it to fire, and the queue may add a wait of its own.
    nw::RunLoop::main().schedule(
        seconds, [queue, block = std::move(block)]() mutable { queue->async(std::move(block)); },
        nw::RunLoopMode::Common);
}

// Must not be called from a block on the same serial queue: its drain would be waiting for a block
// that only it can run.
void dispatch_sync(const dispatch_queue_t& queue, const dispatch_block_t& block)
{
    if (!queue || !block) return;
    if (queue->kind() == DispatchQueue::Kind::Main) {
        nw::RunLoop::main().performAndWait(block);
        return;
    }
    // Shared with the block, so the promise still exists while `set_value` finishes, even if the
    // waiting thread has already gone on.
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    queue->async([block, done] {
        block();
        done->set_value();
    });
    finished.wait();
}

dispatch_group_t dispatch_group_create() { return std::make_shared<DispatchGroup>(); }

void dispatch_group_enter(const dispatch_group_t& group) { group->enter(); }

void dispatch_group_leave(const dispatch_group_t& group) { group->leave(); }

void dispatch_group_async(const dispatch_group_t& group, const dispatch_queue_t& queue, dispatch_block_t block)
{
    // Entered before posting, so that a notify made right after this call finds the count above
    // zero and waits for the block.
    group->enter();
    queue->async([group, block = std::move(block)] {
        block();
        group->leave();
    });
}

void dispatch_group_notify(const dispatch_group_t& group, const dispatch_queue_t& queue, dispatch_block_t block)
{
    group->notify(queue, std::move(block));
}

void NSThread::detachNewThread(std::function<void()> body) { nw::backgroundExecutor()->detach(std::move(body)); }

bool NSThread::isMainThread() { return nw::RunLoop::main().isMainThread(); }
