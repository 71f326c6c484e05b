#include <gtest/gtest.h>

#include <fstream>

#include "api/requests/api_request_layer.hpp"
#include "api/session/member_session.hpp"
#include "mall/orders/groupbuy/group_order_cells.hpp"
#include "mall/orders/groupbuy/group_order_records.hpp"
#include "mall/orders/groupbuy/rq_order_info_vc.hpp"
#include "mall/orders/groupbuy/rq_order_list_view.hpp"
#include "mall/orders/groupbuy/rq_order_pay_way_vc.hpp"
#include "mall/orders/groupbuy/rq_pay_state_vc.hpp"
#include "mall/orders/payment/payment_bridge.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/graphics/context.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/vendor/alipay.hpp"
#include "platform/vendor/wechat.hpp"
#include "standin/server.hpp"
#include "mall/orders/groupbuy/rq_order_state_vc.hpp"
#include "platform/ui/toast.hpp"
#include "tests/mall/mall_test.hpp"
#include "ui-kit/alerts/qj_alert_view.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using ScriptedReply = ScriptedTransport::Reply;

// Builds one order as the server sends it. The state is Json rather than a number so that callers
// can pass 4, "4" or null, and the amount becomes the actualprice of the single goods line.
Json groupOrder(const std::string& id, const Json& state, const std::string& amount = "84.00")
{
    // OrderItem is an array holding one object, hence the extra braces. BuyCount is a number here
    // while the prices are texts, so reading "2" back also covers the conversion to text.
    return {
        {"orderid", id},
        {"orderstate", state},
        {"mshopid", "3101"},
        {"createtime", "2026-12-15 11:25:05"},
        {"CouponSN", "6188 0001"},
        {"OrderItem",
         {{{"BuyCount", 2}, {"actualprice", amount}, {"ProductName", "西湖醋鱼双人套餐"}, {"MarketPrice", "119.00"}}}}};
}
// Wraps rows in the accepted form: verification 1 with the rows under data. An empty list of rows
// is still an accepted answer, which the reload test tells apart from a failed request.
Json reply(std::vector<Json> rows) { return {{"verification", 1}, {"data", std::move(rows)}}; }
// The one-row answer of the calls that act on an order. Verification stays 1 even for state 0, so
// a refusal is told only by the row's state and msg.
Json stateReply(long state, const char* msg) { return reply({{{"state", state}, {"msg", msg}}}); }

// Guards the state texts: numbers and numeric texts alike, unknown states empty.
TEST(GroupOrderRecords, StateTextsReadTheNumber)
{
    // The text "4" and the number 4 must give the same wording, while 2, -2 and null all end as an
    // empty text.
    for (const auto& [state, text] : std::vector<std::pair<Json, std::string>>{
             {"4", "待评价"}, {4, "待评价"}, {"0", "未付款"}, {"-3", "退款中"}, {"2", ""}, {"-2", ""}, {nullptr, ""}}) {
        RQOrderListModel order;
        order.initWithDictionary(groupOrder("TG1", state));
        EXPECT_EQ(nw::groupbuy::stateText(order.orderstate), text) << state.dump();
    }
    RQOrderListModel order;
    order.initWithDictionary(groupOrder("TG1", 0));
    EXPECT_EQ(order.line().BuyCount, "2");
}

