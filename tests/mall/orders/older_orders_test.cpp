/*
 * Tests the older order screens: the order row, the tabbed list, paying an existing or a new
 * order, refunds, the success page and the order form. Fixtures build on one another, from the
 * signed-in list to the payment set-up with its kits and prepared parameters. Tests script
 * replies, call the screens' handlers or tap their views, pump, and then compare the parameters
 * sent, the alerts and the top of the navigation stack. Alerts and shared payment state outlive a
 * single step, so loops that look for alerts dismiss old ones and payment tests reset the kits.
 * Where one case changes what later cases would see, the order of the table matters.
 */
#include <gtest/gtest.h>

#include "mall/orders/mall/apply_return_view_controller.hpp"
#include "mall/orders/older/confirm_order_view_controller.hpp"
#include "mall/orders/older/my_orde_view_controller.hpp"
#include "mall/orders/older/my_order_cell.hpp"
#include "mall/orders/older/order_sucess_view_controller.hpp"
#include "mall/orders/older/refund_view_controller.hpp"
#include "mall/orders/older/submit_order_view_controller.hpp"
#include "mall/orders/older/sure_order_view_controller.hpp"
#include "mall/orders/payment/payment_bridge.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/vendor/alipay.hpp"
#include "platform/vendor/wechat.hpp"
#include "standin/server.hpp"
#include <fstream>
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/table_view.hpp"
#include "tests/mall/mall_test.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Price and count are Json because the tests send them as numbers, as texts and as null. The
// ProductID comes back as "admin" in the refund application.
Json olderLine(const Json& price, const Json& count)
{
    return {{"ProductName", "老杭帮菜馆双人套餐"},
            {"ProductPic", "http://news.test/pics/46001.jpg"},
            {"actualprice", price},
            {"BuyCount", count},
            {"ProductID", 46101}};
}

// The amount matches three of the 19.90 goods line, so the row's total and the order's total agree
// by default. Lines may be null, which stands for an order without goods.
Json olderOrder(const Json& state, Json lines)
{
    return {{"orderid", "46001"}, {"orderstate", state}, {"orderamount", "59.70"}, {"OrderItem", std::move(lines)}};
}

// Makes bare rows outside a table, so that filling and layout can be tested without the list that
// normally sets the action button.
class MyOrderCellTest : public MallTest {
protected:
    std::shared_ptr<MyOrderCell> cell()
    {
        return UITableViewCell::withStyle<MyOrderCell>(UITableViewCellStyleDefault, "Cell2");
    }
};

// Guards the state column: every listed state has its own text, numeric texts read as numbers,
// anything else (unlisted, missing) is empty.
TEST_F(MyOrderCellTest, StateTexts)
{
    // The codes run from -13 to 5; 6 and -14 sit just outside and give an empty text. A null state
    // takes the text of 0, "未付款", and the text "-7" reads like the number.
    const std::vector<std::pair<Json, const char*>> cases = {
        {0, "未付款"},     {1, "已付款"},       {2, "等待发货"},
        {3, "未消费"},     {4, "待评价"},       {5, "已完成"},
        {-1, "用户取消"},  {-2, "管理员取消"},  {-3, "收到申请退款"},
        {-4, "退款完成"},  {-5, "申请退货中"},  {-6, "已退货"},
        {-7, "商家取消"},  {-8, "审核完成"},    {-9, "已换货"},
        {-10, "申请报修"}, {-11, "已完成报修"}, {-12, "同意退货"},
        {-13, "同意换货"}, {"-7", "商家取消"},  {6, ""},
        {-14, ""},         {nullptr, "未付款"}};
    // One row is filled again and again, so a text left over from the previous state would show up
    // as a mismatch.
    auto row = cell();
    for (const auto& [state, text] : cases) {
        row->refershUI1(olderLine("19.9", 3), olderOrder(state, Json::array()));
        EXPECT_EQ(row->stateLable->text(), text) << state.dump();
    }
}

// Guards the quantity line: the count as the server sent it and the total in whole cents (a
// single-precision product would show 99999.99 x 100 as 9999999.22).
TEST_F(MyOrderCellTest, QuantityAndTotal)
{
    // Worked in cents, 19.9 is 1990, times 3 is 5970, shown as 59.70; 99999.99 times 100 is
    // 999999900 cents, shown as 9999999.00. A price that is not a number counts as zero, while the
    // count is shown as it came, so a null count leaves its place blank.
    struct Case {
        Json price, count;
        const char* shown;
    } cases[] = {
        {19.9, 3, "数量：3  总价59.70元"},        {"19.90", "3", "数量：3  总价59.70元"},
        {"0.1", 7, "数量：7  总价0.70元"},        {"128", 1, "数量：1  总价128.00元"},
        {"abc", 2, "数量：2  总价0.00元"},        {"99999.99", 100, "数量：100  总价9999999.00元"},
        {nullptr, nullptr, "数量：  总价0.00元"},
    };
    auto row = cell();
    for (const auto& c : cases) {
        row->refershUI1(olderLine(c.price, c.count), olderOrder(3, Json::array()));
        EXPECT_EQ(row->numberLable->text(), c.shown) << c.price.dump() << " x " << c.count.dump();
    }
    EXPECT_EQ(row->nameLable->text(), "老杭帮菜馆双人套餐");
    EXPECT_EQ(row->orderLable->text(), "订单号：46001");
    // The order number is filled in but the label is not part of the row, so its text must not be
    // taken as visible.
    EXPECT_EQ(row->orderLable->superview(), nullptr);
}

// Guards the layout the list and the seller centre rely on, and that filling a reused row
// replaces everything it showed, leaves the action button to the list and empties the goods
// columns of an order without goods lines.
TEST_F(MyOrderCellTest, LayoutAndReuse)
{
    auto row = cell();
    // The button starts at 236 and is 64 wide, so it ends at 300, 20 short of the 320 wide row.
    EXPECT_EQ(row->payButton->frame(), CGRectMake(320 - 84, 46, 64, 24));
    EXPECT_EQ(row->img_big->frame(), CGRectMake(10, 10, 80, 60));
    EXPECT_EQ(row->numberLable->frame(), CGRectMake(100, 30, 220, 20));
    EXPECT_TRUE(row->deleteOrderButton->hidden());
    EXPECT_EQ(row->payButton->superview().get(), row.get());

    // The title is set before the refill to show that filling the row leaves it alone; whoever
    // owns the list has to set it again for a reused row.
    row->payButton->setTitle("发货", UIControlStateNormal);
    row->refershUI1(olderLine("19.9", 3), olderOrder(0, Json::array()));
    EXPECT_EQ(row->payButton->titleForState(UIControlStateNormal), "发货");

    // Both the line and the order's "OrderItem" are null here. The goods columns go blank instead
    // of keeping the earlier product, while the state still comes from the order.
    const Json none = olderOrder(-7, nullptr);
    row->refershUI1(Json(), none);
    EXPECT_EQ(row->nameLable->text(), "");
    EXPECT_EQ(row->numberLable->text(), "");
    EXPECT_EQ(row->stateLable->text(), "商家取消");
}

