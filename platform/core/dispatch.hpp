#pragma once
// Queues in the manner of the phone's dispatch library: the main queue (the main run loop),
// global queues (a small thread pool), serial queues, groups and once-only initialisation.
//
// Background work goes through a BackgroundExecutor. The app uses a thread pool; tests may install
// an executor that runs work inline or keeps it until the test releases it, so that results are
// posted to the main loop in an order the test controls.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace nw {

class BackgroundExecutor {
public:
    virtual ~BackgroundExecutor() = default;
    virtual void submit(std::function<void()> work) = 0;
    // A body that may block for long (a detached thread); by default it is submitted like any work.
    virtual void detach(std::function<void()> body) { submit(std::move(body)); }
};

// Runs each piece of work on a pool of worker threads.
std::shared_ptr<BackgroundExecutor> makeThreadPoolExecutor(unsigned threads);

// Runs work at once, on the submitting thread.
class InlineExecutor final : public BackgroundExecutor {
public:
    void submit(std::function<void()> work) override { work(); }
};

// Keeps work until the test runs it (thread-safe).
class ManualExecutor final : public BackgroundExecutor {
public:
    void submit(std::function<void()> work) override;
    // Runs the pieces submitted so far and those they submit; returns how many ran.
    std::size_t runAll();
    // Runs the oldest piece; returns false when there is none.
    bool runNext();
    std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> work_;
};

// The executor behind global queues, serial queues and detached threads.
void setBackgroundExecutor(std::shared_ptr<BackgroundExecutor> executor);
std::shared_ptr<BackgroundExecutor> backgroundExecutor();

}  // namespace nw

// ---- the dispatch calls the client makes

class DispatchQueue;
using dispatch_queue_t = std::shared_ptr<DispatchQueue>;
using dispatch_block_t = std::function<void()>;

class DispatchQueue {
public:
    enum class Kind { Main, Global, Serial };
    virtual ~DispatchQueue() = default;
    Kind kind() const { return kind_; }
    const std::string& label() const { return label_; }
    virtual void async(dispatch_block_t block) = 0;

protected:
    DispatchQueue(Kind kind, std::string label) : kind_(kind), label_(std::move(label)) {}

private:
    Kind kind_;
    std::string label_;
};

constexpr long DISPATCH_QUEUE_PRIORITY_DEFAULT = 0;
constexpr long DISPATCH_QUEUE_PRIORITY_HIGH = 2;
constexpr long DISPATCH_QUEUE_PRIORITY_LOW = -2;
constexpr long DISPATCH_QUEUE_PRIORITY_BACKGROUND = -32768;

dispatch_queue_t dispatch_get_main_queue();
dispatch_queue_t dispatch_get_global_queue(long priority, unsigned long flags);
// A serial queue: its blocks run one after another, in order, off the main thread.
dispatch_queue_t dispatch_queue_create(const std::string& label);

void dispatch_async(const dispatch_queue_t& queue, dispatch_block_t block);
// Runs `block` on `queue` after `seconds` (the phone takes a dispatch time; here it is a delay).
// On the main queue it fires in every run-loop mode, like the main queue itself.
void dispatch_after(double seconds, const dispatch_queue_t& queue, dispatch_block_t block);
// Runs `block` on `queue` and waits for it. On the main queue from the main thread it runs at once.
void dispatch_sync(const dispatch_queue_t& queue, const dispatch_block_t& block);

// Groups: work entered into a group, and a block that runs once all of it has left.
class DispatchGroup;
using dispatch_group_t = std::shared_ptr<DispatchGroup>;
dispatch_group_t dispatch_group_create();
void dispatch_group_enter(const dispatch_group_t& group);
void dispatch_group_leave(const dispatch_group_t& group);
void dispatch_group_async(const dispatch_group_t& group, const dispatch_queue_t& queue, dispatch_block_t block);
void dispatch_group_notify(const dispatch_group_t& group, const dispatch_queue_t& queue, dispatch_block_t block);

using dispatch_once_t = std::once_flag;
template <class F>
void dispatch_once(dispatch_once_t& once, F&& f)
{
    std::call_once(once, std::forward<F>(f));
}

// A detached thread, as the phone's `detachNewThreadSelector:`; it goes through the background
// executor so tests control it like any other background work.
class NSThread {
public:
    static void detachNewThread(std::function<void()> body);
    static bool isMainThread();
};
