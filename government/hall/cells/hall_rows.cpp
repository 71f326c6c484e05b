/*
 * Lays out three kinds of table row: a news item, a strip with a grid of institutions, and a
 * question with a state tag. Each initWithStyle() creates the lasting views, and refershCell()
 * then fills and places them for a record and leaves the resulting height in cellHeigh.
 * heightFor() works out the same height from the data without touching a view. The two must agree,
 * so the news and question rows share helper functions for their frames, and a change to the
 * spacing has to reach both sides.
 */
#include "government/hall/cells/hall_rows.hpp"

#include <cmath>

#include "foundation/tools/unit.hpp"
#include "government/hall/hall_look.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr CGFloat kHallMargin = 10;
constexpr const char* kHallGrey = "#999999";
constexpr const char* kHallLineColour = "#EEEEEE";
constexpr const char* kRingColour = "#f4f4f4";
constexpr CGFloat kMarkSide = 16, kMarkGap = 8;
// kTopPictureTextWidth is not the width of a text but what is taken off the screen width to leave
// room for the photo: at 320 the title gets 190.
constexpr CGFloat kTopPictureWidth = 80, kTopPictureHeight = 60, kTopPictureTextWidth = 130;
// kGridHeight is just the height the grid view is created with; refershCell() replaces it by the
// height for the real number of lines.
constexpr CGFloat kStripHeight = 34, kGridHeight = 100, kGridIconSide = 40, kGridLineExtra = 40, kGridNameGap = 15;
constexpr const char* kStripTitle = "热门政务部门";
constexpr CGFloat kTagWidth = 42, kTagSlot = 44;

// Returned without a frame; the caller has to place it.
std::shared_ptr<UIView> separator()
{
    auto line = UIView::make<UIView>();
    line->setBackgroundColor(UIColor::colorWithHexString(kHallLineColour));
    return line;
}

// Used both to draw the headline and to measure it. With different fonts the measured height would
// no longer fit the text drawn.
UIFont hallHeadlineFont() { return UIFont::systemFontOfSize(nw::government::plusSize(17, 19)); }

// The headline both the news and the question rows lead with: (10, 10), W - 20 wide, any lines.
std::shared_ptr<UILabel> headline()
{
    auto label = UIView::make<UILabel>(
        CGRect{kHallMargin, kHallMargin, nw::government::screenWidth() - 2 * kHallMargin, nw::government::scaledH(20)});
    label->font = hallHeadlineFont();
    label->numberOfLines = 0;
    return label;
}

// Where a news row puts its parts for a record.
struct HallTopLayout {
    bool photoShown = false;
    CGRect title, photo, mark, name, line;
};

// Works from the record and the screen size alone, so drawing and height calculation get identical
// frames. If scaling leaves the sizes unchanged, a photo spans y 10 to 70, the name 54 to 70 and
// the line is at 80. Without a photo, a title 20 high ends at 30, the name spans 38 to 54 and the
// line is at 64.
HallTopLayout hallTopLayout(const Json& record)
{
    using namespace nw::government;
    const CGFloat width = screenWidth();
    HallTopLayout at;
    // The photo is dropped just when the record has the field and its text is empty. A record with
    // no such field keeps the photo's place.
    at.photoShown = !(textOf(record, "indeximg").empty() && nw::objectForKey(record, "indeximg"));
    const CGFloat titleWidth = at.photoShown ? width - kTopPictureTextWidth : width - 2 * kHallMargin;
    at.title = CGRect{kHallMargin, kHallMargin, titleWidth,
                      Unit::heightWithString(textOf(record, "title"), hallHeadlineFont(), titleWidth)};
    // Without a photo the frame has no height and sits at the top, so it has no effect on the
    // maximum taken for the line below.
    at.photo = at.photoShown ? CGRect{at.title.origin.x + titleWidth + kHallMargin, kHallMargin,
                                      scaledH(kTopPictureWidth), scaledV(kTopPictureHeight)}
                             : CGRect{0, 0, scaledH(kTopPictureWidth), 0};
    // With a photo the mark stands level with its bottom edge, whatever the title's length;
    // without one it follows the title.
    const CGFloat markY = at.photoShown ? CGRectGetMaxY(at.photo) - kMarkSide : CGRectGetMaxY(at.title) + kMarkGap;
    at.mark = CGRect{kHallMargin, markY, kMarkSide, kMarkSide};
    at.name = CGRect{CGRectGetMaxX(at.mark) + kMarkGap, markY, width - 2 * kHallMargin, scaledV(16)};
    at.line = CGRect{0, std::max(CGRectGetMaxY(at.photo), CGRectGetMaxY(at.name)) + kHallMargin, width, 1};
    return at;
}

