#pragma once
// The system's full-screen movie player screen, presented modally: a black screen that plays
// its clip (its pictures fill the screen, shape kept) from the moment it is on screen, with a "完成" button that stops and dismisses it; the
// screen also leaves by itself when the clip ends.
#include <memory>
#include <string>

#include "platform/core/notification_center.hpp"
#include "platform/device/player_layer_view.hpp"
#include "platform/device/video.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/view_controller.hpp"

class MPMoviePlayerViewController : public UIViewController {
public:
    static constexpr const char* kDoneTitle = "完成";

    // `initWithContentURL:`.
    static std::shared_ptr<MPMoviePlayerViewController> initWithContentURL(const std::string& url);
    ~MPMoviePlayerViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    std::shared_ptr<MPMoviePlayerController> moviePlayer() const { return player_; }
    std::shared_ptr<nw::PlayerLayerView> stageView;
    std::shared_ptr<UIButton> doneButton;
    void done();

private:
    std::shared_ptr<MPMoviePlayerController> player_;
    std::optional<NSNotificationCenter::Token> finished_;
};
