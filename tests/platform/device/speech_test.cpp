/*
 * Exercises the speech synthesizer on the test clock: it writes each reading to a WAV file, plays
 * it through the sound output, and reports progress and completion to a delegate. The listener
 * keeps the order of the callbacks apart from their details, so a test can compare either. File
 * lengths are measured by Python's wave module or by the project's own reader, and completion is
 * expected exactly where the audio ends. Pausing shifts that moment, and stopping cancels it.
 */
#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/sound_output.hpp"
#include "platform/device/speech.hpp"
#include "platform/device/wav_file.hpp"
#include "tests/support/platform_test.hpp"
#include "tests/support/command.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Runs of the same callback are folded into one entry in events, because the number of buffer and
// word reports depends on the text; their values are kept in full in buffer and progress.
struct Listener : SpeechSynthesizerDelegate {
    std::vector<std::string> events;
    std::vector<int> buffer;
    // Percent, begin and end of each word, with begin included and end excluded.
    std::vector<std::array<int, 3>> progress;
    std::optional<SpeechError> error;
    // Seconds since the test epoch; -1 means that completion has not been reported.
    double completedAt = -1;

    void onSpeakBegin() override { events.push_back("begin"); }
    void onBufferProgress(int percent, const std::string&) override
    {
        buffer.push_back(percent);
        if (events.empty() || events.back() != "buffer") events.push_back("buffer");
    }
    void onSpeakProgress(int percent, int begin, int end) override
    {
        progress.push_back({percent, begin, end});
        // Looks at the last event without an empty check, so some callback must have been logged
        // before the first word.
        if (events.back() != "progress") events.push_back("progress");
    }
    void onSpeakPaused() override { events.push_back("paused"); }
    void onSpeakResumed() override { events.push_back("resumed"); }
    void onCompleted(const std::optional<SpeechError>& e) override
    {
        events.push_back("completed");
        error = e;
        completedAt = RunLoop::main().now() - kTestEpoch;
    }
};

class SpeechTest : public PlatformTest {
protected:
    // The synthesizer is a shared instance, so each test points it at its own scratch folder and
    // listener before speaking.
    void SetUp() override
    {
        PlatformTest::SetUp();
        synth = SpeechSynthesizer::sharedInstance();
        synth->setAudioFolder(scratch());
        listener = std::make_shared<Listener>();
        synth->delegate = listener;
    }

    // Frames and rate of each file as python3's wave module reads them (one interpreter for all:
    // it is slow to start); every file must be mono 16-bit.
    std::vector<std::pair<long, long>> pythonFramesAndRates(const std::vector<std::filesystem::path>& files)
    {
        // Prints four numbers per file, in the order the files were given, which the loop below
        // reads back in the same order.
        std::string command = "python3 -c " +
                              shellQuote("import sys, wave\nfor name in sys.argv[1:]:\n    w = wave.open(name)\n"
                                         "    print(w.getnframes(), w.getframerate(), w.getnchannels(), w.getsampwidth())");
        for (const auto& f : files) command += " " + shellQuote(f.string());
        auto r = runCommand(command);
        EXPECT_EQ(r.exitCode, 0);
        std::vector<std::pair<long, long>> out;
        std::istringstream in(r.output);
        long frames = 0, rate = 0, channels = 0, width = 0;
        while (in >> frames >> rate >> channels >> width) {
            EXPECT_EQ(channels, 1);
            EXPECT_EQ(width, 2);
            out.emplace_back(frames, rate);
        }
        // A file Python could not open would leave fewer rows, and the callers index by position.
        EXPECT_EQ(out.size(), files.size());
        return out;
    }

    std::shared_ptr<SpeechSynthesizer> synth;
    std::shared_ptr<Listener> listener;
};

