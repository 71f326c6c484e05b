#include "live/event/rq_reply_view.hpp"

#include <algorithm>

#include "live/views/speak_look.hpp"
#include "platform/graphics/image.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr CGFloat kReplyPadding = 8;
constexpr CGFloat kReplyNameHeight = 18;
constexpr CGFloat kReplyGap = 6;
constexpr CGFloat kReplyPictureGap = 5;
constexpr CGFloat kReplyOnePictureHeight = 120;
constexpr CGFloat kReplyPictureHeight = 80;
constexpr CGFloat kReplyPlayMark = 45;
constexpr const char* kReplyNameColour = "#2595e3";
constexpr const char* kReplyPlaceholder = "banner_default";

UIFont replyNameFont() { return nw::live::fontByPhone(15, 13); }
UIFont replyTextFont() { return nw::live::fontByPhone(16, 14); }

}  // namespace

void RQReplyView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    nameLabel = UIView::make<UILabel>();
    addSubview(nameLabel);
    textLabel = UIView::make<UILabel>();
    addSubview(textLabel);
    for (int i = 0; i < 3; ++i) {
        pictures.push_back(nw::live::makePictureView());
        addSubview(pictures.back());
    }
    moreBadge = UIView::make<UILabel>();
    moreBadge->setText("图集");
    moreBadge->textColor = UIColor::whiteColor();
    moreBadge->font = nw::live::fontByPhone(14, 12);
    moreBadge->textAlignment = NSTextAlignmentCenter;
    moreBadge->setBackgroundColor(UIColor::colorWithPatternImage("bg_canyu"));
    pictures[2]->addSubview(moreBadge);
    videoImage = nw::live::makePictureView();
    addSubview(videoImage);
    playMark = UIView::make<UIImageView>();
    playMark->setImage(UIImage::imageNamed("bofang"));
    videoImage->addSubview(playMark);
}

RQReplyView::Frames RQReplyView::framesFor(const RQLiveReplyModel& reply, CGFloat width)
{
    Frames frames;
    const CGFloat inner = std::max<CGFloat>(0, width - 2 * kReplyPadding);
    frames.name = CGRectMake(kReplyPadding, kReplyPadding, inner, kReplyNameHeight);
    const CGFloat textHeight = nw::live::emojiTextHeight(reply.livespeakText, replyTextFont(), inner);
    frames.text = CGRectMake(kReplyPadding, CGRectGetMaxY(frames.name) + kReplyGap, inner, textHeight);
    CGFloat bottom = CGRectGetMaxY(frames.text);
    if (!reply.liveVideoStr.empty()) {
        frames.video = CGRectMake(kReplyPadding, bottom + kReplyGap, inner, inner * 9 / 16);
        bottom = CGRectGetMaxY(frames.video);
    } else if (!reply.livespeakPic.empty()) {
        const std::size_t shown = std::min<std::size_t>(reply.livespeakPic.size(), 3);
        const CGFloat height = shown == 1 ? kReplyOnePictureHeight : kReplyPictureHeight;
        const CGFloat each = (inner - (static_cast<CGFloat>(shown) - 1) * kReplyPictureGap) / static_cast<CGFloat>(shown);
        for (std::size_t i = 0; i < shown; ++i)
            frames.pictures.push_back(
                CGRectMake(kReplyPadding + static_cast<CGFloat>(i) * (each + kReplyPictureGap), bottom + kReplyGap, each, height));
        bottom = CGRectGetMaxY(frames.pictures.front());
    }
    frames.height = bottom + kReplyPadding;
    return frames;
}

CGFloat RQReplyView::heightFor(const RQLiveReplyModel& reply, CGFloat width) { return framesFor(reply, width).height; }

void RQReplyView::refreshView(const RQLiveReplyModel& reply)
{
    const CGFloat width = frame().size.width;
    const Frames frames = framesFor(reply, width);
    nameLabel->font = replyNameFont();
    nameLabel->textColor = UIColor::colorWithHexString(kReplyNameColour);
    nameLabel->setText(nw::live::roleName(reply.usertype, reply.username));
    nameLabel->setFrame(frames.name);
    nw::live::showEmojiText(*textLabel, reply.livespeakText, replyTextFont(), UIColor::blackColor());
    textLabel->setFrame(frames.text);

    const bool video = !reply.liveVideoStr.empty();
    videoImage->setHidden(!video);
    if (video) {
        videoImage->setFrame(frames.video);
        playMark->setFrame(CGRectMake((frames.video.size.width - kReplyPlayMark) / 2,
                                      (frames.video.size.height - kReplyPlayMark) / 2, kReplyPlayMark, kReplyPlayMark));
        nw::showWebPicture(videoImage, reply.speakvideoimg, kReplyPlaceholder);
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const bool shown = !video && i < frames.pictures.size();
        pictures[i]->setHidden(!shown);
        if (!shown) continue;
        pictures[i]->setFrame(frames.pictures[i]);
        nw::showWebPicture(pictures[i], nw::live::pictureAddress(reply.livespeakPic[i]), kReplyPlaceholder);
    }
    const bool more = !video && reply.livespeakPic.size() > 3;
    moreBadge->setHidden(!more);
    if (more) {
        const CGRect third = frames.pictures[2];
        moreBadge->setFrame(CGRectMake(third.size.width - 30, third.size.height - 20, 30, 20));
    }
    CGRect box = frame();
    box.size.height = frames.height;
    setFrame(box);
}