using ScriptedReply = ScriptedTransport::Reply;

// Wraps records in the common reply shape. Orders, goods, addresses and the creation's result are
// all sent this way, and an empty vector gives a valid reply with nothing in it.
Json listReply(std::vector<Json> orders) { return {{"verification", 1}, {"data", std::move(orders)}}; }
Json stateReply(long state, const char* msg)
{
    return {{"verification", 1}, {"data", {{{"state", state}, {"msg", msg}}}}};
}

// Signs in a member and notes which screens the list opens, so that row taps can be checked by
// name and arguments.
class OlderOrderListTest : public MallTest {
protected:
    void SetUp() override
    {
        MallTest::SetUp();
        signIn("880");
        // The stored mobile number is what the order form falls back on when the chosen address
        // has none.
        NSUserDefaults::standardUserDefaults().setObject(Json{{"userid", "880"}, {"usermobile", "13812345678"}},
                                                         "infoDic");
        for (const char* name : {"NOTSpendVController", "DiscussViewController", "SureOrderViewController"})
            record(name);
    }
    // Gives an order one goods line; replacing the number afterwards lets a test tell several
    // orders apart.
    static Json order(const std::string& id, long state)
    {
        Json record = olderOrder(state, Json::array({olderLine("19.9", 3)}));
        record["orderid"] = id;
        return record;
    }
    // Shows the list and pumps once, so the first page has been answered, or has failed, before
    // the test goes on. The reply therefore has to be queued before this call.
    std::shared_ptr<MyOrdeViewController> open()
    {
        auto list = UIViewController::make<MyOrdeViewController>();
        show(list);
        pump();
        return list;
    }
    std::vector<Json> listCalls() { return sentParameters(transport(), "get.order.list"); }
};

// Guards when tabs load: only "全部" at first, each other tab once on its first selection, and the
// next page only after a page that brought orders.
TEST_F(OlderOrderListTest, TabsLoadOnceAndPagesAdvanceWithOrders)
{
    // Two orders on page one, none after the failure, one on the retry and none at the end make
    // the three rows checked below.
    transport().once("", "get.order.list", ScriptedReply::json(listReply({order("46001", 0), order("46002", 3)})));
    auto list = open();
    auto calls = listCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["orderstate"], "");
    EXPECT_EQ(calls[0]["pageIndex"], 1);
    EXPECT_EQ(calls[0]["pageSize"], 10);
    EXPECT_EQ(calls[0]["picwidth"], "160");
    EXPECT_EQ(calls[0]["userid"], "880");
    EXPECT_EQ(list->numberOfRowsInSection(*list->tables[0], 0), 2);

    // A failed page must not move the page number on, or its orders would be skipped for good.
    transport().once("", "get.order.list", ScriptedReply::failure(HttpError::Code::NotConnectedToInternet));
    list->tables[0]->refreshFooter()->beginRefreshing();
    pump();
    transport().once("", "get.order.list", ScriptedReply::json(listReply({order("46007", 5)})));
    list->tables[0]->refreshFooter()->beginRefreshing();
    pump();
    transport().once("", "get.order.list", ScriptedReply::json(listReply({})));
    list->tables[0]->refreshFooter()->beginRefreshing();
    pump();
    calls = listCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1]["pageIndex"], 2);  // failed: asked again
    EXPECT_EQ(calls[2]["pageIndex"], 2);
    // The empty reply was to page 3, asked for because page 2 brought an order.
    EXPECT_EQ(calls[3]["pageIndex"], 3);
    EXPECT_EQ(list->numberOfRowsInSection(*list->tables[0], 0), 3);

    transport().once("", "get.order.list", ScriptedReply::json(listReply({order("46004", -3)})));
    // Tab 4 is visited, left and visited again. Just the first visit loads, so the four calls so
    // far become five; tab 0 had loaded at the start.
    for (long tab : {4, 0, 4}) {
        list->columnView->setCurrentPage(tab, true);
        advance(1);
        pump();
    }
    calls = listCalls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[4]["orderstate"], "-3");
    EXPECT_EQ(calls[4]["pageIndex"], 1);
    // Tabs lie side by side, one screen width of 320 each, so tab 4 starts at 1280.
    EXPECT_EQ(list->pagingView->contentOffset().x, 4 * 320);
}

// Guards the empty note: "未付款" shows it again when its orders are gone; other tabs drop it for
// good once orders came.
TEST_F(OlderOrderListTest, EmptyNote)
{
    transport().once("", "get.order.list", ScriptedReply::json(listReply({order("46001", 0)})));
    auto list = open();
    EXPECT_EQ(list->tables[0]->viewWithTag(MyOrdeViewController::kNoteTagBase), nullptr);
    transport().once("", "get.order.list", ScriptedReply::json(listReply({})));
    // Reloading replaces the rows, so an empty reply has to clear the old order; the note stays
    // away all the same on this tab.
    list->refershData(0);
    pump();
    EXPECT_EQ(list->tables[0]->viewWithTag(MyOrdeViewController::kNoteTagBase), nullptr);
    EXPECT_EQ(list->numberOfRowsInSection(*list->tables[0], 0), 0);

    transport().once("", "get.order.list", ScriptedReply::json(listReply({order("46001", 0)})));
    list->currentSelcect(1, "未付款");
    pump();
    auto note =
        std::dynamic_pointer_cast<UILabel>(list->tables[1]->viewWithTag(MyOrdeViewController::kNoteTagBase + 1));
    // On tab 1 the note exists even while orders are listed, merely hidden, which lets the later
    // empty reply bring it back. Its tag is the base plus the tab number.
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->hidden());
    transport().once("", "get.order.list", ScriptedReply::json(listReply({})));
    list->refershData(1);
    pump();
    EXPECT_FALSE(note->hidden());
    EXPECT_EQ(note->text(), "您还没有订单？快去商城选宝贝吧！");
}