TEST_F(SpeechTest, SpeakingWritesAWavWhoseDurationGrowsWithTheText)
{
    const std::string shortText = "今天天气很好。";
    const std::string longText = "今天天气很好。我们一起去公园散步，然后去图书馆看书，晚上回家吃饭。";
    std::vector<std::filesystem::path> files;
    // Set before the first reading, as the rate applies to all three files and is checked in each.
    synth->setParameter("16000", SpeechParameter::sampleRate);
    for (const std::string& text : {shortText, longText}) {
        synth->startSpeaking(text);
        // The clock is not advanced between readings: a pump is enough to have the file written,
        // and the next start does not wait for the earlier audio to end.
        pump();
        files.push_back(synth->lastAudioFile());
    }
    synth->setParameter("100", SpeechParameter::speed);  // faster speech is shorter
    synth->startSpeaking(longText);
    pump();
    files.push_back(synth->lastAudioFile());
    EXPECT_NE(files[0], files[1]);

    const auto read = pythonFramesAndRates(files);
    ASSERT_EQ(read.size(), 3u);
    for (const auto& [frames, rate] : read) EXPECT_EQ(rate, 16000);
    // At 16000 frames a second a quarter of a second is 4000 frames. The other limits are ratios,
    // so they hold without fixing exact lengths: the long text takes over three times the short
    // one, and at speed 100 less than three quarters of its own normal time.
    EXPECT_GT(read[0].first, 16000 / 4);  // more than a quarter of a second of speech
    EXPECT_GT(read[1].first, 3 * read[0].first);
    EXPECT_LT(read[2].first, read[1].first * 3 / 4);
}

TEST_F(SpeechTest, CallbacksComeInOrderOnTheClockAndCompleteAtTheEndOfTheAudio)
{
    const std::string text = "Good evening. This is the evening paper.";
    synth->setParameter("en", SpeechParameter::voiceName);
    synth->startSpeaking(text);
    EXPECT_TRUE(synth->isSpeaking());
    pump();
    ASSERT_GE(listener->events.size(), 2u);  // the first word starts at 0 s and may follow at once
    EXPECT_EQ(listener->events[0], "buffer");
    EXPECT_EQ(listener->events[1], "begin");
    EXPECT_EQ(listener->buffer.back(), 100);
    EXPECT_TRUE(std::is_sorted(listener->buffer.begin(), listener->buffer.end()));

    auto info = readWavInfo(synth->lastAudioFile());
    ASSERT_TRUE(info);
    const double duration = info->duration();
    const int voice = SoundOutput::shared().latest();
    ASSERT_NE(voice, 0);
    // Stops 0.01 seconds short of the end to show that completion is not early; the next step
    // crosses the end.
    advance(duration - 0.01);
    EXPECT_EQ(listener->events.back(), "progress");
    EXPECT_EQ(listener->completedAt, -1);
    advance(0.02);
    EXPECT_EQ(listener->events, (std::vector<std::string>{"buffer", "begin", "progress", "completed"}));
    EXPECT_FALSE(listener->error);
    // The clock is already 0.01 seconds past the end, yet the tolerance is a millionth: the
    // callback must run at its own due time, not when the advance is over.
    EXPECT_NEAR(listener->completedAt, duration, 1e-6);
    EXPECT_FALSE(synth->isSpeaking());
    // What was spoken went to the sound output, the whole of it.
    EXPECT_TRUE(SoundOutput::shared().heard(voice) == readWavSamples16(synth->lastAudioFile()));

    // Words arrive in order and lie inside the text; the last reaches its end.
    ASSERT_GE(listener->progress.size(), 6u);
    // Begin positions must rise strictly, so no word is reported twice, while the percentage may
    // repeat for neighbouring short words.
    for (std::size_t i = 1; i < listener->progress.size(); ++i) {
        EXPECT_GE(listener->progress[i][0], listener->progress[i - 1][0]);
        EXPECT_GT(listener->progress[i][1], listener->progress[i - 1][1]);
    }
    for (auto& p : listener->progress) {
        EXPECT_LT(p[1], p[2]);
        EXPECT_LE(p[2], int(text.size()));
    }
    // The second word covers positions 5 to 12. Positions count UTF-16 units, which equal bytes in
    // this ASCII text, so substr can use them directly.
    EXPECT_EQ(text.substr(std::size_t(listener->progress[1][1]),
                          std::size_t(listener->progress[1][2] - listener->progress[1][1])),
              "evening");
    const auto& last = listener->progress.back();
    EXPECT_EQ(text.substr(std::size_t(last[1]), std::size_t(last[2] - last[1])), "paper");
    // Integer division: "paper" ends at 39 of 40 characters, and 3900 / 40 gives 97, not 100.
    EXPECT_EQ(last[0], 39 * 100 / 40);  // "paper" ends before the final full stop
}

