#pragma once
// Model objects declared once. Each model class lists its properties a single time (name, member
// or accessors, and so the kind); from that one list come:
//   - filling from a reply dictionary: every declared property, base class first and then in
//     declared order, takes the value under its exact name; unknown keys are ignored;
//   - key-value access by name (unknown names ignored);
//   - `dictionary()`: the class's own properties (not inherited ones), nil values left out;
//   - keyed archiving and unarchiving (NSCoding) of every property;
//   - a readable description;
//   - making an instance by class name (registerModelClass / makeModel).
//
// Kinds and conversions when filling (a value of an unsuitable kind, such as an array for a text,
// leaves the property as it was):
//   text      std::string                 texts as they are; numbers as decimal text (1.0 → "1",
//                                         true → "1"); "" counts as nil in dictionary()
//   text?     std::optional<std::string>  the same; nullopt is nil
//   integer   any integer type            numbers (reals truncated) and numeric texts ("25" → 25,
//                                         "12abc" → 12, "abc" → 0); clamped to the member's range
//   real      double, float               numbers and numeric texts
//   boolean   bool                        numbers and texts as the phone reads them ("1", "YES")
//   value     Json                        stored as it came: arrays, dictionaries, numbers kept
//                                         raw; null is nil; nested deeper than nw::kMaxJsonDepth
//                                         it is left out (the property keeps its value)
// JSON null, by the class's null rule: NullValues::Empty (the default) empties the property
// ("", 0, NO, null); NullValues::Absent treats it like a missing key.
//
// Declaring a model:
//
//   class RQPictureModel : public RQModel {
//       NW_MODEL_SCHEMA
//   public:
//       std::string state, msg;
//   };
//   const nw::ModelSchema& RQPictureModel::modelSchema()
//   {
//       static const nw::ModelSchema schema("RQPictureModel", &RQModel::modelSchema(), {
//           nw::property("state", &RQPictureModel::state),
//           nw::property("msg", &RQPictureModel::msg),
//       });
//       return schema;
//   }
//
// A property whose setter does more than store (derives other fields) is declared with it:
// nw::property("LiveTime", &ZhiBoModel::LiveTime, &ZhiBoModel::setLiveTime).
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/core/keyed_archive.hpp"
#include "platform/data/class_registry.hpp"

namespace nw {

enum class NullValues { Empty, Absent };

enum class PropertyKind { Text, OptionalText, Integer, Real, Boolean, Value };

class Model;

struct ModelProperty {
    std::string name;
    PropertyKind kind = PropertyKind::Value;
    // Takes the value in its kind's form (see canonical forms in model.cpp); reads it back, null for
    // nil.
    std::function<void(Model&, const Json&)> assign;
    std::function<Json(const Model&)> read;
    // For text properties: takes a text as it is, without going through a Json.
    std::function<void(Model&, std::string&&)> assignText;
    // Shown masked in descriptions (passwords, tokens).
    bool secret = false;

    ModelProperty&& masked() &&
    {
        secret = true;
        return std::move(*this);
    }
};

class ModelSchema {
public:
    // `parent`: the schema of the base model class, or null for a class right below Model.
    // `nulls`: this class's null rule; by default the parent's, else Empty.
    ModelSchema(std::string className, const ModelSchema* parent, std::vector<ModelProperty> properties,
                std::optional<NullValues> nulls = std::nullopt);

    const std::string& className() const { return className_; }
    const ModelSchema* parent() const { return parent_; }
    NullValues nullValues() const { return nulls_; }
    // The class's own properties in declared order.
    const std::vector<ModelProperty>& properties() const { return properties_; }
    // Inherited ones first, then the class's own.
    const std::vector<const ModelProperty*>& allProperties() const { return all_; }
    // The property of that exact name (the most derived declaration), or null.
    const ModelProperty* find(std::string_view name) const;
    // Every property as (name, position in allProperties()), sorted by name (a name's properties
    // in their order).
    const std::vector<std::pair<std::string_view, std::size_t>>& propertiesByName() const { return byName_; }

private:
    std::string className_;
    const ModelSchema* parent_;
    std::vector<ModelProperty> properties_;
    std::vector<const ModelProperty*> all_;
    std::vector<std::pair<std::string_view, std::size_t>> byName_;  // (name, position in all_), sorted
    NullValues nulls_;
};

class Model : public NSCoding {
public:
    virtual const ModelSchema& schema() const = 0;
    std::string className() const override { return schema().className(); }

