/*
 * Fetches the shop classes and condenses them into one id-to-name object that replaces the stored
 * table as a whole, so a class that is gone from the reply also disappears from the defaults.
 */
#include "mall/merchants/rq_shop_class_model.hpp"

#include "platform/core/user_defaults.hpp"

const nw::ModelSchema& RQShopClassModel::modelSchema()
{
    static const nw::ModelSchema schema("RQShopClassModel", &RQModel::modelSchema(), {
        nw::property("cid", &RQShopClassModel::cid),
        nw::property("cname", &RQShopClassModel::cname),
    });
    return schema;
}

void RQShopClassModel::getShopClass()
{
    RQModel::postCacheParames<RQShopClassModel>(
        {{"headid", "-1"}}, "get.shopclass.list",
        [](std::vector<std::shared_ptr<RQShopClassModel>> records, std::optional<nw::HttpError> error) {
            if (error) return;
            auto& defaults = NSUserDefaults::standardUserDefaults();
            defaults.setObject(shopClass(records), kDefaultsKey);
            defaults.synchronize();
        });
}

Json RQShopClassModel::shopClass(const std::vector<std::shared_ptr<RQShopClassModel>>& records)
{
    // Starts as an object, so an empty list, or one whose records are all skipped, gives {} and
    // not null.
    Json table = Json::object();
    for (const auto& record : records)
        if (record && !record->cid.empty() && !record->cname.empty()) table[record->cid] = record->cname;
    return table;
}