TEST_F(SpeechTest, PositionsCountUtf16UnitsAndPauseDelaysCompletion)
{
    synth->startSpeaking("你好 世界");
    pump();
    const double duration = readWavInfo(synth->lastAudioFile())->duration();
    advance(0.1);
    synth->pauseSpeaking();
    synth->pauseSpeaking();  // a second pause changes nothing
    // Far longer than the reading itself, so the clock alone would have finished it if the pause
    // did not hold it.
    advance(30);
    EXPECT_EQ(listener->completedAt, -1);
    synth->resumeSpeaking();
    advance(duration);
    // The whole 30 seconds are added to the end time. The 0.1 seconds spoken before the pause
    // still count, so completion comes 0.1 seconds before this advance is over.
    EXPECT_NEAR(listener->completedAt, 30 + duration, 1e-6);
    EXPECT_EQ(std::count(listener->events.begin(), listener->events.end(), "paused"), 1);
    EXPECT_EQ(std::count(listener->events.begin(), listener->events.end(), "resumed"), 1);
    ASSERT_FALSE(listener->progress.empty());
    // The text has 13 bytes in UTF-8, so a byte count would show up here at once.
    EXPECT_EQ(listener->progress.back()[2], 5);  // five UTF-16 units
}

TEST_F(SpeechTest, StopEndsTheReadingWithoutFurtherCallbacks)
{
    synth->startSpeaking("one two three four five six seven");
    // Stopped before the pump, so even the buffer and begin callbacks must be withheld.
    synth->stopSpeaking();
    pump();
    advance(60);
    EXPECT_TRUE(listener->events.empty());

    synth->startSpeaking("one two three four five six seven");
    pump();
    advance(0.3);
    // Now stopped in the middle of a reading. Nothing more may come, and that includes the
    // completion callback: a stop is not reported as an end.
    synth->stopSpeaking();
    const auto seen = listener->events.size();
    advance(60);
    EXPECT_EQ(listener->events.size(), seen);
    EXPECT_EQ(listener->completedAt, -1);
}

TEST_F(SpeechTest, EmptyTextCompletesWithAnErrorAndParametersAreRecorded)
{
    const std::pair<const char*, const char*> params[] = {
        {SpeechParameter::speed, "50"},       {SpeechParameter::volume, "50"},
        {SpeechParameter::pitch, "50"},       {SpeechParameter::sampleRate, "16000"},
        {SpeechParameter::voiceName, "xiaoyu"}, {SpeechParameter::textEncoding, "unicode"},
    };
    // setParameter takes the value first and the key second, the reverse of the pairs above.
    for (auto [key, value] : params) EXPECT_TRUE(synth->setParameter(value, key));
    EXPECT_EQ(synth->parameters().size(), 6u);
    EXPECT_EQ(synth->parameter(SpeechParameter::voiceName), "xiaoyu");

    // Blanks alone count as empty text. Completion is then the sole callback, without a begin, and
    // carries the error; the text is still recorded as it was given.
    synth->startSpeaking("  ");
    pump();
    ASSERT_EQ(listener->events, (std::vector<std::string>{"completed"}));
    ASSERT_TRUE(listener->error);
    EXPECT_EQ(listener->error->errorCode, kSpeechErrorEmptyText);
    EXPECT_EQ(synth->spokenTexts(), (std::vector<std::string>{"  "}));
}

TEST_F(SpeechTest, LaunchSetUpIsRecorded)
{
    // Set-up without an appid is refused; with one, the part after "appid=" can be read back.
    EXPECT_FALSE(SpeechUtility::createUtility("engine_mode=auto"));
    EXPECT_TRUE(SpeechUtility::createUtility("appid=5a1b2c3d"));
    EXPECT_EQ(SpeechUtility::appId(), "5a1b2c3d");
    SpeechSetting::setLogFile(-1);
    SpeechSetting::showLogcat(false);
    EXPECT_EQ(SpeechSetting::logLevel(), -1);
    EXPECT_FALSE(SpeechSetting::logcatShown());
    EXPECT_FALSE(SpeechSetting::getVersion().empty());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
