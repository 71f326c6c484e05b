/*
 * Shows one speak as a table row and measures such a row without a cell. layoutFor() picks the row
 * kind and computes the frames and the total height; setModel() and heightFor() both go through
 * it, so a shown row and its measured height agree at equal widths. setup() makes the subviews
 * once, and setModel() then fills, places and hides them for each speak. layoutSubviews() keeps
 * the corner mark and the hairline at the row's end, and SpeakRowHeights remembers heights by row
 * index.
 */
#include "live/views/rq_live_detail_one_pic_cell.hpp"

#include <algorithm>

#include "live/views/speak_look.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr CGFloat kHeaderTop = 15;
constexpr CGFloat kHeaderSize = 30;  // at 568 points high
constexpr CGFloat kNameMaxWidth = 200;
constexpr CGFloat kTimeMaxWidth = 100;
constexpr CGFloat kVideoHeight = 170;
constexpr CGFloat kOnePictureHeight = 180;
constexpr CGFloat kSmallPictureHeight = 96;
constexpr CGFloat kPlayMark = 45;
constexpr CGFloat kCornerMark = 44;
constexpr CGFloat kBadgeWidth = 30, kBadgeHeight = 20;
constexpr const char* kNameColour = "#2595e3";
constexpr const char* kTimeColour = "999999";
constexpr const char* kPortraitPlaceholder = "circle";
constexpr const char* kPicturePlaceholder = "banner_default";

UIFont nameFont() { return nw::live::fontByPhone(16, 14); }
UIFont timeFont() { return nw::live::fontByPhone(14, 12); }
// Used for measuring in layoutFor() and for showing in setModel(); with two different fonts the
// text would no longer fit its frame.
UIFont textFont() { return nw::live::fontByPhone(18, 16); }

enum class RowKind { Text, Video, One, Two, Three };

// Where everything of one speak goes at a width.
struct RowLayout {
    RowKind kind = RowKind::Text;
    CGFloat S = kHeaderSize;
    CGRect media{};  // the video still, the single picture or the first small picture
    CGRect text{};
    std::shared_ptr<RQLiveReplyModel> reply;
    CGRect replyFrame{};
    CGFloat height = 0;
};

// Example for one picture at W = 320 and S = 30: top is 55, the picture is 300 by 180 and ends at
// 235, the text starts at 245, and a text 20 high gives a row of 275.
RowLayout layoutFor(const RQLiveSpeakModel& model, CGFloat W)
{
    RowLayout layout;
    layout.S = RQLiveDetailOnePicCell::headerSize();
    const CGFloat top = kHeaderTop + layout.S + 10;  // 10 below the name and the time
    const std::size_t pictures = model.livespeakPic.size();
    // The video is asked for first, so a speak with both a video and pictures is laid out as a
    // video row.
    if (!model.liveVideoStr.empty()) layout.kind = RowKind::Video;
    else if (pictures == 1) layout.kind = RowKind::One;
    else if (pictures == 2) layout.kind = RowKind::Two;
    else if (pictures >= 3) layout.kind = RowKind::Three;

    CGFloat textX = 15;
    switch (layout.kind) {
    case RowKind::Text: break;
    case RowKind::Video: layout.media = CGRectMake(10, top, W - 20, kVideoHeight); break;
    case RowKind::One: layout.media = CGRectMake(10, top, W - 20, kOnePictureHeight); break;
    // The 30 is two side margins and one gap of 10 each: at W = 320 each picture is 145 wide.
    case RowKind::Two: layout.media = CGRectMake(10, top, (W - 30) / 2, kSmallPictureHeight); break;
    case RowKind::Three:
        // Two margins and two gaps take 40: at W = 320 each picture is about 93.3 wide.
        layout.media = CGRectMake(10, top, (W - 40) / 3, kSmallPictureHeight);
        textX = 10;
        break;
    }
    const CGFloat textY = layout.kind == RowKind::Text ? top : CGRectGetMaxY(layout.media) + 10;
    const CGFloat textWidth = W - 2 * textX;
    layout.text = CGRectMake(textX, textY, textWidth, nw::live::emojiTextHeight(model.livespeakText, textFont(), textWidth));
    // An empty text is 0 high but still sits at textY, so under media the bottom includes the
    // 10-point gap.
    CGFloat bottom = std::max(CGRectGetMaxY(layout.text), layout.kind == RowKind::Text ? 0 : CGRectGetMaxY(layout.media));
    // Only a row without media asks for a reply. In the other kinds layout.reply stays null, which
    // is what makes setModel() hide the reply view.
    if (layout.kind == RowKind::Text) {
        layout.reply = model.lastReply();
        if (layout.reply) {
            // 20 points stay free on the left and 15 on the right, 285 wide at W = 320. The reply
            // must be measured at the same width its frame gets, or its lines would wrap
            // differently.
            const CGFloat width = W - 20 - 15;
            layout.replyFrame = CGRectMake(20, CGRectGetMaxY(layout.text) + 10, width, RQReplyView::heightFor(*layout.reply, width));
            bottom = CGRectGetMaxY(layout.replyFrame);
        }
    }
    layout.height = bottom + 10;
    return layout;
}

