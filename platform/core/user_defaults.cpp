/*
 * Keeps settings in two layers: persistent values, which are read from and written to a file, and
 * registered defaults, which live in memory and show through where no persistent value exists.
 * Public calls reach the data through loaded(), which reads the file on first use, and then take
 * the state's mutex themselves. A change marks the state dirty and posts one save to the main
 * loop; synchronize() writes at once. The typed getters convert whatever objectForKey() returns.
 */
#include "platform/core/user_defaults.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/file_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/stored_value.hpp"
#include "platform/core/values.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "nearwell.defaults";

// A copy of `value` without nulls; counts what it left out.
Json withoutNulls(const Json& value, int& dropped)
{
    // Nulls go at every level and later array items move up: [1, null, 2] becomes [1, 2] with one
    // dropped, and {"a": {"b": null}} becomes {"a": {}}.
    if (value.is_array()) {
        Json out = Json::array();
        for (const auto& item : value) {
            if (item.is_null() || item.is_discarded()) {
                ++dropped;
                continue;
            }
            out.push_back(withoutNulls(item, dropped));
        }
        return out;
    }
    if (value.is_object()) {
        Json out = Json::object();
        for (const auto& [key, item] : value.items()) {
            if (item.is_null() || item.is_discarded()) {
                ++dropped;
                continue;
            }
            out[key] = withoutNulls(item, dropped);
        }
        return out;
    }
    return value;
}

// Whether the value fits in the store under its key and can be read back (see stored_value.hpp).
bool storable(const Json& value)
{
    // Callers check this before withoutNulls(), which recurses once per level, so that recursion
    // stays bounded too.
    return nw::jsonDepth(value, nw::kMaxStoredDepth) < nw::kMaxStoredDepth - 1;
}

}  // namespace

// Held by shared_ptr so that a call already under way can finish on its state after replaceState()
// has swapped in another. Methods ending in Locked expect the caller to hold the mutex.
struct NSUserDefaults::State {
    std::mutex mutex;
    bool standard = false;  // the file is found under the home when it is loaded
    bool isLoaded = false;
    fs::path file;
    Json persistent = Json::object();
    Json registration = Json::object();
    bool dirty = false;
    bool savePosted = false;

    void loadLocked()
    {
        if (isLoaded) return;
        // Set before reading, so a missing or unreadable file is tried once and not on every
        // access. An unreadable file stays on disk until a change is saved over it, since loading
        // leaves dirty false.
        isLoaded = true;
        if (standard) file = NSUserDefaults::standardFilePath();
        persistent = Json::object();
        auto bytes = nw::readFile(file);
        if (!bytes) return;  // nothing saved yet
        auto tree = nw::decodeStoredValue(*bytes);
        if (!tree || !tree->is_object()) {
            NSLog("User defaults: %s is not a readable store; starting empty", file.c_str());
            return;
        }
        persistent = std::move(*tree);
    }

    const Json* findLocked(const std::string& key) const
    {
        // A persistent value hides a registered one under the same key. The pointer is good only
        // while the mutex is held, which is why objectForKey() returns a copy.
        if (auto it = persistent.find(key); it != persistent.end()) return &*it;
        if (auto it = registration.find(key); it != registration.end()) return &*it;
        return nullptr;
    }

    bool saveLocked()
    {
        // Having nothing to write counts as success. After a failed write dirty stays true, so the
        // next change or synchronize() tries again.
        if (!dirty) return true;
        if (!nw::writeFileAtomically(file, nw::encodeStoredValue(persistent))) {
            NSLog("User defaults: could not save %s", file.c_str());
            return false;
        }
        dirty = false;
        return true;
    }

    // Marks a change and asks the main loop to save it at its next turn.
    void changedLocked(const std::shared_ptr<State>& self)
    {
        dirty = true;
        // Several changes before the loop's next turn share one write.
        if (savePosted) return;
        savePosted = true;
        std::weak_ptr<State> weak = self;
        nw::RunLoop::main().post([weak] {
            auto state = weak.lock();
            if (!state) return;
            std::lock_guard lock(state->mutex);
            state->savePosted = false;
            state->saveLocked();
        });
    }
};

NSUserDefaults::NSUserDefaults() : state_(std::make_shared<State>()) { state_->standard = true; }

NSUserDefaults::NSUserDefaults(fs::path file) : state_(std::make_shared<State>()) { state_->file = std::move(file); }

NSUserDefaults::~NSUserDefaults() = default;

NSUserDefaults& NSUserDefaults::standardUserDefaults()
{
    static NSUserDefaults defaults;
    return defaults;
}

void NSUserDefaults::resetStandardUserDefaults()
{
    // The new state is not loaded yet, so the next access looks up the path and reads the file
    // again; registered defaults start empty.
    auto fresh = std::make_shared<State>();
    fresh->standard = true;
    standardUserDefaults().replaceState(std::move(fresh));
}

fs::path NSUserDefaults::standardFilePath() { return nw::AppHome::preferences() / kFileName; }

void NSUserDefaults::replaceState(std::shared_ptr<State> state)
{
    std::lock_guard lock(stateMutex_);
    state_ = std::move(state);
}

