#pragma once
// What the member takes off the confirmation's goods total: a red packet, a coupon and gold (from
// the member's own purse or the family account's), and the payable total the bar shows. All money
// in cents: the goods total, the three deductions, the gold allowance, the freight. The server decides the
// amount really due when the order is created; this is the app's estimate.
//
// The gold allowance is worked out after each confirmation reply from the total then in force:
// the most money gold may pay (total x "moneypercentage", to the nearest cent) and that money in
// gold (x "moneytoglod", whole gold). A purse smaller than the allowance pays what it is worth.
// An offer whose gold rate is not above 0 offers no gold.
//
// No deduction adds to the total: a coupon or red packet of 0 or less is not offered and counts
// as none when answered, and a purse or an allowance below 0 pays nothing, so the total shown
// never passes the goods' sum.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/tools/money.hpp"
#include "mall/orders/mall/order_records.hpp"

namespace nw::orders {

enum class DeductionRow { redPacket = 1, coupon = 2, gold = 3 };

inline constexpr const char* kNotUsed = "暂未使用";
inline constexpr const char* kGoldNotUsed = "暂不使用";

struct OrderDeductions {
    money::Cents goodsTotal = 0;  // after the deductions in force; may fall below 0
    money::Cents freight = 0;     // the confirmation's freight, due on top of the goods
    money::Cents redPrice = 0, couponPrice = 0, goldPrice = 0;
    std::int64_t redPacketID = 0, couponID = 0;
    long goldType = 0;  // 0 none, 1 personal, 2 family
    std::int64_t useGlodNum = 0;
    money::Cents glodMorePrice = 0;
    std::int64_t glodMoreNum = 0;
    std::string goldLab;

    void workOutAllowance(const RQSureOrderModel& offer);

    // Whether the row is shown for this offer (its switch on and order type 1), and whether it can
    // be used (something to pick).
    static bool shown(const RQSureOrderModel& offer, DeductionRow row);
    static bool available(const RQSureOrderModel& offer, DeductionRow row);
    // The row's value text as it is displayed now.
    std::string rowText(const RQSureOrderModel& offer, DeductionRow row) const;

    // Before the row's picker opens: its deduction goes back onto the total.
    void giveBack(DeductionRow row);
    // After a new offer: each chosen deduction it no longer offers goes, its amount back onto the
    // total (a red packet or coupon its list no longer holds, gold its purse no longer covers, or
    // the row no longer shown). True when one went; `dropped`, when given, gets their rows.
    bool dropUnoffered(const RQSureOrderModel& offer, std::vector<DeductionRow>* dropped = nullptr);
    // The pickers' answers; each gives the row's new text.
    std::string answerRedPacket(money::Cents amount, std::int64_t id);
    std::string answerCoupon(money::Cents amount, std::int64_t id);
    std::string answerGold(long type, const RQSureOrderModel& offer);

    // "合计：￥%.2f" of the total with the freight, "0.00" when it is not above 0.
    std::string payableText() const;
};

// What the member is told when a new offer took deductions away: "所选优惠券、金币已不可用，合计已
// 重新计算" (the rows in their order); empty for none.
std::string droppedNotice(const std::vector<DeductionRow>& rows);

// What an unpaid order made on a confirmation holds of its offer: the coupon and red-packet
// entries it was made with (null: none) and the gold of the purse it used (type 1 own, 2 family).
// The server offers no other order what an unpaid order holds, yet that order's own confirmation
// may use it: replacing the order frees it.
struct HeldDeductions {
    Json coupon, redPacket;
    long goldType = 0;
    std::int64_t gold = 0;

    // What `deductions` hold of `offer` as chosen now.
    static HeldDeductions of(const OrderDeductions& deductions, const RQSureOrderModel& offer);
    // The offer with these put back: the entries into its lists (unless listed), the gold into
    // its purse.
    void addTo(RQSureOrderModel& offer) const;
};

}  // namespace nw::orders
