/*
 * Turns address, branch and region records into typed fields and reads the region lists from the
 * app's JSON resources. The two model classes describe their fields in a schema table, while
 * `WMCityBaseClass` converts itself to and from dictionaries and archives by hand. A picker walks
 * down the regions by passing the chosen entry's "areaid" as the `headid` of the next resource.
 */
#include "mall/orders/addresses/address_records.hpp"

#include <fstream>
#include <iterator>

#include "foundation/models/record_of.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/data/model.hpp"

// clang-format off
const nw::ModelSchema& UserAddressModel::modelSchema()
{
    // Built once, on the first call, and shared afterwards. Each line ties a key to a member, so a
    // new field needs its own line here to be part of the schema.
    static const nw::ModelSchema schema("UserAddressModel", nullptr, {
        nw::property("isdefault", &UserAddressModel::isdefault),
        nw::property("provinceid", &UserAddressModel::provinceid),
        nw::property("cityid", &UserAddressModel::cityid),
        nw::property("province", &UserAddressModel::province),
        nw::property("county", &UserAddressModel::county),
        nw::property("city", &UserAddressModel::city),
        nw::property("address", &UserAddressModel::address),
        nw::property("receivename", &UserAddressModel::receivename),
        nw::property("countyid", &UserAddressModel::countyid),
        nw::property("mobilephone", &UserAddressModel::mobilephone),
        nw::property("addressid", &UserAddressModel::addressid),
        nw::property("uaid", &UserAddressModel::uaid),
    });
    return schema;
}

const nw::ModelSchema& RQAddressModel::modelSchema()
{
    // Passes the schema of `RQModel` as its parent, where `UserAddressModel` has none, so the base
    // class's properties need no repeating here.
    static const nw::ModelSchema schema("RQAddressModel", &RQModel::modelSchema(), {
        nw::property("name", &RQAddressModel::name),
        nw::property("Id", &RQAddressModel::Id),
        nw::property("shopbrandname", &RQAddressModel::shopbrandname),
        nw::property("tel", &RQAddressModel::tel),
        nw::property("lat", &RQAddressModel::lat),
        nw::property("lon", &RQAddressModel::lon),
        nw::property("address", &RQAddressModel::address),
        nw::property("renjun", &RQAddressModel::renjun),
        nw::property("starlevel", &RQAddressModel::starlevel),
        nw::property("img", &RQAddressModel::img),
        nw::property("sname", &RQAddressModel::sname),
        nw::property("sid", &RQAddressModel::sid),
    });
    return schema;
}

// clang-format on

WMCityBaseClass WMCityBaseClass::modelObjectWithDictionary(const Json& dictionary)
{
    return nw::recordOfDictionary<WMCityBaseClass>(dictionary);
}

void WMCityBaseClass::initWithDictionary(const Json& dictionary)
{
    // Anything but a dictionary leaves the fields untouched. Within a dictionary a "name" that is
    // missing or not text becomes "", so {"name": 5, "areaid": 3} gives an empty name and areaid
    // 3.
    if (!dictionary.is_object()) return;
    const Json* name = nw::objectForKey(dictionary, "name");
    this->name = name && name->is_string() ? name->get<std::string>() : "";
    areaid = nw::doubleValueOfJson(nw::objectForKey(dictionary, "areaid"));
    headid = nw::doubleValueOfJson(nw::objectForKey(dictionary, "headid"));
}

Json WMCityBaseClass::dictionaryRepresentation() const
{
    // Uses the same keys `initWithDictionary` reads, so a record survives the trip there and back.
    return Json{{"name", name}, {"areaid", areaid}, {"headid", headid}};
}

void WMCityBaseClass::encodeWithCoder(NSCoder& coder) const
{
    // These keys must match the ones in `initWithCoder`; renaming one would lose that field from
    // archives already written.
    coder.encodeObject(Json(name), "name");
    coder.encodeDouble(areaid, "areaid");
    coder.encodeDouble(headid, "headid");
}

void WMCityBaseClass::initWithCoder(const NSCoder& coder)
{
    name = coder.decodeStringForKey("name");
    areaid = coder.decodeDoubleForKey("areaid");
    headid = coder.decodeDoubleForKey("headid");
}

namespace nw::addresses {

std::vector<WMCityBaseClass> regions(const std::string& resource)
{
    std::vector<WMCityBaseClass> all;
    const std::string path = NSBundle::mainBundle().pathForResource(resource, "json");
    if (path.empty()) {
        NSLog("regions: the resource %s is missing", resource.c_str());
        return all;
    }
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened yields an empty string, which does not parse and becomes a null
    // value. It then fails the check below like any malformed file, giving an empty list and a log
    // line.
    const Json parsed =
        NSJSONSerialization::JSONObjectWithData(std::string(std::istreambuf_iterator<char>(file), {})).value_or(Json());
    const Json* data = parsed.is_object() ? nw::objectForKey(parsed, "data") : nullptr;
    if (!data || !data->is_array()) {
        NSLog("regions: the resource %s cannot be read", resource.c_str());
        return all;
    }
    // Entries that are not dictionaries are skipped, and the rest keep their file order.
    for (const Json& entry : *data)
        if (entry.is_object()) all.push_back(WMCityBaseClass::modelObjectWithDictionary(entry));
    return all;
}

std::vector<WMCityBaseClass> regions(const std::string& resource, double headid)
{
    std::vector<WMCityBaseClass> under;
    // The whole resource is parsed again on each call, and the matches are moved out of that
    // temporary list. Comparing doubles with == is exact here for whole-number ids up to 2^53.
    // With `headid` 12, only entries whose "headid" is 12 remain; an unknown parent gives an empty
    // list.
    for (auto& region : regions(resource))
        if (region.headid == headid) under.push_back(std::move(region));
    return under;
}

void registerAddressRecords()
{
    // Only the two classes with a model schema are registered; `WMCityBaseClass` has none and does
    // its own conversion.
    registerModelClass<UserAddressModel>();
    registerModelClass<RQAddressModel>();
}

}  // namespace nw::addresses
