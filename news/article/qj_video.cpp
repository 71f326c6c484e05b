/*
 * Shows a video's thumbnail with a play icon and plays its clips one after another on a black
 * full-screen controller. playVideo() splits the address list and presents that stage through the
 * delegate; once it is up, setUpPlayer() builds the player and starts the first clip. For a list
 * of several clips, the end-of-item notification leads to done(), which starts the next clip or
 * closes the player after the last. videoIndex, videoUrl and playerVideo carry the state between
 * these steps, and closePlayer() is the common way out.
 */
#include "news/article/qj_video.hpp"

#include <numbers>

#include "news/home/cells/row_look.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/screen.hpp"

namespace {

constexpr CGFloat kVideoIconSide = 50;
constexpr CGFloat kVideoStatusBar = 20;
// The landscape strip under the top controls reaches black at this location.
constexpr CGFloat kTopStripBlackAt = 2.5;

// Splits at commas and skips empty pieces: "a.mp4,,b.mp4," gives "a.mp4" and "b.mp4". A string
// with nothing but commas gives an empty list, which playVideo() checks for.
std::vector<std::string> videoClipsOf(const std::string& joined)
{
    std::vector<std::string> clips;
    std::size_t start = 0;
    while (start <= joined.size()) {
        const std::size_t comma = joined.find(',', start);
        const std::size_t end = comma == std::string::npos ? joined.size() : comma;
        if (end > start) clips.push_back(joined.substr(start, end - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return clips;
}

}  // namespace

// The black ground behind the player, which setUpPlayer() starts 20 points below the top edge.
void FullViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::blackColor());
}

QJVideo::~QJVideo()
{
    // The observer is registered under this raw pointer, so its entry has to go before the address
    // becomes invalid.
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

void QJVideo::initWithFrame(CGRect frame)
{
    QJBaseView::initWithFrame(frame);
    auto picture = UIView::make<UIImageView>();
    picture->userInteractionEnabled = true;
    addSubview(picture);
    imgView_ = picture;
    auto icon = UIView::make<UIImageView>();
    icon->userInteractionEnabled = true;
    addSubview(icon);
    playView_ = icon;
}

void QJVideo::setModel(const std::shared_ptr<DOVuzaVideo>& model)
{
    model_ = model;
    if (!model) return;
    nw::news::showPicture(imgView(), model->thumbnail, "gallery_default");
    auto icon = playView();
    icon->setImage(UIImage::imageNamed("bofang_new"));
    // A copy of the list, so removing recognisers does not disturb the loop. Without the removal,
    // each further setModel() would add a recogniser and one tap would call playVideo() several
    // times.
    const auto armed = icon->gestureRecognizers();
    for (const auto& recognizer : armed) icon->removeGestureRecognizer(recognizer);
    std::weak_ptr<QJVideo> weak = sharedAs<QJVideo>();
    icon->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &QJVideo::playVideo)));
}

void QJVideo::playVideo()
{
    if (!model_ || model_->videourl.empty()) return;
    urlStrs = videoClipsOf(model_->videourl);
    if (urlStrs.empty()) return;
    videoIndex = 0;
    videoUrl = urlStrs.front();
    auto presenter = delegate.lock();
    if (presenter) {
        auto stage = UIViewController::make<FullViewController>();
        stage_ = stage;
        std::weak_ptr<QJVideo> weak = sharedAs<QJVideo>();
        std::weak_ptr<UIViewController> weakStage = stage;
        // The player is built only when the presentation has finished, and not at all if this view
        // or the stage has gone by then.
        presenter->presentViewController(stage, true, [weak, weakStage] {
            auto self = weak.lock();
            auto shown = weakStage.lock();
            if (self && shown) self->setUpPlayer(shown);
        });
    }
    // The flag keeps a single registration across repeated plays.
    if (urlStrs.size() > 1 && !observingEnds_) {
        observingEnds_ = true;
        std::weak_ptr<QJVideo> weak = sharedAs<QJVideo>();
        NSNotificationCenter::defaultCenter().addObserver(
            this,
            [weak](const NSNotification& notification) {
                auto self = weak.lock();
                if (!self || !self->playerVideo || !self->playerVideo->player()) return;
                // The notification comes for the items of other players too; only the end of the
                // clip now playing here may move the list on.
                if (notification.object == self->playerVideo->player()->currentItem().get()) self->done();
            },
            AVPlayerItemDidPlayToEndTimeNotification);
    }
}

void QJVideo::setUpPlayer(const std::shared_ptr<UIViewController>& stage)
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    playerVideo = VideoPlayerView::videoPlayerView();
    playerVideo->setCenter(stage->view()->center());
    std::weak_ptr<QJVideo> weak = sharedAs<QJVideo>();
    playerVideo->backBtn->addTarget(nullptr, "videoBack", nw::weakCall(weak, &QJVideo::videoBack),
                                    UIControlEventTouchUpInside);
    playerVideo->videoType = 1;
    playerVideo->shareBtn->setHidden(true);
    playerVideo->hideBtn->setHidden(true);
    playerVideo->delegate = sharedAs<VideoPlayerViewDelegate>();
    playerVideo->progressSlider->setHidden(false);
    playerVideo->setFrame(CGRectMake(0, kVideoStatusBar, screen.size.width, screen.size.height - kVideoStatusBar));
    // The address goes in before play() so that the player has a clip to start; done() keeps the
    // same order.
    playerVideo->setURLString(videoUrl);
    playerVideo->player()->play();
    playerVideo->playOrPauseBtn->setSelected(true);
    stage->view()->addSubview(playerVideo);
}

