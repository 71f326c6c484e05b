/*
 * Opens generated and deliberately broken media through the players and checks duration, pictures,
 * sound, end notices, failures and clean-up. Opening only starts the work: a test pumps until the
 * item settles as ready or failed, then moves the test clock with advance and asks for the picture
 * at the player's own time. The shared fixture records the end notices of both player kinds, so a
 * test can check that an end came once, in the right order, or not at all. Some tests go past the
 * players to the probe functions or the sound output, and one runs a small HTTP server to count
 * requests.
 */
#include <httplib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/notification_center.hpp"
#include "platform/device/media_decoder.hpp"
#include "platform/device/sound_output.hpp"
#include "platform/device/video.hpp"
#include "platform/graphics/image.hpp"
#include "tests/support/build_paths.hpp"
#include "tests/support/command.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// The clips made at build time by scripts/make-media-clips.
std::string clipPath(const std::string& name) { return std::string(NEARWELL_MEDIA_DIR) + "/" + name; }

// The container's duration as ffprobe, an independent reader, gives it.
double ffprobeDuration(const std::string& path)
{
    const auto probed = runCommand("ffprobe -v error -show_entries format=duration -of csv=p=0 " + shellQuote(path));
    // A failed run gives -1, and output that is not a number becomes 0 through atof. The caller's
    // check for a value above 0 rejects both, so a broken ffprobe cannot pass as a duration.
    return probed.exitCode == 0 ? std::atof(probed.output.c_str()) : -1;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether the picture's middle is near the colour (the encoder's colour conversion moves it a little).
::testing::AssertionResult middleIs(const std::shared_ptr<CGImage>& picture, RGBA8 colour)
{
    // A null picture becomes a failed assertion here, so callers may pass the result of pictureAt
    // straight in.
    if (!picture) return ::testing::AssertionFailure() << "no picture";
    const RGBA8 seen = picture->pixelAt(picture->width() / 2, picture->height() / 2);
    // Only red, green and blue are compared; alpha is ignored. Each may be off by up to 16, so
    // against a wanted 255 a value of 239 passes and 238 fails.
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(seen[i]) - int(colour[i])) > 16)
            return ::testing::AssertionFailure() << "middle is " << int(seen[0]) << "," << int(seen[1]) << "," << int(seen[2]);
    return ::testing::AssertionSuccess();
}

constexpr RGBA8 kRed{255, 0, 0, 255}, kLime{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

class VideoTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        // One handler takes both notices, so their order relative to each other is kept in the
        // recorded lists.
        for (const char* name : {AVPlayerItemDidPlayToEndTimeNotification, MPMoviePlayerPlaybackDidFinishNotification})
            NSNotificationCenter::defaultCenter().addObserver(
                this,
                [this](const NSNotification& n) {
                    // Stores the name with the clock's seconds since the test epoch, rounded to a
                    // tenth and cut to four characters: 8 s gives "8.000000" and then "@8.00",
                    // while 10 s gives "@10.0". Expected strings must follow this cut.
                    ends.push_back(n.name + "@" + std::to_string(std::lround((RunLoop::main().now() - kTestEpoch) * 10) / 10.0).substr(0, 4));
                    objects.push_back(n.object);
                    userInfo.push_back(n.userInfo);
                },
                name);
    }
    // The three lists grow together, so one index describes the same notice in all of them.
    std::vector<std::string> ends;
    // Bare addresses, kept for comparing identity only. They do not keep the poster alive, so a
    // test must hold the object it compares with.
    std::vector<const void*> objects;
    std::vector<Json> userInfo;
};

