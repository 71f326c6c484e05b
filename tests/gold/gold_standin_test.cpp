// The gold screens against the stand-in on loopback, over the real HTTP transport: what the
// stand-in recorded of a sign-in, an undelivered personal exchange and a delivered family one.
#include <gtest/gtest.h>

#include "api/requests/api_request_layer.hpp"
#include "api/session/member_session.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "gold/mall/gold_details_view_controller.hpp"
#include "gold/mall/gold_mall_order_vc_view_controller.hpp"
#include "gold/mall/new_gold_mall_order_view_controller.hpp"
#include "gold/sign-in/rq_sign_in_view_controller.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "standin/server.hpp"
#include "tests/support/standin_session.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Fixture for the gold screens with a signed-in member of a family account. The detail and order
// screens are registered because the tests make them by name; the sign-in screen is made directly.
class GoldStandinTest : public StandinFixture<UiTest> {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        api::registerRequestLayer();
        gold::registerGoldDetailScreens();
        gold::registerGoldOrderScreens();
        // The member id is stored in the record here and again in the defaults below, and both
        // have to name the same member.
        RQUser::saveUserInfo(
            {{"userid", "10086"}, {"priceNum", "35"}, {"HomeGold", "120"}, {"isMemberOfHomeAccount", "1"}});
        NSUserDefaults::standardUserDefaults().setObject("10086", "userid");
        navigation = showNavigation();
    }
    // Presses the first button with this title and returns without pumping. What the press starts
    // ends later over HTTP, so the caller has to wait for the result itself.
    bool pressAlert(const std::string& title)
    {
        for (const auto& alert : visibleAlerts()) {
            const auto titles = alert->buttonTitles();
            for (std::size_t i = 0; i < titles.size(); ++i)
                if (titles[i] == title) {
                    alert->pressButton(i);
                    return true;
                }
        }
        return false;
    }
    std::shared_ptr<UINavigationController> navigation;
};

// Guards the sign-in's one call for the stored member.
TEST_F(GoldStandinTest, ASignInReachesTheServerOnce)
{
    auto screen = UIViewController::make<RQSignInViewController>();
    navigation->pushViewController(screen, false);
    // The calendar comes from the server, so the taps wait until it has been loaded and the screen
    // knows the state of the day.
    ASSERT_TRUE(pumpUntil([&] { return screen->calendar().has_value(); }, 10.0));
    // The second tap falls while the first sign-in is still running. The third comes after it has
    // ended, when the day is already signed. The two cases are stopped by different conditions,
    // and one call in the log means that both held.
    screen->signButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    screen->signButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(pumpUntil([&] { return !screen->signing(); }, 10.0));
    screen->signButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    const auto calls = standinCallsNamed(*server, "set.member.signrecord");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].dump().find("10086"), std::string::npos);
}

// Guards the two exchanges as the server receives them: one piece of the tapped good, and for a
// delivered good the whole address of the receiver; both end on the result page.
TEST_F(GoldStandinTest, ExchangesReachTheServerAsBooked)
{
    auto detail = ScreenRegistry::make("GoldDetailsViewController",
                                       {{"dataDic", {{"id", 48302}, {"name", "城东烘焙蛋糕兑换券"}}}, {"intShare", 1}});
    navigation->pushViewController(detail, false);
    auto page = std::dynamic_pointer_cast<GoldDetailsViewController>(detail);
    ASSERT_TRUE(page);
    // The good is loaded after the push; buying waits until it is there.
    ASSERT_TRUE(pumpUntil([&] { return !page->goods.empty(); }, 10.0));
    page->buyClicked();
    ASSERT_TRUE(pressAlert("确定"));
    ASSERT_TRUE(pumpUntil(
        [&] { return ScreenRegistry::classNameOf(navigation->topViewController()) == "ConvertViewController"; }, 10.0));
    auto personal = standinCallsNamed(*server, "set.order.create");
    ASSERT_EQ(personal.size(), 1u);
    // The product list is sent as a text with single quotes, which dump() does not escape, so it
    // can be searched for literally. The key "quetity" is spelled as the request spells it and
    // must not be corrected here alone.
    EXPECT_NE(personal[0].dump().find("[{'productid':'48302','skuid':'0','quetity':'1'}]"), std::string::npos);

    auto order = std::dynamic_pointer_cast<NewGoldMallOrderViewController>(
        ScreenRegistry::make("NewGoldMallOrderViewController",
                             {{"dataDic", {{"id", 48401}, {"sid", 50101}, {"name", "五常大米 5kg 家庭装"}}}}));
    ASSERT_TRUE(order);
    navigation->pushViewController(order, false);
    // Nothing is typed in this order: the receiver and the address checked below come from the
    // server's address record, so submitting has to wait until that record is an object.
    ASSERT_TRUE(pumpUntil([&] { return order->userAddressModel.is_object(); }, 10.0));
    order->submit();
    // Submitting only opens the pop-up; the order is sent by the confirmation. Confirming twice
    // must still book once.
    EXPECT_FALSE(order->goldAlert->hidden());
    order->confirmAlert();
    order->confirmAlert();
    // The wait ends as soon as another screen than the order is on top, whichever it is.
    ASSERT_TRUE(pumpUntil([&] { return navigation->topViewController() != order; }, 10.0));
    const auto calls = standinCallsNamed(*server, "set.order.create");
    // The log still holds the personal exchange from above, so one new order makes 2 and the
    // family one is at index 1.
    ASSERT_EQ(calls.size(), 2u);
    const std::string family = calls[1].dump();
    EXPECT_NE(family.find("浙江省杭州市西湖区文三路 148 号晚报大厦 12 楼"), std::string::npos);
    EXPECT_NE(family.find("'productid':'48401'"), std::string::npos);
    EXPECT_NE(family.find("陈雨桐"), std::string::npos);
}

