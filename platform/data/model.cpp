/*
 * Moves values between model objects and Json dictionaries or keyed archives, led by the property
 * list in each class's schema. Incoming values are brought to the canonical form of the property's
 * kind and then stored through its assign function; outgoing ones come from its read function,
 * where null means nil. Reading a plain archived dictionary takes a shorter way that gathers the
 * members first and assigns them afterwards in schema order. Schemas hold pointers and views into
 * their own and their parents' properties, so a parent must outlive its children.
 */
#include "platform/data/model.hpp"

#include <algorithm>
#include <limits>
#include <variant>

#include "platform/core/log.hpp"
#include "platform/core/values.hpp"

namespace nw {

// Canonical forms handed to ModelProperty::assign and returned by read:
//   Text, OptionalText: a text (null for nil); Integer: an int64; Real: a double;
//   Boolean: a bool; Value: any Json (null for nil).

ModelSchema::ModelSchema(std::string className, const ModelSchema* parent, std::vector<ModelProperty> properties,
                         std::optional<NullValues> nulls)
    : className_(std::move(className)),
      parent_(parent),
      properties_(std::move(properties)),
      nulls_(nulls ? *nulls : parent ? parent->nullValues() : NullValues::Empty)
{
    if (parent_) all_ = parent_->allProperties();
    // Takes addresses inside properties_, which must therefore not change after construction.
    for (const auto& property : properties_) all_.push_back(&property);
    for (std::size_t i = 0; i < all_.size(); ++i) byName_.emplace_back(all_[i]->name, i);
    // Stable, so properties of one name stay in base-first order. A base with id, name and a class
    // with age, id give (age, 2), (id, 0), (id, 3), (name, 1).
    std::stable_sort(byName_.begin(), byName_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

const ModelProperty* ModelSchema::find(std::string_view name) const
{
    // Searches from the end, so a class's own declaration is found before an inherited one of the
    // same name.
    for (auto it = all_.rbegin(); it != all_.rend(); ++it)
        if ((*it)->name == name) return *it;
    return nullptr;
}

std::optional<Json> convertForProperty(PropertyKind kind, const Json& value, NullValues nulls)
{
    // Null is settled before the kinds, since no scalar conversion below accepts it. Under Empty
    // an optional text becomes "", not nullopt.
    if (value.is_null()) {
        if (nulls == NullValues::Absent) return std::nullopt;
        switch (kind) {
        case PropertyKind::Text:
        case PropertyKind::OptionalText:
            return Json("");
        case PropertyKind::Integer:
            return Json(std::int64_t{0});
        case PropertyKind::Real:
            return Json(0.0);
        case PropertyKind::Boolean:
            return Json(false);
        case PropertyKind::Value:
            return Json();
        }
    }
    if (kind == PropertyKind::Value) {
        // Copying a value recurses through it: one nested past any real reply is refused.
        if (jsonDepth(value) > kMaxJsonDepth) {
            NSLog("Model: a value nesting deeper than %zu levels is left out", kMaxJsonDepth);
            return std::nullopt;
        }
        return value;
    }
    // Scalar kinds take numbers, booleans and texts; anything else leaves the property alone.
    if (!value.is_number() && !value.is_boolean() && !value.is_string()) return std::nullopt;
    switch (kind) {
    case PropertyKind::Text:
    case PropertyKind::OptionalText:
        return Json(description(value));
    case PropertyKind::Integer:
        return Json(integerValue(value));
    case PropertyKind::Real:
        return Json(doubleValue(value));
    case PropertyKind::Boolean:
        return Json(boolValue(value));
    case PropertyKind::Value:
        break;
    }
    return value;
}

namespace {

// Whether convertForProperty would hand back the value unchanged, so it can be assigned as it is.
bool modelValueIsCanonical(PropertyKind kind, const Json& value)
{
    // Saves the copy that a conversion would make. Null is canonical for no kind, so the null rule
    // is still applied by convertForProperty.
    switch (kind) {
    case PropertyKind::Text:
    case PropertyKind::OptionalText:
        return value.is_string();
    case PropertyKind::Integer:
        // An unsigned number above the int64 range must be converted: read directly as int64,
        // 9223372036854775808 would turn negative.
        return value.is_number_integer() &&
               (!value.is_number_unsigned() ||
                value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
    case PropertyKind::Real:
        return value.is_number_float();
    case PropertyKind::Boolean:
        return value.is_boolean();
    case PropertyKind::Value:
        // Sent through convertForProperty so that its depth limit is checked.
        return false;
    }
    return false;
}

// Assigns a reply value to the property in its kind's form; a value the kind cannot take leaves it.
void assignModelValue(Model& model, const ModelProperty& property, const Json& value, NullValues nulls)
{
    if (modelValueIsCanonical(property.kind, value)) property.assign(model, value);
    else if (auto converted = convertForProperty(property.kind, value, nulls)) property.assign(model, *converted);
}

}  // namespace

void Model::setValuesForKeysWithDictionary(const Json& dictionary)
{
    if (!dictionary.is_object()) return;
    const ModelSchema& s = schema();
    // Walks the schema, not the dictionary, so setters that derive other fields run in a fixed
    // order. A name declared in both base and derived class is assigned twice, the derived one
    // last.
    for (const ModelProperty* property : s.allProperties()) {
        auto found = dictionary.find(property->name);
        if (found == dictionary.end()) continue;
        assignModelValue(*this, *property, *found, s.nullValues());
    }
}

void Model::setValueForKey(const Json& value, std::string_view key)
{
    const ModelSchema& s = schema();
    // Reaches only the most derived property of the name, unlike filling from a dictionary.
    const ModelProperty* property = s.find(key);
    if (property) assignModelValue(*this, *property, value, s.nullValues());
}

namespace {

// The members of an archived dictionary, each kept at the positions of the properties of its name
// until all are read, so that they are assigned in the properties' order as from a dictionary.
class ModelArchivedMembers final : public NSKeyedUnarchiver::DictionaryVisitor {
public:
    explicit ModelArchivedMembers(const ModelSchema& schema) : schema_(schema), slots_(schema.allProperties().size()) {}

    void text(std::string_view key, std::string_view value) override
    {
        // Stores the text for each property of that name; a key the schema lacks matches none and
        // is dropped. If a key comes twice, the later value replaces the earlier.
        for (std::size_t at = seek(key); at < byName_.size() && byName_[at].first == key; ++at)
            slots_[byName_[at].second] = std::string(value);
    }
    void scalar(std::string_view key, Json value) override
    {
        for (std::size_t at = seek(key); at < byName_.size() && byName_[at].first == key; ++at)
            slots_[byName_[at].second] = value;
    }

    // To be called once, after the visit: it moves the texts out of their slots. Slots still empty
    // leave their properties as they were.
    void assignTo(Model& model)
    {
        const auto& all = schema_.allProperties();
        for (std::size_t i = 0; i < all.size(); ++i) {
            const ModelProperty& property = *all[i];
            if (auto* text = std::get_if<std::string>(&slots_[i])) {
                if (property.assignText) {
                    property.assignText(model, std::move(*text));
                    continue;
                }
                // The property is not a text one, so the text takes the usual conversion: "25" for
                // an integer property is stored as 25.
                slots_[i] = Json(std::move(*text));
            }
            if (auto* value = std::get_if<Json>(&slots_[i])) assignModelValue(model, property, *value, schema_.nullValues());
        }
    }

private:
    // The first property named `key` or after it. Members come sorted as written, so the search
    // goes on from the last one; a key out of order starts it again.
    std::size_t seek(std::string_view key)
    {
        // An entry before the cursor that is not below the key means the search has gone too far.
        // With age, id, id, name, seeking "id" stops at 1 and "name" at 3; "age" after that
        // restarts from 0.
        if (cursor_ > 0 && byName_[cursor_ - 1].first >= key) cursor_ = 0;
        while (cursor_ < byName_.size() && byName_[cursor_].first < key) ++cursor_;
        return cursor_;
    }

    const ModelSchema& schema_;
    // Initialised from schema_, so it must stay declared after it.
    const std::vector<std::pair<std::string_view, std::size_t>>& byName_ = schema_.propertiesByName();
    std::size_t cursor_ = 0;
    // One slot per position in allProperties(); monostate marks a member that has not come.
    std::vector<std::variant<std::monostate, std::string, Json>> slots_;
};

}  // namespace

bool Model::initWithArchivedDictionary(std::span<const std::uint8_t> data)
{
    ModelArchivedMembers members(schema());
    // Nothing is assigned until the whole visit has succeeded, so a refused archive leaves the
    // model untouched for the general decoding below.
    if (NSKeyedUnarchiver::visitArchivedDictionary(data, members)) {
        members.assignTo(*this);
        return true;
    }
    auto value = NSKeyedUnarchiver::unarchiveValueWithData(data);
    if (!value || value->is_null()) return false;
    // A virtual call, so what a derived model adds to its filling runs on this way, but not on the
    // direct one above.
    initWithDictionary(*value);
    return true;
}

Json Model::valueForKey(std::string_view key) const
{
    const ModelProperty* property = schema().find(key);
    return property ? property->read(*this) : Json();
}

Json Model::dictionary() const
{
    Json out = Json::object();
    for (const auto& property : schema().properties()) {
        Json value = property.read(*this);
        // An empty text reads as null and is left out, while 0 and false stay: state "" and count
        // 0 give only count.
        if (!value.is_null()) out[property.name] = std::move(value);
    }
    return out;
}

std::string Model::description() const
{
    const ModelSchema& s = schema();
    std::string out = s.className() + " {";
    bool first = true;
    for (const ModelProperty* property : s.allProperties()) {
        out += first ? "" : ", ";
        first = false;
        out += property->name + ": ";
        Json value = property->read(*this);
        // Nil is tested before secrecy, so an unset secret shows as nil. The plain dump replaces
        // invalid UTF-8, which would otherwise make it throw.
        if (value.is_null()) out += "nil";
        else if (property->secret) out += maskSecret(value.is_string() ? value.get<std::string>() : value.dump());
        else out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    return out + "}";
}

void Model::encodeWithCoder(NSCoder& coder) const
{
    for (const ModelProperty* property : schema().allProperties()) {
        Json value = property->read(*this);
        // Nil is not written at all, so initWithCoder() finds no such key and leaves that property
        // alone.
        if (value.is_null()) continue;
        // The typed reads rely on read() returning the canonical form of the kind; texts and raw
        // values go in as objects.
        switch (property->kind) {
        case PropertyKind::Integer:
            coder.encodeInteger(value.get<std::int64_t>(), property->name);
            break;
        case PropertyKind::Real:
            coder.encodeDouble(value.get<double>(), property->name);
            break;
        case PropertyKind::Boolean:
            coder.encodeBool(value.get<bool>(), property->name);
            break;
        default:
            coder.encodeObject(value, property->name);
            break;
        }
    }
}

void Model::initWithCoder(const NSCoder& coder)
{
    for (const ModelProperty* property : schema().allProperties()) {
        if (!coder.containsValueForKey(property->name)) continue;
        // An archived null empties the property even in a class whose rule is Absent. Values are
        // converted again, so one archived under another kind still fits where a conversion
        // exists.
        if (auto value = convertForProperty(property->kind, coder.decodeValueForKey(property->name), NullValues::Empty))
            property->assign(*this, *value);
    }
}

}  // namespace nw
