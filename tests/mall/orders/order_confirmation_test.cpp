#include <gtest/gtest.h>

#include <fstream>

#include "api/session/member_session.hpp"
#include "foundation/screens/wm_my_order_cell.hpp"
#include "gold/mall/rq_glod_select_view_controller.hpp"
#include "mall/catalogue/cart/mall_cart_store.hpp"
#include "mall/coupons/deduction_pickers.hpp"
#include "mall/coupons/see_detail_cell.hpp"
#include "mall/orders/mall/order_cells.hpp"
#include "mall/orders/mall/rq_identity_cer_view_controller.hpp"
#include "mall/orders/mall/wm_verify_order_view_controller.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/touch.hpp"
#include "standin/server.hpp"
#include "tests/mall/mall_test.hpp"
#include "tests/mall/orders/confirmation_rows.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using ScriptedReply = ScriptedTransport::Reply;

Json offerFixture(const std::string& name = "get.onlineshop.ordersure")
{
    std::ifstream in(standin::defaultDataFolder() / "mall" / (name + ".json"));
    return Json::parse(in);
}

Json withOffer(Json reply, const Json& changes)
{
    for (const auto& [key, value] : changes.items()) reply["data"][0][key] = value;
    return reply;
}

Json goods(const char* id, const char* pvids, Json quantity, const char* total)
{
    return {{"goodsid", id},       {"pvids", pvids},    {"quantity", std::move(quantity)},
            {"totalprice", total}, {"buyprice", total}, {"goodsname", "晚报纪念马克杯"},
            {"attrname", "白色"},  {"isSelect", "1"}};
}

Json created(long state, Json price, const char* id = "WM41001")
{
    return {{"verification", 1},
            {"data", {{{"state", state}, {"OrderPayPrice", std::move(price)}, {"orderid", id}, {"msg", "库存不足"}}}}};
}

class OrderConfirmationTest : public MallTest {
protected:
    void SetUp() override
    {
        MallTest::SetUp();
        orders::registerOrderScreens();
        gold::registerGoldScreens();
        for (const char* name : {"ZhiFuStyleViewController", "ZhiFuResultViewController"}) record(name);
        signIn();
        resetToasts();
        resetAlerts();
        transport().on("", "get.onlineshop.ordersure", ScriptedReply::json(offerFixture()));
        transport().on("", "get.onlineshop.myidcardcheck",
                       ScriptedReply::json(offerFixture("get.onlineshop.myidcardcheck")));
        transport().on("", "get.onlineshop.instructions",
                       ScriptedReply::json(offerFixture("get.onlineshop.instructions")));
    }

    std::shared_ptr<WMVerifyOrderViewController> open(const Json& arguments)
    {
        auto root = UIViewController::make<UIViewController>();
        navigation = show(root);
        auto screen = std::dynamic_pointer_cast<WMVerifyOrderViewController>(
            ScreenRegistry::make("WMVerifyOrderViewController", arguments));
        if (!screen) return nullptr;
        navigation->pushViewController(screen, false);
        pump();
        return screen;
    }

    // "提交订单", then the one-second notice.
    void submit(WMVerifyOrderViewController& screen)
    {
        screen.verifyOrderBtnClicked();
        pump();
        advance(1.5);
        pump();
    }

    std::string summaryText(WMVerifyOrderViewController& screen)
    {
        auto cell = screen.tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(screen.goodsRow - 1, 1));
        auto label = std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(31));
        return label ? label->text() : "";
    }

    std::shared_ptr<UINavigationController> navigation;
};