CGFloat screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

}  // namespace

// A screen 568 high gives 30 and one 667 high about 35.2; at 480 or less the size stays 30.
CGFloat RQLiveDetailOnePicCell::headerSize()
{
    const CGFloat H = UIScreen::mainScreen()->bounds().size.height;
    return H > 480 ? kHeaderSize * H / 568 : kHeaderSize;
}

std::shared_ptr<RQLiveDetailOnePicCell> RQLiveDetailOnePicCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<RQLiveDetailOnePicCell>(kIdentifier);
}

void RQLiveDetailOnePicCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    setup();
}

// Must run before setModel(), which uses these views unchecked. The order of adding is the drawing
// order, so the corner mark, added last, lies above the rest. The badge and the play mark are
// children of the third small picture and the video still: their frames count from those views'
// corners, and they disappear when those views are hidden.
void RQLiveDetailOnePicCell::setup()
{
    auto content = contentView();
    headView = UIView::make<UIImageView>();
    // Without clipping, the corner radius set in setModel() would not cut the portrait round.
    headView->setClipsToBounds(true);
    content->addSubview(headView);
    nameLabel_ = UIView::make<UILabel>();
    nameLabel_->font = nameFont();
    nameLabel_->textColor = UIColor::colorWithHexString(kNameColour);
    content->addSubview(nameLabel_);
    imageOne = nw::live::makePictureView();
    content->addSubview(imageOne);
    timeLabel_ = UIView::make<UILabel>();
    timeLabel_->font = timeFont();
    timeLabel_->textColor = UIColor::colorWithHexString(kTimeColour);
    content->addSubview(timeLabel_);
    imageView1 = nw::live::makePictureView();
    imageView2 = nw::live::makePictureView();
    threeImageView1 = nw::live::makePictureView();
    threeImageView2 = nw::live::makePictureView();
    threeImageView3 = nw::live::makePictureView();
    for (const auto& view : {imageView1, imageView2, threeImageView1, threeImageView2, threeImageView3})
        content->addSubview(view);
    moreBadge_ = UIView::make<UILabel>();
    moreBadge_->setText("图集");
    moreBadge_->textColor = UIColor::whiteColor();
    moreBadge_->font = nw::live::fontByPhone(14, 12);
    moreBadge_->textAlignment = NSTextAlignmentCenter;
    moreBadge_->setBackgroundColor(UIColor::colorWithPatternImage("bg_canyu"));
    threeImageView3->addSubview(moreBadge_);
    detailLabel = UIView::make<UILabel>();
    detailLabel->numberOfLines = 0;
    content->addSubview(detailLabel);
    cellNewReplyView = UIView::make<RQReplyView>();
    content->addSubview(cellNewReplyView);
    videoImage = nw::live::makePictureView();
    playMark_ = UIView::make<UIImageView>();
    playMark_->setImage(UIImage::imageNamed("bofang"));
    videoImage->addSubview(playMark_);
    content->addSubview(videoImage);
    hairline_ = UIView::make<UIView>();
    hairline_->setBackgroundColor(UIColor::colorWithRed(215 / 255.0, 215 / 255.0, 215 / 255.0, 1));
    content->addSubview(hairline_);
    topImageView = UIView::make<UIImageView>();
    content->addSubview(topImageView);
}

