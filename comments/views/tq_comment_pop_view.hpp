#pragma once
// The pop-up over a tapped comment of the older lists: a dark strip of five icon buttons with a
// caption under each (reply "回复", like "赞", copy "复制", a second copy, a second like; captions
// tagged 666 + i). Owners show one set by hiding the others and wire the buttons themselves.
// Only the given frame's y is used: the strip lies at x 10, S(300) wide and 69 high.
#include <array>
#include <memory>

#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"

class TQCommentPopView : public UIImageView {
public:
    static constexpr long kCaptionTag = 666;
    static constexpr CGFloat kHeight = 69;

    void initWithFrame(CGRect frame) override;

    std::shared_ptr<UIButton> replayButton, likeButton, copysButton, showUserInfoButton, nastyButton;
    // The five buttons in their order (reply, like, copy, second copy, second like).
    std::array<std::shared_ptr<UIButton>, 5> buttons() const
    {
        return {replayButton, likeButton, copysButton, showUserInfoButton, nastyButton};
    }
};
