/*
 * Ties the field names of coupon and red packet replies to the members of their records. Each
 * modelSchema() builds its table on the first call and returns the same one from then on; the
 * derived records pass their base's schema along and add only their own fields.
 * registerCouponRecords then makes the classes known by name.
 */
#include "mall/coupons/coupon_records.hpp"

using nw::property;

// clang-format off
const nw::ModelSchema& WMCouponBaseClass::modelSchema()
{
    // A function static is built once, on first use, and stays valid for the rest of the run, so
    // the reference may be kept. The amount goes through a getter and setter instead of a plain
    // member: 5.5 is stored as 550 cents and given back as 5.5.
    static const nw::ModelSchema schema("WMCouponBaseClass", nullptr, {
        property("productclass", &WMCouponBaseClass::productclass),
        property("couponid", &WMCouponBaseClass::couponid),
        property("begintime", &WMCouponBaseClass::begintime),
        property("isreceive", &WMCouponBaseClass::isreceive),
        property("couponname", &WMCouponBaseClass::couponname),
        property("endtime", &WMCouponBaseClass::endtime),
        property("couponprices", &WMCouponBaseClass::couponpricesValue, &WMCouponBaseClass::setCouponprices),
        property("issenover", &WMCouponBaseClass::issenover),
        property("uselimit", &WMCouponBaseClass::uselimit),
    });
    return schema;
}

const nw::ModelSchema& WMMyCouponBaseClass::modelSchema()
{
    // A held coupon is described by ucid and couponcode, where the offered record has couponid and
    // couponname.
    static const nw::ModelSchema schema("WMMyCouponBaseClass", nullptr, {
        property("uselimit", &WMMyCouponBaseClass::uselimit),
        property("couponcode", &WMMyCouponBaseClass::couponcode),
        property("begintime", &WMMyCouponBaseClass::begintime),
        property("ucid", &WMMyCouponBaseClass::ucid),
        property("endtime", &WMMyCouponBaseClass::endtime),
        property("couponprices", &WMMyCouponBaseClass::couponpricesValue, &WMMyCouponBaseClass::setCouponprices),
        property("productclass", &WMMyCouponBaseClass::productclass),
    });
    return schema;
}

const nw::ModelSchema& WMMyRedBaseClass::modelSchema()
{
    // The end date is under "stoptime" here, not "endtime" as in the coupon records.
    static const nw::ModelSchema schema("WMMyRedBaseClass", nullptr, {
        property("productclass", &WMMyRedBaseClass::productclass),
        property("rpmoney", &WMMyRedBaseClass::rpmoneyValue, &WMMyRedBaseClass::setRpmoney),
        property("stoptime", &WMMyRedBaseClass::stoptime),
        property("myrpid", &WMMyRedBaseClass::myrpid),
    });
    return schema;
}

const nw::ModelSchema& RQMCouponModel::modelSchema()
{
    // Adds no fields, only its own class name. Calling the base's modelSchema() builds that schema
    // first, whatever order the classes are used in.
    static const nw::ModelSchema schema("RQMCouponModel", &WMCouponBaseClass::modelSchema(), {});
    return schema;
}

const nw::ModelSchema& RQCouponsModel::modelSchema()
{
    static const nw::ModelSchema schema("RQCouponsModel", &WMMyCouponBaseClass::modelSchema(), {
        property("stateinfo", &RQCouponsModel::stateinfo),
        property("state", &RQCouponsModel::state),
    });
    return schema;
}

const nw::ModelSchema& CoupondataModel::modelSchema()
{
    static const nw::ModelSchema schema("CoupondataModel", &WMMyCouponBaseClass::modelSchema(), {});
    return schema;
}

const nw::ModelSchema& RQRedModel::modelSchema()
{
    static const nw::ModelSchema schema("RQRedModel", &WMMyRedBaseClass::modelSchema(), {
        property("state", &RQRedModel::state),
        property("stateinfo", &RQRedModel::stateinfo),
    });
    return schema;
}
// clang-format on

namespace nw::coupons {

// A record class added here needs its own line in this list to be registered.
void registerCouponRecords()
{
    registerModelClass<WMCouponBaseClass>();
    registerModelClass<WMMyCouponBaseClass>();
    registerModelClass<WMMyRedBaseClass>();
    registerModelClass<RQMCouponModel>();
    registerModelClass<RQCouponsModel>();
    registerModelClass<CoupondataModel>();
    registerModelClass<RQRedModel>();
}

}  // namespace nw::coupons
