#include "platform/device/video.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/notification_center.hpp"
#include "platform/device/media_catalog.hpp"

namespace {
double clockNow() { return nw::RunLoop::main().now(); }
}  // namespace

// ---- item

std::shared_ptr<AVPlayerItem> AVPlayerItem::playerItemWithURL(const std::string& url)
{
    std::shared_ptr<AVPlayerItem> item(new AVPlayerItem());
    item->url_ = url;
    std::weak_ptr<AVPlayerItem> weak = item;
    nw::RunLoop::main().post([weak] {
        if (auto self = weak.lock()) self->load();
    });
    return item;
}

AVPlayerItem::~AVPlayerItem() = default;

void AVPlayerItem::load()
{
    auto duration = nw::MediaCatalog::duration(url_);
    status_ = duration ? AVPlayerItemStatus::ReadyToPlay : AVPlayerItemStatus::Failed;
    duration_ = duration.value_or(0);
    auto observers = observers_;  // an observer may remove itself
    for (auto& [token, fn] : observers)
        if (observers_.count(token)) fn(*this);
}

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
    player->attach(std::move(item));
    return player;
}

AVPlayer::~AVPlayer()
{
    if (end_) nw::RunLoop::main().cancel(end_);
    if (item_ && observerToken_) item_->removeStatusObserver(observerToken_);
}

void AVPlayer::attach(std::shared_ptr<AVPlayerItem> item)
{
    if (item_ && observerToken_) item_->removeStatusObserver(observerToken_);
    observerToken_ = 0;
    if (end_) nw::RunLoop::main().cancel(end_);
    end_ = 0;
    running_ = false;
    position_ = 0;
    item_ = std::move(item);
    if (!item_) return;
    std::weak_ptr<AVPlayer> weak = weak_from_this();
    observerToken_ = item_->addStatusObserver([weak](AVPlayerItem&) {
        if (auto self = weak.lock()) self->update();
    });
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
    return item_ && std::isfinite(item_->duration()) ? std::min(t, item_->duration()) : t;
}

void AVPlayer::seekToTime(double seconds)
{
    const bool wasRunning = running_;
    if (running_) {
        nw::RunLoop::main().cancel(end_);
        end_ = 0;
        running_ = false;
    }
    position_ = std::max(0.0, seconds);
    if (item_ && std::isfinite(item_->duration())) position_ = std::min(position_, item_->duration());
    if (wasRunning) update();
}

void AVPlayer::update()
{
    const bool shouldRun = rate_ > 0 && item_ && item_->status() == AVPlayerItemStatus::ReadyToPlay;
    if (shouldRun == running_) return;
    if (shouldRun) {
        running_ = true;
        startedAt_ = clockNow() - position_;
        if (std::isfinite(item_->duration())) {
            std::weak_ptr<AVPlayer> weak = weak_from_this();
            end_ = nw::RunLoop::main().schedule(
                std::max(0.0, item_->duration() - position_),
                [weak] {
                    if (auto self = weak.lock()) self->reachEnd();
                },
                nw::RunLoopMode::Common);
        }
    } else {
        position_ = currentTime();
        running_ = false;
        if (end_) nw::RunLoop::main().cancel(end_);
        end_ = 0;
    }
}

void AVPlayer::reachEnd()
{
    end_ = 0;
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
    return p;
}

MPMoviePlayerController::~MPMoviePlayerController()
{
    if (end_) nw::RunLoop::main().cancel(end_);
}

void MPMoviePlayerController::prepareToPlay() {}

double MPMoviePlayerController::duration() const { return nw::MediaCatalog::duration(url_).value_or(0); }

double MPMoviePlayerController::currentPlaybackTime() const
{
    if (state_ != MPMoviePlaybackState::Playing) return position_;
    return std::min(clockNow() - startedAt_, duration());
}

void MPMoviePlayerController::play()
{
    if (state_ == MPMoviePlaybackState::Playing) return;
    std::weak_ptr<MPMoviePlayerController> weak = weak_from_this();
    auto length = nw::MediaCatalog::duration(url_);
    if (!length) {
        end_ = nw::RunLoop::main().schedule(0, [weak] {
            if (auto self = weak.lock()) self->finish(MPMovieFinishReasonPlaybackError);
        }, nw::RunLoopMode::Common);
        return;
    }
    startedAt_ = clockNow() - position_;
    setState(MPMoviePlaybackState::Playing);
    if (std::isfinite(*length))
        end_ = nw::RunLoop::main().schedule(std::max(0.0, *length - position_), [weak] {
            if (auto self = weak.lock()) self->finish(MPMovieFinishReasonPlaybackEnded);
        }, nw::RunLoopMode::Common);
}

void MPMoviePlayerController::pause()
{
    if (state_ != MPMoviePlaybackState::Playing) return;
    position_ = currentPlaybackTime();
    if (end_) nw::RunLoop::main().cancel(end_);
    end_ = 0;
    setState(MPMoviePlaybackState::Paused);
}

void MPMoviePlayerController::stop()
{
    if (state_ == MPMoviePlaybackState::Stopped && !end_) return;
    finish(MPMovieFinishReasonUserExited);
}

void MPMoviePlayerController::finish(MPMovieFinishReason reason)
{
    if (end_) nw::RunLoop::main().cancel(end_);
    end_ = 0;
    position_ = 0;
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
