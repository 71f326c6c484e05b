#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/notification_center.hpp"
#include "platform/device/media_catalog.hpp"
#include "platform/device/video.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class VideoTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        MediaCatalog::setClip("http://video/clip.m3u8", 10.0);
        MediaCatalog::setClip("http://video/live.m3u8", std::numeric_limits<double>::infinity());
        for (const char* name : {AVPlayerItemDidPlayToEndTimeNotification, MPMoviePlayerPlaybackDidFinishNotification})
            NSNotificationCenter::defaultCenter().addObserver(
                this,
                [this](const NSNotification& n) {
                    ends.push_back(n.name + "@" + std::to_string(int(std::lround(RunLoop::main().now() - kTestEpoch))));
                    objects.push_back(n.object);
                    userInfo.push_back(n.userInfo);
                },
                name);
    }
    std::vector<std::string> ends;
    std::vector<const void*> objects;
    std::vector<Json> userInfo;
};

TEST_F(VideoTest, PlayerBecomesReadyPlaysOnTheClockAndPostsTheEndOfTheItem)
{
    auto player = AVPlayer::playerWithURL("http://video/clip.m3u8");
    auto item = player->currentItem();
    std::vector<AVPlayerItemStatus> seen;
    item->addStatusObserver([&](AVPlayerItem& i) { seen.push_back(i.status()); });
    EXPECT_EQ(item->status(), AVPlayerItemStatus::Unknown);
    player->play();  // waits for the item
    pump();
    EXPECT_EQ(seen, std::vector<AVPlayerItemStatus>{AVPlayerItemStatus::ReadyToPlay});
    EXPECT_EQ(player->status(), AVPlayerStatus::ReadyToPlay);
    EXPECT_DOUBLE_EQ(item->duration(), 10.0);

    advance(3);
    player->setRate(0);
    EXPECT_NEAR(player->currentTime(), 3.0, 1e-6);
    advance(20);
    EXPECT_TRUE(ends.empty());
    player->play();
    advance(6.9);
    EXPECT_TRUE(ends.empty());
    advance(0.2);
    EXPECT_EQ(ends, std::vector<std::string>{std::string(AVPlayerItemDidPlayToEndTimeNotification) + "@30"});
    EXPECT_EQ(objects[0], item.get());
    EXPECT_EQ(player->rate(), 0.0f);
}

TEST_F(VideoTest, UnknownAddressFailsRemovedItemAndLiveStreamNeverEnd)
{
    auto failing = AVPlayer::playerWithURL("http://video/none.m3u8");
    failing->play();
    pump();
    EXPECT_EQ(failing->status(), AVPlayerStatus::Failed);

    auto player = AVPlayer::playerWithURL("http://video/clip.m3u8");
    player->play();
    advance(2);
    player->setRate(0);
    player->replaceCurrentItemWithPlayerItem(nullptr);
    EXPECT_FALSE(player->currentItem());

    auto live = AVPlayer::playerWithURL("http://video/live.m3u8");
    live->play();
    advance(3600);
    EXPECT_NEAR(live->currentTime(), 3600, 1e-3);
    EXPECT_TRUE(ends.empty());
}

TEST_F(VideoTest, MoviePlayerFinishesWithItsReason)
{
    auto movie = MPMoviePlayerController::initWithContentURL("http://video/clip.m3u8");
    movie->play();
    EXPECT_EQ(movie->playbackState(), MPMoviePlaybackState::Playing);
    advance(4);
    movie->pause();
    advance(4);
    movie->play();
    advance(6);
    auto stopped = MPMoviePlayerController::initWithContentURL("http://video/clip.m3u8");
    stopped->play();
    advance(1);
    stopped->stop();
    auto broken = MPMoviePlayerController::initWithContentURL("http://video/none.mp4");
    broken->play();
    pump();

    const std::string finish = MPMoviePlayerPlaybackDidFinishNotification;
    EXPECT_EQ(ends, (std::vector<std::string>{finish + "@14", finish + "@15", finish + "@15"}));
    const char* key = MPMoviePlayerPlaybackDidFinishReasonUserInfoKey;
    EXPECT_EQ(userInfo[0][key], MPMovieFinishReasonPlaybackEnded);
    EXPECT_EQ(userInfo[1][key], MPMovieFinishReasonUserExited);
    EXPECT_EQ(userInfo[2][key], MPMovieFinishReasonPlaybackError);
    EXPECT_EQ(objects[0], movie.get());
    EXPECT_EQ(movie->playbackState(), MPMoviePlaybackState::Stopped);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