// Guards how the goods handed over are read and summed: JSON text or an array, quantities as
// numbers or texts, sums in cents (a float would lose the last fen of a large order), and text
// that is not an array gives no goods: an empty products list and 0.00. The total due adds the
// offer's freight (10 yuan here) to the goods.
TEST_F(OrderConfirmationTest, GoodsAreSummedInCentsAndSentAsProducts)
{
    const struct {
        const char* what;
        Json goodsArr;
        const char* summary;
        const char* bar;
        Json products;
    } cases[] = {
        {"JSON text from a page, quantity as text and number",
         Json(Json::array({goods("101", "12", "2", "59.80"), goods("103", "", 2, "0.30")}).dump()),
         "共4件商品，合计：￥60.10", "合计：￥70.10",
         Json::parse(R"([{"productid":"101","skuid":"12","quetity":"2"},{"productid":"103","skuid":"","quetity":2}])")},
        {"large totals", Json::array({goods("105", "7-9", 1, "12345678.91"), goods("106", "", 1, "0.01")}),
         "共2件商品，合计：￥12345678.92", "合计：￥12345688.92",
         Json::parse(R"([{"productid":"105","skuid":"7-9","quetity":1},{"productid":"106","skuid":"","quetity":1}])")},
        {"text that is no JSON", Json("[{bad"), "共0件商品，合计：￥0.00", "合计：￥10.00", Json::array()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        transport().clearRecord();
        auto screen = open({{"goodsArr", c.goodsArr}});
        ASSERT_TRUE(screen);
        EXPECT_EQ(summaryText(*screen), c.summary);
        EXPECT_EQ(screen->verifyView->amountLB()->text(), c.bar);
        const auto asked = sentParameters(transport(), "get.onlineshop.ordersure");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(Json::parse(asked[0]["products"].get<std::string>()), c.products);
        EXPECT_EQ(asked[0]["addressid"], 0);
        EXPECT_EQ(asked[0]["userid"], "880");
    }
}

// Guards the buyer messages: each stays with its goods as typed, also after its row scrolled
// away and its cell showed other goods; a row never shown sends "". Also the order's parameters.
TEST_F(OrderConfirmationTest, MessagesStayWithTheirGoodsAfterScrolling)
{
    Json list = Json::array();
    for (int i = 0; i < 8; ++i) list.push_back(goods(std::to_string(200 + i).c_str(), "", 1, "10.00"));
    auto screen = open({{"goodsArr", list}});
    ASSERT_TRUE(screen);
    auto first = std::dynamic_pointer_cast<WMMyOrderCell>(
        screen->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)));
    ASSERT_TRUE(first);
    first->messageTextView->setText("请周末送货");
    screen->tableView->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(7, 1), UITableViewScrollPositionTop, false);
    pump();
    EXPECT_FALSE(screen->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)));
    auto last = std::dynamic_pointer_cast<WMMyOrderCell>(
        screen->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(7, 1)));
    ASSERT_TRUE(last);
    last->messageTextView->setText("杯子要包好");
    screen->tableView->setContentOffset(CGPointMake(0, 0), false);
    pump();
    auto again = std::dynamic_pointer_cast<WMMyOrderCell>(
        screen->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)));
    EXPECT_EQ(again->messageTextView->text(), "请周末送货");

    transport().once("", "set.onlineshop.createorder", ScriptedReply::json(created(1, 80)));
    submit(*screen);
    const auto sent = sentParameters(transport(), "set.onlineshop.createorder");
    ASSERT_EQ(sent.size(), 1u);
    const Json products = Json::parse(sent[0]["products"].get<std::string>());
    ASSERT_EQ(products.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(products[i]["remark"], i == 0 ? "请周末送货" : i == 7 ? "杯子要包好" : "") << i;
    EXPECT_EQ(sent[0]["addressid"], "501");
    EXPECT_EQ(sent[0]["userid"], "880");
    EXPECT_EQ(sent[0]["ordertype"], 1);
    EXPECT_EQ(sent[0]["myrpid"], 0);
    EXPECT_EQ(sent[0]["ucid"], 0);
    EXPECT_EQ(sent[0]["goldtype"], 0);
    EXPECT_FALSE(sent[0].contains("realname"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "ZhiFuStyleViewController");
    EXPECT_EQ(opened[0].second["totalPrice"], "80.00");
    EXPECT_EQ(opened[0].second["orderID"], "WM41001");
}

// Guards what follows an order-creation reply: the payment screen for an amount due, the
// points-only report for 0 (its state decides the result page), the server's refusal as a toast,
// and nothing for a failed request; the button comes back every time. Goods from the cart leave
// it; goods from a page leave it as it was.
TEST_F(OrderConfirmationTest, TheCreationReplyDecidesTheNextScreen)
{
    const struct {
        const char* what;
        ScriptedReply reply;
        std::optional<ScriptedReply> report;
        const char* screen;
        Json arguments;
        const char* toast;
    } cases[] = {
        {"amount due",
         ScriptedReply::json(created(1, "88.00")),
         std::nullopt,
         "ZhiFuStyleViewController",
         {{"orderID", "WM41001"}, {"totalPrice", "88.00"}},
         nullptr},
        {"nothing due, report 0",
         ScriptedReply::json(created(1, 0)),
         ScriptedReply::json({{"verification", 1}, {"data", {{{"state", 0}}}}}),
         "ZhiFuResultViewController",
         {{"strType", "1"}},
         nullptr},
        {"nothing due, report -1",
         ScriptedReply::json(created(1, "0.00")),
         ScriptedReply::json({{"verification", 1}, {"data", {{{"state", -1}}}}}),
         "ZhiFuResultViewController",
         {{"strType", "0"}},
         nullptr},
        {"refused", ScriptedReply::json(created(0, 0)), std::nullopt, nullptr, nullptr, "库存不足"},
        {"failed", ScriptedReply::failure(HttpError::TimedOut), std::nullopt, nullptr, nullptr, nullptr},
    };
    for (const bool fromCart : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (fromCart ? " (cart)" : " (page)"));
            transport().clearRecord();
            opened.clear();
            resetToasts();
            const Json mug = goods("103", "", 1, "29.90");
            mall::cart::save({goods("101", "12", 1, "168.00"), mug});
            Json arguments = {{"goodsArr", Json::array({mug})}};
            if (fromCart) arguments["shopCartIndex"] = Json::array({1});
            auto screen = open(arguments);
            ASSERT_TRUE(screen);
            transport().once("", "set.onlineshop.createorder", c.reply);
            if (c.report) transport().once("", "get.onlineshop.orderpay", *c.report);
            submit(*screen);
            if (c.screen) {
                ASSERT_EQ(opened.size(), 1u);
                EXPECT_EQ(opened[0].first, c.screen);
                EXPECT_EQ(opened[0].second, c.arguments);
            } else {
                EXPECT_TRUE(opened.empty());
            }
            const auto reports = sentParameters(transport(), "get.onlineshop.orderpay");
            EXPECT_EQ(reports.size(), c.report ? 1u : 0u);
            if (!reports.empty()) {
                EXPECT_EQ(reports[0]["payfee"], "0");
                EXPECT_EQ(reports[0]["paycode"], "userpay");
                EXPECT_EQ(reports[0]["orderid"], "WM41001");
            }
            EXPECT_EQ(toastLog().size(), c.toast ? 1u : 0u);
            if (c.toast && !toastLog().empty()) {
                EXPECT_EQ(toastLog()[0].text, c.toast);
            }
            EXPECT_TRUE(screen->verifyView->verifyBtn->userInteractionEnabled);
            const bool created = std::string(c.what) != "refused" && std::string(c.what) != "failed";
            EXPECT_EQ(mall::cart::load().size(), fromCart && created ? 1u : 2u);
        }
    }
}

