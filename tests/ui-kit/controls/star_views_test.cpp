/*
 * Checks two star rating rows: one that lights a width under the finger, and one made of five
 * buttons. Taps and drags go through the window, so points are converted from the view's
 * coordinates first. The first row is judged by what it draws, by its stored numbers and by its
 * callback, which fills a list the fixture keeps. The two rows treat a tap on a lower star
 * differently, so the rule of one must not be carried over to the other.
 */
#include "ui-kit/controls/star_views.hpp"

#include <gtest/gtest.h>

#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

class StarViewsTest : public nw::test::UiTest {
protected:
    std::shared_ptr<RQStarView> stars()
    {
        // At 100 points wide the five stars get slots of 20 points, which the positions in the
        // tests rely on.
        auto view = UIView::make<RQStarView>(CGRectMake(0, 100, 100, 20));
        view->setBlcok([this](long n) { reported.push_back(n); });
        window->addSubview(view);
        return view;
    }
    // Reads the count from the width of the top view, so it tells what is drawn and not what is
    // stored: 60 points over slots of 20 gives 3.
    long lit(const std::shared_ptr<RQStarView>& view) const
    {
        return std::lround(view->topView->frame().size.width / view->starWidth);
    }
    std::vector<long> reported;
};

TEST_F(StarViewsTest, TapsByPosition)
{
    struct Case {
        const char* name;
        long before;  // lit before the tap (set by touch)
        bool zero;
        CGFloat x;
        long after;
    };
    // A tap lights the stars up to its slot: x 45 lies in the third slot, 40 to 60. If that star
    // is already the last one lit, the count drops by one, except that 1 stays 1 unless zero is
    // allowed.
    const Case cases[] = {
        {"third star on an empty row", 0, false, 45, 3},
        {"the last lit star goes off", 3, false, 45, 2},
        {"a lower star", 4, false, 5, 1},
        {"a higher star", 1, false, 99, 5},
        {"the only star, zero allowed", 1, true, 5, 0},
        {"the only star, zero not allowed", 1, false, 5, 1},
        {"slot edge belongs to the next star", 0, false, 20, 2},
    };
    for (const auto& c : cases) {
        auto view = stars();
        view->setZero(c.zero);
        // Aims at the middle of the slot: for 3 lit stars that is 2.5 * 20 = 50.
        if (c.before > 0) view->tapAt((static_cast<CGFloat>(c.before) - 0.5) * view->starWidth);
        // Drops anything the preparing tap reported, so the check below sees just the tap under
        // test.
        reported.clear();
        nw::tapAt(view->convertPointToView({c.x, 10}, nullptr));
        EXPECT_EQ(lit(view), c.after) << c.name;
        EXPECT_EQ(view->sendStarNumber(), c.after) << c.name;
        EXPECT_EQ(reported, std::vector<long>{c.after}) << c.name;
        view->removeFromSuperview();
    }
}

TEST_F(StarViewsTest, DragLightsSlotsWithoutReporting)
{
    auto view = stars();
    std::vector<long> seen;
    // Follow the lit count as the finger moves.
    nw::Finger finger(view->convertPointToView({1, 10}, nullptr));
    // Steps of 4 points are shorter than a slot, so a count missing from seen would mean the view
    // skipped it.
    for (CGFloat x = 1; x <= 99; x += 4) {
        finger.moveTo(view->convertPointToView({x, 10}, nullptr));
        if (seen.empty() || seen.back() != lit(view)) seen.push_back(lit(view));
    }
    finger.moveTo(view->convertPointToView({160, 10}, nullptr));  // beyond the right edge
    finger.lift();
    // The pan begins after 10 points, in the first slot.
    EXPECT_EQ(seen, (std::vector<long>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(lit(view), 5);
    EXPECT_EQ(view->starNumber, 5);
    EXPECT_TRUE(reported.empty());

    // setStarNumber changes what is lit, while starNumber keeps the 5 left by the drag.
    view->setStarNumber(2);
    EXPECT_EQ(lit(view), 2);
    EXPECT_EQ(view->starNumber, 5);

    view->setEnable(false);
    nw::tapAt(view->convertPointToView({90, 10}, nullptr));
    nw::drag(view->convertPointToView({1, 10}, nullptr), view->convertPointToView({90, 10}, nullptr));
    EXPECT_EQ(lit(view), 2);
    EXPECT_TRUE(reported.empty());
}

struct StarListener : StarDelegate {
    std::vector<long> counts;
    void selectIndex(StarView&, long count) override { counts.push_back(count); }
};

TEST_F(StarViewsTest, StarButtonsSelectUpToTheTappedOne)
{
    auto listener = std::make_shared<StarListener>();
    auto view = StarView::make(CGRectMake(0, 0, 320, 40), true);
    view->delegate = listener;
    view->setTitle("口味");
    window->addSubview(view);
    EXPECT_EQ(view->titleLab->text(), "口味");
    EXPECT_EQ(view->arrays[2]->frame(), CGRectMake(140, 5, 30, 30));
    auto selected = [&] {
        std::vector<bool> states;
        for (const auto& b : view->arrays) states.push_back(b->selected());
        return states;
    };
    nw::tapView(view->arrays[2]);
    EXPECT_EQ(selected(), (std::vector<bool>{true, true, true, false, false}));
    nw::tapView(view->arrays[2]);
    EXPECT_EQ(selected(), (std::vector<bool>{true, true, false, false, false}));
    nw::tapView(view->arrays[0]);
    nw::tapView(view->arrays[0]);
    nw::tapView(view->arrays[0]);
    // A tap on a selected button clears it and those after it. With two selected, tapping the
    // first gives 0, where the other row would go to 1; the next taps give 1 and 0 again.
    EXPECT_EQ(listener->counts, (std::vector<long>{3, 2, 0, 1, 0}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