// Guards the buttons of each state and what their taps ask for.
TEST(GroupOrderRecords, ButtonsAndActionsFollowTheState)
{
    using namespace nw::groupbuy;
    // What orderButtons, click1Action and click2Action must give for one state. click2 is checked
    // even where the second button is hidden, and is then deleteOrder. For -3 the first button is
    // disabled and click1 is payOrder, the same action that unlisted states give.
    struct Case {
        long state;
        const char* title1;
        bool enabled1;
        const char* title2;  // "" when hidden
        long click1, click2;
    } cases[] = {
        {0, "付款", true, "取消订单", payOrder, cancelOrder},     {3, "退款", true, "", refundOrder, deleteOrder},
        {4, "评价", true, "删除订单", commentOrder, deleteOrder}, {5, "删除订单", true, "", deleteOrder, deleteOrder},
        {-1, "删除订单", true, "", deleteOrder, deleteOrder},     {-4, "删除订单", true, "", deleteOrder, deleteOrder},
        {-3, "退款", false, "", payOrder, deleteOrder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        const auto look = orderButtons(c.state);
        ASSERT_TRUE(look);
        EXPECT_EQ(look->title1, c.title1);
        EXPECT_EQ(look->enabled1, c.enabled1);
        // An empty title2 in the table stands for a hidden second button, so only its visibility
        // is compared, not its title.
        EXPECT_EQ(look->shown2, std::string(c.title2) != "");
        EXPECT_EQ(click1Action(c.state), c.click1);
        EXPECT_EQ(click2Action(c.state), c.click2);
    }
    // These states have no button look at all, yet click1Action still answers payOrder. A caller
    // therefore can't use the action to tell whether a button should exist.
    for (long state : {1L, 2L, -2L, 6L}) {
        EXPECT_FALSE(orderButtons(state)) << state;
        EXPECT_EQ(click1Action(state), payOrder) << state;
    }
    EXPECT_EQ(click1Action(9), payOrder);
}

// Signs a member in and puts recorders in place of the screens that the order pages open, so a
// test can read the parameters in opened instead of running the next screen.
class GroupOrdersTest : public MallTest {
protected:
    void SetUp() override
    {
        MallTest::SetUp();
        api::registerRequestLayer();
        nw::groupbuy::registerGroupOrderScreens();
        for (const char* name : {"RQOrderPayWayVC", "RQCommentVC"}) record(name);
        signIn();
        // Later expectations rest on these values: the mobile is the phone row and the usermobile
        // of a new order, and 880 is the userid in the payment requests.
        RQUser::saveUserInfo({{"userid", "880"}, {"usermobile", "13812345678"}});
        resetToasts();
    }

    // Shows the state page for an order. The order is what the server answers, while state is the
    // parameter the opener hands to the page; the two are independent, and the tests vary both.
    std::shared_ptr<RQOrderStateVC> statePage(const Json& order, long state)
    {
        // Queued before the page is shown, since the page's own request uses it up during the
        // pump.
        transport().once("", "get.order.detial", ScriptedReply::json(reply({order})));
        auto page = std::dynamic_pointer_cast<RQOrderStateVC>(
            ScreenRegistry::make(RQOrderStateVC::kClassName, {{"orderid", "TG1"}, {"state", state}}));
        show(page);
        pump();
        return page;
    }

    // Flattens the information rows to "left=right", with the mark in brackets only while it is
    // visible, so one comparison covers order, texts and marks.
    std::vector<std::string> rowTexts(RQOrderStateVC& page)
    {
        std::vector<std::string> texts;
        auto table = page.myTableView();
        // Row 0 is the goods cell, a different class, so the texts start at row 1: texts[n] is
        // table row n + 1. Every later row has to be an RQOtherInfoCell, as the cast's result is
        // used directly.
        for (long row = 1; row < page.numberOfRowsInSection(*table, 0); ++row) {
            auto cell = std::dynamic_pointer_cast<RQOtherInfoCell>(page.cellForRowAtIndexPath(*table, {0, row}));
            std::string text = cell->letfLab->text() + "=" + cell->rightLab->text();
            if (!cell->markLab->hidden()) text += "[" + cell->markLab->text() + "]";
            texts.push_back(text);
        }
        return texts;
    }
};

// Guards the state page: 6 rows for an unpaid order with the phone last and "去付款"; 7 rows with the
// consumption code and its mark otherwise; the refund mark on the goods only while refunding.
TEST_F(GroupOrdersTest, TheStatePageRowsFollowTheOrder)
{
    auto unpaid = statePage(groupOrder("TG1", "0"), -1);
    EXPECT_EQ(rowTexts(*unpaid), (std::vector<std::string>{"数量=2", "应付金额=84.00", "订单号=TG1",
                                                           "下单时间=2026-12-15 11:25:05", "手机号码=13812345678"}));
    // The button object exists whether or not the page shows it, so having a superview is the sign
    // that it is on the page.
    ASSERT_TRUE(unpaid->payButton()->superview());
    EXPECT_EQ(unpaid->payButton()->titleForState(UIControlStateNormal), "去付款");
    unpaid->payButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_EQ(opened.size(), 1u);
    // totalPrice comes from the goods line's actualprice, here the default 84.00 of groupOrder.
    EXPECT_EQ(opened[0].second, (Json{{"orderid", "TG1"}, {"goodName", "西湖醋鱼双人套餐"}, {"totalPrice", "84.00"}}));

    // The last case has the same orderstate "0" as the unpaid page above and differs only in the
    // page's state, 0 instead of -1. That alone gives six texts instead of five and takes the
    // button away.
    struct Case {
        const char* orderstate;
        long state;
        const char* code;
        bool refundMark, button;
    } cases[] = {
        {"3", 1, "消费码=6188 0001[未使用]", false, false},
        {"4", 2, "消费码=6188 0001[已消费]", false, true},
        {"-3", 4, "消费码=6188 0001", true, false},
        {"0", 0, "手机号码=13812345678", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orderstate);
        auto page = statePage(groupOrder("TG1", c.orderstate), c.state);
        const auto texts = rowTexts(*page);
        ASSERT_EQ(texts.size(), 6u);
        // Index 4 is table row 5, the row after the order time. It holds the consumption code, or
        // the phone number in the last case.
        EXPECT_EQ(texts[4], c.code);
        auto goods =
            std::dynamic_pointer_cast<RQGoodsInfoCell>(page->cellForRowAtIndexPath(*page->myTableView(), {0, 0}));
        EXPECT_EQ(goods->rightMark->hidden(), !c.refundMark);
        EXPECT_EQ(page->payButton()->superview() != nullptr, c.button);
    }
}

// Guards the stepper: minus stops at 1; plus stops at the limit with the alert naming it; no limit
// at all gives 0.
TEST_F(GroupOrdersTest, TheStepperKeepsToThePurchaseLimit)
{
    // Keeps both callbacks in one list, with cuts stored as negative numbers, so a single
    // comparison shows the direction, the order and the new quantity of each step.
    struct Listener : RQOtherInfoCellDelegate {
        std::vector<long> numbers;
        void addGoodsNumber(long number) override { numbers.push_back(number); }
        void cutGoodsNumber(long number) override { numbers.push_back(-number); }
    };
    auto listener = std::make_shared<Listener>();
    auto table = UITableView::withStyle(CGRectMake(0, 0, 320, 400), UITableViewStylePlain);
    for (const auto& [limit, alertText, last] : std::vector<std::tuple<Json, std::string, std::string>>{
             {"3", "每个用户最多购买3个商品", "3"}, {nullptr, "每个用户最多购买0个商品", "0"}}) {
        RQGoodsDetailModel goods;
        goods.initWithDictionary({{"maxibuynum", limit}});
        auto cell = RQOtherInfoCell::cellWithTableView(*table);
        cell->delegate = listener;
        cell->refershCellWithData(goods, 1);
        // Drops whatever filling the cell may have reported, so that the list holds only the steps
        // made below.
        listener->numbers.clear();
        // The quantity is at its lowest here, so this must not reach the listener.
        cell->cutNumber();
        EXPECT_TRUE(listener->numbers.empty());
        // With limit 3 the taps go 1 to 2, 2 to 3, then the third is refused with the alert,
        // leaving {2, 3}. With a null limit the first tap is already refused, so nothing is
        // reported and the label reads 0.
        for (int i = 0; i < 3; ++i) cell->addNumber();
        pump();
        EXPECT_EQ(cell->buyToolView()->numberLab->text(), last);
        std::vector<std::string> alerts;
        for (const auto& child : window->subviews())
            if (auto alert = std::dynamic_pointer_cast<QJAlertView>(child)) {
                alerts.push_back(alert->lblMessage()->text());
                // Taken off the window so that the next case finds only its own alerts. Several
                // taps can be refused in one case, which is why the texts are collected and only
                // the first is compared.
                alert->removeFromSuperview();
            }
        ASSERT_FALSE(alerts.empty());
        EXPECT_EQ(alerts.front(), alertText);
        EXPECT_EQ(listener->numbers, (last == "3" ? std::vector<long>{2, 3} : std::vector<long>{}));
    }
}

// Guards the list's actions: a refund goes at once with the line's amount; a cancel asks first and
// acts on the order tapped, even when the list reloaded meanwhile; a failed action says so.
TEST_F(GroupOrdersTest, ListActionsActOnTheOrderTapped)
{
    // A standing answer, unlike the single-use ones queued with once. TG3 costs 88.00 instead of
    // the default 84.00, so a refund carrying the wrong order's amount would show.
    transport().on("", "get.order.list",
                   ScriptedReply::json(reply({groupOrder("TG0", "0"), groupOrder("TG3", "3", "88.00")})));
    auto list = UIViewController::make<RQOrderListView>();
    show(list);
    pump();
    auto& table = *list->tables[0];
    ASSERT_EQ(list->numberOfSectionsInTableView(table), 2);
    // A table hands out cells only for rows it has laid out, so the layout has to come before
    // cellForRowAtIndexPath. Each order is a section, and its row 3 holds the buttons.
    table.layoutIfNeeded();
    auto refundRow = std::dynamic_pointer_cast<RQOrderCell2>(table.cellForRowAtIndexPath({1, 3}));
    ASSERT_TRUE(refundRow);
    transport().once("", "set.order.refundapply", ScriptedReply::json(stateReply(1, "退款申请已提交")));
    refundRow->button1->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    auto sent = sentParameters(transport(), "set.order.refundapply");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["money"], "88.00");
    EXPECT_EQ(sent[0]["orderid"], "TG3");
    EXPECT_EQ(sent[0]["appremark"], "退款");
    // The admin parameter is the order's mshopid, not the member's id.
    EXPECT_EQ(sent[0]["admin"], "3101");
    EXPECT_EQ(toastLog().back().text, "退款申请已提交");

    auto payRow = std::dynamic_pointer_cast<RQOrderCell2>(table.cellForRowAtIndexPath({0, 3}));
    ASSERT_TRUE(payRow);
    // For an unpaid order the second button is the cancel. It only puts up the card; the request
    // waits for btnCancelOrder.
    payRow->button2->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(list->view()->viewWithTag(RQOrderListView::kCancelCardTag));
    // The list reloads with another order first in place.
    transport().on("", "get.order.list", ScriptedReply::json(reply({groupOrder("TG9", "0")})));
    // After this reload section 0 is TG9. A cancel that looked its order up by section when
    // confirmed would send TG9, whereas TG0 is the order that was tapped.
    list->refershData(0);
    pump();
    transport().once("", "set.order.cancel", ScriptedReply::failure(HttpError::Code::NotConnectedToInternet));
    list->btnCancelOrder();
    pump();
    sent = sentParameters(transport(), "set.order.cancel");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["orderid"], "TG0");
    // The card goes away even though the request failed; the toast carries the failure.
    EXPECT_FALSE(list->view()->viewWithTag(RQOrderListView::kCancelCardTag));
    EXPECT_EQ(toastLog().back().text, RQOrderListView::kActionFailed);
}