// Guards the row's button through reuse: an unpaid order's row reused for an order to evaluate
// shows "pingjia" and opens only the evaluation form; rows open the detail or the form by tab.
TEST_F(OlderOrderListTest, RowButtonsAndTaps)
{
    // A standing reply, as the test reloads the list; on() further down replaces it with the new
    // orders.
    transport().on("", "get.order.list", ScriptedReply::json(listReply({order("46001", 0)})));
    auto list = open();
    auto& table = *list->tables[0];
    // Rows exist only after a layout pass, so without it cellForRowAtIndexPath would have nothing
    // to return.
    table.layoutIfNeeded();
    auto row = std::dynamic_pointer_cast<MyOrderCell>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->payButton->hidden());
    EXPECT_EQ(row->payButton->tag, MyOrdeViewController::kPayTagBase);
    row->payButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "SureOrderViewController");
    EXPECT_EQ(opened[0].second["dataDic"]["orderid"], "46001");

    // The row at index 0 now holds an order in state 4, so its button has to lose the pay action
    // it had a moment ago.
    transport().on("", "get.order.list", ScriptedReply::json(listReply({order("46003", 4), order("46005", 5)})));
    list->refershData(0);
    pump();
    table.layoutIfNeeded();
    row = std::dynamic_pointer_cast<MyOrderCell>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    row->payButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // One opening from the unpaid order and one from this tap. A third entry would mean that the
    // old pay action was still attached to the reused button.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].first, "DiscussViewController");
    EXPECT_EQ(opened[1].second["discussState"], 1);
    auto finished = std::dynamic_pointer_cast<MyOrderCell>(table.cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(finished);
    // State 5 leaves nothing to do, so the button disappears even though another order's row still
    // has it.
    EXPECT_TRUE(finished->payButton->hidden());

    struct Tap {
        long tab;
        const char* opens;
        // Null means that the argument is not checked. All tabs are given the same orders by the
        // standing reply, so the differences in this table come from the tab and not from the
        // order's state.
        Json refund;
    } taps[] = {
        {0, "NOTSpendVController", true}, {4, "NOTSpendVController", false}, {3, "DiscussViewController", nullptr}};
    for (const auto& tap : taps) {
        list->currentSelcect(tap.tab, "");
        pump();
        // Cleared after the tab has loaded, so the single entry expected below belongs to the row
        // tap.
        opened.clear();
        list->didSelectRowAtIndexPath(*list->tables[static_cast<std::size_t>(tap.tab)], {0, 0});
        ASSERT_EQ(opened.size(), 1u) << tap.tab;
        EXPECT_EQ(opened[0].first, tap.opens);
        if (!tap.refund.is_null()) {
            EXPECT_EQ(opened[0].second["isRefund"], tap.refund) << tap.tab;
        }
    }
}

// Guards deleting: the confirmed order's row goes (wherever it is by the reply) with the server's
// message, and it stays out of the list offline too (answered from the reply cache); a refusal
// keeps it with the message; a failure says "删除失败".
TEST_F(OlderOrderListTest, Deletes)
{
    // The refusal, the network failure and the reply with "verification" 0 come first, as they
    // keep both rows. The successful deletion is last because the offline check after the loop
    // builds on it.
    struct Case {
        ScriptedReply reply;
        long rowsLeft;
        const char* toast;
    } cases[] = {
        {ScriptedReply::json(stateReply(0, "已付款订单不能删除")), 2, "已付款订单不能删除"},
        {ScriptedReply::failure(HttpError::Code::NotConnectedToInternet), 2, "删除失败"},
        {ScriptedReply::json({{"verification", 0}, {"data", Json::array()}}), 2, "删除失败"},
        {ScriptedReply::json(stateReply(1, "订单已删除")), 1, "订单已删除"},
    };
    for (auto& c : cases) {
        // The server goes on listing both orders in each round, so a row can vanish only through
        // the deletion itself.
        transport().on("", "get.order.list", ScriptedReply::json(listReply({order("46001", 0), order("46002", 3)})));
        auto list = open();
        auto& table = *list->tables[0];
        // Index 1 is order 46002; the swipe asks first and sends nothing until the alert's button
        // 1 is pressed.
        list->commitEditingStyle(table, UITableViewCellEditingStyleDelete, {0, 1});
        auto alerts = visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->alertMessage(), "确定删除此订单");
        transport().once("", "set.order.delete", c.reply);
        alerts[0]->pressButton(1);
        pump();
        const auto sent = sentParameters(transport(), "set.order.delete");
        ASSERT_FALSE(sent.empty());
        // The record is not cleared between the rounds, so the newest request is the one to look
        // at.
        EXPECT_EQ(sent.back()["orderid"], "46002");
        EXPECT_EQ(list->numberOfRowsInSection(table, 0), c.rowsLeft) << c.toast;
        ASSERT_FALSE(toastLog().empty());
        EXPECT_EQ(toastLog().back().text, c.toast);
        EXPECT_EQ(toastLog().back().duration, 2.0);
        if (c.rowsLeft == 1) {
            EXPECT_EQ(list->pages.orders(0)[0]["orderid"], "46001");
        }
        // Five seconds outlast the toast's two, so it is gone before the next round starts.
        advance(5);
    }

    // Offline, the list answered from the reply cache still leaves the deleted order out.
    transport().clearRecord();
    // The cached reply still holds both orders, as the server last sent them. One row therefore
    // shows that the deletion is remembered apart from the cached list.
    transport().once("", "get.order.list", ScriptedReply::failure(HttpError::Code::NotConnectedToInternet));
    auto offline = open();
    EXPECT_EQ(transport().requestsNamed("get.order.list").size(), 1u);
    ASSERT_EQ(offline->numberOfRowsInSection(*offline->tables[0], 0), 1);
    EXPECT_EQ(offline->pages.orders(0)[0]["orderid"], "46001");
}

// Reads from the news folder, where the older orders' pay parameters are kept, apart from the
// mall's own.
Json olderNewsFixture(const std::string& call)
{
    std::ifstream in(standin::defaultDataFolder() / "news" / (call + ".json"));
    return Json::parse(in);
}

// Replaces just the amount and keeps the fixture's other fields, so a test can make the parameters
// agree or disagree with the order.
Json payInfo(const std::string& call, const char* fee)
{
    Json reply = olderNewsFixture(call);
    reply["data"][0]["total_fee"] = fee;
    return reply;
}

