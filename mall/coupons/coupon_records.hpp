#pragma once
// One coupon or red packet of the mall's replies: offered by the coupon centre
// ("get.onlineshop.coupon"), held by the member ("get.onlineshop.mycoupon", and the order
// confirmation's "coupondata"), a red packet ("get.onlineshop.myredpacket", "packagedata").
//
// Two families with the same fields: the WM* records (the centre's receive, the pickers' choice,
// kept in archives) and the RQ* records the rows are drawn from. Amounts ("couponprices",
// "rpmoney") are read to the cent as the reply gives them, a number or a numeric text (5.5 stays
// 5.5, given back as the number 5.5; missing is 0); ids are whole 64-bit numbers; a null text is
// empty. Texts ("begintime", "endtime", "stoptime") are the server's and are never parsed.
#include <cstdint>
#include <string>

#include "foundation/tools/money.hpp"
#include "platform/data/model.hpp"

namespace nw::coupons {

// An amount property read to the cent: the dictionary's value goes through the money reader,
// the record gives it back as a number in yuan.
class AmountField {
public:
    money::Cents cents = 0;
    Json yuan() const { return money::yuanNumber(cents); }
    void setYuan(const Json& value) { cents = money::centsOfReplyYuan(value).value_or(0); }
};

}  // namespace nw::coupons

// A coupon the centre offers.
class WMCouponBaseClass : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string productclass;
    std::int64_t couponid = 0;
    std::string begintime;
    std::int64_t isreceive = 0;
    std::string couponname;
    std::string endtime;
    nw::coupons::AmountField couponprices;
    std::int64_t issenover = 0;
    std::int64_t uselimit = 0;

    Json couponpricesValue() const { return couponprices.yuan(); }
    void setCouponprices(Json value) { couponprices.setYuan(value); }
};

// A coupon the member holds.
class WMMyCouponBaseClass : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::int64_t uselimit = 0;
    std::string couponcode;
    std::string begintime;
    std::int64_t ucid = 0;
    std::string endtime;
    nw::coupons::AmountField couponprices;
    std::string productclass;

    Json couponpricesValue() const { return couponprices.yuan(); }
    void setCouponprices(Json value) { couponprices.setYuan(value); }
};

// A red packet the member holds.
class WMMyRedBaseClass : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string productclass;
    nw::coupons::AmountField rpmoney;
    std::string stoptime;
    std::int64_t myrpid = 0;

    Json rpmoneyValue() const { return rpmoney.yuan(); }
    void setRpmoney(Json value) { rpmoney.setYuan(value); }
};

// The centre's row.
class RQMCouponModel : public WMCouponBaseClass {
    NW_MODEL_SCHEMA
};

// A row of "我的优惠券" and of the coupon picker.
class RQCouponsModel : public WMMyCouponBaseClass {
    NW_MODEL_SCHEMA
public:
    std::string stateinfo;
    std::int64_t state = 0;
};

// One entry of the order confirmation's "coupondata".
class CoupondataModel : public WMMyCouponBaseClass {
    NW_MODEL_SCHEMA
};

// A row of "我的红包" and of the red-packet picker.
class RQRedModel : public WMMyRedBaseClass {
    NW_MODEL_SCHEMA
public:
    std::int64_t state = 0;
    std::string stateinfo;
};

namespace nw::coupons {

// "isreceive" of an offered coupon: any value but 0 (a number or a numeric text) is received.
inline bool isReceived(const WMCouponBaseClass& coupon) { return coupon.isreceive != 0; }

// The amount a row shows: whole yuan without a point ("5"), a fraction as given ("5.5").
inline std::string amountText(const AmountField& amount) { return money::yuanText(amount.cents); }

// Registers the records by class name.
void registerCouponRecords();

}  // namespace nw::coupons
