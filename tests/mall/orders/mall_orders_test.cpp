#include <gtest/gtest.h>

#include "foundation/screens/wm_my_order_cell.hpp"
#include "mall/catalogue/reviews/rq_refund_view.hpp"
#include "mall/orders/mall/apply_return_view_controller.hpp"
#include "mall/orders/mall/check_logistics_view_controller.hpp"
#include "mall/orders/mall/order_cells.hpp"
#include "mall/orders/mall/order_list_records.hpp"
#include "mall/orders/mall/order_tab_pages.hpp"
#include "mall/orders/mall/wm_my_order_details_view_controller.hpp"
#include "mall/orders/mall/wm_my_order_view_controller.hpp"
#include "platform/core/keyed_archive.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/toast.hpp"
#include "tests/mall/mall_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using ScriptedReply = ScriptedTransport::Reply;
using nw::orders::OrderAction;

Json goodsEntry(long id, long downPrice = 0, long failure = 0)
{
    return {{"goodsid", id},
            {"goodstitle", "商品" + std::to_string(id)},
            {"goodsimg", ""},
            {"buyattrs", "500g"},
            {"buynumber", 2},
            {"goodsprices", "9.90"},
            {"isdownprice", downPrice},
            {"isfailure", failure}};
}

Json order(const std::string& id, const Json& statusid, Json goods = Json::array({goodsEntry(101)}),
           const Json& price = 19.8)
{
    return {{"ordersid", id}, {"statusid", statusid}, {"statusinfo", "状态"},
            {"price", price}, {"number", 2},          {"ordergoods", std::move(goods)}};
}

Json listReply(std::vector<Json> orders) { return {{"verification", 1}, {"data", std::move(orders)}}; }
Json stateReply(long state, const char* msg)
{
    return {{"verification", 1}, {"data", {{{"state", state}, {"msg", msg}}}}};
}

// ---- records

// Guards the footer of each state: the texts, colours and both actions follow the truncated state
// number, whether it came as a real, a text or null; an unknown state leaves the row alone.
TEST(MallOrderRecords, TheFooterFollowsTheStateNumber)
{
    struct Case {
        Json statusid;
        const char* right;  // "" for no look
        const char* background;
        const char* left;  // "" when hidden
        OrderAction rightAction, leftAction;
    } cases[] = {
        {0, "付款", "#ee0c00", "取消订单", OrderAction::pay, OrderAction::cancel},
        {1, "退款", "#ffbc00", "", OrderAction::refund, OrderAction::none},
        {2.0, "确定收货", "#ee0c00", "查看物流", OrderAction::confirmReceipt, OrderAction::logistics},
        {3.0, "确定收货", "#ee0c00", "查看物流", OrderAction::confirmReceipt, OrderAction::logistics},
        {"2", "确定收货", "#ee0c00", "查看物流", OrderAction::confirmReceipt, OrderAction::logistics},
        {4, "评价", "#ee0c00", "删除订单", OrderAction::evaluate, OrderAction::deleteOrder},
        {5, "删除订单", "#ffffff", "", OrderAction::deleteOrder, OrderAction::none},
        {-5, "退款", "#999999", "", OrderAction::none, OrderAction::none},
        {-6, "删除订单", "#ffffff", "", OrderAction::deleteOrder, OrderAction::none},
        {-1, "删除订单", "#ffffff", "", OrderAction::deleteOrder, OrderAction::none},
        {7, "", "", "", OrderAction::none, OrderAction::none},
        {nullptr, "付款", "#ee0c00", "取消订单", OrderAction::pay, OrderAction::cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statusid.dump());
        const auto record = RQMyOrderBaseClass::modelObjectWithDictionary(order("WM1", c.statusid));
        const auto look = nw::orders::footerLook(record.state());
        ASSERT_EQ(look.has_value(), std::string(c.right) != "");
        if (look) {
            EXPECT_EQ(look->rightText, c.right);
            EXPECT_EQ(look->background, c.background);
            EXPECT_EQ(look->leftShown, std::string(c.left) != "");
            if (look->leftShown) {
                EXPECT_EQ(look->leftText, c.left);
            }
        }
        EXPECT_EQ(nw::orders::rightAction(record.state()), c.rightAction);
        EXPECT_EQ(nw::orders::leftAction(record.state()), c.leftAction);
    }
}

