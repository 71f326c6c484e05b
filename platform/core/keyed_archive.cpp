/*
 * Turns trees of coding objects and plain Json values into CBOR archives and back. Each object
 * gets a coder of its own for its keyed entries, and the coders of one archive share a context
 * whose failure flag, once set, sinks the whole run; archiveRoot and unarchiveRoot look at it at
 * the end. Root values take a shorter way out through a writer that emits the same bytes directly,
 * and dictionaries of scalars can be read back member by member without building a tree. Classes
 * have to be registered before their objects are unarchived.
 */
#include "platform/core/keyed_archive.hpp"

#include <bit>
#include <cmath>
#include <limits>
#include <mutex>
#include <set>

#include "platform/core/log.hpp"
#include "platform/core/stored_value.hpp"
#include "platform/core/values.hpp"

// Archive form. Every entry is one of:
//   a scalar (null, boolean, integer, real, text, data or date) as it stands;
//   {"a": [entries]}                       an array;
//   {"d": {key: entry}}                    a dictionary;
//   {"c": class name, "k": {key: entry}}   an object.
// so a dictionary of the model never passes for an object. The whole archive is
// {"archive": kFormat, "root": entry}.

namespace {

constexpr int kFormat = 1;
constexpr std::size_t kMaxObjectDepth = 64;
// Each level of a value becomes a wrapper and a container, hence the half; the 2 taken off leave
// room for the levels around it. If the stored depth were 100, values could nest 48 deep and take
// 96.
constexpr std::size_t kMaxValueDepth = nw::kMaxStoredDepth / 2 - 2;

std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, CodingFactory>& registry()
{
    static std::map<std::string, CodingFactory> classes;
    return classes;
}

CodingFactory factoryFor(const std::string& name)
{
    // The factory is copied out under the lock and runs after it is released, so a factory may
    // itself register classes. An unknown name gives an empty function.
    std::lock_guard lock(registryMutex());
    auto it = registry().find(name);
    return it == registry().end() ? CodingFactory{} : it->second;
}

// Wraps containers at every level, so {"x": [1]} becomes {"d": {"x": {"a": [1]}}}. A discarded
// value, which has no archive form, becomes null.
Json toEntry(const Json& value)
{
    if (value.is_array()) {
        Json items = Json::array();
        for (const auto& item : value) items.push_back(toEntry(item));
        return Json{{"a", std::move(items)}};
    }
    if (value.is_object()) {
        Json members = Json::object();
        for (const auto& [key, item] : value.items()) members[key] = toEntry(item);
        return Json{{"d", std::move(members)}};
    }
    if (value.is_discarded()) return nullptr;
    return value;
}

bool isObjectEntry(const Json& entry)
{
    return entry.is_object() && entry.size() == 2 && entry.contains("c") && entry.contains("k");
}

}  // namespace

struct NSCoder::Context {
    std::set<const NSCoding*> encoding;  // objects whose encoding is under way
    std::size_t depth = 0;
    bool failed = false;

    // A value tree from an entry; marks the archive broken when the entry is malformed.
    Json fromEntry(const Json& entry) { return takeEntry(Json(entry)); }

    // The same for an entry no longer needed: its wrappers are taken off in place, so the texts
    // and containers of the tree are moved rather than copied.
    Json takeEntry(Json&& entry)
    {
        // toEntry never leaves an array bare, so one found here is malformed. Other non-objects
        // are scalars and pass as they stand.
        if (!entry.is_object()) return entry.is_array() ? fail() : std::move(entry);
        if (entry.size() == 1 && entry.contains("a") && entry.front().is_array()) {
            Json items = std::move(entry.front());
            // A broken item becomes null and sets the flag while the walk goes on, so the caller
            // must look at the flag before using the tree.
            for (Json& item : items) item = takeEntry(std::move(item));
            return items;
        }
        if (entry.size() == 1 && entry.contains("d") && entry.front().is_object()) {
            Json members = std::move(entry.front());
            for (Json& member : members) member = takeEntry(std::move(member));
            return members;
        }
        if (isObjectEntry(entry)) return nullptr;  // an object where a value was asked for
        return fail();
    }

