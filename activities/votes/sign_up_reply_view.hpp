#pragma once
// SignUpReplyView: the 49-point comment bar at the bottom of the sign-up page and the older vote
// and survey pages. One class, four layouts chosen by the reply type at creation:
//
//   type   comments + badge   send + separator   face   field box, field
//   0      shown              hidden             hidden (8, 11, S(250), 27), (13, 12, S(240), 25)
//   1      hidden             hidden             hidden long box (8, 11, 303, 27), (13, 12, 295, 25)
//   2      hidden             shown              hidden longer box (8, 11, S(250), 27), same field
//   3      hidden             shown              shown  (50, 11, 202, 27), (55, 12, S(240), 25)
//   other  shown              shown              shown  as built
//
// S(n) is n x screen width / 320, n on a 480-point-high screen. The bar has no behaviour: its host
// page sets the field's delegate and the buttons' targets and writes the count into the badge,
// which shows any text as it is ("99+" only until the page writes one).
#include <memory>

#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view.hpp"

class SignUpReplyView : public UIView {
public:
    static constexpr CGFloat kHeight = 49;

    // `initWithFrame:` is the bar of every type; its frame keeps the origin and becomes the
    // screen's width and 49 points high.
    void initWithFrame(CGRect frame) override;
    // `initWithFrame:withReplyType:`.
    static std::shared_ptr<SignUpReplyView> make(CGRect frame, long replyType);

    // S(n) of the table above.
    static CGFloat scaled(CGFloat value);

    std::shared_ptr<UIImageView> backgroundImageView;
    std::shared_ptr<UIImageView> replyTextFieldBackgroundImageView;
    std::shared_ptr<UITextField> replyTextField;
    std::shared_ptr<UIButton> commentsButton;
    std::shared_ptr<UILabel> markLabel;
    std::shared_ptr<UIImageView> sendPlaceImageView;
    std::shared_ptr<UIButton> sendButton;
    std::shared_ptr<UIButton> faceButton;

private:
    void applyReplyType(long replyType);
};