TEST_F(VideoTest, AClipsDurationIsTheOneFfprobeReads)
{
    for (const char* name : {"clip.mp4", "clip-2.mp4", "clip-3.mp4", "colours.mp4", "voice.mp3"}) {
        const double expected = ffprobeDuration(clipPath(name));
        ASSERT_GT(expected, 0) << name;
        // The address is given as a file URL here and as a plain path further down, so both forms
        // are covered.
        auto item = AVPlayerItem::playerItemWithURL("file://" + clipPath(name));
        pump();
        ASSERT_EQ(item->status(), AVPlayerItemStatus::ReadyToPlay) << name;
        EXPECT_NEAR(item->duration(), expected, 1e-3) << name;
    }
    auto item = AVPlayerItem::playerItemWithURL(clipPath("clip.mp4"));
    pump();
    EXPECT_EQ(item->presentationSize().width, 320);
    EXPECT_EQ(item->presentationSize().height, 180);
}

TEST_F(VideoTest, ThePictureOnTheClockIsTheOneTheSourcePutThereUntilTheEnd)
{
    // colours.mp4: one second each of red, lime and blue.
    auto player = AVPlayer::playerWithURL(clipPath("colours.mp4"));
    auto item = player->currentItem();
    std::vector<AVPlayerItemStatus> seen;
    // The list must end up with ReadyToPlay alone: registering does not report the current
    // Unknown, and becoming ready is reported once.
    item->addStatusObserver([&](AVPlayerItem& i) { seen.push_back(i.status()); });
    EXPECT_EQ(item->status(), AVPlayerItemStatus::Unknown);
    EXPECT_FALSE(item->pictureAt(0, 160, 90));
    player->play();  // waits for the item
    pump();
    EXPECT_EQ(seen, std::vector<AVPlayerItemStatus>{AVPlayerItemStatus::ReadyToPlay});
    EXPECT_EQ(player->status(), AVPlayerStatus::ReadyToPlay);

    struct Step {
        double advance;
        RGBA8 colour;
    };
    // The steps add up, so the clock reads 0.5, 1.5, 1.95 and 2.05 s. The last two fall just
    // either side of the change from lime to blue at 2 s.
    for (const Step& step : {Step{0.5, kRed}, Step{1.0, kLime}, Step{0.45, kLime}, Step{0.1, kBlue}}) {
        advance(step.advance);
        EXPECT_TRUE(middleIs(item->pictureAt(player->currentTime(), 160, 90), step.colour)) << player->currentTime();
    }
    // The picture is fitted to the size asked for, its shape kept.
    auto picture = item->pictureAt(player->currentTime(), 320, 320);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 320);
    // The wide picture fills the 320 width, and its 16:9 shape then gives 320 * 9 / 16 = 180, not
    // the 320 asked for.
    EXPECT_EQ(picture->height(), 180);

    // Paused, the clock moves and the picture does not; a seek shows the picture at its time.
    player->pause();
    advance(5);
    EXPECT_TRUE(middleIs(item->pictureAt(player->currentTime(), 160, 90), kBlue));
    player->seekToTime(0.2);
    EXPECT_TRUE(middleIs(item->pictureAt(player->currentTime(), 160, 90), kRed));
    EXPECT_TRUE(ends.empty());

    // Playing on from 0.2 s, the clip ends at 3 s on the clock: 2.8 s later.
    player->play();
    // 0.2 + 2.75 = 2.95 s, just short of the end. The next 0.1 s would reach 3.05, yet the
    // player's time must stop at 3.0.
    advance(2.75);
    EXPECT_TRUE(ends.empty());
    advance(0.1);
    ASSERT_EQ(ends.size(), 1u);
    // Only the name before the "@" is compared, as the recorded time also includes the 5 s spent
    // paused.
    EXPECT_EQ(ends[0].substr(0, ends[0].find('@')), AVPlayerItemDidPlayToEndTimeNotification);
    EXPECT_EQ(objects[0], item.get());
    EXPECT_EQ(player->rate(), 0.0f);
    EXPECT_NEAR(player->currentTime(), 3.0, 1e-6);
    // At the end time itself the last picture is still given, not a null one.
    EXPECT_TRUE(middleIs(item->pictureAt(player->currentTime(), 160, 90), kBlue));
}

