/*
 * Shows a comment together with the comments it quotes. CommentCell draws one plain comment;
 * TQCommentCell draws the main one and, if the record has quotes, puts a nested table below it,
 * for which it is data source, delegate and the delegate of each row. cellFrame fills a cell from
 * its record, and the static height methods work from the record alone, so their fixed offsets
 * have to match the frames set there. A tap on a nested row goes from tapReply to TQCommentCell,
 * which shifts the point and passes it on to its own delegate, marked as not the main comment.
 */
#include "comments/views/tq_comment_cell.hpp"

#include "comments/views/comment_look.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"

namespace {

constexpr const char* kOlderCellName = "#00A0E9";
constexpr const char* kOlderCellGrey = "#999999";
constexpr const char* kOlderCellParentGrey = "#8C8C8C";
constexpr const char* kOlderCellLine = "#EEEEEE";
constexpr const char* kOlderCellNestedBackground = "#f9f7e8";
constexpr const char* kOlderCellNestedBorder = "#e8e8e8";
constexpr const char* kOlderCellPortrait = "user_photo_default_s";

// Measures at a fixed 15 points, the font of CommentCell's text label, so that a row's height can
// be found before any cell exists.
CGFloat olderCellTextHeight(const std::string& text, CGFloat width)
{
    return Unit::heightWithString(text, UIFont::systemFontOfSize(15), width);
}

// Falls back to the address field when the user name comes back empty.
std::string olderCellName(const Json& dictionary)
{
    const std::string name = nw::comments::textOfValue(dictionary, "username");
    return name.empty() ? nw::comments::textOfValue(dictionary, "IPaddress") : name;
}

// A tap anywhere on the cell calls `tapped` with the point in the cell's own space, while the cell lives.
template <class Cell> void olderCellOnTap(Cell& cell, void (Cell::*tapped)(CGPoint))
{
    // `template` is needed because Cell is a template parameter; without it the `<` would be
    // parsed as a comparison. The weak reference keeps the recognizer, which the cell owns, from
    // keeping the cell alive in turn.
    std::weak_ptr<Cell> weak = cell.template sharedAs<Cell>();
    cell.addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        [weak, tapped](const std::shared_ptr<UIGestureRecognizer>& recognizer) {
            auto self = weak.lock();
            if (self) ((*self).*tapped)(recognizer->locationInView(self));
        }));
}

}  // namespace

// ---- CommentCell

void CommentCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    using nw::comments::widthScaled;
    const CGFloat W = nw::comments::mainWidth();
    selectionStyle = UITableViewCellSelectionStyleNone;
    // A clear background lets the nested table's own colour show through its rows.
    setBackgroundColor(UIColor::clearColor());
    userIMG = UIView::make<UIImageView>(CGRectMake(10, 10, 22, 22));
    userIMG->layer()->cornerRadius = 11;
    userIMG->setClipsToBounds(true);
    userNameLabel = nw::comments::commentLabel(UIFont::boldSystemFontOfSize(13), UIColor::colorWithHexString(kOlderCellName));
    userNameLabel->setFrame(CGRectMake(40, 5, widthScaled(210), 13));
    dateLabel = nw::comments::commentLabel(UIFont::systemFontOfSize(13), UIColor::colorWithHexString(kOlderCellParentGrey));
    dateLabel->setFrame(CGRectMake(40, 22, widthScaled(190), 13));
    contentLabel = nw::comments::commentLabel(UIFont::systemFontOfSize(15), UIColor::blackColor());
    // The frames of the text and the line are provisional and are replaced in cellFrame. Those of
    // the portrait, name and date stay as set here, and cellFrame places the text from the date's
    // bottom edge.
    contentLabel->setFrame(CGRectMake(40, 25, W - 80, 20));
    contentLabel->numberOfLines = 0;
    lineImageView = UIView::make<UIView>(CGRectMake(0, 45, W - 20, 0.5));
    lineImageView->setBackgroundColor(UIColor::colorWithHexString(kOlderCellLine));
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{userIMG, userNameLabel, dateLabel,
                                                                          contentLabel, lineImageView})
        contentView()->addSubview(view);
    olderCellOnTap(*this, &CommentCell::tapReply);
}

// The 50 is the 40 points above the text (date bottom 35 plus 5) and the 10 between text and line.
// The width has to stay the one cellFrame uses: a nested row is W - 20 wide and its text W - 80,
// so at W = 320 the text runs from 40 to 280 in a row of 300.
CGFloat CommentCell::rowHeight(const Json& dataDictionary)
{
    return olderCellTextHeight(nw::comments::textOfValue(dataDictionary, "comment"), nw::comments::mainWidth() - 80) + 50;
}

