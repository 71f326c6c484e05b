/*
 * Builds and lays out the score header, the end-of-list footer and the review row by hand, from
 * measured text sizes. The header and the footer fit their label to its text and place the stars
 * or lines around it. The review row creates its subviews once; a fill stores the review's
 * pictures and goods name and asks for layout, and the layout stacks text, goods name and pictures
 * below each other. The row's height is read from those same frames, so a fill has to come before
 * a measurement.
 */
#include "mall/merchants/groupbuy/rq_comment_views.hpp"

#include <cmath>

#include "foundation/tools/unit.hpp"
#include "mall/merchants/groupbuy/groupbuy_look.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/table_view.hpp"

using namespace nw::groupbuy;

namespace {

constexpr CGFloat kScoreHeadHeight = 40;
constexpr CGFloat kStarsWidth = 100;
constexpr CGFloat kStarsHeight = 18;
constexpr CGFloat kScoreWidth = 60;
constexpr CGFloat kGap = 8;
constexpr CGFloat kLastLine = 80;

// The review row: avatar on the left, everything else in a column beside it.
constexpr CGFloat kInset = 10;
constexpr CGFloat kAvatar = 40;
// Everything beside the avatar starts here: 10 + 40 + 10 = 60.
constexpr CGFloat kColumn = kInset + kAvatar + kInset;
constexpr CGFloat kPictureGap = 5;

}  // namespace

// ---- RQGoodsHeadView

std::shared_ptr<RQGoodsHeadView> RQGoodsHeadView::make(CGRect frame, long type)
{
    auto view = UIView::make<RQGoodsHeadView>(frame);
    // Runs on the finished view, because build asks it for a shared pointer to itself.
    view->build(type);
    return view;
}

void RQGoodsHeadView::build(long type)
{
    type_ = type;
    setBackgroundColor(UIColor::colorWithHexString(kPageBack));
    titleLab = makeLabel(font(16, 15, 14), kGrey);
    titleLab->setFrame(CGRectMake(10, 12, screenW() - 20, 16));
    addSubview(titleLab);
    // A type 0 header stops here, so starView and commentLab stay null. The other methods test for
    // that.
    if (type == 0) return;
    starView = UIView::make<RQStarView>(CGRectMake(0, 11, kStarsWidth, kStarsHeight));
    starView->setBackgroundColor(UIColor::clearColor());
    // The header owns the star view, which keeps this callback; a strong capture would be a cycle
    // that never frees the header.
    std::weak_ptr<RQGoodsHeadView> weak = sharedAs<RQGoodsHeadView>();
    starView->setBlcok([weak](long count) {
        auto self = weak.lock();
        if (!self) return;
        // Holds the count reported by the stars; setStarNumber does not write it itself.
        self->starNumber = static_cast<double>(count);
        if (self->blcok) self->blcok(count);
    });
    addSubview(starView);
    commentLab = makeLabel(font(16, 15, 14), "#000000");
    commentLab->textColor = UIColor::colorWithRed(1.0, 188 / 255.0, 0, 1);
    commentLab->setFrame(CGRectMake(0, 12, kScoreWidth, 16));
    addSubview(commentLab);
    titleLab->setText("总评价： ");
    placeStars();
}

// Shrinks the title to its text, then chains the stars and the score behind it with 8-point gaps.
// With the title at 10 and a text 70 wide, the stars start at 88 and end at 188, and the score
// starts at 196. Has to run again after a title change that should move the stars.
void RQGoodsHeadView::placeStars()
{
    CGRect title = titleLab->frame();
    title.size.width = Unit::widthWithString(titleLab->text(), titleLab->font);
    titleLab->setFrame(title);
    if (!starView) return;
    CGRect stars = starView->frame();
    stars.origin.x = CGRectGetMaxX(title) + kGap;
    starView->setFrame(stars);
    CGRect score = commentLab->frame();
    score.origin.x = CGRectGetMaxX(stars) + kGap;
    commentLab->setFrame(score);
}

