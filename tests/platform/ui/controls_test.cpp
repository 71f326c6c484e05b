#include <string>
#include <vector>

#include "platform/ui/controls.hpp"
#include "platform/ui/render.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class ControlsTest : public UiTest {
protected:
    template <class T>
    std::shared_ptr<T> place(std::shared_ptr<T> control, CGRect frame)
    {
        control->setFrame(frame);
        window->addSubview(control);
        control->addTarget(nullptr, "changed", [this](auto&) { ++changes; }, UIControlEventValueChanged);
        return control;
    }
    void tapLater(CGPoint p)
    {
        advance(1);  // keep taps apart
        tapAt(p);
    }
    int changes = 0;
};

TEST_F(ControlsTest, SliderThumbFollowsTheTrackFormulaAndTheFinger)
{
    auto slider = place(UIView::make<UISlider>(), CGRectMake(10, 100, 231, 40));
    slider->minimumValue = 0;
    slider->maximumValue = 10;
    slider->setValue(25);
    EXPECT_EQ(slider->value(), 10);
    EXPECT_EQ(changes, 0);
    slider->setValue(2.5);
    CGRect b = slider->bounds();
    CGRect track = slider->trackRectForBounds(b);
    CGRect thumb = slider->thumbRectForBounds(b, track, slider->value());
    EXPECT_DOUBLE_EQ(CGRectGetMidX(thumb), 0 + 0.25 * (231 - 31) + 31 / 2.0);

    Finger f({10 + 15.5 + 100, 120});  // the middle of the travel
    EXPECT_FLOAT_EQ(slider->value(), 5);
    f.moveTo({500, 120});
    EXPECT_FLOAT_EQ(slider->value(), 10);
    f.lift();
    EXPECT_GE(changes, 2);
}

TEST_F(ControlsTest, SwitchSegmentsStepperAndPageControlAnswerTaps)
{
    auto toggle = place(UIView::make<UISwitch>(CGRectMake(10, 50, 0, 0)), CGRectMake(10, 50, 51, 31));
    toggle->setOn(true);
    EXPECT_EQ(changes, 0);
    tapLater({30, 60});
    EXPECT_FALSE(toggle->on());
    EXPECT_EQ(changes, 1);

    auto segments = place(UISegmentedControl::withItems({"全部", "待付款", "已完成"}), CGRectMake(10, 150, 300, 30));
    tapLater({250, 160});
    EXPECT_EQ(segments->selectedSegmentIndex(), 2);
    tapLater({250, 160});  // the same one again: no change
    EXPECT_EQ(changes, 2);
    segments->setEnabledForSegment(false, 0);
    tapLater({20, 160});
    EXPECT_EQ(segments->selectedSegmentIndex(), 2);

    auto stepper = place(UIView::make<UIStepper>(), CGRectMake(10, 250, 94, 29));
    stepper->maximumValue = 2;
    tapLater({90, 260});
    tapLater({90, 260});
    tapLater({90, 260});
    EXPECT_EQ(stepper->value(), 2);
    EXPECT_EQ(changes, 4);

    auto pages = place(UIView::make<UIPageControl>(), CGRectMake(0, 400, 320, 37));
    pages->setNumberOfPages(5);
    pages->setCurrentPage(9);
    EXPECT_EQ(pages->currentPage(), 4);
    ASSERT_EQ(pages->subviews().size(), 5u);
    pages->layoutIfNeeded();
    EXPECT_EQ(pages->subviews()[0]->frame().origin.x, (320 - pages->sizeForNumberOfPages(5).width) / 2);
    tapLater({20, 410});
    EXPECT_EQ(pages->currentPage(), 3);
    EXPECT_EQ(changes, 5);
}

class Regions : public UIPickerViewDataSource, public UIPickerViewDelegate {
public:
    std::vector<std::string> picked;
    long numberOfComponentsInPickerView(UIPickerView&) override { return 3; }
    long numberOfRowsInComponent(UIPickerView&, long component) override { return component == 0 ? 34 : 3; }
    std::optional<std::string> titleForRow(UIPickerView&, long row, long c) override
    {
        return std::to_string(c) + "-" + std::to_string(row);
    }
    void didSelectRow(UIPickerView&, long row, long c) override { picked.push_back(std::to_string(c) + ":" + std::to_string(row)); }
};

