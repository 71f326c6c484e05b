#pragma once
// Making objects by class name: each class registers a factory under its name, and code that only
// knows a name (from a reply, a table of screens, an archive) makes an instance through it.
// There is one registry per base type (models, screens...). Thread-safe.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace nw {

template <class Base>
class ClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<Base>()>;

    // Registers (or replaces) the factory for a name.
    static void registerClass(const std::string& name, Factory factory)
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        s.factories[name] = std::move(factory);
    }
    template <class T>
    static void registerClass(const std::string& name)
    {
        registerClass(name, [] { return std::static_pointer_cast<Base>(std::make_shared<T>()); });
    }

    // A new instance, or null when nothing is registered under the name.
    static std::shared_ptr<Base> make(const std::string& name)
    {
        Factory made = factory(name);
        return made ? made() : nullptr;
    }

    // The factory registered under the name now (empty when none), for making many in a row.
    static Factory factory(const std::string& name)
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        auto found = s.factories.find(name);
        return found == s.factories.end() ? Factory() : found->second;
    }

    static bool isRegistered(const std::string& name)
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        return s.factories.count(name) != 0;
    }

private:
    struct State {
        std::mutex mutex;
        std::map<std::string, Factory> factories;
    };
    static State& state()
    {
        static State s;
        return s;
    }
};

}  // namespace nw