// The question row's headline frame and the top of its detail line.
CGRect hallQuestionTitle(const std::string& title)
{
    const CGFloat width = nw::government::screenWidth() - 2 * kHallMargin;
    return CGRect{kHallMargin, kHallMargin, width, Unit::heightWithString(title, hallHeadlineFont(), width)};
}

// The middle row's grid of `count` institutions under the strip, four a line (none: no grid).
CGFloat hallGridHeight(long count)
{
    // Dividing by 4.0 keeps the fraction, so a part-filled line counts as a full one. Five
    // institutions give 2 lines, and with an icon side of 40 that is 2 * 80 + 20 = 180.
    return count > 0 ? std::ceil(count / 4.0) * (nw::government::scaledH(kGridIconSide) + kGridLineExtra) + 20 : 0;
}

// The tag's text is white, so the white background for an unlisted state leaves it unreadable, and
// state 0 draws no box at all.
UIColor stateColour(long state)
{
    switch (state) {
    case 0: return UIColor::clearColor();
    case 1: return UIColor::colorWithHexString("009FE8");
    case 2: return UIColor::colorWithHexString("#ee0c00");
    case 3: return UIColor::colorWithHexString("8DC21F");
    default: return UIColor::whiteColor();
    }
}

}  // namespace

using namespace nw::government;

// ---- AffairHallTopCell

void AffairHallTopCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    // The frames given here are only starting values; refershCell() sets each of them again for
    // its record.
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat width = screenWidth();
    titleLab = headline();
    contentView()->addSubview(titleLab);
    imgView = UIView::make<UIImageView>(
        CGRect{kHallMargin, CGRectGetMaxY(titleLab->frame()) + kHallMargin, kMarkSide, kMarkSide});
    imgView->setImage(UIImage::imageNamed("kw_jigou"));
    contentView()->addSubview(imgView);
    addressLab = UIView::make<UILabel>(CGRect{CGRectGetMaxX(imgView->frame()) + kMarkGap, imgView->frame().origin.y,
                                              width - 2 * kHallMargin, scaledV(16)});
    addressLab->font = UIFont::systemFontOfSize(plusSize(12, 13));
    addressLab->textColor = UIColor::colorWithHexString(kHallGrey);
    contentView()->addSubview(addressLab);
    // Starts hidden and without height, as a row has no photo until a record asks for one.
    photoView = UIView::make<UIImageView>(CGRect{0, 0, scaledH(kTopPictureWidth), 0});
    photoView->contentMode = UIViewContentModeScaleAspectFill;
    photoView->setClipsToBounds(true);
    photoView->setBackgroundColor(UIColor::yellowColor());
    photoView->setHidden(true);
    contentView()->addSubview(photoView);
    lineView = separator();
    lineView->setFrame(CGRect{0, CGRectGetMaxY(addressLab->frame()) + kHallMargin, width, 1});
    contentView()->addSubview(lineView);
}

// A cell is reused for other records, so everything a record can change is set again, including
// the hidden state and the number of lines.
void AffairHallTopCell::refershCell(const Json& record)
{
    const HallTopLayout at = hallTopLayout(record);
    titleLab->setText(textOf(record, "title"));
    // With a photo the row's height follows the photo and not the title, so the title is held to
    // two lines; without one it may take as many as it needs.
    titleLab->numberOfLines = at.photoShown ? 2 : 0;
    titleLab->setFrame(at.title);
    photoView->setHidden(!at.photoShown);
    photoView->setFrame(at.photo);
    imgView->setFrame(at.mark);
    addressLab->setFrame(at.name);
    addressLab->setText(textOf(record, "institutionname"));
    lineView->setFrame(at.line);
    // A picture is asked for only when there is a place for it. A hidden photo view may keep an
    // earlier record's picture, which is not seen.
    if (at.photoShown) nw::showWebPicture(photoView, textOf(record, "indeximg"), "gallery_list_default");
    // The line is the lowest part, so its bottom edge is the row's height, the same value
    // heightFor() returns.
    cellHeigh = CGRectGetMaxY(at.line);
}

CGFloat AffairHallTopCell::heightFor(const Json& record) { return CGRectGetMaxY(hallTopLayout(record).line); }

// ---- AffairHallMiddleCell

void AffairHallMiddleCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat width = screenWidth();
    const CGFloat stripHeight = scaledV(kStripHeight);
    topControl = UIView::make<UIControl>(CGRect{0, 0, width, stripHeight});
    auto tag = UIView::make<UIImageView>(CGRect{kHallMargin, 12, scaledH(5), scaledV(14)});
    tag->setImage(UIImage::imageNamed("top_biaoqian"));
    // Only the vertical position is changed: x stays as the frame set it and the y given there no
    // longer counts. The title and arrow are centred on the strip in the same way.
    tag->setCenter(CGPoint{tag->center().x, stripHeight / 2});
    topControl->addSubview(tag);
    auto title = UIView::make<UILabel>(CGRect{CGRectGetMaxX(tag->frame()) + 5, 7, width - 100, scaledV(20)});
    title->setText(kStripTitle);
    title->font = UIFont::systemFontOfSize(plusSize(15, 17));
    title->textColor = UIColor::colorWithHexString(kHallGrey);
    title->setCenter(CGPoint{title->center().x, stripHeight / 2});
    topControl->addSubview(title);
    auto arrow = UIView::make<UIImageView>(CGRect{width - 26, 10, scaledH(7), scaledV(14)});
    arrow->setImage(UIImage::imageNamed("arrow"));
    arrow->setCenter(CGPoint{arrow->center().x, stripHeight / 2});
    topControl->addSubview(arrow);
    auto stripLine = separator();
    stripLine->setFrame(CGRect{0, stripHeight - 1, width, 1});
    topControl->addSubview(stripLine);
    contentView()->addSubview(topControl);
    // Created but not yet added to the cell; refershCell() attaches it when there are institutions
    // to show.
    bottomView = UIView::make<UIView>(CGRect{0, stripHeight + kHallMargin, width, kGridHeight});
    lineView = separator();
    lineView->setFrame(CGRect{0, stripHeight, width, 1});
    contentView()->addSubview(lineView);
}

// Builds the grid anew on each call. A value that is not an array counts as an empty list and
// leaves just the strip and its line.
void AffairHallMiddleCell::refershCell(const Json& records)
{
    // A copy of the list, so removing views does not disturb the loop. Without this clearing, a
    // reused cell would stack new icons on the old ones.
    const auto grid = bottomView->subviews();
    for (const auto& view : grid) view->removeFromSuperview();
    bottomView->removeFromSuperview();
    const CGFloat width = screenWidth();
    const long count = records.is_array() ? static_cast<long>(records.size()) : 0;
    if (count > 0) {
        contentView()->addSubview(bottomView);
        const CGFloat side = scaledH(kGridIconSide);
        // Four icons and five equal gaps fill the width. At 320 with a side of 40 the gap is 160 /
        // 5 = 32 and the pitch 288 / 4 = 72, so the icons start at 32, 104, 176 and 248 and leave
        // 32 at the right.
        const CGFloat gap = (width - 4 * side) / 5;
        const CGFloat pitch = (width - gap) / 4;
        const CGFloat linePitch = side + kGridLineExtra;
        std::weak_ptr<AffairHallMiddleCell> weak = sharedAs<AffairHallMiddleCell>();
        for (long i = 0; i < count; ++i) {
            const Json item = recordAt(records, i);
            // The remainder picks the column and the quotient the line: with those sizes index 5
            // lands in the second column of the second line, at x = 104 and y = 80 + 10 = 90.
            auto icon =
                UIView::make<UIImageView>(CGRect{gap + pitch * (i % 4), linePitch * (i / 4) + kHallMargin, side, side});
            icon->contentMode = UIViewContentModeScaleAspectFill;
            icon->setClipsToBounds(true);
            icon->userInteractionEnabled = true;
            icon->tag = kIconTagBase + i;
            nw::showWebPicture(icon, textOf(item, "icon"), "default_icon");
            // A label used only for its border, 3 larger than the icon and centred on it. It lies
            // above the icon, but labels take no touches by default, so taps still reach the icon.
            auto ring = UIView::make<UILabel>(CGRect{0, 0, side + 3, side + 3});
            ring->setCenter(icon->center());
            ring->layer()->borderWidth = 1;
            ring->layer()->borderColor = UIColor::colorWithHexString(kRingColour);
            // The name reaches past the icon by the gap less 15 on both sides: a gap of 32 and a
            // side of 40 make it 40 + 2 * 17 = 74 wide.
            auto name = UIView::make<UILabel>(CGRect{icon->frame().origin.x - (gap - kGridNameGap),
                                                     CGRectGetMaxY(icon->frame()) + kHallMargin,
                                                     side + 2 * (gap - kGridNameGap), scaledV(20)});
            name->textAlignment = NSTextAlignmentCenter;
            name->font = UIFont::systemFontOfSize(plusSize(12, 14));
            name->setText(textOf(item, "name"));
            // Labels ignore touches unless this is turned on, and the name has to answer taps like
            // the icon.
            name->userInteractionEnabled = true;
            name->tag = kNameTagBase + i;
            for (const auto& target :
                 {std::static_pointer_cast<UIView>(icon), std::static_pointer_cast<UIView>(name)}) {
                // A recognizer belongs to one view, so icon and name each get their own. Both
                // carry the same index, and the weak pointer keeps the cell from owning itself
                // through its subviews.
                target->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
                    nw::weakCall(weak, &AffairHallMiddleCell::itemTapped, i)));
            }
            bottomView->addSubview(icon);
            bottomView->addSubview(ring);
            bottomView->addSubview(name);
        }
        // The origin from initWithStyle() stays and only the height follows the count. With a
        // strip of 34, five institutions put the grid at 44 and the line at 224.
        CGRect grid = bottomView->frame();
        grid.size.height = hallGridHeight(count);
        bottomView->setFrame(grid);
        lineView->setFrame(CGRect{0, CGRectGetMaxY(grid), width, 1});
    } else {
        lineView->setFrame(CGRect{0, CGRectGetMaxY(topControl->frame()), width, 1});
    }
    cellHeigh = CGRectGetMaxY(lineView->frame());
}

