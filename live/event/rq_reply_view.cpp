/*
 * Shows one reply in a live as a name, an optional video still or set of pictures, and the text
 * below. framesFor computes the whole layout without touching a view; heightFor returns its height
 * and refreshView applies its frames, so a row measured and drawn at the same width agrees. The
 * subviews are made once in initWithFrame, and refreshView shows or hides them for the reply at
 * hand, which lets one view serve different replies in turn.
 */
#include "live/event/rq_reply_view.hpp"

#include <algorithm>

#include "live/views/speak_look.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr CGFloat kReplyInset = 10;
constexpr CGFloat kReplyNameHeight = 30, kReplyNameWidth = 200;
constexpr CGFloat kReplyVideoHeight = 170, kReplyOneHeight = 180;
constexpr CGFloat kReplyPlayMark = 45;
constexpr CGFloat kReplyBadgeWidth = 30, kReplyBadgeHeight = 20;
constexpr const char* kReplyNameColour = "#999999";
constexpr const char* kReplyPlaceholder = "banner_default";

// framesFor measures with these two fonts and refreshView draws with them, so a change here keeps
// both in step.
UIFont replyNameFont() { return nw::live::fontByPhone(16, 14); }
UIFont replyTextFont() { return nw::live::fontByPhone(18, 16); }

// Scales the name row with the screen height above 480 points: 568 gives 30, 667 gives about 35.2.
// At 480 or less it stays 30.
CGFloat replyNameHeight()
{
    const CGFloat H = UIScreen::mainScreen()->bounds().size.height;
    return H > 480 ? kReplyNameHeight * H / 568 : kReplyNameHeight;
}

}  // namespace

void RQReplyView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    nameLabel = UIView::make<UILabel>();
    nameLabel->textColor = UIColor::colorWithHexString(kReplyNameColour);
    addSubview(nameLabel);
    textLabel = UIView::make<UILabel>();
    addSubview(textLabel);
    imageOne = nw::live::makePictureView();
    addSubview(imageOne);
    for (auto* two : {&imageView1, &imageView2}) {
        *two = nw::live::makePictureView();
        (*two)->contentMode = UIViewContentModeScaleAspectFit;
        addSubview(*two);
    }
    for (int i = 0; i < 3; ++i) {
        pictures.push_back(nw::live::makePictureView());
        addSubview(pictures.back());
    }
    moreBadge = UIView::make<UILabel>();
    moreBadge->setText("图集");
    moreBadge->textColor = UIColor::whiteColor();
    moreBadge->textAlignment = NSTextAlignmentCenter;
    moreBadge->setBackgroundColor(UIColor::colorWithPatternImage("bg_canyu"));
    // The badge lies inside the third picture, so it is hidden along with it and its frame counts
    // from that picture's corner. The play mark is tied to the video still in the same way.
    pictures[2]->addSubview(moreBadge);
    videoImage = nw::live::makePictureView();
    addSubview(videoImage);
    playMark = UIView::make<UIImageView>();
    playMark->setImage(UIImage::imageNamed("bofang"));
    videoImage->addSubview(playMark);
}

// With width 285, W is 320 and each kind of media spans 10 to 275: a video or single picture is
// 320 - 55 = 265 wide, two pictures are 127.5 each and three about 81.7 each, with gaps of 10.
RQReplyView::Frames RQReplyView::framesFor(const RQLiveReplyModel& reply, CGFloat width)
{
    // Laid out for the width the speak row gives: the screen width W less 35.
    const CGFloat W = width + 35;
    Frames frames;
    const std::string name = nw::live::roleName(reply.usertype, reply.username);
    // An empty name gets no width, but its row keeps its height, so the media below starts at the
    // same place. Long names stop at 200 points.
    const CGFloat nameWidth =
        name.empty() ? 0 : std::min(kReplyNameWidth, nw::measureText(name, replyNameFont(), kReplyNameWidth, 1).width);
    frames.name = CGRectMake(kReplyInset, 0, nameWidth, replyNameHeight());
    const CGFloat under = CGRectGetMaxY(frames.name);
    CGFloat textTop = under;
    CGFloat margin = kReplyInset;
    const std::size_t count = reply.livespeakPic.size();
    // A video takes precedence: pictures in the same reply get no frames.
    if (!reply.liveVideoStr.empty()) {
        frames.video = CGRectMake(kReplyInset, under, W - 55, kReplyVideoHeight);
        textTop = CGRectGetMaxY(frames.video) + kReplyInset;
    } else if (count == 1) {
        frames.one = CGRectMake(kReplyInset, under + kReplyInset, W - 55, kReplyOneHeight);
        textTop = CGRectGetMaxY(frames.one) + kReplyInset;
    } else if (count == 2) {
        const CGFloat side = (W - 65) / 2;
        frames.two = {CGRectMake(kReplyInset, under + kReplyInset, side, side),
                      CGRectMake(width - kReplyInset - side, under + kReplyInset, side, side)};
        textTop = under + kReplyInset + side + kReplyInset;
    } else if (count >= 3) {
        // Three or more pictures share this layout, and those after the third get no frame. The
        // row starts directly under the name and drops the bottom margin, unlike the cases of one
        // and two.
        const CGFloat side = (W - 75) / 3;
        for (int i = 0; i < 3; ++i)
            frames.three.push_back(
                CGRectMake(kReplyInset + static_cast<CGFloat>(i) * (side + kReplyInset), under, side, side));
        textTop = under + side + kReplyInset;
        margin = 0;
    }
    // The clamp keeps the text width from going negative when the view is narrower than its two
    // insets, for example before it has a size.
    const CGFloat textWidth = std::max<CGFloat>(0, width - 2 * kReplyInset);
    frames.text = CGRectMake(kReplyInset, textTop, textWidth,
                             nw::live::emojiTextHeight(reply.livespeakText, replyTextFont(), textWidth));
    frames.height = CGRectGetMaxY(frames.text) + margin;
    return frames;
}