std::shared_ptr<NSUserDefaults::State> NSUserDefaults::loaded() const
{
    // Only the pointer is copied under stateMutex_, so reading the file does not hold up
    // replaceState(). The state's mutex is released on return and callers lock it again; it is not
    // recursive, so loaded() must not be called with it held.
    std::shared_ptr<State> state;
    {
        std::lock_guard lock(stateMutex_);
        state = state_;
    }
    std::lock_guard lock(state->mutex);
    state->loadLocked();
    return state;
}

fs::path NSUserDefaults::filePath() const
{
    auto state = loaded();
    std::lock_guard lock(state->mutex);
    return state->file;
}

Json NSUserDefaults::objectForKey(const std::string& key) const
{
    auto state = loaded();
    std::lock_guard lock(state->mutex);
    const Json* value = state->findLocked(key);
    return value ? *value : Json();
}

void NSUserDefaults::setObject(const Json& value, const std::string& key)
{
    // Storing null means removal, after which a registered default for the key shows again.
    if (value.is_null() || value.is_discarded()) {
        removeObjectForKey(key);
        return;
    }
    if (!storable(value)) {
        NSLog("User defaults: the value for \"%s\" nests too deep to be stored; left as it was", key.c_str());
        return;
    }
    int dropped = 0;
    Json stored = withoutNulls(value, dropped);
    if (dropped > 0) NSLog("User defaults: left out %d null value(s) under \"%s\"", dropped, key.c_str());
    auto state = loaded();
    std::lock_guard lock(state->mutex);
    state->persistent[key] = std::move(stored);
    state->changedLocked(state);
}

void NSUserDefaults::removeObjectForKey(const std::string& key)
{
    auto state = loaded();
    std::lock_guard lock(state->mutex);
    if (state->persistent.erase(key) > 0) state->changedLocked(state);
}

bool NSUserDefaults::boolForKey(const std::string& key) const
{
    Json value = objectForKey(key);
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    if (value.is_string()) return nw::boolValue(value.get_ref<const std::string&>());
    return false;
}

std::int64_t NSUserDefaults::integerForKey(const std::string& key) const
{
    Json value = objectForKey(key);
    // Tested first because is_number_integer() is also true for unsigned values, and one above the
    // signed maximum has to be clamped rather than wrap to a negative.
    if (value.is_number_unsigned()) {
        auto u = value.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        double d = value.get<double>();
        if (std::isnan(d)) return 0;
        // The constant is 2^63, the first double too large for the result; casting it would be
        // undefined. Values in range drop their fraction, so 2.9 gives 2 and -2.9 gives -2.
        if (d >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
        if (d <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(d);
    }
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_string()) return nw::integerValue(value.get_ref<const std::string&>());
    return 0;
}

double NSUserDefaults::doubleForKey(const std::string& key) const
{
    Json value = objectForKey(key);
    if (value.is_number()) return value.get<double>();
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_string()) return nw::doubleValue(value.get_ref<const std::string&>());
    return 0;
}

std::string NSUserDefaults::stringForKey(const std::string& key) const
{
    Json value = objectForKey(key);
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    if (value.is_number_float()) {
        // to_chars writes the shortest text that reads back as the same double, so 0.1 gives
        // "0.1". That fits in 32 characters, and since no terminator is written, the end comes
        // from result.ptr.
        char text[32];
        auto result = std::to_chars(text, text + sizeof text, value.get<double>());
        return std::string(text, result.ptr);
    }
    return {};
}

void NSUserDefaults::setBool(bool value, const std::string& key) { setObject(Json(value), key); }
void NSUserDefaults::setInteger(std::int64_t value, const std::string& key) { setObject(Json(value), key); }
void NSUserDefaults::setDouble(double value, const std::string& key) { setObject(Json(value), key); }

void NSUserDefaults::registerDefaults(const Json& dictionary)
{
    if (!dictionary.is_object() || !storable(dictionary)) return;
    int dropped = 0;
    Json values = withoutNulls(dictionary, dropped);
    auto state = loaded();
    std::lock_guard lock(state->mutex);
    // Merges key by key: a repeated key takes the new value and earlier ones stay. Nothing is
    // marked dirty, as this layer is not saved.
    for (auto& [key, value] : values.items()) state->registration[key] = std::move(value);
}

void NSUserDefaults::removePersistentDomainForName(const std::string& name)
{
    // Only the application's own identifier clears anything; registered defaults remain.
    if (name.empty() || name != NSBundle::mainBundle().bundleIdentifier()) return;
    auto state = loaded();
    std::lock_guard lock(state->mutex);
    if (state->persistent.empty()) return;
    state->persistent = Json::object();
    state->changedLocked(state);
}

Json NSUserDefaults::dictionaryRepresentation() const
{
    auto state = loaded();
    std::lock_guard lock(state->mutex);
    // Persistent values are laid over the registered ones, the same precedence as findLocked():
    // {a: 1, b: 2} under {b: 3} gives {a: 1, b: 3}.
    Json all = state->registration;
    for (const auto& [key, value] : state->persistent.items()) all[key] = value;
    return all;
}

bool NSUserDefaults::synchronize()
{
    auto state = loaded();
    std::lock_guard lock(state->mutex);
    // A save already posted then finds dirty false and writes nothing, unless this write failed or
    // another change came in between.
    return state->saveLocked();
}
