/*
 * Drives a 320 x 64 bar through layout, title changes, taps and the status bar notification. The
 * fixture puts one bar with a Recorder as delegate into the window and pumps it, so each test
 * starts after a first layout pass. Side views set later get their frames only in the next pass,
 * which is why the tests call layout() before reading geometry or tapping. Taps come back as view,
 * side and index, with the sides numbered 0 for left, 1 for centre and 2 for right.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "platform/core/notification_center.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"
#include "tests/support/ui_test.hpp"
#include "ui-kit/bars/qj_navgation_bar.hpp"

namespace {
namespace NW_UNITY_ID {

struct Recorder : QJNavgationBarProtocol {
    std::vector<std::tuple<UIView*, long, long>> taps;
    int statusTaps = 0;
    bool didClicked(const std::shared_ptr<UIView>& view, long side, long index) override
    {
        // Only the address is stored, for comparison; it does not keep the view alive, so the test
        // must hold its views until it has compared the taps.
        taps.emplace_back(view.get(), side, index);
        return true;
    }
    bool navgationBarStatusBarDidClick() override
    {
        ++statusTaps;
        return true;
    }
};

class NavgationBarTest : public nw::test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        bar = UIView::make<QJNavgationBar>(CGRect{{0, 0}, {320, 64}});
        // The recorder already exists here, because its member initializer runs when the fixture
        // is constructed, before SetUp().
        bar->delegate = recorder;
        window->addSubview(bar);
        pump();
    }
    static std::shared_ptr<UIView> box(CGFloat width, CGFloat height)
    {
        return UIView::make(CGRect{{0, 0}, {width, height}});
    }
    void layout()
    {
        pump();
        EXPECT_FALSE(bar->needsLayout());  // a pass leaves nothing marked behind
    }

    std::shared_ptr<QJNavgationBar> bar;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(NavgationBarTest, PlacesTheSidesTheCentreAndTheLine)
{
    auto left = box(35, 35), right = box(35, 35);
    bar->setLeftView(left);
    bar->setRightView(right);
    EXPECT_FALSE(left->superview());  // the views come in at the next layout pass
    layout();
    EXPECT_EQ(left->superview(), bar);
    // The row is the 44-point strip from y 20 to 64, so a 35-point view lands at 20 + (44 - 35) /
    // 2 = 24.5.
    EXPECT_EQ(left->frame(), (CGRect{{5, 24.5}, {35, 35}}));
    // The right view ends at 275 + 35 = 310, 10 points from the edge, although the margin is 5.
    EXPECT_EQ(right->frame(), (CGRect{{275, 24.5}, {35, 35}}));
    EXPECT_EQ(bar->margin(), 5);
    EXPECT_EQ(bar->padding(), 5);
    EXPECT_EQ(bar->lineView()->frame(), (CGRect{{0, 63}, {320, 1}}));
    EXPECT_EQ(bar->lineView()->backgroundColor(), UIColor::colorWithRGB(0xF5F5F5));
    EXPECT_FALSE(bar->backgroundColor());

    // Several views: the first touches the margin, the second the first, later ones keep padding.
    auto a = box(30, 30), b = box(30, 20), c = box(30, 40);
    bar->setPadding(8);
    // c starts at 35 + 30 + 8 = 73, after b and the new padding. The common top is 20 + (44 - 30)
    // / 2 = 27, from the 30-point height of a; b and c have other heights and still use it.
    bar->setLeftViews({a, b, c});
    EXPECT_FALSE(left->superview());  // taken out at once
    layout();
    EXPECT_EQ(a->frame().origin.x, 5);
    EXPECT_EQ(b->frame().origin.x, 35);
    EXPECT_EQ(c->frame().origin.x, 73);
    // Tops aligned at the row the first view decides, each keeping its own size.
    EXPECT_EQ(b->frame(), (CGRect{{35, 27}, {30, 20}}));
    EXPECT_EQ(c->frame(), (CGRect{{73, 27}, {30, 40}}));
    // Tags count up within a side: from 100 on the left and from 300 on the right, with 200 for
    // the centre view.
    EXPECT_EQ(a->tag, 100);
    EXPECT_EQ(c->tag, 102);

    auto r0 = box(40, 30), r1 = box(20, 30);
    bar->setRightViews({r0, r1});
    layout();
    // The gap to the edge is still 10 with the padding now 8, so it does not depend on the
    // padding: 320 - 10 - 40 = 270. The next view goes further left, at 270 - 8 - 20 = 242.
    EXPECT_EQ(r0->frame().origin.x, 320 - 50);
    EXPECT_EQ(r1->frame().origin.x, 320 - 78);
    EXPECT_EQ(r1->tag, 301);

    // A tall view sits at the strip's bottom, unclamped; margin 0 means 5 again.
    auto tall = box(30, 60);
    bar->setMargin(0);
    bar->setLeftView(tall);
    layout();
    // The 60-point height is kept, so the view runs from y 20 to 80, past the bar's lower edge at
    // 64.
    EXPECT_EQ(tall->frame(), (CGRect{{5, 20}, {30, 60}}));
    EXPECT_EQ(bar->margin(), 5);

    bar->setLeftViews({});
    EXPECT_TRUE(bar->leftViewPack().empty());
    EXPECT_FALSE(tall->superview());

    auto centre = box(72, 50);
    bar->setCenterView(centre);
    layout();
    // The height is cut from 50 to 44, yet y 17 matches centring the full height: 20 + (44 - 50) /
    // 2 = 17. Across, (320 - 72) / 2 = 124.
    EXPECT_EQ(centre->frame(), (CGRect{{124, 17}, {72, 44}}));
    EXPECT_EQ(centre->tag, 200);
}

TEST_F(NavgationBarTest, TitleAndCentreViewExcludeEachOther)
{
    useFixedTextMetric();
    // No title label exists yet, so this size and colour are not kept for later: the label made
    // below has the defaults, 16 points and black.
    bar->setCenterTitleSize(30);
    bar->setCenterTitleColor(UIColor::redColor());
    EXPECT_FALSE(bar->lblTitle());

    bar->setCenterTitle("abcd");
    layout();
    auto title = bar->lblTitle();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font.pointSize(), 16);
    EXPECT_EQ(title->textColor, UIColor::blackColor());
    const CGFloat t = nw::sizeWithFont("abcd", title->font).width;
    EXPECT_EQ(title->frame(), (CGRect{{(320 - t) / 2, 20}, {t, 44}}));

    bar->setCenterTitleSize(20);
    bar->setCenterTitleColor(UIColor::redColor());
    EXPECT_EQ(title->font.pointSize(), 20);
    EXPECT_EQ(title->textColor, UIColor::redColor());

    auto centre = box(72, 28);
    bar->setCenterView(centre);
    // The exchange happens inside the setter, in both directions, without a layout pass in
    // between.
    EXPECT_FALSE(title->superview());
    EXPECT_EQ(centre->superview(), bar);
    bar->setCenterTitle("back");
    EXPECT_FALSE(centre->superview());
    EXPECT_EQ(bar->lblTitle()->superview(), bar);
}

TEST_F(NavgationBarTest, TapsReportSideAndPosition)
{
    auto left = box(35, 35), centre = box(72, 28), r0 = box(35, 35), r1 = box(35, 35);
    bar->setLeftView(left);
    bar->setRightViews({r0, r1});
    bar->setCenterView(centre);
    layout();

    nw::tapView(r1);
    nw::tapView(left);
    nw::tapView(centre);
    nw::tapView(r0);
    using Tap = std::tuple<UIView*, long, long>;
    // Entries stand in the order of the taps, and the index counts within one side, so r1 reports
    // 1 and r0 reports 0, both on side 2.
    EXPECT_EQ(recorder->taps, (std::vector<Tap>{{r1.get(), 2, 1}, {left.get(), 0, 0}, {centre.get(), 1, 0}, {r0.get(), 2, 0}}));

    // The title label takes no taps of its own.
    recorder->taps.clear();
    bar->setCenterTitle("标题");
    layout();
    // The list was cleared above, so an entry found after this tap could come only from the label.
    nw::tapView(bar->lblTitle());
    EXPECT_TRUE(recorder->taps.empty());

    // Without a delegate nothing is reported (and nothing breaks).
    bar->delegate.reset();
    nw::tapView(left);
    EXPECT_TRUE(recorder->taps.empty());
}

TEST_F(NavgationBarTest, EveryBarRelaysTheStatusBarTap)
{
    // This bar is never added to a window, which shows that the relay depends on the bar existing
    // and not on it being displayed.
    auto hidden = UIView::make<QJNavgationBar>(CGRect{{0, 0}, {320, 64}});  // not on screen
    auto second = std::make_shared<Recorder>();
    // The local variable keeps this recorder alive after its bar is destroyed, so its count can
    // still be read at the end.
    hidden->delegate = second;
    auto silent = UIView::make<QJNavgationBar>(CGRect{{0, 0}, {320, 64}});  // no delegate
    auto declining = UIView::make<QJNavgationBar>(CGRect{{0, 0}, {320, 64}});
    auto plain = std::make_shared<QJNavgationBarProtocol>();  // answers nothing
    declining->delegate = plain;

    NSNotificationCenter::defaultCenter().postNotificationName(kStatusBarTappedNotification);
    EXPECT_EQ(recorder->statusTaps, 1);
    EXPECT_EQ(second->statusTaps, 1);

    // A bar that is gone stops listening.
    hidden.reset();
    NSNotificationCenter::defaultCenter().postNotificationName(kStatusBarTappedNotification);
    // The bar in the window counts the second post, which proves that it was delivered; the
    // unchanged 1 below therefore means that the destroyed bar no longer listens.
    EXPECT_EQ(recorder->statusTaps, 2);
    EXPECT_EQ(second->statusTaps, 1);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