// Adds what paying needs to the list fixture: real screens in the registry, reset kits and
// parameters for both ways. Confirming the pay question is a separate step, because no kit is
// called before it.
class OlderPaymentTest : public OlderOrderListTest {
protected:
    void SetUp() override
    {
        OlderOrderListTest::SetUp();
        payment::registerPayRecords();
        // Comes after the base set-up, which merely notes some screen names; payFromList() and
        // others need the registry to build the real screens.
        nw::older::registerOlderOrderScreens();
        AlipayStandIn::reset();
        WeChatStandIn::reset();
        WeChatStandIn::setInstalled(true);
        payment::PaymentBridge::shared().reset();
        // Prepared for the amount of the orders paid here.
        transport().on("", "get.tb.payuri", ScriptedReply::json(payInfo("get.tb.payuri", "59.70")));
        transport().on("", "get.wx.payuri", ScriptedReply::json(payInfo("get.wx.payuri", "59.70")));
    }
    void TearDown() override
    {
        // The payment state is cleared before the base fixture is taken down, so no pending
        // attempt reaches into the next test.
        payment::PaymentBridge::shared().reset();
        AlipayStandIn::reset();
        WeChatStandIn::reset();
        OlderOrderListTest::TearDown();
    }
    // The order list with the payment of its unpaid order on top.
    std::shared_ptr<SureOrderViewController> payFromList(Json order)
    {
        transport().on("", "get.order.list", ScriptedReply::json(listReply({order})));
        list = open();
        auto sure = std::dynamic_pointer_cast<SureOrderViewController>(
            ScreenRegistry::make(SureOrderViewController::kClassName, {{"dataDic", order}}));
        list->navigationController()->pushViewController(sure, false);
        pump();
        return sure;
    }
    // Button 1 accepts and button 0 cancels. It returns false when the question is not on screen,
    // so a caller's assertion separates a missing question from a payment that failed later.
    static bool confirm()
    {
        auto alert = findAlert(nw::older::kPayQuestion);
        if (!alert) return false;
        alert->pressButton(1);
        return true;
    }
    std::shared_ptr<MyOrdeViewController> list;
};

// Guards paying an existing order: rows from its first line, the parameters ("configid" from
// "sid"), the subject "未知商品" without "intro", and the outcome: only this screen's paid attempt
// is reported, and only the server's "state" 1 returns to the list (reloaded), a refusal alerts.
TEST_F(OlderPaymentTest, ExistingOrderPaysOnTheServersWord)
{
    // An empty report means that none may be sent; an empty alert text means that no particular
    // alert is looked for.
    struct Case {
        const char* what;
        const char* outcome;
        std::optional<Json> report;
        bool backOnList;
        const char* alert;
    } cases[] = {
        {"paid, reported", "9000", stateReply(1, "付款成功"), true, ""},
        {"paid, refused", "9000", stateReply(0, "订单已关闭"), false, "订单已关闭"},
        {"not paid", "6001", std::nullopt, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        transport().clearRecord();
        AlipayStandIn::reset();
        Json order = OlderOrderListTest::order("46001", 0);
        // The merchant's number is added here because it has to come out as "configid" in the
        // Alipay request.
        order["sid"] = "46501";
        auto sure = payFromList(order);
        auto& table = *sure->tableView;
        table.layoutIfNeeded();
        // Two rows in the section, as both Alipay and WeChat can be used.
        EXPECT_EQ(sure->numberOfRowsInSection(table, 1), 2);
        auto total = table.cellForRowAtIndexPath({0, 2});
        ASSERT_TRUE(total);
        EXPECT_EQ(transport().requestsNamed("get.order.list").size(), 1u);
        if (c.report) transport().once("", "get.order.pay", ScriptedReply::json(*c.report));
        AlipayStandIn::scriptOutcome(c.outcome);
        // First pump: the parameters arrive and the question appears. After confirm(), the second
        // pump runs the kit and then the report, so the steps cannot be merged into one.
        sure->btn_submitClick();
        pump();
        ASSERT_TRUE(confirm());
        pump();
        // Another screen's result changes nothing here.
        NSNotificationCenter::defaultCenter().postNotificationName("resultSucess", nullptr, Json::object());
        pump();
        const auto asked = sentParameters(transport(), "get.tb.payuri");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0],
                  (Json{{"userid", "880"}, {"ordersid", "46001"}, {"total_fee", "59.70"}, {"configid", "46501"}}));
        ASSERT_EQ(AlipayStandIn::requests().size(), 1u);
        EXPECT_NE(AlipayStandIn::requests()[0].orderString.find("subject=\"未知商品\""), std::string::npos);
        EXPECT_NE(AlipayStandIn::requests()[0].orderString.find("out_trade_no=\"46001\""), std::string::npos);
        const auto reports = sentParameters(transport(), "get.order.pay");
        // Without a paid attempt the server is told nothing, so the cancelled case expects no
        // report even after the notification posted above.
        ASSERT_EQ(reports.size(), c.report ? 1u : 0u);
        if (!reports.empty()) {
            // The amount reported is the order's 59.70, the one the parameters were asked with.
            EXPECT_EQ(reports[0], (Json{{"userid", "880"}, {"orderid", "46001"}, {"payfee", "59.70"}}));
        }
        auto navigation = list->navigationController();
        EXPECT_EQ(navigation->viewControllers().back() == list, c.backOnList);
        // Back on the list, its current tab asked again.
        EXPECT_EQ(transport().requestsNamed("get.order.list").size(), c.backOnList ? 2u : 1u);
        if (*c.alert) {
            EXPECT_NE(findAlert(c.alert), nullptr);
        }
        // Alerts would otherwise still be open in the next case, where confirm() might find an old
        // question.
        for (const auto& alert : visibleAlerts()) alert->pressButton(0);
    }
}

