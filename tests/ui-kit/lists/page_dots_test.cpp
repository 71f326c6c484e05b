/*
 * Checks two page indicators: one that draws grey dots with a red one over the current page, and
 * one that restyles the dots of the system control. In the first, setting the count builds and
 * places the row, and setting the page moves the red dot along it. Taps go through the window and
 * step one page towards the side that was touched. Positions are read right after the setters, so
 * placement must not wait for a layout pass; the system dots need one before they are first read.
 */
#include <gtest/gtest.h>

#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"
#include "tests/support/ui_test.hpp"
#include "ui-kit/lists/page_dots.hpp"

namespace {
namespace NW_UNITY_ID {

using PageDotsTest = nw::test::UiTest;

// Gives the left edges of the grey dots in the order of their pages, without the red dot.
std::vector<CGFloat> greyXs(const TQPageControl& control)
{
    std::vector<CGFloat> xs;
    for (const auto& dot : control.imageViewMutableArray) xs.push_back(dot->frame().origin.x);
    return xs;
}

TEST_F(PageDotsTest, RowFollowsTheAlignment)
{
    struct Case {
        UIControlContentHorizontalAlignment alignment;
        std::vector<CGFloat> xs;
    };
    // Dots of 10 points stand 14 apart, and the row counts a gap after the last one as well: 5 *
    // 14 = 70. Centred it starts at (100 - 70) / 2 = 15, and aligned right at 100 - 70 = 30, so
    // the last dot ends at 96.
    for (const Case& c : {Case{UIControlContentHorizontalAlignmentCenter, {15, 29, 43, 57, 71}},
                          Case{UIControlContentHorizontalAlignmentLeft, {0, 14, 28, 42, 56}},
                          Case{UIControlContentHorizontalAlignmentRight, {30, 44, 58, 72, 86}}}) {
        auto control = UIView::make<TQPageControl>(CGRectMake(0, 0, 100, 20));
        // Set before the count, since the row is placed when the count is set.
        control->contentHorizontalAlignment = c.alignment;
        control->setNumberOfPages(5);
        EXPECT_EQ(greyXs(*control), c.xs) << c.alignment;
        for (const auto& dot : control->imageViewMutableArray) {
            EXPECT_EQ(dot->frame().origin.y, 5);
            EXPECT_EQ(dot->frame().size, CGSizeMake(10, 10));
            EXPECT_NE(dot->image(), nullptr);
        }
        EXPECT_EQ(control->currentPageImageView->frame(), CGRectMake(c.xs[0], 5, 10, 10));
        control->setCurrentPage(2);
        EXPECT_EQ(control->currentPageImageView->frame(), CGRectMake(c.xs[2], 5, 10, 10));
        EXPECT_EQ(control->subviews().back(), control->currentPageImageView) << "the red dot lies on top";
    }
}

TEST_F(PageDotsTest, RedDotBeforeAndAfterTheFirstCount)
{
    auto control = UIView::make<TQPageControl>(CGRectMake(0, 0, 100, 20));
    ASSERT_NE(control->currentPageImageView->image(), nullptr);
    EXPECT_EQ(control->currentPageImageView->frame(), CGRectMake(0, 0, 10, 10));
    EXPECT_EQ(control->contentHorizontalAlignment, UIControlContentHorizontalAlignmentCenter);

    control->setNumberOfPages(0);
    // With no pages the red dot shrinks to nothing, and the next real count has to give it back
    // its size as well as its place.
    EXPECT_EQ(control->currentPageImageView->frame().size, CGSizeZero);
    control->setNumberOfPages(5);
    EXPECT_EQ(control->currentPageImageView->frame(), CGRectMake(15, 5, 10, 10));
}

TEST_F(PageDotsTest, NewCountKeepsAPageThatStillExists)
{
    auto control = UIView::make<TQPageControl>(CGRectMake(0, 0, 100, 20));
    control->setNumberOfPages(5);
    control->setCurrentPage(4);
    control->setNumberOfPages(3);
    EXPECT_EQ(control->imageViewMutableArray.size(), 3u);
    // The five old grey dots must be gone from the view, not just from the array.
    EXPECT_EQ(control->subviews().size(), 4u) << "three grey dots and the red one";
    // Page 4 does not exist among three, so the control falls back to page 0. Three dots take 42
    // points and start at (100 - 42) / 2 = 29.
    EXPECT_EQ(control->currentPage(), 0);
    EXPECT_EQ(control->currentPageImageView->frame().origin.x, 29);

    control->setNumberOfPages(5);
    control->setCurrentPage(1);
    control->setNumberOfPages(3);
    EXPECT_EQ(control->currentPage(), 1);
    // The row of three starts at 29: the red dot follows it to the second dot.
    EXPECT_EQ(control->currentPageImageView->frame().origin.x, 43);
}

TEST_F(PageDotsTest, SamePageIsPlacedAgainOnlyForPageZero)
{
    auto control = UIView::make<TQPageControl>(CGRectMake(0, 0, 100, 20));
    control->setNumberOfPages(5);
    // The dot is moved away by hand, so the setter's effect shows: a return to 15 means it was
    // placed again, and staying at 1 means the call was ignored.
    control->currentPageImageView->setFrame(CGRectMake(1, 1, 10, 10));
    control->setCurrentPage(0);
    EXPECT_EQ(control->currentPageImageView->frame().origin.x, 15);

    control->setCurrentPage(3);
    control->currentPageImageView->setFrame(CGRectMake(1, 1, 10, 10));
    control->setCurrentPage(3);
    EXPECT_EQ(control->currentPageImageView->frame().origin.x, 1);
}

TEST_F(PageDotsTest, TapsMoveOnePageAndStopAtTheEnds)
{
    auto control = UIView::make<TQPageControl>(CGRectMake(10, 100, 100, 20));
    window->addSubview(control);
    control->setNumberOfPages(3);  // dots at 29, 43, 57
    std::vector<long> reported;
    control->addTarget(nullptr, "pageChanged:",
                       [&reported](const std::shared_ptr<UIControl>& sender) {
                           reported.push_back(std::static_pointer_cast<TQPageControl>(sender)->currentPage());
                       },
                       UIControlEventValueChanged);
    const auto tapAtX = [&](CGFloat x) {
        // The control starts at x 10 and y 100 in the window, so x is shifted by 10 and y 110 is
        // the middle of its height.
        nw::tapAt(CGPointMake(10 + x, 110));
        advance(1);
    };

    tapAtX(5);  // left of the red dot on the first page
    EXPECT_TRUE(reported.empty());
    // A tap far to the right still moves one page, from 0 to 1, which puts the red dot at 43.
    tapAtX(95);
    tapAtX(43);  // on the red dot's left edge counts as forward
    EXPECT_EQ(control->currentPage(), 2);
    tapAtX(95);  // beyond the last page
    EXPECT_EQ(control->currentPage(), 2);
    // The red dot now starts at 57, so 56 is just left of it and goes back a page.
    tapAtX(56);
    EXPECT_EQ(control->currentPage(), 1);
    // The two taps at the ends neither moved the page nor reported.
    EXPECT_EQ(reported, (std::vector<long>{1, 2, 1}));
    EXPECT_EQ(control->currentPageImageView->frame().origin.x, 43);
}

TEST_F(PageDotsTest, SystemDotsAreRestyledOnEveryPageChange)
{
    auto control = UIView::make<HHPageController>(CGRectMake(0, 0, 100, 37));
    control->setNumberOfPages(3);
    control->setCurrentPage(1);
    // The dots are read as subviews, and their size and place are checked after this pass.
    UIView::runLayoutPass();
    // A reference, so the checks after the second page change read the control's current subviews.
    const auto& dots = control->subviews();
    ASSERT_EQ(dots.size(), 3u);
    // The first dot is not the current one, so its height serves as the resting level; the current
    // dot sits 2 points above it.
    const CGFloat restY = dots[0]->frame().origin.y;
    for (std::size_t i = 0; i < dots.size(); ++i) {
        EXPECT_EQ(dots[i]->frame().size, CGSizeMake(8, 8));
        EXPECT_EQ(dots[i]->layer()->cornerRadius, 4);
        EXPECT_TRUE(dots[i]->clipsToBounds());
    }
    EXPECT_EQ(dots[1]->frame().origin.y, restY - 2);
    EXPECT_EQ(dots[2]->frame().origin.y, restY);
    EXPECT_EQ(dots[1]->backgroundColor(), UIColor::redColor());
    EXPECT_EQ(dots[0]->backgroundColor(), UIColor::greenColor());

    // No layout pass follows: the page change itself must restyle the dots, and the old one has to
    // come back down to the resting level.
    control->setCurrentPage(2);
    EXPECT_EQ(dots[1]->frame().origin.y, restY);
    EXPECT_EQ(dots[2]->frame().origin.y, restY - 2);
    EXPECT_EQ(dots[2]->backgroundColor(), UIColor::redColor());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
