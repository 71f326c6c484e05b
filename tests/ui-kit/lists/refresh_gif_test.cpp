/*
 * Checks the header and footer that show pictures while a list is pulled and loads. A provider
 * hands out both with their pictures set and their texts hidden; other tests build the components
 * bare and give them pictures of their own. A component keeps pictures and a duration for each
 * state, and a state change decides whether its picture view shows a still, plays frames or stays
 * as it was. Tests with a scroll view drag it to reach the states, while the rest set state and
 * percent directly. Pictures are compared as pointers, so equal looks are not enough.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/graphics/image.hpp"
#include "tests/support/ui_test.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {
namespace NW_UNITY_ID {

using nw::RefreshStateIdle;
using nw::RefreshStateNoMoreData;
using nw::RefreshStatePulling;
using nw::RefreshStateRefreshing;

std::shared_ptr<UIImage> pictureOfHeight(int height)
{
    return UIImage::imageWithCGImage(CGImage::create(10, height));
}

// The pictures are separate objects even at the same size, so a test can tell which one is on
// show.
QJRefreshImages pictures(std::size_t count, int height = 10)
{
    QJRefreshImages images;
    for (std::size_t i = 0; i < count; ++i) images.push_back(pictureOfHeight(height));
    return images;
}

// Comparing these with a component's frames works because imageNamed gives the same object for the
// same name.
QJRefreshImages kitFrames()
{
    QJRefreshImages frames;
    for (int i = 1; i <= 27; ++i) frames.push_back(UIImage::imageNamed("xiala_" + std::to_string(i)));
    return frames;
}

class RefreshGifTest : public nw::test::UiTest {
protected:
    void SetUp() override
    {
        // The base has to run first, as it supplies the window used below.
        UiTest::SetUp();
        scroll = UIView::make<UIScrollView>(CGRectMake(0, 0, 320, 480));
        // With 1000 points of content in a view of 480, the list ends at offset 520, where the
        // footer test starts its pull.
        scroll->setContentSize({320, 1000});
        window->addSubview(scroll);
    }

    std::shared_ptr<UIScrollView> scroll;
    // Serves as the target for the provider's components; its value is not used.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
};

TEST_F(RefreshGifTest, ProviderGivesPicturesAndHidesTheTexts)
{
    auto& provider = QJRefreshProvider::sharedInstance();
    QJRefreshProvider* fromThread = nullptr;
    // The join comes before the comparison, so fromThread is already written when it is read.
    std::thread([&] { fromThread = &QJRefreshProvider::sharedInstance(); }).join();
    EXPECT_EQ(fromThread, &provider);

    auto header = provider.headerGifWithTarget(owner, "loadNewData", [] {});
    auto footer = provider.footerGifWithTarget(owner, "loadMoreData", [] {});
    EXPECT_EQ(header->refreshingSelector(), "loadNewData");
    EXPECT_TRUE(header->stateLabel()->hidden());
    EXPECT_TRUE(header->lastUpdatedTimeLabel()->hidden());
    EXPECT_TRUE(footer->stateLabel()->hidden());

    // If the name did not resolve, both sides of the comparisons below could be null and still
    // match.
    ASSERT_NE(UIImage::imageNamed("xiala_hi"), nullptr);
    for (auto* images : {&header->stateImages(), &footer->stateImages()}) {
        EXPECT_EQ((*images)[RefreshStateIdle], QJRefreshImages{UIImage::imageNamed("xiala_hi")});
        EXPECT_EQ((*images)[RefreshStatePulling], QJRefreshImages{UIImage::imageNamed("xiala_nor")});
        EXPECT_EQ((*images)[RefreshStateRefreshing], kitFrames());
        // No fourth state has pictures, so a state such as no more data has none to show.
        EXPECT_EQ(images->size(), 3u);
    }
    EXPECT_DOUBLE_EQ(header->stateDurations()[RefreshStateIdle], 0.1);
    EXPECT_DOUBLE_EQ(header->stateDurations()[RefreshStatePulling], 0.1);
    // A duration that is not given is 0.1 s for each picture: 27 frames make 2.7 s and a single
    // one makes 0.1 s.
    EXPECT_DOUBLE_EQ(footer->stateDurations()[RefreshStateRefreshing], 2.7);
    // Guards the frame comparisons above in the same way, since two lists of nulls would also be
    // equal.
    for (const auto& frame : kitFrames()) ASSERT_NE(frame, nullptr);
}

TEST_F(RefreshGifTest, PullReleaseAndLoadOfAHeaderFromTheProvider)
{
    int loads = 0;
    auto header = QJRefreshProvider::sharedInstance().headerGifWithTarget(owner, "loadNewData", [&] { ++loads; });
    scroll->setRefreshHeader(header);
    pump();
    auto gif = header->gifView();
    EXPECT_EQ(gif->superview(), header);
    EXPECT_EQ(gif->frame(), header->bounds());
    EXPECT_EQ(gif->contentMode, UIViewContentModeScaleAspectFit);

    scroll->beginDragging();
    scroll->dragBy({0, 27});
    EXPECT_EQ(gif->image(), UIImage::imageNamed("xiala_hi"));
    // The pull is now 57 points, more than the header's height of 54, so the state changes from
    // idle to pulling.
    scroll->dragBy({0, 30});
    EXPECT_EQ(header->state(), RefreshStatePulling);
    EXPECT_EQ(gif->image(), UIImage::imageNamed("xiala_nor"));
    // A single picture is set as a still and not played as an animation of one frame.
    EXPECT_FALSE(gif->isAnimating());

    // The load starts when the finger lifts, not when the pull gets far enough.
    scroll->endDragging();
    EXPECT_EQ(loads, 1);
    ASSERT_TRUE(gif->isAnimating());
    EXPECT_EQ(gif->animationImages, kitFrames());
    EXPECT_DOUBLE_EQ(gif->animationDuration, 2.7);
    // The frames run at 0.1 s each and start over after 2.7 s.
    const auto frames = kitFrames();
    EXPECT_EQ(gif->displayedImage(), frames[0]);
    advance(0.15);
    EXPECT_EQ(gif->displayedImage(), frames[1]);
    // The clock is now at 2.75 s, which is 0.05 s into the second cycle and so the first frame
    // again.
    advance(2.6);
    EXPECT_EQ(gif->displayedImage(), frames[0]);
    // Three more full cycles go by, so the animation has no small repeat limit and runs until
    // refreshing ends.
    advance(2.7 * 3);
    EXPECT_TRUE(gif->isAnimating());

    header->endRefreshing();
    EXPECT_EQ(header->state(), RefreshStateIdle);
    EXPECT_FALSE(gif->isAnimating());
    EXPECT_TRUE(header->stateLabel()->hidden());
}

TEST_F(RefreshGifTest, TallPicturesHalveTheHeightAndNoArrayChangesNothing)
{
    auto header = nw::RefreshComponent::withRefreshingBlock<QJRefreshGifHeader>([] {});
    ASSERT_EQ(header->frame().size.height, 54);
    // A picture no taller than the header leaves the height alone: 40 is under 54.
    header->setImages(pictures(2, 40), RefreshStateIdle);
    EXPECT_EQ(header->frame().size.height, 54);
    // A taller picture sets the header to half the picture's height: 100 is over 54 and gives 50.
    header->setImages(pictures(2, 100), RefreshStatePulling);
    EXPECT_EQ(header->frame().size.height, 50);
    header->setImages(pictures(1, 60), RefreshStateRefreshing);
    EXPECT_EQ(header->frame().size.height, 30) << "each call tests the height of that moment";

    // Without an array the whole call is dropped, including the 9 s. The duration stays at 2 * 0.1
    // = 0.2.
    header->setImages(std::nullopt, 9.0, RefreshStateIdle);
    EXPECT_EQ(header->stateImages()[RefreshStateIdle].size(), 2u);
    EXPECT_DOUBLE_EQ(header->stateDurations()[RefreshStateIdle], 0.2);
    EXPECT_EQ(header->frame().size.height, 30);

    header->setImages(pictures(27), RefreshStateIdle);
    EXPECT_DOUBLE_EQ(header->stateDurations()[RefreshStateIdle], 2.7);
    // A duration that is given replaces the one derived from the number of pictures.
    header->setImages(pictures(1), 0.5, RefreshStateIdle);
    EXPECT_DOUBLE_EQ(header->stateDurations()[RefreshStateIdle], 0.5);
}

TEST_F(RefreshGifTest, IdlePicturesFollowThePullingPercent)
{
    auto header = nw::RefreshComponent::withRefreshingBlock<QJRefreshGifHeader>([] {});
    const auto idle = pictures(27);
    header->setImages(idle, RefreshStateIdle);
    struct Case {
        double percent;
        std::size_t index;
    };
    // The index is the percent times 27, cut to a whole number and held between 0 and 26. 0.5
    // gives 13.5 and so 13, 0.999 gives 26.97 and so 26; 1.2 would give 32 and -0.3 a negative
    // index without the limits.
    for (const Case& c : {Case{0, 0}, Case{0.5, 13}, Case{0.999, 26}, Case{1.2, 26}, Case{-0.3, 0}}) {
        header->setPullingPercent(c.percent);
        EXPECT_EQ(header->gifView()->image(), idle[c.index]) << c.percent;
    }
    header->setPullingPercent(0.5);
    // Pulling has no pictures here, so the picture chosen at 0.5 stays. In idle, 0.1 would have
    // picked index 2.
    header->setState(RefreshStatePulling);
    header->setPullingPercent(0.1);
    EXPECT_EQ(header->gifView()->image(), idle[13]) << "outside idle the percent changes nothing";
}

TEST_F(RefreshGifTest, StateChangesAndTheirPictures)
{
    auto header = nw::RefreshComponent::withRefreshingBlock<QJRefreshGifHeader>([] {});
    const auto still = pictures(1);
    const auto frames = pictures(3);
    header->setImages(still, RefreshStatePulling);
    header->setImages(frames, 0.9, RefreshStateRefreshing);

    // A new component is already idle, so this call repeats its state.
    header->setState(RefreshStateIdle);
    EXPECT_TRUE(header->stateLog.empty()) << "the same state does not reach the base";
    header->setState(RefreshStatePulling);
    EXPECT_EQ(header->gifView()->image(), still[0]);
    EXPECT_FALSE(header->gifView()->isAnimating());
    header->setState(RefreshStateRefreshing);
    EXPECT_TRUE(header->gifView()->isAnimating());
    EXPECT_DOUBLE_EQ(header->gifView()->animationDuration, 0.9);
    // Three frames over 0.9 s take 0.3 s each, so the second one is due now.
    advance(0.3);
    EXPECT_EQ(header->gifView()->displayedImage(), frames[1]);
    // The base is still told of this state, as the log below shows; just the picture view is left
    // alone.
    header->setState(RefreshStateNoMoreData);
    EXPECT_TRUE(header->gifView()->isAnimating()) << "the header ignores no more data";
    EXPECT_FALSE(header->gifView()->hidden());
    // Idle has no pictures here, yet leaving refreshing must stop the animation.
    header->setState(RefreshStateIdle);
    EXPECT_FALSE(header->gifView()->isAnimating());
    EXPECT_EQ(header->stateLog, (std::vector<int>{RefreshStatePulling, RefreshStateRefreshing, RefreshStateNoMoreData,
                                                  RefreshStateIdle}));

    // A state without pictures leaves the picture view as it was.
    auto bare = nw::RefreshComponent::withRefreshingBlock<QJRefreshGifHeader>([] {});
    bare->gifView()->setImage(still[0]);
    bare->setState(RefreshStatePulling);
    EXPECT_EQ(bare->gifView()->image(), still[0]);
}

TEST_F(RefreshGifTest, PictureSitsLeftOfVisibleTexts)
{
    auto header = nw::RefreshComponent::withRefreshingBlock<QJRefreshGifHeader>([] {});
    header->setFrame(CGRectMake(0, 0, 320, 54));
    header->layoutIfNeeded();
    EXPECT_EQ(header->gifView()->contentMode, UIViewContentModeRight);
    // While a text shows, the picture gets a strip of 70 points on the left and is drawn against
    // its right edge, next to the text.
    EXPECT_EQ(header->gifView()->frame(), CGRectMake(0, 0, 70, 54));
    header->stateLabel()->setHidden(true);
    // layoutIfNeeded acts on a pending layout, so one is asked for after each label is hidden.
    header->setNeedsLayout();
    header->layoutIfNeeded();
    EXPECT_EQ(header->gifView()->contentMode, UIViewContentModeRight) << "the time label still shows";
    header->lastUpdatedTimeLabel()->setHidden(true);
    header->setNeedsLayout();
    header->layoutIfNeeded();
    // With both labels hidden the picture takes the whole width and is scaled to fit.
    EXPECT_EQ(header->gifView()->contentMode, UIViewContentModeScaleAspectFit);
    EXPECT_EQ(header->gifView()->frame(), CGRectMake(0, 0, 320, 54));

    auto footer = nw::RefreshComponent::withRefreshingBlock<QJRefreshBackGifFooter>([] {});
    footer->setFrame(CGRectMake(0, 0, 320, 44));
    // Hiding this one label is enough for the footer, where the header needs both hidden.
    footer->stateLabel()->setHidden(true);
    footer->layoutIfNeeded();
    EXPECT_EQ(footer->gifView()->contentMode, UIViewContentModeScaleAspectFit);
}

TEST_F(RefreshGifTest, FooterRetriesAfterAFailedLoadAndHidesWithNoMoreData)
{
    int more = 0;
    auto footer = QJRefreshProvider::sharedInstance().footerGifWithTarget(owner, "loadMoreData", [&] { ++more; });
    scroll->setRefreshFooter(footer);
    // Repeats one full gesture: start at the end of the list, 1000 - 480 = 520, pull 45 points
    // further, let go, and give the list a second to settle. The offset is set each time because
    // an earlier pull may have moved it.
    const auto pullUp = [&] {
        scroll->setContentOffset({0, 520});
        scroll->beginDragging();
        scroll->dragBy({0, -45});
        scroll->endDragging();
        advance(1);
    };
    pullUp();
    EXPECT_EQ(more, 1);
    EXPECT_TRUE(footer->gifView()->isAnimating());

    // The load failed: the owner ends refreshing and the member can pull again.
    footer->endRefreshing();
    EXPECT_EQ(footer->state(), RefreshStateIdle);
    EXPECT_FALSE(footer->gifView()->hidden());
    // endRefreshing must leave the footer ready, so the same gesture loads a second time.
    pullUp();
    EXPECT_EQ(more, 2);

    footer->endRefreshingWithNoMoreData();
    EXPECT_TRUE(footer->gifView()->hidden());
    // The gesture is the same as before, but after no more data it must neither load nor bring the
    // picture back.
    pullUp();
    EXPECT_EQ(more, 2);
    EXPECT_TRUE(footer->gifView()->hidden());

    footer->resetNoMoreData();
    EXPECT_FALSE(footer->gifView()->hidden());
    footer->endRefreshingWithNoMoreData();
    // The state is set directly because a drag no longer gets the footer out of no more data.
    footer->setState(RefreshStatePulling);
    EXPECT_FALSE(footer->gifView()->hidden()) << "pulling with pictures shows it again";
    EXPECT_EQ(footer->gifView()->image(), UIImage::imageNamed("xiala_nor"));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
