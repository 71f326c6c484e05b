#pragma once
// The shipping address of the member, as both address services send it (the news API's
// "get.useraddress.list" and the mall API's "get.onlineshop.myaddresslist"), the region records
// the region picker reads from the app's "province", "city" and "area" resources, and a merchant
// brand's branch shop.
//
// Region resources: {"data": [{"name", "areaid", "headid"}, ...]} in the order they are listed; a
// city's "headid" is its province's "areaid", a county's its city's. Their ids are the ones the
// address services take as "provinceid", "cityid" and "countyid".
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/models/rq_model.hpp"
#include "platform/core/json.hpp"
#include "platform/core/keyed_archive.hpp"

class UserAddressModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::int64_t isdefault = 0;
    std::int64_t provinceid = 0;
    std::int64_t cityid = 0;
    std::string province, county, city, address, receivename;
    std::int64_t countyid = 0;
    std::string mobilephone;
    std::int64_t addressid = 0;
    std::int64_t uaid = 0;

    // Province, city, county and street joined without separators.
    std::string fullAddress() const { return province + city + county + address; }
};

class WMCityBaseClass : public NSCoding {
public:
    std::string name;
    double areaid = 0;
    double headid = 0;

    static WMCityBaseClass modelObjectWithDictionary(const Json& dictionary);
    void initWithDictionary(const Json& dictionary);
    Json dictionaryRepresentation() const;
    std::string description() const { return dictionaryRepresentation().dump(); }

    // ---- NSCoding
    std::string className() const override { return "WMCityBaseClass"; }
    void encodeWithCoder(NSCoder& coder) const override;
    void initWithCoder(const NSCoder& coder) override;
};

class RQAddressModel : public RQModel {
    NW_MODEL_SCHEMA
public:
    std::string name, Id, shopbrandname, tel, lat, lon, address;
    std::int64_t renjun = 0, starlevel = 0;
    std::string img, sname;
    std::int64_t sid = 0;
};

namespace nw::addresses {

// The entries of a region resource ("province", "city" or "area"), in file order, read afresh;
// with `headid`, only those under that parent. Empty when the resource is missing or unreadable.
std::vector<WMCityBaseClass> regions(const std::string& resource);
std::vector<WMCityBaseClass> regions(const std::string& resource, double headid);

void registerAddressRecords();

}  // namespace nw::addresses
