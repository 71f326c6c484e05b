#pragma once
// A video player view over AVPlayer with its own controls, for the inline video of articles and
// the live room: a top view (background picture, back, share and hide buttons) and a bottom tool
// view (play-or-pause, progress slider, time, full-screen switch). Setting the URL string loads a
// clip; the player plays and pauses it on the run loop's clock, and the stage behind the controls
// shows its pictures (black until the first one). The full-screen switch asks the delegate to turn the view (true: to landscape).
#include <memory>
#include <string>

#include "platform/device/player_layer_view.hpp"
#include "platform/device/video.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

class VideoPlayerView;

class VideoPlayerViewDelegate {
public:
    virtual ~VideoPlayerViewDelegate() = default;
    virtual void videoPlayerViewSwitchOrientation(VideoPlayerView& /*view*/, bool /*toLandscape*/) {}
};

class VideoPlayerView : public UIView {
public:
    static constexpr CGFloat kBarHeight = 40;

    static std::shared_ptr<VideoPlayerView> videoPlayerView();
    ~VideoPlayerView() override;
    void initWithFrame(CGRect frame) override;

    void setURLString(const std::string& url);
    const std::string& URLString() const { return url_; }
    std::shared_ptr<AVPlayer> player() const { return player_; }
    // Shows the time played and the clip's length, and moves the slider.
    void refreshProgress();
    void layoutSubviews() override;

    int videoType = 0;
    std::weak_ptr<VideoPlayerViewDelegate> delegate;
    std::shared_ptr<nw::PlayerLayerView> stageView;
    std::shared_ptr<UIView> topView, toolView;
    std::shared_ptr<UIImageView> topBgImageView;
    std::shared_ptr<UIButton> backBtn, shareBtn, hideBtn, playOrPauseBtn, fullScreenBtn;
    std::shared_ptr<UISlider> progressSlider;
    std::shared_ptr<UILabel> timeLabel;

private:
    void playOrPause();
    void switchOrientation();
    void scheduleProgress();
    std::string url_;
    std::shared_ptr<AVPlayer> player_;
    nw::RunLoop::EntryId progressTimer_ = 0;
    bool landscape_ = false;
};