// Guards reading goods entries: one dictionary in place of the list is one entry, elements that
// are not dictionaries are dropped, and an archived order comes back whole.
TEST(MallOrderRecords, GoodsAreReadFromAListOrOneDictionaryAndSurviveArchiving)
{
    auto single = RQMyOrderBaseClass::modelObjectWithDictionary(order("WM1", 1, goodsEntry(7)));
    ASSERT_EQ(single.goods().size(), 1u);
    EXPECT_EQ(single.goods()[0].goodsid, 7);
    auto mixed = RQMyOrderBaseClass::modelObjectWithDictionary(
        order("WM2", "4", Json::array({goodsEntry(8), "text", 3, goodsEntry(9, 1)})));
    ASSERT_EQ(mixed.goods().size(), 2u);
    EXPECT_EQ(mixed.goods()[1].isdownprice, 1);
    EXPECT_EQ(mixed.statusid, 4);

    nw::orders::registerOrderListRecords();
    const auto data = NSKeyedArchiver::archivedDataWithRootObject(std::make_shared<RQMyOrderBaseClass>(mixed));
    auto restored = std::dynamic_pointer_cast<RQMyOrderBaseClass>(NSKeyedUnarchiver::unarchiveObjectWithData(data));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->dictionary(), mixed.dictionary());
    EXPECT_EQ(restored->goods()[1].goodstitle, "商品9");
}

// Guards the amount sent and shown: two decimals from the reply's text without binary rounding.
TEST(MallOrderRecords, ThePriceTextHasTwoDecimals)
{
    for (const auto& [price, text] : std::vector<std::pair<Json, std::string>>{
             {12.5, "12.50"}, {0, "0.00"}, {"19.9", "19.90"}, {0.29, "0.29"}, {nullptr, "0.00"}})
        EXPECT_EQ(RQMyOrderBaseClass::modelObjectWithDictionary(order("WM", 0, Json::array(), price)).priceText(), text)
            << price.dump();
}

// ---- paging

// Guards the per-tab paging: a failed or empty page keeps the page number, a pull-up after it asks
// the same page again, and a pull-up reply that a newer pull-down overtook is dropped.
TEST(OrderTabPages, FailedOrEmptyPagesKeepThePageAndOvertakenRepliesAreDropped)
{
    nw::orders::OrderTabPages pages(3);
    auto first = pages.show(1);
    ASSERT_TRUE(first);
    EXPECT_FALSE(pages.show(1));
    EXPECT_TRUE(pages.accept(*first, {order("A", 0)}));
    auto second = pages.more(1);
    EXPECT_EQ(second.page, 2);
    pages.failed(second);
    EXPECT_FALSE(pages.failedEmpty(1));
    EXPECT_EQ(pages.more(1).page, 2);
    pages.accept(pages.more(1), {});
    auto retry = pages.more(1);
    EXPECT_EQ(retry.page, 2);
    const auto shown = pages.orders(1);
    const auto fresh = pages.refresh(1);
    EXPECT_FALSE(pages.accept(retry, {order("late", 0)}));
    // The rows shown stay until the fresh page replaces them; a failed refresh leaves them.
    EXPECT_EQ(pages.orders(1), shown);
    pages.failed(fresh);
    EXPECT_EQ(pages.orders(1), shown);
    EXPECT_TRUE(pages.accept(fresh, {order("B", 0)}));
    ASSERT_EQ(pages.orders(1).size(), 1u);
    EXPECT_EQ(pages.orders(1)[0]["ordersid"], "B");
    // A pull-up on a tab never shown asks its first page; a first page that fails leaves it empty.
    const auto never = pages.more(2);
    EXPECT_EQ(never.page, 1);
    pages.failed(never);
    EXPECT_TRUE(pages.failedEmpty(2));
}