// Guards the confirmation without an address: the no-address row, no order but the alert, also
// when the first load failed (which only removes the cover).
TEST_F(OrderConfirmationTest, NoAddressMeansNoOrder)
{
    for (const bool failed : {false, true}) {
        SCOPED_TRACE(failed ? "the load failed" : "no address");
        transport().clearRecord();
        resetAlerts();
        transport().once("", "get.onlineshop.ordersure",
                         failed ? ScriptedReply::failure(HttpError::TimedOut)
                                : ScriptedReply::json(withOffer(offerFixture(), {{"receiveinfo", Json::array()}})));
        auto screen = open({{"goodsArr", Json::array({goods("103", "", 1, "29.90")})}});
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->hudView->hidden());
        EXPECT_TRUE(std::dynamic_pointer_cast<WMNoDefaultCell>(
            screen->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))));
        if (failed) {
            EXPECT_EQ(screen->heightForRowAtIndexPath(*screen->tableView, NSIndexPath::indexPathForRow(2, 2)), 0.0001);
        }
        submit(*screen);
        EXPECT_TRUE(findAlert(WMVerifyOrderViewController::kNoAddress));
        EXPECT_TRUE(transport().requestsNamed("set.onlineshop.createorder").empty());
    }
}

// Guards the deductions through their pickers: the chosen coupon and gold reach the bar and the
// order, a red-packet picker left by its back button takes nothing, and a reload after the address
// list keeps what was chosen. The bar adds the offer's 10 yuan freight.
TEST_F(OrderConfirmationTest, PickedDeductionsReachTheBarAndTheOrder)
{
    auto screen = open({{"goodsArr", Json::array({goods("101", "12", 1, "168.00"), goods("103", "", 2, "59.80")})}});
    ASSERT_TRUE(screen);
    auto pick = [&](long row) {
        screen->didSelectRowAtIndexPath(*screen->tableView, NSIndexPath::indexPathForRow(row, 2));
        pump();
        return navigation->viewControllers().back();
    };
    auto coupons = std::dynamic_pointer_cast<MyCouponsViewController>(pick(2));
    ASSERT_TRUE(coupons);
    coupons->didSelectRowAtIndexPath(*coupons->tableView, NSIndexPath::indexPathForRow(0, 0));
    coupons->confirm();
    pump();
    EXPECT_EQ(screen->verifyView->amountLB()->text(), "合计：￥217.80");
    auto red = std::dynamic_pointer_cast<MyRedEnvelopeViewController>(pick(1));
    ASSERT_TRUE(red);
    red->didSelectRowAtIndexPath(*red->tableView, NSIndexPath::indexPathForRow(0, 0));
    red->back();
    pump();
    auto gold = std::dynamic_pointer_cast<RQGlodSelectViewController>(pick(3));
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->goldUser, 500);
    gold->didSelectRowAtIndexPath(*gold->tableView, NSIndexPath::indexPathForRow(1, 0));
    gold->confirm();
    pump();
    EXPECT_EQ(screen->verifyView->amountLB()->text(), "合计：￥212.80");

    screen->refresh = 1;  // as after the address list
    screen->viewWillAppear(false);
    pump();
    EXPECT_EQ(screen->verifyView->amountLB()->text(), "合计：￥212.80");
    screen->tableView->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(3, 2), UITableViewScrollPositionTop, false);
    pump();
    auto goldRow = std::dynamic_pointer_cast<SeeDetailCell>(
        screen->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(3, 2)));
    ASSERT_TRUE(goldRow);
    EXPECT_EQ(goldRow->labInstructions->text(), "您用了500金币，抵5.00元");
    EXPECT_EQ(goldRow->labInstructions->tag, 53);

    transport().once("", "set.onlineshop.createorder", ScriptedReply::json(created(1, "202.80")));
    submit(*screen);
    const auto sent = sentParameters(transport(), "set.onlineshop.createorder");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["ucid"], 41001);
    EXPECT_EQ(sent[0]["myrpid"], 0);
    EXPECT_EQ(sent[0]["goldtype"], 1);
    EXPECT_EQ(sent[0]["useglod"], 500);
}