    // Fills from a reply dictionary (anything else is ignored). Models that do more on filling
    // override it and call the base first.
    virtual void initWithDictionary(const Json& dictionary) { setValuesForKeysWithDictionary(dictionary); }
    // initWithDictionary of what NSKeyedArchiver::archivedDataWithRootValue made of a reply
    // dictionary; false, nothing filled, when the data holds no value. A dictionary of plain
    // scalars is read straight into the properties, so a model that overrides initWithDictionary
    // overrides this too.
    virtual bool initWithArchivedDictionary(std::span<const std::uint8_t> data);
    void setValuesForKeysWithDictionary(const Json& dictionary);
    void setValueForKey(const Json& value, std::string_view key);
    // The property's value; null for nil and for names the class does not declare.
    Json valueForKey(std::string_view key) const;

    Json dictionary() const;
    std::string description() const;

    void encodeWithCoder(NSCoder& coder) const override;
    void initWithCoder(const NSCoder& coder) override;
};

// Converts a reply value to a property's kind; none when the property keeps its value.
std::optional<Json> convertForProperty(PropertyKind kind, const Json& value, NullValues nulls);

// ---- declaring properties

namespace detail {

template <class V>
constexpr PropertyKind propertyKindOf()
{
    if constexpr (std::is_same_v<V, std::string>) return PropertyKind::Text;
    else if constexpr (std::is_same_v<V, std::optional<std::string>>) return PropertyKind::OptionalText;
    else if constexpr (std::is_same_v<V, bool>) return PropertyKind::Boolean;
    else if constexpr (std::is_integral_v<V>) return PropertyKind::Integer;
    else if constexpr (std::is_floating_point_v<V>) return PropertyKind::Real;
    else if constexpr (std::is_same_v<V, Json>) return PropertyKind::Value;
    else static_assert(sizeof(V) == 0, "a model property is a text, an optional text, a number, a bool or a Json");
}

template <class V>
V fromCanonical(const Json& value)
{
    if constexpr (std::is_same_v<V, std::string>) {
        return value.is_string() ? value.get<std::string>() : std::string();
    } else if constexpr (std::is_same_v<V, std::optional<std::string>>) {
        if (value.is_string()) return value.get<std::string>();
        return std::nullopt;
    } else if constexpr (std::is_same_v<V, bool>) {
        return value.is_boolean() && value.get<bool>();
    } else if constexpr (std::is_integral_v<V>) {
        std::int64_t number = value.is_number_integer() ? value.get<std::int64_t>() : 0;
        if constexpr (std::is_unsigned_v<V>) {
            if (number < 0) return 0;
            if (static_cast<std::uint64_t>(number) > std::numeric_limits<V>::max())
                return std::numeric_limits<V>::max();
        } else {
            if (number < static_cast<std::int64_t>(std::numeric_limits<V>::min())) return std::numeric_limits<V>::min();
            if (number > static_cast<std::int64_t>(std::numeric_limits<V>::max())) return std::numeric_limits<V>::max();
        }
        return static_cast<V>(number);
    } else if constexpr (std::is_floating_point_v<V>) {
        return value.is_number() ? static_cast<V>(value.get<double>()) : V(0);
    } else {
        return value;
    }
}

template <class V>
Json toCanonical(const V& value)
{
    if constexpr (std::is_same_v<V, std::string>) {
        return value.empty() ? Json() : Json(value);
    } else if constexpr (std::is_same_v<V, std::optional<std::string>>) {
        return value ? Json(*value) : Json();
    } else if constexpr (std::is_same_v<V, bool>) {
        return value;
    } else if constexpr (std::is_integral_v<V>) {
        if constexpr (std::is_unsigned_v<V> && sizeof(V) >= sizeof(std::int64_t)) {
            if (value > static_cast<V>(std::numeric_limits<std::int64_t>::max()))
                return std::numeric_limits<std::int64_t>::max();
        }
        return static_cast<std::int64_t>(value);
    } else if constexpr (std::is_floating_point_v<V>) {
        return static_cast<double>(value);
    } else {
        return value;
    }
}

template <class M, class V>
ModelProperty makeProperty(std::string name, std::function<V(const M&)> get, std::function<void(M&, V)> set)
{
    static_assert(std::is_base_of_v<Model, M>, "properties belong to a Model class");
    ModelProperty property;
    property.name = std::move(name);
    property.kind = propertyKindOf<V>();
    if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::optional<std::string>>) {
        property.assignText = [set](Model& model, std::string&& text) {
            if (auto self = dynamic_cast<M*>(&model)) set(*self, V(std::move(text)));
        };
    }
    property.assign = [set = std::move(set)](Model& model, const Json& value) {
        if (auto self = dynamic_cast<M*>(&model)) set(*self, fromCanonical<V>(value));
    };
    property.read = [get = std::move(get)](const Model& model) {
        auto self = dynamic_cast<const M*>(&model);
        return self ? toCanonical<V>(get(*self)) : Json();
    };
    return property;
}

}  // namespace detail

