/*
 * Builds and lays out the pieces of a comment row by hand, with frames computed from measured
 * text. Giving a piece its record fills the labels and then runs its layout directly, which
 * measures the text and sets the piece's own height, so a parent can read that height as soon as
 * the call returns. The width therefore has to be right before the record is given. An answer row
 * nests an item, takes over its height and puts the dashed line at its foot. Taps go out through
 * weak delegates; the view tree holds the subviews, and weak members give access to them.
 */
#include "comments/views/dovuza_detail_comment.hpp"

#include <algorithm>

#include "comments/models/qj_reply_model.hpp"
#include "comments/views/comment_look.hpp"
#include "foundation/categories/layout_categories.hpp"
#include "platform/graphics/context.hpp"
#include "platform/ui/gesture_recognizer.hpp"

namespace {

constexpr const char* kDetailDark = "#333333";
constexpr const char* kDetailGrey = "#8e8e8e";
constexpr const char* kDetailDash = "#dddddd";
constexpr CGFloat kDetailPortrait = 35, kDetailTextLeft = 55, kDetailTextTop = 50;
constexpr CGFloat kDetailUnbounded = 1e7;

UIColor detailAnswerBlue() { return UIColor::colorWithRed(64 / 255.0, 135 / 255.0, 191 / 255.0, 1); }

// The height limit is set so large that the width alone bounds the text: the result is its full
// wrapped height.
CGFloat detailTextHeight(const std::string& text, const UIFont& font, CGFloat width)
{
    return NSString_QJExt::sizeOfTextWithMaxSize(text, CGSizeMake(width, kDetailUnbounded), font).height;
}

// Measured as one unwrapped line, then cut to the room there is.
CGFloat detailLineWidth(const std::string& text, const UIFont& font, CGFloat maxWidth)
{
    return std::min(NSString_QJExt::sizeOfTextWithFont(text, font).width, maxWidth);
}

// The name a comment shows: its author, or its address when the author has no name.
const std::string& detailShownName(const DOVuzaComment& comment)
{
    // The result refers into `comment`, so it is valid only while that record lives.
    return comment.username.empty() ? comment.IPaddress : comment.username;
}

// The name, the time and the content both comment views show, tagged from `firstTag` on and
// added to `view` in that order.
struct DetailLines {
    std::shared_ptr<UILabel> name, time, content;
};

DetailLines addDetailLines(UIView& view, long firstTag)
{
    auto add = [&view](long tag, const UIFont& font, const char* hex) {
        auto label = nw::comments::commentLabel(font, UIColor::colorWithHexString(hex));
        label->tag = tag;
        view.addSubview(label);
        return label;
    };
    // A braced list is evaluated from left to right, which fixes the order in which the labels are
    // added. With firstTag 1 the tags are 1, 2 and 3; the answer item passes 2, leaving tag 1 to
    // its blue label.
    DetailLines lines{add(firstTag, nw::comments::fontByPhone(15, 13), kDetailDark),
                      add(firstTag + 1, nw::comments::fontByPhone(12, 10), kDetailGrey),
                      add(firstTag + 2, nw::comments::fontByPhone(17, 15), kDetailDark)};
    // 0 lifts the line limit, so the content wraps to the height measured in the layout.
    lines.content->numberOfLines = 0;
    return lines;
}

}  // namespace

// ---- DOVuzaDetailComment

void DOVuzaDetailComment::initWithFrame(CGRect frame)
{
    QJBaseView::initWithFrame(frame);
    std::weak_ptr<DOVuzaDetailComment> weak = sharedAs<DOVuzaDetailComment>();
    // Shared by the portrait and the name; the view passed on is the one that was tapped. The weak
    // reference avoids a cycle, as the view holds the recognizer and the recognizer holds this
    // block.
    auto iconTap = [weak](const std::shared_ptr<UIGestureRecognizer>& recognizer) {
        auto self = weak.lock();
        if (!self) return;
        if (auto listener = self->delegate.lock()) listener->commentIconDidClicked(recognizer->view());
    };

    auto portrait = UIView::make<UIImageView>();
    portrait->tag = 0;
    // Image views and labels ignore touches by default, so without this the recognizer would not
    // fire.
    portrait->userInteractionEnabled = true;
    portrait->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(iconTap));
    addSubview(portrait);
    imgView_ = portrait;

    const DetailLines lines = addDetailLines(*this, 1);
    lines.name->userInteractionEnabled = true;
    lines.name->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(iconTap));
    lblName_ = lines.name;
    lblTime_ = lines.time;
    lblContent_ = lines.content;

    auto support = UIView::make<QJSupportButton>();
    support->titleLabel()->font = nw::comments::fontByPhone(14, 12);
    support->contentHorizontalAlignment = UIControlContentHorizontalAlignmentRight;
    support->addTarget(nullptr, "btnSupportClicked:",
                       [weak](const std::shared_ptr<UIControl>& sender) {
                           auto self = weak.lock();
                           if (!self) return;
                           if (auto listener = self->delegate.lock())
                               listener->commentSupportDidClicked(std::dynamic_pointer_cast<QJSupportButton>(sender));
                       },
                       UIControlEventTouchUpInside);
    addSubview(support);
    btnSupport_ = support;
}

