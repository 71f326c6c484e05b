/*
 * Draws the current picture of a player centred in the view and keeps asking for redraws while a
 * player is set. setPlayer() starts a chain of one-shot timers through tick(): each callback marks
 * the view for drawing and schedules the next. ticker_ holds the pending entry, or 0 when there is
 * none.
 */
#include "platform/device/player_layer_view.hpp"

#include <algorithm>
#include <cmath>

#include "platform/graphics/color.hpp"
#include "platform/graphics/context.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"

namespace nw {
namespace {
constexpr double kPictureInterval = 1.0 / 30;
// While paused the picture only changes on a seek: the view looks again a few times a second.
constexpr double kPausedInterval = 0.25;
}  // namespace

PlayerLayerView::~PlayerLayerView()
{
    if (ticker_) RunLoop::main().cancel(ticker_);
}

void PlayerLayerView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::blackColor());
    userInteractionEnabled = false;
}

void PlayerLayerView::setPlayer(std::shared_ptr<AVPlayer> player)
{
    player_ = std::move(player);
    setNeedsDisplay();
    // Cancelling first keeps a single chain; otherwise each new player would add another.
    if (ticker_) RunLoop::main().cancel(ticker_);
    ticker_ = 0;
    if (player_ && !RunLoop::main().usesVirtualClock()) tick();
}

void PlayerLayerView::tick()
{
    // Weak, so the pending timer does not keep the view alive.
    std::weak_ptr<PlayerLayerView> weak = sharedAs<PlayerLayerView>();
    const bool playing = player_ && player_->rate() > 0;
    ticker_ = RunLoop::main().schedule(playing ? kPictureInterval : kPausedInterval, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->ticker_ = 0;
        if (!self->player_) return;
        // The window draws the screen again after anything ran; this is what asks for it.
        self->setNeedsDisplay();
        // The rate is read afresh each turn, so the interval follows play and pause.
        self->tick();
    }, RunLoopMode::Common);
}

void PlayerLayerView::drawRect(CGRect rect)
{
    if (!player_ || !player_->currentItem()) return;
    CGContext* c = UIGraphicsGetCurrentContext();
    if (!c) return;
    const CGFloat scale = UIScreen::mainScreen()->scale();
    const CGRect b = bounds();
    const int w = int(std::lround(b.size.width * scale)), h = int(std::lround(b.size.height * scale));
    auto picture = player_->currentItem()->pictureAt(player_->currentTime(), w, h);
    if (!picture) return;
    const CGSize shown = CGSizeMake(picture->width() / scale, picture->height() / scale);
    // Pixels are turned back into points before centring. At scale 2 a 320 x 240 view asks for 640
    // x 480; a 640 x 360 picture is 320 x 180 points and starts 30 points down.
    const CGRect place = CGRectMake(b.origin.x + (b.size.width - shown.width) / 2, b.origin.y + (b.size.height - shown.height) / 2,
                                    shown.width, shown.height);
    (void)rect;
    c->drawUIImage(*UIImage::imageWithCGImage(picture, scale), place);
}

}  // namespace nw
