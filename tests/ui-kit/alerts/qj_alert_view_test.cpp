/*
 * Takes the alert through its life: built from optional parts, laid out, shown, answered or left
 * to time out, and hidden. Layout tests call layoutSubviews by hand and read frames without
 * showing anything. Timing tests call show, move the clock with advance and compare the durations
 * in the view animation log. Expected numbers are for the 320 x 568 window, where the panel is 270
 * wide, and text heights are measured with QJTool instead of being written down. The shape tests
 * look at the path elements of the drawn marks.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/tools/qj_tool.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"
#include "ui-kit/alerts/qj_alert_view.hpp"

namespace {
namespace NW_UNITY_ID {

using QJAlertViewTest = nw::test::UiTest;
using std::nullopt;

// Compares number by number with the few-ulp tolerance of EXPECT_DOUBLE_EQ, so that sums such as
// 82 + h may round differently from the layout's own; a failure also names the coordinate that is
// off.
void expectRect(CGRect actual, CGRect expected)
{
    EXPECT_DOUBLE_EQ(actual.origin.x, expected.origin.x);
    EXPECT_DOUBLE_EQ(actual.origin.y, expected.origin.y);
    EXPECT_DOUBLE_EQ(actual.size.width, expected.size.width);
    EXPECT_DOUBLE_EQ(actual.size.height, expected.size.height);
}

void expectPoint(CGPoint actual, CGPoint expected)
{
    EXPECT_DOUBLE_EQ(actual.x, expected.x);
    EXPECT_DOUBLE_EQ(actual.y, expected.y);
}

// Gives the durations in log order. The log runs on until resetViewAnimations, so a test that
// compares the whole list has to empty it first.
std::vector<double> animationDurations()
{
    std::vector<double> out;
    for (const auto& record : nw::viewAnimationLog()) out.push_back(record.duration);
    return out;
}

// The set-up the feature screens give a two-button alert, on the default 320 x 568 screen:
// inset 25, margins 20, panel width 270, gap 20.
TEST_F(QJAlertViewTest, TwoButtonLayoutStacksTheElementsAndCentresThePanel)
{
    auto alert = QJAlertView::initWithIcon(nullopt, "温馨提示", "确定删除这条帖子吗？", "取消", "确定", {});
    alert->buttonSeparator = true;
    alert->layoutSubviews();

    // The message is 190 wide: the 270 panel less 20 twice for the margins and 20 twice more for
    // the message itself. Measuring with the same width and font keeps the test independent of the
    // font's metrics.
    const double h = QJTool::sizeWithText("确定删除这条帖子吗？", {190, 200}, UIFont::systemFontOfSize(15)).height;
    expectRect(alert->lblTitle()->frame(), {{20, 10}, {230, 21}});
    expectRect(alert->lblMessage()->frame(), {{40, 51}, {190, h}});
    // The offsets add up from the top: the title ends at 31, 20 more gives the message at 51, and
    // 20 below its end gives the line at 71 + h. The line is 1 high and the buttons start 10 under
    // it, at 82 + h.
    expectRect(alert->lineView()->frame(), {{0, 71 + h}, {270, 1}});
    // Two buttons share the 230 points between the margins less the 15 inset: (230 - 15) / 2 =
    // 107.5, so the second starts at 20 + 107.5 + 15 = 142.5.
    expectRect(alert->btnCancel()->frame(), {{20, 82 + h}, {107.5, 30}});
    expectRect(alert->btnConfirm()->frame(), {{142.5, 82 + h}, {107.5, 30}});
    expectRect(alert->separatorView()->frame(), {{135, 72 + h}, {1, 50}});
    const double H = 122 + h;
    expectRect(alert->pack()->frame(), {{25, (568 - H) / 2}, {270, H}});
    EXPECT_DOUBLE_EQ(alert->insetForLeftAndRight, 25);
    EXPECT_DOUBLE_EQ(alert->buttonInset, 15);

    // A second layout of the same alert has to take the separator out again, not just skip making
    // it.
    alert->buttonSeparator = false;
    alert->layoutSubviews();
    EXPECT_FALSE(alert->separatorView()->superview());
}

TEST_F(QJAlertViewTest, MarginJustApplyMessageMovesTheVerticalMarginToMessageAndLine)
{
    auto alert = QJAlertView::initWithIcon(nullopt, nullopt, "消息", "知道了", nullopt, {});
    alert->marginForTopAndBottom = 30;
    alert->marginJustApplyMessage = true;
    alert->layoutSubviews();
    const double h = QJTool::sizeWithText("消息", {190, 200}, UIFont::systemFontOfSize(15)).height;
    // The 30 applies above the message and between it and the line, hence 30 and 30 + h + 30. The
    // button keeps its 10 points from the line and from the panel's end: 60 + h + 1 + 10 = 71 + h,
    // and 71 + h + 30 + 10 = 111 + h.
    expectRect(alert->lblMessage()->frame(), {{40, 30}, {190, h}});
    expectRect(alert->lineView()->frame(), {{0, 60 + h}, {270, 1}});
    expectRect(alert->btnCancel()->frame(), {{40, 71 + h}, {190, 30}});
    EXPECT_DOUBLE_EQ(alert->pack()->frame().size.height, 111 + h);
}

TEST_F(QJAlertViewTest, IconSizeOutsideItsRangeBecomesTheDefault)
{
    struct Case {
        double given, shown;
    };
    // Both ends, 30 and 100, are within the range; 29, 101 and 0 fall outside and turn into 65.
    // The layout writes the corrected size back into iconSize, and the picture is centred with it:
    // (270 - 65) / 2 = 102.5.
    for (Case c : {Case{29, 65}, Case{101, 65}, Case{0, 65}, Case{30, 30}, Case{100, 100}}) {
        auto alert = QJAlertView::initWithIcon("", "标题");
        alert->iconSize = c.given;
        alert->layoutSubviews();
        EXPECT_DOUBLE_EQ(alert->iconSize, c.shown) << c.given;
        expectRect(alert->imgView()->frame(), {{(270 - c.shown) / 2, 41}, {c.shown, c.shown}});
    }
}

TEST_F(QJAlertViewTest, EdgeRulesOfTheLayout)
{
    auto empty = QJAlertView::initWithIcon(nullopt, nullopt);
    empty->layoutSubviews();
    // With neither icon, title, message nor buttons the panel still gets a label of its own, so it
    // does not collapse to nothing.
    ASSERT_TRUE(empty->placeholderLabel());
    EXPECT_EQ(empty->placeholderLabel()->text(), "你在逗我么？");
    expectRect(empty->pack()->frame(), {{25, (568 - 41) / 2.0}, {270, 41}});

    auto wide = QJAlertView::initWithIcon(nullopt, nullopt, nullopt, "a", "b", {});
    wide->buttonInset = 100;
    wide->layoutSubviews();
    // An inset of 100 is cut to 67.5, a quarter of the 270 panel, and the cut value is stored in
    // the field as well as used for the gap.
    EXPECT_DOUBLE_EQ(wide->buttonInset, 67.5);
    EXPECT_DOUBLE_EQ(wide->btnConfirm()->frame().origin.x - CGRectGetMaxX(wide->btnCancel()->frame()), 67.5);

    auto messageOnly = QJAlertView::initWithIcon(nullopt, nullopt, "短");
    messageOnly->adjustAutoHeight = true;
    messageOnly->layoutSubviews();
    // The height of 95 is for a message standing alone; the same short text under a title stays
    // lower.
    EXPECT_DOUBLE_EQ(messageOnly->lblMessage()->frame().size.height, 95);
    auto titled = QJAlertView::initWithIcon(nullopt, "题", "短");
    titled->adjustAutoHeight = true;
    titled->layoutSubviews();
    EXPECT_LT(titled->lblMessage()->frame().size.height, 95);

    auto hiddenTitle = QJAlertView::initWithIcon(nullopt, "题", "短");
    hiddenTitle->titlePosition = 2;
    hiddenTitle->setTitleColor(UIColor::redColor());
    hiddenTitle->layoutSubviews();
    // The label exists here but is given an empty frame, unlike the alert without a title below,
    // which has no label at all.
    expectRect(hiddenTitle->lblTitle()->frame(), CGRectZero);
    auto noTitle = QJAlertView::initWithIcon(nullopt, nullopt, "短");
    noTitle->setTitleColor(UIColor::redColor());  // nothing to colour, nothing happens
    EXPECT_FALSE(noTitle->lblTitle());
}

// Each show animation runs its steps in order and ends once: a hide delay set on the alert hides
// it exactly once, 0.5 s after the delay.
TEST_F(QJAlertViewTest, ShowAnimationsEndOnceAndTheDelayedHideRemovesTheAlert)
{
    struct Case {
        long type;
        std::vector<double> showSteps;  // after the cover's 0.25 s fade
        double showLength;
    };
    // The lengths are the sums of the steps, as in type 3: 0 + 0.25 + 0.1 + 0.1 = 0.45. The step
    // of zero length is listed because it leaves a record too. Type 9 behaves like type 0.
    const Case cases[] = {
        {0, {0.25}, 0.25},           {1, {0.3}, 0.3},           {2, {0.1, 0.1}, 0.2},
        {3, {0, 0.25, 0.1, 0.1}, 0.45}, {4, {0.8}, 0.8},           {5, {0.8}, 0.8},
        {9, {0.25}, 0.25},
    };
    for (const auto& c : cases) {
        nw::resetViewAnimations();
        auto alert = QJAlertView::initWithIcon(nullopt, "标题", "消息");
        alert->animateType = c.type;
        alert->hideDelayInSeconds = 1.0;
        alert->show();
        EXPECT_EQ(alert->superview(), window);
        EXPECT_DOUBLE_EQ(alert->cover()->alpha(), 0.3);
        // The delay starts when the show animation has ended, and the hide then takes 0.5 s. For
        // type 3 the alert must still be there at 0.45 + 1.0 + 0.49 = 1.94 s and gone at 1.96 s.
        advance(c.showLength + 1.0 + 0.49);
        EXPECT_EQ(alert->superview(), window) << c.type;
        advance(0.02);
        EXPECT_FALSE(alert->superview()) << c.type;
        // Leaves time for a second hide to start, which would add a record and break the
        // comparison below.
        advance(5);

        // The cover's fade comes first and the hide last, so type 2 must log 0.25, 0.1, 0.1, 0.5.
        std::vector<double> expected{0.25};
        expected.insert(expected.end(), c.showSteps.begin(), c.showSteps.end());
        expected.push_back(0.5);
        EXPECT_EQ(animationDurations(), expected) << c.type;
        EXPECT_DOUBLE_EQ(alert->pack()->alpha(), 0) << c.type;
        // Types 1 to 5 end with the panel shrunk to 0.8; types 0 and 9 are left out of this check.
        if (c.type != 0 && c.type != 9) {
            EXPECT_EQ(alert->pack()->layer()->transform(), CATransform3DMakeScale(0.8, 0.8, 0)) << c.type;
        }
    }
}

TEST_F(QJAlertViewTest, SpringShowsMoveThePanelFromOutsideToTheCentre)
{
    auto drop = QJAlertView::initWithIcon(nullopt, "标题");
    drop->animateType = 4;
    drop->show();
    // Read with no time passed: the layer's position is already the centre of the 320 x 568
    // screen, and the movement shows in the log alone. The last record is the panel's spring,
    // after the cover's fade.
    EXPECT_EQ(drop->pack()->layer()->position(), (CGPoint{160, 284}));
    const auto& record = nw::viewAnimationLog().back();
    EXPECT_TRUE(record.spring);
    EXPECT_DOUBLE_EQ(record.duration, 0.8);
}

TEST_F(QJAlertViewTest, CoverTapHidesOnlyWithoutADelay)
{
    int results = 0;
    auto alert = QJAlertView::initWithIcon(nullopt, "标题", "消息", "取消", "确定", [&](long) { ++results; });
    alert->show();
    advance(1);
    // This point lies on the cover, well above the centred panel. The alert closes without
    // reporting a button, so the block's count stays 0.
    nw::tapAt({160, 20});
    advance(0.6);
    EXPECT_FALSE(alert->superview());
    EXPECT_EQ(results, 0);

    auto timed = QJAlertView::initWithIcon(nullopt, "标题", "消息");
    timed->hideDelayInSeconds = 3;
    timed->show();
    advance(1);
    nw::tapAt({160, 20});
    advance(1);
    // Two seconds in, the tap has had time to hide the alert had it counted; the 3 s delay removes
    // it later instead.
    EXPECT_EQ(timed->superview(), window);
    advance(3);
    EXPECT_FALSE(timed->superview());
}

// A delegate with a fixed answer. It records an index when it answers true, so got stays empty for
// a delegate that declines, even though it was asked.
class Listener : public QJAlertViewDelegate {
public:
    explicit Listener(bool answers) : answers_(answers) {}
    bool didClickedWithIndex(QJAlertView&, long index) override
    {
        if (answers_) got.push_back(index);
        return answers_;
    }
    std::vector<long> got;

private:
    bool answers_;
};

TEST_F(QJAlertViewTest, ButtonsReportTheirIndexToTheDelegateOrElseTheBlock)
{
    struct Case {
        std::optional<bool> delegateAnswers;  // none: no delegate
        bool tapConfirm;
        std::vector<long> toDelegate, toBlock;
    };
    // Cancel reports 0 and confirm 1. A delegate that answers true keeps the index from the block;
    // with false, or with no delegate, the block gets it.
    const Case cases[] = {
        {nullopt, false, {}, {0}},
        {nullopt, true, {}, {1}},
        {true, true, {1}, {}},
        {false, true, {}, {1}},
    };
    for (const auto& c : cases) {
        std::vector<long> toBlock;
        auto alert = QJAlertView::initWithIcon(nullopt, "标题", "消息", "取消", "确定",
                                               [&](long index) { toBlock.push_back(index); });
        std::shared_ptr<Listener> listener;
        if (c.delegateAnswers) {
            listener = std::make_shared<Listener>(*c.delegateAnswers);
            alert->delegate = listener;
        }
        alert->show();
        advance(1);
        nw::tapView(c.tapConfirm ? alert->btnConfirm() : alert->btnCancel());
        // Checked before the clock moves: the report comes with the tap, not after the hide
        // animation.
        EXPECT_EQ(toBlock, c.toBlock);
        if (listener) {
            EXPECT_EQ(listener->got, c.toDelegate);
        }
        advance(0.6);
        EXPECT_FALSE(alert->superview());
    }
}

TEST_F(QJAlertViewTest, StatusSelectsTheMarkAndItsColour)
{
    struct Case {
        long status;
        UIColor colour;
        std::size_t elements;
    };
    // circle (its start and arc) + tick; triangle (4) + bar + dot; circle + two strokes
    const Case cases[] = {
        {0, UIColor::greenColor(), 5},  {1, UIColor::orangeColor(), 8}, {2, UIColor::redColor(), 6},
        {3, UIColor::redColor(), 6},    {-1, UIColor::redColor(), 6},
    };
    for (const auto& c : cases) {
        auto alert = QJAlertView::initWithIcon("", nullopt);
        alert->status = c.status;
        alert->layoutSubviews();
        alert->initLayer();
        auto mark = alert->shapeLayer();
        ASSERT_TRUE(mark);
        EXPECT_EQ(*mark->strokeColor, c.colour) << c.status;
        EXPECT_EQ(*mark->fillColor, UIColor::clearColor());
        EXPECT_DOUBLE_EQ(mark->lineWidth, 3);
        EXPECT_EQ(mark->lineCap, "butt");
        EXPECT_EQ(mark->path.elements().size(), c.elements) << c.status;
    }
    auto alert = QJAlertView::initWithIcon("", nullopt);
    alert->status = 1;
    alert->layoutSubviews();
    alert->initLayer();
    // Drawing fills in the default colour of the mark in use and leaves the field of the other
    // mark unset.
    EXPECT_EQ(alert->iconWarningColor, UIColor::orangeColor());
    EXPECT_FALSE(alert->iconSuccessColor);
}

// Circle radius follows the height, the tick and cross follow the width.
TEST_F(QJAlertViewTest, MarksOfANonSquareView)
{
    auto alert = QJAlertView::initWithIcon("", nullopt);
    // Twice as wide as high, so that a measure taken from the wrong side shows; in a square both
    // would agree.
    auto view = UIView::make(CGRect{{0, 0}, {100, 50}});
    auto success = alert->successShapeLayerWithView(view)->path.elements();
    ASSERT_EQ(success.size(), 5u);
    EXPECT_EQ(success[1].type, CGPathElement::arc);
    expectPoint(success[1].points[0], {50, 25});
    EXPECT_DOUBLE_EQ(success[1].radius, 25);
    expectPoint(success[2].points[0], {26, 28});
    // The tick starts at x = 26, turns a sixth of the width further on, at about 42.7, and ends at
    // 76. Its end is a quarter of the height above the start: 28 - 12.5 = 15.5.
    EXPECT_DOUBLE_EQ(success[3].points[0].x, 26 + 100 / 6.0);
    EXPECT_DOUBLE_EQ(success[4].points[0].x, 76);
    EXPECT_DOUBLE_EQ(success[4].points[0].y, 28 - 12.5);

    auto fail = alert->failShapeLayerWithView(view)->path.elements();
    ASSERT_EQ(fail.size(), 6u);
    // The first stroke runs from (26, 26) to (100 - 26, 50 - 26) = (74, 24), nearly flat in a view
    // this low.
    expectPoint(fail[2].points[0], {26, 26});
    expectPoint(fail[3].points[0], {74, 24});

    auto warning = alert->warningShapeLayerWithView(view)->path.elements();
    expectPoint(warning[0].points[0], {50, 0});
    // The last of the eight elements ends the dot: 50 - 50 / 4.5 + 3 is about 41.9.
    EXPECT_EQ(warning[7].points[0].y, 50 - 50 / 4.5 + 3);
}

TEST_F(QJAlertViewTest, ShowingStrokesTheMarkInAndBackIconPlaysItBackwards)
{
    auto alert = QJAlertView::initWithIcon("", "完成");
    alert->backIcon = true;
    alert->show();
    auto host = alert->imgView()->layer();
    ASSERT_EQ(host->sublayers().size(), 1u);
    auto mark = alert->shapeLayer();
    EXPECT_EQ(host->sublayers()[0], mark);
    auto forwards = std::dynamic_pointer_cast<CABasicAnimation>(mark->animationForKey("strokeEnd"));
    ASSERT_TRUE(forwards);
    EXPECT_EQ(forwards->fromValue, CAValue(0.0));
    EXPECT_EQ(forwards->toValue, CAValue(1.0));
    EXPECT_DOUBLE_EQ(forwards->duration, 0.5);
    advance(0.51);
    // The animation removes itself when done, and the mark stays drawn because strokeEnd itself is
    // 1.
    EXPECT_FALSE(mark->animationForKey("strokeEnd"));
    EXPECT_DOUBLE_EQ(mark->strokeEnd, 1);

    alert->hide();
    // Hiding swaps in a new layer and does not stack it on the old one, so the count stays at one
    // while the shape differs.
    ASSERT_EQ(host->sublayers().size(), 1u);
    auto back = alert->shapeLayer();
    EXPECT_NE(back, mark);
    auto backwards = std::dynamic_pointer_cast<CABasicAnimation>(back->animationForKey("strokeEnd"));
    ASSERT_TRUE(backwards);
    EXPECT_EQ(backwards->fromValue, CAValue(1.0));
    EXPECT_EQ(backwards->toValue, CAValue(0.0));
    advance(0.6);
    EXPECT_DOUBLE_EQ(back->strokeEnd, 1);  // the end state is not held

    // Without an icon there is no picture to draw on, so show makes no mark.
    auto pictureless = QJAlertView::initWithIcon(nullopt, "完成");
    pictureless->show();
    EXPECT_FALSE(pictureless->shapeLayer());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
