#pragma once
// The speech synthesis kit: a shared synthesizer that reads a text aloud, with string parameters
// and delegate callbacks on the main queue.
//
// Synthesis is real (espeak-ng). Speaking writes the audio to a WAV file
// (SpeechSynthesizer::lastAudioFile) and plays it out on the run loop's clock through
// nw::SoundOutput (the speaker in the window): the buffering
// progress comes while the audio is made (on the background executor), then speaking begins and
// the speaking progress follows the words at their times in the audio, then completion.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/run_loop.hpp"

struct SpeechError {
    int errorCode = 0;
    std::string errorDesc;
};

class SpeechSynthesizerDelegate {
public:
    virtual ~SpeechSynthesizerDelegate() = default;
    virtual void onSpeakBegin() {}
    // percent 0...100 of the text made into audio so far.
    virtual void onBufferProgress(int /*percent*/, const std::string& /*message*/) {}
    // percent of the text spoken; [beginPos, endPos) the word being spoken, in UTF-16 units.
    virtual void onSpeakProgress(int /*percent*/, int /*beginPos*/, int /*endPos*/) {}
    virtual void onSpeakPaused() {}
    virtual void onSpeakResumed() {}
    // No error when the whole text was spoken.
    virtual void onCompleted(const std::optional<SpeechError>& /*error*/) {}
};

// Parameter keys; values are strings, as the kit takes them.
namespace SpeechParameter {
inline constexpr const char* speed = "speed";            // "0"..."100", 50 normal
inline constexpr const char* volume = "volume";          // "0"..."100", 50 normal
inline constexpr const char* pitch = "pitch";            // "0"..."100", 50 normal
inline constexpr const char* sampleRate = "sample_rate"; // "8000", "16000", "22050", "44100"
inline constexpr const char* voiceName = "voice_name";   // a voice identifier, see voiceLanguage()
inline constexpr const char* textEncoding = "text_encoding"; // "unicode": texts are UTF-8 here
}  // namespace SpeechParameter

// Error codes of onCompleted.
inline constexpr int kSpeechErrorEmptyText = 10001;
inline constexpr int kSpeechErrorEngine = 10002;
inline constexpr int kSpeechErrorFile = 10003;

class SpeechSynthesizer : public std::enable_shared_from_this<SpeechSynthesizer> {
public:
    static std::shared_ptr<SpeechSynthesizer> sharedInstance();

    std::weak_ptr<SpeechSynthesizerDelegate> delegate;

    // Recorded as given; unknown keys are kept and ignored. Returns false for an empty key.
    bool setParameter(const std::string& value, const std::string& key);
    std::string parameter(const std::string& key) const;
    const std::map<std::string, std::string>& parameters() const { return parameters_; }

    // Starts reading `text`; a reading under way is dropped without callbacks.
    void startSpeaking(const std::string& text);
    void pauseSpeaking();
    void resumeSpeaking();
    // Ends the reading at once; no further callbacks come for it.
    void stopSpeaking();
    bool isSpeaking() const { return state_ != State::Idle; }

    // Where the audio of each reading goes (default: "Speech" in the app's caches folder).
    void setAudioFolder(const std::filesystem::path& folder);
    std::filesystem::path lastAudioFile() const { return lastFile_; }
    // Every text given to startSpeaking, in order.
    const std::vector<std::string>& spokenTexts() const { return texts_; }

    // The espeak-ng language used for a voice identifier (Chinese voices read Mandarin, "xiaomei"
    // Cantonese, the foreign voices their language).
    static std::string voiceLanguage(const std::string& voiceName);

    // Tests: forgets parameters, texts and delegate, stops any reading.
    void reset();

private:
    enum class State { Idle, Buffering, Speaking, Paused };
    struct Word {
        double time;
        int percent;
        int begin;
        int end;
    };
    struct Result;

    SpeechSynthesizer() = default;
    void deliverBuffer(std::uint64_t session, int percent);
    void deliverReady(std::uint64_t session, std::shared_ptr<Result> result);
    void schedulePlayback();
    void cancelPlayback();
    std::shared_ptr<SpeechSynthesizerDelegate> liveDelegate() const { return delegate.lock(); }

    std::map<std::string, std::string> parameters_;
    std::vector<std::string> texts_;
    std::filesystem::path folder_;
    std::filesystem::path lastFile_;
    State state_ = State::Idle;
    bool pauseWhenReady_ = false;
    std::uint64_t session_ = 0;
    std::uint64_t fileCounter_ = 0;
    std::vector<Word> words_;
    double duration_ = 0;
    double position_ = 0;       // seconds spoken when paused
    double startedAt_ = 0;      // clock time matching position 0
    std::size_t nextWord_ = 0;
    std::vector<nw::RunLoop::EntryId> entries_;
};

// The kit's set-up calls made at launch, recorded.
class SpeechUtility {
public:
    // "appid=<id>[,key=value...]"; false when no app id is given.
    static bool createUtility(const std::string& params);
    static std::string appId();
    static void reset();
};

class SpeechSetting {
public:
    static std::string getVersion();
    static void setLogFile(int level);
    static void showLogcat(bool show);
    static void setLogFilePath(const std::string& path);
    static int logLevel();
    static bool logcatShown();
    static std::string logFilePath();
};