    std::shared_ptr<NSCoding> objectFromEntry(const Json& entry)
    {
        if (entry.is_null()) return nullptr;
        if (!isObjectEntry(entry) || !entry["c"].is_string() || !entry["k"].is_object()) {
            fail();
            return nullptr;
        }
        const std::string& name = entry["c"].get_ref<const std::string&>();
        CodingFactory factory = factoryFor(name);
        std::shared_ptr<NSCoding> object = factory ? factory() : nullptr;
        if (!object || depth >= kMaxObjectDepth) {
            if (!object) NSLog("Unarchiving: no class registered as \"%s\"", name.c_str());
            fail();
            return nullptr;
        }
        // initWithCoder can come back here through the coder's shared context, so depth bounds the
        // recursion: 64 objects may be open at once and the next one fails.
        ++depth;
        NSCoder coder(entry["k"], shared());
        object->initWithCoder(coder);
        --depth;
        // Tests the flag of the whole run, so a failure in a nested object, or earlier in the
        // archive, withholds this one too.
        return failed ? nullptr : object;
    }

    Json objectToEntry(const std::shared_ptr<const NSCoding>& object)
    {
        if (!object) return nullptr;
        // The set holds just the objects open above this one. If A holds B and B holds A, the
        // second insert of A fails and stops the recursion.
        if (!encoding.insert(object.get()).second) {
            NSLog("Archiving: %s refers back to itself; archives hold trees only", object->className().c_str());
            fail();
            return nullptr;
        }
        NSCoder coder(Json::object(), shared());
        object->encodeWithCoder(coder);
        // Taken out again so that the same object may appear in two places. It is then written
        // twice, and reading gives two separate objects.
        encoding.erase(object.get());
        return Json{{"c", object->className()}, {"k", coder.values()}};
    }

    Json fail()
    {
        failed = true;
        return nullptr;
    }

    std::shared_ptr<Context> shared() { return self.lock(); }
    // Weak, since a strong pointer to itself would keep the context alive for ever. make() sets
    // it; for a context built any other way shared() gives null.
    std::weak_ptr<Context> self;

    static std::shared_ptr<Context> make()
    {
        auto context = std::make_shared<Context>();
        context->self = context;
        return context;
    }
};

NSCoder::NSCoder(Json values, std::shared_ptr<Context> context)
    : values_(std::move(values)), context_(std::move(context))
{
}

bool NSCoder::failed() const { return context_ && context_->failed; }

// ---- encoding

void NSCoder::encodeObject(const Json& value, const std::string& key)
{
    // Each level of a value takes two in the archive, which is read back only to kMaxStoredDepth.
    if (nw::jsonDepth(value, kMaxValueDepth) > kMaxValueDepth) {
        NSLog("Archiving: the value of \"%s\" nests too deep to be read back", key.c_str());
        // A coder made without a context gets one here, to hold the failure.
        if (!context_) context_ = Context::make();
        context_->fail();
        return;
    }
    values_[key] = toEntry(value);
}

void NSCoder::encodeObject(const std::shared_ptr<const NSCoding>& object, const std::string& key)
{
    if (!context_) context_ = Context::make();
    values_[key] = context_->objectToEntry(object);
}

void NSCoder::encodeObjectArray(const std::vector<std::shared_ptr<const NSCoding>>& objects, const std::string& key)
{
    if (!context_) context_ = Context::make();
    Json items = Json::array();
    // A null element is stored as null but skipped on reading, so [a, null, b] comes back as [a,
    // b].
    for (const auto& object : objects) items.push_back(context_->objectToEntry(object));
    values_[key] = Json{{"a", std::move(items)}};
}

void NSCoder::encodeInteger(std::int64_t value, const std::string& key) { values_[key] = value; }
void NSCoder::encodeDouble(double value, const std::string& key) { values_[key] = value; }
void NSCoder::encodeBool(bool value, const std::string& key) { values_[key] = value; }

// ---- decoding

bool NSCoder::containsValueForKey(const std::string& key) const { return values_.contains(key); }

Json NSCoder::decodeValueForKey(const std::string& key) const
{
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    // A coder without a context decodes with a temporary one, so a malformed entry gives null but
    // leaves no mark on the coder.
    if (!context_) return Context::make()->fromEntry(*it);
    return context_->fromEntry(*it);
}

