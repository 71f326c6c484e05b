#pragma once
// The 49-point comment bar of the older detail screens: back, comment, share, like and send
// buttons, a count badge over the comment button and a comment field, arranged by a reply type:
//
//   type  shown                                   field
//   0     back, comment, share, like              none
//   1     back                                    "bm_input" field at the right with its icon
//   2     send                                    a long field
//   3     back, send                              a field between them
//   4     comment with its badge ("999+")         a long field with its icon
//   other everything but the badge                the plain field
//
// The bar adds no actions: owners wire the controls they use and fill the badge.
#include <memory>

#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/text_field.hpp"

class TQReplyView : public UIView {
public:
    static constexpr CGFloat kHeight = 49;

    // `initWithFrame:withReplyType:`; the frame keeps its origin and becomes screen-wide, 49 high.
    static std::shared_ptr<TQReplyView> make(CGRect frame, long replyType);
    void initWithFrame(CGRect frame) override;
    void initWithFrame(CGRect frame, long replyType);

    std::shared_ptr<UIImageView> backgroundImageView;
    std::shared_ptr<UIImageView> replyTextFieldBackgroundImageView;
    std::shared_ptr<UITextField> replyTextField;
    std::shared_ptr<UIButton> faceButton;
    std::shared_ptr<UIButton> commentButton;
    std::shared_ptr<UILabel> markLabel;
    std::shared_ptr<UIButton> shareButton;
    std::shared_ptr<UIButton> markButton;
    std::shared_ptr<UIButton> sendButton;
    std::shared_ptr<UIImageView> sendPlaceImageView;
    std::shared_ptr<UIImageView> inputImg;

private:
    using UIView::initWithFrame;
    void arrange(long replyType);
};