// ---- the list

class MallOrderListTest : public MallTest {
protected:
    void SetUp() override
    {
        MallTest::SetUp();
        nw::orders::registerMallOrderScreens();
        for (const char* name :
             {"ZhiFuStyleViewController", "WMDiscussViewController", "WMEvaluateViewController",
              "ApplyReturnViewController", "CheckLogisticsViewController", "WMMyOrderDetailsViewController"})
            record(name);
        signIn();
        resetToasts();
    }

    std::shared_ptr<WMMyOrderViewController> open()
    {
        auto list = std::dynamic_pointer_cast<WMMyOrderViewController>(
            ScreenRegistry::make(WMMyOrderViewController::kClassName));
        navigation = show(list);
        return list;
    }

    std::vector<std::pair<long, std::string>> listRequests()
    {
        std::vector<std::pair<long, std::string>> asked;
        for (const auto& sent : sentParameters(transport(), "get.onlineshop.myorderlist"))
            asked.emplace_back(sent["orderstate"].get<long>(), sent["pageIndex"].dump());
        return asked;
    }

    static std::vector<std::string> ids(const WMMyOrderViewController& list, std::size_t tab)
    {
        std::vector<std::string> out;
        for (const auto& row : list.pages.orders(tab)) out.push_back(row["ordersid"]);
        return out;
    }

    std::shared_ptr<WMFooterCell> footer(WMMyOrderViewController& list, long section)
    {
        auto& table = *list.tables[static_cast<std::size_t>(list.orderState)];
        const long rows = list.numberOfRowsInSection(table, section);
        return std::dynamic_pointer_cast<WMFooterCell>(list.cellForRowAtIndexPath(table, {section, rows - 1}));
    }

    std::shared_ptr<UINavigationController> navigation;
};

// Guards the tabs' requests: one first request ("全部", "1"), a tab loaded once, pull-ups asking 2
// and 3 in the current tab, and coming back to the screen asking page 1 of the current tab only.
TEST_F(MallOrderListTest, EachTabLoadsOnceAndPagesOnByPullUp)
{
    transport().on("", "get.onlineshop.myorderlist", ScriptedReply::json(listReply({order("WM1", 0)})));
    auto list = open();
    EXPECT_EQ(listRequests(), (std::vector<std::pair<long, std::string>>{{0, "\"1\""}}));
    list->btnClikedForChangeTable(WMMyOrderViewController::kTabTagBase + 1);
    pump();
    list->btnClikedForChangeTable(WMMyOrderViewController::kTabTagBase);
    list->btnClikedForChangeTable(WMMyOrderViewController::kTabTagBase + 1);
    pump();
    list->loadMoreData();
    pump();
    list->loadMoreData();
    pump();
    EXPECT_EQ(listRequests(),
              (std::vector<std::pair<long, std::string>>{{0, "\"1\""}, {1, "\"1\""}, {1, "2"}, {1, "3"}}));
    EXPECT_EQ(ids(*list, 1), (std::vector<std::string>{"WM1", "WM1", "WM1"}));
    transport().clearRecord();
    list->viewWillAppear(false);
    pump();
    EXPECT_EQ(listRequests(), (std::vector<std::pair<long, std::string>>{{1, "\"1\""}}));
    EXPECT_EQ(ids(*list, 1).size(), 1u);
    EXPECT_EQ(ids(*list, 0).size(), 1u);
}