// Repeats the sums of refershCell() without views: five institutions give 34 + 10 + 180 + 1 = 225,
// none give 34 + 1 = 35. A change to either method's spacing must be made in the other.
CGFloat AffairHallMiddleCell::heightFor(const Json& records)
{
    const long count = records.is_array() ? static_cast<long>(records.size()) : 0;
    const CGFloat strip = scaledV(kStripHeight);
    return (count > 0 ? strip + kHallMargin + hallGridHeight(count) : strip) + 1;
}

// The index is the institution's position in the list last given to refershCell(). Without a block
// the tap does nothing.
void AffairHallMiddleCell::itemTapped(long index)
{
    if (block) block(index);
}

// ---- AffairHallBottCell

void AffairHallBottCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    // The y positions are left at 0 and the line has no frame, because they depend on the title's
    // height, which is known only in refershCell().
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat width = screenWidth();
    titleLab = headline();
    contentView()->addSubview(titleLab);
    addressLab = UIView::make<UILabel>(CGRect{kHallMargin, 0, width - 70, scaledV(16)});
    addressLab->font = UIFont::systemFontOfSize(plusSize(12, 14));
    addressLab->textColor = UIColor::colorWithHexString(kHallGrey);
    contentView()->addSubview(addressLab);
    // Placed from the right edge: at a width of 320 and unscaled sizes it starts at 320 - 44 - 10
    // = 266 and ends at 308.
    stateLab =
        UIView::make<UILabel>(CGRect{width - scaledH(kTagSlot) - kHallMargin, 0, scaledH(kTagWidth), scaledV(16)});
    stateLab->font = UIFont::systemFontOfSize(plusSize(12, 14));
    stateLab->textColor = UIColor::whiteColor();
    stateLab->textAlignment = NSTextAlignmentCenter;
    stateLab->setClipsToBounds(true);
    stateLab->layer()->cornerRadius = 4;
    contentView()->addSubview(stateLab);
    lineView = separator();
    contentView()->addSubview(lineView);
}

void AffairHallBottCell::refershCell(const Json& record)
{
    const CGFloat width = screenWidth();
    titleLab->setText(textOf(record, "title"));
    const CGRect title = hallQuestionTitle(textOf(record, "title"));
    titleLab->setFrame(title);
    // Position and width across come from initWithStyle(); only y moves with the title. The state
    // tag below is handled the same way.
    CGRect detail = addressLab->frame();
    detail.origin.y = CGRectGetMaxY(title) + kHallMargin;
    addressLab->setFrame(detail);
    const std::string field = textOf(record, "filedname"), kind = textOf(record, "classname");
    const std::string time = textOf(record, "releasetime");
    // The dot is a separator, so it appears only between two texts that are both there. Otherwise
    // the line is the field and the time, and a kind without a field is left out.
    addressLab->setText(!field.empty() && !kind.empty() ? field + "•" + kind + "    " + time : field + "    " + time);
    CGRect tag = stateLab->frame();
    tag.origin.y = detail.origin.y + 1;
    stateLab->setFrame(tag);
    stateLab->setText(textOf(record, "stateinfo"));
    // Wording and colour come from separate fields: the text is shown as the server sent it, and
    // the number only picks the background.
    stateLab->setBackgroundColor(stateColour(nw::integerValue(nw::objectForKey(record, "state"))));
    lineView->setFrame(CGRect{0, CGRectGetMaxY(detail) + kHallMargin, width, 1});
    cellHeigh = CGRectGetMaxY(lineView->frame());
}

CGFloat AffairHallBottCell::heightFor(const Json& record)
{
    // The same sum as in refershCell(), written out by hand, so the two must change together. A
    // title 20 high, with the detail line unscaled, gives 30 + 10 + 16 + 10 + 1 = 67.
    return CGRectGetMaxY(hallQuestionTitle(textOf(record, "title"))) + kHallMargin + scaledV(16) + kHallMargin + 1;
}
