#include <gtest/gtest.h>

#include "platform/ui/alert.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/layer.hpp"
#include "tests/support/ui_test.hpp"
#include "ui-kit/alerts/alert_view.hpp"
#include "ui-kit/alerts/family_tools.hpp"
#include "ui-kit/alerts/popup_view.hpp"
#include "ui-kit/alerts/rq_alert_view.hpp"

namespace {
namespace NW_UNITY_ID {

class ToastOverlaysTest : public nw::test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        useFixedTextMetric();
    }

    bool onWindow(const std::shared_ptr<UIView>& view) const
    {
        for (const auto& subview : window->subviews())
            if (subview == view) return true;
        return false;
    }
};

TEST_F(ToastOverlaysTest, NoticeCardLaysOutPopsInAndLeavesAfterOneSecond)
{
    auto first = RQAlertView::shareView();
    auto second = RQAlertView::shareView();
    ASSERT_NE(first, second);
    EXPECT_EQ(first->frame(), window->bounds());

    first->showTitle("温馨提示", "分享成功");
    EXPECT_TRUE(onWindow(first));
    EXPECT_EQ(first->backgroundColor(), UIColor::colorWithWhite(0, 0.5));
    auto card = first->showView();
    EXPECT_EQ(card->superview(), first);
    EXPECT_EQ(first->titleLab()->text(), "温馨提示");
    EXPECT_EQ(first->titleLab()->font, UIFont::boldSystemFontOfSize(18));
    EXPECT_EQ(first->titleLab()->frame(), (CGRect{{10, 12}, {200, 20}}));
    // One 14-point line of the fixed metric: ceil(14 * 1.193) = 17, from y 42.
    EXPECT_EQ(first->detailLab()->frame(), (CGRect{{10, 42}, {200, 17}}));
    EXPECT_EQ(card->frame().size, (CGSize{220, 71}));
    EXPECT_EQ(card->center(), (CGPoint{160, 284}));

    auto popIn = std::dynamic_pointer_cast<CAKeyframeAnimation>(card->layer()->animationForKey("showAlert"));
    ASSERT_TRUE(popIn);
    EXPECT_EQ(popIn->keyPath, "transform");
    EXPECT_EQ(popIn->keyTimes, (std::vector<double>{0, 0.5, 1}));
    ASSERT_EQ(popIn->values.size(), 3u);
    EXPECT_EQ(std::get<CATransform3D>(popIn->values[0]), CATransform3DMakeScale(1.2, 1.2, 1));
    EXPECT_EQ(std::get<CATransform3D>(popIn->values[2]), CATransform3DMakeScale(1, 1, 1));
    EXPECT_DOUBLE_EQ(popIn->duration, 0.3);

    // A second notice half a second later stacks; each leaves one second after its own show.
    advance(0.5);
    // Thirty characters wrap to three lines: the card grows downwards and stays centred.
    std::string longMessage;
    for (int i = 0; i < 30; ++i) longMessage += "字";
    second->showTitle("温馨提示", longMessage);
    EXPECT_EQ(second->showView()->frame(), (CGRect{{50, 231.5}, {220, 105}}));
    EXPECT_TRUE(onWindow(first) && onWindow(second));
    advance(0.49);
    EXPECT_TRUE(onWindow(first));
    advance(0.02);
    EXPECT_FALSE(onWindow(first));
    EXPECT_EQ(card->superview(), nullptr);
    EXPECT_TRUE(onWindow(second));
    advance(0.5);
    EXPECT_FALSE(onWindow(second));
}

TEST_F(ToastOverlaysTest, SpinnerBoxSizesToItsTextAndCentresInItsParent)
{
    auto box = UIView::make<AlertView>(CGRect{{100, 264}, {0, 0}});
    EXPECT_TRUE(box->aiv->isAnimating());
    EXPECT_EQ(box->queueCount, 0);
    box->setText("正在缓冲");  // 4 x 17 = 68 wide, one line of ceil(17 * 1.193) = 21
    EXPECT_EQ(box->textLabel->frame(), (CGRect{{45, 10}, {68, 21}}));
    EXPECT_EQ(box->aiv->center(), (CGPoint{25, 21}));
    // Without a parent the box is placed as for one of width 0.
    EXPECT_EQ(box->frame(), (CGRect{{-61.5, 264}, {123, 41}}));

    box->setParentView(window);
    box->setText("正在缓冲正在缓冲");  // wraps inside the label's 100 points: 5 characters a line
    EXPECT_EQ(box->textLabel->frame(), (CGRect{{45, 10}, {85, 41}}));
    EXPECT_EQ(box->frame(), (CGRect{{90, 264}, {140, 61}}));
    box->hide();
    EXPECT_EQ(box->alpha(), 0);
    box->show();
    EXPECT_EQ(box->alpha(), 1);
}