void CommentCell::cellFrame(const Json& dictionary)
{
    // Kept so that tapReply can hand over the whole record; a reused cell gets the new record
    // here.
    dataDictionary = dictionary;
    const CGFloat W = nw::comments::mainWidth();
    nw::comments::showPortrait(userIMG, nw::comments::textOfValue(dictionary, "portrait"), kOlderCellPortrait);
    userNameLabel->setText(olderCellName(dictionary));
    dateLabel->setText(nw::comments::textOfValue(dictionary, "discusstime"));
    contentLabel->setText(nw::comments::textOfValue(dictionary, "comment"));
    CGFloat h = Unit::heightWithString(contentLabel->text(), contentLabel->font, W - 80);
    // A text that measures under 5 points still gets a label 10 high, which keeps the line clear
    // of the date.
    if (h < 5) h = 10;
    contentLabel->setFrame(CGRectMake(40, CGRectGetMaxY(dateLabel->frame()) + 5, W - 80, h));
    lineImageView->setFrame(CGRectMake(0, CGRectGetMaxY(contentLabel->frame()) + 10, W - 20, 0.5));
}

void CommentCell::tapReply(CGPoint point)
{
    // The lock is held over both calls, so the owner cannot be destroyed between them. It gets the
    // point and the record first, then the text.
    auto owner = delegate.lock();
    if (!owner) return;
    owner->commentCellTapPoint(*this, point, dataDictionary);
    owner->pressString1(contentLabel->text());
}

// ---- TQCommentCell

void TQCommentCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat W = nw::comments::mainWidth();
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(UIColor::clearColor());
    userIMG = UIView::make<UIImageView>(CGRectMake(15, 10, 22, 22));
    userIMG->setImage(UIImage::imageNamed(kOlderCellPortrait));
    userIMG->layer()->cornerRadius = 11;
    userIMG->setClipsToBounds(true);
    userNameLabel = nw::comments::commentLabel(UIFont::boldSystemFontOfSize(nw::comments::sizeByPhone(15, 13)),
                                               UIColor::colorWithHexString(kOlderCellName));
    userNameLabel->setFrame(CGRectMake(40, 5, 210, 13));
    zanLab = nw::comments::commentLabel(UIFont::systemFontOfSize(12), UIColor::colorWithHexString(kOlderCellGrey));
    zanLab->setFrame(CGRectMake(W - 100, 6, 80, 12));
    zanLab->textAlignment = NSTextAlignmentRight;
    zanLab->setText("22赞");
    dateLabel = nw::comments::commentLabel(nw::comments::fontByPhone(15, 13), UIColor::colorWithHexString(kOlderCellGrey));
    dateLabel->setFrame(CGRectMake(40, 22, 210, 13));
    contentLabel = nw::comments::commentLabel(nw::comments::fontByPhone(17, 15), UIColor::blackColor());
    contentLabel->setFrame(CGRectMake(40, 40, W - 40, 20));
    contentLabel->numberOfLines = 0;
    lineImageView = UIView::make<UIView>(CGRectMake(0, 60, W, 1));
    lineImageView->setBackgroundColor(UIColor::colorWithHexString(kOlderCellLine));
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{userIMG, userNameLabel, zanLab, dateLabel,
                                                                          contentLabel})
        contentView()->addSubview(view);
    olderCellOnTap(*this, &TQCommentCell::tapMainComment);
}

// Gives the main text's height plus 10 plus the height of each quoted row. This is not the full
// height of the cell, because the 40 points above the text are left out; cellFrame uses it to size
// the nested table and measures cellHeight_ from the placed views.
CGFloat TQCommentCell::commentCellHeightAtIndexPath(const Json& dictionary)
{
    const CGFloat W = nw::comments::mainWidth();
    CGFloat height = olderCellTextHeight(nw::comments::textOfValue(dictionary, "comment"), W - 55) + 10;
    // A record that is not an object, and a field that is missing or not an array, both count as
    // having no quotes.
    const Json parents = dictionary.is_object() ? dictionary.value("parentcomment", Json()) : Json();
    if (parents.is_array())
        for (const auto& parent : parents) height += CommentCell::rowHeight(parent);
    return height;
}

