#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "mall/orders/mall/order_deductions.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using orders::DeductionRow;
using orders::OrderDeductions;

RQSureOrderModel offer(std::int64_t userglod, std::int64_t familyglod, double moneytoglod, double percentage = 0.1)
{
    RQSureOrderModel record;
    record.setValuesForKeysWithDictionary({{"ordertype", 1},
                                           {"openredpacket", 1},
                                           {"opencoupon", 1},
                                           {"openglod", 1},
                                           {"userglod", userglod},
                                           {"familyglod", familyglod},
                                           {"moneytoglod", moneytoglod},
                                           {"moneypercentage", percentage},
                                           {"coupondata", {{{"ucid", 7}, {"couponprices", 20}}}},
                                           {"packagedata", {{{"myrpid", 9}, {"rpmoney", 5}}}}});
    return record;
}

// Chosen under `offer` on a total of 88.00: red packet 9 (5.00), coupon 7 (20.00) and gold of the
// purse `goldType`.
OrderDeductions chosenOn(const RQSureOrderModel& offer, long goldType)
{
    OrderDeductions deductions;
    deductions.goodsTotal = 8800;
    deductions.workOutAllowance(offer);
    deductions.answerRedPacket(500, 9);
    deductions.answerCoupon(2000, 7);
    deductions.answerGold(goldType, offer);
    return deductions;
}

