// The coupon centre, the usage notes, the consumption-code screens, the group-buy order's code
// and the older sample screens.
#include <gtest/gtest.h>

#include "api/session/member_session.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "mall/coupons/coupon_cells.hpp"
#include "mall/coupons/get_coupon_view_controller.hpp"
#include "mall/coupons/not_spend_vcontroller.hpp"
#include "mall/coupons/older_coupons.hpp"
#include "mall/coupons/rq_red_coupons_cell.hpp"
#include "mall/coupons/rq_rule_view_controller.hpp"
#include "mall/coupons/vouchers.hpp"
#include "mall/merchants/seller/seller_check.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/lists/load_state_views.hpp"
#include "tests/mall/coupons/coupon_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Queues a scripted reply for a call, opens the screen that sends it, pumps, and compares the
// parameters sent with the texts, rows and pages that result. Replies come before open() because
// opening already pumps the loop. Each open() starts a new stack with a plain root, so two
// controllers mean that the screen stayed and three that it pushed a page. Double taps are tested
// by holding the replies until both taps are done. In the rows built here, index 0 has a price
// with a fraction and index 1 is already received, and the centre's test relies on both positions.
Json offered(int from, int count)
{
    Json rows = Json::array();
    for (int i = 0; i < count; ++i)
        rows.push_back({{"couponid", from + i},
                        {"productclass", "生鲜水果"},
                        {"uselimit", 39},
                        {"endtime", "2027-01-31"},
                        {"couponprices", i == 0 ? Json(5.5) : Json(10)},
                        {"isreceive", i == 1 ? 1 : 0}});
    return rows;
}

