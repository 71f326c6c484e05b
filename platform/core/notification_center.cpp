/*
 * Keeps a list of observations in the order they were added and calls the blocks of those that
 * match a posted notification. Adding, removing and collecting the matches happen under one mutex,
 * while the blocks run outside it on a copied list. The live flag links the two: removal clears
 * it, and a post already under way checks it before each call.
 */
#include "platform/core/notification_center.hpp"

#include <algorithm>
#include <atomic>

struct NSNotificationCenter::Observation {
    std::uint64_t id = 0;
    const void* observer = nullptr;  // nullptr for a block observation
    std::string name;                // empty: every name
    const void* sender = nullptr;    // nullptr: every sender
    Block block;
    // Atomic because a post reads it without the mutex while another thread may be clearing it.
    std::atomic<bool> live{true};

    bool matches(const NSNotification& n) const
    {
        return (name.empty() || name == n.name) && (sender == nullptr || sender == n.object);
    }
};

NSNotificationCenter::NSNotificationCenter() = default;
NSNotificationCenter::~NSNotificationCenter() = default;

NSNotificationCenter& NSNotificationCenter::defaultCenter()
{
    // Lives as long as the process: objects destroyed at exit (the application's delegate among
    // them) still remove their observers.
    static NSNotificationCenter* center = new NSNotificationCenter();
    return *center;
}

void NSNotificationCenter::addObserver(const void* observer, Block block, const std::string& name, const void* sender)
{
    // An empty std::function would throw when called, so it never enters the list.
    if (!observer || !block) return;
    auto observation = std::make_shared<Observation>();
    observation->observer = observer;
    observation->name = name;
    observation->sender = sender;
    observation->block = std::move(block);
    std::lock_guard lock(mutex_);
    // Ids start at 1 and are drawn under the lock, so they are unique and 0 is left to mean an
    // empty token.
    observation->id = nextId_++;
    observations_.push_back(std::move(observation));
}

NSNotificationCenter::Token NSNotificationCenter::addObserverForName(const std::string& name, const void* sender,
                                                                      Block block)
{
    if (!block) return Token();
    auto observation = std::make_shared<Observation>();
    observation->name = name;
    observation->sender = sender;
    observation->block = std::move(block);
    std::lock_guard lock(mutex_);
    observation->id = nextId_++;
    // Copied, not moved, since the id is still read from it for the token.
    observations_.push_back(observation);
    return Token(observation->id);
}

namespace {

// The caller must hold the mutex. Erasing alone would not stop a post that has already copied the
// pointer, so the flag is cleared first.
template <class Observations, class Pred>
void removeWhere(Observations& all, Pred pred)
{
    std::erase_if(all, [&](const auto& observation) {
        if (!pred(*observation)) return false;
        observation->live = false;
        return true;
    });
}

}  // namespace

void NSNotificationCenter::removeObserver(const void* observer)
{
    if (!observer) return;
    std::lock_guard lock(mutex_);
    removeWhere(observations_, [&](const Observation& o) { return o.observer == observer; });
}

void NSNotificationCenter::removeObserver(const void* observer, const std::string& name, const void* sender)
{
    if (!observer) return;
    std::lock_guard lock(mutex_);
    removeWhere(observations_, [&](const Observation& o) {
        // Compares with the name the observation was added under, not with what it would receive:
        // removing "A" leaves an observation of every name in place.
        return o.observer == observer && (name.empty() || o.name == name) && (sender == nullptr || o.sender == sender);
    });
}

void NSNotificationCenter::removeObserver(const Token& token)
{
    if (!token) return;
    std::lock_guard lock(mutex_);
    removeWhere(observations_, [&](const Observation& o) { return o.observer == nullptr && o.id == token.id_; });
}

void NSNotificationCenter::postNotification(const NSNotification& notification)
{
    // Shared pointers keep each observation and its block alive until this post ends, even if it
    // is removed meanwhile.
    std::vector<std::shared_ptr<Observation>> targets;
    {
        std::lock_guard lock(mutex_);
        for (const auto& observation : observations_)
            if (observation->matches(notification)) targets.push_back(observation);
    }
    // The lock is not held while observers run, so they may post, add and remove.
    for (const auto& observation : targets)
        if (observation->live) observation->block(notification);
}

void NSNotificationCenter::postNotificationName(const std::string& name, const void* sender, Json userInfo)
{
    postNotification(NSNotification{name, sender, std::move(userInfo)});
}

void NSNotificationCenter::removeAllObservers()
{
    // The id counter is not reset, so a token from before can't match an observation added later.
    std::lock_guard lock(mutex_);
    removeWhere(observations_, [](const Observation&) { return true; });
}

std::size_t NSNotificationCenter::observationCount() const
{
    std::lock_guard lock(mutex_);
    return observations_.size();
}
