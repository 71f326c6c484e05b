// One order's freight against the stand-in: the goods page, the confirmation (its freight row and
// the total due), the payment page and the order's detail all say the same.
#include <gtest/gtest.h>

#include "api/requests/api_request_layer.hpp"
#include "app/launch/app_models.hpp"
#include "mall/catalogue/detail/rq_w_mall_details_vc.hpp"
#include "mall/orders/mall/order_cells.hpp"
#include "mall/orders/mall/wm_my_order_details_view_controller.hpp"
#include "mall/orders/mall/wm_my_order_view_controller.hpp"
#include "mall/orders/mall/wm_verify_order_view_controller.hpp"
#include "mall/orders/payment/zhi_fu_style_view_controller.hpp"
#include "platform/ui/touch.hpp"
#include "tests/mall/mall_test.hpp"
#include "tests/support/standin_session.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class FreightAgreementTest : public StandinFixture<MallTest> {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        api::registerRequestLayer();
        app::registerModelClasses();
        orders::registerOrderScreens();
        orders::registerMallOrderScreens();
        payment::registerPaymentScreens();
        signIn("10086");  // the stand-in's fixture member: it answers for no made-up id
    }

    static void tapOn(const std::shared_ptr<UIView>& view)
    {
        const CGRect frame = view->convertRectToView(view->bounds(), nullptr);
        tapAt(CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame)));
    }
};

// Guards an order whose freight said three things: "包邮" on the goods page, "￥10" on the
// confirmation but left out of its total, "+￥0.00" on the detail. Goods that ship free pay none
// anywhere; goods that do not pay the confirmation's freight on every page, and in the amount paid.
TEST_F(FreightAgreementTest, OneOrdersFreightAgreesFromTheGoodsPageToTheDetail)
{
    const struct {
        std::int64_t goodsid;
        const char* pvids;
        const char* price;
        const char* goodsPage;
        const char* freight;
        const char* due;
        const char* detailFreight;
    } cases[] = {
        {101, "12-40", "168.00", "运费：包邮", "￥0", "168.00", "+￥0.00"},
        {102, "7", "59.90", "运费：暂不支持包邮", "￥10", "69.90", "+￥10.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goodsid);
        auto goodsPage = UIViewController::make<RQWMallDetailsVC>();
        goodsPage->setGoodId(c.goodsid);
        show(goodsPage);
        ASSERT_TRUE(pumpUntil([&] { return goodsPage->model != nullptr; }, 10.0));
        EXPECT_EQ(goodsPage->labFreight->text(), c.goodsPage);

        const Json goods = {{"goodsid", c.goodsid}, {"pvids", c.pvids},      {"quantity", 1},
                            {"buyprice", c.price},  {"totalprice", c.price}, {"goodsname", goodsPage->model->name},
                            {"attrname", ""}};
        auto navigation = show(UIViewController::make<UIViewController>());
        auto confirmation = std::dynamic_pointer_cast<WMVerifyOrderViewController>(
            ScreenRegistry::make("WMVerifyOrderViewController", {{"goodsArr", Json::array({goods})}}));
        ASSERT_TRUE(confirmation);
        navigation->pushViewController(confirmation, false);
        ASSERT_TRUE(pumpUntil([&] { return confirmation->SureModel != nullptr; }, 10.0));
        pump();
        auto freightRow = std::dynamic_pointer_cast<freightCell>(confirmation->cellForRowAtIndexPath(
            *confirmation->tableView, NSIndexPath::indexPathForRow(0, WMVerifyOrderViewController::offerSection)));
        ASSERT_TRUE(freightRow);
        EXPECT_EQ(freightRow->labFreght->text(), c.freight);
        EXPECT_EQ(confirmation->verifyView->amountLB()->text(), std::string("合计：￥") + c.due);

        // "提交订单": the stand-in prices the order and the payment page asks for that amount.
        tapOn(confirmation->verifyView->verifyBtn);
        pump();
        advance(1.5);  // the order's one-second notice
        ASSERT_TRUE(pumpUntil(
            [&] {
                return std::dynamic_pointer_cast<ZhiFuStyleViewController>(navigation->topViewController()) != nullptr;
            },
            10.0));
        auto payment = std::dynamic_pointer_cast<ZhiFuStyleViewController>(navigation->topViewController());
        pump();
        EXPECT_EQ(payment->verifyView->amountLB()->text(), std::string("合计：￥") + c.due);
        const std::string number = confirmation->orderID;
        ASSERT_FALSE(number.empty());

        auto detail = std::dynamic_pointer_cast<WMMyOrderDetailsViewController>(
            ScreenRegistry::make(WMMyOrderDetailsViewController::kClassName, {{"orderID", number}, {"statusid", 0}}));
        ASSERT_TRUE(detail);
        navigation->pushViewController(detail, false);
        ASSERT_TRUE(pumpUntil([&] { return detail->deModel.has_value(); }, 10.0));
        const auto amount = [&](long row) {
            auto cell = std::dynamic_pointer_cast<RQOrderPriceCell>(detail->cellForRowAtIndexPath(
                *detail->tableViewDefault, NSIndexPath::indexPathForRow(row, WMMyOrderDetailsViewController::amounts)));
            return cell ? cell->labPrice->text() : std::string();
        };
        EXPECT_EQ(amount(1), c.detailFreight);
        EXPECT_EQ(amount(5), std::string("￥") + c.due);
    }
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
