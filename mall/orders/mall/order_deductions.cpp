/*
 * Keeps a running goods total in cents from which the picked red packet, coupon and gold are
 * already subtracted. Calls work in pairs: giveBack adds a row's amount to the total before its
 * picker opens, and the matching answer stores the new amount and subtracts it. Gold also needs
 * workOutAllowance first, as answerGold spends up to the ceiling it leaves in glodMorePrice and
 * glodMoreNum. When a new offer arrives, dropUnoffered undoes the choices it no longer carries,
 * and HeldDeductions can put what an unpaid order holds back into such an offer.
 */
#include "mall/orders/mall/order_deductions.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "mall/coupons/deduction_pickers.hpp"
#include "platform/core/values.hpp"

namespace nw::orders {

namespace {

// A purse below 0 (the family's -1, or a bad reply) holds nothing.
std::int64_t familyPurse(const RQSureOrderModel& offer) { return std::max<std::int64_t>(offer.familyglod, 0); }
std::int64_t ownPurse(const RQSureOrderModel& offer) { return std::max<std::int64_t>(offer.userglod, 0); }

// Worth more than one fen at the offer's rate.
bool worthMoreThanAFen(std::int64_t purse, double rate) { return static_cast<double>(purse) * 100 > rate; }

std::string minusYuan(money::Cents amount) { return "-￥" + money::yuanTextTwoDecimals(amount); }

// Whether the offer's list (of the row's kind) holds an entry with that id that may be used.
bool listed(const Json& entries, const char* amountKey, const char* idKey, std::int64_t id)
{
    // Searches the filtered entries, so an id that is still in the raw list but no longer usable
    // counts as not listed.
    for (const auto& entry : coupons::offeredEntries(entries, amountKey))
        if (integerValue(objectForKey(entry, idKey)) == id) return true;
    return false;
}

// The entry of a list with that id (none: null).
const Json* entryWithId(const Json& entries, const char* idKey, std::int64_t id)
{
    if (!entries.is_array()) return nullptr;
    // The result points into `entries`, so it has to be used before the list changes; of
    // duplicates, the first wins.
    for (const auto& entry : entries)
        if (integerValue(objectForKey(entry, idKey)) == id) return &entry;
    return nullptr;
}

}  // namespace

// Reads goodsTotal as it stands, so gold still subtracted from it would shrink its own ceiling. A
// total of 330 cents at a share of 0.1 gives 33 cents; at 10 gold per yuan that is 3.3, cut to 3
// gold.
void OrderDeductions::workOutAllowance(const RQSureOrderModel& offer)
{
    // Gold never adds to what is paid: no allowance on a total or a share of 0 or less.
    glodMorePrice = std::max<money::Cents>(std::llround(static_cast<double>(goodsTotal) * offer.moneypercentage), 0);
    glodMoreNum =
        offer.moneytoglod > 0
            ? static_cast<std::int64_t>(std::trunc(static_cast<double>(glodMorePrice) * offer.moneytoglod / 100))
            : 0;
}

bool OrderDeductions::shown(const RQSureOrderModel& offer, DeductionRow row)
{
    if (offer.ordertype != 1) return false;
    switch (row) {
    case DeductionRow::redPacket: return offer.openredpacket != 0;
    case DeductionRow::coupon: return offer.opencoupon != 0;
    case DeductionRow::gold: return offer.openglod != 0;
    }
    return false;
}

bool OrderDeductions::available(const RQSureOrderModel& offer, DeductionRow row)
{
    switch (row) {
    case DeductionRow::redPacket: return !coupons::offeredEntries(offer.packagedata, coupons::kRedPacketAmountKey).empty();
    case DeductionRow::coupon: return !coupons::offeredEntries(offer.coupondata, coupons::kCouponAmountKey).empty();
    case DeductionRow::gold:
        // The rate is gold per yuan: at 100, a purse of 1 gold is worth exactly one fen and fails,
        // while 2 gold passes. Either purse is enough to open the row.
        return offer.moneytoglod > 0 && (worthMoreThanAFen(familyPurse(offer), offer.moneytoglod) ||
                                         worthMoreThanAFen(ownPurse(offer), offer.moneytoglod));
    }
    return false;
}

std::string OrderDeductions::rowText(const RQSureOrderModel& offer, DeductionRow row) const
{
    // Tested before the chosen amounts, so a row with nothing to pick says so even while a
    // deduction is still stored for it.
    if (!available(offer, row)) {
        switch (row) {
        case DeductionRow::redPacket: return "暂无红包可用";
        case DeductionRow::coupon: return "暂无优惠券可用";
        case DeductionRow::gold: return "暂无金币可用";
        }
    }
    switch (row) {
    case DeductionRow::redPacket: return redPrice != 0 ? minusYuan(redPrice) : kNotUsed;
    case DeductionRow::coupon: return couponPrice != 0 ? minusYuan(couponPrice) : kNotUsed;
    case DeductionRow::gold: return goldType != 0 ? goldLab : kNotUsed;
    }
    return kNotUsed;
}

// Leaves the row's price and id set, so a second call before the next answer would add the amount
// twice. The caller follows it with an answer or clears the fields, as dropUnoffered does.
void OrderDeductions::giveBack(DeductionRow row)
{
    switch (row) {
    case DeductionRow::redPacket: goodsTotal += redPrice; break;
    case DeductionRow::coupon: goodsTotal += couponPrice; break;
    case DeductionRow::gold: goodsTotal += goldPrice; break;
    }
}

bool OrderDeductions::dropUnoffered(const RQSureOrderModel& offer, std::vector<DeductionRow>* rows)
{
    bool dropped = false;
    // Runs while the price is still set, since giveBack reads it; the fields are zeroed
    // afterwards. Rows are appended to the caller's list, which is not emptied first.
    const auto drop = [&](DeductionRow row) {
        giveBack(row);
        if (rows) rows->push_back(row);
        dropped = true;
    };
    if (redPacketID != 0 &&
        !(shown(offer, DeductionRow::redPacket) &&
          listed(offer.packagedata, coupons::kRedPacketAmountKey, coupons::kRedPacketIdKey, redPacketID))) {
        drop(DeductionRow::redPacket);
        redPrice = 0;
        redPacketID = 0;
    }
    if (couponID != 0 && !(shown(offer, DeductionRow::coupon) &&
                           listed(offer.coupondata, coupons::kCouponAmountKey, coupons::kCouponIdKey, couponID))) {
        drop(DeductionRow::coupon);
        couponPrice = 0;
        couponID = 0;
    }
    if (goldType == 1 || goldType == 2) {
        const std::int64_t purse = goldType == 1 ? ownPurse(offer) : familyPurse(offer);
        // Compares the purse with the gold really used, not with a new allowance: a choice of 200
        // gold survives a purse of 200 and goes at 199.
        if (!shown(offer, DeductionRow::gold) || !available(offer, DeductionRow::gold) || purse < useGlodNum) {
            drop(DeductionRow::gold);
            goldPrice = 0;
            goldType = 0;
            useGlodNum = 0;
            goldLab.clear();
        }
    }
    return dropped;
}

// The previous red packet must already be given back, because redPrice is overwritten without
// being returned to the total. From a total of 5000, an answer of 800 leaves 4200.
std::string OrderDeductions::answerRedPacket(money::Cents amount, std::int64_t id)
{
    // A deduction of 0 or less is no deduction: it never adds to the total.
    if (amount <= 0) amount = 0, id = 0;
    redPrice = amount;
    redPacketID = id;
    goodsTotal -= amount;
    return amount != 0 ? minusYuan(amount) : kNotUsed;
}

std::string OrderDeductions::answerCoupon(money::Cents amount, std::int64_t id)
{
    // The id is cleared with the amount, so dropUnoffered and HeldDeductions::of see no coupon
    // chosen.
    if (amount <= 0) amount = 0, id = 0;
    couponPrice = amount;
    couponID = id;
    goodsTotal -= amount;
    return amount != 0 ? minusYuan(amount) : kNotUsed;
}

std::string OrderDeductions::answerGold(long type, const RQSureOrderModel& offer)
{
    goldType = type;
    std::string text;
    if (type == 1 || type == 2) {
        const std::int64_t purse = type == 1 ? ownPurse(offer) : familyPurse(offer);
        // A purse that covers the ceiling pays the stored price, not one converted back from the
        // truncated gold: 33 cents at rate 10 is 3 gold, which would convert back to only 30
        // cents.
        if (purse >= glodMoreNum) {
            useGlodNum = glodMoreNum;
            goldPrice = glodMorePrice;
        } else {
            useGlodNum = purse;
            // 10 gold at 30 per yuan is 1000 / 30 = 33.3, so 33 cents. The rate check keeps the
            // division away from 0.
            goldPrice = offer.moneytoglod > 0 ? std::llround(static_cast<double>(purse) * 100 / offer.moneytoglod) : 0;
        }
        text = "您用了" + std::to_string(useGlodNum) + "金币，抵" + money::yuanTextTwoDecimals(goldPrice) + "元";
        goodsTotal -= goldPrice;
    } else if (type == 0) {
        text = kGoldNotUsed;
        goldPrice = 0;
    }
    goldLab = text;
    return text;
}

std::string droppedNotice(const std::vector<DeductionRow>& rows)
{
    if (rows.empty()) return {};
    std::string kinds;
    for (const DeductionRow row : rows) {
        if (!kinds.empty()) kinds += "、";
        kinds += row == DeductionRow::redPacket ? "红包" : row == DeductionRow::coupon ? "优惠券" : "金币";
    }
    return "所选" + kinds + "已不可用，合计已重新计算";
}

HeldDeductions HeldDeductions::of(const OrderDeductions& deductions, const RQSureOrderModel& offer)
{
    const auto entry = [](const Json& entries, const char* idKey, std::int64_t id) -> Json {
        // Id 0 stands for no choice and skips the search; otherwise an entry whose id reads as 0
        // would be taken as held.
        const Json* found = id == 0 ? nullptr : entryWithId(entries, idKey, id);
        return found ? *found : Json(nullptr);
    };
    HeldDeductions held;
    held.coupon = entry(offer.coupondata, coupons::kCouponIdKey, deductions.couponID);
    held.redPacket = entry(offer.packagedata, coupons::kRedPacketIdKey, deductions.redPacketID);
    if (deductions.goldType == 1 || deductions.goldType == 2) {
        held.goldType = deductions.goldType;
        held.gold = std::max<std::int64_t>(deductions.useGlodNum, 0);
    }
    return held;
}

// Has to run before dropUnoffered sees the offer, or the order's own coupon, red packet or gold
// could be dropped as no longer offered.
void HeldDeductions::addTo(RQSureOrderModel& offer) const
{
    const auto putBack = [](Json& entries, const Json& entry, const char* idKey) {
        if (entry.is_null()) return;
        if (!entries.is_array()) entries = Json::array();
        // An entry the offer already lists is not added again, so repeating the call leaves the
        // lists alone; the gold, however, would be added a second time.
        if (!entryWithId(entries, idKey, integerValue(objectForKey(entry, idKey)))) entries.push_back(entry);
    };
    putBack(offer.coupondata, coupon, coupons::kCouponIdKey);
    putBack(offer.packagedata, redPacket, coupons::kRedPacketIdKey);
    // A family purse of -1 is no purse of the member's: nothing of it was held.
    const auto plusHeld = [this](std::int64_t purse) {
        // Compares against the maximum less the held gold, so the check itself cannot overflow for
        // gold of 0 or more; a sum that is too large stops at the maximum.
        return purse > std::numeric_limits<std::int64_t>::max() - gold ? std::numeric_limits<std::int64_t>::max()
                                                                       : purse + gold;
    };
    if (goldType == 1) offer.userglod = plusHeld(ownPurse(offer));
    if (goldType == 2 && offer.familyglod >= 0) offer.familyglod = plusHeld(offer.familyglod);
}

std::string OrderDeductions::payableText() const
{
    // A goods total below 0 eats into the freight: -200 with a freight of 1000 leaves 800 due. If
    // the addition gives no value, the goods total alone is used.
    const money::Cents due = money::add(goodsTotal, freight).value_or(goodsTotal);
    return "合计：￥" + money::yuanTextTwoDecimals(due > 0 ? due : 0);
}

}  // namespace nw::orders