// Guards a switch that a form shows: it is drawn, its thumb at the end its state puts it, the
// track in the on tint when on.
TEST_F(ControlsTest, ASwitchIsDrawnWithItsThumbAtItsStatesEnd)
{
    auto toggle = UIView::make<UISwitch>(CGRectZero);
    toggle->onTintColor = UIColor::colorWithRed(1, 0, 0, 1);
    toggle->setOn(true);
    auto on = nw::snapshotView(toggle, 1);
    const auto track = on->pixelAt(10, 15);
    EXPECT_GT(track[0], 200);
    EXPECT_LT(track[1], 60);
    EXPECT_GT(on->pixelAt(36, 15)[1], 200);  // the white thumb at the right
    toggle->setOn(false);
    auto off = nw::snapshotView(toggle, 1);
    EXPECT_GT(off->pixelAt(14, 15)[1], 200);  // the thumb at the left, white
    EXPECT_LT(off->pixelAt(50, 1)[3], 10);    // the corner outside the capsule: nothing drawn
}

// Guards a progress bar that lists show (a draw's prizes gone): it is drawn, the done part in its
// tint up to progress x width, the rest in the track's colour.
TEST_F(ControlsTest, AProgressBarIsDrawnUpToItsProgress)
{
    auto bar = UIView::make<UIProgressView>(CGRectMake(0, 0, 100, 6));
    bar->progressTintColor = UIColor::colorWithRed(1, 0, 0, 1);
    bar->trackTintColor = UIColor::colorWithRed(0, 0, 1, 1);
    bar->setProgress(0.4f);
    auto picture = nw::snapshotView(bar, 1);
    EXPECT_GT(picture->pixelAt(38, 3)[0], 200);
    EXPECT_LT(picture->pixelAt(38, 3)[2], 60);
    EXPECT_GT(picture->pixelAt(42, 3)[2], 200);
    EXPECT_LT(picture->pixelAt(42, 3)[0], 60);
}

// Guards a segmented control that a screen's bar shows: its segments are drawn, the selected one
// filled with the tint and titled white, and a tap moves the fill and sends value-changed once.
TEST_F(ControlsTest, SegmentsAreDrawnAndATapMovesTheSelection)
{
    auto segments = place(UISegmentedControl::withItems({"规则", "明细", "兑换"}), CGRectMake(10, 150, 180, 30));
    segments->setTintColor(UIColor::colorWithHexString("#E60006"));
    segments->setSelectedSegmentIndex(0);
    segments->setBackgroundColor(UIColor::whiteColor());
    const auto isRed = [](const auto& pixel) { return pixel[0] > 200 && pixel[1] < 60 && pixel[2] < 60; };
    const auto isWhite = [](const auto& pixel) { return pixel[0] > 230 && pixel[1] > 230 && pixel[2] > 230; };
    const auto redInside = [&](const std::shared_ptr<UIImage>& shot, int left) {
        int red = 0;
        for (int x = left + 3; x < left + 57; ++x)
            for (int y = 4; y < 26; ++y) red += isRed(shot->pixelAt(x, y));
        return red;
    };
    auto shot = nw::snapshotView(segments, 1);
    EXPECT_GT(redInside(shot, 0), 54 * 22 / 2);  // the selected segment filled
    EXPECT_LT(redInside(shot, 60), 54 * 22 / 4);  // the others: red titles on white
    EXPECT_TRUE(isWhite(shot->pixelAt(64, 5)));
    EXPECT_TRUE(isRed(shot->pixelAt(90, 0)));   // the frame's top edge
    EXPECT_TRUE(isRed(shot->pixelAt(120, 15)));  // the line between the second and third
    EXPECT_GT(redInside(shot, 60), 10);          // the title "明细" is drawn in the tint

    tapLater({100, 165});
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    EXPECT_EQ(changes, 1);
    shot = nw::snapshotView(segments, 1);
    EXPECT_LT(redInside(shot, 0), 54 * 22 / 4);
    EXPECT_GT(redInside(shot, 60), 54 * 22 / 2);
}