// Guards the goods pictures: a loaded picture is cut to its centred 10:7 band (not left to the
// view to fill), the list row shows the placeholder while loading and the order info's row none,
// and a failed load shows the placeholder picture in both.
TEST_F(GroupOrdersTest, GoodsPicturesAreCutToTenBySeven)
{
    // A 200 by 100 picture is wider than 10:7, so the cut keeps the full height of 100 and narrows
    // the width to 100 × 10 / 7, about 142.9.
    UIGraphicsBeginImageContext(CGSizeMake(200, 100));
    const std::string wide = UIImagePNGRepresentation(UIGraphicsGetImageFromCurrentImageContext());
    UIGraphicsEndImageContext();
    transport().onURL("http://pics.test/wide.png", ScriptedReply::text(wide, "image/png"));
    transport().onURL("http://pics.test/gone.png", ScriptedReply::failure(HttpError::Code::NotConnectedToInternet));
    const auto placeholderSize = UIImage::imageNamed("dingdan_moren")->size();
    struct Case {
        const char* url;
        bool listRow;
        bool placeholderWhileLoading;
        CGSize loaded;
    } cases[] = {
        {"http://pics.test/wide.png", true, true, CGSizeMake(100 * 10.0 / 7, 100)},
        {"http://pics.test/wide.png", false, false, CGSizeMake(100 * 10.0 / 7, 100)},
        {"http://pics.test/gone.png", true, true, placeholderSize},
        {"http://pics.test/gone.png", false, false, placeholderSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.url) + (c.listRow ? " list" : " order info"));
        auto view = UIView::make<UIImageView>(CGRectMake(10, 10, 100, 70));
        nw::groupbuy::showGoodsPicture(view, c.url, c.listRow);
        // Read before the pump, while the load is still pending. The order info case must be empty
        // here although the list case before it loaded the same address.
        EXPECT_EQ(view->image() != nullptr, c.placeholderWhileLoading);
        pump();
        ASSERT_TRUE(view->image());
        // The tolerance of 2 leaves room for the cut landing on whole pixels.
        EXPECT_NEAR(view->image()->size().width, c.loaded.width, 2.0);
        EXPECT_NEAR(view->image()->size().height, c.loaded.height, 2.0);
    }
}