// A stored member.
template <class M, class V>
ModelProperty property(std::string name, V M::*member)
{
    return detail::makeProperty<M, V>(
        std::move(name), [member](const M& m) { return m.*member; }, [member](M& m, V v) { m.*member = std::move(v); });
}

// A member read directly and written through its setter.
template <class M, class V, class A>
ModelProperty property(std::string name, V M::*member, void (M::*setter)(A))
{
    static_assert(std::is_same_v<std::remove_cvref_t<A>, V>, "the setter takes the member's type");
    return detail::makeProperty<M, V>(
        std::move(name), [member](const M& m) { return m.*member; },
        [setter](M& m, V v) { (m.*setter)(std::move(v)); });
}

// A getter and a setter.
template <class M, class R, class A>
ModelProperty property(std::string name, R (M::*getter)() const, void (M::*setter)(A))
{
    using V = std::remove_cvref_t<R>;
    static_assert(std::is_same_v<std::remove_cvref_t<A>, V>, "the setter takes the getter's type");
    return detail::makeProperty<M, V>(
        std::move(name), [getter](const M& m) { return V((m.*getter)()); },
        [setter](M& m, V v) { (m.*setter)(std::move(v)); });
}

// ---- making models

// A new model of class T filled from a dictionary.
template <class T>
std::shared_ptr<T> modelOfDictionary(const Json& dictionary)
{
    auto model = std::make_shared<T>();
    model->initWithDictionary(dictionary);
    return model;
}

// One model per element of an array, in order; elements that are not dictionaries are skipped.
template <class T>
std::vector<std::shared_ptr<T>> modelsOfArray(const Json& array)
{
    std::vector<std::shared_ptr<T>> models;
    if (!array.is_array()) return models;
    for (const auto& element : array)
        if (element.is_object()) models.push_back(modelOfDictionary<T>(element));
    return models;
}

// Registers T under its schema's class name for makeModel and for unarchiving.
template <class T>
void registerModelClass()
{
    const std::string& name = T::modelSchema().className();
    ClassRegistry<Model>::registerClass<T>(name);
    registerCodingClass<T>(name);
}

// A new, empty model of the named class; null when the name is not registered.
inline std::shared_ptr<Model> makeModel(const std::string& className)
{
    return ClassRegistry<Model>::make(className);
}

}  // namespace nw

// Declares the schema functions of a model class; define `modelSchema()` in the source file.
#define NW_MODEL_SCHEMA                                                       \
public:                                                                       \
    static const nw::ModelSchema& modelSchema();                              \
    const nw::ModelSchema& schema() const override { return modelSchema(); } \
                                                                              \
private:
