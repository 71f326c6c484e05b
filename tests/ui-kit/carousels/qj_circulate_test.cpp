/*
 * Checks two endless carousels: QJCirculateImage, which pages pictures sideways by swipe or timer,
 * and QJCirculateView, which moves rows of a caller's own view class upwards by timer. Both
 * recycle three views around a resting middle page and ask a delegate to fill them. The delegates
 * here record what each view was given and which indexes were reported, so the tests read the
 * state from those records rather than from real pictures.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/ui/scroll_view.hpp"
#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"
#include "ui-kit/carousels/qj_circulate.hpp"

namespace {
namespace NW_UNITY_ID {

using Items = std::vector<std::string>;

class Loader : public QJCirculateImageDelegate {
public:
    void circulateImageWith(const std::shared_ptr<UIImageView>& imageView, const std::string& imageUrl,
                            std::function<void()> finish) override
    {
        // Keyed by the image view, so a later load into a recycled view replaces its entry and the
        // map tells what each view shows now.
        shown[imageView.get()] = imageUrl;
        ++loads;
        // Finishing inside the call makes every load immediate, so these tests need no wait
        // between setting data and reading the pages.
        finish();
    }
    void circulateImageDidScroll(long index) override { scrolled.push_back(index); }
    void circulateImageDidClick(long index) override { clicked.push_back(index); }

    std::map<const UIImageView*, std::string> shown;
    std::vector<long> scrolled, clicked;
    int loads = 0;
};

class QJCirculateTest : public nw::test::UiTest {
protected:
    std::shared_ptr<QJCirculateImage> carousel(const Items& items)
    {
        auto view = QJCirculateImage::initWithFrame({{0, 100}, {320, 150}}, {});
        view->delegate = loader;
        window->addSubview(view);
        if (!items.empty()) view->setData(items);
        return view;
    }
    Items pages(const QJCirculateImage& view)
    {
        Items out;
        // Reading with [] gives an empty string for a view that was never filled, so a missing
        // load shows up as a mismatch.
        for (const auto& page : view.imageViews()) out.push_back(loader->shown[page.get()]);
        return out;
    }
    // A finger flick on the strip: forward (to the next item) or back, or a short drag that
    // settles on the middle page again.
    void swipe(QJCirculateImage& view, int direction)
    {
        auto strip = view.scrollView();
        // For direction 0 the drag covers 40 of 320 points and is released without speed, too
        // little to turn the page.
        strip->beginDragging();
        strip->dragBy({direction == 0 ? -40.0 : -200.0 * direction, 0});
        strip->endDragging({direction == 0 ? 0.0 : -1000.0 * direction, 0});
        advance(1);
    }

    std::shared_ptr<Loader> loader = std::make_shared<Loader>();
};

TEST_F(QJCirculateTest, PagesEndlesslyWithThreeRecycledViews)
{
    auto view = carousel({"a", "b", "c"});
    EXPECT_EQ(pages(*view), (Items{"c", "a", "b"}));
    EXPECT_EQ(view->scrollView()->contentOffset().x, 320);
    EXPECT_EQ(view->currentImgView(), view->imageViews()[1]);

    struct Step {
        int direction;
        long index;
        Items pages;
    };
    // Each row starts from where the previous one ended. The third wraps forward from item 2 to 0,
    // the fourth wraps back from 0 to 2, and the last is the short drag, which changes nothing.
    const Step steps[] = {
        {1, 1, {"a", "b", "c"}}, {1, 2, {"b", "c", "a"}}, {1, 0, {"c", "a", "b"}},
        {-1, 2, {"b", "c", "a"}}, {-1, 1, {"a", "b", "c"}}, {0, 1, {"a", "b", "c"}},
    };
    for (const auto& step : steps) {
        swipe(*view, step.direction);
        EXPECT_EQ(view->currentIndex, step.index) << step.direction;
        EXPECT_EQ(pages(*view), step.pages);
        EXPECT_EQ(view->scrollView()->contentOffset().x, 320);
    }
    // The short drag reported nothing.
    EXPECT_EQ(loader->scrolled, (std::vector<long>{0, 1, 2, 0, 2, 1}));
    // Of the six reports checked above, the first 0 comes from setting the data and the other five
    // from the five full swipes.
    EXPECT_EQ(view->imageViews().size(), 3u);
    EXPECT_EQ(view->scrollView()->subviews().size(), 3u);

    nw::tapView(view);
    EXPECT_EQ(loader->clicked, (std::vector<long>{1}));
}

TEST_F(QJCirculateTest, OneAndTwoItems)
{
    auto one = carousel({"a"});
    one->setAutoSroll(true);
    EXPECT_EQ(pages(*one), (Items{"a", "a", "a"}));
    // Asking for automatic paging has no effect with one item.
    EXPECT_FALSE(one->timer());
    // Drops the reports made while the data was set, so that only the swipe's own report is left.
    loader->scrolled.clear();
    swipe(*one, 1);
    // Unlike a carousel that locks a single item, this one still turns the page: the swipe lands
    // on the same item and reports index 0 again.
    EXPECT_EQ(loader->scrolled, (std::vector<long>{0}));
    EXPECT_EQ(pages(*one), (Items{"a", "a", "a"}));

    auto two = carousel({"a", "b"});
    // With two items, b is both the one before and the one after a, so it fills both sides.
    EXPECT_EQ(pages(*two), (Items{"b", "a", "b"}));
}

TEST_F(QJCirculateTest, TimerPagesEveryIntervalAcrossTheEnd)
{
    auto view = carousel({"a", "b", "c"});
    view->setAutoSroll(true);
    advance(2.9);
    EXPECT_EQ(view->currentIndex, 0);
    std::vector<long> seen;
    for (int k = 0; k < 4; ++k) {
        // The readings fall at 5.9 s, 8.9 s and so on, well clear of the fires at multiples of 3
        // s.
        advance(3.0);
        seen.push_back(view->currentIndex);
    }
    EXPECT_EQ(seen, (std::vector<long>{1, 2, 0, 1}));
    EXPECT_EQ(pages(*view), (Items{"a", "b", "c"}));
}

TEST_F(QJCirculateTest, DraggingStopsTheTimerAndLiftingRestartsItWithAFullInterval)
{
    auto view = carousel({"a", "b", "c"});
    view->setAutoSroll(true);
    advance(2);
    auto strip = view->scrollView();
    strip->beginDragging();
    EXPECT_FALSE(view->timer());
    advance(4);  // the old timer would have fired at 3
    EXPECT_EQ(view->currentIndex, 0);
    strip->endDragging();
    ASSERT_TRUE(view->timer());
    advance(2.9);
    EXPECT_EQ(view->currentIndex, 0);
    advance(0.5);
    EXPECT_EQ(view->currentIndex, 1);
}

TEST_F(QJCirculateTest, TimerKeepsFiringWhileAnotherListIsDragged)
{
    auto view = carousel({"a", "b", "c"});
    view->setAutoSroll(true);
    auto list = UIView::make<UIScrollView>({{0, 300}, {320, 200}});
    list->setContentSize({320, 2000});
    window->addSubview(list);
    // A drag puts the run loop into its tracking mode, in which timers scheduled for the default
    // mode alone do not fire. The carousel's timer has to be scheduled so that it runs in both.
    list->beginDragging();
    ASSERT_TRUE(loop().isTracking());
    advance(3.5);
    EXPECT_EQ(view->currentIndex, 1);
    list->endDragging();
}

TEST_F(QJCirculateTest, TimerHoldsTheCarouselWeaklyAndStopsOutsideTheWindow)
{
    auto view = carousel({"a", "b", "c"});
    view->setAutoSroll(true);
    view->setAutoSroll(true);  // a second start leaves one timer
    advance(3.5);
    EXPECT_EQ(view->currentIndex, 1);

    // Watched weakly, so the test itself does not keep the timer alive and expiry is a valid sign
    // that it stopped.
    std::weak_ptr<NSTimer> first = view->timer();
    view->removeFromSuperview();
    EXPECT_FALSE(view->timer());
    EXPECT_TRUE(first.expired() || !first.lock()->isValid());
    advance(10);
    EXPECT_EQ(view->currentIndex, 1);

    window->addSubview(view);
    ASSERT_TRUE(view->timer());
    // The timer made on the return waits its full 3 s, and paging goes on from item 1, the index
    // kept while outside the window.
    advance(3.5);
    EXPECT_EQ(view->currentIndex, 2);

    std::weak_ptr<QJCirculateImage> weak = view;
    std::weak_ptr<NSTimer> running = view->timer();
    view->removeFromSuperview();
    view.reset();
    // The view must be gone as soon as the test lets go of it, so nothing else, the timer
    // included, may own it.
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(running.expired() || !running.lock()->isValid());
    advance(10);
}

TEST_F(QJCirculateTest, ResettingTheIndexReloadsThePictures)
{
    auto view = carousel({"a", "b", "c"});
    swipe(*view, 1);
    swipe(*view, 1);
    ASSERT_EQ(pages(*view), (Items{"b", "c", "a"}));
    // Switching automatic paging off also resets the index to 0. The pictures have to be loaded
    // again with it, or the middle view would still show c while the index says a.
    view->setAutoSroll(false);
    EXPECT_EQ(view->currentIndex, 0);
    EXPECT_EQ(pages(*view), (Items{"c", "a", "b"}));
    EXPECT_EQ(view->scrollView()->contentOffset().x, 320);

    // The new mode is held back until the views are next filled: the getters still give the old
    // one, and after the swipe all three image views have it.
    view->setContentMode(UIViewContentModeScaleAspectFit);
    EXPECT_EQ(view->contentMode, UIViewContentModeScaleToFill);
    EXPECT_EQ(view->imageViews()[1]->contentMode, UIViewContentModeScaleToFill);
    swipe(*view, 1);
    for (const auto& page : view->imageViews()) EXPECT_EQ(page->contentMode, UIViewContentModeScaleAspectFit);
}

class Bulletin : public UIView {};

class Filler : public QJCirculateViewDelegate {
public:
    void circulateViewWith(const std::shared_ptr<UIView>& view, const std::any& obj) override
    {
        // The data must hold plain ints; any_cast throws for any other type.
        shown[view.get()] = std::any_cast<int>(obj);
    }
    void circulateViewDidScroll(long index) override { scrolled.push_back(index); }
    std::map<const UIView*, int> shown;
    std::vector<long> scrolled;
};

TEST_F(QJCirculateTest, VerticalItemCarouselMovesUpByItselfAndIgnoresSwipes)
{
    auto filler = std::make_shared<Filler>();
    auto row = QJCirculateView::initWithItemCalss(QJCirculateView::itemClassOf<Bulletin>(), 0);
    row->delegate = filler;
    window->addSubview(row);
    // The row was made without a frame, so its three item views get their places here: 40 points
    // each, the third at 80, and 120 in all.
    row->setFrame({{0, 64}, {320, 40}});
    ASSERT_EQ(row->itemViews().size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<Bulletin>(row->itemViews()[2]));
    EXPECT_EQ(row->itemViews()[2]->frame(), (CGRect{{0, 80}, {320, 40}}));
    EXPECT_EQ(row->scrollView()->contentSize(), (CGSize{0, 120}));

    row->setData({10, 20, 30});
    row->setAutoSroll(true);
    // Swipes are shut out by turning scrolling off; the timer still moves the strip by setting its
    // offset.
    EXPECT_FALSE(row->scrollView()->scrollEnabled());
    EXPECT_EQ(row->scrollView()->contentOffset(), (CGPoint{0, 40}));
    // Items are compared through currentView rather than a fixed position, since that is the view
    // the carousel itself takes as the one in sight.
    EXPECT_EQ(filler->shown[row->currentView.get()], 10);
    advance(3.5);
    EXPECT_EQ(row->currentIndex, 1);
    EXPECT_EQ(filler->shown[row->currentView.get()], 20);
    EXPECT_EQ(filler->shown[row->itemViews()[2].get()], 30);
    EXPECT_EQ(row->scrollView()->contentOffset(), (CGPoint{0, 40}));

    filler->scrolled.clear();
    // An empty list still produces one report, with index 0.
    row->setData({});
    EXPECT_EQ(filler->scrolled, (std::vector<long>{0}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
