#pragma once
// Video playback on the clock: nothing is decoded or shown. A clip's length comes from
// nw::MediaCatalog (a run or a test sets it; an infinite length is a live stream that never ends);
// an address the catalogue does not know fails to load. The player item becomes ready (or fails)
// on the turn after it is made, playback runs on the run loop's clock, and the end of a clip is
// posted as a notification, as on the phone.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/run_loop.hpp"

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

    // Observing "status": called on the main queue after each change.
    int addStatusObserver(std::function<void(AVPlayerItem&)> observer);
    void removeStatusObserver(int token);

private:
    AVPlayerItem() = default;
    void load();

    std::string url_;
    AVPlayerItemStatus status_ = AVPlayerItemStatus::Unknown;
    double duration_ = 0;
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
    // Any rate above 0 plays (at normal speed: nothing is rendered); 0 pauses.
    void setRate(float rate);

    const std::shared_ptr<AVPlayerItem>& currentItem() const { return item_; }
    // A null item stops playback and leaves the player empty.
    void replaceCurrentItemWithPlayerItem(std::shared_ptr<AVPlayerItem> item);
    AVPlayerStatus status() const;
    // Seconds into the current item.
    double currentTime() const;
    void seekToTime(double seconds);

private:
    AVPlayer() = default;
    void attach(std::shared_ptr<AVPlayerItem> item);
    void update();  // starts or stops the clock after a change of rate or item status
    void reachEnd();

    std::shared_ptr<AVPlayerItem> item_;
    int observerToken_ = 0;
    float rate_ = 0;
    bool running_ = false;
    double position_ = 0;
    double startedAt_ = 0;
    nw::RunLoop::EntryId end_ = 0;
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

class MPMoviePlayerController : public std::enable_shared_from_this<MPMoviePlayerController> {
public:
    static std::shared_ptr<MPMoviePlayerController> initWithContentURL(const std::string& url);
    ~MPMoviePlayerController();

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

    std::string url_;
    MPMoviePlaybackState state_ = MPMoviePlaybackState::Stopped;
    double position_ = 0;
    double startedAt_ = 0;
    nw::RunLoop::EntryId end_ = 0;
};
