#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "news/article/recorder/tq_audio_player_view_controller.hpp"
#include "news/article/recorder/tq_recoder_view.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/device/audio.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/support/command.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class RecorderListener : public TQRecoderViewDelegate {
public:
    void finishedRecoderFilePath(const std::optional<std::string>& path, bool choosed) override
    {
        calls.emplace_back(path, choosed);
    }
    std::vector<std::pair<std::optional<std::string>, bool>> calls;
};

class RecorderTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        Microphone::reset();
        Microphone::setPermission(AVAudioSessionRecordPermission::Granted);
        listener = std::make_shared<RecorderListener>();
    }
    void TearDown() override
    {
        Microphone::reset();
        UiTest::TearDown();
    }

    std::shared_ptr<TQRecoderView> openPanel()
    {
        auto panel = UIView::make<TQRecoderView>(window->bounds());
        window->addSubview(panel);
        panel->delegate = listener;
        return panel;
    }

    // Holds the button for a second of injected speech.
    void record(TQRecoderView& panel, UIControlEvents release = UIControlEventTouchUpInside)
    {
        panel.recoderButton->sendActionsForControlEvents(UIControlEventTouchDown);
        Microphone::inject(std::vector<std::int16_t>(44100, 1200));
        advance(1.0);
        panel.recoderButton->sendActionsForControlEvents(release);
    }

    std::shared_ptr<RecorderListener> listener;
};

TEST_F(RecorderTest, AConfirmedRecordingIsARealStereoWaveUnderTheCaches)
{
    // Guards the kept file: YES with a path in "TQCaches/Aduio" named by the time stamp, the box
    // showing the name only, and a WAV file that Python's wave reads as 2 channels, 16 bit,
    // 44.1 kHz, one second long.
    auto panel = openPanel();
    const std::string stamp = TQRecoderView::creatTimeData();  // the time recording starts
    record(*panel);
    ASSERT_TRUE(panel->nameLabel);
    EXPECT_EQ(panel->nameLabel->text(), stamp + ".wav");
    panel->sureSaveAudio();
    ASSERT_EQ(listener->calls.size(), 1u);
    const auto& [path, choosed] = listener->calls[0];
    EXPECT_TRUE(choosed);
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true).at(0) +
                         "/TQCaches/Aduio/" + stamp + ".wav");
    EXPECT_FALSE(panel->superview());
    auto read = runCommand("python3 -c " +
                           shellQuote("import sys, wave\nw = wave.open(sys.argv[1], 'rb')\n"
                                      "print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes())") +
                           " " + shellQuote(*path));
    EXPECT_EQ(read.exitCode, 0);
    EXPECT_EQ(read.output, "2 2 44100 44100\n");
}

TEST_F(RecorderTest, EachWayOutCallsTheDelegateAsItShould)
{
    // Guards the delegate table: a tap before pressing gives NO and no path; "取消" after a
    // recording gives NO with its path, the file kept; a release outside calls nothing, stops the
    // recorder and removes the panel.
    auto early = openPanel();
    early->cancelRecoder();
    ASSERT_EQ(listener->calls.size(), 1u);
    EXPECT_EQ(listener->calls[0], (std::pair<std::optional<std::string>, bool>{std::nullopt, false}));

    auto cancelled = openPanel();
    record(*cancelled);
    cancelled->cancelRecoder();
    ASSERT_EQ(listener->calls.size(), 2u);
    EXPECT_FALSE(listener->calls[1].second);
    ASSERT_TRUE(listener->calls[1].first);
    EXPECT_TRUE(std::filesystem::exists(*listener->calls[1].first));

    advance(1.0);
    auto outside = openPanel();
    record(*outside, UIControlEventTouchUpOutside);
    EXPECT_EQ(listener->calls.size(), 2u);
    EXPECT_FALSE(outside->superview());
    ASSERT_TRUE(outside->recorder);
    EXPECT_FALSE(outside->recorder->isRecording());
}

TEST_F(RecorderTest, TwoRecordingsInOneSecondKeepTheirOwnFiles)
{
    // Guards the names: a second recording in the same second is "<stamp>-2.wav", the first kept.
    auto first = openPanel();
    first->recoderButton->sendActionsForControlEvents(UIControlEventTouchDown);
    first->recoderButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    auto second = openPanel();
    second->recoderButton->sendActionsForControlEvents(UIControlEventTouchDown);
    second->recoderButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(first->filePathString && second->filePathString);
    EXPECT_NE(*first->filePathString, *second->filePathString);
    EXPECT_TRUE(second->filePathString->ends_with(TQRecoderView::creatTimeData() + "-2.wav"));
    EXPECT_TRUE(std::filesystem::exists(*first->filePathString));
}

TEST_F(RecorderTest, ARefusedMicrophoneIsNeverOfferedAsAKeptRecording)
{
    // Guards the failed start: with the microphone refused, "确定" closes the panel as a cancel and
    // says so on the console.
    Microphone::setPermission(AVAudioSessionRecordPermission::Denied);
    LogCapture log;
    auto panel = openPanel();
    record(*panel);
    panel->sureSaveAudio();
    ASSERT_EQ(listener->calls.size(), 1u);
    EXPECT_FALSE(listener->calls[0].second);
    EXPECT_TRUE(log.contains("could not start"));
    EXPECT_FALSE(panel->superview());
}

class AudioPlayerScreenTest : public UiTest {};

TEST_F(AudioPlayerScreenTest, PlayPauseAndTheEndBringBackThePlayPicture)
{
    // Guards the player: a tap plays (pause picture), another pauses keeping the place, the end of
    // the file brings back play and the next tap starts from the beginning; a missing file only
    // logs the error line.
    auto path = NSTemporaryDirectory() + "recording.wav";
    auto recorder = AVAudioRecorder::initWithURL(path, AudioRecorderSettings{});
    ASSERT_TRUE(recorder && recorder->prepareToRecord());
    Microphone::setPermission(AVAudioSessionRecordPermission::Granted);
    ASSERT_TRUE(recorder->record());
    advance(2.0);
    recorder->stop();

    auto screen = UIViewController::make<TQAudioPlayerViewController>();
    screen->initWithFilePathString(path);
    window->setRootViewController(UINavigationController::withRootViewController(screen));
    screen->view();
    ASSERT_TRUE(screen->player);
    EXPECT_FALSE(screen->player->isPlaying());
    screen->playButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(screen->playButton->selected());
    EXPECT_TRUE(screen->player->isPlaying());
    advance(0.5);
    screen->playButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_FALSE(screen->player->isPlaying());
    EXPECT_NEAR(screen->player->currentTime(), 0.5, 0.05);
    screen->playButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(2.0);
    EXPECT_FALSE(screen->playButton->selected());
    EXPECT_FALSE(screen->player->isPlaying());
    screen->playButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(screen->player->isPlaying());
    EXPECT_NEAR(screen->player->currentTime(), 0, 0.05);

    LogCapture log;
    auto missing = UIViewController::make<TQAudioPlayerViewController>();
    missing->initWithFilePathString(NSTemporaryDirectory() + "gone.wav");
    missing->view();
    EXPECT_FALSE(missing->player);
    EXPECT_TRUE(log.contains("ERror creating player: "));
    missing->playButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(missing->playButton->selected());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