// One confirmation, one unpaid order. Guards going back from the payment: "提交订单" again made a
// second order, or (the unpaid order holding the coupon, so the offer asked again no longer listing
// it) dropped the coupon without a word and ordered at the full price. With the finger: unchanged,
// the order made is paid at its amount and nothing is sent; changed (another coupon, then gold),
// the unpaid order is cancelled before the new one is made; a cancel that fails makes no order,
// and the next "提交订单" cancels it again.
TEST_F(OrderConfirmationTest, OneConfirmationKeepsOneUnpaidOrder)
{
    auto screen = open({{"goodsArr", Json::array({goods("101", "12", 1, "168.00")})}});
    ASSERT_TRUE(screen);
    const auto tapSubmit = [&] {
        opened.clear();
        tapView(screen->verifyView->verifyBtn);
        pump();
        advance(1.5);
        pump();
    };
    // The member spends a while on the payment screen: the submission's indicator has faded by then.
    const auto backFromPayment = [&] {
        advance(1.0);
        navigation->popToViewController(screen, false);
        pump();
    };
    const auto answer = [](long state, const char* message) {
        return ScriptedReply::json({{"verification", 1}, {"data", {{{"state", state}, {"msg", message}}}}});
    };
    // The calls that make or cancel orders, in order, with the order cancelled or the coupon used.
    const auto orderCalls = [&] {
        std::vector<std::string> calls;
        for (const auto& request : transport().requests()) {
            const std::string name = request.callName();
            const Json params = requestParameters(request);
            if (name == "set.onlineshop.ordercancel") calls.push_back("cancel " + params.value("orderid", ""));
            if (name == "set.onlineshop.createorder") calls.push_back("create " + params["ucid"].dump());
        }
        return calls;
    };
    const auto paying = [&](const char* id, const char* amount) {
        return opened.size() == 1 && opened[0].first == "ZhiFuStyleViewController" &&
               opened[0].second == Json{{"orderID", id}, {"totalPrice", amount}};
    };

    ASSERT_TRUE(pickDeduction(*screen, 2, 0));
    ASSERT_EQ(deductionRowText(*screen, 2), "-￥20.00");
    transport().once("", "set.onlineshop.createorder", ScriptedReply::json(created(1, "148.00", "WM1")));
    tapSubmit();
    EXPECT_TRUE(paying("WM1", "148.00"));

    // The unpaid order holds coupon 41001: the server offers only 41002 now. Back, the coupon stays.
    const Json offer = offerFixture();
    transport().on(
        "", "get.onlineshop.ordersure",
        ScriptedReply::json(withOffer(offer, {{"coupondata", Json::array({offer["data"][0]["coupondata"][1]})}})));
    resetToasts();
    backFromPayment();
    EXPECT_EQ(deductionRowText(*screen, 2), "-￥20.00");
    EXPECT_EQ(screen->verifyView->amountLB()->text(), "合计：￥158.00");
    EXPECT_TRUE(toastTexts().empty());
    tapSubmit();
    EXPECT_TRUE(paying("WM1", "148.00"));
    EXPECT_EQ(orderCalls(), std::vector<std::string>{"create 41001"});

    // Another coupon (the offer's 41002, listed before the order's own 41001): WM1 goes first.
    backFromPayment();
    ASSERT_TRUE(pickDeduction(*screen, 2, 0));
    EXPECT_EQ(deductionRowText(*screen, 2), "-￥10.00");
    transport().once("", "set.onlineshop.ordercancel", answer(1, "订单已取消"));
    transport().once("", "set.onlineshop.createorder", ScriptedReply::json(created(1, "158.00", "WM2")));
    tapSubmit();
    EXPECT_TRUE(paying("WM2", "158.00"));
    EXPECT_EQ(orderCalls(), (std::vector<std::string>{"create 41001", "cancel WM1", "create 41002"}));

    // Gold as well; the cancel of WM2 fails: no order, and the next try cancels WM2 again.
    backFromPayment();
    ASSERT_TRUE(pickDeduction(*screen, 3, 1));
    transport().once("", "set.onlineshop.ordercancel", ScriptedReply::failure(HttpError::TimedOut));
    tapSubmit();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(screen->verifyView->verifyBtn->userInteractionEnabled);
    advance(1.0);  // the indicator fades before the member tries again
    transport().once("", "set.onlineshop.ordercancel", answer(1, "订单已取消"));
    transport().once("", "set.onlineshop.createorder", ScriptedReply::json(created(1, "153.00", "WM3")));
    tapSubmit();
    EXPECT_TRUE(paying("WM3", "153.00"));
    EXPECT_EQ(orderCalls(), (std::vector<std::string>{"create 41001", "cancel WM1", "create 41002", "cancel WM2",
                                                      "cancel WM2", "create 41002"}));
    EXPECT_EQ(sentParameters(transport(), "set.onlineshop.createorder").back()["useglod"], 500);
}

