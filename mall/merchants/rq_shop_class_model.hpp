#pragma once
// The shop classes: goods records carry only a class id, and rows show the class's name from a
// table kept in the user defaults under "shopClass" (class id to class name, both texts). The
// launch fetches the list ("get.shopclass.list", headid "-1", through the cached GET) on every
// start and replaces the table when the call succeeds; a failed call leaves the stored table.
#include <memory>
#include <string>
#include <vector>

#include "foundation/models/rq_model.hpp"

class RQShopClassModel : public RQModel {
    NW_MODEL_SCHEMA
public:
    static constexpr const char* kDefaultsKey = "shopClass";

    std::string cid;    // class id
    std::string cname;  // class name

    // Fetches the list and stores the table; failures are ignored.
    static void getShopClass();
    // The table of the records in order: a later record with the same id replaces the earlier
    // name; a record without an id or a name is skipped.
    static Json shopClass(const std::vector<std::shared_ptr<RQShopClassModel>>& records);
};
