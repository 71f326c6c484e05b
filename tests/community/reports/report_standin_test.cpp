#include <gtest/gtest.h>

#include "community/reports/compose/report_news_baoliao_vc.hpp"
#include "community/reports/detail/hh_report_comment_detail.hpp"
#include "community/reports/detail/hh_report_detail_vc.hpp"
#include "community/reports/list/rq_rebellion_view_controller.hpp"
#include "community/reports/report_screens.hpp"
#include "community/reports/tips/qj_reporter_award_for_me_view_controller.hpp"
#include "community/reports/tips/qj_reporter_award_result_view_controller.hpp"
#include "community/reports/tips/qj_reporter_award_view_controller.hpp"
#include "platform/vendor/alipay.hpp"
#include "platform/vendor/wechat.hpp"
#include "mall/orders/payment/wx_api_manager.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "standin/server.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/reports/report_screen_test.hpp"
#include "tests/support/standin_session.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class ReportStandinTest : public StandinFixture<ReportScreenTest> {};

TEST_F(ReportStandinTest, TheListAReportItsFollowUpsAndItsCommentsComeFromTheStandin)
{
    // Guards the report road end to end: the notice and ten reports, a short second page, the
    // first report's three follow-ups and its comments as the stand-in answers them.
    auto list = std::dynamic_pointer_cast<RQRebellionViewController>(ScreenRegistry::make("RQRebellionViewController"));
    navigation->pushViewController(list, false);
    list->view();
    auto table = list->rebellionTabView;
    ASSERT_TRUE(pumpUntil([&] {
        return list->numberOfRowsInSection(*table, 0) == 1 && list->numberOfRowsInSection(*table, 1) == 10;
    }, 10.0));
    EXPECT_EQ(list->sourceArray()[0]->title, "东街菜市场门口路灯连续三天不亮");
    table->setPullTableIsLoadingMore(true);
    list->pullTableViewDidTriggerLoadMore(*table);
    advance(1.0);
    ASSERT_TRUE(pumpUntil([&] { return list->numberOfRowsInSection(*table, 1) == 13; }, 10.0));

    list->didSelectRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 1));
    auto detail = std::dynamic_pointer_cast<HHReportDetailVC>(navigation->topViewController());
    ASSERT_TRUE(detail);
    detail->view();
    ASSERT_TRUE(pumpUntil([&] { return detail->sourcrListArray.size() == 3 && detail->dataDic.is_object(); }, 10.0));
    EXPECT_EQ(detail->myTableView->frame().size.height, 390);
    EXPECT_EQ(detail->sourcrListArray[0]->fellowusername, "东城区市政管理所");
    EXPECT_EQ(detail->resourceLabel->text(), "网友报料     " + list->sourceArray()[0]->addtime);
    EXPECT_EQ(detail->imgArr.size(), 2u);

    detail->showComment();
    auto comments = std::dynamic_pointer_cast<HHReportCommentDetail>(navigation->topViewController());
    ASSERT_TRUE(comments);
    comments->view();
    ASSERT_TRUE(pumpUntil([&] {
        advance(0.1);
        return !comments->commentModelArray.empty();
    }, 10.0));
    EXPECT_EQ(comments->reportId(), "601");
    EXPECT_FALSE(comments->commentModelArray[0]->wxDeatilCommentDataModel()->username.empty());
}

