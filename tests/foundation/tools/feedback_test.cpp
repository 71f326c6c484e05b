/*
 * Checks the messages a member sees: alerts, toasts, progress HUDs and notice cards, raised
 * through the static helpers of TQTool and Unit. Each test calls a helper, then inspects what is
 * on screen through visibleAlerts, the subviews or allHUDsForView. Time moves only by advance, in
 * seconds, so closing and fading are checked on either side of their deadline without real
 * waiting. The last test also covers the rule for picture cache keys.
 */
#include <gtest/gtest.h>

#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/label.hpp"
#include "platform/net/reachability.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/progress_hud.hpp"
#include "ui-kit/alerts/rq_alert_view.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

using FeedbackTest = nw::test::UiTest;

TEST_F(FeedbackTest, OneButtonAlertShowsWhateverTheNetwork)
{
    // Set before the alert is raised, so a helper that stayed silent without a connection would
    // fail here.
    nw::NetworkMonitor::shared().simulate(nw::NetworkConditions::offline());
    TQTool::showAlert("订单提交失败");
    auto alerts = nw::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->alertTitle(), "温馨提示");
    EXPECT_EQ(alerts[0]->alertMessage(), "订单提交失败");
    EXPECT_EQ(alerts[0]->buttonTitles(), (std::vector<std::string>{"知道了"}));
    alerts[0]->pressButton(0);
    EXPECT_TRUE(nw::visibleAlerts().empty());
}

TEST_F(FeedbackTest, SelfClosingAlertsLastOneSecond)
{
    TQTool::showAlertViewWithTitle("标题", "内容");
    Unit::showAlert("已复制");
    EXPECT_EQ(nw::visibleAlerts().size(), 2u);
    EXPECT_TRUE(nw::findAlert("已复制"));
    // With no button to press, these alerts can only go away by themselves.
    EXPECT_TRUE(nw::visibleAlerts()[0]->buttonTitles().empty());
    // 0.99 and then 0.02 more make 1.01 seconds, which brackets the one-second life: both alerts
    // are still up before it and gone after it.
    advance(0.99);
    EXPECT_EQ(nw::visibleAlerts().size(), 2u);
    advance(0.02);
    EXPECT_TRUE(nw::visibleAlerts().empty());
    // A null alert is accepted and ignored.
    TQTool::dimissAlert(nullptr);

    Unit::showNetFail();
    ASSERT_TRUE(nw::findAlert("数据加载失败,请检查网络重新加载"));
    // Part of the message is enough for findAlert. Unlike the self-closing alerts above, this one
    // has a button.
    EXPECT_EQ(nw::findAlert("数据加载失败")->buttonTitles(), (std::vector<std::string>{"知道了"}));
}

TEST_F(FeedbackTest, ToastsGrowFadeAndGoAway)
{
    auto view = UIView::make<UIView>(CGRect{{0, 0}, {320, 568}});
    window->addSubview(view);
    auto first = TQTool::showMessage(view);
    // The toasts start half a second apart, so each later check sees them at different stages:
    // when the second is new, the first is 0.5 seconds old.
    advance(0.5);
    auto second = TQTool::showMessage(view, "已收藏");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text(), "网络不给力呀");
    EXPECT_EQ(second->text(), "已收藏");
    EXPECT_EQ(first->tag, TQTool::kToastTag);
    // Model values: the grown card first, then the faded one once the first step has run.
    EXPECT_EQ(second->frame(), (CGRect{{100, 259}, {120, 50}}));
    EXPECT_NEAR(second->alpha(), 0.5, 1e-9);
    // A new toast is added beside the one still showing and does not replace it.
    EXPECT_EQ(view->subviews().size(), 2u);
    advance(0.05);
    EXPECT_EQ(first->superview(), view);
    // The first toast is now 0.95 seconds old and gone, though it was still there at 0.55. The
    // second, at 0.45, has grown from 120 x 50 to 140 x 60 about the same centre: 100 + 60 and 90
    // + 70 both give 160.
    advance(0.4);
    EXPECT_EQ(second->frame(), (CGRect{{90, 254}, {140, 60}}));
    EXPECT_NEAR(second->alpha(), 0, 1e-9);
    EXPECT_EQ(first->superview(), nullptr);
    advance(0.4);
    EXPECT_TRUE(view->subviews().empty());
}