// Guards the reload view: a tab whose first page failed offers "重新加载", whose tap asks page 1
// again and takes the view away; an accepted empty page stays an empty table, and a failed
// pull-up keeps the orders without the view.
TEST_F(GroupOrdersTest, AFailedFirstPageOffersAReload)
{
    // Only the first request fails. Each later step queues its own answer just before acting, so
    // the four answers match the four requests checked at the end.
    transport().once("", "get.order.list", ScriptedReply::failure(HttpError::Code::NotConnectedToInternet));
    auto list = UIViewController::make<RQOrderListView>();
    show(list);
    pump();
    ASSERT_TRUE(list->reloaders[0]);
    EXPECT_TRUE(list->reloaders[0]->superview());

    transport().once("", "get.order.list", ScriptedReply::json(reply(Json::array())));
    list->reloaders[0]->reloadButtonClicked();
    pump();
    // An accepted page without rows clears the reload view and leaves zero sections, so emptiness
    // alone does not bring the view back.
    EXPECT_FALSE(list->reloaders[0]);
    EXPECT_EQ(list->numberOfSectionsInTableView(*list->tables[0]), 0);

    transport().once("", "get.order.list", ScriptedReply::json(reply({groupOrder("TG0", "0")})));
    list->refershData(0);
    pump();
    transport().once("", "get.order.list", ScriptedReply::failure(HttpError::Code::NotConnectedToInternet));
    // Asks for the page after the one just loaded, as a pull-up does. Its failure must leave TG0
    // in the table.
    list->loadData(0);
    pump();
    EXPECT_FALSE(list->reloaders[0]);
    EXPECT_EQ(list->numberOfSectionsInTableView(*list->tables[0]), 1);
    const auto asked = sentParameters(transport(), "get.order.list");
    ASSERT_EQ(asked.size(), 4u);
    // Requests count from 0: the failed first load, the reload tap, the refresh, then the pull-up.
    // The tap asks page 1 again and the pull-up page 2.
    EXPECT_EQ(asked[1]["pageIndex"], "1");
    EXPECT_EQ(asked[3]["pageIndex"], "2");
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

Json newsFixture(const std::string& call)
{
    std::ifstream in(standin::defaultDataFolder() / "news" / (call + ".json"));
    return Json::parse(in);
}

class GroupPaymentTest : public GroupOrdersTest {
protected:
    void SetUp() override
    {
        GroupOrdersTest::SetUp();
        // The base set-up has just put a recorder in place of RQOrderPayWayVC. Registering again
        // brings the real screen back, which payWay() needs for its cast to succeed.
        nw::groupbuy::registerGroupOrderScreens();
        payment::registerPayRecords();
        AlipayStandIn::reset();
        WeChatStandIn::reset();
        WeChatStandIn::setInstalled(true);
        payment::PaymentBridge::shared().reset();
        transport().on("", "get.tb.payuri", ScriptedReply::json(newsFixture("get.tb.payuri")));
        transport().on("", "get.wx.payuri", ScriptedReply::json(newsFixture("get.wx.payuri")));
    }
    void TearDown() override
    {
        payment::PaymentBridge::shared().reset();
        AlipayStandIn::reset();
        WeChatStandIn::reset();
        GroupOrdersTest::TearDown();
    }

    // Opens the pay way on a fresh navigation stack of two screens, the root and itself. Each call
    // replaces navigation, so statePage() always looks at the latest payment.
    std::shared_ptr<RQOrderPayWayVC> payWay()
    {
        auto root = UIViewController::make<UIViewController>();
        navigation = show(root);
        auto way = std::dynamic_pointer_cast<RQOrderPayWayVC>(ScreenRegistry::make(
            RQOrderPayWayVC::kClassName, {{"orderid", "TG9"}, {"totalPrice", "29.70"}, {"goodName", "招牌奶茶"}}));
        navigation->pushViewController(way, false);
        pump();
        return way;
    }
    // Presses "确定" of the confirmation, when it shows.
    static bool confirm()
    {
        auto alert = findAlert(RQOrderPayWayVC::kConfirmQuestion);
        if (!alert) return false;
        alert->pressButton(1);
        return true;
    }
    // Gives the screen on top if it is the payment's result page, otherwise null. It needs
    // payWay() to have run, and it hides the base fixture's statePage(order, state) within this
    // class.
    std::shared_ptr<RQPayStateVC> statePage() const
    {
        return std::dynamic_pointer_cast<RQPayStateVC>(navigation->viewControllers().back());
    }
    std::shared_ptr<UINavigationController> navigation;
};

// Guards the group-buy payment's outcome: one state page per payment of this screen, "付款成功" only
// on the server's word (the report's state 1, else the order's own state 3 to 5), the refusal's
// message otherwise, and no report for a payment not made.
TEST_F(GroupPaymentTest, TheStatePageFollowsTheServerOncePerPayment)
{
    // An absent report or order means that the request must not be made at all. In the third case
    // the report is refused with state 0, but the order's own state 3 still makes it paid.
    struct Case {
        const char* what;
        const char* outcome;  // Alipay's
        std::optional<Json> report;
        std::optional<Json> order;  // the order's own state, when it is asked
        std::optional<bool> paid;
        const char* toast;
    } cases[] = {
        {"9000, report 1", "9000", stateReply(1, "付款成功"), std::nullopt, true, ""},
        {"6001", "6001", std::nullopt, std::nullopt, false, ""},
        {"9000, refused, order paid", "9000", stateReply(0, "重复付款"), reply({groupOrder("TG9", "3")}), true, ""},
        {"9000, refused, order unpaid", "9000", stateReply(0, "订单已关闭"), reply({groupOrder("TG9", "0")}), false,
         "订单已关闭"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases run in one fixture and the counts below are absolute, so requests, toasts and
        // the Alipay outcome are cleared for each case.
        transport().clearRecord();
        resetToasts();
        AlipayStandIn::reset();
        if (c.report) transport().once("", "get.order.pay", ScriptedReply::json(*c.report));
        if (c.order) transport().once("", "get.order.detial", ScriptedReply::json(*c.order));
        auto way = payWay();
        // The outcome has to be scripted before the payment starts, because confirming leads
        // straight to Alipay's result during the next pump.
        AlipayStandIn::scriptOutcome(c.outcome);
        way->pay();
        pump();
        ASSERT_TRUE(confirm());
        pump();
        // The same result again, and another screen's: nothing more happens.
        NSNotificationCenter::defaultCenter().postNotificationName("AlipayReturn", nullptr, {{"resultStatus", "9000"}});
        pump();
        const auto reports = sentParameters(transport(), "get.order.pay");
        // Counted after the repeated notification, so a second report for the same payment would
        // make this 2.
        ASSERT_EQ(reports.size(), c.report ? 1u : 0u);
        if (!reports.empty()) {
            // No way row is tapped here, so the source stays "Alipay"; the next test taps the row
            // first and gets "alipay".
            EXPECT_EQ(reports[0], (Json{{"userid", "880"},
                                        {"orderid", "TG9"},
                                        {"payfee", "29.70"},
                                        {"source", "Alipay"},
                                        {"description", ""}}));
        }
        EXPECT_EQ(transport().requestsNamed("get.order.detial").size(), c.order ? 1u : 0u);
        ASSERT_TRUE(statePage());
        EXPECT_EQ(statePage()->payState == 0, *c.paid);
        // Root, pay way and one state page. A second state page from the repeated result would
        // make four.
        EXPECT_EQ(navigation->viewControllers().size(), 3u);
        // An empty toast in the table means that the toast log is not compared for that case.
        if (*c.toast) {
            ASSERT_FALSE(toastLog().empty());
            EXPECT_EQ(toastLog().back().text, c.toast);
        }
        const auto asked = sentParameters(transport(), "get.tb.payuri");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], (Json{{"userid", "880"}, {"ordersid", "TG9"}, {"total_fee", "29.70"}}));
    }
}

