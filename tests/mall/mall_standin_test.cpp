// The native mall against the stand-in on loopback, over the real HTTP transport.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "api/requests/api_request_layer.hpp"
#include "api/requests/h_http_request.hpp"
#include "api/requests/w_http_request.hpp"
#include "gold/mall/rq_glod_select_view_controller.hpp"
#include "mall/orders/mall/order_cells.hpp"
#include "mall/orders/mall/wm_my_order_details_view_controller.hpp"
#include "platform/core/values.hpp"
#include "platform/net/http.hpp"
#include "app/launch/app_models.hpp"
#include "mall/catalogue/cart/mall_cart_store.hpp"
#include "mall/catalogue/cart/rq_mall_shop_cart_vc.hpp"
#include "mall/catalogue/detail/rq_w_mall_details_vc.hpp"
#include "mall/catalogue/home/rq_mall_home_vc.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/catalogue/reviews/wm_discuss_view_controller.hpp"
#include "mall/catalogue/search/mall_search_history.hpp"
#include "mall/catalogue/search/rq_mall_search_details_vc.hpp"
#include "mall/catalogue/search/rq_mall_search_vc.hpp"
#include "mall/orders/mall/wm_verify_order_view_controller.hpp"
#include "api/session/member_session.hpp"
#include "mall/orders/groupbuy/rq_order_info_vc.hpp"
#include "mall/orders/groupbuy/rq_order_list_view.hpp"
#include "mall/orders/groupbuy/rq_order_pay_way_vc.hpp"
#include "mall/orders/groupbuy/rq_pay_state_vc.hpp"
#include "mall/orders/groupbuy/rq_order_state_vc.hpp"
#include "mall/orders/groupbuy/group_order_cells.hpp"
#include "mall/coupons/not_spend_vcontroller.hpp"
#include "mall/orders/mall/wm_my_order_view_controller.hpp"
#include "mall/orders/older/confirm_order_view_controller.hpp"
#include "mall/orders/older/my_orde_view_controller.hpp"
#include "mall/orders/older/older_payment.hpp"
#include "mall/orders/older/order_sucess_view_controller.hpp"
#include "mall/orders/older/refund_view_controller.hpp"
#include "mall/orders/older/submit_order_view_controller.hpp"
#include "mall/orders/payment/payment_bridge.hpp"
#include "mall/orders/payment/zhi_fu_result_view_controller.hpp"
#include "mall/orders/payment/zhi_fu_style_view_controller.hpp"
#include "mall/coupons/deduction_pickers.hpp"
#include "mall/orders/addresses/user_address_list_vc.hpp"
#include "mall/orders/wallet/rq_payment_details_vc.hpp"
#include "mall/orders/wallet/rq_wallet_view_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/alert.hpp"
#include "platform/vendor/alipay.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/toast.hpp"
#include "tests/support/build_paths.hpp"
#include "mall/catalogue/groupbuy/group_buy_record.hpp"
#include "standin/fixtures.hpp"
#include "standin/server.hpp"
#include "tests/mall/mall_test.hpp"
#include "tests/mall/orders/confirmation_rows.hpp"
#include "tests/support/standin_session.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// The stand-in's fixture member: the stand-in answers for no made-up id.
constexpr const char* kMember = "10086";