// Guards the older exchange order: each empty field names itself, the pop-up shows what was
// typed, the server gets the typed receiver and one piece, and the success re-reads the gold and
// opens the result.
TEST_F(GoldStandinTest, TheOlderOrderSendsWhatWasTyped)
{
    // The good carries a "minibuynum" of 5, yet the order sent below asks for one piece: the
    // minimum does not change the quantity.
    auto order = std::dynamic_pointer_cast<GoldMallOrderVCViewController>(ScreenRegistry::make(
        "GoldMallOrderVCViewController",
        {{"dataDic", {{"id", 48401}, {"sid", 50101}, {"name", "五常大米 5kg 家庭装"}, {"minibuynum", 5}}},
         {"ISFamilyDetail", true},
         {"ISFamilyMainAcc", true}}));
    ASSERT_TRUE(order);
    navigation->pushViewController(order, false);
    pump();
    EXPECT_EQ(order->tableView->numberOfRowsInSection(2), 3);
    // Each row leaves out one field and fills the other two, so the alert can only be about the
    // empty one.
    const struct {
        const char *name, *tel, *address, *alert;
    } missing[] = {{"", "13812345678", "文三路 148 号", "请输入兑换人姓名"},
                   {"陈雨桐", "", "文三路 148 号", "请输入兑换人电话"},
                   {"陈雨桐", "13812345678", "", "请输入兑换人地址"}};
    for (const auto& c : missing) {
        SCOPED_TRACE(c.alert);
        order->nameField->setText(c.name);
        order->telField->setText(c.tel);
        order->addressField->setText(c.address);
        order->submit();
        auto alert = findAlert(c.alert);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->alertMessage(), c.alert);
        // The alert is closed before the next round, so that it does not lie over the screen. The
        // pop-up staying hidden shows that an incomplete order never reaches the confirmation.
        alert->pressButton(0);
        pump();
        EXPECT_TRUE(order->goldAlert->hidden());
    }
    // Name and phone still hold the values of the last round, so the address alone completes the
    // order. It differs from the one used in the loop, which shows that the pop-up takes the text
    // as it is now.
    order->addressField->setText("杭州市文三路 148 号");
    order->submit();
    EXPECT_FALSE(order->goldAlert->hidden());
    EXPECT_EQ(order->labAlertAddress->text(), "地址：杭州市文三路 148 号");
    // The member information may have been asked for before, so the count is taken ahead of the
    // confirmation and only a growth after it proves the re-read.
    const auto informationBefore = standinCallsNamed(*server, "get.member.information").size();
    // The second confirmation comes before the first has been answered and must add no order; the
    // count of 1 below checks it.
    order->confirmAlert();
    order->confirmAlert();
    ASSERT_TRUE(pumpUntil(
        [&] { return ScreenRegistry::classNameOf(navigation->topViewController()) == "ConvertViewController"; }, 10.0));
    const auto calls = standinCallsNamed(*server, "set.order.create");
    ASSERT_EQ(calls.size(), 1u);
    const std::string sent = calls[0].dump();
    for (const char* part : {"陈雨桐", "13812345678", "杭州市文三路 148 号", "[{'productid':'48401','skuid':'0','quetity':'1'}]"})
        EXPECT_NE(sent.find(part), std::string::npos) << part;
    // The re-read and the opening of the result page are not bound to one order, so the call gets
    // a wait of its own after the page has appeared.
    ASSERT_TRUE(pumpUntil(
        [&] { return standinCallsNamed(*server, "get.member.information").size() > informationBefore; }, 10.0));
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
