/*
 * Runs an image view's frame animation on the test clock and checks which image shows at given
 * moments. One view goes through three runs in turn: a counted run that ends by itself, a run
 * stopped by hand, and a start with no frames. The still image set at the beginning must come back
 * after the first two.
 */
#include <gtest/gtest.h>

#include "platform/graphics/image.hpp"
#include "platform/ui/image_view.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

using ImageViewAnimationTest = nw::test::UiTest;

std::vector<std::shared_ptr<UIImage>> blankFrames(int count)
{
    std::vector<std::shared_ptr<UIImage>> frames;
    for (int i = 0; i < count; ++i) frames.push_back(UIImage::imageWithCGImage(CGImage::create(2, 2)));
    return frames;
}

TEST_F(ImageViewAnimationTest, FramesFollowTheClockAndCountedCyclesEnd)
{
    auto view = UIView::make<UIImageView>(CGRectMake(0, 0, 10, 10));
    auto still = UIImage::imageWithCGImage(CGImage::create(2, 2));
    view->setImage(still);
    view->animationImages = blankFrames(4);
    view->animationDuration = 2;
    view->animationRepeatCount = 2;
    view->startAnimating();
    std::vector<long> shown;
    // The index is read before the clock moves, so the samples fall at 0, 0.5, ... 4.0 s. Four
    // frames over 2 s last 0.5 s each and two cycles fill 4 s, so the ninth sample finds the run
    // over and reads -1.
    for (int step = 0; step < 9; ++step) {
        shown.push_back(view->currentAnimationIndex());
        advance(0.5);
    }
    EXPECT_EQ(shown, (std::vector<long>{0, 1, 2, 3, 0, 1, 2, 3, -1}));
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->displayedImage(), still);

    // Without a duration a frame lasts 1/30 s; stopping shows the image again.
    view->animationDuration = 0;
    view->animationRepeatCount = 0;
    view->startAnimating();
    advance(1.0 / 30);
    EXPECT_EQ(view->displayedImage(), view->animationImages[1]);
    view->stopAnimating();
    EXPECT_EQ(view->displayedImage(), still);

    view->animationImages.clear();
    view->startAnimating();
    EXPECT_FALSE(view->isAnimating()) << "nothing to play";
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
