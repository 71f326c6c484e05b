/*
 * Opens media in the background and plays it against the main run loop's clock, without pushing
 * pictures: the caller asks the item for the picture at a given time. An item loads once and tells
 * its observers, which makes a waiting player start. The player's position is either a stored
 * value or, while running, the clock minus a start time; sound and an end timer are started to
 * match. The movie controller drives such a player and turns load failures, the end of play and
 * stops into state and finish notifications. Player and item state changes on the main loop, while
 * probing and sound decoding run on the background executor.
 */
#include "platform/core/weak_call.hpp"
#include "platform/device/video.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/device/sound_output.hpp"
#include "platform/graphics/image.hpp"

namespace {
// Using the loop's own clock keeps positions in step with the end timer, on a virtual clock as
// well.
double clockNow() { return nw::RunLoop::main().now(); }

// How long, in real seconds, a picture asked for on a virtual clock may wait for the worker.
constexpr double kPictureWait = 5.0;

}  // namespace

// ---- item

std::shared_ptr<AVPlayerItem> AVPlayerItem::playerItemWithURL(const std::string& url)
{
    std::shared_ptr<AVPlayerItem> item(new AVPlayerItem());
    item->url_ = url;
    // The task holds only a weak reference, so an item dropped while loading is destroyed at once
    // and its result is discarded.
    std::weak_ptr<AVPlayerItem> weak = item;
    nw::backgroundExecutor()->submit([weak, url, cancel = item->cancel_] {
        // The container stays open for the first decoder: a stream is not fetched twice.
        auto result = std::make_shared<nw::MediaOpenResult>(nw::probeMedia(url, cancel.get(), true));
        nw::RunLoop::main().post([weak, result] {
            if (auto self = weak.lock()) self->loaded(std::move(*result));
        });
    });
    return item;
}

// The probing task may still be running; it holds its own copy of the pointer, so the flag
// outlives the item.
AVPlayerItem::~AVPlayerItem() { *cancel_ = true; }

int AVPlayerItem::liveDecoders() { return nw::VideoDecoder::alive(); }

// Runs on the main loop. The status and media details are stored before the observers are called,
// because they read them from the item.
void AVPlayerItem::loaded(nw::MediaOpenResult result)
{
    if (result.info) {
        status_ = AVPlayerItemStatus::ReadyToPlay;
        duration_ = result.info->duration;
        info_ = result.info;
        opened_ = std::move(result.opened);
    } else {
        status_ = AVPlayerItemStatus::Failed;
        error_ = result.error;
        NSLog("video: %s: %s", url_.c_str(), error_.c_str());
    }
    auto observers = observers_;  // an observer may remove itself
    // Walks the copy but checks the live map, so an observer removed by an earlier one in this
    // pass is not called.
    for (auto& [token, fn] : observers)
        if (observers_.count(token)) fn(*this);
}

CGSize AVPlayerItem::presentationSize() const
{
    if (!info_ || !info_->hasVideo) return CGSizeZero;
    return CGSizeMake(info_->width, info_->height);
}

std::shared_ptr<CGImage> AVPlayerItem::pictureAt(double time, int width, int height)
{
    if (status_ != AVPlayerItemStatus::ReadyToPlay || !info_ || !info_->hasVideo || width <= 0 || height <= 0)
        return nullptr;
    // The picture keeps its shape inside the size asked for.
    const double fit = std::min(double(width) / info_->width, double(height) / info_->height);
    // A 1920x1080 video asked for at 640x640 has a fit of 1/3 and comes out as 640x360. The lower
    // bound of 1 keeps extreme shapes from rounding to an empty picture.
    const int w = std::max(1, int(std::lround(info_->width * fit)));
    const int h = std::max(1, int(std::lround(info_->height * fit)));
    time = std::max(0.0, time);
    // A decoder is reused only for the same size and for times that do not go back before its
    // start or its last shown picture. The small tolerance keeps rounding in the clock arithmetic
    // from forcing a new one.
    if (decoder_ && (decoder_->width() != w || decoder_->height() != h || time < decoder_->from() - 1e-6 ||
                     time < decoder_->shownTime() - 1e-6))
        decoder_.reset();
    // The container left open by the probe goes to the first decoder.
    if (!decoder_) decoder_ = std::make_unique<nw::VideoDecoder>(url_, w, h, time, std::move(opened_));
    // A virtual clock can advance without giving the worker any real time, so the call may wait
    // there. On a real clock it passes a wait of zero to avoid holding up the main loop.
    return decoder_->pictureAt(time, nw::RunLoop::main().usesVirtualClock() ? kPictureWait : 0.0);
}