void DOVuzaDetailComment::initWithFrame(CGRect frame, const UIColor& bgColor, CGFloat radius,
                                        std::optional<UIColor> borderColor, bool padding)
{
    initWithFrame(frame);
    setBackgroundColor(bgColor);
    // Rounded corners need the clipping, or subviews could show outside them. A radius of 0 leaves
    // clipping as it was.
    if (radius != 0) {
        layer()->cornerRadius = radius;
        setClipsToBounds(true);
    }
    if (borderColor) {
        layer()->borderWidth = 1;
        layer()->borderColor = borderColor;
    }
    // Read by the layout, so it takes effect at the next one, such as when a record is given.
    leftImgPadding = padding;
}

void DOVuzaDetailComment::setModel(const std::shared_ptr<DOVuzaComment>& model)
{
    model_ = model;
    // A null record is stored, but the labels and the height stay those of the last one.
    if (!model_) return;
    nw::comments::showPortrait(imgView(), model_->portrait);
    lblName()->setText(detailShownName(*model_));
    lblTime()->setText(model_->discusstime);
    lblContent()->setText(model_->comment);
    btnSupport()->setTitle(std::optional<std::string>(std::to_string(model_->support)));
    // Called directly rather than left for the next pass, since the cell reads this view's frame
    // right after setting the record.
    layoutSubviews();
}

void DOVuzaDetailComment::setHasSupport(bool has)
{
    hasSupport_ = has;
    // The button is hidden, not removed: the layout keeps its space free, so the name has the same
    // width either way.
    if (auto support = btnSupport()) support->setHidden(!has);
}

void DOVuzaDetailComment::layoutSubviews()
{
    QJBaseView::layoutSubviews();
    const CGFloat W = nw::comments::mainWidth();
    CGRect box = frame();
    CGFloat w = box.size.width, x;
    // On a 375-point screen the padded comment is 375 - 52 = 323 wide from x = 42 and ends 10
    // short of the right edge. Otherwise the width is kept and the view is centred on the screen:
    // 355 wide gives x = 10.
    if (leftImgPadding) {
        w = W - 52;
        x = 42;
    } else {
        x = (W - w) / 2;
    }
    auto portrait = imgView();
    portrait->setFrame(CGRectMake(10, 10, kDetailPortrait, kDetailPortrait));
    portrait->layer()->cornerRadius = kDetailPortrait / 2;
    portrait->setClipsToBounds(true);
    btnSupport()->setFrame(CGRectMake(w - 90, 10, 80, 35));
    lblName()->setFrame(CGRectMake(kDetailTextLeft, 10, w - 190, 20));
    lblTime()->setFrame(CGRectMake(kDetailTextLeft, 30, w - 190, 20));
    auto content = lblContent();
    // Measured with the label's own font and the width it gets below; if they differed, lines
    // would be cut or space left over.
    const CGFloat h = detailTextHeight(content->text(), content->font, w - 110);
    content->setFrame(CGRectMake(kDetailTextLeft, kDetailTextTop, w - 110, h));
    // A text 40 high gives 50 + 40 + 10 = 100. Setting the frame here may bring another layout
    // pass, which settles because the width, and so the height, comes out the same.
    setFrame(CGRectMake(x, box.origin.y, w, kDetailTextTop + h + 10));
}

// ---- DOVuzaDetailCommentItem

void DOVuzaDetailCommentItem::initWithFrame(CGRect frame)
{
    QJBaseView::initWithFrame(frame);
    auto reName = nw::comments::commentLabel(nw::comments::fontByPhone(15, 13), detailAnswerBlue());
    reName->tag = 1;
    addSubview(reName);
    lblReName_ = reName;
    const DetailLines lines = addDetailLines(*this, 2);
    lblName_ = lines.name;
    lblTime_ = lines.time;
    lblContent_ = lines.content;
}

void DOVuzaDetailCommentItem::setModel(const std::shared_ptr<DOVuzaComment>& model)
{
    model_ = model;
    if (!model_) return;
    lblReName()->setText(model_->username + " 回复：");
    lblName()->setText(model_->username.empty() ? model_->IPaddress : model_->headname);
    lblTime()->setText(model_->discusstime);
    lblContent()->setText(model_->comment);
    layoutSubviews();
}