void TQCommentCell::cellFrame(const Json& dictionary)
{
    const CGFloat W = nw::comments::mainWidth();
    // A reused cell may still hold the table of its former record. It has to leave the view tree
    // before the reference is dropped, or the content view would keep it and show the old rows.
    if (tabView) tabView->removeFromSuperview();
    tabView.reset();
    dataArray_.clear();
    dataDictionary = dictionary;
    nw::comments::showPortrait(userIMG, nw::comments::textOfValue(dictionary, "portrait"), kOlderCellPortrait);
    userNameLabel->setText(olderCellName(dictionary));
    zanLab->setText(nw::comments::textOfValue(dictionary, "support") + "赞");
    zanLab->setHidden(true);
    dateLabel->setText(nw::comments::textOfValue(dictionary, "discusstime"));
    contentLabel->setText(nw::comments::textOfValue(dictionary, "comment"));
    const CGFloat G = Unit::heightWithString(contentLabel->text(), contentLabel->font, W - 55);
    // The text starts at 40 and is 55 narrower than the screen, which leaves 15 free at the right.
    // The measuring width above has to stay equal to this one.
    contentLabel->setFrame(CGRectMake(40, CGRectGetMaxY(dateLabel->frame()) + 5, W - 55, G));
    const Json parents = dictionary.is_object() ? dictionary.value("parentcomment", Json()) : Json();
    if (parents.is_array() && !parents.empty()) {
        // The rows are read from this copy, so it has to be filled before the table asks for its
        // row count and cells.
        dataArray_.assign(parents.begin(), parents.end());
        tabView = UITableView::withStyle(CGRectZero, UITableViewStylePlain);
        // The table is sized for its rows and needs no scrolling of its own; the surrounding list
        // can scroll instead.
        tabView->setScrollEnabled(false);
        tabView->tag = kNestedTag;
        tabView->setBackgroundColor(UIColor::colorWithHexString(kOlderCellNestedBackground));
        tabView->layer()->borderWidth = 1;
        tabView->layer()->borderColor = UIColor::colorWithHexString(kOlderCellNestedBorder);
        tabView->layer()->cornerRadius = 3;
        tabView->separatorStyle = UITableViewCellSeparatorStyleNone;
        tabView->setDataSource(sharedAs<UITableViewDataSource>());
        tabView->setDelegate(sharedAs<UITableViewDelegate>());
        contentView()->addSubview(tabView);
        const CGFloat H = commentCellHeightAtIndexPath(dictionary);
        // Taking the main text and its gap of 10 off H leaves the rows. With a text height of 18
        // in both measurements and rows of 68 and 86, H is 182 and the table becomes 154 high,
        // exactly the two rows.
        tabView->setFrame(CGRectMake(10, CGRectGetMaxY(contentLabel->frame()) + 10, W - 20, H - 10 - G));
        tabView->reloadData();
        lineImageView->setFrame(CGRectMake(0, CGRectGetMaxY(tabView->frame()) + 10, W, 1));
        // Continuing those numbers, the text ends at 58, the table runs from 68 to 222 and the
        // line lies at 232, so the cell is 253 high. Without quotes the line would lie at 68 and
        // the cell would be 69 high.
        cellHeight_ = CGRectGetMaxY(lineImageView->frame()) + 20;
    } else {
        lineImageView->setFrame(CGRectMake(0, CGRectGetMaxY(contentLabel->frame()) + 10, W, 1));
        cellHeight_ = CGRectGetMaxY(lineImageView->frame());
    }
}

void TQCommentCell::tapMainComment(CGPoint point)
{
    // The row's own comment is the target, whatever it quotes.
    if (auto listener = delegate.lock()) {
        // The final true marks the main comment; taps on quoted rows arrive through the overload
        // below with false.
        listener->commentCellTapPoint(*this, point, dataDictionary, true);
        listener->pressString(contentLabel->text());
    }
}

// Turns a tap in a quoted row into a call to this cell's own delegate, with the row's record. x is
// passed unchanged; to y are added the row's top within the table and half the row's height. A tap
// at y 20 in a row that starts at 68 and is 86 high is reported as 131.
void TQCommentCell::commentCellTapPoint(CommentCell& row, CGPoint point, const Json& dic)
{
    if (auto listener = delegate.lock()) {
        const CGRect rowFrame = row.frame();
        listener->commentCellTapPoint(*this, CGPointMake(point.x, point.y + rowFrame.origin.y + rowFrame.size.height / 2),
                                      dic, false);
    }
}

// Second half of a row's tap: tapReply calls it right after commentCellTapPoint, and the text goes
// on through the same delegate call as that of the main comment.
void TQCommentCell::pressString1(const std::string& text)
{
    if (auto listener = delegate.lock()) listener->pressString(text);
}

long TQCommentCell::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(dataArray_.size()); }

std::shared_ptr<UITableViewCell> TQCommentCell::cellForRowAtIndexPath(UITableView& tableView,
                                                                     const NSIndexPath& indexPath)
{
    auto row = tableView.dequeueOrMakeCell<CommentCell>("reuseIdentifier");
    // Set for every row handed out, new or reused, because tapReply does nothing without a
    // delegate.
    row->delegate = sharedAs<TQCommentCell>();
    row->tag = 100 + indexPath.row;
    // at() throws on an index outside the list, so the row count and dataArray_ have to stay in
    // step: reload the table after changing the array.
    row->cellFrame(dataArray_.at(static_cast<std::size_t>(indexPath.row)));
    return row;
}

// Uses the same measurement that commentCellHeightAtIndexPath adds up, so the rows together fill
// the height planned for them.
std::optional<CGFloat> TQCommentCell::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    return CommentCell::rowHeight(dataArray_.at(static_cast<std::size_t>(indexPath.row)));
}
