/*
 * Checks a strip of ad buttons that turns its pages by timer and reports taps. Each test puts a
 * strip in the window and loads it with ads; simulated time then moves the pages, and touch events
 * sent to the buttons stand in for the user. Buttons are found by tag, counted up from 30 in the
 * order of the ads.
 */
#include <gtest/gtest.h>

#include "app-kit/ads/list_ads.hpp"
#include "platform/core/timer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/scroll_view.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class AdStripTest : public UiTest {
protected:
    std::shared_ptr<HBadView> strip()
    {
        auto view = UIView::make<HBadView>(CGRectMake(0, 0, 320, 80));
        window->addSubview(view);
        return view;
    }
    static std::shared_ptr<UIButton> button(HBadView& view, long tag)
    {
        return std::dynamic_pointer_cast<UIButton>(view.scrollerView()->viewWithTag(tag));
    }
};

// Ad 1 gets an empty link and the others a real one, which the tap test depends on.
Json ads(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"imgurl", "http://img.test/" + std::to_string(i) + ".png"},
                        {"url", i == 1 ? "" : "http://ad.test/" + std::to_string(i)},
                        {"isshowhead", i}});
    return list;
}

TEST_F(AdStripTest, TheStripAdvancesEveryThreeSecondsAndWrapsAround)
{
    auto view = strip();
    view->adCellLoadData(ads(3));
    ASSERT_TRUE(button(*view, 30));
    // Ad 2 starts at 2 * 320 = 640 and is one point lower than the strip's 80.
    EXPECT_EQ(button(*view, 32)->frame(), CGRectMake(640, 0, 320, 79));
    EXPECT_EQ(view->scrollerView()->contentSize(), CGSizeMake(320, 80));  // it cannot be dragged

    std::vector<std::int64_t> pages;
    for (int tick = 0; tick < 3; ++tick) {
        advance(3.0);
        pages.push_back(view->currentPageCount);
    }
    EXPECT_EQ(pages, (std::vector<std::int64_t>{1, 2, 0}));
    // Ten seconds in all, short of the next turn at twelve, so the offset is read while page 0 is
    // showing.
    advance(1.0);
    EXPECT_EQ(view->scrollerView()->contentOffset().x, 0);

    // One ad: the strip stays on it.
    view->adCellLoadData(ads(1));
    // Loading again removes the buttons of the earlier list.
    EXPECT_FALSE(button(*view, 31));
    advance(3.0);
    EXPECT_EQ(view->currentPageCount, 0);
}

TEST_F(AdStripTest, OnlyAnAdWithALinkAnswersATap)
{
    auto view = strip();
    view->adCellLoadData(ads(3));
    std::vector<Json> tapped;
    view->toucheAdWithBlock([&](const Json& ad) { tapped.push_back(ad); });
    view->toucheAdWithBlock(nullptr);  // keeps the handler
    // The button without a link is tapped first; a report from it would make two entries.
    button(*view, 31)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    button(*view, 30)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(tapped[0]["url"], "http://ad.test/0");
}

TEST_F(AdStripTest, AStripThatGoesAwayStopsItsTimer)
{
    std::weak_ptr<HBadView> weak;
    std::shared_ptr<NSTimer> timer;
    {
        auto view = strip();
        view->adCellLoadData(ads(2));
        // Holding the timer lets its state be checked after the strip is gone.
        timer = view->timer;
        view->removeFromSuperview();
        weak = view;
    }
    // Fails if the timer or its block keeps the strip alive.
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(timer->isValid());
    // Two more periods pass to show that nothing calls into the destroyed strip.
    advance(6.0);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