// Guards a deduction the offer no longer holds (another order took it): it went from the
// confirmation and the total without a word. Back from the address list, the new offer lacks what
// was chosen: each such row goes back to the offer's state, the total is counted again, and a toast
// names what went.
TEST_F(OrderConfirmationTest, ADeductionTheOfferNoLongerHoldsGoesWithAWord)
{
    const Json offer = offerFixture();
    const struct {
        const char* what;
        Json changes;
        const char* toast;
        const char* bar;
    } cases[] = {
        {"the coupon",
         {{"coupondata", Json::array({offer["data"][0]["coupondata"][1]})}},
         "所选优惠券已不可用，合计已重新计算",
         "合计：￥168.00"},
        {"all three",
         {{"coupondata", Json::array()}, {"packagedata", Json::array()}, {"userglod", 0}},
         "所选红包、优惠券、金币已不可用，合计已重新计算",
         "合计：￥178.00"},
        {"none", Json::object(), nullptr, "合计：￥148.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        transport().on("", "get.onlineshop.ordersure", ScriptedReply::json(offer));
        auto screen = open({{"goodsArr", Json::array({goods("101", "12", 1, "168.00")})}});
        ASSERT_TRUE(screen);
        for (const long row : {1L, 2L, 3L}) ASSERT_TRUE(pickDeduction(*screen, row, row == 3 ? 1 : 0));
        // 168.00 + 10.00 freight - 5.00 - 20.00 - 5.00 (500 gold).
        ASSERT_EQ(screen->verifyView->amountLB()->text(), "合计：￥148.00");

        transport().on("", "get.onlineshop.ordersure", ScriptedReply::json(withOffer(offer, c.changes)));
        resetToasts();
        ASSERT_TRUE(tapConfirmationRow(*screen, WMVerifyOrderViewController::addressSection, 0));
        navigation->popToViewController(screen, false);
        pump();
        EXPECT_EQ(toastTexts(), c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
        EXPECT_EQ(screen->verifyView->amountLB()->text(), c.bar);
    }
}

// Guards who pays with family gold: the gold picker's family row answers only for the family
// account's master as the member record says ("isHomeAccountMaster" "1"); it answered for any
// member whose family had gold. Driven as the member does it: the gold row, the family row, "确定".
TEST_F(OrderConfirmationTest, OnlyTheFamilyMasterPaysWithFamilyGold)
{
    transport().on("", "get.onlineshop.ordersure",
                   ScriptedReply::json(withOffer(offerFixture(), {{"familyglod", 800}, {"userglod", 0}})));
    const struct {
        const char* what;
        Json record;
        const char* row;
        const char* bar;
        long goldtype;
    } cases[] = {
        {"the master", {{"userid", "880"}, {"isHomeAccountMaster", "1"}}, "您用了800金币，抵8.00元", "合计：￥170.00", 2},
        {"a member who is not the master", {{"userid", "880"}, {"isHomeAccountMaster", "0"}}, "暂未使用",
         "合计：￥178.00", 0},
        {"a record without the flag", {{"userid", "880"}}, "暂未使用", "合计：￥178.00", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RQUser::saveUserInfo(c.record);
        transport().clearRecord();
        auto screen = open({{"goodsArr", Json::array({goods("101", "12", 1, "168.00")})}});
        ASSERT_TRUE(screen);
        auto picker = std::dynamic_pointer_cast<RQGlodSelectViewController>(tapDeductionRow(*screen, 3));
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->goldFamily, 800);
        tapView(picker->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        tapView(picker->navView->rightButton);
        advance(1.0);
        pump();
        ASSERT_EQ(navigation->viewControllers().back(), screen);
        EXPECT_EQ(screen->verifyView->amountLB()->text(), c.bar);
        EXPECT_EQ(deductionRowText(*screen, 3), c.row);
        transport().once("", "set.onlineshop.createorder", ScriptedReply::json(created(1, "160.00")));
        submit(*screen);
        const auto sent = sentParameters(transport(), "set.onlineshop.createorder");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["goldtype"], c.goldtype);
    }
}

// Guards the coupon and red-packet rows against amounts of 0 or less: such an entry was offered
// and subtracted, so that -50 raised the total. Neither picker lists one, a row with only such
// entries has nothing to offer, and the total never passes the goods' sum with the freight (10.00).
TEST_F(OrderConfirmationTest, NoCouponOrRedPacketOfZeroOrLessIsOffered)
{
    const Json coupons = Json::array({{{"ucid", 51}, {"couponprices", -50}, {"productclass", "全场通用券"}},
                                      {{"ucid", 52}, {"couponprices", "0"}, {"productclass", "全场通用券"}},
                                      {{"ucid", 53}, {"couponprices", "10"}, {"productclass", "茶叶专区满减券"}},
                                      {{"ucid", 54}, {"productclass", "全场通用券"}}});
    const Json redPackets = Json::array({{{"myrpid", 61}, {"rpmoney", -30}, {"productclass", "读者节红包"}}});
    transport().on("", "get.onlineshop.ordersure",
                   ScriptedReply::json(withOffer(offerFixture(), {{"coupondata", coupons}, {"packagedata", redPackets}})));
    auto screen = open({{"goodsArr", Json::array({goods("101", "12", 1, "168.00")})}});
    ASSERT_TRUE(screen);
    EXPECT_EQ(deductionRowText(*screen, 1), "暂无红包可用");
    EXPECT_EQ(deductionRowText(*screen, 2), "暂未使用");

    auto picker = std::dynamic_pointer_cast<MyCouponsViewController>(tapDeductionRow(*screen, 2));
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->tableView->numberOfRowsInSection(0), 1);
    tapView(picker->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    tapView(picker->navView->rightButton);
    advance(1.0);
    pump();
    EXPECT_EQ(screen->verifyView->amountLB()->text(), "合计：￥168.00");
    EXPECT_EQ(deductionRowText(*screen, 2), "-￥10.00");
    EXPECT_EQ(tapDeductionRow(*screen, 1), screen) << "the red-packet row has nothing to offer";

    // However a picker answers, a deduction below 0 takes nothing off and adds nothing on.
    for (const money::Cents amount : {-5000, 0}) {
        SCOPED_TRACE(amount);
        screen->deductions.giveBack(orders::DeductionRow::coupon);
        screen->deductions.answerCoupon(amount, 51);
        EXPECT_EQ(screen->deductions.goodsTotal, 16800);
        EXPECT_EQ(screen->deductions.couponID, 0);
        EXPECT_EQ(screen->deductions.payableText(), "合计：￥178.00");
    }
}

// Guards cross-border goods: with an identity on record its name and number go with the order and
// no card shows; without one the card leads to "认证信息", whose save sends what was typed, and an
// unticked agreement leaves saving grey and inert.
TEST_F(OrderConfirmationTest, CrossBorderGoodsNeedTheReceiversIdentity)
{
    transport().on("", "get.onlineshop.ordersure", ScriptedReply::json(withOffer(offerFixture(), {{"isGlobal", 1}})));
    auto screen = open({{"goodsArr", Json::array({goods("103", "", 1, "29.90")})}});
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->identityState, 1);
    transport().once("", "set.onlineshop.createorder", ScriptedReply::json(created(1, "29.90")));
    submit(*screen);
    auto sent = sentParameters(transport(), "set.onlineshop.createorder");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["realname"], "林晓");
    EXPECT_EQ(sent[0]["receiveidnumber"], "330102199005120036");
    EXPECT_FALSE(screen->identityView);

    transport().clearRecord();
    transport().once("", "get.onlineshop.myidcardcheck",
                     ScriptedReply::json({{"verification", 1}, {"data", {{{"state", 0}}}}}));
    auto second = open({{"goodsArr", Json::array({goods("103", "", 1, "29.90")})}});
    second->verifyOrderBtnClicked();
    pump();
    ASSERT_TRUE(second->identityView);
    EXPECT_FALSE(second->verifyView->verifyBtn->userInteractionEnabled);
    EXPECT_TRUE(transport().requestsNamed("set.onlineshop.createorder").empty());
    second->clickedForIdentity();
    pump();
    auto identity = std::dynamic_pointer_cast<RQIdentityCerViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(identity);
    EXPECT_EQ(second->refresh, 1);
    EXPECT_EQ(identity->labelTitle->text(), "认证信息");
    identity->btnClickedForSelect();
    EXPECT_FALSE(identity->btnSave->userInteractionEnabled);
    identity->btnClickedForSelect();
    EXPECT_TRUE(identity->btnSave->userInteractionEnabled);
    identity->filedName->setText("陈雨桐");
    identity->filedIdentity->setText("");
    transport().once("", "set.onlineshop.createorder", ScriptedReply::json(created(0, 0)));
    identity->btnClickedForSaveIdentity();
    pump();
    advance(1.5);
    pump();
    sent = sentParameters(transport(), "set.onlineshop.createorder");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["realname"], "陈雨桐");
    EXPECT_EQ(sent[0]["receiveidnumber"], "");
    EXPECT_EQ(sent[0]["addressid"], "501");
    ASSERT_FALSE(toastLog().empty());
    EXPECT_EQ(toastLog().back().text, "库存不足");
}