std::int64_t NSCoder::decodeIntegerForKey(const std::string& key) const
{
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const Json& v = *it;
    // Must precede the is_number_integer test, which is also true for unsigned numbers. Values
    // above the signed range are clamped: 2^63 gives 2^63 - 1.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (std::isnan(d)) return 0;
        // The limits are 2^63 and -2^63, both exact as doubles. Converting a real that is out of
        // range is undefined, so these are clamped first; the cast below then cuts towards zero,
        // -2.7 giving -2.
        if (d >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
        if (d <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(d);
    }
    return 0;
}

double NSCoder::decodeDoubleForKey(const std::string& key) const
{
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    if (it->is_number()) return it->get<double>();
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    return 0;
}

bool NSCoder::decodeBoolForKey(const std::string& key) const
{
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    // Compared as a real, so 0.5 is true although decodeIntegerForKey gives 0 for it.
    if (it->is_number()) return it->get<double>() != 0;
    return false;
}

std::string NSCoder::decodeStringForKey(const std::string& key) const
{
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

std::shared_ptr<NSCoding> NSCoder::decodeObjectForKey(const std::string& key) const
{
    auto it = values_.find(key);
    if (it == values_.end() || !context_) return nullptr;
    return context_->objectFromEntry(*it);
}

std::vector<std::shared_ptr<NSCoding>> NSCoder::decodeObjectArrayForKey(const std::string& key) const
{
    std::vector<std::shared_ptr<NSCoding>> out;
    auto it = values_.find(key);
    if (it == values_.end() || !context_) return out;
    const Json& entry = *it;
    if (!entry.is_object() || entry.size() != 1 || !entry.contains("a") || !entry.front().is_array()) {
        // A container of the wrong shape breaks the archive, while a scalar such as 5 only gives
        // an empty list.
        if (isObjectEntry(entry) || entry.is_object() || entry.is_array()) context_->fail();
        return out;
    }
    for (const auto& item : entry.front()) {
        if (item.is_null()) continue;
        if (!isObjectEntry(item)) {
            context_->fromEntry(item);  // values in the array are skipped, malformed ones break it
            continue;
        }
        if (auto object = context_->objectFromEntry(item)) out.push_back(std::move(object));
    }
    return out;
}

// ---- archiver and unarchiver

namespace {

// Writes the archive of a value straight as the CBOR that encodeStoredValue would make of its
// entry tree ({"archive": kFormat, "root": entry}), byte for byte, without building that tree.
class ValueArchiveWriter {
public:
    nw::Bytes archive(const Json& root)
    {
        // Members go out in sorted key order, "archive" before "root", as Json would hold them;
        // this keeps the bytes equal. 5 is CBOR's map type.
        head(5, 2);
        text("archive");
        head(0, kFormat);
        text("root");
        entry(root);
        return std::move(out_);
    }

private:
    void head(std::uint8_t major, std::uint64_t n)
    {
        // The type fills the top three bits, and the shortest form that holds n is used: a map of
        // 1 member starts with A1, and the integer 500 is 19 01 F4.
        const auto type = static_cast<std::uint8_t>(major << 5);
        if (n <= 0x17) {
            out_.push_back(static_cast<std::uint8_t>(type | n));
        } else if (n <= 0xFF) {
            out_.push_back(type | 0x18);
            out_.push_back(static_cast<std::uint8_t>(n));
        } else if (n <= 0xFFFF) {
            out_.push_back(type | 0x19);
            bigEndian(n, 2);
        } else if (n <= 0xFFFFFFFF) {
            out_.push_back(type | 0x1A);
            bigEndian(n, 4);
        } else {
            out_.push_back(type | 0x1B);
            bigEndian(n, 8);
        }
    }

    void bigEndian(std::uint64_t n, int bytes)
    {
        for (int i = bytes - 1; i >= 0; --i) out_.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    }

    void text(std::string_view s)
    {
        head(3, s.size());
        out_.insert(out_.end(), s.begin(), s.end());
    }

    void real(double d)
    {
        // As the JSON library writes a real: NaN and the infinities in half precision, a value
        // single precision holds exactly in single precision, anything else in double.
        if (std::isnan(d)) {
            out_.insert(out_.end(), {0xF9, 0x7E, 0x00});
        } else if (std::isinf(d)) {
            out_.insert(out_.end(), {0xF9, static_cast<std::uint8_t>(std::signbit(d) ? 0xFC : 0x7C), 0x00});
        } else if (d >= static_cast<double>(std::numeric_limits<float>::lowest()) &&
                   d <= static_cast<double>(std::numeric_limits<float>::max()) &&
                   static_cast<double>(static_cast<float>(d)) == d) {
            // 0.5 comes here as FA 3F 00 00 00, while 0.1 changes when narrowed to float and goes
            // out as a double. The range is tested first because narrowing a double beyond float's
            // range is undefined.
            out_.push_back(0xFA);
            bigEndian(std::bit_cast<std::uint32_t>(static_cast<float>(d)), 4);
        } else {
            out_.push_back(0xFB);
            bigEndian(std::bit_cast<std::uint64_t>(d), 8);
        }
    }

    void entry(const Json& value)
    {
        switch (value.type()) {
        case Json::value_t::object:
            // These are the wrappers that toEntry makes; a change in one needs the same change in
            // the other.
            head(5, 1);
            text("d");
            head(5, value.size());
            for (const auto& [key, item] : value.items()) {
                text(key);
                entry(item);
            }
            break;
        case Json::value_t::array:
            head(5, 1);
            text("a");
            head(4, value.size());
            for (const auto& item : value) entry(item);
            break;
        case Json::value_t::string: text(value.get_ref<const std::string&>()); break;
        case Json::value_t::boolean: out_.push_back(value.get<bool>() ? 0xF5 : 0xF4); break;
        case Json::value_t::number_unsigned: head(0, value.get<std::uint64_t>()); break;
        case Json::value_t::number_integer: {
            // CBOR stores a negative n as -1 - n, so -500 is written as 499. Adding 1 before
            // negating keeps the smallest int64 from overflowing.
            const auto n = value.get<std::int64_t>();
            if (n >= 0) head(0, static_cast<std::uint64_t>(n));
            else head(1, static_cast<std::uint64_t>(-(n + 1)));
            break;
        }
        case Json::value_t::number_float: real(value.get<double>()); break;
        case Json::value_t::binary: {
            const auto& bytes = value.get_binary();
            // A subtype goes out as a CBOR tag in front of the bytes. Even a small one takes the
            // two-byte form, so 5 is D8 05, as the JSON library writes it.
            if (bytes.has_subtype()) {
                const std::uint64_t subtype = bytes.subtype();
                if (subtype <= 0xFF) {
                    out_.insert(out_.end(), {0xD8, static_cast<std::uint8_t>(subtype)});
                } else if (subtype <= 0xFFFF) {
                    out_.push_back(0xD9);
                    bigEndian(subtype, 2);
                } else if (subtype <= 0xFFFFFFFF) {
                    out_.push_back(0xDA);
                    bigEndian(subtype, 4);
                } else {
                    out_.push_back(0xDB);
                    bigEndian(subtype, 8);
                }
            }
            head(2, bytes.size());
            out_.insert(out_.end(), bytes.begin(), bytes.end());
            break;
        }
        case Json::value_t::null:
        case Json::value_t::discarded: out_.push_back(0xF6); break;
        }
    }

    nw::Bytes out_;
};

// encodeRoot must store an entry under "root". Empty bytes stand for failure.
nw::Bytes archiveRoot(const std::function<void(NSCoder&)>& encodeRoot)
{
    try {
        auto context = NSCoder::Context::make();
        NSCoder top(Json::object(), context);
        encodeRoot(top);
        // Tested before "root" is read, since a refused value leaves that key unwritten.
        if (top.failed()) return {};
        nw::Bytes bytes = nw::encodeStoredValue(Json{{"archive", kFormat}, {"root", top.values().at("root")}});
        if (bytes.empty()) NSLog("Archiving failed: the archive nests too deep to be read back");
        return bytes;
    } catch (const std::exception& e) {
        NSLog("Archiving failed: %s", e.what());
        return {};
    }
}

// Checks the envelope, then lets decodeRoot read "root", and returns nothing if that set the
// failure flag or threw. decodeRoot gets the root entry writable so that it may move it out.
template <class Result>
std::optional<Result> unarchiveRoot(std::span<const std::uint8_t> data,
                                    const std::function<std::optional<Result>(const NSCoder&, Json&)>& decodeRoot)
{
    try {
        auto tree = nw::decodeStoredValue(data);
        if (!tree || !tree->is_object() || tree->size() != 2 || !tree->contains("root") ||
            !tree->contains("archive") || (*tree)["archive"] != kFormat)
            return std::nullopt;
        NSCoder top(Json{{"root", std::move((*tree)["root"])}}, NSCoder::Context::make());
        std::optional<Result> result = decodeRoot(top, top.values().at("root"));
        if (top.failed()) return std::nullopt;
        return result;
    } catch (const std::exception& e) {
        NSLog("Unarchiving failed: %s", e.what());
        return std::nullopt;
    } catch (...) {
        NSLog("Unarchiving failed");
        return std::nullopt;
    }
}

}  // namespace

nw::Bytes NSKeyedArchiver::archivedDataWithRootObject(const std::shared_ptr<const NSCoding>& root)
{
    if (!root) return {};
    return archiveRoot([&](NSCoder& top) { top.encodeObject(root, "root"); });
}

nw::Bytes NSKeyedArchiver::archivedDataWithRootObjectArray(const std::vector<std::shared_ptr<const NSCoding>>& roots)
{
    // An empty list archives as {"a": []}, so it reads back as an empty list and not as a failure.
    return archiveRoot([&](NSCoder& top) { top.encodeObjectArray(roots, "root"); });
}

nw::Bytes NSKeyedArchiver::archivedDataWithRootValue(const Json& root)
{
    // What NSCoder::encodeObject refuses, refused the same way; the rest written in one pass.
    if (nw::jsonDepth(root, kMaxValueDepth) > kMaxValueDepth) {
        NSLog("Archiving: the value of \"root\" nests too deep to be read back");
        return {};
    }
    return ValueArchiveWriter().archive(root);
}

std::shared_ptr<NSCoding> NSKeyedUnarchiver::unarchiveObjectWithData(std::span<const std::uint8_t> data)
{
    auto result = unarchiveRoot<std::shared_ptr<NSCoding>>(
        data, [](const NSCoder& top, Json& root) -> std::optional<std::shared_ptr<NSCoding>> {
            if (!isObjectEntry(root)) return std::nullopt;
            return top.decodeObjectForKey("root");
        });
    return result ? *result : nullptr;
}

std::optional<std::vector<std::shared_ptr<NSCoding>>> NSKeyedUnarchiver::unarchiveObjectArrayWithData(
    std::span<const std::uint8_t> data)
{
    return unarchiveRoot<std::vector<std::shared_ptr<NSCoding>>>(
        data, [](const NSCoder& top, Json& root) -> std::optional<std::vector<std::shared_ptr<NSCoding>>> {
            // decodeObjectArrayForKey turns a scalar into an empty list without failing, so the
            // shape is tested first.
            if (!root.is_object() || root.size() != 1 || !root.contains("a")) return std::nullopt;
            return top.decodeObjectArrayForKey("root");
        });
}

std::optional<Json> NSKeyedUnarchiver::unarchiveValueWithData(std::span<const std::uint8_t> data)
{
    return unarchiveRoot<Json>(data, [](const NSCoder& top, Json& root) -> std::optional<Json> {
        // takeEntry would turn an object into null without setting the flag, so an object root is
        // refused here.
        if (isObjectEntry(root)) return std::nullopt;
        return top.context()->takeEntry(std::move(root));
    });
}

namespace {

// Reads what ValueArchiveWriter writes for a dictionary of scalars: {"archive": 1, "root": {"d":
// {key: scalar}}}, in that order and encoding, handing each member over as it is read.
class ArchivedDictionaryReader {
public:
    explicit ArchivedDictionaryReader(std::span<const std::uint8_t> bytes) : b_(bytes) {}

    // Members are handed over before the rest has been checked, so a false result can follow some
    // visits, and whoever owns the visitor must then drop what it gathered.
    bool read(NSKeyedUnarchiver::DictionaryVisitor& visitor)
    {
        std::uint64_t count = 0;
        // A2 opens the envelope of two members and A1 the wrapper around the dictionary. Each test
        // moves pos_ on, so the order of the tests is the order of the bytes.
        if (!expect({0xA2}) || !key("archive") || !expect({static_cast<std::uint8_t>(kFormat)}) || !key("root") ||
            !expect({0xA1}) || !key("d") || !head(5, count))
            return false;
        for (std::uint64_t i = 0; i < count; ++i) {
            std::string_view name;
            if (!textItem(name) || !member(name, visitor)) return false;
        }
        return pos_ == b_.size();
    }

private:
    bool expect(std::initializer_list<std::uint8_t> bytes)
    {
        for (std::uint8_t byte : bytes)
            if (pos_ >= b_.size() || b_[pos_++] != byte) return false;
        return true;
    }

    bool key(std::string_view name)
    {
        std::string_view found;
        return textItem(found) && found == name;
    }

    // The head of an item of major type `major`, its argument in `arg`.
    bool head(unsigned major, std::uint64_t& arg)
    {
        if (pos_ >= b_.size() || (b_[pos_] >> 5) != major) return false;
        return argument(b_[pos_++] & 31u, arg);
    }

    bool argument(unsigned info, std::uint64_t& arg) { return nw::readCborArgument(b_, pos_, info, arg); }

    bool textItem(std::string_view& text)
    {
        std::uint64_t length = 0;
        // The length is compared with the bytes that are left; adding a huge length to pos_ could
        // wrap round and pass.
        if (!head(3, length) || length > b_.size() - pos_) return false;
        // A view into the caller's data, not a copy: names and texts given to the visitor last
        // only as long as those bytes.
        text = std::string_view(reinterpret_cast<const char*>(b_.data() + pos_), static_cast<std::size_t>(length));
        pos_ += static_cast<std::size_t>(length);
        return true;
    }

    bool member(std::string_view name, NSKeyedUnarchiver::DictionaryVisitor& visitor)
    {
        if (pos_ >= b_.size()) return false;
        // Only peeked at: head() and textItem() take this byte themselves, and the simple values
        // below take it with ++pos_.
        const std::uint8_t initial = b_[pos_];
        std::uint64_t arg = 0;
        switch (initial >> 5) {
        case 0:
            if (!head(0, arg)) return false;
            visitor.scalar(name, Json(arg));
            return true;
        case 1:
            // An arg of 499 gives -500. The largest one allowed, 2^63 - 1, gives the smallest
            // int64; anything above would not fit.
            if (!head(1, arg) || arg > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
            visitor.scalar(name, Json(-1 - static_cast<std::int64_t>(arg)));
            return true;
        case 3: {
            std::string_view text;
            if (!textItem(text)) return false;
            visitor.text(name, text);
            return true;
        }
        default:
            break;
        }
        ++pos_;
        Json value;
        switch (initial) {
        case 0xF4: value = false; break;
        case 0xF5: value = true; break;
        case 0xF6: value = nullptr; break;
        case 0xFA:
            // 26 is the low five bits of FA and means a four-byte argument; 27 below is the same
            // for FB and eight bytes. The bits are then reinterpreted as a real, not converted.
            if (!argument(26, arg)) return false;
            value = static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(arg)));
            break;
        case 0xFB:
            if (!argument(27, arg)) return false;
            value = std::bit_cast<double>(arg);
            break;
        // Half-precision reals land here too, so a dictionary that holds NaN or an infinity is not
        // read by this class.
        default:
            return false;  // data, containers, tags and anything else: the general reader's
        }
        visitor.scalar(name, std::move(value));
        return true;
    }

    std::span<const std::uint8_t> b_;
    std::size_t pos_ = 0;
};

}  // namespace

bool NSKeyedUnarchiver::visitArchivedDictionary(std::span<const std::uint8_t> data, DictionaryVisitor& visitor)
{
    return ArchivedDictionaryReader(data).read(visitor);
}

namespace nw {

void registerCodingClass(const std::string& name, CodingFactory factory)
{
    std::lock_guard lock(registryMutex());
    registry()[name] = std::move(factory);
}

// A name registered with an empty factory counts as unregistered.
bool isCodingClassRegistered(const std::string& name) { return static_cast<bool>(factoryFor(name)); }

}  // namespace nw
