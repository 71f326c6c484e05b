/*
 * Builds a video view with control bars and drives an AVPlayer from them. A new URL string makes a
 * new player, which is handed to the stage for its pictures, and button taps reach it through weak
 * callbacks. A run loop entry that books its own successor copies the player's time into the label
 * and slider twice a second. The subviews are created in initWithFrame, so that has to run before
 * a URL is set or a layout pass happens.
 */
#include "platform/core/weak_call.hpp"
#include "platform/device/video_player_view.hpp"

#include <cmath>
#include <cstdio>

#include "platform/graphics/color.hpp"
#include "platform/graphics/image.hpp"

namespace {

constexpr double kPlayerProgressInterval = 0.5;
constexpr CGFloat kPlayerButtonSide = 40;

// Minutes are not carried into hours: 125.9 seconds gives "02:05" and 3725 gives "62:05".
// Fractions are cut, not rounded.
std::string playerClock(double seconds)
{
    // This must come before the cast, since converting infinity or NaN to long is undefined. A
    // live stream's infinite duration therefore shows as 00:00.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const long whole = static_cast<long>(seconds);
    char text[48];
    std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 60, whole % 60);
    return text;
}

std::shared_ptr<UIButton> playerButton(const std::string& title)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->font = UIFont::systemFontOfSize(13);
    return button;
}

}  // namespace

std::shared_ptr<VideoPlayerView> VideoPlayerView::videoPlayerView()
{
    return UIView::make<VideoPlayerView>(CGRectMake(0, 0, 320, 180));
}

// The timer entry holds only a weak pointer, so it does not keep the view alive; cancelling takes
// the pending entry off the loop.
VideoPlayerView::~VideoPlayerView()
{
    if (progressTimer_) nw::RunLoop::main().cancel(progressTimer_);
}

void VideoPlayerView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::blackColor());
    setClipsToBounds(true);
    // Added first so that the bars added later lie over the pictures.
    stageView = UIView::make<nw::PlayerLayerView>();
    addSubview(stageView);
    topView = UIView::make<UIView>();
    topBgImageView = UIView::make<UIImageView>();
    topBgImageView->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    topView->addSubview(topBgImageView);
    backBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    backBtn->setImage(UIImage::imageNamed("fanhui_new_w"), UIControlStateNormal);
    topView->addSubview(backBtn);
    shareBtn = playerButton("分享");
    topView->addSubview(shareBtn);
    hideBtn = playerButton("隐藏");
    topView->addSubview(hideBtn);
    addSubview(topView);

    toolView = UIView::make<UIView>();
    toolView->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    playOrPauseBtn = playerButton("播放");
    playOrPauseBtn->setTitle("暂停", UIControlStateSelected);
    playOrPauseBtn->setTitleColor(UIColor::whiteColor(), UIControlStateSelected);
    toolView->addSubview(playOrPauseBtn);
    progressSlider = UIView::make<UISlider>();
    progressSlider->setHidden(true);
    toolView->addSubview(progressSlider);
    timeLabel = UIView::make<UILabel>();
    timeLabel->textColor = UIColor::whiteColor();
    timeLabel->font = UIFont::systemFontOfSize(11);
    toolView->addSubview(timeLabel);
    fullScreenBtn = playerButton("全屏");
    toolView->addSubview(fullScreenBtn);
    addSubview(toolView);

    // The view owns its buttons, so a strong pointer stored in their actions would form a cycle
    // and the view would never be released.
    std::weak_ptr<VideoPlayerView> weak = sharedAs<VideoPlayerView>();
    playOrPauseBtn->addTarget(nullptr, "playOrPause", nw::weakCall(weak, &VideoPlayerView::playOrPause),
                              UIControlEventTouchUpInside);
    fullScreenBtn->addTarget(nullptr, "fullScreen", nw::weakCall(weak, &VideoPlayerView::switchOrientation),
                             UIControlEventTouchUpInside);
    scheduleProgress();
}

void VideoPlayerView::setURLString(const std::string& url)
{
    url_ = url;
    // Callers can hold the old player through player(), so dropping our pointer alone might leave
    // it playing.
    if (player_) player_->pause();
    player_ = AVPlayer::playerWithURL(url);
    stageView->setPlayer(player_);
    refreshProgress();
}

void VideoPlayerView::refreshProgress()
{
    const double played = player_ ? player_->currentTime() : 0;
    const double length = player_ && player_->currentItem() ? player_->currentItem()->duration() : 0;
    timeLabel->setText(playerClock(played) + " / " + playerClock(length));
    // The duration is 0 until the item is ready and infinite when live; in both cases the slider
    // keeps its last value instead of taking a meaningless quotient. At 30 of 120 seconds it is
    // set to 0.25.
    if (length > 0 && std::isfinite(length)) progressSlider->setValue(static_cast<float>(played / length));
}

// Each firing books the next and stores its id, so progressTimer_ names the entry still pending
// and the destructor cancels the right one.
void VideoPlayerView::scheduleProgress()
{
    std::weak_ptr<VideoPlayerView> weak = sharedAs<VideoPlayerView>();
    progressTimer_ = nw::RunLoop::main().schedule(kPlayerProgressInterval, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->refreshProgress();
        self->scheduleProgress();
    });
}

// The button's selected state decides the direction: selected means playing and shows the pause
// title. Without a player the tap leaves it unchanged.
void VideoPlayerView::playOrPause()
{
    if (!player_) return;
    const bool play = !playOrPauseBtn->selected();
    playOrPauseBtn->setSelected(play);
    if (play) player_->play();
    else player_->pause();
}

// The view does not turn itself; it flips its flag and reports the new value to the delegate, if
// that is still alive.
void VideoPlayerView::switchOrientation()
{
    landscape_ = !landscape_;
    if (auto listener = delegate.lock()) listener->videoPlayerViewSwitchOrientation(*this, landscape_);
}

void VideoPlayerView::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height;
    stageView->setFrame(bounds());
    topView->setFrame(CGRectMake(0, 0, W, kPlayerButtonSide));
    // Reads the bounds that the line above has just set, so the two must stay in this order.
    topBgImageView->setFrame(topView->bounds());
    backBtn->setFrame(CGRectMake(5, 2.5, 35, 35));
    hideBtn->setFrame(CGRectMake(W - kPlayerButtonSide - 5, 0, kPlayerButtonSide, kPlayerButtonSide));
    shareBtn->setFrame(CGRectMake(W - 2 * kPlayerButtonSide - 10, 0, kPlayerButtonSide, kPlayerButtonSide));
    toolView->setFrame(CGRectMake(0, H - kPlayerButtonSide, W, kPlayerButtonSide));
    playOrPauseBtn->setFrame(CGRectMake(5, 0, kPlayerButtonSide, kPlayerButtonSide));
    fullScreenBtn->setFrame(CGRectMake(W - kPlayerButtonSide - 5, 0, kPlayerButtonSide, kPlayerButtonSide));
    // The right-hand items are placed from W. At the default width of 320 the label spans 185 to
    // 275, where the full-screen button starts, and the slider spans 50 to 170. The gap of 15
    // between slider and label is the same at other widths.
    timeLabel->setFrame(CGRectMake(W - kPlayerButtonSide - 95, 0, 90, kPlayerButtonSide));
    progressSlider->setFrame(CGRectMake(50, 5, W - 200, 30));
}