TEST_F(VideoTest, ThePicturesAreTheSameOnEveryRun)
{
    // The worker runs at its own speed; the picture at a clock time does not depend on it.
    std::vector<std::vector<std::uint8_t>> runs;
    // Each pass opens a fresh player, so nothing decoded in the first run can serve the second.
    for (int run = 0; run < 2; ++run) {
        auto player = AVPlayer::playerWithURL(clipPath("clip.mp4"));
        player->play();
        pump();
        advance(1.5);
        auto picture = player->currentItem()->pictureAt(player->currentTime(), 320, 180);
        ASSERT_TRUE(picture);
        runs.push_back(picture->rgba());
    }
    EXPECT_TRUE(runs[0] == runs[1]);
}

TEST_F(VideoTest, TheClipsSoundGoesToTheOutputWhilePlaying)
{
    // clip.mp4's sound is ffmpeg's 440 Hz sine: a second heard holds about 440 rising zero
    // crossings on each channel.
    auto player = AVPlayer::playerWithURL(clipPath("clip.mp4"));
    player->play();
    pump();
    const int voice = player->soundVoice();
    // 0 means that the player has no voice, as the check after the pause shows.
    ASSERT_NE(voice, 0);
    advance(1.0);
    const auto heard = SoundOutput::shared().heard(voice);
    // Two interleaved channels at 44100 samples a second: one second on the clock must give
    // exactly 88200 values.
    ASSERT_EQ(heard.size(), 2u * 44100);
    int rising = 0;
    // Stepping by two from index 2 compares each sample with the one before it on the same
    // channel. Needing below zero and then zero or above counts a cycle once, even if a sample
    // lands exactly on zero.
    for (std::size_t i = 2; i < heard.size(); i += 2)
        if (heard[i - 2] < 0 && heard[i] >= 0) ++rising;
    EXPECT_NEAR(rising, 440, 3);
    player->pause();
    EXPECT_EQ(player->soundVoice(), 0);
    EXPECT_FALSE(SoundOutput::shared().isPlaying(voice));
    player->play();
    pump();
    EXPECT_NE(player->soundVoice(), 0);
    player.reset();
    // The player is gone and cannot be asked for its voice, so the output's latest one is checked
    // instead.
    EXPECT_FALSE(SoundOutput::shared().isPlaying(SoundOutput::shared().latest()));
}

TEST_F(VideoTest, APlayerReleasedMidClipEndsItsWorker)
{
    auto player = AVPlayer::playerWithURL(clipPath("clip.mp4"));
    player->play();
    pump();
    advance(1);
    // The item is reached through the player each time and not kept in a local, which would hold
    // it alive past the reset below.
    EXPECT_TRUE(player->currentItem()->pictureAt(player->currentTime(), 320, 180));
    EXPECT_TRUE(player->currentItem()->isDecoding());
    EXPECT_EQ(AVPlayerItem::liveDecoders(), 1);
    player.reset();
    // There is no pump between the reset and this check, so the decoder must be gone by the time
    // the release returns.
    EXPECT_EQ(AVPlayerItem::liveDecoders(), 0);
    // Only 3 s of the clip were left, so an end still scheduled for the released player would show
    // up within these 10 s.
    advance(10);
    EXPECT_TRUE(ends.empty());

    // Replacing the item ends the old item's worker too.
    player = AVPlayer::playerWithURL(clipPath("clip.mp4"));
    player->play();
    pump();
    EXPECT_TRUE(player->currentItem()->pictureAt(0, 320, 180));
    // The player itself lives on here, so the count can only drop because the item was taken out.
    player->replaceCurrentItemWithPlayerItem(nullptr);
    EXPECT_EQ(AVPlayerItem::liveDecoders(), 0);
}

