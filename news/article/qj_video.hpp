#pragma once
// The video block of a video article: the clip's thumbnail with a play icon. A tap presents a
// blank full-screen controller and plays the video there in the video player view, clip after
// clip ("videourl" holds the clip addresses joined by ","); after the last clip the controller
// closes by itself, the player's back button closes it at once, and its full-screen switch turns
// the player to landscape and back (in landscape a dark gradient strip lies under the player's top
// controls). A new tap always starts from the first clip.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/article_types.hpp"
#include "news/home/news_records.hpp"
#include "platform/device/video_player_view.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/view_controller.hpp"

// The stage of the full-screen player: no state and no behaviour of its own.
class FullViewController : public UIViewController {
public:
    void viewDidLoad() override;
};

class QJVideo : public QJBaseView, public VideoPlayerViewDelegate {
public:
    static constexpr double kTurnDuration = 0.3;

    ~QJVideo() override;
    void initWithFrame(CGRect frame) override;
    void setModel(const std::shared_ptr<DOVuzaVideo>& model);
    const std::shared_ptr<DOVuzaVideo>& model() const { return model_; }

    void playVideo();
    void videoBack();
    // The clip now playing reached its end.
    void done();
    void layoutSubviews() override;

    // ---- VideoPlayerViewDelegate
    void videoPlayerViewSwitchOrientation(VideoPlayerView& view, bool toLandscape) override;

    // The controller that presents the full-screen stage.
    std::weak_ptr<UIViewController> delegate;
    std::shared_ptr<VideoPlayerView> playerVideo;
    bool isFullView = false;
    std::vector<std::string> urlStrs;
    std::string videoUrl;
    std::size_t videoIndex = 0;
    std::shared_ptr<UIImageView> imgView() const { return imgView_.lock(); }
    std::shared_ptr<UIImageView> playView() const { return playView_.lock(); }

private:
    void setUpPlayer(const std::shared_ptr<UIViewController>& stage);
    void closePlayer(bool animated);
    // The dark strip under the top controls while the player lies in landscape; one at a time, gone
    // again in portrait, where the top view's own background shows.
    void addTopStrip(VideoPlayerView& player, CGFloat width);
    std::weak_ptr<UIView> topStrip_;
    std::shared_ptr<DOVuzaVideo> model_;
    std::weak_ptr<UIImageView> imgView_, playView_;
    std::weak_ptr<UIViewController> stage_;
    bool observingEnds_ = false;
};