// Guards a failed page: it keeps the orders shown and the page number, and the next pull-up asks the
// same page; a tab whose first page failed offers the reload view, an empty one does not.
TEST_F(MallOrderListTest, AFailedPageIsAskedAgainAndAnEmptyFirstPageFailureOffersReload)
{
    transport().once("", "get.onlineshop.myorderlist", ScriptedReply::json(listReply({order("WM1", 0)})));
    transport().once("", "get.onlineshop.myorderlist", ScriptedReply::failure(HttpError::Code::NotConnectedToInternet));
    transport().once("", "get.onlineshop.myorderlist", ScriptedReply::json(listReply({})));
    transport().once("", "get.onlineshop.myorderlist", ScriptedReply::json(listReply({order("WM2", 0)})));
    auto list = open();
    list->loadMoreData();
    pump();
    list->loadMoreData();
    pump();
    list->loadMoreData();
    pump();
    EXPECT_EQ(listRequests(), (std::vector<std::pair<long, std::string>>{{0, "\"1\""}, {0, "2"}, {0, "2"}, {0, "2"}}));
    EXPECT_EQ(ids(*list, 0), (std::vector<std::string>{"WM1", "WM2"}));
    EXPECT_FALSE(list->reloaders[0]);

    transport().once("", "get.onlineshop.myorderlist", ScriptedReply::failure(HttpError::Code::NotConnectedToInternet));
    list->btnClikedForChangeTable(WMMyOrderViewController::kTabTagBase + 2);
    pump();
    ASSERT_TRUE(list->reloaders[2]);
    transport().once("", "get.onlineshop.myorderlist", ScriptedReply::json(listReply({})));
    list->reloaders[2]->reloadButtonClicked();
    pump();
    EXPECT_FALSE(list->reloaders[2]);
    EXPECT_EQ(list->numberOfSectionsInTableView(*list->tables[2]), 0);
}

// Guards the order headers: they scroll away with their orders (the top inset follows the offset
// within the first header's height and stays at minus that height beyond it), so no header stays
// pinned over the rows at the top of the table.
TEST_F(MallOrderListTest, OrderHeadersScrollAwayWithTheirOrders)
{
    std::vector<Json> orders;
    for (int i = 0; i < 8; ++i) orders.push_back(order("WM" + std::to_string(i), 0));
    transport().on("", "get.onlineshop.myorderlist", ScriptedReply::json(listReply(orders)));
    auto list = open();
    auto& table = *list->tables[0];
    ASSERT_EQ(list->numberOfSectionsInTableView(table), 8);
    struct Step {
        CGFloat offset;
        CGFloat inset;
    } steps[] = {{30, -30}, {50, -50}, {400, -50}, {0, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.offset);
        table.setContentOffset(CGPointMake(0, step.offset));
        table.layoutIfNeeded();
        EXPECT_DOUBLE_EQ(table.contentInset().top, step.inset);
        long shown = 0;
        for (long section = 0; section < 8; ++section) {
            auto header = table.headerViewForSection(section);
            if (!header) continue;
            ++shown;
            // At its section's top, or pushed wholly above the visible top: never pinned in view.
            const CGRect frame = header->frame();
            EXPECT_TRUE(frame.origin.y == table.rectForSection(section).origin.y || CGRectGetMaxY(frame) <= step.offset)
                << section << " at " << frame.origin.y;
        }
        EXPECT_GT(shown, 0);
    }
    // A pull-down leaves the inset to the refresh control.
    table.setContentOffset(CGPointMake(0, -20));
    EXPECT_DOUBLE_EQ(table.contentInset().top, 0);
}

// Guards replies landing where they were asked: a page of one tab arriving after the member moved
// to another fills the tab that asked.
TEST_F(MallOrderListTest, AReplyLandsInTheTabThatAsked)
{
    transport().on("", "get.onlineshop.myorderlist", ScriptedReply::json(listReply({order("WM1", 0)})));
    auto list = open();
    transport().setHolding(true);
    list->btnClikedForChangeTable(WMMyOrderViewController::kTabTagBase + 3);
    list->btnClikedForChangeTable(WMMyOrderViewController::kTabTagBase + 4);
    transport().release(1);
    transport().release(0);
    pump();
    EXPECT_EQ(ids(*list, 3).size(), 1u);
    EXPECT_EQ(ids(*list, 4).size(), 1u);
    EXPECT_EQ(list->orderState, 4);
    EXPECT_EQ(list->numberOfSectionsInTableView(*list->tables[3]), 1);
}

