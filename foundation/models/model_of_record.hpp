#pragma once
// A model made from one record of a reply.
#include <memory>

#include "platform/core/json.hpp"

namespace nw {

// A new model of class `Model` filled from `record`; anything but a dictionary leaves it empty.
template <class Model> std::shared_ptr<Model> modelOfRecord(const Json& record)
{
    auto model = std::make_shared<Model>();
    if (record.is_object()) model->initWithDictionary(record);
    return model;
}

}  // namespace nw