// Guards one unpaid order for cross-border goods too: "保存" on "认证信息" makes the confirmation's
// own order, so saving again, or "提交订单" back on the confirmation once the identity is on record,
// pays that order; a name changed there replaces it. Tapped and typed as the member does.
TEST_F(OrderConfirmationTest, TheIdentityScreensOrderIsTheConfirmationsOwn)
{
    transport().on("", "get.onlineshop.ordersure", ScriptedReply::json(withOffer(offerFixture(), {{"isGlobal", 1}})));
    const auto identityOnRecord = [&](const char* state, const char* name) {
        transport().on(
            "", "get.onlineshop.myidcardcheck",
            ScriptedReply::json(
                {{"verification", 1},
                 {"data", {{{"state", state}, {"realname", name}, {"IdCard", *name ? "330102199001010012" : ""}}}}}));
    };
    identityOnRecord("2", "");
    auto screen = open({{"goodsArr", Json::array({goods("103", "", 1, "29.90")})}});
    ASSERT_TRUE(screen);
    advance(1.0);
    tapView(screen->verifyView->verifyBtn);
    pump();
    ASSERT_TRUE(screen->identityView);
    advance(1.0);
    tapView(screen->identityView->btnSure());
    pump();
    auto identity = std::dynamic_pointer_cast<RQIdentityCerViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(identity);
    advance(1.0);
    const auto type = [&](const std::shared_ptr<UITextField>& field, const char* text) {
        tapView(field);
        field->setText("");
        field->typeText(text);
    };
    type(identity->filedName, "陈雨桐");
    type(identity->filedIdentity, "330102199001010012");

    const auto tap = [&](const std::shared_ptr<UIView>& button) {
        advance(1.0);  // the last indicator has faded
        opened.clear();
        tapView(button);
        pump();
        advance(1.5);
        pump();
    };
    const auto paying = [&](const char* id) {
        return opened.size() == 1 && opened[0].first == "ZhiFuStyleViewController" &&
               opened[0].second == Json{{"orderID", id}, {"totalPrice", "29.90"}};
    };
    const auto orderCalls = [&] {
        std::vector<std::string> calls;
        for (const auto& request : transport().requests()) {
            const Json params = requestParameters(request);
            if (request.callName() == "set.onlineshop.ordercancel")
                calls.push_back("cancel " + params.value("orderid", ""));
            if (request.callName() == "set.onlineshop.createorder")
                calls.push_back("create " + params.value("realname", ""));
        }
        return calls;
    };

    transport().once("", "set.onlineshop.createorder", ScriptedReply::json(created(1, "29.90", "WM7")));
    tap(identity->btnSave);
    EXPECT_TRUE(paying("WM7"));
    const auto backTo = [&](const std::shared_ptr<UIViewController>& to) {
        advance(1.0);
        navigation->popToViewController(to, false);
        pump();
    };
    // Back from the payment to "认证信息": saved again as it stands, the same order is paid.
    backTo(identity);
    tap(identity->btnSave);
    EXPECT_TRUE(paying("WM7"));
    EXPECT_EQ(orderCalls(), std::vector<std::string>{"create 陈雨桐"});

    // Another name replaces the order.
    backTo(identity);
    type(identity->filedName, "陈雨");
    transport().once("", "set.onlineshop.ordercancel",
                     ScriptedReply::json({{"verification", 1}, {"data", {{{"state", 1}, {"msg", "订单已取消"}}}}}));
    transport().once("", "set.onlineshop.createorder", ScriptedReply::json(created(1, "29.90", "WM8")));
    tap(identity->btnSave);
    EXPECT_TRUE(paying("WM8"));

    // Back on the confirmation the identity is on record: "提交订单" pays that order.
    identityOnRecord("1", "陈雨");
    backTo(screen);
    EXPECT_EQ(screen->identityState, 1);
    tap(screen->verifyView->verifyBtn);
    EXPECT_TRUE(paying("WM8"));
    EXPECT_EQ(orderCalls(), (std::vector<std::string>{"create 陈雨桐", "cancel WM7", "create 陈雨"}));
}

