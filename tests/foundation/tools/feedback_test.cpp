#include <gtest/gtest.h>

#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/label.hpp"
#include "platform/net/reachability.hpp"
#include "tests/support/ui_test.hpp"

namespace {

using FeedbackTest = nw::test::UiTest;

TEST_F(FeedbackTest, OneButtonAlertShowsWhateverTheNetwork)
{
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
    EXPECT_TRUE(nw::visibleAlerts()[0]->buttonTitles().empty());
    advance(0.99);
    EXPECT_EQ(nw::visibleAlerts().size(), 2u);
    advance(0.02);
    EXPECT_TRUE(nw::visibleAlerts().empty());
    TQTool::dimissAlert(nullptr);

    Unit::showNetFail();
    ASSERT_TRUE(nw::findAlert("数据加载失败,请检查网络重新加载"));
    EXPECT_EQ(nw::findAlert("数据加载失败")->buttonTitles(), (std::vector<std::string>{"知道了"}));
}

TEST_F(FeedbackTest, ToastsGrowFadeAndGoAway)
{
    auto view = UIView::make<UIView>(CGRect{{0, 0}, {320, 568}});
    window->addSubview(view);
    auto first = TQTool::showMessage(view);
    advance(0.5);
    auto second = TQTool::showMessage(view, "已收藏");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text(), "网络不给力呀");
    EXPECT_EQ(second->text(), "已收藏");
    EXPECT_EQ(first->tag, TQTool::kToastTag);
    // Model values: the grown card first, then the faded one once the first step has run.
    EXPECT_EQ(second->frame(), (CGRect{{100, 259}, {120, 50}}));
    EXPECT_NEAR(second->alpha(), 0.5, 1e-9);
    EXPECT_EQ(view->subviews().size(), 2u);
    advance(0.05);
    EXPECT_EQ(first->superview(), view);
    advance(0.4);
    EXPECT_EQ(second->frame(), (CGRect{{90, 254}, {140, 60}}));
    EXPECT_NEAR(second->alpha(), 0, 1e-9);
    EXPECT_EQ(first->superview(), nullptr);
    advance(0.4);
    EXPECT_TRUE(view->subviews().empty());
}

}  // namespace
