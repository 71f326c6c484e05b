// The draws against the stand-in on loopback, over the real HTTP transport: a member opens a
// running draw from the list and shakes once; "我的奖品" shows the stand-in's prizes and a QR
// picture.
#include <gtest/gtest.h>

#include "activities/draws/qj_prize_details_view_controller.hpp"
#include "activities/draws/qj_prize_view_controller.hpp"
#include "activities/draws/qj_shake_view_controller.hpp"
#include "activities/draws/scan_view_controller.hpp"
#include "activities/draws/shake_table_view_controller.hpp"
#include "activities/draws/shake_view_controller.hpp"
#include "activities/list/rob_red_view_controller.hpp"
#include "platform/device/capture.hpp"
#include "api/requests/api_request_layer.hpp"
#include "platform/ui/touch.hpp"
#include "tests/activities/draws/draws_test.hpp"
#include "tests/support/standin_session.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class DrawsStandinTest : public StandinFixture<DrawsTest> {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        api::registerRequestLayer();
        // The stand-in's fixture member: a draw is a member's, and an id no member has is refused.
        Json member = kPhoneMember;
        member["userid"] = 10086;
        signIn(member);
    }
};

TEST_F(DrawsStandinTest, AMemberShakesOnceAndSeesThePrizeThenTheirPrizes)
{
    auto list = open(UIViewController::make<ShakeTableViewController>());
    ASSERT_TRUE(pumpUntil([&] { return !list->arrTable.empty(); }, 10.0));
    // The first draw runs: its row opens the shake screen.
    list->didSelectRowAtIndexPath(*list->myTableView, NSIndexPath::indexPathForRow(0, 0));
    pump();
    auto shake = std::dynamic_pointer_cast<QJShakeViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(shake);
    shake->viewDidAppear(false);
    shakeDevice();
    shakeDevice();
    ASSERT_TRUE(pumpUntil([&] { return !callsNamed("get.draw.lucky").empty(); }, 10.0));
    advance(4.1);
    ASSERT_TRUE(pumpUntil([&] { return !shake->lucklyView->hidden(); }, 10.0));
    EXPECT_EQ(callsNamed("get.draw.lucky").size(), 1u);
    EXPECT_EQ(shake->lucklyLevel->text(), "三等奖");
    EXPECT_EQ(shake->lucklyLevelTip->text(), "龙井茶礼盒");

    // "查看奖品": the member's prizes from the stand-in, one of them with its QR picture.
    tapView(shake->lucklyOk);
    pump();
    auto prizes = std::dynamic_pointer_cast<QJPrizeViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(prizes);
    // The win just made is listed first, as the member's own, before the fixture member's ten.
    ASSERT_TRUE(pumpUntil([&] { return prizes->prizeData.size() == 11; }, 10.0));
    EXPECT_EQ(prizes->prizeData.front()->goodsname, "龙井茶礼盒");
    auto qr = QJPrizeDetailsQrcodeViewController::initWithModel(prizes->prizeData[1]);
    open(qr);
    ASSERT_TRUE(pumpUntil([&] { return qr->qrcode->image() != nullptr; }, 10.0));
    EXPECT_EQ(qr->model->QRCodeUrl.substr(qr->model->QRCodeUrl.rfind('/') + 1), "qr-20261216001.png");
}

// A draw code (made with openssl enc -des-cbc over {"DrawId":12}) shown to the camera opens the
// draw; one shake sends one draw and shows the stand-in's prize; a grab shows the stand-in's amount.
TEST_F(DrawsStandinTest, ADrawCodeOpensTheDrawAndAGrabShowsTheAmount)
{
    nw::Camera::reset();
    auto scanner = open(UIViewController::make<ScanViewController>());
    nw::Camera::showCode("b971206e24d855933e31e7fb0f10295ba53d1fc97e90ccbe");
    std::shared_ptr<ShakeViewController> shake;
    ASSERT_TRUE(pumpUntil(
        [&] { return (shake = std::dynamic_pointer_cast<ShakeViewController>(navigation->viewControllers().back())) != nullptr; },
        10.0));
    EXPECT_EQ(shake->PrizeID, 12);
    EXPECT_EQ(shake->prizeGone, 6);
    shake->viewDidAppear(false);
    shakeDevice();
    shakeDevice();
    ASSERT_TRUE(pumpUntil([&] { return !callsNamed("get.draw.lucky").empty(); }, 10.0));
    advance(4.7);
    ASSERT_TRUE(pumpUntil([&] { return !shake->starView->hidden(); }, 10.0));
    EXPECT_EQ(callsNamed("get.draw.lucky").size(), 1u);
    EXPECT_EQ(shake->labPrizeName->text(), "龙井茶礼盒");

    auto grabbing = open(UIViewController::make<RobRedViewController>());
    grabbing->grab();
    ASSERT_TRUE(pumpUntil([&] { return grabbing->received != nullptr; }, 10.0));
    EXPECT_EQ(grabbing->received->RedLB->text(), "￥0.5");
    nw::Camera::reset();
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