class CouponScreensTest : public CouponTest {
protected:
    // Makes the screen by its registered name, as the app would, and returns it on top of a new
    // navigation stack. The check is an EXPECT because an ASSERT returns without a value and this
    // helper must return the screen.
    template <class Screen> std::shared_ptr<Screen> open(const std::string& className, const Json& arguments = {})
    {
        auto screen = std::dynamic_pointer_cast<Screen>(ScreenRegistry::make(className, arguments));
        EXPECT_TRUE(screen) << className;
        navigation = show(UIViewController::make<UIViewController>());
        navigation->pushViewController(screen, false);
        pump();
        return screen;
    }
    // A merchant whose shop the seller check confirms.
    void beMerchant()
    {
        transport().on("", "get.member.appshop", Reply::json(replyOf({{{"merchantid", 50101}}})));
        // The check answers through the transport, so the merchant id can be read only after the
        // pump. The reply has the id as a number, and it is kept as the text "50101", the form the
        // code check later sends.
        seller::checkSeller(nullptr, [](std::optional<Json>) {});
        pump();
        ASSERT_EQ(seller::keptMerchantId(), "50101");
    }
    // Replaced at each open(), so the stack sizes in the tests count from the latest screen's own
    // root.
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(CouponScreensTest, TheCentrePagesOnlyOnCouponsAndReceivesByState)
{
    // Guards the centre: an empty or failed page moved the page on, a refusal was marked as
    // received, and a second tap sent a second receive.
    transport().once("", "get.onlineshop.coupon", Reply::json(replyOf(offered(100, 10))));
    auto centre = open<GetCouponViewController>(GetCouponViewController::kClassName);
    ASSERT_EQ(centre->pages.coupons.size(), 10u);
    // Row 1 carries isreceive 1 and must say so at once, without a tap.
    auto second = std::dynamic_pointer_cast<RQRedCouponsCell>(
        centre->BaseTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->labState->text(), "领取完毕");
    auto first = std::dynamic_pointer_cast<RQRedCouponsCell>(
        centre->BaseTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    // The fraction must survive the formatting: 5.5 stays 5.5 and isn't rounded.
    EXPECT_EQ(first->labPrice->text(), "5.5");

    // Page 1 has loaded, so this asks for page 2 and fails. The next call asks for 2 again and
    // gets an empty list, and the one after asks for 2 once more and gets three coupons. Just that
    // last one moves the page on, which gives 1, 2, 2, 2.
    transport().once("", "get.onlineshop.coupon", Reply::failure(HttpError::NotConnectedToInternet));
    centre->loadMoreData();
    pump();
    transport().once("", "get.onlineshop.coupon", Reply::json(replyOf(Json::array())));
    centre->loadMoreData();
    pump();
    transport().once("", "get.onlineshop.coupon", Reply::json(replyOf(offered(200, 3))));
    centre->loadMoreData();
    pump();
    std::vector<long> pages;
    for (const auto& sent : sentParameters(transport(), "get.onlineshop.coupon")) pages.push_back(sent["pageindex"]);
    EXPECT_EQ(pages, (std::vector<long>{1, 2, 2, 2}));
    // Ten coupons plus three; the failed and the empty load neither add rows nor drop the ones
    // already there.
    EXPECT_EQ(centre->pages.coupons.size(), 13u);
    // A page of three still counts as a page, though the first one had ten: any coupon at all
    // moves the number on.
    EXPECT_EQ(centre->pages.nextPage(), 3);

    // With the reply held, the first receive is still under way when the second tap comes. If it
    // were answered at once, the two taps would be two separate receives and the test would prove
    // nothing.
    transport().setHolding(true);
    transport().once("", "set.onlineshop.coupon",
                     Reply::json(replyOf({{{"state", 0}, {"msg", "您已领取过该优惠券"}}})));
    centre->didSelectRowAtIndexPath(*centre->BaseTableView, NSIndexPath::indexPathForRow(2, 0));
    centre->didSelectRowAtIndexPath(*centre->BaseTableView, NSIndexPath::indexPathForRow(2, 0));
    EXPECT_EQ(transport().heldCount(), 1u);
    // Release the held reply before holding ends, then pump so that the screen handles it. The
    // calls further down need holding off to be answered at all.
    transport().releaseAll();
    transport().setHolding(false);
    pump();
    EXPECT_EQ(toastLog().back().text, "您已领取过该优惠券");
    // State 0 is a refusal even though the call itself succeeded: the server's message is shown as
    // a toast, the row stays unreceived and no dialog opens.
    EXPECT_EQ(centre->pages.coupons[2]["isreceive"], 0);
    EXPECT_FALSE(shows(ReceivedCoupon::kWhere));

    transport().once("", "set.onlineshop.coupon", Reply::json(replyOf({{{"state", 1}, {"msg", "领取成功"}}})));
    // Another row is used so that the result can't come from the refused one. Ids start at 100, so
    // row 3 must send 103.
    centre->didSelectRowAtIndexPath(*centre->BaseTableView, NSIndexPath::indexPathForRow(3, 0));
    pump();
    EXPECT_EQ(sentParameters(transport(), "set.onlineshop.coupon").back()["couponid"], 103);
    EXPECT_EQ(centre->pages.coupons[3]["isreceive"], 1);
    EXPECT_TRUE(shows("领取成功"));
    EXPECT_TRUE(shows("有效期：2027-01-31"));
    press(buttonTitled(window, ReceivedCoupon::kClose));
    EXPECT_FALSE(shows(ReceivedCoupon::kWhere));

    // A reply without any record has no state to read, and that must not count as received either.
    transport().once("", "set.onlineshop.coupon", Reply::json(replyOf(Json::array())));
    centre->didSelectRowAtIndexPath(*centre->BaseTableView, NSIndexPath::indexPathForRow(4, 0));
    pump();
    EXPECT_EQ(centre->pages.coupons[4]["isreceive"], 0);
}

TEST_F(CouponScreensTest, TheNotesAskTheirTypeAndOfferAReloadOnFailure)
{
    // The last two words share a title, so the title can't tell them apart; the type sent, 2 or 3,
    // does.
    for (auto [word, title, type] : std::vector<std::tuple<std::string, std::string, int>>{
             {"RedRule", "红包规则", 1}, {"RedExplain", "使用说明", 2}, {"CouponExplain", "使用说明", 3}}) {
        transport().once("", "get.onlineshop.instructions",
                         Reply::json(replyOf({{{"info", "<p>每笔订单限用一张</p>"}}})));
        auto notes = open<RQRuleViewController>(RQRuleViewController::kClassName, {{"strType", word}});
        EXPECT_EQ(notes->labelTitle->text(), title);
        EXPECT_EQ(sentParameters(transport(), "get.onlineshop.instructions").back()["type"], type);
        // The reload view counts as shown when it has a superview, so it must be detached once the
        // notes have arrived.
        EXPECT_FALSE(notes->reloader->superview());
    }
    // The call succeeds here but brings no notes, and the screen treats that like a failure by
    // attaching the reload view.
    transport().once("", "get.onlineshop.instructions", Reply::json(replyOf(Json::array())));
    auto notes = open<RQRuleViewController>(RQRuleViewController::kClassName, {{"strType", "CouponExplain"}});
    EXPECT_TRUE(notes->reloader->superview());
}

TEST_F(CouponScreensTest, TheCodeCheckCountsOnlyStateOneAndSendsOncePerTap)
{
    // Guards the merchant: error codes read as valid, and a double tap redeemed twice.
    beMerchant();
    struct Case {
        // Json rather than a number, because the state may come as 1 or as "1" and both must pass.
        Json state;
        const char* result;
    };
    // State 2 is the case that catches a check for "not zero": it is a number other than 0 and
    // still a refusal.
    for (const auto& c : std::vector<Case>{{1, "验证成功"}, {"1", "验证成功"}, {0, "验证失败"}, {2, "验证失败"}}) {
        auto entry = open<RQVouchersViewController>(RQVouchersViewController::kClassName);
        // The spaces around the code are there on purpose: the code is sent just as typed, spaces
        // included.
        entry->filedCode->setText(" 618821024714 ");
        transport().setHolding(true);
        transport().once("", "set.coupon.check",
                         Reply::json(replyOf({{{"state", c.state}, {"msg", "该消费券已被使用"}}})));
        // Both taps happen while the reply is held, so the second one meets a check under way and
        // must send nothing.
        press(entry->btnCode);
        press(entry->btnCode);
        transport().releaseAll();
        transport().setHolding(false);
        pump();
        const auto sent = sentParameters(transport(), "set.coupon.check");
        // An ASSERT, since sent[0] is read next and would be out of range if nothing had been
        // sent.
        ASSERT_EQ(sent.size(), 1u) << c.state;
        EXPECT_EQ(sent[0]["sn"], " 618821024714 ");
        EXPECT_EQ(sent[0]["merchantid"], "50101");
        EXPECT_TRUE(shows(c.result)) << c.state;
        // The reply has the same message in all four cases, so it must stay hidden when the state
        // is 1 and appear when it isn't.
        EXPECT_EQ(shows("该消费券已被使用"), std::string(c.result) == "验证失败");
        // Cleared so that the count of one in the next round covers that round's taps alone.
        transport().clearRecord();
    }
    auto entry = open<RQVouchersViewController>(RQVouchersViewController::kClassName);
    // Spaces alone are stopped on the screen with a toast, unlike a code with spaces around it.
    entry->filedCode->setText("   ");
    press(entry->btnCode);
    EXPECT_EQ(toastLog().back().text, RQVouchersViewController::kBlankCode);
    // An empty body can't be read as JSON. No result page may open, so the stack stays at root and
    // entry screen, and the button must work again for another try.
    transport().once("", "set.coupon.check", Reply::text("", "application/json"));
    entry->filedCode->setText("618821024714");
    press(entry->btnCode);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_TRUE(entry->btnCode->enabled());
}

TEST_F(CouponScreensTest, WithoutTheSellerCheckNoCodeIsSent)
{
    // An empty list names no merchant, so there is no id to send with the code. The tap then ends
    // in the seller toast instead of a code check.
    transport().on("", "get.member.appshop", Reply::json(replyOf(Json::array())));
    auto entry = open<RQVouchersViewController>(RQVouchersViewController::kClassName);
    entry->filedCode->setText("618821024714");
    press(entry->btnCode);
    EXPECT_TRUE(sentParameters(transport(), "set.coupon.check").empty());
    EXPECT_EQ(toastLog().back().text, seller::kSellerCheckFailed);
}

TEST_F(CouponScreensTest, TheOlderCheckAndUseOpenTheirPagesOnStateOneOnly)
{
    beMerchant();
    struct Case {
        // Type 1 looks a code up with get.coupon.check; type 0 uses it with set.coupon.check and
        // also asks for a password.
        long type;
        Json state;
        bool opens;
    };
    // For both types state 1 opens a page and state 2 doesn't, so a code that was already used
    // can't pass for a valid one.
    for (const auto& c : std::vector<Case>{{1, 1, true}, {1, 2, false}, {1, 0, false}, {0, 1, true}, {0, 2, false}}) {
        auto use = open<UseTheVouchersVC>(UseTheVouchersVC::kClassName, {{"type", c.type}});
        use->SNTextField->setText("618821024714");
        // Filled in where the field exists; with type 0 an empty password would stop the tap
        // before any request.
        if (use->passWordField) use->passWordField->setText("123456");
        const char* call = c.type == 1 ? "get.coupon.check" : "set.coupon.check";
        transport().once("", call,
                         Reply::json(replyOf({{{"state", c.state},
                                               {"msg", "该消费券已被使用"},
                                               {"goodsname", "双人牛排套餐"},
                                               {"goodsprices", "128"}}})));
        press(use->sendButton);
        // The clock moves on a little as well, so that work the tap has put off by up to 0.1
        // seconds is done before the stack is counted.
        loop().advance(0.1);
        pump();
        EXPECT_EQ(transport().requestsNamed(call).size(), 1u);
        // Root and form make two; the result page is the third.
        EXPECT_EQ(navigation->viewControllers().size(), c.opens ? 3u : 2u) << c.type << c.state;
        if (c.opens && c.type == 1) {
            EXPECT_TRUE(shows("128元"));
        }
        if (c.opens && c.type == 0) {
            EXPECT_TRUE(shows("恭喜您,消费券已使用!"));
        }
        if (!c.opens) {
            // The refusal may appear as text on the screen or as an alert; the test accepts either
            // one.
            EXPECT_TRUE(shows("该消费券已被使用") || !visibleAlerts().empty());
        }
        // The button must be usable again after a success as well as after a refusal.
        EXPECT_TRUE(use->sendButton->enabled());
        transport().clearRecord();
    }
    // Type 0 again, now without a password: the alert comes first and nothing is sent. The request
    // list is empty at this point because the loop cleared it at the end of its last round,
    // including the seller check's own call.
    auto use = open<UseTheVouchersVC>(UseTheVouchersVC::kClassName, {{"type", 0}});
    EXPECT_TRUE(use->passWordField->secureTextEntry);
    use->SNTextField->setText("618821024714");
    press(use->sendButton);
    EXPECT_EQ(alertMessages().back(), "请输入验证密码");
    EXPECT_TRUE(transport().requests().empty());
}

TEST_F(CouponScreensTest, TheOrderCodeFollowsStateAndRefund)
{
    // Guards the order page: the code box and refund row by the order's state and tab.
    const Json order = {
        {"orderid", "TG2026121642102"},
        {"orderstate", "3"},
        {"createtime", "2026-12-15 11:25:05"},
        {"orderamount", "128.00"},
        {"productamount", "128.00"},
        {"OrderItem", {{{"ProductName", "双人牛排套餐"}, {"actualprice", "128.00"}, {"ProductID", "8802"}}}}};
    struct Case {
        std::string state;
        bool isRefund;
        // The row counts expected in section 0 and section 1.
        long rows0, rows1;
        // The height of section 1's header, which holds the code box; 0 means no box.
        CGFloat box;
    };
    // State and flag work together. State "-3" without isRefund is a refund under way: a box of
    // 150 and no row below it. The same state with isRefund looks just like "3", with a box of 110
    // and one row. State "0" has a fifth row in section 0 and no box.
    for (const auto& c : std::vector<Case>{{"0", true, 5, 0, 0},
                                           {"5", true, 4, 0, 0},
                                           {"3", true, 4, 1, 110},
                                           {"-3", false, 4, 0, 150},
                                           {"-3", true, 4, 1, 110}}) {
        // A copy, so that a case changes the state and leaves the shared order as it was.
        Json shown = order;
        shown["orderstate"] = c.state;
        transport().once(
            "", "get.order.detial",
            Reply::json(replyOf({{{"CouponSN", "6188 2102 4714"}, {"CouponEndDate", "2027-03-31 23:59:59"}}})));
        auto page =
            open<NOTSpendVController>(NOTSpendVController::kClassName, {{"dataDic", shown}, {"isRefund", c.isRefund}});
        EXPECT_EQ(page->numberOfRowsInSection(*page->detailsTable, 0), c.rows0) << c.state;
        EXPECT_EQ(page->numberOfRowsInSection(*page->detailsTable, 1), c.rows1) << c.state;
        // A header without a height reads as -1 here, so it can't be mistaken for an expected 0.
        EXPECT_EQ(page->heightForHeaderInSection(*page->detailsTable, 1).value_or(-1), c.box) << c.state;
        if (c.box > 0) {
            std::vector<std::string> texts;
            collectTexts(page->viewForHeaderInSection(*page->detailsTable, 1), texts);
            // The flag reads the other way round from what one might expect: the refund text
            // belongs to isRefund false.
            const bool refunding = c.state == "-3" && !c.isRefund;
            // A refund shows the order's amount, 128.00. Otherwise the validity is cut to its day:
            // "2027-03-31 23:59:59" becomes "2027-03-31".
            const std::string side = refunding ? "退款中...\n128.00元" : "有效期\n2027-03-31";
            EXPECT_NE(std::find(texts.begin(), texts.end(), side), texts.end()) << c.state;
            EXPECT_NE(std::find(texts.begin(), texts.end(), "6188 2102 4714"), texts.end());
        }
    }
    // Emptied first, so that the last check sees nothing but what this tap opened.
    opened.clear();
    Json bare = order;
    // Without OrderItem there is no product id to open, and a tap on the goods row must then do
    // nothing.
    bare.erase("OrderItem");
    auto page = open<NOTSpendVController>(NOTSpendVController::kClassName, {{"dataDic", bare}, {"isRefund", true}});
    page->didSelectRowAtIndexPath(*page->detailsTable, NSIndexPath::indexPathForRow(0, 0));
    pump();
    EXPECT_TRUE(opened.empty());
}

TEST_F(CouponScreensTest, AMissingValueOnTheOrderPageIsBlankNotNull)
{
    // Guards the order page against showing "(null)": the code and its validity before the code's
    // reply and for good when it fails, and a goods entry without its name, price or amount.
    const Json order = {{"orderid", "TG2026121642103"},
                        {"orderstate", "-3"},
                        {"createtime", "2026-12-15 11:25:05"},
                        {"OrderItem", {{{"ProductID", "8803"}}}}};
    // Two cases lose the code and its end date, by a failed call and by a record without keys; the
    // third has a refund whose order has no amount. The label, line break and unit stay in place
    // around the gap, as in "退款中...\n元".
    const struct {
        const char* what;
        Reply reply;
        bool isRefund;
        const char* side;
    } cases[] = {
        {"the code's reply fails", Reply::failure(HttpError::TimedOut), true, "有效期\n"},
        {"the code's reply has no code", Reply::json(replyOf({Json::object()})), true, "有效期\n"},
        {"a refund under way without its amount", Reply::failure(HttpError::TimedOut), false, "退款中...\n元"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        transport().once("", "get.order.detial", c.reply);
        auto page = open<NOTSpendVController>(NOTSpendVController::kClassName, {{"dataDic", order}, {"isRefund", c.isRefund}});
        // The header's texts are added to those on the screen, so the search for "(null)" covers
        // both.
        std::vector<std::string> texts = shownTexts();
        collectTexts(page->viewForHeaderInSection(*page->detailsTable, 1), texts);
        for (const auto& text : texts) EXPECT_EQ(text.find("(null)"), std::string::npos) << text;
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.side), texts.end());
        // The goods entry has nothing but its id, so the title is empty and the price is reduced
        // to its unit.
        auto goods = std::dynamic_pointer_cast<DetailsTableViewCell>(
            page->detailsTable->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        ASSERT_TRUE(goods);
        EXPECT_EQ(goods->detaTitleLabel->text(), "");
        EXPECT_EQ(goods->detaPriceLabel->text(), "元");
    }
}

TEST_F(CouponScreensTest, TheUnopenedPagesShowTheirSampleContent)
{
    auto list = open<CouponsViewController>(CouponsViewController::kClassName);
    // Section 1 has the expired coupons, whose price is hidden.
    auto expired = std::dynamic_pointer_cast<TQCouponsCell>(
        list->myTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)));
    ASSERT_TRUE(expired);
    EXPECT_TRUE(expired->priceLab->hidden());
    // The filter is tapped before a row is chosen, so the detail page must also open from the
    // filtered list.
    list->filterTapped(0);
    list->didSelectRowAtIndexPath(*list->myTableView, NSIndexPath::indexPathForRow(2, 0));
    pump();
    EXPECT_TRUE(std::dynamic_pointer_cast<CouponsDetailVC>(navigation->topViewController()));

