// The coupon screens against the stand-in on loopback, over the real HTTP transport.
#include <gtest/gtest.h>

#include "api/requests/api_request_layer.hpp"
#include "app/launch/app_models.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "mall/coupons/get_coupon_view_controller.hpp"
#include "mall/coupons/vouchers.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/alerts/confirm_cards.hpp"
#include "standin/server.hpp"
#include "tests/mall/coupons/coupon_test.hpp"
#include "tests/support/standin_session.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// A parameter of a call the stand-in received, as text.
std::string param(const Json& call, const char* name)
{
    // A call recorded without "params" yields a null Json here, so the lookup is still made on a
    // value.
    return description(objectForKey(call.value("params", Json()), name));
}

class CouponsStandinTest : public StandinFixture<CouponTest> {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        api::registerRequestLayer();
        app::registerModelClasses();
    }
    template <class Screen> std::shared_ptr<Screen> pushNamed(const std::string& className)
    {
        // The screen is made by its registered name, so a missing registration or a wrong class
        // gives a null pointer here. EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a
        // function that returns a value.
        auto screen = std::dynamic_pointer_cast<Screen>(ScreenRegistry::make(className));
        EXPECT_TRUE(screen);
        // Each push builds a new stack over a plain root, so the screens of the earlier steps are
        // not below this one.
        navigation = show(UIViewController::make<UIViewController>());
        navigation->pushViewController(screen, false);
        pump();
        return screen;
    }
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(CouponsStandinTest, ACouponReceivedACodeAddedAndAConsumptionCodeChecked)
{
    signIn("10086");
    auto centre = pushNamed<GetCouponViewController>(GetCouponViewController::kClassName);
    // Replies arrive in real time, so the test pumps until the rows are in or the limit passes.
    // Row 0 must exist before it is selected below.
    ASSERT_TRUE(pumpUntil([&] { return centre->pages.coupons.size() == 10; }, 10.0));
    centre->didSelectRowAtIndexPath(*centre->BaseTableView, NSIndexPath::indexPathForRow(0, 0));
    ASSERT_TRUE(pumpUntil([&] { return shows(ReceivedCoupon::kWhere); }, 10.0));
    const auto received = standinCallsNamed(*server, "set.onlineshop.coupon");
    // A fatal check, because the next lines index the first call.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(param(received[0], "couponid"), "9101");
    EXPECT_EQ(param(received[0], "userid"), "10086");

    auto held = pushNamed<MyCouponsViewController>(MyCouponsViewController::kClassName);
    // The usable list is read once no list reply is outstanding.
    ASSERT_TRUE(pumpUntil([&] { return held->lists.pending == 0; }, 10.0));
    EXPECT_FALSE(held->lists.usable.empty());
    held->openAddDialog();
    held->filedCode->setText("WBXMAS2026");
    press(held->addView->btnSure());
    ASSERT_TRUE(pumpUntil([&] { return shows("添加成功"); }, 10.0));
    const auto added = standinCallsNamed(*server, "set.onlineshop.mycoupon");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(param(added[0], "couponcode"), "WBXMAS2026");

    // A different account takes over for the consumption code. The test types in the code alone,
    // so the "merchantid" expected below has to be found by the screen.
    signIn("50003");
    auto entry = pushNamed<RQVouchersViewController>(RQVouchersViewController::kClassName);
    entry->filedCode->setText("618821024714");
    press(entry->btnCode);
    ASSERT_TRUE(pumpUntil([&] { return shows("验证成功"); }, 10.0));
    const auto checked = standinCallsNamed(*server, "set.coupon.check");
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(param(checked[0], "sn"), "618821024714");
    EXPECT_EQ(param(checked[0], "merchantid"), "50101");
}

}  // namespace NW_UNITY_ID
}  // namespace
using namespace NW_UNITY_ID;
}  // namespace nw::test
