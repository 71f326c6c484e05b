#include "community/interaction/other_cell_data_model.hpp"

const nw::ModelSchema& OtherCellDataModel::modelSchema()
{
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

std::vector<std::string> OtherCellDataModel::images() const
{
    std::vector<std::string> addresses;
    if (!image.is_array()) return addresses;
    for (const auto& address : image)
        if (address.is_string() && !address.get_ref<const std::string&>().empty()) addresses.push_back(address.get<std::string>());
    return addresses;
}

namespace nw::interaction {
void registerInteractionRecords() { registerModelClass<OtherCellDataModel>(); }
}  // namespace nw::interaction
