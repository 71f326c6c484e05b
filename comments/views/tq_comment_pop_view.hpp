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

class ShowView;

class ShowViewDelegate {
public:
    virtual ~ShowViewDelegate() = default;
    // index 0 reply, 1 like, 2 copy, 3 member profile, 4 dislike.
    virtual void clickButton(long /*index*/) {}
    virtual void hiddenShowView() {}
};

// A five-button panel (回复, 赞, 复制, 会员资料, 踩) that reports the chosen button to its delegate.
class ShowView : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    std::weak_ptr<ShowViewDelegate> delegate;
    std::shared_ptr<UIImageView> backGroudView;
    std::shared_ptr<UIButton> replayBtn, zanBtn, copysBtn, infoBtn, caiBtn;
    void clickBtn(const std::shared_ptr<UIControl>& button);
    void hiddenShowView() { removeFromSuperview(); }
};

// A two-button panel (like, copy) on the pop-up's background; owners wire the buttons.
class TQComentView2 : public UIImageView {
public:
    void initWithFrame(CGRect frame) override;
    std::shared_ptr<UIButton> likeButton, copysButton;
};