class MallStandinTest : public StandinFixture<MallTest> {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        api::registerRequestLayer();
        app::registerModelClasses();
    }

    // The screens of ordering and paying registered, the payment kits fresh.
    static void registerOrdering()
    {
        orders::registerOrderScreens();
        orders::registerMallOrderScreens();
        gold::registerGoldScreens();
        payment::registerPaymentScreens();
        payment::registerPayRecords();
        payment::PaymentBridge::shared().reset();
        AlipayStandIn::reset();
    }
    // The confirmation of these goods pushed on a navigation of its own, its first offer in; null
    // when it did not come.
    std::shared_ptr<WMVerifyOrderViewController> openConfirmation(const Json& goods)
    {
        confirmationNavigation = show(UIViewController::make<UIViewController>());
        auto screen = std::dynamic_pointer_cast<WMVerifyOrderViewController>(
            ScreenRegistry::make("WMVerifyOrderViewController", {{"goodsArr", Json::array({goods})}}));
        if (!screen) return nullptr;
        confirmationNavigation->pushViewController(screen, false);
        if (!pumpUntil([&] { return screen->SureModel != nullptr; }, 10.0)) return nullptr;
        return screen;
    }
    std::shared_ptr<UIViewController> onTop() const { return confirmationNavigation->viewControllers().back(); }
    // Serves the loop until the confirmation holds an offer other than `shown`: the stand-in having
    // logged the call is not the reply being in.
    bool offerReplaced(const WMVerifyOrderViewController& screen, const std::shared_ptr<RQSureOrderModel>& shown)
    {
        return pumpUntil([&] { return screen.SureModel != shown; }, 10.0);
    }
    // "提交订单" tapped: the payment screen on top with its parameters in, or none.
    std::shared_ptr<ZhiFuStyleViewController> submit(WMVerifyOrderViewController& screen)
    {
        tapView(screen.verifyView->verifyBtn);
        advance(1.5);
        std::shared_ptr<ZhiFuStyleViewController> payment;
        if (!pumpUntil(
                [&] {
                    payment = std::dynamic_pointer_cast<ZhiFuStyleViewController>(onTop());
                    return payment && payment->alipayRecord.has_value();
                },
                10.0))
            return nullptr;
        return payment;
    }
    // "去付款" with the kit answering success: whether the result page says it was paid.
    bool payWithAlipay(ZhiFuStyleViewController& payment)
    {
        AlipayStandIn::scriptOutcome("9000");
        tapView(payment.verifyView->verifyBtn);
        std::shared_ptr<ZhiFuResultViewController> result;
        pumpUntil([&] { return (result = std::dynamic_pointer_cast<ZhiFuResultViewController>(onTop())) != nullptr; },
                  10.0);
        return result && result->paid();
    }

    std::shared_ptr<UINavigationController> confirmationNavigation;

    // The group-buy milk tea ordered from its order info on `navigation`: its pay-way screen, or
    // null when it did not open.
    std::shared_ptr<RQOrderPayWayVC> orderMilkTea(UINavigationController& navigation)
    {
        auto info = ScreenRegistry::make(RQOrderInfoVC::kClassName, {{"infoArray",
                                                                      {{{"goodsid", "8807"},
                                                                        {"sid", "3107"},
                                                                        {"salePirce", "9.90"},
                                                                        {"goodsname", "招牌奶茶"},
                                                                        {"maxibuynum", "3"}}}}});
        navigation.pushViewController(info, false);
        pump();
        std::dynamic_pointer_cast<RQOrderInfoVC>(info)->submit();
        std::shared_ptr<RQOrderPayWayVC> way;
        pumpUntil(
            [&] {
                way = std::dynamic_pointer_cast<RQOrderPayWayVC>(navigation.viewControllers().back());
                return way != nullptr;
            },
            10.0);
        return way;
    }

    // A call as the app's request classes send it (the mall's or the news API's), and the first
    // record of its reply; null when there is none.
    template <class Request> Json firstRecordOf(const std::string& method, const Json& parameters)
    {
        std::optional<Json> got;
        Request::postParameters(parameters, method, [&got](const Json& reply, const std::optional<HttpError>& error) {
            got = !error && reply.is_object() && reply.contains("data") && reply["data"].is_array() &&
                          !reply["data"].empty()
                      ? reply["data"][0]
                      : Json();
        });
        EXPECT_TRUE(pumpUntil([&got] { return got.has_value(); }, 10.0)) << method;
        return got.value_or(Json());
    }
    Json mallCall(const std::string& method, const Json& parameters)
    {
        return firstRecordOf<WHTTPRequest>(method, parameters);
    }
    // A new member, registered with the code the stand-in sent to the phone; its id.
    std::string registerMember(const std::string& mobile)
    {
        firstRecordOf<HHTTPRequest>("set.sms.sendcode", {{"mobile", mobile}, {"type", "0"}});
        HttpRequest asked;
        asked.url = server->address() + "_standin/sms?mobile=" + mobile;
        asked.timeout = 10;
        const auto sent = sendSynchronousRequest(asked);
        const Json code = sent.response ? Json::parse(sent.response->body, nullptr, false) : Json();
        const Json made = firstRecordOf<HHTTPRequest>(
            "set.member.register",
            {{"mobile", mobile}, {"code", code.is_object() ? code.value("code", "") : ""}, {"password", "pw2026"}});
        return made.is_object() && made.contains("userid") ? description(made["userid"]) : std::string();
    }
};

// The home page fills every section from its eight calls; a goods opens its detail with reviews;
// two adds of one SKU and one of another are stored as two items; checkout hands them on.
TEST_F(MallStandinTest, FromTheHomePageToCheckout)
{
    auto home = UIViewController::make<RQMallHomeVC>();
    show(home);
    ASSERT_TRUE(pumpUntil(
        [&] {
            return !home->recommended.empty() && !home->arrLocalGoods.empty() && !home->arrFocusAd.empty() &&
                   !home->arrCenterAd.empty() && !home->arrGlobalGoods.empty() && !home->arrHotGoods.empty() &&
                   !home->arrGlobalAd.empty() && !home->arrLocalAd.empty();
        },
        10.0));
    EXPECT_EQ(home->arrFocusAd.size(), 3u);
    EXPECT_EQ(home->recommended.size(), 10u);
    EXPECT_EQ(home->cyclicImg->imageURLs().size(), 3u);

    auto details = UIViewController::make<RQWMallDetailsVC>();
    details->setGoodId(101);
    show(details);
    ASSERT_TRUE(pumpUntil([&] { return details->model && !details->arrComment.empty(); }, 10.0));
    EXPECT_EQ(details->labTitle->text(), "西湖龙井明前茶 罐装");
    EXPECT_EQ(details->arrComment.size(), 6u);
    signIn(kMember);
    details->attView->goodsNum = 2;
    const auto add = [&details] {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->tag = RQAttributeView::kAddToCartTag;
        details->btnClickedForBuyGoods(button);
    };
    add();
    add();
    details->attView->rows[1]->btnClickedForPvs(details->attView->rows[1]->buttons[1]);
    details->attView->goodsNum = 1;
    add();
    const auto stored = mall::cart::load();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]["quantity"], 4);
    EXPECT_EQ(stored[0]["pvids"], "12-40");
    EXPECT_EQ(stored[1]["pvids"], "12-41");
    EXPECT_EQ(stored[1]["buyprice"], 198);

    auto cartPage = UIViewController::make<RQMallShopCartVC>();
    show(cartPage);
    cartPage->viewWillAppear(false);
    EXPECT_EQ(cartPage->labTotalPrice->text(), "合计：￥870.00");
    cartPage->btnClickedForPushOrderVC();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().first, "WMVerifyOrderViewController");
    EXPECT_EQ(opened.back().second["goodsArr"].size(), 2u);
    EXPECT_EQ(opened.back().second["shopCartIndex"], (Json{1, 0}));
}