// The next pictureAt() builds a decoder at the time it asks for. Without this, a jump forward
// would keep the old decoder, since pictureAt() replaces it only for backward moves or a new size.
void AVPlayerItem::seekToTime(double) { decoder_.reset(); }

// Call it only once the item is ready: an empty result is cached as well, so an early call would
// leave the item silent for good. The lock is held while decoding, so a second caller waits and
// shares the same samples.
std::shared_ptr<const std::vector<std::int16_t>> AVPlayerItem::sound()
{
    std::lock_guard lock(soundMutex_);
    if (sound_) return sound_;
    std::vector<std::int16_t> samples;
    // A stream without a finite duration gets no samples.
    if (info_ && info_->hasAudio && std::isfinite(duration_)) {
        if (auto decoded = nw::decodeAudio(url_, 44100, 2, std::min(duration_ + 1, kMaxSoundSeconds), cancel_.get()))
            samples = std::move(*decoded);
    }
    sound_ = std::make_shared<const std::vector<std::int16_t>>(std::move(samples));
    return sound_;
}

// The observer is not called for a load that has already finished, so the caller must check the
// status itself, as AVPlayer::attach() does through update().
int AVPlayerItem::addStatusObserver(std::function<void(AVPlayerItem&)> observer)
{
    observers_[nextToken_] = std::move(observer);
    return nextToken_++;
}

void AVPlayerItem::removeStatusObserver(int token) { observers_.erase(token); }

// ---- player

std::shared_ptr<AVPlayer> AVPlayer::playerWithURL(const std::string& url)
{
    return playerWithPlayerItem(AVPlayerItem::playerItemWithURL(url));
}

std::shared_ptr<AVPlayer> AVPlayer::playerWithPlayerItem(std::shared_ptr<AVPlayerItem> item)
{
    std::shared_ptr<AVPlayer> player(new AVPlayer());
    // Done after construction because attach() needs weak_from_this(), which works only once a
    // shared_ptr owns the player.
    player->attach(std::move(item));
    return player;
}

AVPlayer::~AVPlayer()
{
    if (voice_) nw::SoundOutput::shared().stop(voice_);
    if (end_) nw::RunLoop::main().cancel(end_);
    if (item_ && observerToken_) item_->removeStatusObserver(observerToken_);
}

// Undoes everything tied to the old item before taking the new one. The rate is kept, so a player
// set to play goes on with the new item once that is ready.
void AVPlayer::attach(std::shared_ptr<AVPlayerItem> item)
{
    if (item_ && observerToken_) item_->removeStatusObserver(observerToken_);
    observerToken_ = 0;
    if (end_) nw::RunLoop::main().cancel(end_);
    end_ = 0;
    running_ = false;
    position_ = 0;
    stopSound();
    item_ = std::move(item);
    if (!item_) return;
    std::weak_ptr<AVPlayer> weak = weak_from_this();
    observerToken_ = item_->addStatusObserver(nw::weakCall(weak, &AVPlayer::update));
    // The item may have loaded earlier, in which case its observer will not fire.
    update();
}

void AVPlayer::replaceCurrentItemWithPlayerItem(std::shared_ptr<AVPlayerItem> item) { attach(std::move(item)); }

void AVPlayer::setRate(float rate)
{
    rate_ = std::max(0.0f, rate);
    update();
}

AVPlayerStatus AVPlayer::status() const
{
    if (!item_) return AVPlayerStatus::Unknown;
    switch (item_->status()) {
    case AVPlayerItemStatus::ReadyToPlay: return AVPlayerStatus::ReadyToPlay;
    case AVPlayerItemStatus::Failed: return AVPlayerStatus::Failed;
    default: return AVPlayerStatus::Unknown;
    }
}