// Guards the way rows and the parameters: "alipay" once the row was tapped, one row without
// WeChat, and parameters without a key or prepay id asking nothing of the member.
TEST_F(GroupPaymentTest, WaysAndParameters)
{
    transport().once("", "get.order.pay", ScriptedReply::json(stateReply(1, "付款成功")));
    auto way = payWay();
    EXPECT_EQ(way->numberOfSectionsInTableView(*way->myTableView()), 2);
    way->didSelectRowAtIndexPath(*way->myTableView(), {0, 0});
    AlipayStandIn::scriptOutcome("9000");
    way->pay();
    pump();
    ASSERT_TRUE(confirm());
    pump();
    EXPECT_EQ(sentParameters(transport(), "get.order.pay").at(0)["source"], "alipay");

    // Set before the screen is made, so the new screen offers only the Alipay section.
    WeChatStandIn::setInstalled(false);
    auto plain = payWay();
    EXPECT_EQ(plain->numberOfSectionsInTableView(*plain->myTableView()), 1);

    for (const char* call : {"get.tb.payuri", "get.wx.payuri"}) {
        SCOPED_TRACE(call);
        WeChatStandIn::setInstalled(true);
        // Used once in place of the standing fixture answer. It names a partner and a seller but
        // has neither a key nor a prepay id, so the payment has to stop before the question.
        transport().once("", call, ScriptedReply::json(reply({{{"partner", "2088"}, {"seller", "s"}}})));
        auto screen = payWay();
        // Section 1 is WeChat, and it has to be chosen by a tap; without one, pay() goes to
        // Alipay.
        if (std::string(call) == "get.wx.payuri") screen->didSelectRowAtIndexPath(*screen->myTableView(), {1, 0});
        screen->pay();
        pump();
        EXPECT_FALSE(findAlert(RQOrderPayWayVC::kConfirmQuestion));
    }
}