// One tin of the tea, as the cart hands it to the confirmation.
Json teaLine()
{
    return {{"goodsid", 101},    {"pvids", "12-40"},  {"quantity", 1},
            {"buyprice", 168},   {"totalprice", 168}, {"goodsname", "西湖龙井明前茶 罐装"},
            {"attrname", "250g"}};
}

// The confirmation against the stand-in: the default address and offer, another address picked,
// a coupon, and the order created at the server's amount.
TEST_F(MallStandinTest, AnOrderIsConfirmedForAPickedAddress)
{
    orders::registerOrderScreens();
    record("ZhiFuStyleViewController");
    signIn(kMember);
    auto root = UIViewController::make<UIViewController>();
    auto navigation = show(root);
    auto screen = std::dynamic_pointer_cast<WMVerifyOrderViewController>(
        ScreenRegistry::make("WMVerifyOrderViewController", {{"goodsArr", Json::array({teaLine()})}}));
    ASSERT_TRUE(screen);
    navigation->pushViewController(screen, false);
    ASSERT_TRUE(pumpUntil([&] { return screen->SureModel != nullptr; }, 10.0));
    EXPECT_EQ(screen->SureModel->address()->receivename, "陈雨桐");
    screen->addressID = 502;
    screen->refresh = 1;
    screen->viewWillAppear(false);
    ASSERT_TRUE(pumpUntil([&] { return screen->SureModel->address()->addressid == 502; }, 10.0));
    screen->deductions.giveBack(orders::DeductionRow::coupon);
    screen->deductions.answerCoupon(2000, 41001);
    screen->verifyOrderBtnClicked();
    pump();
    advance(1.5);
    ASSERT_TRUE(pumpUntil([&] { return !opened.empty() && opened.back().first == "ZhiFuStyleViewController"; }, 10.0));
    // The stand-in prices the order from its goods: 168.00, shipped free, less the 20.00 coupon.
    EXPECT_EQ(opened.back().second["totalPrice"], "148.00");
    const std::string number = opened.back().second["orderID"];
    EXPECT_EQ(number.rfind("WM", 0), 0u);
    EXPECT_NE(number, "WM2026121641001");
    EXPECT_EQ(screen->orderID, number);

    // Back from the payment, the same confirmation sent again leads to paying that order (the
    // coupon it holds is its own), not to a refusal.
    navigation->popToViewController(screen, false);
    pump();
    opened.clear();
    screen->verifyOrderBtnClicked();
    pump();
    advance(1.5);
    ASSERT_TRUE(pumpUntil([&] { return !opened.empty() && opened.back().first == "ZhiFuStyleViewController"; }, 10.0));
    EXPECT_EQ(opened.back().second["orderID"], number);
    EXPECT_EQ(opened.back().second["totalPrice"], "148.00");
}

// Guards going back from the payment and changing the order: the unpaid order holds the coupon
// and gold it was made with, so the stand-in offers them no other order; the confirmation dropped
// them without a word and made a second order at the full price, leaving the first unpaid and
// holding them. As the member does it, with the finger: the coupon and the gold, "提交订单", back
// from the payment (both still counted), another address, "提交订单", "去付款": the first order is
// cancelled and the one paid ships to the address picked, with the coupon and the gold.
TEST_F(MallStandinTest, BackFromThePaymentAnotherAddressIsOrderedAndPaid)
{
    registerOrdering();
    signIn(kMember);
    auto screen = openConfirmation(teaLine());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(pickDeduction(*screen, 2, 0));
    ASSERT_TRUE(pickDeduction(*screen, 3, 1));
    ASSERT_EQ(onTop(), screen);
    // 168.00 less the 20.00 coupon and 495 gold (4.95), the fixture member's whole purse.
    const std::string coupon = "-￥20.00", goldUsed = "您用了495金币，抵4.95元", total = "合计：￥143.05";
    EXPECT_EQ(deductionRowText(*screen, 2), coupon);
    EXPECT_EQ(deductionRowText(*screen, 3), goldUsed);
    auto payment = submit(*screen);
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->totalPrice, "143.05");
    const std::string held = payment->orderID;

    // Back on the confirmation the offer is asked again; what the unpaid order holds is still this
    // confirmation's, so nothing is dropped and nothing said.
    resetToasts();
    const auto offered = screen->SureModel;
    tapView(payment->navView->leftButton);
    advance(1.0);
    ASSERT_EQ(onTop(), screen);
    ASSERT_TRUE(offerReplaced(*screen, offered));
    EXPECT_EQ(callsNamed("get.onlineshop.ordersure").size(), 2u);
    EXPECT_EQ(deductionRowText(*screen, 2), coupon);
    EXPECT_EQ(deductionRowText(*screen, 3), goldUsed);
    EXPECT_EQ(screen->verifyView->amountLB()->text(), total);
    EXPECT_TRUE(toastTexts().empty());
    auto addresses = std::dynamic_pointer_cast<UserAddressListVC>(
        tapConfirmationRow(*screen, WMVerifyOrderViewController::addressSection, 0));
    ASSERT_TRUE(addresses);
    ASSERT_TRUE(pumpUntil([&] { return addresses->userAddressModelArray.size() == 3; }, 10.0));
    tapView(addresses->myTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    advance(1.0);
    ASSERT_EQ(onTop(), screen);
    ASSERT_TRUE(pumpUntil([&] { return screen->SureModel->address()->addressid == 502; }, 10.0));
    EXPECT_EQ(deductionRowText(*screen, 2), coupon);
    EXPECT_EQ(deductionRowText(*screen, 3), goldUsed);
    EXPECT_EQ(screen->verifyView->amountLB()->text(), total);
    EXPECT_TRUE(toastTexts().empty());

    payment = submit(*screen);
    ASSERT_TRUE(payment);
    EXPECT_NE(payment->orderID, held);
    EXPECT_EQ(payment->totalPrice, "143.05");
    EXPECT_TRUE(payWithAlipay(*payment));
    EXPECT_EQ(callsNamed("set.onlineshop.createorder").size(), 2u);
    const auto cancelled = callsNamed("set.onlineshop.ordercancel");
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0]["params"].value("orderid", ""), held);
    const auto reports = callsNamed("get.onlineshop.orderpay");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["params"].value("orderid", ""), payment->orderID);

    // The first is cancelled; the one paid ships to 周明远 with the coupon and the gold.
    const Json first = mallCall("get.onlineshop.myorderdetail", {{"userid", kMember}, {"ordersid", held}});
    EXPECT_EQ(first.value("statusinfo", ""), "已取消");
    const Json paid = mallCall("get.onlineshop.myorderdetail", {{"userid", kMember}, {"ordersid", payment->orderID}});
    EXPECT_EQ(paid.value("statusinfo", ""), "待发货");
    EXPECT_EQ(paid.value("receivename", ""), "周明远");
    EXPECT_EQ(paid.value("paymentcouponsprice", ""), "20.00");
    EXPECT_EQ(paid.value("paymentuserglod", ""), "4.95");
}