// Guards a paid order against a second payment: a report lost on the network says the payment is
// being confirmed and goes again; until the server confirms it, "提交订单" asks the order's state
// first and offers payment only for an unpaid order; pay parameters for another amount pay nothing.
TEST_F(OlderPaymentTest, AnUnconfirmedPaymentIsNotOfferedAgain)
{
    struct Case {
        const char* what;
        std::optional<Json> state;  // the order's state when asked; none: the lookup fails
        // Counts both submissions: 1 means that the second tap fetched nothing new, 2 that payment
        // was offered again for an order the server calls unpaid.
        std::size_t payInfo;        // pay-parameter requests in all
        bool backOnList;
    } cases[] = {
        {"the order is paid", Json("1"), 1, true},
        {"the order is unpaid", Json("0"), 2, false},
        {"the order cannot be asked", std::nullopt, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        transport().clearRecord();
        AlipayStandIn::reset();
        resetToasts();
        auto sure = payFromList(OlderOrderListTest::order("46001", 0));
        // Enough failures for the report sent on confirming and for two repeats.
        for (int i = 0; i < 3; ++i) transport().once("", "get.order.pay", ScriptedReply::failure(HttpError::TimedOut));
        AlipayStandIn::scriptOutcome("9000");
        tapView(sure->submitButton);
        pump();
        ASSERT_TRUE(confirm());
        pump();
        // Nine seconds pass in steps of three, each pumped so that a delayed repeat can go out and
        // fail. The count below is exactly 3, so the reporting stops there and does not go on in
        // the background.
        for (int i = 0; i < 3; ++i) {
            advance(3.0);
            pump();
        }
        EXPECT_EQ(sentParameters(transport(), "get.order.pay").size(), 3u);
        EXPECT_GE(std::count_if(toastLog().begin(), toastLog().end(),
                                [](const auto& toast) { return toast.text == "正在确认支付结果"; }),
                  3);
        // Running out of repeats does not settle the payment; this flag is what makes the next
        // submission ask the order first.
        EXPECT_TRUE(sure->payment->unconfirmed());

        if (c.state) {
            Json state = Json::object();
            state["orderid"] = "46001";
            // Given as text, "1" for paid and "0" for unpaid.
            state["orderstate"] = *c.state;
            transport().once("", "get.order.detial", ScriptedReply::json(listReply({state})));
        } else
            transport().once("", "get.order.detial", ScriptedReply::failure(HttpError::TimedOut));
        advance(1.0);
        tapView(sure->submitButton);
        pump();
        advance(1.0);
        // One lookup carrying nothing but the order number, whichever way it ends.
        EXPECT_EQ(sentParameters(transport(), "get.order.detial"), std::vector<Json>{(Json{{"orderid", "46001"}})});
        EXPECT_EQ(sentParameters(transport(), "get.tb.payuri").size(), c.payInfo);
        // A paid order returns to the list without a new payment. If the lookup fails the reader
        // stays here, since paying again could charge the order twice.
        EXPECT_EQ(list->navigationController()->viewControllers().back() == list, c.backOnList);
        for (const auto& alert : visibleAlerts()) alert->pressButton(0);
    }

    // Parameters prepared for another amount than the order's hand nothing to the kit.
    transport().clearRecord();
    AlipayStandIn::reset();
    resetToasts();
    // Takes precedence over the standing 59.70 for one request, making the prepared amount a
    // hundred times the order's.
    transport().once("", "get.tb.payuri", ScriptedReply::json(payInfo("get.tb.payuri", "5970.00")));
    auto sure = payFromList(OlderOrderListTest::order("46001", 0));
    sure->btn_submitClick();
    pump();
    // The question is still asked; the amounts are compared before the hand-over to the kit, so
    // confirming is what brings up the refusal.
    ASSERT_TRUE(confirm());
    pump();
    EXPECT_TRUE(AlipayStandIn::requests().empty());
    EXPECT_EQ(toastLog().back().text, "支付金额与订单金额不符，无法支付");
}

// Guards the pay rows: WeChat is offered only when installed, its parameters go without
// "configid", a failed fetch says "订单提交失败", and "取消" stays without a goods list below.
TEST_F(OlderPaymentTest, WaysAndFailures)
{
    Json order = OlderOrderListTest::order("46001", 0);
    order["intro"] = "蟹粉小笼双人餐";
    auto sure = payFromList(order);
    EXPECT_EQ(sure->subject(), "蟹粉小笼双人餐");
    // Row tag 101 is WeChat and 100 is Alipay; choosing one clears the other, as the two flags
    // below show.
    sure->selectPayWay(101);
    EXPECT_EQ(sure->payRows.payWayType, "weixinpay");
    EXPECT_EQ(sure->payRows.selectArray, (std::vector<bool>{false, true}));
    sure->btn_submitClick();
    pump();
    const auto asked = sentParameters(transport(), "get.wx.payuri");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].contains("configid"));
    ASSERT_TRUE(findAlert(nw::older::kPayQuestion));
    // Button 0 cancels, and the payment screen has to stay on top so that the reader can choose
    // another way.
    findAlert(nw::older::kPayQuestion)->pressButton(0);
    EXPECT_EQ(list->navigationController()->viewControllers().back(), sure);

    transport().once("", "get.tb.payuri", ScriptedReply::failure(HttpError::Code::NotConnectedToInternet));
    sure->selectPayWay(100);
    sure->btn_submitClick();
    pump();
    EXPECT_NE(findAlert(nw::older::kSubmitFailed), nullptr);

    // Set before the screen is made, because the rows are decided when it is built and not when
    // they are shown.
    WeChatStandIn::setInstalled(false);
    auto plain = UIViewController::make<SureOrderViewController>();
    EXPECT_EQ(plain->payRows.imgArr, (std::vector<std::string>{"pay_pic01"}));
}

// Guards the refund application: the keys it sends (the order total as "money"), a success that
// calls the block with NO and pops, a refusal's alert, and no answer changing nothing.
TEST_F(OlderPaymentTest, RefundApplication)
{
    Json order = OlderOrderListTest::order("46004", -3);
    order["orderamount"] = "55.00";
    // Differs from the order total on purpose: the page has to show and send 55.00, so a mix-up
    // with the goods amount would be seen.
    order["productamount"] = "50.00";
    // The refusal and the timeout keep the page open for the next case; the success pops it and
    // has to be last.
    struct Case {
        ScriptedReply reply;
        bool popped;
        const char* alert;
    } cases[] = {
        {ScriptedReply::json(stateReply(0, "该订单已申请退款")), false, "该订单已申请退款"},
        {ScriptedReply::failure(HttpError::Code::TimedOut), false, ""},
        {ScriptedReply::json(stateReply(1, "申请成功")), true, ""},
    };
    auto root = UIViewController::make<UIViewController>();
    auto navigation = show(root);
    auto refund = std::dynamic_pointer_cast<RefundViewController>(
        ScreenRegistry::make(RefundViewController::kClassName, {{"dataDic", order}}));
    std::vector<bool> blocks;
    // The block tells the opener how it went. It collects into a vector, so a call too many is
    // noticed as well as a wrong value.
    refund->block = [&blocks](bool value) { blocks.push_back(value); };
    navigation->pushViewController(refund, false);
    pump();
    refund->refundTableView->layoutIfNeeded();
    auto amount =
        std::dynamic_pointer_cast<RefundTableViewCell>(refund->refundTableView->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->refundContentLab->text(), "55.00元");
    for (auto& c : cases) {
        // Closes the refusal's alert first, as the following cases expect no alert at all.
        for (const auto& alert : visibleAlerts()) alert->pressButton(0);
        transport().once("", "set.order.refundapply", c.reply);
        refund->sectionToOneButton();
        pump();
        EXPECT_EQ(navigation->viewControllers().back() == root, c.popped) << c.alert;
        // The block runs with the success alone, so after three applications there is one entry.
        EXPECT_EQ(blocks.size(), c.popped ? 1u : 0u);
        if (*c.alert) {
            EXPECT_NE(findAlert(c.alert), nullptr);
        } else {
            EXPECT_TRUE(visibleAlerts().empty());
        }
    }
    EXPECT_EQ(blocks, std::vector<bool>{false});
    const auto sent = sentParameters(transport(), "set.order.refundapply");
    ASSERT_EQ(sent.size(), 3u);
    // The field names differ from the other calls: the member goes out as "uid" and the line's
    // ProductID as "admin". Numbers are sent as texts.
    EXPECT_EQ(sent[0], (Json{{"uid", "880"}, {"money", "55.00"}, {"admin", "46101"}, {"orderId", "46004"}}));
}

