/*
 * Builds three independent kinds of view: a selectable row button, a pop menu and a self-measuring
 * comment view. The pop menu creates its items once and binds each one's tag to its tap;
 * layoutSubviews then decides from popStyle which of them show and where, and itemTap passes the
 * tag and target to the delegate. The comment view makes its subviews with provisional frames in
 * initWithFrame. Its cellFrame then fills them from a record and stacks text and line, and the
 * result is what cellHeight returns, so cellFrame has to run before the height is read.
 */
#include "comments/views/small_comment_views.hpp"

#include "comments/views/comment_look.hpp"
#include "comments/views/tq_comment_cell.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"

namespace {

constexpr const char* kReasonSelected = "#ee0c00";
constexpr const char* kReasonLine = "#f4f4f4";
constexpr CGFloat kPopItemWidth = 30, kPopItemHeight = 65;

}  // namespace

// ---- QJReportUserItem

std::shared_ptr<QJReportUserItem> QJReportUserItem::make(CGRect frame, const std::string& title)
{
    auto item = std::make_shared<QJReportUserItem>();
    item->initWithFrame(frame, title);
    return item;
}

void QJReportUserItem::initWithFrame(CGRect frame, const std::string& title)
{
    UIButton::initWithFrame(frame);
    titleLabel()->font = nw::comments::fontByPhone(20, 18);
    UIButton::setTitle(title, UIControlStateNormal);
    setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    // The red shows through the button's selected state alone, so whoever handles the choice has
    // to set that state and clear it on the other rows.
    setTitleColor(UIColor::colorWithHexString(kReasonSelected), UIControlStateSelected);
    UIView::setBackgroundColor(UIColor::whiteColor());
    // The line is placed once from the frame given here; this class does not move it when the
    // button is resized later.
    auto line = UIView::make<UIView>(CGRectMake(0, frame.size.height - 1, frame.size.width, 1));
    line->setBackgroundColor(UIColor::colorWithHexString(kReasonLine));
    addSubview(line);
}

// ---- DOVuzaCommentPopItem

void DOVuzaCommentPopItem::initWithFrame(CGRect frame)
{
    QJBaseView::initWithFrame(frame);
    auto image = UIView::make<UIImageView>();
    addSubview(image);
    imgView_ = image;
    auto title = nw::comments::commentLabel(nw::comments::fontByPhone(14, 12), UIColor::whiteColor());
    title->textAlignment = NSTextAlignmentCenter;
    addSubview(title);
    lblTitle_ = title;
}

// An empty name leaves the current picture in place, so this cannot be used to remove one.
void DOVuzaCommentPopItem::setImage(const std::string& name)
{
    if (!name.empty()) imgView()->setImage(UIImage::imageNamed(name));
}

// As with setImage, an empty string keeps the title already shown.
void DOVuzaCommentPopItem::setTitle(const std::string& title)
{
    if (!title.empty()) lblTitle()->setText(title);
}

void DOVuzaCommentPopItem::layoutSubviews()
{
    QJBaseView::layoutSubviews();
    const CGFloat w = bounds().size.width, h = bounds().size.height;
    // The picture takes the upper half and the title the next third, which leaves a sixth free at
    // the bottom. At the menu's item height of 65 that is 32.5, about 21.7 and about 10.8.
    imgView()->setFrame(CGRectMake(0, 0, w, h / 2));
    lblTitle()->setFrame(CGRectMake(0, h / 2, w, h / 3));
}

// ---- DOVuzaCommentPop

std::shared_ptr<DOVuzaCommentPop> DOVuzaCommentPop::make(CGRect frame, std::int64_t target, std::int64_t popStyle)
{
    auto pop = std::make_shared<DOVuzaCommentPop>();
    pop->initWithFrame(frame);
    // target and popStyle are set after the items are built. That works because itemTap reads
    // target at the time of the tap and layoutSubviews reads popStyle when it lays out. A later
    // change of popStyle shows only after another layout pass.
    pop->target = target;
    pop->popStyle = popStyle;
    return pop;
}

void DOVuzaCommentPop::initWithFrame(CGRect frame)
{
    UIImageView::initWithFrame(frame);
    UIView::setBackgroundColor(UIColor::blackColor());
    // An image view ignores touches by default, and its subviews then get none either; without
    // this line no item could be tapped.
    userInteractionEnabled = true;
    struct Entry {
        const char* image;
        const char* title;
    };
    // The order of the entries fixes the tags: the index is used as the item's tag, selects the
    // item's member below, and reaches the delegate as the pop type. Reordering them changes what
    // the delegate is told.
    static constexpr Entry kPopEntries[] = {{"reply", "回复"}, {"copy", "复制"}, {"good", "赞"}};
    std::weak_ptr<DOVuzaCommentPop> weak = sharedAs<DOVuzaCommentPop>();
    for (long tag = 0; tag < 3; ++tag) {
        auto item = UIView::make<DOVuzaCommentPopItem>(CGRectMake(0, 0, kPopItemWidth, kPopItemHeight));
        item->tag = tag;
        item->setImage(kPopEntries[tag].image);
        item->setTitle(kPopEntries[tag].title);
        // The recognizer gets a weak reference, because the menu owns the items and a strong one
        // would close a cycle.
        item->addGestureRecognizer(
            UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &DOVuzaCommentPop::itemTap, tag)));
        addSubview(item);
        if (tag == 0) itemReplay_ = item;
        else if (tag == 1) itemCopy_ = item;
        else itemSupport_ = item;
    }
}

