#include "comments/views/tq_comment_pop_view.hpp"

#include "comments/views/comment_look.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/graphics/image.hpp"

void TQCommentPopView::initWithFrame(CGRect frame)
{
    using nw::comments::widthScaled;
    UIImageView::initWithFrame(CGRectMake(10, frame.origin.y, widthScaled(300), kHeight));
    setImage(UIImage::imageNamed("comment_bg"));
    userInteractionEnabled = true;
    struct Item {
        const char* image;
        const char* caption;
    };
    static constexpr Item kPopItems[] = {
        {"reply", "回复"}, {"good.png", "赞"}, {"copy", "复制"}, {"copy", "复制"}, {"good.png", "赞"},
    };
    const bool tall = nw::comments::mainHeight() > 480;
    for (long i = 0; i < 5; ++i) {
        auto caption = Unit::createLable(CGRectMake(widthScaled(60.0 * static_cast<double>(i)), 40, 60, 15),
                                         kPopItems[i].caption, 12);
        caption->textAlignment = NSTextAlignmentCenter;
        caption->textColor = UIColor::whiteColor();
        caption->tag = kCaptionTag + i;
        addSubview(caption);
    }
    std::array<std::shared_ptr<UIButton>*, 5> slots = {&replayButton, &likeButton, &copysButton, &showUserInfoButton,
                                                        &nastyButton};
    for (long i = 0; i < 5; ++i) {
        const CGFloat x = i == 0 ? 15 : (tall ? widthScaled(60.0 * static_cast<double>(i)) + 15 : 60.0 * i + 15);
        auto picture = UIImage::imageNamed(kPopItems[i].image);
        auto button = Unit::creatButton(CGRectMake(x, 5, 30, 30), "", picture, picture, nullptr);
        addSubview(button);
        *slots[static_cast<std::size_t>(i)] = button;
    }
}