// Truncates for the stars but not for the text: 4.7 lights 4 stars and reads "4.7分". Does nothing
// on a type 0 header.
void RQGoodsHeadView::setStarNumber(double score)
{
    if (!starView) return;
    starView->setStarNumber(static_cast<std::int64_t>(std::trunc(score)));
    commentLab->setText(nw::format("%0.1f分", score));
}

// Changes the text only. A type 0 header keeps the wide title frame it got from build.
void RQGoodsHeadView::setAddressString(const std::string& text) { titleLab->setText(text); }

void RQGoodsHeadView::commnet()
{
    titleLab->setText("评分：");
    if (commentLab) commentLab->setHidden(true);
    // The new title has another width than "总评价： ", so the stars have to move with it.
    placeStars();
}

// ---- RQLastView

void RQLastView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    titleLab = makeLabel(font(14, 13, 12), kGrey);
    titleLab->textAlignment = NSTextAlignmentCenter;
    titleLab->setText(kText);
    titleLab->setFrame(CGRectMake(0, 15, frame.size.width, 15));
    addSubview(titleLab);
    for (auto* line : {&leftLine, &rightLine}) {
        *line = UIView::make(CGRectZero);
        (*line)->setBackgroundColor(UIColor::colorWithHexString(kLineColour));
        addSubview(*line);
    }
}

// Centres the text, then centres each line in the space beside it. On a 320-wide screen and view,
// with a text of 100 and lines of 80, the label covers 110 to 210, leftX is (160 - 50 - 80) / 2 =
// 15, and the right line runs from 225 to 305, leaving 15 on both outer sides.
void RQLastView::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGFloat width = Unit::widthWithString(titleLab->text(), titleLab->font);
    CGRect label = titleLab->frame();
    label.size.width = width;
    label.origin.x = (bounds().size.width - width) / 2;
    titleLab->setFrame(label);
    const CGFloat lineWidth = S(kLastLine);
    const CGFloat y = CGRectGetMidY(label);
    const CGFloat leftX = (screenW() / 2 - width / 2 - lineWidth) / 2;
    leftLine->setFrame(CGRectMake(leftX, y, lineWidth, 1));
    rightLine->setFrame(CGRectMake(leftX + CGRectGetMaxX(label), y, lineWidth, 1));
}

// ---- RQCommentCell

std::shared_ptr<RQCommentCell> RQCommentCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<RQCommentCell>(kIdentifier);
}

void RQCommentCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    headImgView = UIView::make<UIImageView>(CGRectMake(kInset, kInset, kAvatar, kAvatar));
    headImgView->layer()->cornerRadius = kAvatar / 2;
    headImgView->setClipsToBounds(true);
    contentView()->addSubview(headImgView);
    goodsNameLab = makeLabel(font(16, 15, 14), kText);
    timeLab = makeLabel(font(14, 13, 12), kGrey);
    timeLab->textAlignment = NSTextAlignmentRight;
    titleLab = makeLabel(font(16, 15, 14), kText);
    titleLab->numberOfLines = 0;
    nameLab = makeLabel(font(16, 15, 14), kGrey);
    for (const auto& label : {goodsNameLab, timeLab, titleLab, nameLab}) contentView()->addSubview(label);
    starView = UIView::make<RQStarView>(CGRectMake(kColumn, 32, 80, 14));
    starView->setStarNumber(3);
    // The stars only display a score here, so they take no input.
    starView->setEnable(false);
    starView->userInteractionEnabled = false;
    contentView()->addSubview(starView);
    std::weak_ptr<RQCommentCell> weak = sharedAs<RQCommentCell>();
    // All four picture views exist from the start, each with its index bound to its tap; a fill
    // only shows or hides them.
    for (std::size_t index = 0; index < kPictureViews; ++index) {
        auto picture = UIView::make<UIImageView>(CGRectZero);
        picture->tag = static_cast<long>(index);
        picture->setClipsToBounds(true);
        picture->userInteractionEnabled = true;
        picture->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
            nw::weakCall(weak, &RQCommentCell::showImageView, static_cast<long>(index))));
        imgViews.push_back(picture);
        contentView()->addSubview(picture);
    }
}

