#pragma once
// The older envelope model: a reply ({"total": ..., "data": [...], "error": ...}) mapped onto a
// QJModel whose `data` holds one model object per record. QJModel is also the base of the feature
// models that the tool subclasses map records to: a subclass declares one property per server key,
// named exactly as the key, and gets filling, `dictionary()`, archiving and its description from
// that one list (platform/data/model.hpp).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/model.hpp"

namespace nw {

// A model class passed as a value: makes an empty instance. An empty ModelClass is the null class
// marker: no record is mapped.
using ModelClass = std::function<std::shared_ptr<Model>()>;

template <class T>
ModelClass modelClass()
{
    return [] { return std::make_shared<T>(); };
}

inline ModelClass nullModelClass() { return {}; }

}  // namespace nw

class QJModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::int64_t total = 0;
    std::string error;
    // The records of an envelope made by QJTool::parse; not filled from a dictionary.
    std::vector<std::shared_ptr<nw::Model>> data;

    // The records of type T (others are left out).
    template <class T>
    std::vector<std::shared_ptr<T>> dataOf() const
    {
        std::vector<std::shared_ptr<T>> records;
        for (const auto& record : data)
            if (auto typed = std::dynamic_pointer_cast<T>(record)) records.push_back(typed);
        return records;
    }

    // A new instance of T filled from the dictionary.
    template <class T = QJModel>
    static std::shared_ptr<T> modelOfDictionary(const Json& dictionary)
    {
        return nw::modelOfDictionary<T>(dictionary);
    }

    // One object: the model's `dictionary()` (its own class's properties).
    void encodeWithCoder(NSCoder& coder) const override;
    void initWithCoder(const NSCoder& coder) override;
};