void QJVideo::done()
{
    if (!playerVideo) return;
    // By position, not by address: a list that repeats an address still ends.
    if (videoIndex + 1 < urlStrs.size()) {
        // With three clips the index goes 0, 1, 2; at the end of the third, 2 + 1 is no longer
        // below 3 and the player closes.
        ++videoIndex;
        videoUrl = urlStrs[videoIndex];
        playerVideo->playOrPauseBtn->setSelected(true);
        playerVideo->setURLString(videoUrl);
        playerVideo->player()->play();
        return;
    }
    closePlayer(false);
}

void QJVideo::videoBack()
{
    if (!delegate.lock() || !playerVideo) return;
    closePlayer(true);
}

// Requires a live playerVideo, which is used here unchecked; done() and videoBack() test it first.
// The back button closes with animation, the end of the list without.
void QJVideo::closePlayer(bool animated)
{
    playerVideo->playOrPauseBtn->setSelected(false);
    // Paused before it is let go, so playback stops even if something else still holds the player.
    if (auto player = playerVideo->player()) player->pause();
    playerVideo->removeFromSuperview();
    // From here on, a late end notification or back tap finds no player and does nothing.
    playerVideo.reset();
    isFullView = false;
    // The stage dismisses itself: the page may present through its navigation controller.
    if (auto shown = stage_.lock()) shown->dismissViewControllerAnimated(animated);
    stage_.reset();
}

void QJVideo::videoPlayerViewSwitchOrientation(VideoPlayerView& view, bool toLandscape)
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat S = screen.size.width, H = screen.size.height;
    // Weak, so a player closed during the turn is not kept alive or changed by the animation.
    std::weak_ptr<VideoPlayerView> player = std::static_pointer_cast<VideoPlayerView>(view.shared_from_this());
    isFullView = toLandscape;
    // Removed on every switch, so a repeated turn to landscape never stacks two strips.
    if (auto strip = topStrip_.lock()) strip->removeFromSuperview();
    if (toLandscape) {
        addTopStrip(view, H);
        UIView::animateWithDuration(
            kTurnDuration,
            [player, S, H] {
                auto shown = player.lock();
                if (!shown) return;
                // The unrotated frame is given landscape size around the screen's centre. For a
                // 320 by 568 screen it is (-124, 124, 568, 320), centred at (160, 284), and a
                // quarter turn about that point fills the screen. The frame is set before the
                // rotation because in UIKit a view's frame is not meaningful under a transform.
                shown->setFrame(CGRectMake((S - H) / 2, (H - S) / 2, H, S));
                shown->setTransform(CGAffineTransformMakeRotation(std::numbers::pi / 2));
                shown->topBgImageView->setHidden(true);
            },
            [](bool) { UIApplication::sharedApplication()->setStatusBarHidden(true); });
        return;
    }
    UIView::animateWithDuration(
        kTurnDuration,
        [player, S] {
            auto shown = player.lock();
            if (!shown) return;
            // The rotation is undone first, for the same reason: the frame below must apply to an
            // unrotated view.
            shown->setTransform(CGAffineTransformIdentity);
            shown->setFrame(CGRectMake(0, kVideoStatusBar, S, S / 2));
            shown->topBgImageView->setHidden(false);
        },
        [](bool) { UIApplication::sharedApplication()->setStatusBarHidden(false); });
}

void QJVideo::addTopStrip(VideoPlayerView& player, CGFloat width)
{
    // Under every control of the top view (its background picture is hidden in landscape): clear
    // at the bottom, darkening upwards towards black at 2.5 times the strip's height.
    auto strip = UIView::make<UIImageView>(CGRectMake(0, 0, width, player.topView->bounds().size.height));
    auto gradient = CAGradientLayer::layer();
    gradient->setFrame(strip->bounds());
    gradient->startPoint = CGPoint{0, 1};
    gradient->endPoint = CGPoint{0, 0};
    gradient->colors = {UIColor::clearColor(), UIColor::blackColor()};
    // Only locations 0 to 1 fall inside the strip, so its top edge gets 1 / 2.5 = 0.4 of the way
    // to black.
    gradient->locations = {0, kTopStripBlackAt};
    strip->layer()->addSublayer(gradient);
    // Directly above the background picture, so that controls stacked higher in the top view are
    // not covered.
    player.topView->insertSubviewAbove(strip, player.topBgImageView);
    topStrip_ = strip;
}

void QJVideo::layoutSubviews()
{
    QJBaseView::layoutSubviews();
    // The width comes from the screen and only the height from this view, so the picture keeps 10
    // points free at each screen edge when the view spans the screen.
    const CGFloat S = UIScreen::mainScreen()->bounds().size.width, h = bounds().size.height;
    imgView()->setFrame(CGRectMake(10, 0, S - 20, h));
    playView()->setFrame(CGRectMake((S - 20) / 2 - kVideoIconSide / 2, h / 2 - kVideoIconSide / 2, kVideoIconSide,
                                    kVideoIconSide));
}
