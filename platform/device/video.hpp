#pragma once
// Video playback on the run loop's clock, decoded with FFmpeg (media_decoder.hpp). A player item
// reads its address's header off the main loop (on the background executor) and becomes ready with
// the container's duration (infinite for a live playlist) or fails; the change is posted to the
// main queue. Playback time follows the run loop's clock (the real one in the window, the virtual
// one headless and in tests), and the end of a clip is posted as a notification, as on the phone.
//
// Pictures: the item decodes on a worker thread from the time first asked for, at the size the
// picture view asks for (aspect kept), a few pictures ahead. pictureAt(time) gives the newest
// picture whose time is at most `time`; on a virtual clock it first waits (boundedly) for the
// worker to have decoded past that time, so the picture at a given clock time is the same on every
// run. A seek, or a time before the pictures held, restarts the worker there. The first worker
// reads from the container the header's read left open, so a stream is opened and fetched once.
#include <functional>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/notification_center.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/device/media_decoder.hpp"
#include "platform/graphics/geometry.hpp"

inline constexpr const char* AVPlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";
inline constexpr const char* AVPlayerItemFailedToPlayToEndTimeNotification =
    "AVPlayerItemFailedToPlayToEndTimeNotification";

enum class AVPlayerItemStatus { Unknown, ReadyToPlay, Failed };
enum class AVPlayerStatus { Unknown, ReadyToPlay, Failed };

class AVPlayerItem : public std::enable_shared_from_this<AVPlayerItem> {
public:
    static std::shared_ptr<AVPlayerItem> playerItemWithURL(const std::string& url);
    ~AVPlayerItem();

    const std::string& url() const { return url_; }
    AVPlayerItemStatus status() const { return status_; }
    // Seconds; 0 until ready, infinite for a live stream.
    double duration() const { return duration_; }

    // The pictures' size in pixels; zero until ready or without pictures.
    CGSize presentationSize() const;
    // Why it failed, for the console; empty otherwise.
    const std::string& errorDescription() const { return error_; }

    // Observing "status": called on the main queue after each change.
    int addStatusObserver(std::function<void(AVPlayerItem&)> observer);
    void removeStatusObserver(int token);

    // The newest picture at or before `time`, scaled to fit `width` x `height` pixels; none before
    // the item is ready, without pictures, or before the first picture is decoded.
    std::shared_ptr<CGImage> pictureAt(double time, int width, int height);
    // Drops the pictures decoded ahead: the next one asked for restarts the worker at its time.
    void seekToTime(double seconds);
    // Whether a decoding worker is running (tests: a released player leaves none).
    bool isDecoding() const { return decoder_ != nullptr; }
    // How many decoding workers are alive in the process.
    static int liveDecoders();
    // The clip's sound at 44.1 kHz stereo (at most kMaxSoundSeconds of it), decoded on the first
    // call on the calling thread; empty without sound or for a live stream.
    std::shared_ptr<const std::vector<std::int16_t>> sound();
    static constexpr double kMaxSoundSeconds = 600;

private:
    AVPlayerItem() = default;
    void loaded(nw::MediaOpenResult result);

    std::string url_;
    AVPlayerItemStatus status_ = AVPlayerItemStatus::Unknown;
    double duration_ = 0;
    std::optional<nw::MediaInfo> info_;
    std::string error_;
    std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
    nw::OpenedMediaPtr opened_;  // the probe's container, for the first decoder
    std::unique_ptr<nw::VideoDecoder> decoder_;
    std::mutex soundMutex_;
    std::shared_ptr<const std::vector<std::int16_t>> sound_;
    std::map<int, std::function<void(AVPlayerItem&)>> observers_;
    int nextToken_ = 1;
};

class AVPlayer : public std::enable_shared_from_this<AVPlayer> {
public:
    static std::shared_ptr<AVPlayer> playerWithURL(const std::string& url);
    static std::shared_ptr<AVPlayer> playerWithPlayerItem(std::shared_ptr<AVPlayerItem> item);
    ~AVPlayer();

    void play() { setRate(1.0f); }
    void pause() { setRate(0.0f); }
    float rate() const { return rate_; }
    // Any rate above 0 plays (at normal speed); 0 pauses.
    void setRate(float rate);

    const std::shared_ptr<AVPlayerItem>& currentItem() const { return item_; }
    // A null item stops playback and leaves the player empty.
    void replaceCurrentItemWithPlayerItem(std::shared_ptr<AVPlayerItem> item);
    AVPlayerStatus status() const;
    // Seconds into the current item.
    double currentTime() const;
    void seekToTime(double seconds);
    // The nw::SoundOutput voice playing the item's sound; 0 when none plays.
    int soundVoice() const { return voice_; }

private:
    AVPlayer() = default;
    void attach(std::shared_ptr<AVPlayerItem> item);
    void update();  // starts or stops the clock after a change of rate or item status
    void reachEnd();
    void startSound();
    void stopSound();

    std::shared_ptr<AVPlayerItem> item_;
    int observerToken_ = 0;
    float rate_ = 0;
    bool running_ = false;
    double position_ = 0;
    double startedAt_ = 0;
    nw::RunLoop::EntryId end_ = 0;
    int voice_ = 0;
    std::uint64_t soundRun_ = 0;  // a sound decoded for an earlier run is dropped
};

// ---- the full-screen movie player

inline constexpr const char* MPMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
inline constexpr const char* MPMoviePlayerPlaybackDidFinishReasonUserInfoKey =
    "MPMoviePlayerPlaybackDidFinishReasonUserInfoKey";
inline constexpr const char* MPMoviePlayerPlaybackStateDidChangeNotification =
    "MPMoviePlayerPlaybackStateDidChangeNotification";

enum class MPMoviePlaybackState { Stopped, Playing, Paused, Interrupted };
enum MPMovieFinishReason { MPMovieFinishReasonPlaybackEnded = 0, MPMovieFinishReasonPlaybackError = 1,
                           MPMovieFinishReasonUserExited = 2 };

// Plays its address through an AVPlayer; a clip that fails to load finishes with the error reason.
class MPMoviePlayerController : public std::enable_shared_from_this<MPMoviePlayerController> {
public:
    static std::shared_ptr<MPMoviePlayerController> initWithContentURL(const std::string& url);
    ~MPMoviePlayerController();

    const std::shared_ptr<AVPlayer>& player() const { return player_; }

    const std::string& contentURL() const { return url_; }
    bool shouldAutoplay = true;

    void prepareToPlay();
    void play();
    void pause();
    // Ends playback: finish notification with reason "user exited".
    void stop();
    MPMoviePlaybackState playbackState() const { return state_; }
    double duration() const;
    double currentPlaybackTime() const;

private:
    MPMoviePlayerController() = default;
    void finish(MPMovieFinishReason reason);
    void setState(MPMoviePlaybackState state);
    void itemChanged();

    std::string url_;
    std::shared_ptr<AVPlayer> player_;
    MPMoviePlaybackState state_ = MPMoviePlaybackState::Stopped;
    int statusToken_ = 0;
    std::optional<NSNotificationCenter::Token> ended_;
    nw::RunLoop::EntryId failure_ = 0;
};