// Guards the rows: "x %.f" and the price on goods rows, "已失效" only on invalid goods, the refund
// mark on every row of a refunded order, the footer's texts.
TEST_F(MallOrderListTest, RowsShowTheGoodsMarksAndTheFooter)
{
    transport().on("", "get.onlineshop.myorderlist",
                   ScriptedReply::json(listReply(
                       {order("WM1", -6, Json::array({goodsEntry(1), goodsEntry(2, 0, 1)}), 227.8), order("WM2", 0)})));
    auto list = open();
    auto& table = *list->tables[0];
    ASSERT_EQ(list->numberOfRowsInSection(table, 0), 3);
    auto first = std::dynamic_pointer_cast<WMMyOrderCell>(list->cellForRowAtIndexPath(table, {0, 0}));
    auto second = std::dynamic_pointer_cast<WMMyOrderCell>(list->cellForRowAtIndexPath(table, {0, 1}));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->labNum->text(), "x 2");
    EXPECT_EQ(first->labDiscout->text(), "￥9.90");
    EXPECT_TRUE(first->StateView->hidden());
    EXPECT_FALSE(second->StateView->hidden());
    EXPECT_EQ(second->labState->text(), "已失效");
    EXPECT_FALSE(first->labRefund->hidden());
    auto bottom = footer(*list, 0);
    EXPECT_EQ(bottom->labGoodsNum->text(), "共2件商品，合计：");
    EXPECT_EQ(bottom->labTotalPrice->text(), "￥227.80");
    EXPECT_EQ(bottom->labRight->text(), "删除订单");
    EXPECT_TRUE(bottom->btnLeft->hidden());
    auto unpaid = std::dynamic_pointer_cast<WMMyOrderCell>(list->cellForRowAtIndexPath(table, {1, 0}));
    EXPECT_TRUE(unpaid->labRefund->hidden());
}

// Guards the actions: pay hands the order and its amount on; the promotion notice replaces the
// refund form when the first goods is a promotion's; logistics gets the count of goods lines; a
// cancel answered with state 0 toasts its message and keeps the list; a confirmed receipt opens
// the evaluated page with the order.
TEST_F(MallOrderListTest, FooterActionsActOnTheTappedOrder)
{
    transport().on(
        "", "get.onlineshop.myorderlist",
        ScriptedReply::json(listReply({order("WM0", 0), order("WM1", 1, Json::array({goodsEntry(1, 1), goodsEntry(2)})),
                                       order("WM2", 2.0, Json::array({goodsEntry(1), goodsEntry(2), goodsEntry(3)})),
                                       order("WM3", 1)})));
    auto list = open();
    footer(*list, 0)->rightView->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "ZhiFuStyleViewController");
    EXPECT_EQ(opened[0].second, (Json{{"orderID", "WM0"}, {"totalPrice", "19.80"}}));

    footer(*list, 1)->rightView->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(opened.size(), 1u);
    bool notice = false;
    for (const auto& child : list->view()->subviews())
        notice = notice || std::dynamic_pointer_cast<RQRefundView>(child);
    EXPECT_TRUE(notice);
    footer(*list, 3)->rightView->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].first, "ApplyReturnViewController");
    EXPECT_EQ(opened[1].second["model"]["ordersid"], "WM3");

    footer(*list, 2)->btnLeft->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2].second["goodsNum"], "3");
    EXPECT_EQ(opened[2].second["orderID"], "WM2");

    transport().clearRecord();
    transport().once("", "set.onlineshop.ordercancel", ScriptedReply::json(stateReply(0, "订单已发货，不能取消")));
    footer(*list, 0)->btnLeft->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(list->deView);
    list->deView->btnSure()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    ASSERT_EQ(sentParameters(transport(), "set.onlineshop.ordercancel").size(), 1u);
    EXPECT_EQ(sentParameters(transport(), "set.onlineshop.ordercancel")[0]["orderid"], "WM0");
    ASSERT_FALSE(toastLog().empty());
    EXPECT_EQ(toastLog().back().text, "订单已发货，不能取消");
    EXPECT_TRUE(transport().requestsNamed("get.onlineshop.myorderlist").empty());
    EXPECT_EQ(ids(*list, 0).size(), 4u);

    transport().once("", "set.onlineshop.confirmorder", ScriptedReply::json(stateReply(1, "确认收货成功")));
    footer(*list, 2)->rightView->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(list->deSureView);
    list->deSureView->btnSure()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    EXPECT_EQ(sentParameters(transport(), "set.onlineshop.confirmorder")[0]["orderid"], "WM2");
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[3].first, "WMEvaluateViewController");
    EXPECT_EQ(opened[3].second["model"]["ordersid"], "WM2");
}