// Guards the progress page: the amount refunded is the one the form shows and sends (the order
// total, not the line's unit price), the line's count, "支付宝" for every order, and three steps
// joined by one line.
TEST_F(OlderPaymentTest, RefundSteps)
{
    auto schedule = std::dynamic_pointer_cast<ScheduleViewController>(ScreenRegistry::make(
        ScheduleViewController::kClassName, {{"dataDic", OlderOrderListTest::order("46004", -3)}}));
    show(schedule);
    auto& table = *schedule->scheduleTableView;
    table.layoutIfNeeded();
    // Gives null when the row has not been laid out or is of another kind, so tests check the
    // pointer before reading labels.
    auto cellAt = [&table](long section, long row) {
        return std::dynamic_pointer_cast<ScheduleTableViewCell>(table.cellForRowAtIndexPath({section, row}));
    };
    ASSERT_TRUE(cellAt(0, 0));
    // The order total of 59.70, not the 19.9 of a single piece.
    EXPECT_EQ(cellAt(0, 0)->scheduleContentLab->text(), "59.70元");
    EXPECT_EQ(cellAt(0, 1)->scheduleContentLab->text(), "3");
    EXPECT_EQ(cellAt(0, 2)->scheduleContentLab->text(), "");
    EXPECT_EQ(cellAt(0, 3)->scheduleContentLab->text(), "支付宝");
    const long steps[] = {1, 2, 3};
    // In this section the steps start at row 1, so row and step number are the same.
    for (long step : steps) {
        auto cell = cellAt(1, step);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->numberLab->text(), std::to_string(step));
        // The connecting line is made of halves: step 1 has nothing above it and step 3 nothing
        // below, while step 2 shows both.
        EXPECT_EQ(cell->topLine->hidden(), step == 1);
        EXPECT_EQ(cell->botLine->hidden(), step == 3);
    }
}

