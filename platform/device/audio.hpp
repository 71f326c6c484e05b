#pragma once
// Audio session, recorder, players and short system sounds.
//
// There is no microphone here. The recorder writes a real WAV file: for every span it records
// (measured on the run loop's clock) it takes samples that a run or a test put into the
// microphone (nw::Microphone) and fills the rest with silence. Players keep time on the clock,
// send the file's decoded sound to nw::SoundOutput (the speaker in the window, a null sink that
// keeps what it was given headless) and report the end of a clip when its duration has passed;
// every play is recorded.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/run_loop.hpp"
#include "platform/device/wav_file.hpp"

// ---- session

enum class AVAudioSessionRecordPermission { Undetermined, Denied, Granted };

class AVAudioSession {
public:
    static AVAudioSession& sharedInstance();

    // Categories the client uses: "AVAudioSessionCategoryPlayAndRecord", "...Playback", "...Ambient".
    bool setCategory(const std::string& category, std::string* error = nullptr);
    const std::string& category() const { return category_; }
    // Activating a category that records ("...PlayAndRecord", "...Record") asks for the microphone
    // when the member has not been asked yet, as the first recording session does; the answer is
    // decided at once (nw::Microphone::setPermissionAnswer).
    bool setActive(bool active, std::string* error = nullptr);
    bool isActive() const { return active_; }

    AVAudioSessionRecordPermission recordPermission() const;
    // Asks once; the answer (nw::Microphone::setPermissionAnswer) arrives on the main queue.
    // Later calls answer the state already decided.
    void requestRecordPermission(std::function<void(bool granted)> response);

    void reset();

private:
    std::string category_;
    bool active_ = false;
};

namespace nw {

// The microphone the recorder listens to (thread-safe).
class Microphone {
public:
    // Mono 16-bit samples heard next, at whatever rate the recorder runs; they are consumed in order.
    static void inject(const std::vector<std::int16_t>& samples);
    static std::size_t queued();
    // The permission state, and the member's answer to the next permission request.
    static void setPermission(AVAudioSessionRecordPermission permission);
    static void setPermissionAnswer(bool grant);
    static void reset();

    // Used by the recorder: up to `count` samples; fewer when the queue runs short.
    static std::vector<std::int16_t> take(std::size_t count);
};

}  // namespace nw

// ---- recorder

struct AudioRecorderSettings {
    double sampleRate = 44100.0;
    std::string formatID = "lpcm";  // only linear PCM is written
    int numberOfChannels = 2;
    int bitDepth = 16;
    bool bigEndian = false;         // WAV is little-endian: big-endian is refused
    bool floatSamples = false;      // integer samples only
};

class AVAudioRecorder {
public:
    // Nothing (and `error`) when the settings ask for what a WAV file of integer PCM cannot hold.
    static std::shared_ptr<AVAudioRecorder> initWithURL(const std::string& path, const AudioRecorderSettings& settings,
                                                        std::string* error = nullptr);
    ~AVAudioRecorder();

    // Creates (or truncates) the file; false when it cannot be written.
    bool prepareToRecord();
    // Starts or resumes; false without microphone permission or when the file cannot be written.
    bool record();
    void pause();
    // Closes the file with its final header.
    void stop();
    // Stops and removes the file.
    bool deleteRecording();

    bool isRecording() const { return recording_; }
    // Seconds recorded so far (0 once stopped).
    double currentTime();
    const std::string& url() const { return path_; }
    const AudioRecorderSettings& settings() const { return settings_; }

    bool meteringEnabled = false;
    // Takes the levels of what was heard since the last call.
    void updateMeters();
    // Decibels relative to full scale: -160 for silence, 0 for full scale.
    float averagePowerForChannel(int channel) const;
    float peakPowerForChannel(int channel) const;

private:
    AVAudioRecorder() = default;
    void catchUp();

    std::string path_;
    AudioRecorderSettings settings_;
    nw::WavFormat format_;
    nw::WavWriter writer_;
    bool prepared_ = false;
    bool recording_ = false;
    double lastCatchUp_ = 0;
    double secondsBefore_ = 0;   // time recorded up to lastCatchUp_
    std::uint64_t framesRecorded_ = 0;
    double sumSquares_ = 0;
    double peak_ = 0;
    std::uint64_t meterFrames_ = 0;
    float average_ = -160.0f;
    float peakDb_ = -160.0f;
};