// Guards a successful delete: the tab is asked afresh from page 1.
TEST_F(MallOrderListTest, ASuccessfulDeleteReloadsTheTab)
{
    transport().on("", "get.onlineshop.myorderlist", ScriptedReply::json(listReply({order("WM5", 5)})));
    transport().once("", "set.onlineshop.orderdelete", ScriptedReply::json(stateReply(1, "订单已删除")));
    auto list = open();
    transport().clearRecord();
    footer(*list, 0)->rightView->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(list->deDeView);
    list->deDeView->btnSure()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    EXPECT_EQ(sentParameters(transport(), "set.onlineshop.orderdelete")[0]["orderid"], "WM5");
    EXPECT_EQ(listRequests(), (std::vector<std::pair<long, std::string>>{{0, "\"1\""}}));
    EXPECT_EQ(toastLog().back().text, "订单已删除");
}

// ---- the refund form

class RefundFormTest : public MallOrderListTest {
protected:
    void SetUp() override
    {
        MallOrderListTest::SetUp();
        nw::orders::registerMallOrderScreens();
    }
    std::shared_ptr<ApplyReturnViewController> form(const Json& price)
    {
        auto made = std::dynamic_pointer_cast<ApplyReturnViewController>(ScreenRegistry::make(
            ApplyReturnViewController::kClassName, {{"model", order("WM9", 1, Json::array(), price)}}));
        auto root = UIViewController::make<UIViewController>();
        navigation = show(root);
        navigation->pushViewController(made, false);
        pump();
        return made;
    }
    std::vector<long> marked(ApplyReturnViewController& screen)
    {
        std::vector<long> rows;
        auto& table = *screen.tableViewDefault;
        for (long row = 0; row < 5; ++row)
            if (auto cell = std::dynamic_pointer_cast<WMApplyRCell>(table.cellForRowAtIndexPath({0, row})))
                if (cell->btnState->imageForState(UIControlStateNormal) == UIImage::imageNamed("change_yes"))
                    rows.push_back(row);
        return rows;
    }
};

// Guards the form: no reason toasts and sends nothing; one mark at a time; the amount with two
// decimals; one request while it runs; state 1 alerts and pops.
TEST_F(RefundFormTest, OneReasonOneRequestAndTheTotalWithTwoDecimals)
{
    for (const auto& [price, money] : std::vector<std::pair<Json, std::string>>{{12.5, "12.50"}, {0, "0.00"}}) {
        transport().clearRecord();
        resetToasts();
        auto screen = form(price);
        screen->btnClickedForReturnApply();
        EXPECT_EQ(toastLog().back().text, "请选择退款理由");
        EXPECT_TRUE(transport().requestsNamed("set.onlineshop.orderrefund").empty());
        screen->didSelectRowAtIndexPath(*screen->tableViewDefault, {0, 1});
        screen->didSelectRowAtIndexPath(*screen->tableViewDefault, {0, 3});
        EXPECT_EQ(marked(*screen), std::vector<long>{3});
        EXPECT_EQ(screen->strReason, "卖家缺货");
        transport().once("", "set.onlineshop.orderrefund", ScriptedReply::json(stateReply(1, "退款申请已提交")));
        transport().setHolding(true);
        screen->btnClickedForReturnApply();
        screen->btnClickedForReturnApply();
        EXPECT_EQ(transport().heldCount(), 1u);
        transport().setHolding(false);
        transport().releaseAll();
        pump();
        const auto sent = sentParameters(transport(), "set.onlineshop.orderrefund");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["money"], money);
        EXPECT_EQ(sent[0]["appremark"], "卖家缺货");
        EXPECT_EQ(sent[0]["orderid"], "WM9");
        EXPECT_TRUE(findAlert("退款申请已提交"));
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
        for (const auto& alert : visibleAlerts()) alert->pressButton(0);
        pump();
    }
}