TEST_F(ControlsTest, PickerSelectsByCodeSilentlyAndByTheMemberWithTheDelegate)
{
    auto picker = UIView::make<UIPickerView>();
    auto regions = std::make_shared<Regions>();
    picker->dataSource = regions;
    picker->delegate = regions;
    picker->reloadAllComponents();
    EXPECT_EQ(picker->frame().size, CGSizeMake(320, 216));
    picker->selectRow(40, 0);
    EXPECT_EQ(picker->selectedRowInComponent(0), 33);
    EXPECT_TRUE(regions->picked.empty());
    picker->pickRow(2, 1);
    EXPECT_EQ(regions->picked, std::vector<std::string>{"1:2"});
    EXPECT_EQ(picker->titleForRow(2, 1), "1-2");

    auto dates = UIView::make<UIDatePicker>();
    dates->minimumDate = NSDate(0);
    dates->maximumDate = NSDate(2524608000);  // 2050-01-01
    dates->setDate(NSDate(4000000000));
    EXPECT_EQ(dates->date().timeIntervalSince1970(), 2524608000);
}

TEST_F(ControlsTest, PickerWheelShowsTheRowsAroundTheChoiceAndTheFingerTurnsIt)
{
    // Guards the wheel itself: the picker used to draw nothing, so a form's picker was an empty
    // strip that no finger could use.
    auto picker = UIView::make<UIPickerView>(CGRectMake(0, 300, 300, 216));
    auto regions = std::make_shared<Regions>();
    picker->dataSource = regions;
    picker->delegate = regions;
    window->addSubview(picker);
    picker->selectRow(5, 0);
    pump();
    // The chosen row of each column sits across the middle (216 / 2 = 108, rows 36 high).
    auto shownAt = [&](const std::string& title) -> std::optional<CGRect> {
        for (const auto& view : picker->subviews())
            if (auto label = std::dynamic_pointer_cast<UILabel>(view); label && label->text() == title) return label->frame();
        return std::nullopt;
    };
    EXPECT_EQ(shownAt("0-5"), CGRectMake(0, 90, 100, 36));
    EXPECT_EQ(shownAt("0-4"), CGRectMake(0, 54, 100, 36));
    EXPECT_EQ(shownAt("2-0"), CGRectMake(200, 90, 100, 36));
    EXPECT_FALSE(shownAt("0-20"));  // far rows are not made
    EXPECT_FALSE(shownAt("1-3"));   // past the end

    struct Case {
        const char* name;
        CGPoint from, to;
        std::vector<std::string> picked;
        long row0;
    };
    const Case cases[] = {
        {"a tap on the row below", {50, 300 + 108 + 36}, {50, 300 + 108 + 36}, {"0:6"}, 6},
        {"a tap on the middle row", {50, 300 + 108}, {50, 300 + 108}, {}, 6},
        {"a drag up two rows", {50, 300 + 150}, {50, 300 + 150 - 72}, {"0:8"}, 8},
        {"a long drag down turns six rows", {50, 300 + 10}, {50, 300 + 210}, {"0:2"}, 2},
        {"the next stops at the first row", {50, 300 + 10}, {50, 300 + 210}, {"0:0"}, 0},
        {"a tap in the second column", {150, 300 + 108 + 40}, {150, 300 + 108 + 40}, {"1:1"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        regions->picked.clear();
        advance(1);
        Finger finger(c.from);
        finger.moveTo(c.to, 0.2, 4);
        finger.lift();
        pump();
        EXPECT_EQ(regions->picked, c.picked);
        EXPECT_EQ(picker->selectedRowInComponent(0), c.row0);
    }
    EXPECT_EQ(shownAt("0-0"), CGRectMake(0, 90, 100, 36));
    EXPECT_EQ(shownAt("1-1"), CGRectMake(100, 90, 100, 36));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