// Guards the deductions' sums and texts: each row's answer replaces the row's earlier deduction
// (given back before the picker opens), gold pays at most the allowance or what the purse is
// worth, and the bar never shows less than 0.00.
TEST(OrderDeductionsTest, AnswersMoveTheTotalAsTheRowsSay)
{
    struct Case {
        const char* what;
        RQSureOrderModel record;
        money::Cents total;
        std::function<std::string(OrderDeductions&, const RQSureOrderModel&)> steps;
        std::string text;
        money::Cents left;
        std::string bar;
    } cases[] = {
        {"a red packet, then back from its picker", offer(0, 0, 100), 10000,
         [](OrderDeductions& d, const RQSureOrderModel&) {
             d.giveBack(DeductionRow::redPacket);
             d.answerRedPacket(500, 9);
             d.giveBack(DeductionRow::redPacket);
             return d.answerRedPacket(0, 0);
         },
         "暂未使用", 10000, "合计：￥100.00"},
        {"a coupon above the total", offer(0, 0, 100), 1500,
         [](OrderDeductions& d, const RQSureOrderModel&) { return d.answerCoupon(2000, 7); }, "-￥20.00", -500,
         "合计：￥0.00"},
        {"a purse of exactly the allowance", offer(880, 0, 100), 8800,
         [](OrderDeductions& d, const RQSureOrderModel& r) { return d.answerGold(1, r); }, "您用了880金币，抵8.80元",
         7920, "合计：￥79.20"},
        {"a purse smaller than the allowance", offer(300, 0, 100), 8800,
         [](OrderDeductions& d, const RQSureOrderModel& r) { return d.answerGold(1, r); }, "您用了300金币，抵3.00元",
         8500, "合计：￥85.00"},
        {"the empty family purse while the own one is full", offer(900, 0, 100), 8800,
         [](OrderDeductions& d, const RQSureOrderModel& r) { return d.answerGold(2, r); }, "您用了0金币，抵0.00元",
         8800, "合计：￥88.00"},
        {"gold 1, then none", offer(900, 0, 100), 8800,
         [](OrderDeductions& d, const RQSureOrderModel& r) {
             d.answerGold(1, r);
             d.giveBack(DeductionRow::gold);
             return d.answerGold(0, r);
         },
         "暂不使用", 8800, "合计：￥88.00"},
        // Nothing below 0 raises the total: a coupon or red packet of -50, a purse or a share of
        // the total below 0.
        {"a coupon below 0", offer(0, 0, 100), 8800,
         [](OrderDeductions& d, const RQSureOrderModel&) { return d.answerCoupon(-5000, 7); }, "暂未使用", 8800,
         "合计：￥88.00"},
        {"a red packet below 0", offer(0, 0, 100), 8800,
         [](OrderDeductions& d, const RQSureOrderModel&) { return d.answerRedPacket(-3000, 9); }, "暂未使用", 8800,
         "合计：￥88.00"},
        {"an own purse below 0", offer(-500, 900, 100), 8800,
         [](OrderDeductions& d, const RQSureOrderModel& r) { return d.answerGold(1, r); }, "您用了0金币，抵0.00元",
         8800, "合计：￥88.00"},
        {"a share of the total below 0", offer(900, 0, 100, -0.5), 8800,
         [](OrderDeductions& d, const RQSureOrderModel& r) { return d.answerGold(1, r); }, "您用了0金币，抵0.00元",
         8800, "合计：￥88.00"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        OrderDeductions deductions;
        deductions.goodsTotal = c.total;
        deductions.workOutAllowance(c.record);
        EXPECT_EQ(c.steps(deductions, c.record), c.text);
        EXPECT_EQ(deductions.goodsTotal, c.left);
        EXPECT_EQ(deductions.payableText(), c.bar);
    }
}

// Guards what goes to the server with the order: the ids of the last answers, and after gold 1
// then 0 the type 0 with the earlier count.
TEST(OrderDeductionsTest, TheLastAnswersAreWhatTheOrderCarries)
{
    const auto record = offer(900, 0, 100);
    OrderDeductions deductions;
    deductions.goodsTotal = 8800;
    deductions.workOutAllowance(record);
    EXPECT_EQ(deductions.glodMorePrice, 880);
    EXPECT_EQ(deductions.glodMoreNum, 880);
    deductions.answerRedPacket(500, 9);
    deductions.answerCoupon(2000, 7);
    deductions.giveBack(DeductionRow::redPacket);
    deductions.answerRedPacket(0, 0);
    deductions.answerGold(1, record);
    deductions.giveBack(DeductionRow::gold);
    deductions.answerGold(0, record);
    EXPECT_EQ(deductions.redPacketID, 0);
    EXPECT_EQ(deductions.couponID, 7);
    EXPECT_EQ(deductions.goldType, 0);
    EXPECT_EQ(deductions.useGlodNum, 880);
    EXPECT_EQ(deductions.goodsTotal, 6800);
    EXPECT_EQ(deductions.rowText(record, DeductionRow::gold), "暂未使用");
    EXPECT_EQ(deductions.rowText(record, DeductionRow::coupon), "-￥20.00");
}

// Guards a new offer against the deductions chosen under an earlier one: what it no longer offers
// (a red packet or coupon gone from its list, gold its purse no longer covers, a row it no longer
// shows) goes, its amount back on the total; what it still offers stays. Chosen under offer(900,
// 0, 100): red packet 9 (5.00), coupon 7 (20.00) and 880 own gold (8.80) off 88.00.
TEST(OrderDeductionsTest, ANewOfferDropsWhatItNoLongerOffers)
{
    struct Case {
        const char* what;
        std::function<void(RQSureOrderModel&)> change;
        bool dropped;
        std::int64_t redPacketID, couponID;
        long goldType;
        money::Cents left;
    } cases[] = {
        {"the same offer", [](RQSureOrderModel&) {}, false, 9, 7, 1, 5420},
        {"the coupon held elsewhere",
         [](RQSureOrderModel& r) { r.coupondata = Json::array({{{"ucid", 8}, {"couponprices", 10}}}); }, true, 9, 0,
         1, 7420},
        {"no red packets", [](RQSureOrderModel& r) { r.packagedata = Json::array(); }, true, 0, 7, 1, 5920},
        {"a purse below the gold used", [](RQSureOrderModel& r) { r.userglod = 879; }, true, 9, 7, 0, 6300},
        {"order type 2", [](RQSureOrderModel& r) { r.ordertype = 2; }, true, 0, 0, 0, 8800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = offer(900, 0, 100);
        OrderDeductions deductions = chosenOn(before, 1);
        auto after = before;
        c.change(after);
        EXPECT_EQ(deductions.dropUnoffered(after), c.dropped);
        EXPECT_EQ(deductions.redPacketID, c.redPacketID);
        EXPECT_EQ(deductions.couponID, c.couponID);
        EXPECT_EQ(deductions.goldType, c.goldType);
        EXPECT_EQ(deductions.goodsTotal, c.left);
        EXPECT_EQ(deductions.rowText(after, DeductionRow::gold) == "您用了880金币，抵8.80元", c.goldType == 1);
    }
}

// Guards what an unpaid order of the confirmation holds: the server offers it no other order, so
// the confirmation put back what its own order was made with, once, into the purse it came from:
// the coupon and red packet it chose (not twice when still listed), its gold into that purse
// alone (a family purse of -1 stays none; a purse near the top saturates), nothing when it chose none.
TEST(OrderDeductionsTest, WhatTheConfirmationsOwnOrderHoldsIsPutBackOnce)
{
    const std::int64_t top = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* what;
        RQSureOrderModel later;
        long goldType;
        std::size_t coupons, redPackets;
        std::int64_t userglod, familyglod;
        bool goldDropped;
    } cases[] = {
        {"held: lists emptied, purse spent", offer(0, 0, 100), 1, 1, 1, 880, 0, false},
        {"still listed", offer(20, 0, 100), 1, 1, 1, 900, 0, false},
        {"family gold", offer(20, 30, 100), 2, 1, 1, 20, 910, false},
        {"family of -1 (no family now)", offer(20, -1, 100), 2, 1, 1, 20, -1, true},
        {"a purse at the top", offer(top - 5, 0, 100), 1, 1, 1, top, 0, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto chosen = offer(900, 900, 100);
        OrderDeductions deductions = chosenOn(chosen, c.goldType);
        const auto held = orders::HeldDeductions::of(deductions, chosen);
        if (std::string(c.what).rfind("held", 0) == 0) {
            c.later.coupondata = Json::array();
            c.later.packagedata = Json::array();
        }
        held.addTo(c.later);
        EXPECT_EQ(c.later.coupondata.size(), c.coupons);
        EXPECT_EQ(c.later.packagedata.size(), c.redPackets);
        EXPECT_EQ(c.later.userglod, c.userglod);
        EXPECT_EQ(c.later.familyglod, c.familyglod);
        std::vector<DeductionRow> dropped;
        deductions.dropUnoffered(c.later, &dropped);
        EXPECT_EQ(dropped, c.goldDropped ? std::vector<DeductionRow>{DeductionRow::gold} : std::vector<DeductionRow>{});
    }
    // Nothing chosen, nothing put back.
    auto later = offer(0, 0, 100);
    later.coupondata = Json::array();
    orders::HeldDeductions::of(OrderDeductions{}, offer(900, 0, 100)).addTo(later);
    EXPECT_TRUE(later.coupondata.empty());
    EXPECT_EQ(later.userglod, 0);
}

// Guards when the rows show and can be used: only order type 1 shows them; gold needs a purse
// worth more than one fen, a family purse of -1 counts as empty, and an offer without a gold
// rate offers no gold (it would pay the whole allowance for no gold at all).
TEST(OrderDeductionsTest, RowsShowForOrderTypeOneAndGoldNeedsMoreThanAFen)
{
    struct Case {
        const char* what;
        std::int64_t ordertype, userglod, familyglod;
        double rate;
        bool shown, goldAvailable;
        const char* goldText;
    } cases[] = {
        {"order type 2", 2, 900, 0, 100, false, true, "暂未使用"},
        {"own purse of one fen, family -1", 1, 1, -1, 100, true, false, "暂无金币可用"},
        {"own purse of two fen", 1, 2, -1, 100, true, true, "暂未使用"},
        {"only the family purse", 1, 0, 2, 100, true, true, "暂未使用"},
        {"no gold rate", 1, 900, 900, 0, true, false, "暂无金币可用"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto record = offer(c.userglod, c.familyglod, c.rate);
        record.ordertype = c.ordertype;
        for (auto row : {DeductionRow::redPacket, DeductionRow::coupon, DeductionRow::gold})
            EXPECT_EQ(OrderDeductions::shown(record, row), c.shown);
        EXPECT_EQ(OrderDeductions::available(record, DeductionRow::gold), c.goldAvailable);
        EXPECT_EQ(OrderDeductions().rowText(record, DeductionRow::gold), c.goldText);
    }
    auto empty = offer(0, 0, 100);
    empty.coupondata = Json::array();
    empty.packagedata = nullptr;
    EXPECT_EQ(OrderDeductions().rowText(empty, DeductionRow::coupon), "暂无优惠券可用");
    EXPECT_EQ(OrderDeductions().rowText(empty, DeductionRow::redPacket), "暂无红包可用");
    // Entries that deduct nothing are not something to use.
    auto worthless = offer(0, 0, 100);
    worthless.coupondata = Json::array({{{"ucid", 7}, {"couponprices", -50}}, {{"ucid", 8}, {"couponprices", "0"}}});
    worthless.packagedata = Json::array({{{"myrpid", 9}}});
    EXPECT_EQ(OrderDeductions().rowText(worthless, DeductionRow::coupon), "暂无优惠券可用");
    EXPECT_EQ(OrderDeductions().rowText(worthless, DeductionRow::redPacket), "暂无红包可用");
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