// Guards the notice at "提交订单", tapped as the member does: "您已经认证…" only for a member whose
// identity is on record (it was told to everyone buying ordinary goods); the others' order goes at
// once. Cross-border goods without an identity get the card instead; their name and number go only
// with cross-border goods.
TEST_F(OrderConfirmationTest, TheNoticeAtSubmitFollowsTheMembersIdentity)
{
    const Json verified = offerFixture("get.onlineshop.myidcardcheck");
    const Json unverified = {{"verification", 1},
                             {"data", {{{"state", 2}, {"realname", ""}, {"IdCard", ""}, {"msg", "未认证"}}}}};
    const struct {
        const char* what;
        int isGlobal;
        Json identity;
        bool notice, card, sentAtOnce, withIdentity;
    } cases[] = {
        {"ordinary goods, not verified", 0, unverified, false, false, true, false},
        {"ordinary goods, verified", 0, verified, true, false, false, false},
        {"cross-border goods, not verified", 1, unverified, false, true, false, false},
        {"cross-border goods, verified", 1, verified, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        transport().clearRecord();
        resetAlerts();
        transport().on("", "get.onlineshop.ordersure",
                       ScriptedReply::json(withOffer(offerFixture(), {{"isGlobal", c.isGlobal}})));
        transport().on("", "get.onlineshop.myidcardcheck", ScriptedReply::json(c.identity));
        transport().on("", "set.onlineshop.createorder", ScriptedReply::json(created(1, "29.90")));
        auto screen = open({{"goodsArr", Json::array({goods("103", "", 1, "29.90")})}});
        ASSERT_TRUE(screen);
        tapView(screen->verifyView->verifyBtn);
        pump();
        EXPECT_EQ(findAlert(WMVerifyOrderViewController::kCertifiedNotice) != nullptr, c.notice);
        EXPECT_EQ(screen->identityView != nullptr, c.card);
        EXPECT_EQ(transport().requestsNamed("set.onlineshop.createorder").size(), c.sentAtOnce ? 1u : 0u);
        advance(1.5);
        pump();
        const auto sent = sentParameters(transport(), "set.onlineshop.createorder");
        ASSERT_EQ(sent.size(), c.card ? 0u : 1u);
        if (!sent.empty()) {
            EXPECT_EQ(sent[0].contains("realname"), c.withIdentity);
            EXPECT_EQ(sent[0].contains("receiveidnumber"), c.withIdentity);
        }
        navigation->popToRootViewControllerAnimated(false);
        pump();
    }
}

// Guards the member check: a guest gets the login screen, and no call goes out without a member.
TEST_F(OrderConfirmationTest, AGuestGetsTheLoginScreen)
{
    NSUserDefaults::standardUserDefaults().removeObjectForKey("userid");
    NSUserDefaults::standardUserDefaults().removeObjectForKey("isLogin");
    transport().clearRecord();
    EXPECT_FALSE(open({{"goodsArr", Json::array()}}));
    EXPECT_TRUE(transport().requestsNamed("get.onlineshop.ordersure").empty());
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().first, "LoginViewController");
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
