#pragma once
// The notification centre: named broadcasts within the app.
//
// A notification has a name, a sender (an object's identity, or nullptr) and a user-info value.
// An observation names the notifications it wants (an empty name: all of them) and optionally the
// one sender it listens to (nullptr: any sender). Posting delivers at once, on the posting thread,
// to the observations that match, in the order they were added. The set is fixed when the post
// starts, except that an observation removed meanwhile (by an observer, by another thread) is not
// called any more; one added meanwhile hears the next post. Posting from inside an observer is
// allowed. All calls are thread-safe.
//
// Observers by target: `addObserver(this, block, name, sender)`, removed by `removeObserver(this)`
// (all its observations) or with a name and sender. The block captures what it needs; an object
// that captures itself weakly and removes its observations in its destructor is never called late.
// Observers by block: `addObserverForName(name, sender, block)` returns a token that removes it.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

struct NSNotification {
    std::string name;
    const void* object = nullptr;  // the sender's identity
    Json userInfo;
};

class NSNotificationCenter {
public:
    using Block = std::function<void(const NSNotification&)>;

    // Identifies one block observation.
    class Token {
    public:
        Token() = default;
        explicit operator bool() const { return id_ != 0; }
        bool operator==(const Token&) const = default;

    private:
        friend class NSNotificationCenter;
        explicit Token(std::uint64_t id) : id_(id) {}
        std::uint64_t id_ = 0;
    };

    static NSNotificationCenter& defaultCenter();

    NSNotificationCenter();
    ~NSNotificationCenter();
    NSNotificationCenter(const NSNotificationCenter&) = delete;
    NSNotificationCenter& operator=(const NSNotificationCenter&) = delete;

    // `addObserver:selector:name:object:`; a null observer adds nothing.
    void addObserver(const void* observer, Block block, const std::string& name, const void* sender = nullptr);
    // `addObserverForName:object:queue:usingBlock:` with the posting thread as the queue.
    Token addObserverForName(const std::string& name, const void* sender, Block block);

    // Every observation of `observer`.
    void removeObserver(const void* observer);
    // Those of its observations that match: an empty name or a null sender matches any.
    void removeObserver(const void* observer, const std::string& name, const void* sender = nullptr);
    void removeObserver(const Token& token);

    void postNotification(const NSNotification& notification);
    void postNotificationName(const std::string& name, const void* sender = nullptr, Json userInfo = nullptr);

    // Tests: removes every observation.
    void removeAllObservers();
    std::size_t observationCount() const;

private:
    struct Observation;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Observation>> observations_;
    std::uint64_t nextId_ = 1;
};
