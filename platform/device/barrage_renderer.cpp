/*
 * Walks lines of text across a view, working out each label's position from the time since it was
 * received. receive() builds the label, picks a lane, places it and makes sure a tick is pending.
 * Each tick places the sprites again, drops those that have left and schedules the next tick only
 * while some remain, so an empty view asks nothing of the run loop. The random source is separate:
 * one process-wide engine behind a mutex.
 */
#include "platform/device/barrage_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>

#include "platform/graphics/font.hpp"

namespace nw {

namespace {

constexpr CGFloat kLaneTop = 4;
constexpr CGFloat kLaneGap = 6;

std::mutex& randomMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::mt19937& generator()
{
    static std::mt19937 engine(1);
    return engine;
}

}  // namespace

void BarrageRandom::seed(std::uint32_t seed)
{
    std::lock_guard lock(randomMutex());
    generator().seed(seed);
}

long BarrageRandom::random()
{
    std::lock_guard lock(randomMutex());
    // Dropping one of the engine's 32 bits leaves 31, so the result is not negative even where
    // long has 32 bits.
    return static_cast<long>(generator()() >> 1);
}

BarrageRenderer::~BarrageRenderer() { cancelTick(); }

void BarrageRenderer::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(std::nullopt);
    userInteractionEnabled = false;
    // A sprite starts just outside an edge; clipping hides the part that has not entered yet.
    setClipsToBounds(true);
}

void BarrageRenderer::start() { started_ = true; }

void BarrageRenderer::stop()
{
    started_ = false;
    cancelTick();
    for (auto& sprite : sprites_) sprite.label->removeFromSuperview();
    sprites_.clear();
}

std::vector<std::shared_ptr<UILabel>> BarrageRenderer::spriteViews() const
{
    std::vector<std::shared_ptr<UILabel>> views;
    for (const auto& sprite : sprites_) views.push_back(sprite.label);
    return views;
}

void BarrageRenderer::receive(const BarrageWalkTextSpriteDescriptor& descriptor)
{
    if (!started_) return;
    auto label = UIView::make<UILabel>();
    label->font = UIFont::systemFontOfSize(descriptor.fontSize);
    label->textColor = descriptor.textColor;
    label->shadowColor = descriptor.shadowColor;
    label->shadowOffset = CGSizeMake(1, 1);
    label->setText(descriptor.text);
    CGSize size = label->sizeThatFits(CGSizeMake(100000, 100000));
    label->setFrame(CGRectMake(0, 0, std::ceil(size.width), std::ceil(size.height)));

    const double now = RunLoop::main().now();
    Sprite sprite;
    sprite.label = label;
    sprite.startTime = now;
    // With a speed of zero or less the sprite would never cross the view, and the ticks would go
    // on until stop().
    sprite.speed = std::max(1.0, descriptor.speed);
    sprite.direction = descriptor.direction == BarrageWalkDirectionL2R ? BarrageWalkDirectionL2R : BarrageWalkDirectionR2L;
    sprite.lane = pickLane(now);
    place(sprite, now);
    addSubview(label);
    sprites_.push_back(std::move(sprite));
    scheduleTick();
}

// A lane stays busy until its sprites have walked their own width plus the gap: a label 120 wide
// at 60 points per second blocks it for 126 / 60 = 2.1 seconds.
std::size_t BarrageRenderer::pickLane(double now) const
{
    const CGFloat laneHeight = UIFont::systemFontOfSize(15).lineHeight() + kLaneGap;
    const auto lanes = static_cast<std::size_t>(std::max<CGFloat>(1, (bounds().size.height - kLaneTop) / laneHeight));
    std::vector<double> lastStart(lanes, -1);
    std::vector<bool> busy(lanes, false);
    for (const auto& sprite : sprites_) {
        // If the view has shrunk since, a sprite from a lane that no longer exists counts towards
        // the last one.
        const std::size_t lane = std::min(sprite.lane, lanes - 1);
        lastStart[lane] = std::max(lastStart[lane], sprite.startTime);
        const double walked = (now - sprite.startTime) * sprite.speed;
        if (walked < sprite.label->frame().size.width + kLaneGap) busy[lane] = true;
    }
    for (std::size_t lane = 0; lane < lanes; ++lane)
        if (!busy[lane]) return lane;
    return static_cast<std::size_t>(std::min_element(lastStart.begin(), lastStart.end()) - lastStart.begin());
}

// Nothing is accumulated between ticks, so a late tick causes a jump but no drift. In a view 320
// wide, two seconds at 100 points per second put a right-to-left label at 320 - 200 = 120.
void BarrageRenderer::place(Sprite& sprite, double now) const
{
    const CGFloat laneHeight = UIFont::systemFontOfSize(15).lineHeight() + kLaneGap;
    const CGFloat width = sprite.label->frame().size.width;
    const CGFloat walked = static_cast<CGFloat>((now - sprite.startTime) * sprite.speed);
    const CGFloat x = sprite.direction == BarrageWalkDirectionR2L ? bounds().size.width - walked : walked - width;
    CGRect frame = sprite.label->frame();
    frame.origin = CGPointMake(x, kLaneTop + static_cast<CGFloat>(sprite.lane) * laneHeight);
    sprite.label->setFrame(frame);
}

bool BarrageRenderer::advanceSprites()
{
    const double now = RunLoop::main().now();
    const CGFloat W = bounds().size.width;
    std::erase_if(sprites_, [&](Sprite& sprite) {
        place(sprite, now);
        const CGRect frame = sprite.label->frame();
        const bool gone = sprite.direction == BarrageWalkDirectionR2L ? frame.origin.x + frame.size.width < 0
                                                                      : frame.origin.x > W;
        if (gone) sprite.label->removeFromSuperview();
        return gone;
    });
    return !sprites_.empty();
}

void BarrageRenderer::scheduleTick()
{
    if (tick_) return;
    // Weak, so a pending tick does not keep the view alive.
    std::weak_ptr<BarrageRenderer> weak = sharedAs<BarrageRenderer>();
    tick_ = RunLoop::main().schedule(kTick, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Cleared first, because scheduleTick() returns at once while tick_ is set and the walk
        // would end after one step.
        self->tick_.reset();
        if (self->advanceSprites()) self->scheduleTick();
    });
}

void BarrageRenderer::cancelTick()
{
    if (tick_) RunLoop::main().cancel(*tick_);
    tick_.reset();
}

}  // namespace nw