double AVPlayer::currentTime() const
{
    if (!running_) return position_;
    const double t = clockNow() - startedAt_;
    // Capped because the end timer can run a little after the exact end.
    return item_ && std::isfinite(item_->duration()) ? std::min(t, item_->duration()) : t;
}

void AVPlayer::seekToTime(double seconds)
{
    const bool wasRunning = running_;
    if (running_) {
        nw::RunLoop::main().cancel(end_);
        end_ = 0;
        // Marked as not running so that the update() below sees a change and starts afresh, with a
        // new start time, sound and end timer. A paused player only moves its position.
        running_ = false;
    }
    position_ = std::max(0.0, seconds);
    if (item_ && std::isfinite(item_->duration())) position_ = std::min(position_, item_->duration());
    if (item_) item_->seekToTime(position_);
    if (wasRunning) update();
}

void AVPlayer::startSound()
{
    stopSound();
    // Taken after stopSound() has raised the number. A later pause, seek or item change raises it
    // again, and the decoded sound of this run is then dropped.
    const std::uint64_t run = soundRun_;
    std::weak_ptr<AVPlayer> weak = weak_from_this();
    std::weak_ptr<AVPlayerItem> item = item_;
    // Decoded off the main loop; the voice starts where the clock is when the sound is there.
    nw::backgroundExecutor()->submit([weak, item, run] {
        auto source = item.lock();
        if (!source) return;
        auto samples = source->sound();
        nw::RunLoop::main().post([weak, run, samples] {
            auto self = weak.lock();
            if (!self || self->soundRun_ != run || !self->running_ || samples->empty()) return;
            // Frames are cut to a whole number before doubling for two channels, so the index
            // falls on a frame boundary: 1.5 s gives 66150 frames and sample 132300. Sound shorter
            // than the position yields an empty rest.
            const auto from = std::min(samples->size(), static_cast<std::size_t>(self->currentTime() * 44100) * 2);
            self->voice_ = nw::SoundOutput::shared().start(
                std::vector<std::int16_t>(samples->begin() + static_cast<std::ptrdiff_t>(from), samples->end()), 44100, 2);
        });
    });
}

void AVPlayer::stopSound()
{
    // Raised even when no voice is playing, to void a decode still under way.
    ++soundRun_;
    if (voice_) nw::SoundOutput::shared().stop(voice_);
    voice_ = 0;
}

// The one place that starts or pauses playback, called after a change of rate, item, status or
// position. It acts only when the wanted state differs from the current one, so repeated calls do
// not restart the sound.
void AVPlayer::update()
{
    const bool shouldRun = rate_ > 0 && item_ && item_->status() == AVPlayerItemStatus::ReadyToPlay;
    if (shouldRun == running_) return;
    if (shouldRun) {
        running_ = true;
        // With position 10 at clock 100 this is 90, so at clock 103 currentTime() gives 13.
        startedAt_ = clockNow() - position_;
        startSound();
        if (std::isfinite(item_->duration())) {
            std::weak_ptr<AVPlayer> weak = weak_from_this();
            end_ = nw::RunLoop::main().schedule(std::max(0.0, item_->duration() - position_),
                                                nw::weakCall(weak, &AVPlayer::reachEnd), nw::RunLoopMode::Common);
        }
    } else {
        // Must come before running_ is cleared, since currentTime() would then return the old
        // stored position.
        position_ = currentTime();
        running_ = false;
        if (end_) nw::RunLoop::main().cancel(end_);
        end_ = 0;
        stopSound();
    }
}

// Settles all state before notifying, so an observer can seek, play again or replace the item from
// inside the notification. The position stays at the end and the rate drops to 0.
void AVPlayer::reachEnd()
{
    end_ = 0;
    stopSound();
    running_ = false;
    rate_ = 0;
    position_ = item_ ? item_->duration() : 0;
    auto item = item_;  // an observer may replace the item
    NSNotificationCenter::defaultCenter().postNotificationName(AVPlayerItemDidPlayToEndTimeNotification, item.get());
}

// ---- movie player