// ---- player of local files

class AVAudioPlayer;

class AVAudioPlayerDelegate {
public:
    virtual ~AVAudioPlayerDelegate() = default;
    virtual void audioPlayerDidFinishPlaying(AVAudioPlayer& player, bool successfully) = 0;
};

class AVAudioPlayer : public std::enable_shared_from_this<AVAudioPlayer> {
public:
    // A local file (a path or a file:// address). WAV files are read for their duration; other
    // files (bundled mp3s) for the duration their header gives (FFmpeg). Nothing (and `error`) when
    // the file does not exist or holds no readable sound.
    static std::shared_ptr<AVAudioPlayer> initWithContentsOfURL(const std::string& url, std::string* error = nullptr);
    ~AVAudioPlayer();

    bool prepareToPlay();
    bool play();
    void pause();
    // Stops and keeps the position, as the phone's player does.
    void stop();

    bool isPlaying() const { return playing_; }
    double duration() const { return duration_; }
    // The voice of nw::SoundOutput the current pass plays on; 0 when not playing.
    int voice() const { return voice_; }
    double currentTime() const;
    void setCurrentTime(double t);
    const std::string& url() const { return url_; }

    float volume = 1.0f;
    // 0 plays once, n plays n + 1 times, negative loops until stopped.
    int numberOfLoops = 0;
    std::weak_ptr<AVAudioPlayerDelegate> delegate;

private:
    AVAudioPlayer() = default;
    void scheduleEnd();
    void cancelEnd();
    void reachEnd();

    std::string url_;
    double duration_ = 0;
    bool playing_ = false;
    double position_ = 0;       // seconds into the current pass when not playing
    double startedAt_ = 0;      // clock time matching position 0 of the current pass
    int passesLeft_ = 0;
    nw::RunLoop::EntryId end_ = 0;
    void startVoice();
    void stopVoice();
    std::shared_ptr<std::vector<std::int16_t>> samples_;  // decoded on the first play
    int voice_ = 0;
};

namespace nw {

// Every play of an AVAudioPlayer, for tests.
struct AudioPlayRecord {
    std::string url;
    float volume = 1.0f;
    int numberOfLoops = 0;
    double startPosition = 0;
    double clockTime = 0;
};

class AudioPlayback {
public:
    static std::vector<AudioPlayRecord> plays();
    static void reset();
    static void record(AudioPlayRecord r);
};

}  // namespace nw

// ---- stream player

// Plays an address as a stream. The end of a clip, a stop and a failure (an address whose header
// cannot be read, or that has no sound) are each posted as the notification "stop" (object: the streamer) from
// the player's own playback thread, which is the background executor: observers that touch the
// screen must hop to the main queue themselves.
inline constexpr const char* kAudioStreamerStopNotification = "stop";

class AudioStreamer : public std::enable_shared_from_this<AudioStreamer> {
public:
    static std::shared_ptr<AudioStreamer> initWithURL(const std::string& url);
    ~AudioStreamer();

    void start();
    void stop();
    bool isPlaying() const;
    const std::string& url() const { return url_; }
    bool failed() const;
    // The nw::SoundOutput voice of the stream's sound (main thread); 0 when none plays. A clip's
    // sound is decoded on the playback thread and starts where the clock is when it is ready; a
    // live stream's sound is not played.
    int soundVoice() const { return voice_; }

private:
    AudioStreamer() = default;
    void finishOnPlaybackThread(bool failed);

    std::string url_;
    mutable std::mutex mutex_;
    bool playing_ = false;
    bool failed_ = false;
    std::uint64_t run_ = 0;  // counts starts and stops: a header read for an earlier run is dropped
    nw::RunLoop::EntryId end_ = 0;
    int voice_ = 0;  // main thread only
};

// ---- short system sounds

using SystemSoundID = std::uint32_t;
// Recorded, never heard.
void AudioServicesPlaySystemSound(SystemSoundID sound);

namespace nw {
std::vector<SystemSoundID> playedSystemSounds();
void resetSystemSounds();
}  // namespace nw
