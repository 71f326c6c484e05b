/*
 * Ties the names of a live person's detail fields to the model's members, so that a dictionary can
 * be turned into a filled object through that table.
 */
#include "live/models/rq_live_people_detail_model.hpp"

const nw::ModelSchema& RQLivePeopleDetailModel::modelSchema()
{
    using D = RQLivePeopleDetailModel;
    // Built on the first call and kept for the whole run, so the returned reference stays valid. A
    // new member needs its own line here to be filled.
    static const nw::ModelSchema schema("RQLivePeopleDetailModel", nullptr, {
        nw::property("mgrole", &D::mgrole),
        nw::property("mgtime", &D::mgtime),
        nw::property("mgid", &D::mgid),
        nw::property("mgnickname", &D::mgnickname),
        nw::property("mgname", &D::mgname),
        nw::property("taxis", &D::taxis),
        nw::property("allowtoalk", &D::allowtoalk),
        nw::property("introduce", &D::introduce),
        nw::property("introimg", &D::introimg),
        nw::property("isenable", &D::isenable),
    });
    return schema;
}

std::shared_ptr<RQLivePeopleDetailModel> RQLivePeopleDetailModel::modelObjectWithDictionary(const Json& dictionary)
{
    return nw::modelOfDictionary<RQLivePeopleDetailModel>(dictionary);
}