// ---- logistics

class LogisticsTest : public MallOrderListTest {
protected:
    void SetUp() override
    {
        MallOrderListTest::SetUp();
        nw::orders::registerMallOrderScreens();
    }
    std::shared_ptr<CheckLogisticsViewController> tracePage(const Json& reply)
    {
        transport().once("", "get.onlineshop.orderlogistics", ScriptedReply::json(reply));
        auto made = std::dynamic_pointer_cast<CheckLogisticsViewController>(ScreenRegistry::make(
            CheckLogisticsViewController::kClassName, {{"orderID", "WM7"}, {"goodsImg", ""}, {"goodsNum", "3"}}));
        show(made);
        return made;
    }
};

// Guards the header: each shipping state's text, a missing one read as 0, a missing company
// keeping the label's own text; the request carries the order without a member.
TEST_F(LogisticsTest, TheHeaderFollowsTheShippingState)
{
    struct Case {
        Json record;
        const char* state;
        const char* company;
    } cases[] = {
        {{{"sendstate", 2}, {"logisticscompany", "顺丰速运"}}, "已签收", "快递公司：顺丰速运"},
        {{{"sendstate", "1"}}, "已发货", "快递公司："},
        {Json::object(), "客官莫急，货物准备中~", "快递公司："},
        {{{"sendstate", 9}}, "物流状态", "快递公司："},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.dump());
        transport().clearRecord();
        auto screen = tracePage(listReply({c.record}));
        EXPECT_EQ(screen->labState->text(), c.state);
        EXPECT_EQ(screen->labCompany->text(), c.company);
        EXPECT_EQ(screen->labGoodsNum->text(), "共3件商品");
        const auto sent = sentParameters(transport(), "get.onlineshop.orderlogistics");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], (Json{{"ordersid", "WM7"}, {"siteid", "10000"}}));
    }
}

// Guards the trace: latest first with the truck in blue, older ones with dots in grey, rows as high
// as their text, and a reused row turned back into the latest.
TEST_F(LogisticsTest, TheTraceRunsLatestFirst)
{
    const std::string longStation(30, 'x');
    Json trace = Json::array({{{"AcceptTime", "t1"}, {"AcceptStation", "A"}},
                              {{"AcceptTime", "t2"}, {"AcceptStation", "B " + longStation + " " + longStation}},
                              {{"AcceptTime", "t3"}, {"AcceptStation", "C"}}});
    auto screen = tracePage(listReply({{{"sendstate", 1}, {"wuliumsg", trace}}}));
    auto& table = *screen->tableViewDefault;
    ASSERT_EQ(screen->numberOfRowsInSection(table, 0), 3);
    std::vector<std::string> stations;
    for (long row = 0; row < 3; ++row) {
        auto cell = std::dynamic_pointer_cast<WMCLCell>(screen->cellForRowAtIndexPath(table, {0, row}));
        stations.push_back(cell->labAdress->text());
        EXPECT_EQ(cell->imgCar->hidden(), row != 0);
        EXPECT_EQ(cell->imgPoint->hidden(), row == 0);
        EXPECT_NEAR(CGRectGetMaxY(cell->imgLine->frame()), cell->cellHeight, 1.01);
    }
    EXPECT_EQ(stations, (std::vector<std::string>{"C", stations[1], "A"}));
    EXPECT_EQ(stations[1].front(), 'B');
    EXPECT_GT(*screen->heightForRowAtIndexPath(table, {0, 1}), *screen->heightForRowAtIndexPath(table, {0, 0}));

    auto reused = WMCLCell::make();
    reused->refresh(WuliumsgModel{}, 2);
    WuliumsgModel latest;
    latest.AcceptStation = "C";
    reused->refresh(latest, 0);
    EXPECT_FALSE(reused->imgCar->hidden());
    EXPECT_TRUE(reused->imgPoint->hidden());
    EXPECT_EQ(reused->labAdress->textColor, UIColor::colorWithRed(0, 160 / 255.0, 233 / 255.0, 1));
}

