#pragma once
// Keyed archiving of model objects to bytes and back.
//
// A class that can be archived implements NSCoding: it names its class, writes its values into a
// coder under keys, and reads them back from one. Classes are found again through a registry of
// class names and factories (registerCodingClass).
//
// The archive keeps every kind apart: integers, reals, booleans, texts, data, dates, null,
// dictionaries and arrays of values, nested objects and arrays of objects. It is written as CBOR
// (see stored_value.hpp). Unarchiving bytes that are empty, truncated or corrupt, that name a class
// nobody registered, or whose decoding throws gives nothing; it never crashes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/core/stored_value.hpp"

class NSCoder;

class NSCoding {
public:
    virtual ~NSCoding() = default;
    // The name the class is registered under.
    virtual std::string className() const = 0;
    virtual void encodeWithCoder(NSCoder& coder) const = 0;
    virtual void initWithCoder(const NSCoder& coder) = 0;
};

using CodingFactory = std::function<std::shared_ptr<NSCoding>()>;

// The values of one object, keyed. Encoding fills it; decoding reads it. Reading a missing key or a
// value of another kind gives the type's empty value (0, false, "", null, nullptr), except that
// numbers convert among integer, real and boolean.
class NSCoder {
public:
    // ---- encoding
    // Any value tree: null, booleans, numbers, texts, data and dates (stored_value.hpp), arrays and
    // dictionaries of those.
    void encodeObject(const Json& value, const std::string& key);
    void encodeObject(const std::shared_ptr<const NSCoding>& object, const std::string& key);
    template <class T>
    void encodeObjects(const std::vector<std::shared_ptr<T>>& objects, const std::string& key)
    {
        std::vector<std::shared_ptr<const NSCoding>> all(objects.begin(), objects.end());
        encodeObjectArray(all, key);
    }
    void encodeObjectArray(const std::vector<std::shared_ptr<const NSCoding>>& objects, const std::string& key);
    void encodeInteger(std::int64_t value, const std::string& key);
    void encodeDouble(double value, const std::string& key);
    void encodeBool(bool value, const std::string& key);

    // ---- decoding
    bool containsValueForKey(const std::string& key) const;
    // A value tree; null when the key is missing or holds objects.
    Json decodeValueForKey(const std::string& key) const;
    std::int64_t decodeIntegerForKey(const std::string& key) const;
    double decodeDoubleForKey(const std::string& key) const;
    bool decodeBoolForKey(const std::string& key) const;
    std::string decodeStringForKey(const std::string& key) const;
    std::shared_ptr<NSCoding> decodeObjectForKey(const std::string& key) const;
    template <class T>
    std::shared_ptr<T> decodeObjectOfClass(const std::string& key) const
    {
        return std::dynamic_pointer_cast<T>(decodeObjectForKey(key));
    }
    // The objects of an array of objects; entries that are null or of another class are left out.
    std::vector<std::shared_ptr<NSCoding>> decodeObjectArrayForKey(const std::string& key) const;
    template <class T>
    std::vector<std::shared_ptr<T>> decodeObjectsOfClass(const std::string& key) const
    {
        std::vector<std::shared_ptr<T>> out;
        for (auto& object : decodeObjectArrayForKey(key))
            if (auto typed = std::dynamic_pointer_cast<T>(object)) out.push_back(std::move(typed));
        return out;
    }

    // ---- internals shared with the archiver
    struct Context;
    NSCoder() = default;
    NSCoder(Json values, std::shared_ptr<Context> context);
    const Json& values() const { return values_; }
    Json& values() { return values_; }
    const std::shared_ptr<Context>& context() const { return context_; }
    // Whether the archive this coder belongs to turned out broken (an unknown class, a malformed
    // entry, a cycle).
    bool failed() const;

private:
    Json values_ = Json::object();  // key -> entry in archive form
    std::shared_ptr<Context> context_;
};

class NSKeyedArchiver {
public:
    // Empty bytes when an object graph refers back to an object still being encoded (a cycle) or
    // an object's encoding throws.
    static nw::Bytes archivedDataWithRootObject(const std::shared_ptr<const NSCoding>& root);
    template <class T>
    static nw::Bytes archivedDataWithRootObjects(const std::vector<std::shared_ptr<T>>& roots)
    {
        std::vector<std::shared_ptr<const NSCoding>> all(roots.begin(), roots.end());
        return archivedDataWithRootObjectArray(all);
    }
    static nw::Bytes archivedDataWithRootObjectArray(const std::vector<std::shared_ptr<const NSCoding>>& roots);
    static nw::Bytes archivedDataWithRootValue(const Json& root);
};

class NSKeyedUnarchiver {
public:
    // nullptr for anything but a well-formed archive whose root is an object of a registered class.
    static std::shared_ptr<NSCoding> unarchiveObjectWithData(std::span<const std::uint8_t> data);
    template <class T>
    static std::shared_ptr<T> unarchiveObjectOfClass(std::span<const std::uint8_t> data)
    {
        return std::dynamic_pointer_cast<T>(unarchiveObjectWithData(data));
    }
    // An archive whose root is an array of objects.
    static std::optional<std::vector<std::shared_ptr<NSCoding>>> unarchiveObjectArrayWithData(
        std::span<const std::uint8_t> data);
    template <class T>
    static std::optional<std::vector<std::shared_ptr<T>>> unarchiveObjectsOfClass(std::span<const std::uint8_t> data)
    {
        auto all = unarchiveObjectArrayWithData(data);
        if (!all) return std::nullopt;
        std::vector<std::shared_ptr<T>> out;
        for (auto& object : *all)
            if (auto typed = std::dynamic_pointer_cast<T>(object)) out.push_back(std::move(typed));
        return out;
    }
    // An archive whose root is a value tree.
    static std::optional<Json> unarchiveValueWithData(std::span<const std::uint8_t> data);

    // Receives the members of an archived dictionary, in the order stored (a repeated key comes
    // again; the last one is the one the dictionary holds).
    class DictionaryVisitor {
    public:
        virtual ~DictionaryVisitor() = default;
        virtual void text(std::string_view key, std::string_view value) = 0;
        // A number, a boolean or null.
        virtual void scalar(std::string_view key, Json value) = 0;
    };
    // Hands the members of an archive written by archivedDataWithRootValue from a dictionary of
    // texts, numbers, booleans and nulls to `visitor` without building the dictionary. False for
    // any other data (unarchiveValueWithData still reads what it can): the members handed over
    // before it was found out are then to be dropped.
    static bool visitArchivedDictionary(std::span<const std::uint8_t> data, DictionaryVisitor& visitor);
};

namespace nw {

// Registers (or replaces) the factory for a class name; thread-safe.
void registerCodingClass(const std::string& name, CodingFactory factory);
template <class T>
void registerCodingClass(const std::string& name)
{
    registerCodingClass(name, [] { return std::static_pointer_cast<NSCoding>(std::make_shared<T>()); });
}
bool isCodingClassRegistered(const std::string& name);

}  // namespace nw
