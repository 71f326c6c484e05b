#include <gtest/gtest.h>

#include <algorithm>

#include "news/article/qj_video.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/window.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Three 4-second clips made at build time.
const std::string kOne = std::string(NEARWELL_MEDIA_DIR) + "/clip.mp4";
const std::string kTwo = std::string(NEARWELL_MEDIA_DIR) + "/clip-2.mp4";
const std::string kThree = std::string(NEARWELL_MEDIA_DIR) + "/clip-3.mp4";

class ArticleVideoTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        stage = UIViewController::make<UIViewController>();
        window->setRootViewController(stage);
        pump();
    }

    std::shared_ptr<QJVideo> videoWith(const std::string& urls)
    {
        auto video = UIView::make<QJVideo>(CGRectMake(0, 100, 320, 150));
        video->delegate = stage;
        auto model = std::make_shared<DOVuzaVideo>();
        model->videourl = urls;
        video->setModel(model);
        return video;
    }

    void play(QJVideo& video)
    {
        video.playVideo();
        pump();
        advance(1);
        pump();
    }

    std::shared_ptr<UIViewController> stage;
};

TEST_F(ArticleVideoTest, TheClipsPlayInTurnAndTheLastClosesTheStage)
{
    // Guards the clip sequence, also when the list repeats an address: each clip by its place,
    // the stage closing after the last, and a second playback starting again from the first.
    for (const std::string& urls : {kOne + "," + kTwo + "," + kThree, kOne + "," + kOne + "," + kTwo}) {
        auto video = videoWith(urls);
        for (int round = 0; round < 2; ++round) {
            play(*video);
            ASSERT_TRUE(video->playerVideo) << urls;
            EXPECT_TRUE(stage->presentedViewController());
            std::vector<std::string> played{video->playerVideo->URLString()};
            std::size_t index = video->videoIndex;
            for (int i = 0; i < 40 && video->playerVideo; ++i) {
                advance(0.5);
                if (video->playerVideo && video->videoIndex != index) {
                    index = video->videoIndex;
                    played.push_back(video->playerVideo->URLString());
                }
            }
            pump();
            advance(1);
            EXPECT_EQ(played, video->urlStrs) << urls;
            EXPECT_FALSE(video->playerVideo);
            EXPECT_FALSE(stage->presentedViewController()) << urls;
        }
    }
}

TEST_F(ArticleVideoTest, BackDuringTheSecondClipClosesAndTheNextTapStartsAtTheFirst)
{
    // Guards back: it closes the stage mid-video, and a new tap plays from the first clip.
    auto video = videoWith(kOne + "," + kTwo + "," + kThree);
    play(*video);
    advance(4.5);
    ASSERT_TRUE(video->playerVideo);
    EXPECT_EQ(video->playerVideo->URLString(), kTwo);
    video->playerVideo->backBtn->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    advance(1);
    EXPECT_FALSE(video->playerVideo);
    EXPECT_FALSE(stage->presentedViewController());

    play(*video);
    ASSERT_TRUE(video->playerVideo);
    EXPECT_EQ(video->playerVideo->URLString(), kOne);
    EXPECT_TRUE(video->playerVideo->playOrPauseBtn->selected());
}

TEST_F(ArticleVideoTest, LandscapeFillsTheTurnedScreenAndPortraitIsHalfAsHighAsWide)
{
    // Guards the turn on a 375 x 667 screen: (-146, 146, 667, 375) before the rotation, then back
    // in portrait 375 x 187.5 at y 20.
    UIScreen::setProfile(ScreenProfile::phone47());
    auto video = videoWith(kOne);
    play(*video);
    ASSERT_TRUE(video->playerVideo);
    auto player = video->playerVideo;
    video->videoPlayerViewSwitchOrientation(*player, true);
    advance(0.5);
    EXPECT_TRUE(video->isFullView);
    EXPECT_DOUBLE_EQ(player->bounds().size.width, 667);
    EXPECT_DOUBLE_EQ(player->bounds().size.height, 375);
    EXPECT_NEAR(player->center().x, -146 + 667 / 2.0, 1e-9);
    EXPECT_NEAR(player->center().y, 146 + 375 / 2.0, 1e-9);
    EXPECT_TRUE(player->topBgImageView->hidden());

    video->videoPlayerViewSwitchOrientation(*player, false);
    advance(0.5);
    EXPECT_FALSE(video->isFullView);
    const CGRect frame = player->frame();
    EXPECT_DOUBLE_EQ(frame.origin.y, 20);
    EXPECT_DOUBLE_EQ(frame.size.width, 375);
    EXPECT_DOUBLE_EQ(frame.size.height, 187.5);
    EXPECT_FALSE(player->topBgImageView->hidden());
}

TEST_F(ArticleVideoTest, LandscapeLaysADarkStripUnderTheTopControlsAndPortraitTakesItAway)
{
    // Guards the strip: one gradient image view across the turned screen, under every control of
    // the top view, clear at its bottom and reaching black at location 2.5; none in portrait, and
    // never two however often the player turns.
    UIScreen::setProfile(ScreenProfile::phone47());
    auto video = videoWith(kOne);
    play(*video);
    ASSERT_TRUE(video->playerVideo);
    auto player = video->playerVideo;
    auto strips = [&] {
        std::vector<std::shared_ptr<CAGradientLayer>> found;
        for (const auto& view : player->topView->subviews())
            if (std::dynamic_pointer_cast<UIImageView>(view) && view != player->topBgImageView)
                for (const auto& layer : view->layer()->sublayers())
                    if (auto gradient = std::dynamic_pointer_cast<CAGradientLayer>(layer)) found.push_back(gradient);
        return found;
    };
    EXPECT_TRUE(strips().empty());
    for (int turn = 0; turn < 2; ++turn) {
        video->videoPlayerViewSwitchOrientation(*player, true);
        advance(0.5);
        ASSERT_EQ(strips().size(), 1u);
        const auto gradient = strips().front();
        EXPECT_EQ(gradient->startPoint, (CGPoint{0, 1}));
        EXPECT_EQ(gradient->endPoint, (CGPoint{0, 0}));
        EXPECT_EQ(gradient->colors, (std::vector<UIColor>{UIColor::clearColor(), UIColor::blackColor()}));
        EXPECT_EQ(gradient->locations, (std::vector<CGFloat>{0, 2.5}));
        const auto& controls = player->topView->subviews();
        const auto strip = std::find_if(controls.begin(), controls.end(),
                                        [&](const auto& view) { return view->layer()->sublayers().size() == 1 &&
                                                                       view->layer()->sublayers()[0] == gradient; });
        ASSERT_NE(strip, controls.end());
        EXPECT_EQ((*strip)->frame(), (CGRect{{0, 0}, {667, player->topView->bounds().size.height}}));
        // Right above the hidden background, below the back, share and hide buttons.
        EXPECT_EQ(strip - controls.begin(), 1);
        video->videoPlayerViewSwitchOrientation(*player, false);
        advance(0.5);
        EXPECT_TRUE(strips().empty());
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
