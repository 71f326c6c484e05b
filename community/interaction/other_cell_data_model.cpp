/*
 * Maps the reply keys of an interaction post onto the record's fields and gives its pictures as a
 * list of texts.
 */
#include "community/interaction/other_cell_data_model.hpp"

#include "community/interaction/wx_data_model.hpp"

const nw::ModelSchema& OtherCellDataModel::modelSchema()
{
    // Built once, on the first call, on top of the QJModel schema; a new field needs its own line
    // here to take part in the mapping.
    static const nw::ModelSchema schema("OtherCellDataModel", &QJModel::modelSchema(), {
        nw::property("userid", &OtherCellDataModel::userid),
        nw::property("title", &OtherCellDataModel::title),
        nw::property("sourceid", &OtherCellDataModel::sourceid),
        nw::property("username", &OtherCellDataModel::username),
        nw::property("portrait", &OtherCellDataModel::portrait),
        nw::property("addtime", &OtherCellDataModel::addtime),
        nw::property("details", &OtherCellDataModel::details),
        nw::property("image", &OtherCellDataModel::image),
        nw::property("sharecount", &OtherCellDataModel::sharecount),
        nw::property("commentcount", &OtherCellDataModel::commentcount),
        nw::property("praisecount", &OtherCellDataModel::praisecount),
        nw::property("isparised", &OtherCellDataModel::isparised),
    });
    return schema;
}

// Worked out from the raw Json at each call, so there is no second list to keep in step when image
// changes.
std::vector<std::string> OtherCellDataModel::images() const { return nw::interaction::pictureAddresses(image); }

namespace nw::interaction {
void registerInteractionRecords() { registerModelClass<OtherCellDataModel>(); }
}  // namespace nw::interaction