TEST_F(ReportStandinTest, AReportWithTwoPhotosReachesTheStandinAsTwoUploadsAndTheReport)
{
    // Guards the composer's road: each photo is its own signed upload, then the report names both
    // paths, and the stand-in's acceptance is told to the member.
    NSUserDefaults::standardUserDefaults().setObject(true, "isLogin");
    NSUserDefaults::standardUserDefaults().setObject("10086", "userid");
    auto composer = std::dynamic_pointer_cast<ReportNewsBaoLiaoVC>(
        ScreenRegistry::make("ReportNewsBaoLiaoVC", {{"sourceType", "7"}, {"titleString", "报料"}}));
    navigation->pushViewController(composer, false);
    composer->view();
    composer->agreeProtocolButton->setSelected(true);
    composer->phoneFidld->setText("13812345678");
    composer->QQField->setText("王女士");
    composer->titleField->setText("公园北门垃圾桶满了没人清");
    composer->contentTextView->setText("三个垃圾桶从周末起就满了。");
    for (int i = 0; i < 2; ++i) composer->addPickedImage(UIImage::imageWithCGImage(CGImage::create(40 + i, 30), 1));
    server->clearCalls();
    composer->commitInformation();
    ASSERT_TRUE(pumpUntil([] { return static_cast<bool>(findAlert("提交成功，请等待审核")); }, 10.0));

    std::vector<std::string> names;
    Json report;
    for (const auto& call : server->calls()) {
        EXPECT_TRUE(call.value("accepted", false));
        names.push_back(call.value("Method", ""));
        if (names.back() == "set.picture.add") {
            const std::string picture = call["params"].value("picturename", "");
            EXPECT_EQ(picture.substr(picture.size() - 7), names.size() == 1 ? ":00.png" : ":01.png");
        }
        if (names.back() == "set.source.add") report = call["params"];
    }
    EXPECT_EQ(names, (std::vector<std::string>{"set.picture.add", "set.picture.add", "set.source.add"}));
    // Each photo is kept under an address of its own.
    const auto kept = keptPictures(*server, report.value("images", ""));
    ASSERT_EQ(kept.size(), 2u) << report["images"];
    EXPECT_NE(kept[0], kept[1]);
    EXPECT_EQ(report["images"], kept[0] + "," + kept[1]);
    for (const auto& picture : kept) EXPECT_TRUE(picture.ends_with(".jpg")) << picture;
    EXPECT_EQ(report["title"], "公园北门垃圾桶满了没人清");
    EXPECT_EQ(report["userid"], "10086");
}

TEST_F(ReportStandinTest, TipsArePaidThroughBothKitsAndListedFromTheStandin)
{
    // Guards the tip road end to end: the stand-in's Alipay order signed and paid through the
    // scripted kit, a WeChat order paid through its scripted response, and the member's tips.
    reports::registerTipRecords();
    auto tipScreen = [&] { return pushTipScreen(); };
    auto result = [&] {
        return std::dynamic_pointer_cast<QJReporterAwardResultViewController>(navigation->topViewController());
    };

    AlipayStandIn::scriptOutcome(kAlipayPaid);
    auto screen = tipScreen();
    screen->price.lock()->itemTap(screen->price.lock()->items[2]);
    screen->btnPay();
    ASSERT_TRUE(pumpUntil([&] { return result() != nullptr; }, 10.0));
    EXPECT_EQ(result()->tipText->text(), "赞赏成功");
    EXPECT_EQ(result()->awardPrice->attributedText()->string(), "￥8");
    ASSERT_EQ(AlipayStandIn::requests().size(), 1u);
    EXPECT_NE(AlipayStandIn::requests()[0].orderString.find("&sign_type=\"RSA\""), std::string::npos);

    navigation->popToRootViewControllerAnimated(false);
    screen = tipScreen();
    screen->payment.lock()->itemTap(screen->payment.lock()->rows[1]);
    screen->btnPay();
    ASSERT_TRUE(pumpUntil([&] { return !WeChatStandIn::sent().empty(); }, 10.0));
    EXPECT_EQ(WeChatStandIn::sent()[0].pay.prepayId, "wx15120000000000000000000000000001");
    // WeChat's answer, as the app's address handler hands it over.
    PayResp cancelled;
    cancelled.errCode = WXErrCodeUserCancel;
    WXApiManager::sharedManager()->onResp(cancelled);
    ASSERT_TRUE(pumpUntil([&] { return result() != nullptr; }, 10.0));
    EXPECT_EQ(result()->tipText->text(), "赞赏失败");

    navigation->popToRootViewControllerAnimated(false);
    auto list = UIViewController::make<QJReporterAwardForMeViewController>();
    navigation->pushViewController(list, false);
    list->view();
    ASSERT_TRUE(pumpUntil([&] { return list->data.size() == 4; }, 10.0));
    EXPECT_EQ(list->data[0]->reportername, "赵一鸣");
    EXPECT_EQ(list->data[0]->rewardCents(), 880);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