TEST_F(FeedbackTest, HudPairsStackPerViewAndTheCoverTurnsWhite)
{
    auto view = UIView::make<UIView>(CGRect{{0, 64}, {320, 504}});
    window->addSubview(view);
    TQTool::hideHud(view, true);  // no HUD yet: nothing happens
    TQTool::hideHud(nullptr, true);

    // Each showHud adds a HUD of its own, even on a view that already has one.
    TQTool::showHud(view, "加载中", true);
    TQTool::showHud(view, "正在提交数据", false);
    auto huds = nw::ProgressHud::allHUDsForView(view);
    ASSERT_EQ(huds.size(), 2u);
    EXPECT_EQ(huds[0]->labelText(), "加载中");
    EXPECT_EQ(huds[1]->labelText(), "正在提交数据");
    EXPECT_FALSE(huds[1]->dimBackground);
    EXPECT_TRUE(huds[1]->userInteractionEnabled);
    // One hide takes away one HUD, the newest, and leaves the older in place. Every showHud
    // therefore needs its own hideHud, or a HUD stays on the view.
    TQTool::hideHud(view, false);
    advance(nw::ProgressHud::kFadeDuration);
    ASSERT_EQ(nw::ProgressHud::allHUDsForView(view).size(), 1u);
    EXPECT_EQ(nw::ProgressHud::HUDForView(view), huds[0]);
    TQTool::hideHud(view, true);
    advance(nw::ProgressHud::kFadeDuration);
    EXPECT_TRUE(nw::ProgressHud::allHUDsForView(view).empty());

    auto cover = UIView::make<UIView>(CGRect{{0, 64}, {320, 504}});
    window->addSubview(cover);
    TQTool::showHudView(cover, "加载中", true);
    auto hud = nw::ProgressHud::HUDForView(cover);
    ASSERT_TRUE(hud);
    EXPECT_FALSE(hud->userInteractionEnabled);
    EXPECT_EQ(hud->backgroundColor(), UIColor::whiteColor());
    EXPECT_EQ(hud->labelText(), "加载中");
    TQTool::hideHudView(cover, true);
    // Here the covered view itself is hidden but stays in the window, so it must be unhidden
    // before it can be seen again.
    advance(nw::ProgressHud::kFadeDuration);
    EXPECT_TRUE(cover->hidden());
    EXPECT_EQ(cover->superview(), window);
    EXPECT_TRUE(nw::ProgressHud::allHUDsForView(cover).empty());
}

TEST_F(FeedbackTest, NoticeCardAndCacheKeyRule)
{
    TQTool::show("已收藏");
    TQTool::showTitle("提醒", "已取消");
    std::vector<std::shared_ptr<RQAlertView>> notices;
    // Notices are picked out of the window's subviews by type. Subviews are kept in the order they
    // were added, so the first entry belongs to the first call.
    for (const auto& subview : window->subviews())
        if (auto notice = std::dynamic_pointer_cast<RQAlertView>(subview)) notices.push_back(notice);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0]->titleLab()->text(), "温馨提示");
    EXPECT_EQ(notices[0]->detailLab()->text(), "已收藏");
    EXPECT_EQ(notices[1]->titleLab()->text(), "提醒");
    advance(1.01);
    EXPECT_TRUE(window->subviews().empty());

    EXPECT_EQ(TQTool::getImageWithUrl("http://img.example.cn/a.jpg?x=1"), nullptr);
    // The key drops everything from the question mark on, so the same picture asked for in two
    // sizes shares one cache entry.
    EXPECT_EQ(nw::WebImageManager::shared().cacheKeyForURL("http://img.example.cn/pic/a.jpg?w=100&h=80"),
              "http://img.example.cn/pic/a.jpg");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
