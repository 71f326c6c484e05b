#pragma once
// Records that carry arrays of other records (list ads, special-topic columns, comments with
// their parents). The reply brings such an array as dictionaries under a key of the record; the
// news data facade builds the inner records and hands them back through this interface, so the
// record classes, which live with their screens, need nothing from the facade but this.
#include <memory>
#include <string>
#include <vector>

#include "foundation/models/qj_model.hpp"

namespace nw::api {

class NestedRecords {
public:
    virtual ~NestedRecords() = default;
    // The records built, in order, from the array of dictionaries under `key`.
    virtual void setNestedRecords(const std::string& key, std::vector<std::shared_ptr<QJModel>> records) = 0;
};

}  // namespace nw::api