TEST_F(ToastOverlaysTest, PopupStaysUntilTheLastOverlappingFadeEnds)
{
    EXPECT_EQ(PopupView::makeWithParentView(CGRect{{0, 400}, {0, 0}}, nullptr), nullptr);
    auto popup = PopupView::makeWithParentView(CGRect{{0, 400}, {0, 0}}, window);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->textLabel->textColor, UIColor::greenColor());

    popup->showText("已保存");
    EXPECT_TRUE(onWindow(popup));
    EXPECT_EQ(popup->textLabel->frame(), (CGRect{{5, 10}, {51, 21}}));
    EXPECT_EQ(popup->frame(), (CGRect{{129.5, 400}, {61, 41}}));
    advance(1);
    popup->setText("第二条");
    advance(1);
    popup->setText("第三条");
    EXPECT_EQ(popup->queueCount, 3);
    EXPECT_EQ(popup->textLabel->text(), "第三条");
    advance(2.5);  // the first two fades have completed
    EXPECT_TRUE(onWindow(popup));
    EXPECT_EQ(popup->queueCount, 1);
    advance(0.51);
    EXPECT_FALSE(onWindow(popup));
    EXPECT_EQ(popup->queueCount, 0);
    ASSERT_FALSE(nw::viewAnimationLog().empty());
    EXPECT_DOUBLE_EQ(nw::viewAnimationLog().back().duration, PopupView::kFadeDuration);
    EXPECT_EQ(nw::viewAnimationLog().back().options, unsigned(UIViewAnimationOptionCurveEaseIn));

    auto plain = UIView::make<PopupView>(CGRect{{0, 10}, {0, 0}});
    EXPECT_EQ(plain->textLabel->textColor, UIColor::whiteColor());
    plain->showText("无父视图");  // no parent: nothing to add it to, no crash
    EXPECT_EQ(plain->superview(), nullptr);
}

TEST_F(ToastOverlaysTest, PopupHoldsItsParentWeaklySoBothGoAway)
{
    // Guards the cycle parent -> box -> parent: a parent that holds the box as a subview is freed as
    // soon as nothing else holds it, not kept alive by its own box; the fading box goes when its fade
    // ends.
    std::weak_ptr<UIView> parentGone;
    std::weak_ptr<PopupView> popupGone;
    {
        auto parent = UIView::make<UIView>(CGRect{{0, 0}, {320, 568}});
        auto popup = PopupView::makeWithParentView(CGRect{{0, 400}, {0, 0}}, parent);
        popup->showText("已保存");
        EXPECT_EQ(popup->superview(), parent);
        parentGone = parent;
        popupGone = popup;
    }
    EXPECT_TRUE(parentGone.expired());
    advance(PopupView::kFadeDuration + 0.1);
    EXPECT_TRUE(popupGone.expired());

    auto orphan = [&] {
        auto parent = UIView::make<UIView>(CGRect{{0, 0}, {320, 568}});
        return PopupView::makeWithParentView(CGRect{{0, 400}, {0, 0}}, parent);
    }();
    orphan->showText("已保存");  // the parent is gone: placed as for width 0, added nowhere
    EXPECT_EQ(orphan->superview(), nullptr);
    EXPECT_EQ(orphan->frame(), (CGRect{{-25.5, 400}, {61, 41}}));
}

TEST_F(ToastOverlaysTest, FamilyToolsLinesAndAlerts)
{
    auto line = FamilyTools::createImgLine(CGRect{{0, 44.5}, {320, 0.5}});
    EXPECT_EQ(line->frame(), (CGRect{{0, 44.5}, {320, 0.5}}));
    EXPECT_EQ(line->backgroundColor(), UIColor::colorWithRed(0.8, 0.8, 0.8, 1));

    FamilyTools::showAlertViewWithTitle("别的标题", "库存不足");
    FamilyTools::showAlertTimer("请稍候");
    auto failed = nw::findAlert("库存不足");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->alertTitle(), "添加失败");
    EXPECT_TRUE(failed->buttonTitles().empty());
    EXPECT_EQ(nw::findAlert("请稍候")->alertTitle(), "温馨提示");
    advance(1.99);
    EXPECT_EQ(nw::visibleAlerts().size(), 2u);
    advance(0.02);
    EXPECT_TRUE(nw::visibleAlerts().empty());

    FamilyTools::dimissAlert(nullptr);
    FamilyTools::showAlert("已添加");
    ASSERT_TRUE(nw::findAlert("已添加"));
    EXPECT_EQ(nw::findAlert("已添加")->buttonTitles(), (std::vector<std::string>{"知道了"}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
