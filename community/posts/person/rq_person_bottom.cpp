#include "community/posts/person/rq_person_bottom.hpp"

#include "community/posts/cells/show_look.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/graphics/image.hpp"

namespace {
constexpr const char* kBottomGrey = "#999999";
constexpr const char* kBottomLiked = "#ee0c00";
constexpr CGFloat kBottomCountX = 24, kBottomRightMargin = 12, kBottomButtonGap = 20, kBottomIcon = 17;
}  // namespace

void RQPersonBottom::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    const CGFloat W = frame.size.width;
    const UIFont font = nw::posts::showFont(14, 12);
    const UIColor grey = UIColor::colorWithHexString(kBottomGrey);

    auto clock = UIView::make<UIImageView>(CGRectMake(12, 3, 13, 13));
    clock->setImage(UIImage::imageNamed("dongtai_time"));
    addSubview(clock);
    labTime = Unit::createLable(CGRectMake(30, 0, 100, 20), "", 12);
    labTime->font = font;
    labTime->textColor = grey;
    labTime->numberOfLines = 1;
    addSubview(labTime);

    btnComment = UIButton::buttonWithType(UIButtonTypeCustom);
    btnComment->setFrame(CGRectMake(W - 72, 0, 60, kHeight));
    btnComment->userInteractionEnabled = false;
    auto commentIcon = UIView::make<UIImageView>(CGRectMake(0, 2, kBottomIcon, kBottomIcon));
    commentIcon->setImage(UIImage::imageNamed("dongtai_pinglun"));
    btnComment->addSubview(commentIcon);
    labCommentNum = Unit::createLable(CGRectMake(kBottomCountX, 0, 30, 20), "", 12);
    labCommentNum->font = font;
    labCommentNum->textColor = grey;
    labCommentNum->numberOfLines = 1;
    labCommentNum->textAlignment = NSTextAlignmentRight;
    btnComment->addSubview(labCommentNum);
    addSubview(btnComment);

    btnZan = UIButton::buttonWithType(UIButtonTypeCustom);
    btnZan->setFrame(CGRectMake(W - 152, 0, 60, kHeight));
    imgZan = UIView::make<UIImageView>(CGRectMake(0, 2, kBottomIcon, kBottomIcon));
    imgZan->setImage(UIImage::imageNamed("dongtai_zan"));
    btnZan->addSubview(imgZan);
    labZanNum = Unit::createLable(CGRectMake(kBottomCountX, 0, 30, 20), "", 12);
    labZanNum->font = font;
    labZanNum->textColor = grey;
    labZanNum->numberOfLines = 1;
    labZanNum->textAlignment = NSTextAlignmentRight;
    btnZan->addSubview(labZanNum);
    std::weak_ptr<RQPersonBottom> weak = std::static_pointer_cast<RQPersonBottom>(shared_from_this());
    btnZan->addTarget(
        shared_from_this(), "btnClickedForZan:",
        [weak](const auto&) {
            auto self = weak.lock();
            if (!self) return;
            if (auto listener = self->delegate.lock()) listener->btnClickedBottom(self->btnZan);
        },
        UIControlEventTouchUpInside);
    addSubview(btnZan);
}

void RQPersonBottom::setCounts(std::int64_t comments, std::int64_t likes, bool liked)
{
    setCounts(std::to_string(comments), std::to_string(likes), liked);
}

void RQPersonBottom::setCounts(const std::string& comments, const std::string& likes, bool liked)
{
    labCommentNum->setText(comments);
    labZanNum->setText(likes);
    imgZan->setImage(UIImage::imageNamed(liked ? "dongtai_zan_after" : "dongtai_zan"));
    labZanNum->textColor = UIColor::colorWithHexString(liked ? kBottomLiked : kBottomGrey);
    btnZan->setSelected(liked);
    getAutoFrame();
}

void RQPersonBottom::getAutoFrame()
{
    const CGFloat W = frame().size.width;
    const CGFloat commentWidth = Unit::widthWithString(labCommentNum->text(), labCommentNum->font);
    labCommentNum->setFrame(CGRectMake(kBottomCountX, 0, commentWidth, 20));
    CGRect comment = btnComment->frame();
    comment.size.width = commentWidth + kBottomCountX;
    comment.origin.x = W - comment.size.width - kBottomRightMargin;
    btnComment->setFrame(comment);

    const CGFloat likeWidth = Unit::widthWithString(labZanNum->text(), labZanNum->font);
    labZanNum->setFrame(CGRectMake(kBottomCountX, 0, likeWidth, 20));
    CGRect like = btnZan->frame();
    like.size.width = likeWidth + kBottomCountX;
    like.origin.x = comment.origin.x - like.size.width - kBottomButtonGap;
    btnZan->setFrame(like);
}
