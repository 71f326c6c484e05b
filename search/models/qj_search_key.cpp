/*
 * Ties the record's four fields to properties of the same names on top of the QJModel schema, and
 * registers the class.
 */
#include "search/models/qj_search_key.hpp"

const nw::ModelSchema& QJSearchKey::modelSchema()
{
    // Built on the first call and shared by later ones.
    static const nw::ModelSchema schema("QJSearchKey", &QJModel::modelSchema(), {
        nw::property("curxWordId", &QJSearchKey::curxWordId),
        nw::property("curxWord", &QJSearchKey::curxWord),
        nw::property("useNum", &QJSearchKey::useNum),
        nw::property("isRecommend", &QJSearchKey::isRecommend),
    });
    return schema;
}

namespace nw::search {

void registerSearchRecords() { registerModelClass<QJSearchKey>(); }

}  // namespace nw::search