// ---- details

class OrderDetailsTest : public MallOrderListTest {
protected:
    void SetUp() override
    {
        MallOrderListTest::SetUp();
        nw::orders::registerMallOrderScreens();
        record("CheckLogisticsViewController");
    }
    std::shared_ptr<WMMyOrderDetailsViewController> details(const Json& record)
    {
        transport().once("", "get.onlineshop.myorderdetail", ScriptedReply::json(listReply({record})));
        auto made = std::dynamic_pointer_cast<WMMyOrderDetailsViewController>(
            ScreenRegistry::make(WMMyOrderDetailsViewController::kClassName, {{"orderID", "WM8"}, {"statusid", 2}}));
        auto root = UIViewController::make<UIViewController>();
        navigation = show(root);
        navigation->pushViewController(made, false);
        pump();
        return made;
    }
};

// Guards the sections: an empty "sendinfo" hides the logistics row but a missing one keeps it; an
// empty notice leaves no header; the amounts keep their signs at 0; the logistics row hands on the
// count of goods lines.
TEST_F(OrderDetailsTest, SectionsFollowTheRecord)
{
    const Json goods =
        Json::array({{{"goodsid", 101}, {"buynumber", 3}, {"goodsprices", "9.9"}, {"usermessage", "轻放"}},
                     {{"goodsid", 102}},
                     {{"goodsid", 103}}});
    auto withEmpty = details({{"sendinfo", ""}, {"receiveinfo", ""}, {"ordergoods", goods}, {"freightprice", "5.5"}});
    auto& table = *withEmpty->tableViewDefault;
    EXPECT_EQ(withEmpty->numberOfRowsInSection(table, WMMyOrderDetailsViewController::logistics), 0);
    EXPECT_FALSE(table.tableHeaderView());
    const std::vector<std::string> amounts = {"￥0.00", "+￥5.50", "-￥0.00", "-￥0.00", "-￥0.00", "￥0.00"};
    for (long row = 0; row < 6; ++row) {
        auto cell = std::dynamic_pointer_cast<RQOrderPriceCell>(
            withEmpty->cellForRowAtIndexPath(table, {WMMyOrderDetailsViewController::amounts, row}));
        EXPECT_EQ(cell->labPrice->text(), amounts[static_cast<std::size_t>(row)]);
    }
    auto first = std::dynamic_pointer_cast<WMMyOrderCell>(
        withEmpty->cellForRowAtIndexPath(table, {WMMyOrderDetailsViewController::goods, 0}));
    EXPECT_EQ(first->labNum->text(), "x3");
    EXPECT_EQ(first->labMsg->text(), "留言：轻放");
    auto refund = std::dynamic_pointer_cast<WMSeNumCell>(
        withEmpty->cellForRowAtIndexPath(table, {WMMyOrderDetailsViewController::numbers, 4}));
    EXPECT_EQ(refund->labSeNum->text(), "");

    auto withMissing = details({{"receiveinfo", "商家将在 48 小时内发货"}, {"ordergoods", goods}});
    auto& other = *withMissing->tableViewDefault;
    EXPECT_EQ(withMissing->numberOfRowsInSection(other, WMMyOrderDetailsViewController::logistics), 1);
    EXPECT_TRUE(other.tableHeaderView());
    withMissing->didSelectRowAtIndexPath(other, {WMMyOrderDetailsViewController::logistics, 0});
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().first, "CheckLogisticsViewController");
    EXPECT_EQ(opened.back().second["goodsNum"], "3");
    EXPECT_EQ(opened.back().second["orderID"], "WM8");
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