void DOVuzaCommentPop::itemTap(long tag)
{
    if (auto listener = delegate.lock()) listener->newsCommentPopItemDidClicked(target, *this, tag);
}

void DOVuzaCommentPop::layoutSubviews()
{
    UIImageView::layoutSubviews();
    // The items stand at even gaps: three with the reply item, two without it.
    const CGFloat Wp = bounds().size.width, Hp = bounds().size.height;
    const CGFloat y = (Hp - kPopItemHeight) / 2 + 2;
    std::vector<std::shared_ptr<DOVuzaCommentPopItem>> shown;
    // Set on each pass in both directions, so the reply item comes back if popStyle returns to 0.
    itemReplay()->setHidden(popStyle != 0);
    if (popStyle == 0) shown.push_back(itemReplay());
    shown.push_back(itemCopy());
    shown.push_back(itemSupport());
    // Shares the width left after margins of 10 at both sides. At width 200, three items give (200
    // - 20 - 90) / 2 = 45 and stand at x 10, 85 and 160; two give 120 and stand at 10 and 160.
    // Below width 110 the gap for three items is negative and they overlap.
    const CGFloat gap = (Wp - 20 - kPopItemWidth * static_cast<CGFloat>(shown.size())) /
                        static_cast<CGFloat>(shown.size() > 1 ? shown.size() - 1 : 1);
    CGFloat x = 10;
    for (const auto& item : shown) {
        item->setFrame(CGRectMake(x, y, kPopItemWidth, kPopItemHeight));
        x += kPopItemWidth + gap;
    }
}

// ---- CommentView

void CommentView::initWithFrame(CGRect frame)
{
    UIControl::initWithFrame(frame);
    setBackgroundColor(UIColor::clearColor());
    userIMG = UIView::make<UIImageView>(CGRectMake(10, 2, 22, 22));
    userIMG->setImage(UIImage::imageNamed("user_photo_default_s"));
    userIMG->layer()->cornerRadius = 11;
    userIMG->setClipsToBounds(true);
    userNameLabel = nw::comments::commentLabel(UIFont::boldSystemFontOfSize(13), UIColor::colorWithHexString("#E60006"));
    userNameLabel->setFrame(CGRectMake(40, 5, 210, 15));
    dateLabel = nw::comments::commentLabel(UIFont::boldSystemFontOfSize(13), UIColor::grayColor());
    dateLabel->setFrame(CGRectMake(100, 5, 200, 15));
    // The date's frame (x 100 to 300) overlaps the name's (40 to 250); right alignment keeps a
    // short date away from a short name.
    dateLabel->textAlignment = NSTextAlignmentRight;
    contentLabel = nw::comments::commentLabel(UIFont::systemFontOfSize(15), UIColor::colorWithHexString("#8C8C8C"));
    contentLabel->setFrame(CGRectMake(40, 25, 270, 20));
    // Zero means no line limit, so the text can wrap to the height cellFrame measures.
    contentLabel->numberOfLines = 0;
    lineImageView = UIView::make<UIView>(CGRectMake(0, 45, 320, 1));
    lineImageView->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{userIMG, userNameLabel, dateLabel,
                                                                          contentLabel, lineImageView})
        addSubview(view);
}

void CommentView::cellFrame(const Json& record)
{
    nw::comments::showPortrait(userIMG, nw::comments::textOfValue(record, "portrait"));
    const std::string name = nw::comments::textOfValue(record, "username");
    userNameLabel->setText(name.empty() ? nw::comments::textOfValue(record, "IPaddress") : name);
    dateLabel->setText(nw::comments::textOfValue(record, "discusstime"));
    contentLabel->setText(nw::comments::textOfValue(record, "comment"));
    // Measured with the label's own font and the same width of 270 the label gets below; the three
    // have to change together or the text is cut off or leaves a gap.
    const CGFloat h = Unit::heightWithString(contentLabel->text(), contentLabel->font, 270);
    contentLabel->setFrame(CGRectMake(40, 25, 270, h));
    lineImageView->setFrame(CGRectMake(0, CGRectGetMaxY(contentLabel->frame()) + 10, 320, 1));
    // The text starts at 25 and is followed by a gap of 10 and the line of 1. A text height of 54
    // puts the line at 89 and makes the cell 90 high.
    cellHeight_ = CGRectGetMaxY(lineImageView->frame());
}