std::shared_ptr<MPMoviePlayerController> MPMoviePlayerController::initWithContentURL(const std::string& url)
{
    std::shared_ptr<MPMoviePlayerController> p(new MPMoviePlayerController());
    p->url_ = url;
    p->player_ = AVPlayer::playerWithURL(url);
    std::weak_ptr<MPMoviePlayerController> weak = p;
    p->statusToken_ =
        p->player_->currentItem()->addStatusObserver(nw::weakCall(weak, &MPMoviePlayerController::itemChanged));
    // Limited to this item, so the end of another player's item does not finish this movie. The
    // weak reference keeps the notification center from holding the controller alive.
    p->ended_ = NSNotificationCenter::defaultCenter().addObserverForName(
        AVPlayerItemDidPlayToEndTimeNotification, p->player_->currentItem().get(), [weak](const NSNotification&) {
            if (auto self = weak.lock()) self->finish(MPMovieFinishReasonPlaybackEnded);
        });
    return p;
}

MPMoviePlayerController::~MPMoviePlayerController()
{
    if (failure_) nw::RunLoop::main().cancel(failure_);
    if (ended_) NSNotificationCenter::defaultCenter().removeObserver(*ended_);
    if (statusToken_ && player_->currentItem()) player_->currentItem()->removeStatusObserver(statusToken_);
}

// Nothing to do: loading begins when the controller is created.
void MPMoviePlayerController::prepareToPlay() {}

double MPMoviePlayerController::duration() const { return player_->currentItem()->duration(); }

double MPMoviePlayerController::currentPlaybackTime() const { return player_->currentTime(); }

// A failure before play() stays quiet here; play() reports it when called.
void MPMoviePlayerController::itemChanged()
{
    if (state_ == MPMoviePlaybackState::Playing && player_->currentItem()->status() == AVPlayerItemStatus::Failed)
        finish(MPMovieFinishReasonPlaybackError);
}

void MPMoviePlayerController::play()
{
    if (state_ == MPMoviePlaybackState::Playing) return;
    if (player_->currentItem()->status() == AVPlayerItemStatus::Failed) {
        std::weak_ptr<MPMoviePlayerController> weak = weak_from_this();
        // The error is reported on a later turn, after play() has returned. Repeated calls before
        // then share the one pending report.
        if (!failure_)
            failure_ = nw::RunLoop::main().schedule(0, [weak] {
                if (auto self = weak.lock()) {
                    // Cleared first so that finish() does not cancel the entry that is now
                    // running.
                    self->failure_ = 0;
                    self->finish(MPMovieFinishReasonPlaybackError);
                }
            }, nw::RunLoopMode::Common);
        return;
    }
    player_->play();  // starts when the item is ready
    // Set even while the item is still loading; itemChanged() depends on this to report a load
    // that fails later.
    setState(MPMoviePlaybackState::Playing);
}

void MPMoviePlayerController::pause()
{
    if (state_ != MPMoviePlaybackState::Playing) return;
    player_->pause();
    setState(MPMoviePlaybackState::Paused);
}

void MPMoviePlayerController::stop()
{
    // With a failure report pending the state can still be Stopped; going on cancels that report
    // and announces a user exit instead.
    if (state_ == MPMoviePlaybackState::Stopped && !failure_) return;
    finish(MPMovieFinishReasonUserExited);
}

void MPMoviePlayerController::finish(MPMovieFinishReason reason)
{
    if (failure_) nw::RunLoop::main().cancel(failure_);
    failure_ = 0;
    // Paused before the seek, because seeking a running player would start it again from 0.
    player_->pause();
    player_->seekToTime(0);
    // An observer may release the last outside reference during the notifications, and this object
    // is still in use until they are done.
    auto keep = shared_from_this();
    setState(MPMoviePlaybackState::Stopped);
    NSNotificationCenter::defaultCenter().postNotificationName(
        MPMoviePlayerPlaybackDidFinishNotification, this,
        Json{{MPMoviePlayerPlaybackDidFinishReasonUserInfoKey, int(reason)}});
}

void MPMoviePlayerController::setState(MPMoviePlaybackState state)
{
    if (state_ == state) return;
    state_ = state;
    NSNotificationCenter::defaultCenter().postNotificationName(MPMoviePlayerPlaybackStateDidChangeNotification, this);
}