TEST_F(VideoTest, BadMediaFailsWithoutPictures)
{
    const auto folder = scratch();
    writeFile(folder / "truncated.mp4", readFile(clipPath("clip.mp4")).substr(0, 3000));
    writeFile(folder / "text.mp4", "<html><body>没有找到该视频</body></html>\n");
    writeFile(folder / "empty.mp4", "");
    // The playlist is well formed; only the segment it names is absent, so the failure has to come
    // from following the entry.
    writeFile(folder / "nowhere.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\n" + (folder / "none/segment.ts").string() +
                                           "\n#EXT-X-ENDLIST\n");
    struct Case {
        std::string name, address;
    };
    const std::vector<Case> cases = {
        {"a truncated clip", (folder / "truncated.mp4").string()},
        {"a text file named .mp4", (folder / "text.mp4").string()},
        {"an empty file", (folder / "empty.mp4").string()},
        {"a playlist pointing nowhere", (folder / "nowhere.m3u8").string()},
        {"a frame size beyond the bound", clipPath("huge.mp4")},
        {"no such file", (folder / "missing.mp4").string()},
        {"a server that is not there", "http://127.0.0.1:9/clip.mp4"},
    };
    for (const Case& c : cases) {
        auto player = AVPlayer::playerWithURL(c.address);
        player->play();
        pump();
        EXPECT_EQ(player->status(), AVPlayerStatus::Failed) << c.name;
        EXPECT_FALSE(player->currentItem()->errorDescription().empty()) << c.name;
        EXPECT_FALSE(player->currentItem()->pictureAt(0, 320, 180)) << c.name;
        advance(10);
        // The list is not cleared between cases, so one stray end notice also fails the cases
        // after it.
        EXPECT_TRUE(ends.empty()) << c.name;
    }
    // The frame size is refused from the header, before any picture is decoded.
    EXPECT_NE(probeMedia(clipPath("huge.mp4")).error.find("4608 x 4608"), std::string::npos);
}

TEST_F(VideoTest, TablesClaimingMillionsOfEntriesAreRefusedTheirMemory)
{
    // Guards the demuxer's allocations: a 1 KB clip whose sample tables claim 60 million entries
    // asked for 240, 240 and 480 MB at once before the read failed.
    const std::string bytes =
        readFile(std::string(NEARWELL_SOURCE) + "/fuzz/corpus/media/regress-huge-sample-tables.mp4");
    // Keeps the premise true: the input is tiny, so large allocations can only come from the
    // counts it claims.
    ASSERT_LT(bytes.size(), 2000u);
    const auto result = probeMediaBytes(bytes);
    EXPECT_FALSE(result.info);
    // This is the system's text for ENOMEM. Matching it shows that the read stopped at a refused
    // allocation and not at some other parse error.
    EXPECT_NE(result.error.find("Cannot allocate memory"), std::string::npos) << result.error;
    // A clip the players need still opens under the cap.
    EXPECT_TRUE(probeMediaBytes(readFile(clipPath("clip.mp4"))).info);
}

TEST_F(VideoTest, ALivePlaylistNeverEnds)
{
    // A playlist without an end mark over the generated live segments.
    std::string playlist = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:0\n";
    // Segments are named by their clip path because a bare name would be looked up beside the
    // playlist, in the scratch folder.
    for (int i = 0; i < 4; ++i) playlist += "#EXTINF:2.0,\n" + clipPath("live/segment-" + std::to_string(i) + ".ts") + "\n";
    writeFile(scratch() / "live.m3u8", playlist);
    auto live = AVPlayer::playerWithURL((scratch() / "live.m3u8").string());
    live->play();
    pump();
    ASSERT_EQ(live->status(), AVPlayerStatus::ReadyToPlay) << live->currentItem()->errorDescription();
    EXPECT_TRUE(std::isinf(live->currentItem()->duration()));
    // The four segments hold 8 s in all, so an hour runs far past the listed media and must still
    // bring no end.
    advance(3600);
    EXPECT_NEAR(live->currentTime(), 3600, 1e-3);
    EXPECT_TRUE(ends.empty());
}