// Guards the address a member picks: the confirmation showed, and the order shipped to, the
// member's first address whatever was picked. A new member with two addresses, as the member does
// it with the finger: the address row, the second address, back on "确认订单" it shows; "提交订单",
// "去付款"; the order list's row opens the detail, which names it.
TEST_F(MallStandinTest, ThePickedAddressIsShownOrderedAndNamedInTheDetail)
{
    registerOrdering();
    const std::string member = registerMember("13700005101");
    ASSERT_FALSE(member.empty());
    signIn(member);
    for (const auto& [name, isDefault] : {std::pair{"江小帆", "1"}, std::pair{"周明远", "0"}})
        ASSERT_EQ(mallCall("set.onlineshop.myaddressdetail", {{"userid", member},
                                                              {"siteid", "10000"},
                                                              {"receivename", name},
                                                              {"mobilephone", "13700005101"},
                                                              {"province", "浙江省"},
                                                              {"city", "宁波市"},
                                                              {"county", "鄞州区"},
                                                              {"address", "天童南路 588 号"},
                                                              {"isdefault", isDefault}})
                      .value("state", Json()),
                  1);
    auto screen = openConfirmation(teaLine());
    ASSERT_TRUE(screen);
    const auto receiver = [&] {
        auto cell = std::dynamic_pointer_cast<WMAdressCell>(
            confirmationRow(*screen, WMVerifyOrderViewController::addressSection, 0));
        return cell ? cell->labName->text() : std::string();
    };
    EXPECT_EQ(receiver(), "收件人：江小帆");

    const auto offered = screen->SureModel;
    auto addresses = std::dynamic_pointer_cast<UserAddressListVC>(
        tapConfirmationRow(*screen, WMVerifyOrderViewController::addressSection, 0));
    ASSERT_TRUE(addresses);
    ASSERT_TRUE(pumpUntil([&] { return addresses->userAddressModelArray.size() == 2; }, 10.0));
    tapView(addresses->myTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    advance(1.0);
    ASSERT_EQ(onTop(), screen);
    ASSERT_TRUE(offerReplaced(*screen, offered));
    EXPECT_EQ(callsNamed("get.onlineshop.ordersure").size(), 2u);
    EXPECT_EQ(receiver(), "收件人：周明远");

    auto payment = submit(*screen);
    ASSERT_TRUE(payment);
    ASSERT_TRUE(payWithAlipay(*payment));

    auto list =
        std::dynamic_pointer_cast<WMMyOrderViewController>(ScreenRegistry::make(WMMyOrderViewController::kClassName));
    auto navigation = show(list);
    ASSERT_TRUE(pumpUntil([&] { return !list->pages.orders(0).empty(); }, 10.0));
    tapView(list->tables[0]->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    advance(1.0);
    auto detail = std::dynamic_pointer_cast<WMMyOrderDetailsViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(pumpUntil([&] { return detail->deModel.has_value(); }, 10.0));
    auto address = std::dynamic_pointer_cast<WMAdressCell>(detail->tableViewDefault->cellForRowAtIndexPath(
        NSIndexPath::indexPathForRow(0, WMMyOrderDetailsViewController::address)));
    ASSERT_TRUE(address);
    EXPECT_EQ(address->labName->text(), "收件人：周明远");
}

// The texts of the labels in a view and its subviews, in tree order.
std::vector<std::string> labelTexts(const std::shared_ptr<UIView>& view)
{
    std::vector<std::string> texts;
    if (!view) return texts;
    if (auto label = std::dynamic_pointer_cast<UILabel>(view)) texts.push_back(label->text());
    for (const auto& subview : view->subviews())
        for (auto& text : labelTexts(subview)) texts.push_back(std::move(text));
    return texts;
}

// Guards the consumption code of a paid group-buy order: paid ("付款成功"), the order was "未消费"
// with an empty code on its page and in the older order list's page, so the member had nothing to
// show at the shop. A new member buys the milk tea and pays; "查看订单" (the finger) shows the
// code the stand-in gave, in the fixtures' form, with "未使用"; the older order list's row opens
// the order's page, whose code box shows the same code.
TEST_F(MallStandinTest, APaidGroupBuyOrderShowsItsConsumptionCode)
{
    const std::string member = registerMember("13700005111");
    ASSERT_FALSE(member.empty());
    signIn(member);
    RQUser::saveUserInfo({{"userid", member}, {"usermobile", "13700005111"}});
    groupbuy::registerGroupOrderScreens();
    nw::older::registerOlderOrderScreens();
    coupons::registerOrderCodeScreen();
    payment::registerPayRecords();
    payment::PaymentBridge::shared().reset();
    AlipayStandIn::reset();
    auto navigation = show(UIViewController::make<UIViewController>());
    auto way = orderMilkTea(*navigation);
    ASSERT_TRUE(way);
    AlipayStandIn::scriptOutcome("9000");
    way->pay();
    ASSERT_TRUE(pumpUntil([] { return findAlert(RQOrderPayWayVC::kConfirmQuestion) != nullptr; }, 10.0));
    findAlert(RQOrderPayWayVC::kConfirmQuestion)->pressButton(1);
    std::shared_ptr<RQPayStateVC> paid;
    ASSERT_TRUE(pumpUntil(
        [&] {
            return (paid = std::dynamic_pointer_cast<RQPayStateVC>(navigation->viewControllers().back())) != nullptr;
        },
        10.0));
    ASSERT_EQ(paid->titleLab->text(), "付款成功");

    advance(1.0);  // the member reads the page: the indicators over the payment have faded
    tapView(paid->showMoreBtn);
    advance(1.0);
    auto page = std::dynamic_pointer_cast<RQOrderStateVC>(navigation->viewControllers().back());
    ASSERT_TRUE(page);
    ASSERT_TRUE(pumpUntil([&] { return page->model.has_value(); }, 10.0));
    pump();
    auto row = std::dynamic_pointer_cast<RQOtherInfoCell>(
        page->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(5, 0)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->letfLab->text(), "消费码");
    const std::string code = row->rightLab->text();
    EXPECT_EQ(code.rfind("6188 ", 0), 0u) << code;
    EXPECT_EQ(code.size(), 14u) << code;
    EXPECT_FALSE(row->markLab->hidden());
    EXPECT_EQ(row->markLab->text(), "未使用");

    auto list = UIViewController::make<MyOrdeViewController>();
    navigation = show(list);
    ASSERT_TRUE(pumpUntil([&] { return !list->pages.orders(0).empty(); }, 10.0));
    tapView(list->tables[0]->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    advance(1.0);
    auto detail = std::dynamic_pointer_cast<NOTSpendVController>(navigation->viewControllers().back());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(pumpUntil([&] { return detail->dicSN.contains("CouponSN"); }, 10.0));
    pump();
    const auto box = labelTexts(detail->detailsTable->headerViewForSection(1));
    EXPECT_NE(std::find(box.begin(), box.end(), code), box.end()) << ::testing::PrintToString(box);
}

// Every goods the mall's lists and ads offer opens a detail answer of its own, and every picture
// they name is one the stand-in serves.
TEST(MallFixtures, EveryOfferedGoodsHasADetailAndEveryPictureExists)
{
    namespace fs = std::filesystem;
    const fs::path data = fs::path(build::kSourceDir) / "standin" / "data";
    const auto read = [](const fs::path& path) {
        std::ifstream in(path);
        return Json::parse(in, nullptr, false);
    };
    const auto hasDetail = [&](std::int64_t id) {
        return fs::exists(data / "mall" / "get.goods.detial" / ("goodsid=" + std::to_string(id) + ".json"));
    };
    const auto pictureExists = [&](const std::string& address) {
        const std::string prefix = "{{base}}/pictures/";
        return address.rfind(prefix, 0) == 0 && fs::exists(data / "pictures" / address.substr(prefix.size()));
    };
    int goods = 0, ads = 0;
    for (const auto& entry : fs::directory_iterator(data / "mall" / "get.goods.list")) {
        const Json reply = read(entry.path());
        for (const auto& row : reply["data"]) {
            ++goods;
            EXPECT_TRUE(hasDetail(modelOfDictionary<RQMallGoodsModel>(row)->goodsid)) << entry.path() << row.dump();
            EXPECT_TRUE(pictureExists(row.value("imagesurl", ""))) << row.dump();
        }
    }
    for (const auto& entry : fs::directory_iterator(data / "mall" / "get.ad.list")) {
        const Json reply = read(entry.path());
        for (const auto& row : reply["data"]) {
            ++ads;
            EXPECT_TRUE(pictureExists(row.value("imgurl", ""))) << row.dump();
            const Json jump = Json::parse(row.value("url", ""), nullptr, false);
            if (jump.is_object() && jump.value("type", "") == "goodsdetail") {
                EXPECT_TRUE(
                    hasDetail(std::stoll(jump["id"].is_string() ? jump["id"].get<std::string>() : jump["id"].dump())));
            }
        }
    }
    EXPECT_GT(goods, 0);
    EXPECT_GT(ads, 0);
    for (const auto& entry : fs::directory_iterator(data / "mall" / "get.goods.detial")) {
        const Json reply = read(entry.path());
        for (const auto& row : reply.value("data", Json::array()))
            for (const auto& picture : RQMallDetailsModel::fromRow(row)->pictures())
                EXPECT_TRUE(pictureExists(picture)) << picture;
    }
}

// A typed word is stored and its goods come sorted by price; a review of two goods reaches the
// server with each goods' own score and pictures, and the refusal of one keeps the form.
TEST_F(MallStandinTest, ASearchIsStoredAndSortedAndTwoGoodsAreReviewed)
{
    mall::registerSearchScreens();
    auto search = UIViewController::make<RQMallSearchVC>();
    show(search);
    search->filedSearch->setText("茶");
    search->btnRightClicked();
    EXPECT_EQ(mall::search_history::words(), std::vector<std::string>{"茶"});
    auto results = std::dynamic_pointer_cast<RQMallSearchDetailsVC>(
        ScreenRegistry::make(RQMallSearchDetailsVC::kClassName, {{"searchKey", "茶"}}));
    show(results);
    ASSERT_TRUE(pumpUntil([&] { return results->goods.size() == 4; }, 10.0));
    results->btnClickedForSortTable(results->sortButtons.back());
    const auto nameAt = [&](std::size_t i) {
        return i < results->goods.size() ? results->goods[i].value("goodsname", "") : std::string();
    };
    ASSERT_TRUE(pumpUntil([&] { return results->goods.size() == 4 && nameAt(3) == "菊花枸杞茶 组合装"; }, 10.0));
    EXPECT_EQ(nameAt(0), "西湖龙井明前茶 罐装");

    mall::registerReviewScreens();
    signIn(kMember);
    resetToasts();
    auto form = std::dynamic_pointer_cast<WMDiscussViewController>(ScreenRegistry::make(
        "WMDiscussViewController",
        {{"model", {{"ordersid", "WM2026121600018"}, {"ordergoods", {{{"goodsid", 101}}, {{"goodsid", 999}}}}}}}));
    show(form);
    form->tableViewDefault->layoutIfNeeded();
    auto first = std::dynamic_pointer_cast<WMDiscussCell>(
        form->tableViewDefault->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(first);
    first->textView->setText("罐装很精致，茶香足");
    form->selectIndex(*first->starView, 4);
    auto bitmap = CGImage::create(16, 16);
    form->addPicture(0, UIImage::imageWithCGImage(bitmap));
    form->addPicture(0, UIImage::imageWithCGImage(bitmap));
    server->clearCalls();
    form->btnClickedForDisscuss();
    // The two reviews travel side by side: wait for the refusal's toast and for both to arrive.
    std::vector<Json> reviews;
    int uploads = 0;
    ASSERT_TRUE(pumpUntil(
        [&] {
            reviews.clear();
            uploads = 0;
            for (const auto& call : server->calls()) {
                if (call["Method"] == "set.picture.add") ++uploads;
                if (call["Method"] == "set.onlineshop.mycomment") reviews.push_back(call["params"]);
            }
            for (const auto& toast : toastLog())
                if (toast.text == "该商品已评价，请勿重复提交") return reviews.size() >= 2;
            return false;
        },
        10.0));
    EXPECT_EQ(uploads, 2);
    ASSERT_EQ(reviews.size(), 2u);
    // The two reviews travel side by side; they arrive in either order.
    if (reviews[0]["gid"] != 101) std::swap(reviews[0], reviews[1]);
    EXPECT_EQ(reviews[1]["gid"], 999);
    // Each photo is kept under an address of its own.
    EXPECT_EQ(reviews[0]["fen"], "4");
    const std::string images = reviews[0]["images"];
    const auto kept = keptPictures(*server, images);
    ASSERT_EQ(kept.size(), 2u) << images;
    EXPECT_NE(kept[0], kept[1]);
    EXPECT_EQ(images, kept[0] + "," + kept[1] + ",");
    for (const auto& picture : kept) EXPECT_TRUE(picture.ends_with(".jpg")) << picture;
    EXPECT_EQ(reviews[1]["fen"], "5");
    EXPECT_EQ(reviews[1]["images"], "");
    advance(2);
    EXPECT_EQ(form->reviews.size(), 2u);
}

// Every group-buy offer the goods page lists (the merchant's other group-buys, the goods near the
// phone, both pages) opens a goods of its own with the same name, and the flash sales' times come
// around the moment they are asked for.
TEST(GroupBuyFixturesTest, EveryListedOfferHasADetailOfItsOwn)
{
    const auto news = standin::defaultDataFolder() / "news";
    const std::pair<const char*, Json> lists[] = {
        {"get.merchanttuan.list", {{"merchantid", 43100}, {"topnum", 0}}},
        {"get.goods.list", {{"place", "5"}, {"picwidth", "160"}, {"picheight", "120"}}},
        {"get.goods.list", {{"place", "5"}, {"pageIndex", 2}}},
    };
    std::size_t offers = 0;
    for (const auto& [call, parameters] : lists) {
        auto list = standin::pickFixture(news, call, parameters);
        ASSERT_TRUE(list) << call;
        for (const auto& offer : Json::parse(list->body).value("data", Json::array())) {
            ++offers;
            SCOPED_TRACE(offer.dump());
            auto detail = standin::pickFixture(news, "get.goods.detial", {{"goodid", offer["id"]}, {"userid", ""}});
            ASSERT_TRUE(detail);
            const Json reply = Json::parse(standin::fillTimes(detail->body, kTestEpoch, standin::kServerTimeZone));
            ASSERT_EQ(reply.value("verification", 0), 1);
            const Json goods = reply["data"][0];
            EXPECT_EQ(goods["name"], offer["name"]);
            EXPECT_EQ(goods["id"], offer["id"]);
            EXPECT_TRUE(mall::saleTimesOf(goods).toEnd != 0) << "unreadable sale times";
        }
    }
    EXPECT_GE(offers, 10u);

    const std::pair<int, mall::SalePhase> sales[] = {
        {43001, mall::SalePhase::running}, {43002, mall::SalePhase::beforeStart}, {43003, mall::SalePhase::ended}};
    for (const auto& [id, phase] : sales) {
        auto detail = standin::pickFixture(news, "get.goods.detial", {{"goodid", id}});
        ASSERT_TRUE(detail);
        const Json reply = Json::parse(standin::fillTimes(detail->body, kTestEpoch, standin::kServerTimeZone));
        EXPECT_EQ(mall::saleTimesOf(reply["data"][0]).phase, phase) << id;
    }
}

// A group-buy goods bought against the stand-in: the order is created, its Alipay parameters
// asked, the kit's success reported, and "付款成功" shown; a mall order is cancelled from the list.
TEST_F(MallStandinTest, AGroupBuyOrderIsPaidAndAMallOrderCancelled)
{
    signIn(kMember);
    RQUser::saveUserInfo({{"userid", kMember}, {"usermobile", "13812345678"}});
    groupbuy::registerGroupOrderScreens();
    orders::registerMallOrderScreens();
    payment::registerPayRecords();
    payment::PaymentBridge::shared().reset();
    AlipayStandIn::reset();
    auto root = UIViewController::make<UIViewController>();
    auto navigation = show(root);
    auto way = orderMilkTea(*navigation);
    ASSERT_TRUE(way);
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    // The stand-in's own number for the order, at the goods' price.
    EXPECT_EQ(way->orderid.rfind("TG", 0), 0u);
    const std::string number = way->orderid;
    AlipayStandIn::scriptOutcome("9000");
    way->pay();
    ASSERT_TRUE(pumpUntil([] { return findAlert(RQOrderPayWayVC::kConfirmQuestion) != nullptr; }, 10.0));
    findAlert(RQOrderPayWayVC::kConfirmQuestion)->pressButton(1);
    ASSERT_TRUE(pumpUntil(
        [&] { return std::dynamic_pointer_cast<RQPayStateVC>(navigation->viewControllers().back()) != nullptr; },
        10.0));
    EXPECT_EQ(std::dynamic_pointer_cast<RQPayStateVC>(navigation->viewControllers().back())->titleLab->text(),
              "付款成功");
    const auto created = callsNamed("set.order.create");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]["params"].value("products", ""), "[{'productid':'8807','skuid':'0','quetity':'1'}]");
    ASSERT_EQ(callsNamed("get.tb.payuri").size(), 1u);
    const auto reports = callsNamed("get.order.pay");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["params"].value("orderid", ""), number);
    EXPECT_EQ(reports[0]["params"].value("payfee", ""), "9.90");

    auto list =
        std::dynamic_pointer_cast<WMMyOrderViewController>(ScreenRegistry::make(WMMyOrderViewController::kClassName));
    navigation = show(list);
    ASSERT_TRUE(pumpUntil([&] { return list->pages.orders(0).size() == 5; }, 10.0));
    server->clearCalls();
    auto& table = *list->tables[0];
    auto footer = std::dynamic_pointer_cast<WMFooterCell>(list->cellForRowAtIndexPath(table, {0, 2}));
    ASSERT_TRUE(footer);
    footer->btnLeft->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(list->deView);
    list->deView->btnSure()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(pumpUntil([&] { return !callsNamed("get.onlineshop.myorderlist").empty(); }, 10.0));
    const auto cancelled = callsNamed("set.onlineshop.ordercancel");
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0]["params"].value("orderid", ""), "WM2026121642001");
    EXPECT_EQ(cancelled[0]["params"].value("userid", ""), kMember);
}