    open<SuccessfulVerifyVC>(SuccessfulVerifyVC::kClassName);
    EXPECT_TRUE(shows("恭喜您,验证成功!"));

    auto coupon = UITableViewCell::withStyle<CouponCell>(UITableViewCellStyleDefault, "CouponCell");
    // The cell is used without a table: sign picks the layout and dic holds the values, and both
    // must be set before refresh() writes the labels.
    coupon->sign = CouponCell::kOffered;
    coupon->dic = {{"couponprices", 5.5},
                   {"uselimit", 39},
                   {"isreceive", "1"},
                   {"productclass", "生鲜水果"},
                   {"endtime", "2027-01-31"}};
    coupon->refresh();
    EXPECT_EQ(coupon->labPrice->text(), "5.5");
    EXPECT_EQ(coupon->labState->text(), "领取完毕");
    EXPECT_EQ(coupon->labLimit->text(), "满39元使用");
    coupon->sign = CouponCell::kHeld;
    coupon->refresh();
    EXPECT_EQ(coupon->labScope->text(), "全场通用");
    // The values are still in dic, so a blank price shows that refresh() clears what the earlier
    // sign had written, while the currency mark stays.
    coupon->sign = "";
    coupon->refresh();
    EXPECT_EQ(coupon->labPrice->text(), "");
    EXPECT_EQ(coupon->labYuan->text(), "￥");

    auto red = UITableViewCell::withStyle<RedEnCell>(UITableViewCellStyleDefault, "RedEnCell");
    // The amount gets its currency mark in front, and the stop time loses its clock part.
    red->refreshCell({{"rpmoney", "5.5"}, {"stoptime", "2027-01-31 23:59:59"}, {"productclass", "全场通用"}});
    EXPECT_EQ(red->labMoney->text(), "￥5.5");
    EXPECT_EQ(red->labTime->text(), "有效期至：2027-01-31");
}

}  // namespace NW_UNITY_ID
}  // namespace
using namespace NW_UNITY_ID;
}  // namespace nw::test
