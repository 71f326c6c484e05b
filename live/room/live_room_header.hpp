#pragma once
// The room's header views, built in code: the picture header of a live without video and the cover
// that stands in for a video that is not shown. Each only holds and places its views; the room
// fills the texts and pictures and wires the buttons.
//
// Picture header (W x 150 scaled): the cover picture filling it, a 44-point bar at the top with
// back and share over a dark gradient, the title over the picture's lower part, the "未开始" state
// and start text of a live that has not started, and a strip at the foot that holds the room's two
// badges (state, participants).
//
// Cover (W x 100 scaled): the live's title, the state caption ("直播未开始", "直播已结束" or, for a
// hidden running video, a caption that shows it again) and a back button.
#include <memory>

#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

namespace nw::live {

class LivePictureHeader : public UIView {
public:
    static constexpr CGFloat kBarHeight = 44;
    static constexpr CGFloat kToolHeight = 28;

    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    std::shared_ptr<UIImageView> imageTopImageview;
    std::shared_ptr<UILabel> imageTitleLabel;
    std::shared_ptr<UILabel> imageStateLabel, imagePeopleLabel;
    std::shared_ptr<UIView> imageTopViewToolView;
    std::shared_ptr<UIView> topToolView;
    std::shared_ptr<UIButton> topBackButton, topShareButton;
    // The gradient behind the bar, inserted below it by the room.
    std::shared_ptr<UIImageView> backGradient;
};

class LiveVideoCover : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    std::shared_ptr<UILabel> hidenTieleLabel;
    std::shared_ptr<UIButton> clickShowButton;
    std::shared_ptr<UIButton> backButton;
};

}  // namespace nw::live