// The wallet shows the stand-in's balance, a confirmed withdrawal asks for exactly that text and
// shows the server's answer, and the records come ten, then three, then none.
TEST_F(MallStandinTest, TheBalanceIsWithdrawnAndTheRecordsPaged)
{
    signIn("10086");
    NSUserDefaults::standardUserDefaults().setObject(Json{{"userid", "10086"}}, "infoDic");
    wallet::registerWalletScreens();
    auto navigation = show(UIViewController::make<UIViewController>());
    auto wallet =
        std::dynamic_pointer_cast<RQWalletViewController>(ScreenRegistry::make(RQWalletViewController::kClassName));
    navigation->pushViewController(wallet, false);
    ASSERT_TRUE(pumpUntil([&] { return wallet->strMoney.has_value(); }, 10.0));
    EXPECT_EQ(wallet->labMoney->text(), "￥12.30");
    wallet->btnRefund->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(wallet->refundView);
    wallet->refundView->btnSure()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(pumpUntil([] { return !visibleAlerts().empty(); }, 10.0));
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"提现申请已提交，客服人员将在3个工作日内与您联系"});
    const auto asked = callsNamed("update.member.balance");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["params"].value("account", ""), "12.30");
    EXPECT_EQ(asked[0]["params"].value("userid", ""), "10086");

    wallet->btnRightClicked();
    auto records = std::dynamic_pointer_cast<RQPaymentDetailsVC>(navigation->viewControllers().back());
    ASSERT_TRUE(records);
    records->view();
    // The withdrawal heads the paper's first page of ten.
    ASSERT_TRUE(pumpUntil([&] { return records->pages.orders(0).size() == 11; }, 10.0));
    EXPECT_EQ(records->pages.orders(0).front().value("source", ""), "提现");
    auto footer = records->tableViewDefault->refreshFooter();
    ASSERT_TRUE(footer);
    for (std::size_t expected : {14u, 14u}) {
        footer->beginRefreshing();
        ASSERT_TRUE(pumpUntil([&] { return !footer->isRefreshing(); }, 10.0));
        EXPECT_EQ(records->pages.orders(0).size(), expected);
    }
    std::vector<std::string> pages;
    for (const auto& call : callsNamed("get.member.tradrecords")) {
        const Json& page = call["params"]["pageindex"];
        pages.push_back(page.is_string() ? page.get<std::string>() : page.dump());
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"1", "2", "3"}));
}

