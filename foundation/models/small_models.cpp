/*
 * Names the members of two plain record models for the model base; each schema is built on its
 * first use and then shared.
 */
#include "foundation/models/small_models.hpp"

const nw::ModelSchema& DataModel::modelSchema()
{
    // A new member needs a line here as well as in the class. isDownLoad is the one bool among
    // strings.
    static const nw::ModelSchema schema("DataModel", nullptr, {
        nw::property("newsid", &DataModel::newsid),
        nw::property("articletype", &DataModel::articletype),
        nw::property("breviaryimges", &DataModel::breviaryimges),
        nw::property("notes", &DataModel::notes),
        nw::property("tlilte", &DataModel::tlilte),
        nw::property("updatetime", &DataModel::updatetime),
        nw::property("isRead", &DataModel::isRead),
        nw::property("isDownLoad", &DataModel::isDownLoad),
    });
    return schema;
}

const nw::ModelSchema& HHModel::modelSchema()
{
    static const nw::ModelSchema schema("HHModel", nullptr, {
        nw::property("title", &HHModel::title),
        nw::property("number", &HHModel::number),
        nw::property("image", &HHModel::image),
    });
    return schema;
}
