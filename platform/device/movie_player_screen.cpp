/*
 * Shows one movie player as a modal screen. The factory creates the player, viewDidLoad wires up
 * its pictures, the button and the finish observer, and viewDidAppear starts playback. The button
 * only stops the player; dismissal happens in the finish observer alone.
 */
#include "platform/core/weak_call.hpp"
#include "platform/device/movie_player_screen.hpp"

#include "platform/core/dispatch.hpp"
#include "platform/graphics/color.hpp"

namespace {

constexpr CGRect kMovieDoneFrame{{10, 20}, {60, 36}};

}  // namespace

std::shared_ptr<MPMoviePlayerViewController> MPMoviePlayerViewController::initWithContentURL(const std::string& url)
{
    auto screen = UIViewController::make<MPMoviePlayerViewController>();
    // Must be set before the view loads, because viewDidLoad uses player_ without a null check.
    screen->player_ = MPMoviePlayerController::initWithContentURL(url);
    return screen;
}

MPMoviePlayerViewController::~MPMoviePlayerViewController()
{
    // Empty if the view never loaded, since viewDidLoad is what registers the observer.
    if (finished_) NSNotificationCenter::defaultCenter().removeObserver(*finished_);
}

void MPMoviePlayerViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::blackColor());
    stageView = UIView::make<nw::PlayerLayerView>(view()->bounds());
    stageView->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    stageView->setPlayer(player_->player());
    view()->addSubview(stageView);
    doneButton = UIButton::buttonWithType(UIButtonTypeCustom);
    doneButton->setFrame(kMovieDoneFrame);
    doneButton->setTitle(kDoneTitle, UIControlStateNormal);
    doneButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    // The screen owns the button, so a strong pointer in its callback would form a cycle and keep
    // the screen alive.
    std::weak_ptr<MPMoviePlayerViewController> weak = sharedAs<MPMoviePlayerViewController>();
    doneButton->addTarget(nullptr, "done", nw::weakCall(weak, &MPMoviePlayerViewController::done),
                          UIControlEventTouchUpInside);
    view()->addSubview(doneButton);
    finished_ = NSNotificationCenter::defaultCenter().addObserverForName(
        MPMoviePlayerPlaybackDidFinishNotification, player_.get(), [weak](const NSNotification&) {
            // Dismissal is queued so the code posting the notification can return first. By then
            // the screen may be gone or no longer presented, hence both checks.
            dispatch_async(dispatch_get_main_queue(), [weak] {
                auto self = weak.lock();
                if (self && self->presentingViewController()) self->dismissViewControllerAnimated(true);
            });
        });
}

void MPMoviePlayerViewController::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    if (player_ && player_->playbackState() != MPMoviePlaybackState::Playing) player_->play();
}

void MPMoviePlayerViewController::done()
{
    // Stopping posts the finish notification, which dismisses the screen.
    if (player_) player_->stop();
}