// An older group-buy order against the stand-in, from the order form to "支付成功": the creation
// for the merchant, the Alipay parameters, the kit's success reported with the order's amount;
// then a refund applied for from an unconsumed order of the list.
TEST_F(MallStandinTest, AnOlderGroupBuyOrderIsPaidAndARefundApplied)
{
    const auto callsNamed = [this](const std::string& name) {
        std::vector<Json> found;
        for (const auto& call : server->calls())
            if (call.value("Method", "") == name) found.push_back(call["params"]);
        return found;
    };
    signIn(kMember);
    RQUser::saveUserInfo({{"userid", kMember}, {"usermobile", "13812345678"}});
    nw::older::registerOlderOrderScreens();
    payment::registerPayRecords();
    payment::PaymentBridge::shared().reset();
    AlipayStandIn::reset();
    auto root = UIViewController::make<UIViewController>();
    auto navigation = show(root);
    const Json goods = {
        {"id", 46201},          {"sid", "46501"}, {"name", "老杭帮菜馆双人套餐"}, {"intro", "蟹粉小笼双人餐"},
        {"salePirce", "19.90"}, {"IsDelivery", 0}};
    auto form = std::dynamic_pointer_cast<SubmitOrderViewController>(
        ScreenRegistry::make(SubmitOrderViewController::kClassName, {{"dataDic", goods}}));
    navigation->pushViewController(form, false);
    pump();
    form->btn_addClick();
    form->btn_addClick();
    form->btn_submitClick();
    ASSERT_TRUE(pumpUntil(
        [&] {
            return std::dynamic_pointer_cast<ConfirmOrderViewController>(navigation->viewControllers().back()) !=
                   nullptr;
        },
        10.0));
    auto confirm = std::dynamic_pointer_cast<ConfirmOrderViewController>(navigation->viewControllers().back());
    AlipayStandIn::scriptOutcome("9000");
    confirm->btn_submitClick();
    ASSERT_TRUE(pumpUntil([] { return findAlert(nw::older::kPayQuestion) != nullptr; }, 10.0));
    findAlert(nw::older::kPayQuestion)->pressButton(1);
    ASSERT_TRUE(pumpUntil(
        [&] {
            return std::dynamic_pointer_cast<OrderSucessViewController>(navigation->viewControllers().back()) !=
                   nullptr;
        },
        10.0));

    const auto created = callsNamed("set.order.create");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].value("merchantid", ""), "46501");
    EXPECT_EQ(created[0].value("userid", ""), kMember);
    EXPECT_EQ(created[0].value("products", ""), "[{'productid':'46201','skuid':'0','quetity':'3'}]");
    const auto parameters = callsNamed("get.tb.payuri");
    ASSERT_EQ(parameters.size(), 1u);
    ASSERT_EQ(AlipayStandIn::requests().size(), 1u);
    EXPECT_NE(AlipayStandIn::requests()[0].orderString.find("subject=\"蟹粉小笼双人餐\""), std::string::npos);
    const auto reports = callsNamed("get.order.pay");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].value("orderid", ""), confirm->reciveDic["data"][0].value("orderid", ""));
    EXPECT_EQ(reports[0].value("orderid", "").rfind("TG", 0), 0u);
    EXPECT_EQ(reports[0].value("payfee", ""), "59.70");

    server->clearCalls();
    auto list = UIViewController::make<MyOrdeViewController>();
    navigation = show(list);
    ASSERT_TRUE(pumpUntil([&] { return !list->pages.orders(0).empty(); }, 10.0));
    Json unconsumed;
    for (const auto& order : list->pages.orders(0))
        if (order.value("orderstate", Json()) == "3") unconsumed = order;
    ASSERT_TRUE(unconsumed.is_object());
    auto refund = std::dynamic_pointer_cast<RefundViewController>(
        ScreenRegistry::make(RefundViewController::kClassName, {{"dataDic", unconsumed}}));
    std::vector<bool> blocks;
    refund->block = [&blocks](bool value) { blocks.push_back(value); };
    navigation->pushViewController(refund, false);
    pump();
    refund->sectionToOneButton();
    ASSERT_TRUE(pumpUntil([&] { return navigation->viewControllers().back() == list; }, 10.0));
    EXPECT_EQ(blocks, std::vector<bool>{false});
    EXPECT_EQ(callsNamed("set.order.refundapply"),
              (std::vector<Json>{{{"uid", kMember}, {"money", "38.00"}, {"admin", "46102"}, {"orderId", "46002"}}}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