// Guards the order info: the total is quantity × price in whole cents, the order carries the
// quantity, one creation per request, and the pay way gets the server's amount.
TEST_F(GroupPaymentTest, TheOrderInfoCreatesOneOrderAtTheServersAmount)
{
    // 9.90 is 990 cents, times 3 is 2970, shown as 29.70. The next line has a price with one
    // decimal: 10 cents times 3 is 30, shown with two decimals as 0.30.
    EXPECT_EQ(RQOrderInfoVC::totalText("9.90", 3), "￥29.70");
    EXPECT_EQ(RQOrderInfoVC::totalText("0.1", 3), "￥0.30");
    // Set-up restored the real pay way screen, so it is recorded again here to read the parameters
    // it is opened with.
    record("RQOrderPayWayVC");
    auto root = UIViewController::make<UIViewController>();
    navigation = show(root);
    auto info = std::dynamic_pointer_cast<RQOrderInfoVC>(
        ScreenRegistry::make(RQOrderInfoVC::kClassName, {{"infoArray",
                                                          {{{"goodsid", "8807"},
                                                            {"sid", "3107"},
                                                            {"salePirce", "9.90"},
                                                            {"goodsname", "招牌奶茶"},
                                                            {"maxibuynum", 3}}}}}));
    navigation->pushViewController(info, false);
    pump();
    auto stepper =
        std::dynamic_pointer_cast<RQOtherInfoCell>(info->cellForRowAtIndexPath(*info->myTableView(), {0, 1}));
    // Two taps take the quantity from 1 to 3, which is exactly the maxibuynum given above, so
    // neither is refused.
    stepper->addNumber();
    stepper->addNumber();
    EXPECT_EQ(info->bottomView()->rightLab()->text(), "￥29.70");
    // The server's 27.00 differs on purpose from the 29.70 on the page, so the parameters of the
    // pay way show which amount was passed on.
    transport().once("", "set.order.create",
                     ScriptedReply::json(reply({{{"state", "1"}, {"orderid", "TG9"}, {"orderamount", "27.00"}}})));
    // Holding leaves the first creation unanswered, so the second submit arrives while it is still
    // under way and must add no request.
    transport().setHolding(true);
    info->submit();
    info->submit();
    EXPECT_EQ(transport().heldCount(), 1u);
    transport().setHolding(false);
    transport().releaseAll();
    pump();
    const auto sent = sentParameters(transport(), "set.order.create");
    ASSERT_EQ(sent.size(), 1u);
    // The products go as one text with single quotes, not as a JSON array. Its keys, "quetity"
    // included, and the quoted numbers are compared letter for letter.
    EXPECT_EQ(sent[0]["products"], "[{'productid':'8807','skuid':'0','quetity':'3'}]");
    EXPECT_EQ(sent[0]["merchantid"], "3107");
    EXPECT_EQ(sent[0]["usermobile"], "13812345678");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].second, (Json{{"orderid", "TG9"}, {"totalPrice", "27.00"}, {"goodName", "招牌奶茶"}}));
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