// Puts the two names on one line and the text below them. The time label gets no frame here,
// although its text is set.
void DOVuzaDetailCommentItem::layoutSubviews()
{
    QJBaseView::layoutSubviews();
    CGRect box = frame();
    // Each name may take up to half of the inner width, so the pair stays within the margins: with
    // w = 355, half is 167.5 and the second name ends at 10 + 167.5 + 167.5 = 345 at most.
    const CGFloat w = box.size.width, half = (w - 20) / 2;
    auto reName = lblReName();
    const CGFloat r = detailLineWidth(reName->text(), reName->font, half);
    reName->setFrame(CGRectMake(10, 10, r, 20));
    auto name = lblName();
    name->setFrame(CGRectMake(10 + r, 10, detailLineWidth(name->text(), name->font, half), 20));
    auto content = lblContent();
    const CGFloat h = detailTextHeight(content->text(), content->font, w - 20);
    content->setFrame(CGRectMake(10, 30, w - 20, h));
    setFrame(CGRectMake(box.origin.x, box.origin.y, w, 30 + h + 10));
}

// ---- DOVuzaDetailCommentItemDash

void DOVuzaDetailCommentItemDash::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    opaque = false;
    // A clear, non-opaque view lets the row behind show through the gaps between the dashes.
    UIView::setBackgroundColor(UIColor::clearColor());
}

void DOVuzaDetailCommentItemDash::setDashColor(const UIColor& color)
{
    dashColor_ = color;
    // The colour is read while drawing, so a change needs a redraw to be seen.
    setNeedsDisplay();
}

void DOVuzaDetailCommentItemDash::drawRect(CGRect rect)
{
    CGContextRef context = UIGraphicsGetCurrentContext();
    // There is no current context outside a drawing pass.
    if (!context) return;
    CGContextSetStrokeColorWithColor(context, dashColor_);
    CGContextSetLineDash(context, 0, {5, 5});
    CGContextBeginPath(context);
    // A 1-point stroke centred on y = 0.5 fills exactly 0 to 1; centred on 0, its upper half would
    // fall outside the view.
    CGContextMoveToPoint(context, 0, 0.5);
    CGContextAddLineToPoint(context, rect.size.width, 0.5);
    CGContextStrokePath(context);
}

// ---- DOVuzaDetailCommentSub

void DOVuzaDetailCommentSub::initWithFrame(CGRect frame)
{
    QJBaseView::initWithFrame(frame);
    // Height 0 is a start value; the item sets its own when given a record.
    auto item = UIView::make<DOVuzaDetailCommentItem>(CGRectMake(0, 0, frame.size.width, 0));
    addSubview(item);
    commentView_ = item;
    auto dash = UIView::make<DOVuzaDetailCommentItemDash>();
    dash->setDashColor(UIColor::colorWithHexString(kDetailDash));
    // Added after the item, so the line is drawn over it.
    addSubview(dash);
    lineView_ = dash;
    std::weak_ptr<DOVuzaDetailCommentSub> weak = sharedAs<DOVuzaDetailCommentSub>();
    addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        [weak](const std::shared_ptr<UIGestureRecognizer>& recognizer) {
            if (auto self = weak.lock()) self->commentSubClicked(recognizer->view());
        }));
}

void DOVuzaDetailCommentSub::setModel(const std::shared_ptr<DOVuzaComment>& model)
{
    model_ = model;
    // The item must lay itself out first: the layout below copies the height it arrived at.
    commentView()->setModel(model);
    layoutSubviews();
}

void DOVuzaDetailCommentSub::setHideLine(bool hide)
{
    // Hiding the line does not change the row's height.
    hideLine_ = hide;
    lineView()->setHidden(hide);
}

void DOVuzaDetailCommentSub::commentSubClicked(const std::shared_ptr<UIView>& view)
{
    if (!model_) return;
    if (auto listener = delegate.lock())
        listener->newsDetailCommentSubDidClicked(*this, model_->commentid, model_->username,
                                                 nw::comments::userIdValue(model_->userid), view);
}

void DOVuzaDetailCommentSub::layoutSubviews()
{
    QJBaseView::layoutSubviews();
    CGRect box = frame();
    auto item = commentView();
    // The height is the item's own, from its last layout. The row adds nothing to it and keeps its
    // origin, which the cell sets.
    CGRect itemFrame = item->frame();
    item->setFrame(CGRectMake(0, 0, box.size.width, itemFrame.size.height));
    cellHeight_ = item->frame().size.height;
    setFrame(CGRectMake(box.origin.x, box.origin.y, box.size.width, cellHeight_));
    // Takes the last point inside the row: for a height of 60 it sits at y = 59.
    lineView()->setFrame(CGRectMake(0, cellHeight_ - 1, box.size.width, 1));
}