TEST_F(VideoTest, AStreamIsFetchedOnceForItsHeaderAndItsFirstPictures)
{
    // A live playlist and its segments over HTTP, every request counted (a live stream has no
    // sound decoded of its own, which would read the stream a second time).
    httplib::Server server;
    std::mutex mutex;
    std::map<std::string, int> gets;
    std::string playlist = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:0\n";
    // Bare names resolve against the playlist's own address, so the segment requests come back to
    // this server and are counted.
    for (int i = 0; i < 4; ++i) playlist += "#EXTINF:2.0,\nsegment-" + std::to_string(i) + ".ts\n";
    server.Get(R"(/(.+))", [&](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1].str();
        {
            // The server answers requests on its own threads, so the counts need the lock.
            std::lock_guard lock(mutex);
            ++gets[name];
        }
        if (name == "live.m3u8") return res.set_content(playlist, "application/vnd.apple.mpegurl");
        res.set_content(readFile(clipPath("live/" + name)), "video/mp2t");
    });
    // One request per connection: the server closes it after the response, leaving no idle
    // connection to hold up the stop below.
    server.set_keep_alive_max_count(1);
    // Binding comes before the serving thread starts, since the system picks the port and the
    // address below needs its number.
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.listen_after_bind(); });

    auto player = AVPlayer::playerWithURL("http://127.0.0.1:" + std::to_string(port) + "/live.m3u8");
    player->play();
    pump();
    ASSERT_EQ(player->status(), AVPlayerStatus::ReadyToPlay) << player->currentItem()->errorDescription();
    EXPECT_TRUE(player->currentItem()->pictureAt(0, 320, 180));
    player.reset();  // ends the worker: nothing is fetched after this
    server.stop();
    // The listen call returns only after the server's workers have finished, so once joined the
    // counts can be read without the lock.
    serving.join();
    ASSERT_TRUE(gets.count("live.m3u8"));
    // Segments that were not requested have no entry and are not required; what was requested must
    // have been fetched exactly once.
    for (const auto& [name, count] : gets) EXPECT_EQ(count, 1) << name;
}

TEST_F(VideoTest, MoviePlayerFinishesWithItsReason)
{
    // clip.mp4 is 4 s long.
    auto movie = MPMoviePlayerController::initWithContentURL(clipPath("clip.mp4"));
    movie->play();
    EXPECT_EQ(movie->playbackState(), MPMoviePlaybackState::Playing);
    advance(2);
    EXPECT_NEAR(movie->duration(), 4.0, 1e-3);
    movie->pause();
    advance(4);
    movie->play();
    // 2 s played, 4 s paused and the remaining 2 s put the end at 8, while the clock goes on to 9.
    // The next player therefore starts at 9 and is stopped at 10.
    advance(3);  // ends at 8
    auto stopped = MPMoviePlayerController::initWithContentURL(clipPath("clip.mp4"));
    stopped->play();
    advance(1);
    stopped->stop();  // at 10
    auto broken = MPMoviePlayerController::initWithContentURL(scratch().string() + "/none.mp4");
    broken->play();
    // No clock time is needed for the missing file to fail, so its finish is also stamped 10.0,
    // after the stopped player's.
    pump();

    // The movie player's own player posts the item's end first.
    const std::string finish = MPMoviePlayerPlaybackDidFinishNotification;
    EXPECT_EQ(ends, (std::vector<std::string>{std::string(AVPlayerItemDidPlayToEndTimeNotification) + "@8.00",
                                              finish + "@8.00", finish + "@10.0", finish + "@10.0"}));
    const char* key = MPMoviePlayerPlaybackDidFinishReasonUserInfoKey;
    ASSERT_EQ(userInfo.size(), 4u);
    // Index 0 is the inner player's item end, so the finish reasons start at 1. The stopped and
    // broken players add a finish notice but no item end.
    EXPECT_EQ(userInfo[1][key], MPMovieFinishReasonPlaybackEnded);
    EXPECT_EQ(userInfo[2][key], MPMovieFinishReasonUserExited);
    EXPECT_EQ(userInfo[3][key], MPMovieFinishReasonPlaybackError);
    EXPECT_EQ(objects[1], movie.get());
    EXPECT_EQ(movie->playbackState(), MPMoviePlaybackState::Stopped);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