void RQCommentCell::refershCellWithData(const RQCommentModel& review)
{
    showCroppedPicture(headImgView, review.portrait, "user_default_btn_after", 1.0);
    goodsNameLab->setText(review.shownName());
    titleLab->setText(review.comment);
    timeLab->setText(review.commenttime);
    starView->setStarNumber(nw::integerValue(review.totalfen));
    // Kept in the cell because layout, height and the photo browser need them after the fill.
    images = review.images();
    goodsName = review.goodsname;
    nameLab->setText(goodsName);
    // Gap above the pictures. Without a goods name its label has no height, so they sit 6 + 2 = 8
    // below the text; with one, 6 + 18 + 10 = 34.
    topimgView = goodsName.empty() ? 2 : 10;
    for (std::size_t index = 0; index < kPictureViews; ++index) {
        const bool shown = index < images.size();
        // Hiding the unused views keeps a reused cell from showing the previous review's photos.
        // Pictures past the fourth get no view but still reach the browser.
        imgViews[index]->setHidden(!shown);
        if (shown) showCroppedPicture(imgViews[index], images[index], "pingjia_moren", 1.0);
    }
    setNeedsLayout();
}

void RQCommentCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGFloat width = screenW() - kColumn - kInset;
    // Name and time share one line: on a 320 screen the column is 250 wide, the name takes 60 to
    // 210 and the right-aligned time 160 to 310.
    goodsNameLab->setFrame(CGRectMake(kColumn, kInset, width * 0.6, 18));
    timeLab->setFrame(CGRectMake(kColumn + width * 0.4, kInset, width * 0.6, 18));
    const CGFloat textHeight =
        titleLab->text().empty() ? 0 : Unit::heightWithString(titleLab->text(), titleLab->font, width);
    titleLab->setFrame(CGRectMake(kColumn, 54, width, std::ceil(textHeight)));
    const CGFloat nameHeight = goodsName.empty() ? 0 : 18;
    nameLab->setFrame(CGRectMake(kColumn, CGRectGetMaxY(titleLab->frame()) + 6, width, nameHeight));
    // Four squares and three gaps fill the column: (250 - 15) / 4 = 58.75.
    const CGFloat side = (width - 3 * kPictureGap) / kPictureViews;
    const CGFloat y = CGRectGetMaxY(nameLab->frame()) + topimgView;
    for (std::size_t index = 0; index < kPictureViews; ++index)
        imgViews[index]->setFrame(CGRectMake(kColumn + index * (side + kPictureGap), y, side, side));
}

// Lays the row out at screen width right away, then takes the bottom of the lowest part it shows.
// With a text 20 high, no goods name and pictures 58.75 high, the text ends at 74, the pictures
// run from 82 to 140.75, and the row is 150.75. With nothing but the header part, the empty text
// label ends at 54 and the row is 64.
CGFloat RQCommentCell::cellHeight()
{
    CGRect frame = this->frame();
    frame.size.width = screenW();
    setFrame(frame);
    layoutSubviews();
    CGFloat bottom = CGRectGetMaxY(titleLab->frame());
    if (!images.empty())
        bottom = CGRectGetMaxY(imgViews[0]->frame());
    else if (!goodsName.empty())
        bottom = CGRectGetMaxY(nameLab->frame());
    return std::max(bottom, CGRectGetMaxY(headImgView->frame())) + kInset;
}

void RQCommentCell::showImageView(long index)
{
    if (images.empty()) return;
    std::vector<nw::PhotoBrowserPhoto> photos;
    for (std::size_t at = 0; at < images.size(); ++at) {
        auto photo = nw::PhotoBrowserPhoto::photoWithURL(images[at]);
        // Negative indexes are raised to 0 before the cast, which would otherwise wrap them to a
        // huge number. Every photo gets the tapped picture as its source view, as later photos may
        // have no view of their own.
        photo.sourceView = imgViews[std::min(static_cast<std::size_t>(std::max(0L, index)), kPictureViews - 1)];
        photos.push_back(std::move(photo));
    }
    auto browser = nw::PhotoBrowser::withPhotos(std::move(photos));
    browser->setCurrentPhotoIndex(static_cast<std::size_t>(std::max(0L, index)));
    browser->showInKeyWindow();
}
