#pragma once
// Two timed views: CZCountDownView, a minutes-and-seconds countdown on a one-second timer that runs
// a block at zero, and QJLoadView, the round "跳过" (skip) button whose ring fills over a set time
// and then calls a completion block; a tap on it tells its delegate.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/timer.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/layer.hpp"

class CZCountDownView : public UIView {
public:
    static std::shared_ptr<CZCountDownView> cz_countDown();
    static std::shared_ptr<CZCountDownView> cz_shareCountDown();

    std::int64_t timestamp() const { return timestamp_; }
    // Stops a running count and starts a new one-second count (in the common modes) from `seconds`;
    // 0 or less stops at once, as reaching zero does.
    void setTimestamp(std::int64_t seconds);
    void setTimerStopBlock(std::function<void()> block) { timerStopBlock = std::move(block); }
    std::function<void()> timerStopBlock;
    std::shared_ptr<NSTimer> timer() const { return timer_.lock(); }

    std::shared_ptr<UILabel> minuesLabel();
    std::shared_ptr<UILabel> secondsLabel();
    std::vector<std::shared_ptr<UILabel>>& separateLabelArrM();
    std::vector<std::shared_ptr<UILabel>>& timeLabelArrM() { return timeLabelArrM_; }
    // Stored with a picture view made for it; the countdown shows no background picture.
    void setBackgroundImageName(const std::string& name);
    const std::string& backgroundImageName() const { return backgroundImageName_; }

    void layoutSubviews() override;

private:
    void tick();
    void show(std::int64_t seconds);
    void stop();

    std::int64_t timestamp_ = 0;
    std::weak_ptr<NSTimer> timer_;
    std::shared_ptr<UILabel> minuesLabel_, secondsLabel_;
    std::optional<std::vector<std::shared_ptr<UILabel>>> separateLabelArrM_;
    std::vector<std::shared_ptr<UILabel>> timeLabelArrM_;
    std::string backgroundImageName_;
    std::shared_ptr<UIImageView> backgroundImageView_;
};

class QJLoadViewDelegate {
public:
    virtual ~QJLoadViewDelegate() = default;
    virtual void loadViewDidClick() {}
};

class QJLoadView : public UIView {
public:
    void initWithFrame(CGRect frame) override;

    double duration = 3.0;
    // When on, the animated progress is divided by 1.25, so that progress 1 closes the circle.
    bool unexpected = true;
    double radius = 0;
    bool cancelCallBack = false;
    std::weak_ptr<QJLoadViewDelegate> delegate;

    double lineWidth() const { return lineWidth_; }
    // Builds the disc and the ring for a width other than 0, replacing the ones built before.
    void setLineWidth(double width);
    const std::optional<UIColor>& lineColor() const { return lineColor_; }
    void setLineColor(const UIColor& color);

    std::shared_ptr<CAShapeLayer> shapeLayer() const { return shapeLayer_.lock(); }
    std::shared_ptr<UILabel> lblTitle() const { return lblTitle_.lock(); }
    void setTitle(const std::string& title);
    void setTitleColor(const UIColor& color);
    void setTitleFont(const UIFont& font);
    void setTitleBackgroundColor(const UIColor& color);

    // Fills the ring from empty to `progress` (at most 1) over `duration`, then calls the block.
    // The button ends once: by the first tap (the delegate hears it) or by the ring running out
    // (the block runs), whichever comes first.
    void startWithProgress(double progress, std::function<void()> completion);

private:
    void tapped();

    double lineWidth_ = 0;
    std::optional<UIColor> lineColor_;
    std::weak_ptr<CAShapeLayer> shapeLayer_;
    std::weak_ptr<UILabel> lblTitle_;
    bool finished_ = false;
};
