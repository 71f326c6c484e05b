#pragma once
// Bullet comments: a transparent view across which lines of text walk, laid over a video.
//
// - start() lets sprites in; stop() removes every sprite on screen and lets none in until the next
//   start(). A description received while the renderer is not started is dropped.
// - receive() adds one walking-text sprite: its text, text colour, shadow colour, speed in points
//   per second and direction (1 right to left, 2 left to right). A right-to-left sprite starts
//   with its left edge on the view's right edge and walks until its right edge is past the left
//   edge, where it is removed; a left-to-right one mirrors that.
// - Sprites walk on the run loop's clock (a tick every 1/30 s while any is on screen); each takes
//   the lowest lane (one text line high) whose last sprite has fully entered the view, or, when
//   every lane is busy, the lane that was started longest ago.
// - spritesNumber() counts the sprites on screen.
//
// BarrageRandom is the random source bullets draw their speed from: random() gives 0 to
// 2^31 - 1 like the C library's, from a generator a test seeds (seed 1 until anyone does).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/run_loop.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

namespace nw {

enum BarrageWalkDirection : int {
    BarrageWalkDirectionR2L = 1,
    BarrageWalkDirectionL2R = 2,
};

struct BarrageWalkTextSpriteDescriptor {
    std::string text;
    UIColor textColor = UIColor::whiteColor();
    UIColor shadowColor = UIColor::blackColor();
    double speed = 100;  // points per second
    int direction = BarrageWalkDirectionR2L;
    CGFloat fontSize = 15;
};

class BarrageRenderer : public UIView {
public:
    static constexpr double kTick = 1.0 / 30;

    ~BarrageRenderer() override;
    void initWithFrame(CGRect frame) override;

    void start();
    void stop();
    bool isStarted() const { return started_; }
    void receive(const BarrageWalkTextSpriteDescriptor& descriptor);
    std::size_t spritesNumber() const { return sprites_.size(); }
    // The labels on screen, oldest first.
    std::vector<std::shared_ptr<UILabel>> spriteViews() const;

private:
    struct Sprite {
        std::shared_ptr<UILabel> label;
        double startTime = 0;
        double speed = 0;
        int direction = BarrageWalkDirectionR2L;
        std::size_t lane = 0;
    };
    void place(Sprite& sprite, double now) const;
    bool advanceSprites();
    void scheduleTick();
    void cancelTick();
    std::size_t pickLane(double now) const;

    bool started_ = false;
    std::vector<Sprite> sprites_;
    std::optional<RunLoop::EntryId> tick_;
};

class BarrageRandom {
public:
    static void seed(std::uint32_t seed);
    static long random();
};

}  // namespace nw
