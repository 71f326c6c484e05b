// The native mall against the stand-in on loopback, over the real HTTP transport.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "api/requests/api_request_layer.hpp"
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

    // Back from the payment, the confirmation asks the offer again: the coupon the unpaid order
    // holds is offered no more and goes from the confirmation, and sent again the order is made
    // at the amount shown, not refused.
    navigation->popToViewController(screen, false);
    ASSERT_TRUE(pumpUntil([&] { return screen->deductions.couponID == 0; }, 10.0));
    EXPECT_EQ(screen->verifyView->amountLB()->text(), "合计：￥168.00");
    opened.clear();
    screen->verifyOrderBtnClicked();
    pump();
    advance(1.5);
    ASSERT_TRUE(pumpUntil([&] { return !opened.empty() && opened.back().first == "ZhiFuStyleViewController"; }, 10.0));
    EXPECT_NE(opened.back().second["orderID"], number);
    EXPECT_EQ(opened.back().second["totalPrice"], "168.00");
}

// Guards going back from the payment and changing the order: the unpaid order holds the coupon
// it was made with, so the stand-in offers it no more, yet the confirmation went on showing it
// (and counting it) after another address was picked, and the order was refused with
// "该优惠券不可用". As the member does it, with the finger: the coupon, "提交订单", back from the
// payment, another address, "提交订单", "去付款".
TEST_F(MallStandinTest, BackFromThePaymentAnotherAddressIsOrderedAndPaid)
{
    orders::registerOrderScreens();
    payment::registerPaymentScreens();
    payment::registerPayRecords();
    payment::PaymentBridge::shared().reset();
    AlipayStandIn::reset();
    signIn(kMember);
    auto navigation = show(UIViewController::make<UIViewController>());
    auto screen = std::dynamic_pointer_cast<WMVerifyOrderViewController>(
        ScreenRegistry::make("WMVerifyOrderViewController", {{"goodsArr", Json::array({teaLine()})}}));
    ASSERT_TRUE(screen);
    navigation->pushViewController(screen, false);
    ASSERT_TRUE(pumpUntil([&] { return screen->SureModel != nullptr; }, 10.0));
    const auto onTop = [&] { return navigation->viewControllers().back(); };
    // The payment screen on top with its parameters in, or none.
    const auto paymentScreen = [&]() -> std::shared_ptr<ZhiFuStyleViewController> {
        std::shared_ptr<ZhiFuStyleViewController> payment;
        if (!pumpUntil(
                [&] {
                    payment = std::dynamic_pointer_cast<ZhiFuStyleViewController>(onTop());
                    return payment && payment->alipayRecord.has_value();
                },
                10.0))
            return nullptr;
        return payment;
    };
    const auto submit = [&] {
        tapView(screen->verifyView->verifyBtn);
        advance(1.5);
        return paymentScreen();
    };

    auto coupons = std::dynamic_pointer_cast<MyCouponsViewController>(tapDeductionRow(*screen, 2));
    ASSERT_TRUE(coupons);
    tapView(coupons->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    tapView(coupons->navView->rightButton);
    advance(1.0);
    ASSERT_EQ(onTop(), screen);
    EXPECT_EQ(deductionRowText(*screen, 2), "-￥20.00");
    auto payment = submit();
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->totalPrice, "148.00");
    const std::string held = payment->orderID;

    // Back on the confirmation the offer is asked again: the coupon is the unpaid order's now, so
    // the row offers the other one and counts none.
    tapView(payment->navView->leftButton);
    advance(1.0);
    ASSERT_EQ(onTop(), screen);
    EXPECT_TRUE(pumpUntil([&] { return screen->verifyView->amountLB()->text() == "合计：￥168.00"; }, 10.0));
    EXPECT_EQ(deductionRowText(*screen, 2), "暂未使用");
    EXPECT_EQ(callsNamed("get.onlineshop.ordersure").size(), 2u);
    auto addresses = std::dynamic_pointer_cast<UserAddressListVC>(
        tapConfirmationRow(*screen, WMVerifyOrderViewController::addressSection, 0));
    ASSERT_TRUE(addresses);
    ASSERT_TRUE(pumpUntil([&] { return addresses->userAddressModelArray.size() == 3; }, 10.0));
    tapView(addresses->myTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    advance(1.0);
    ASSERT_EQ(onTop(), screen);
    ASSERT_TRUE(pumpUntil([&] { return screen->SureModel->address()->addressid == 502; }, 10.0));
    EXPECT_EQ(deductionRowText(*screen, 2), "暂未使用");
    EXPECT_EQ(screen->verifyView->amountLB()->text(), "合计：￥168.00");

    payment = submit();
    ASSERT_TRUE(payment);
    EXPECT_NE(payment->orderID, held);
    EXPECT_EQ(payment->totalPrice, "168.00");
    AlipayStandIn::scriptOutcome("9000");
    tapView(payment->verifyView->verifyBtn);
    ASSERT_TRUE(
        pumpUntil([&] { return std::dynamic_pointer_cast<ZhiFuResultViewController>(onTop()) != nullptr; }, 10.0));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZhiFuResultViewController>(onTop())->paid());
    EXPECT_EQ(callsNamed("set.onlineshop.createorder").size(), 2u);
    const auto reports = callsNamed("get.onlineshop.orderpay");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["params"].value("orderid", ""), payment->orderID);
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
    auto info = ScreenRegistry::make(RQOrderInfoVC::kClassName, {{"infoArray",
                                                                  {{{"goodsid", "8807"},
                                                                    {"sid", "3107"},
                                                                    {"salePirce", "9.90"},
                                                                    {"goodsname", "招牌奶茶"},
                                                                    {"maxibuynum", "3"}}}}});
    navigation->pushViewController(info, false);
    pump();
    std::dynamic_pointer_cast<RQOrderInfoVC>(info)->submit();
    ASSERT_TRUE(pumpUntil([&] { return navigation->viewControllers().size() == 3; }, 10.0));
    auto way = std::dynamic_pointer_cast<RQOrderPayWayVC>(navigation->viewControllers().back());
    ASSERT_TRUE(way);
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
