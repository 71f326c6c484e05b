/*
 * Drives the recorder, the audio session, the player and the streamer on a test clock: advance()
 * moves time, and file lengths, finish times and the amount of sound heard must follow it. Input
 * comes from samples queued in Microphone, and output is read back from SoundOutput and
 * AudioPlayback. Callbacks meant for the main thread arrive once pump() or advance() has run, and
 * the streamer's background work waits until the test runs it. Files are checked with python3's
 * wave module and ffprobe, so that the code is not measured only by its own reading.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/core/notification_center.hpp"
#include "platform/device/audio.hpp"
#include "platform/device/sound_output.hpp"
#include "tests/support/platform_test.hpp"
#include "tests/support/command.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// One line per file, "channels sampwidth framerate nframes first-samples...", as python3's wave
// module reads it (one interpreter for all the files: it is slow to start).
std::vector<std::string> pythonWave(const std::vector<std::filesystem::path>& files, int firstSamples = 0)
{
    // With a count of 0 only the four header numbers are printed. Otherwise n frames are unpacked
    // as signed 16-bit little-endian values, so a count fits 16-bit files only, and a stereo file
    // gives 2n numbers.
    const std::string script =
        "import sys, wave, struct\n"
        "n = int(sys.argv[1])\n"
        "for name in sys.argv[2:]:\n"
        "    w = wave.open(name, 'rb')\n"
        "    out = [w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()]\n"
        "    if n:\n"
        "        data = w.readframes(n)\n"
        "        out += list(struct.unpack('<%dh' % (len(data) // 2), data))\n"
        "    print(' '.join(map(str, out)))\n";
    std::string command = "python3 -c " + shellQuote(script) + " " + std::to_string(firstSamples);
    for (const auto& f : files) command += " " + shellQuote(f.string());
    auto r = runCommand(command);
    // A file that wave cannot open raises an exception, which ends the script and shows here as a
    // non-zero exit code.
    EXPECT_EQ(r.exitCode, 0);
    std::vector<std::string> lines;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AudioTest : public PlatformTest {};

TEST_F(AudioTest, RecorderWritesTheHeaderTheSettingsAskForAndTheTimeRecorded)
{
    struct Case {
        double rate;
        int channels;
        int bits;
        const char* expected;  // python's reading after 1.5 s
    };
    // The frame count is the rate times 1.5 s, for example 44100 * 1.5 = 66150, and the sample
    // width is in bytes, so 24 bits read as 3.
    const Case cases[] = {
        {44100.0, 2, 16, "2 2 44100 66150"},
        {22050.0, 1, 16, "1 2 22050 33075"},
        {8000.0, 1, 8, "1 1 8000 12000"},
        {48000.0, 2, 24, "2 3 48000 72000"},
    };
    std::vector<std::filesystem::path> files;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        // The rates in the table all differ, which keeps the files apart until they are read
        // together after the loop.
        const auto file = scratch() / ("rec-" + std::to_string(int(c.rate)) + ".wav");
        AudioRecorderSettings settings;
        settings.sampleRate = c.rate;
        settings.numberOfChannels = c.channels;
        settings.bitDepth = c.bits;
        auto recorder = AVAudioRecorder::initWithURL(file.string(), settings);
        ASSERT_TRUE(recorder);
        ASSERT_TRUE(recorder->prepareToRecord());
        ASSERT_TRUE(recorder->record());
        advance(1.0);
        recorder->pause();
        advance(5.0);  // paused time is not recorded
        // The second record() continues the same file: 1.0 s before the pause and 0.5 s after it
        // make 1.5 s.
        ASSERT_TRUE(recorder->record());
        advance(0.5);
        EXPECT_NEAR(recorder->currentTime(), 1.5, 1e-6);
        recorder->stop();
        EXPECT_FALSE(recorder->isRecording());
        files.push_back(file);
        expected.push_back(c.expected);
    }
    EXPECT_EQ(pythonWave(files), expected);
}

TEST_F(AudioTest, RecorderTakesTheMicrophoneSamplesThenSilenceOnEveryChannel)
{
    const auto file = scratch() / "voice.wav";
    Microphone::inject({1000, -2000, 32767});
    auto recorder = AVAudioRecorder::initWithURL("file://" + file.string(), AudioRecorderSettings{});
    ASSERT_TRUE(recorder && recorder->record());
    // 0.1 s at 44100 Hz is 4410 frames. The first four, on two channels, print as eight numbers:
    // each queued sample twice, then 0 0 for the frame after the queue ran out.
    advance(0.1);
    recorder->stop();
    EXPECT_EQ(pythonWave({file}, 4), std::vector<std::string>{"2 2 44100 4410 1000 1000 -2000 -2000 32767 32767 0 0"});
    EXPECT_EQ(Microphone::queued(), 0u);
}

TEST_F(AudioTest, MeteringReportsSilenceAndFullScale)
{
    auto recorder = AVAudioRecorder::initWithURL((scratch() / "m.wav").string(), AudioRecorderSettings{});
    ASSERT_TRUE(recorder);
    recorder->meteringEnabled = true;
    ASSERT_TRUE(recorder->record());
    advance(0.05);
    recorder->updateMeters();
    // Pure silence is reported as -160, the same value a channel that does not exist gives below.
    EXPECT_EQ(recorder->averagePowerForChannel(0), -160.0f);

    std::vector<std::int16_t> loud(4410);
    // Each sample has full magnitude and only the sign alternates, so average and peak both come
    // to about 0 dB. The 4410 samples fill exactly the 0.1 s that follows.
    for (std::size_t i = 0; i < loud.size(); ++i) loud[i] = i % 2 ? 32767 : -32767;
    Microphone::inject(loud);
    advance(0.1);
    recorder->updateMeters();
    EXPECT_NEAR(recorder->averagePowerForChannel(1), 0.0f, 0.01f);
    EXPECT_NEAR(recorder->peakPowerForChannel(0), 0.0f, 0.01f);
    EXPECT_EQ(recorder->averagePowerForChannel(2), -160.0f);  // no third channel
    recorder->stop();
}

TEST_F(AudioTest, RecorderRefusesWhatAWavOfIntegersCannotHoldAndWhatIsNotAllowed)
{
    const auto path = (scratch() / "x.wav").string();
    AudioRecorderSettings bigEndian, floats, aac, oddDepth;
    bigEndian.bigEndian = true;
    floats.floatSamples = true;
    aac.formatID = "aac ";
    // Twelve bits do not fill whole bytes, unlike the 8, 16 and 24 used above.
    oddDepth.bitDepth = 12;
    for (const auto& s : {bigEndian, floats, aac, oddDepth}) {
        std::string error;
        EXPECT_FALSE(AVAudioRecorder::initWithURL(path, s, &error));
        EXPECT_FALSE(error.empty());
    }

    // Permission is looked at when recording starts, not when the recorder is made: creation
    // succeeds while denied, and the same recorder works once access is granted.
    Microphone::setPermission(AVAudioSessionRecordPermission::Denied);
    auto recorder = AVAudioRecorder::initWithURL(path, AudioRecorderSettings{});
    ASSERT_TRUE(recorder);
    EXPECT_FALSE(recorder->record());

    Microphone::setPermission(AVAudioSessionRecordPermission::Granted);
    ASSERT_TRUE(recorder->record());
    advance(0.2);
    // There is no stop() first, so this deletes the file of a recording still under way.
    EXPECT_TRUE(recorder->deleteRecording());
    EXPECT_FALSE(std::filesystem::exists(path));

    // A folder that does not exist cannot take the file.
    auto nowhere = AVAudioRecorder::initWithURL((scratch() / "no" / "a.wav").string(), AudioRecorderSettings{});
    // Creating the recorder does not need the folder; the failure appears only when
    // prepareToRecord() has to make the file.
    ASSERT_TRUE(nowhere);
    EXPECT_FALSE(nowhere->prepareToRecord());
}

TEST_F(AudioTest, PermissionRequestIsAskedOnceAndAnsweredOnMain)
{
    Microphone::setPermission(AVAudioSessionRecordPermission::Undetermined);
    Microphone::setPermissionAnswer(false);
    std::vector<bool> answers;
    AVAudioSession::sharedInstance().requestRecordPermission([&](bool granted) { answers.push_back(granted); });
    // The answer is not delivered inside the request itself but on the next turn of the main loop,
    // which pump() gives.
    EXPECT_TRUE(answers.empty());
    pump();
    Microphone::setPermissionAnswer(true);  // the member is not asked again
    AVAudioSession::sharedInstance().requestRecordPermission([&](bool granted) { answers.push_back(granted); });
    pump();
    // The second request gets the stored refusal, although the prepared answer had been changed to
    // true in between.
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(AVAudioSession::sharedInstance().recordPermission(), AVAudioSessionRecordPermission::Denied);
}

TEST_F(AudioTest, ARecordingSessionAsksForTheMicrophoneTheFirstTimeOnly)
{
    struct Case {
        const char* category;
        bool answer;
        AVAudioSessionRecordPermission after;
    };
    // The playback category needs no microphone, so its permission stays undetermined whatever
    // answer is prepared, and recording is still not possible.
    const Case cases[] = {
        {"AVAudioSessionCategoryPlayAndRecord", true, AVAudioSessionRecordPermission::Granted},
        {"AVAudioSessionCategoryRecord", false, AVAudioSessionRecordPermission::Denied},
        {"AVAudioSessionCategoryPlayback", true, AVAudioSessionRecordPermission::Undetermined},
    };
    auto& session = AVAudioSession::sharedInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        Microphone::setPermission(AVAudioSessionRecordPermission::Undetermined);
        Microphone::setPermissionAnswer(c.answer);
        session.setCategory(c.category);
        session.setActive(true);
        EXPECT_EQ(session.recordPermission(), c.after);
        auto recorder = AVAudioRecorder::initWithURL((scratch() / "asked.wav").string(), AudioRecorderSettings{});
        ASSERT_TRUE(recorder);
        // record() is reached only if preparing succeeded; the two together must succeed in
        // exactly the case where access was granted.
        EXPECT_EQ(recorder->prepareToRecord() && recorder->record(), c.after == AVAudioSessionRecordPermission::Granted);
        recorder->stop();
        // Once decided, a later session does not ask again.
        Microphone::setPermissionAnswer(!c.answer);
        session.setActive(true);
        EXPECT_EQ(session.recordPermission(), c.after);
    }
}

// Notes when playback finished, in seconds since the start of the test clock, so that finish times
// can be compared directly with the sums of the advance() calls.
struct FinishLog : AVAudioPlayerDelegate {
    std::vector<double> times;
    void audioPlayerDidFinishPlaying(AVAudioPlayer&, bool ok) override
    {
        EXPECT_TRUE(ok);
        times.push_back(RunLoop::main().now() - kTestEpoch);
    }
};

std::filesystem::path writeSilence(const std::filesystem::path& file, double seconds)
{
    WavFormat f{8000, 1, 16};
    // The sample count is cut to a whole number before it is doubled for two bytes each, so the
    // data never ends in half a sample: 2.0 s gives 16000 samples, 32000 bytes.
    std::vector<std::uint8_t> pcm(std::size_t(seconds * 8000) * 2, 0);
    EXPECT_TRUE(writeWav(file, f, pcm));
    return file;
}

TEST_F(AudioTest, PlayerFinishesAfterTheFileDurationCountingPausesAndLoops)
{
    const auto file = writeSilence(scratch() / "two.wav", 2.0);
    EXPECT_EQ(pythonWave({file}), std::vector<std::string>{"1 2 8000 16000"});  // our writer, python's reader
    auto player = AVAudioPlayer::initWithContentsOfURL(file.string());
    ASSERT_TRUE(player);
    EXPECT_DOUBLE_EQ(player->duration(), 2.0);
    auto log = std::make_shared<FinishLog>();
    player->delegate = log;
    player->volume = 0.5f;
    ASSERT_TRUE(player->play());
    advance(0.5);
    player->pause();
    EXPECT_DOUBLE_EQ(player->currentTime(), 0.5);
    advance(10);
    EXPECT_TRUE(log->times.empty());
    player->play();
    // Half a second was played before the 10 s pause, leaving 1.5 s, so the end is due at 12.0.
    // This step stops at 11.99 and the next crosses it to 12.01.
    advance(1.49);
    EXPECT_TRUE(log->times.empty());
    advance(0.02);
    ASSERT_EQ(log->times.size(), 1u);
    EXPECT_NEAR(log->times[0], 12.0, 1e-6);
    EXPECT_FALSE(player->isPlaying());

    // The number counts repeats after the first pass, so 1 means the file is played twice.
    player->numberOfLoops = 1;
    player->play();
    advance(5);
    ASSERT_EQ(log->times.size(), 2u);
    EXPECT_NEAR(log->times[1], 16.01, 1e-6);  // two passes of 2 s from 12.01

    auto plays = AudioPlayback::plays();
    // Each play() is logged by itself: the first start, the resumption from 0.5 s and the looped
    // run.
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].url, file.string());
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_DOUBLE_EQ(plays[1].startPosition, 0.5);
    EXPECT_EQ(plays[2].numberOfLoops, 1);
}

TEST_F(AudioTest, PlayerRefusesMissingAndBrokenFilesAndTakesOtherFormatsFromTheCatalogue)
{
    std::string error;
    EXPECT_FALSE(AVAudioPlayer::initWithContentsOfURL((scratch() / "none.wav").string(), &error));
    EXPECT_FALSE(error.empty());

    const auto broken = scratch() / "broken.wav";
    // Has the RIFF and WAVE marks in place but no valid chunks after them, so looking at the marks
    // alone would not be enough to refuse it.
    std::ofstream(broken) << "RIFF....WAVEjunk";
    EXPECT_FALSE(AVAudioPlayer::initWithContentsOfURL(broken.string(), &error));

    // An mp3's duration comes from its header (voice.mp3, made at build time), as ffprobe reads
    // it; a file that only starts like one is refused.
    const auto mp3 = scratch() / "shake.mp3";
    std::ofstream(mp3) << "ID3";
    EXPECT_FALSE(AVAudioPlayer::initWithContentsOfURL(mp3.string(), &error));
    const std::string voice = std::string(NEARWELL_MEDIA_DIR) + "/voice.mp3";
    // Prints the bare duration in seconds; std::stod stops at the newline after it.
    const auto probed = runCommand("ffprobe -v error -show_entries format=duration -of csv=p=0 " + shellQuote(voice));
    ASSERT_EQ(probed.exitCode, 0);
    auto player = AVAudioPlayer::initWithContentsOfURL("file://" + voice);
    ASSERT_TRUE(player);
    EXPECT_NEAR(player->duration(), std::stod(probed.output), 1e-3);
}

TEST_F(AudioTest, StreamerAnnouncesStopFromItsPlaybackThread)
{
    auto& background = manualBackground();
    const std::string voice = std::string(NEARWELL_MEDIA_DIR) + "/voice.mp3";  // 5.07 s
    std::vector<std::pair<std::string, bool>> stops;  // url, on the main thread
    // The observer is called on whichever thread posts the notification, including the playback
    // thread below, so additions to the list are locked.
    std::mutex stopsMutex;
    NSNotificationCenter::defaultCenter().addObserver(
        this,
        [&](const NSNotification& n) {
            std::lock_guard lock(stopsMutex);
            stops.emplace_back(static_cast<const AudioStreamer*>(n.object)->url(), RunLoop::main().isMainThread());
        },
        kAudioStreamerStopNotification);

    auto streamer = AudioStreamer::initWithURL(voice);
    streamer->start();
    EXPECT_TRUE(streamer->isPlaying());
    background.runAll();  // reads the stream's header and decodes its sound
    pump();
    // Kept now because soundVoice() returns to 0 after the end, while the sound heard can still be
    // looked up by this number. This voice holds two values per frame, hence the division by 2 *
    // 44100 below.
    const int sound = streamer->soundVoice();
    EXPECT_NE(sound, 0);
    advance(5.0);
    // At 5.0 s the 5.07 s file is still playing and nothing is queued; the next 0.1 s passes its
    // end and queues the one task that announces the stop.
    EXPECT_EQ(background.pending(), 0u);
    advance(0.1);
    EXPECT_EQ(background.pending(), 1u);
    // Runs that task off the main thread, which is why the recorded flag must be false. After
    // join() the list can be read without the lock.
    std::thread playback([&] { background.runAll(); });
    playback.join();
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0], std::make_pair(voice, false));
    EXPECT_FALSE(streamer->isPlaying());
    pump();
    EXPECT_EQ(streamer->soundVoice(), 0);
    // The tone (five seconds at 523 Hz) was heard whole.
    EXPECT_NEAR(double(SoundOutput::shared().heard(sound).size()) / (2 * 44100), 5.0, 0.03);

    // A stop by the client and a stream that cannot be opened announce too, once each.
    streamer->start();
    streamer->stop();
    // The second stop() finds nothing playing and announces nothing, so the total of three is the
    // natural end, one client stop and the stream that could not be opened.
    streamer->stop();
    auto unknown = AudioStreamer::initWithURL((scratch() / "missing.mp3").string());
    unknown->start();
    background.runAll();
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_TRUE(unknown->failed());
    EXPECT_FALSE(streamer->failed());
    // Lets the time of a full play pass to show that the stopped streamer left no end-of-stream
    // task behind.
    advance(5);
    EXPECT_EQ(background.pending(), 0u);
}

TEST_F(AudioTest, APlayersSoundGoesToTheOutputOnTheClock)
{
    // voice.mp3 is ffmpeg's 523 Hz sine: a second heard holds about 523 rising zero crossings.
    auto player = AVAudioPlayer::initWithContentsOfURL(std::string(NEARWELL_MEDIA_DIR) + "/voice.mp3");
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->play());
    const int voice = player->voice();
    ASSERT_NE(voice, 0);
    advance(1.0);
    const auto heard = SoundOutput::shared().heard(voice);
    ASSERT_EQ(heard.size(), 44100u);
    // A sine rises through zero once per period, so the count over one second is its frequency,
    // give or take the cut at either end.
    int rising = 0;
    for (std::size_t i = 1; i < heard.size(); ++i)
        if (heard[i - 1] < 0 && heard[i] >= 0) ++rising;
    EXPECT_NEAR(rising, 523, 3);
    // Paused, nothing more is heard; the end of the file ends the voice.
    player->pause();
    advance(1.0);
    EXPECT_EQ(SoundOutput::shared().heard(voice).size(), 44100u);
    player->play();
    // Resuming gives the sound a new voice, so the number is fetched again; the first voice keeps
    // the one second it was heard for.
    const int second = player->voice();
    advance(10);
    EXPECT_FALSE(SoundOutput::shared().isPlaying(second));
    // The source's five seconds of tone, less the one heard before the pause.
    EXPECT_NEAR(double(SoundOutput::shared().heard(second).size()) / 44100, 4.0, 0.03);
}

TEST_F(AudioTest, SystemSoundsAreRecorded)
{
    AudioServicesPlaySystemSound(1109);
    AudioServicesPlaySystemSound(4095);
    // Both sounds are kept, in the order played.
    EXPECT_EQ(playedSystemSounds(), (std::vector<SystemSoundID>{1109, 4095}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