// A null model is only stored: the views, the frame and the height stay as they were.
void RQLiveDetailOnePicCell::setModel(const std::shared_ptr<RQLiveSpeakModel>& model)
{
    model_ = model;
    if (!model) return;
    // The row is laid out at the screen's width, whatever its present frame, so heights for the
    // table must be measured with that width too.
    const CGFloat W = screenWidth();
    const RowLayout layout = layoutFor(*model, W);
    const CGFloat S = layout.S;

    headView->setFrame(CGRectMake(15, kHeaderTop, S, S));
    headView->layer()->cornerRadius = S / 2;
    nw::showWebPicture(headView, model->portrait, kPortraitPlaceholder);

    nameLabel_->setText(nw::live::roleName(model->usertype, model->username));
    // The name takes the width it needs, up to 200 points.
    const CGFloat nameWidth = std::min(kNameMaxWidth, nameLabel_->sizeThatFits(CGSizeMake(kNameMaxWidth, S)).width);
    nameLabel_->setFrame(CGRectMake(15 + S + 10, kHeaderTop, nameWidth, S));
    timeLabel_->setText(nw::live::speakTimeText(model->speaktime));
    const CGFloat timeWidth = std::min(kTimeMaxWidth, timeLabel_->sizeThatFits(CGSizeMake(kTimeMaxWidth, S)).width);
    // Placed from the right edge: at W = 320 a time 70 wide starts at 235.
    timeLabel_->setFrame(CGRectMake(W - 15 - timeWidth, kHeaderTop, timeWidth, S));

    nw::live::showEmojiText(*detailLabel, model->livespeakText, textFont(), UIColor::blackColor());
    detailLabel->setFrame(layout.text);

    // Every media view, the badge and the reply are set for each speak, so a reused row keeps
    // nothing of the one before.
    const CGRect m = layout.media;
    videoImage->setHidden(layout.kind != RowKind::Video);
    imageOne->setHidden(layout.kind != RowKind::One);
    imageView1->setHidden(layout.kind != RowKind::Two);
    imageView2->setHidden(layout.kind != RowKind::Two);
    threeImageView1->setHidden(layout.kind != RowKind::Three);
    threeImageView2->setHidden(layout.kind != RowKind::Three);
    threeImageView3->setHidden(layout.kind != RowKind::Three);
    // Exactly three pictures show no badge; from the fourth on it tells that there are more than
    // the row shows.
    moreBadge_->setHidden(!(layout.kind == RowKind::Three && model->livespeakPic.size() > 3));
    // The index is not checked here. Each case below asks only for pictures its row kind
    // guarantees: 0 for One, 0 and 1 for Two, 0 to 2 for Three.
    auto picture = [&](std::size_t index) { return nw::live::pictureAddress(model->livespeakPic[index]); };
    switch (layout.kind) {
    case RowKind::Text: break;
    case RowKind::Video:
        videoImage->setFrame(m);
        // Centred within the still: at 300 by 170 the mark starts at 127.5, 62.5.
        playMark_->setFrame(CGRectMake((m.size.width - kPlayMark) / 2, (m.size.height - kPlayMark) / 2, kPlayMark, kPlayMark));
        nw::showWebPicture(videoImage, model->speakvideoimg, kPicturePlaceholder);
        break;
    case RowKind::One:
        imageOne->setFrame(m);
        nw::showWebPicture(imageOne, picture(0), kPicturePlaceholder);
        break;
    case RowKind::Two:
        imageView1->setFrame(m);
        // Measured from the right edge: at W = 320 it starts at 165, 10 points after the first one
        // ends.
        imageView2->setFrame(CGRectMake(W - 10 - m.size.width, m.origin.y, m.size.width, m.size.height));
        nw::showWebPicture(imageView1, picture(0), kPicturePlaceholder);
        nw::showWebPicture(imageView2, picture(1), kPicturePlaceholder);
        break;
    case RowKind::Three: {
        const CGFloat w = m.size.width;
        threeImageView1->setFrame(m);
        threeImageView3->setFrame(CGRectMake(W - 10 - w, m.origin.y, w, m.size.height));
        const CGFloat secondX = CGRectGetMaxX(m) + 10;
        // The outer two pictures are fixed to the margins and the middle one takes what is left
        // between the two gaps, so rounding differences fall on it.
        threeImageView2->setFrame(CGRectMake(secondX, m.origin.y, W - 10 - w - 10 - secondX, m.size.height));
        moreBadge_->setFrame(CGRectMake(w - kBadgeWidth, m.size.height - kBadgeHeight, kBadgeWidth, kBadgeHeight));
        nw::showWebPicture(threeImageView1, picture(0), kPicturePlaceholder);
        nw::showWebPicture(threeImageView2, picture(1), kPicturePlaceholder);
        nw::showWebPicture(threeImageView3, picture(2), kPicturePlaceholder);
        break;
    }
    }

    cellNewReplyView->setHidden(!layout.reply);
    if (layout.reply) {
        cellNewReplyView->setBackgroundColor(UIColor::whiteColor());
        cellNewReplyView->setFrame(layout.replyFrame);
        cellNewReplyView->refreshView(*layout.reply);
    } else {
        cellNewReplyView->setFrame(CGRectZero);
    }
    height_ = layout.height;
    CGRect box = frame();
    // The origin is kept, as placing the row is the table's task; only the size follows the speak.
    setFrame(CGRectMake(box.origin.x, box.origin.y, W, height_));
    // Called directly so that the corner mark and the hairline move to the new bottom at once.
    layoutSubviews();
}

// Needs no cell, so a table can ask before any row exists. Only the widths and the text wrapping
// follow `width`; the header size still comes from the main screen.
CGFloat RQLiveDetailOnePicCell::heightFor(const RQLiveSpeakModel& model, CGFloat width)
{
    return layoutFor(model, width).height;
}

void RQLiveDetailOnePicCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGFloat W = frame().size.width;
    const CGFloat H = frame().size.height;
    topImageView->setFrame(CGRectMake(W - kCornerMark, H - kCornerMark, kCornerMark, kCornerMark));
    hairline_->setFrame(CGRectMake(0, H - 0.5, W, 0.5));
}

namespace nw::live {

// The row index alone is the key: once a row is measured, later calls ignore the model and the
// width. The owner must call reload() when rows are inserted, removed or changed, or when the
// width changes.
CGFloat SpeakRowHeights::heightFor(std::size_t row, const RQLiveSpeakModel& model, CGFloat width)
{
    auto found = heights_.find(row);
    if (found != heights_.end()) return found->second;
    const CGFloat height = RQLiveDetailOnePicCell::heightFor(model, width);
    heights_.emplace(row, height);
    return height;
}

}  // namespace nw::live
