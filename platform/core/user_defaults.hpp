#pragma once
// User defaults: a keyed store of value trees that survives a restart.
//
// Values are integers, reals, booleans, texts, data, dates (stored_value.hpp), arrays and
// dictionaries of those, and each keeps its kind through a save and a load. Null is no value: setting
// null removes the key, and nulls inside a tree are left out (with a console message). A tree nested
// too deep to be read back (kMaxStoredDepth less one level for the key) is refused, with a console
// message, and the key keeps its value.
//
// Two domains are searched, the persistent one first: the values the app set, and beneath them the
// registration domain (registerDefaults), which is never saved yet shows in dictionaryRepresentation.
//
// The persistent domain is one file in the home's Library/Preferences. A change is saved at the next
// turn of the main run loop, or at once by synchronize(). Saving writes a new file and renames it over
// the old one, so a failed save leaves the previous file. A file that cannot be read as a store loads
// as an empty one, with a console message. All calls are thread-safe.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/json.hpp"

class NSUserDefaults {
public:
    static NSUserDefaults& standardUserDefaults();
    // Forgets what the standard defaults hold in memory, unsaved changes and registration domain
    // included; the next call loads them from the current home's file. The app calls it after
    // choosing its home, and each test before it starts.
    static void resetStandardUserDefaults();
    // Where the standard defaults live under the current home.
    static std::filesystem::path standardFilePath();

    // Defaults kept in a file of their own.
    explicit NSUserDefaults(std::filesystem::path file);
    ~NSUserDefaults();
    NSUserDefaults(const NSUserDefaults&) = delete;
    NSUserDefaults& operator=(const NSUserDefaults&) = delete;

    // Null when the key has no value.
    Json objectForKey(const std::string& key) const;
    void setObject(const Json& value, const std::string& key);
    void removeObjectForKey(const std::string& key);

    // false when absent; numbers are true unless zero; texts as the phone reads them ("YES", "true",
    // "1"...).
    bool boolForKey(const std::string& key) const;
    // 0 when absent; reals are truncated; texts give their leading integer ("12abc" gives 12).
    std::int64_t integerForKey(const std::string& key) const;
    // 0 when absent; texts give their leading number.
    double doubleForKey(const std::string& key) const;
    // "" when absent or not a text or number.
    std::string stringForKey(const std::string& key) const;
    void setBool(bool value, const std::string& key);
    void setInteger(std::int64_t value, const std::string& key);
    void setDouble(double value, const std::string& key);

    // Adds the dictionary's entries to the registration domain.
    void registerDefaults(const Json& dictionary);
    // Empties the persistent domain when `name` is the app's bundle identifier.
    void removePersistentDomainForName(const std::string& name);
    // Both domains in one dictionary, the persistent values over the registered ones.
    Json dictionaryRepresentation() const;
    // Saves unsaved changes now; returns false when the file could not be written.
    bool synchronize();

    std::filesystem::path filePath() const;

private:
    struct State;
    NSUserDefaults();
    // The current state, loaded from its file on first use.
    std::shared_ptr<State> loaded() const;
    void replaceState(std::shared_ptr<State> state);

    mutable std::mutex stateMutex_;  // guards the pointer; the state has its own lock
    std::shared_ptr<State> state_;
};