CGFloat RQReplyView::heightFor(const RQLiveReplyModel& reply, CGFloat width) { return framesFor(reply, width).height; }

void RQReplyView::refreshView(const RQLiveReplyModel& reply)
{
    // The layout uses the view's present width, so the caller must set it first, and to the width
    // given to heightFor; otherwise the text wraps differently from the measured height.
    const Frames frames = framesFor(reply, frame().size.width);
    nameLabel->font = replyNameFont();
    nameLabel->setText(nw::live::roleName(reply.usertype, reply.username));
    nameLabel->setFrame(frames.name);
    nw::live::showEmojiText(*textLabel, reply.livespeakText, replyTextFont(), UIColor::blackColor());
    textLabel->setFrame(frames.text);

    const auto show = [](const std::shared_ptr<UIImageView>& view, bool shown, CGRect at, const Json* picture,
                         const std::string& address) {
        // A hidden view returns early: it keeps its old frame and picture and starts no loading. A
        // null picture means that the plain address is used, as for the video still.
        view->setHidden(!shown);
        if (!shown) return;
        view->setFrame(at);
        nw::showWebPicture(view, picture ? nw::live::pictureAddress(*picture) : address, kReplyPlaceholder);
    };
    const bool video = !reply.liveVideoStr.empty();
    show(videoImage, video, frames.video, nullptr, reply.speakvideoimg);
    if (video)
        playMark->setFrame(CGRectMake(frames.video.size.width / 2 - 22, frames.video.size.height / 2 - 22,
                                      kReplyPlayMark, kReplyPlayMark));
    const auto& pics = reply.livespeakPic;
    // framesFor fills this frame only for exactly one picture without a video, so its height
    // serves as the test.
    show(imageOne, !video && frames.one.size.height > 0, frames.one, pics.empty() ? nullptr : &pics[0], "");
    // Arguments are evaluated even when the view will be hidden, so the frame and picture are
    // checked before indexing; otherwise a reply without pictures would read past the end.
    show(imageView1, !video && frames.two.size() == 2, frames.two.empty() ? CGRectZero : frames.two[0],
         pics.empty() ? nullptr : &pics[0], "");
    show(imageView2, !video && frames.two.size() == 2, frames.two.size() < 2 ? CGRectZero : frames.two[1],
         pics.size() < 2 ? nullptr : &pics[1], "");
    for (std::size_t i = 0; i < pictures.size(); ++i)
        show(pictures[i], !video && i < frames.three.size(), i < frames.three.size() ? frames.three[i] : CGRectZero,
             i < pics.size() ? &pics[i] : nullptr, "");
    // More than three pictures and no video means framesFor has filled three frames, so reading
    // the third below is within range. Exactly three pictures show no badge.
    const bool more = !video && pics.size() > 3;
    moreBadge->setHidden(!more);
    if (more) {
        moreBadge->font = nw::live::fontByPhone(14, 12);
        const CGRect third = frames.three[2];
        // Puts the badge in the picture's bottom right corner: with a side of 81.7 it starts at
        // about 51.7 across and 61.7 down.
        moreBadge->setFrame(CGRectMake(third.size.width - kReplyBadgeWidth, third.size.height - kReplyBadgeHeight,
                                       kReplyBadgeWidth, kReplyBadgeHeight));
    }
    // Only the height follows the content; origin and width stay as the caller set them.
    CGRect box = frame();
    box.size.height = frames.height;
    setFrame(box);
}