// Guards the success page: the order number and purchase information, at most two
// recommendations (one when one came, none on a failure), the orders button opening a fresh list,
// and the back button returning to the first screen, not to the payment.
TEST_F(OlderPaymentTest, SuccessPage)
{
    const Json goods = {{"id", 43001}, {"name", "手工月饼礼盒 六只装"}, {"salePirce", "68.00"}};
    struct Case {
        ScriptedReply reply;
        // Three recommendations are cut to two, and one stays one.
        long rows;
    } cases[] = {
        // Before any reply is stored: nothing to show.
        {ScriptedReply::failure(HttpError::Code::NotConnectedToInternet), 0},
        {ScriptedReply::json(listReply({goods, goods, goods})), 2},
        {ScriptedReply::json(listReply({goods})), 1},
    };
    for (auto& c : cases) {
        transport().once("", "get.goods.list", c.reply);
        auto root = UIViewController::make<UIViewController>();
        auto navigation = show(root);
        // This middle screen takes the place of the payment, so that going back to the first
        // screen differs from simply popping one.
        navigation->pushViewController(UIViewController::make<UIViewController>(), false);
        auto page = std::dynamic_pointer_cast<OrderSucessViewController>(ScreenRegistry::make(
            OrderSucessViewController::kClassName,
            {{"dataDic", {{"orderid", "46001"}}}, {"dataDic1", {{"purchaseinfo", "到店出示券码即可使用"}}}}));
        navigation->pushViewController(page, false);
        pump();
        EXPECT_EQ(page->numberLabel->text(), "46001");
        EXPECT_EQ(page->nameLabel->text(), "到店出示券码即可使用");
        EXPECT_EQ(page->labelTitle->text(), "支付成功");
        EXPECT_EQ(page->numberOfRowsInSection(*page->tableviewDefault, 0), c.rows);
    }
    // Picks up the page of the last case, which is still the one in the window.
    auto page = std::dynamic_pointer_cast<OrderSucessViewController>(
        std::dynamic_pointer_cast<UINavigationController>(window->rootViewController())->viewControllers().back());
    ASSERT_TRUE(page);
    transport().on("", "get.order.list", ScriptedReply::json(listReply({})));
    page->btnClick(OrderSucessViewController::kOrdersTag);
    pump();
    auto navigation = page->navigationController();
    ASSERT_TRUE(std::dynamic_pointer_cast<MyOrdeViewController>(navigation->viewControllers().back()));
    // Leaves the order list, so the stack is root, middle screen and success page again. The back
    // button then has to drop two screens at once, which gives the single screen expected below.
    navigation->popViewControllerAnimated(false);
    page->btnLeftNew->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

// Guards the confirmation's amounts: a 0 settles at once and opens "支付成功" on the server's word, a
// missing amount is "订单提交失败" with nothing sent, 12.00 fetches the parameters once however often
// "提交订单" is tapped meanwhile, with "configid" from the goods' "sid".
TEST_F(OlderPaymentTest, ConfirmationAmounts)
{
    // The goods' "sid" is the value to be sent as "configid"; the price here does not decide what
    // is paid, as the cases set the order's amount themselves.
    const Json goods = {{"id", 46201}, {"sid", "46501"}, {"intro", "蟹粉小笼双人餐"}, {"salePirce", "19.90"}};
    struct Case {
        // The text "0" and a missing amount must be told apart: the first is a free order, the
        // second an order that cannot be paid.
        Json amount;  // null: missing
        bool free, failed;
        std::size_t payInfo;
    } cases[] = {{"0", true, false, 0}, {nullptr, false, true, 0}, {"12.00", false, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount.dump());
        transport().clearRecord();
        for (const auto& alert : visibleAlerts()) alert->pressButton(0);
        // Has the shape of the creation's reply, which the confirmation receives as reciveDic and
        // takes the order number and amount from.
        Json order = {{"state", 1}, {"orderid", "46010"}};
        if (!c.amount.is_null()) order["orderamount"] = c.amount;
        auto root = UIViewController::make<UIViewController>();
        auto navigation = show(root);
        auto confirm = std::dynamic_pointer_cast<ConfirmOrderViewController>(
            ScreenRegistry::make(ConfirmOrderViewController::kClassName,
                                 {{"dataDic", goods}, {"number", 3}, {"reciveDic", listReply({order})}}));
        navigation->pushViewController(confirm, false);
        pump();
        if (c.free) transport().once("", "get.order.pay", ScriptedReply::json(stateReply(1, "支付成功")));
        // There is no pump between the two taps, so for 12.00 the second one falls while the first
        // request is still open and must not send another.
        confirm->btn_submitClick();
        confirm->btn_submitClick();
        pump();
        EXPECT_EQ(sentParameters(transport(), "get.tb.payuri").size(), c.payInfo);
        if (c.payInfo) {
            EXPECT_EQ(sentParameters(transport(), "get.tb.payuri")[0]["configid"], "46501");
            EXPECT_NE(findAlert(nw::older::kPayQuestion), nullptr);
        }
        EXPECT_EQ(findAlert(nw::older::kSubmitFailed) != nullptr, c.failed);
        const auto reports = sentParameters(transport(), "get.order.pay");
        ASSERT_EQ(reports.size(), c.free ? 2u : 0u);
        if (c.free) {
            // A free order goes straight to the report, with no pay parameters and no kit, yet it
            // still names "Alipay" as its source.
            EXPECT_EQ(reports[0], (Json{{"userid", "880"},
                                        {"payfee", "0"},
                                        {"orderid", "46010"},
                                        {"source", "Alipay"},
                                        {"description", "支付"}}));
            auto success = std::dynamic_pointer_cast<OrderSucessViewController>(navigation->viewControllers().back());
            ASSERT_TRUE(success);
            // The goods are handed on to the success page, which needs them for the purchase
            // information it shows.
            EXPECT_EQ(success->dataDic1["intro"], "蟹粉小笼双人餐");
        }
    }
}

// Guards the confirmation's payment: the subject is the goods' "intro", the amount the server's
// "total_fee"; only the server's "state" 1 after this screen's paid attempt opens "支付成功".
TEST_F(OlderPaymentTest, ConfirmationPaysOnTheServersWord)
{
    const Json goods = {{"id", 46201}, {"sid", "46501"}, {"intro", "蟹粉小笼双人餐"}, {"salePirce", "19.90"}};
    // The two 9000 cases differ in the server's reply alone, which shows that the kit's success is
    // not enough.
    struct Case {
        const char* outcome;
        std::optional<Json> report;
        bool success;
    } cases[] = {{"9000", stateReply(1, "付款成功"), true},
                 {"9000", stateReply(0, "订单已关闭"), false},
                 {"4000", std::nullopt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        transport().clearRecord();
        AlipayStandIn::reset();
        for (const auto& alert : visibleAlerts()) alert->pressButton(0);
        auto root = UIViewController::make<UIViewController>();
        auto navigation = show(root);
        auto screen = std::dynamic_pointer_cast<ConfirmOrderViewController>(ScreenRegistry::make(
            ConfirmOrderViewController::kClassName,
            {{"dataDic", goods},
             {"number", 3},
             {"reciveDic", listReply({{{"state", 1}, {"orderid", "46010"}, {"orderamount", "59.70"}}})}}));
        navigation->pushViewController(screen, false);
        pump();
        if (c.report) transport().once("", "get.order.pay", ScriptedReply::json(*c.report));
        AlipayStandIn::scriptOutcome(c.outcome);
        screen->btn_submitClick();
        pump();
        ASSERT_TRUE(confirm());
        pump();
        // The kit is called in the 4000 case as well; that attempt fails inside the kit, so
        // nothing is reported afterwards.
        ASSERT_EQ(AlipayStandIn::requests().size(), 1u);
        const std::string text = AlipayStandIn::requests()[0].orderString;
        EXPECT_NE(text.find("subject=\"蟹粉小笼双人餐\""), std::string::npos);
        EXPECT_NE(text.find("total_fee=\"59.70\""), std::string::npos);
        EXPECT_EQ(sentParameters(transport(), "get.order.pay").size(), c.report ? 1u : 0u);
        EXPECT_EQ(std::dynamic_pointer_cast<OrderSucessViewController>(navigation->viewControllers().back()) != nullptr,
                  c.success);
        // A refusal by the server is shown with its own message; for a payment that was not made
        // no alert is expected here.
        if (c.report && !c.success) {
            EXPECT_NE(findAlert("订单已关闭"), nullptr);
        }
    }
}

// Guards the stepper: minus off at load, plus up to 100000 and no further, a typed 0 then plus
// adding nothing, minus back to 1, and a typed 100001 stepping down from there.
TEST(OlderQuantityStepper, Steps)
{
    using nw::older::QuantityStepper;
    // The steps run on one stepper, so their order matters. A button starts from the number in the
    // field, not from the stored quantity: after 1 the field says 99999 and plus gives 100000.
    // Plus on 0 keeps the quantity at 0 and leaves the buttons as the step before set them, plus
    // off and minus on, whereas typing 0 turns plus on and minus off.
    struct Step {
        char action;  // '+', '-', or 't' (typed, taken when editing ends)
        long typed;
        long quantity;
        bool plus, minus;
    } steps[] = {
        {'+', 1, 2, true, true},           {'-', 2, 1, true, false},           {'-', 1, 1, true, false},
        {'+', 99999, 100000, false, true}, {'+', 100000, 100000, false, true}, {'+', 0, 0, false, true},
        {'-', 0, 1, true, false},          {'-', 100001, 100000, true, true},  {'t', 7, 7, true, true},
        {'t', 0, 0, true, false},
    };
    QuantityStepper stepper;
    // The button states are worked out here, so they can be checked before the first tap.
    stepper.refresh();
    EXPECT_FALSE(stepper.minusEnabled);
    EXPECT_TRUE(stepper.plusEnabled);
    for (const auto& step : steps) {
        if (step.action == '+') stepper.plus(step.typed);
        if (step.action == '-') stepper.minus(step.typed);
        if (step.action == 't') stepper.take(step.typed);
        SCOPED_TRACE(std::string(1, step.action) + std::to_string(step.typed));
        EXPECT_EQ(stepper.quantity, step.quantity);
        EXPECT_EQ(stepper.plusEnabled, step.plus);
        EXPECT_EQ(stepper.minusEnabled, step.minus);
    }
}

// Guards the phone row and the creation's ordered parameters: with and without an address, for
// delivered goods and not.
TEST(OlderOrderForm, PhoneAndCreationParameters)
{
    // The address's phone is shown in full. The member's own number is masked from the fourth
    // digit for at most four digits, so 13812345678 keeps 138 and 5678, and the short 12345
    // becomes 123 and two stars.
    EXPECT_EQ(nw::older::shownPhone("13900001111", "13812345678"), "13900001111");
    EXPECT_EQ(nw::older::shownPhone("", "13812345678"), "138****5678");
    EXPECT_EQ(nw::older::shownPhone("", "12345"), "123**");

    auto address = std::make_shared<UserAddressModel>();
    address->receivename = "周明远";
    address->mobilephone = "13757102266";
    address->province = "浙江省";
    address->city = "宁波市";
    address->county = "鄞州区";
    address->address = "天童南路 588 号";
    // A text, not a Json array: single quotes, values as texts and the key "quetity" are compared
    // literally, so a tidier spelling would fail the test.
    const std::string products = "[{'productid':'46201','skuid':'0','quetity':'3'}]";
    const Json base = {
        {"userid", "880"}, {"merchantid", "46501"}, {"ordertype", "3"}, {"configneedid", "0"}, {"products", products}};
    // Lists what is added to the base parameters. Delivered goods add phone, code, name and the
    // joined address; an address on goods without delivery adds the phone and code; no address
    // adds nothing.
    struct Case {
        int delivery;
        bool withAddress;
        Json extra;
    } cases[] = {
        {1,
         true,
         {{"usermobile", "13757102266"},
          {"deliverycode", "0"},
          {"receivename", "周明远"},
          {"receiveaddress", "浙江省宁波市鄞州区天童南路 588 号"}}},
        {0, true, {{"usermobile", "13757102266"}, {"deliverycode", "0"}}},
        {0, false, Json::object()},
    };
    for (const auto& c : cases) {
        const Json goods = {{"id", 46201}, {"sid", "46501"}, {"IsDelivery", c.delivery}};
        Json expected = base;
        expected.update(c.extra);
        // The whole object is compared, so an extra key fails the test just like a missing one.
        EXPECT_EQ(nw::older::orderCreateParameters("880", goods, 3, c.withAddress ? address : nullptr), expected)
            << c.delivery << c.withAddress;
    }
}

// Guards the creation's replies: no "data" array "订单提交失败", an empty one nothing, state 1 the
// confirmation with its properties, another state the server's "msg"; and "请选择收货地址" first.
TEST_F(OlderPaymentTest, OrderFormReplies)
{
    // The member has no stored address, so the form opens without one and the first submission has
    // to be stopped before a request is sent.
    transport().on("", "get.useraddress.list", ScriptedReply::json(listReply({})));
    const Json goods = {
        {"id", 46201}, {"sid", "46501"}, {"intro", "蟹粉小笼双人餐"}, {"salePirce", "19.90"}, {"IsDelivery", 1}};
    auto root = UIViewController::make<UIViewController>();
    auto navigation = show(root);
    auto form = std::dynamic_pointer_cast<SubmitOrderViewController>(
        ScreenRegistry::make(SubmitOrderViewController::kClassName, {{"dataDic", goods}}));
    navigation->pushViewController(form, false);
    pump();
    form->btn_submitClick();
    pump();
    EXPECT_NE(findAlert(SubmitOrderViewController::kNoAddress), nullptr);
    EXPECT_TRUE(sentParameters(transport(), "set.order.create").empty());

    // Sets the chosen address directly. It has no phone and just a province, to show what the
    // confirmation makes of missing parts.
    form->userAddressModel = std::make_shared<UserAddressModel>();
    form->userAddressModel->receivename = "周明远";
    form->userAddressModel->province = "浙江省";
    // Two taps take the quantity from 1 to 3, and 3 times 19.90 is the 59.70 shown.
    form->btn_addClick();
    form->btn_addClick();
    EXPECT_EQ(form->totalPriceLable->text(), "59.70元");
    // The first three replies leave the form on top for another try; the last pushes the
    // confirmation, so it has to stay at the end.
    struct Case {
        Json reply;
        const char* alert;
        bool opens;
    } cases[] = {
        {Json::object(), "订单提交失败", false},
        {listReply({}), "", false},
        {stateReply(0, "该团购已售罄"), "该团购已售罄", false},
        {listReply({{{"state", 1}, {"orderid", "46010"}, {"orderamount", "59.70"}}}), "", true},
    };
    for (const auto& c : cases) {
        // An alert from the case before would break the check that an empty list shows none.
        for (const auto& alert : visibleAlerts()) alert->pressButton(0);
        transport().once("", "set.order.create", ScriptedReply::json(c.reply));
        form->btn_submitClick();
        pump();
        if (*c.alert) {
            EXPECT_NE(findAlert(c.alert), nullptr) << c.alert;
        } else {
            EXPECT_TRUE(visibleAlerts().empty());
        }
        auto confirm = std::dynamic_pointer_cast<ConfirmOrderViewController>(navigation->viewControllers().back());
        EXPECT_EQ(confirm != nullptr, c.opens);
        if (confirm) {
            EXPECT_EQ(confirm->number, 3);
            EXPECT_EQ(confirm->name, "周明远");
            EXPECT_EQ(confirm->address, "浙江省");
            // The address has no phone, so the member's stored number is passed on, in full and
            // not masked.
            EXPECT_EQ(confirm->phone, "13812345678");
            // The confirmation gets the creation's whole reply, which is where it finds the order
            // to pay.
            EXPECT_EQ(confirm->reciveDic["data"][0]["orderid"], "46010");
        }
    }
    // One request per case. The submission without an address at the start added none.
    EXPECT_EQ(sentParameters(transport(), "set.order.create").size(), 4u);
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
