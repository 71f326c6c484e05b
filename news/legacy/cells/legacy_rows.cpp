/*
 * Builds the table rows of the older news lists and fills them from JSON records. Each row creates
 * its views in initWithStyle, mostly with frames worked out from the screen width, and the fill
 * methods then update those same views, so initWithStyle has to run first. Most texts pass through
 * one helper that turns a missing or null field into empty text. NOPictureCell also measures its
 * title on each fill and keeps the resulting row height for its owner, while NewsPhotosCell leaves
 * its frames to layoutSubviews.
 */
#include "news/legacy/cells/legacy_rows.hpp"

#include <algorithm>

#include "news/home/cells/row_look.hpp"
#include "news/legacy/legacy_lists.hpp"
#include "platform/core/date_format.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace {

using nw::news::scaledX;
using nw::news::scaledY;
using nw::news::screenWidth;

constexpr const char* kLegacyRowText = "#231815";
// Used for read titles and for secondary texts such as dates.
constexpr const char* kLegacyRowGrey = "#8C8C8C";
constexpr const char* kLegacyRowLine = "#EEEEEE";

// Reads a field as display text. Absent and null both give an empty text, and any other value goes
// through nw::description, so callers need no type check of their own.
std::string legacyRowText(const Json& record, const char* key)
{
    const Json* value = nw::objectForKey(record, key);
    if (!value || value->is_null()) return {};
    return nw::description(value);
}

std::shared_ptr<UIView> legacyRowLine(CGRect frame)
{
    auto line = UIView::make<UIView>(frame);
    line->setBackgroundColor(UIColor::colorWithHexString(kLegacyRowLine));
    return line;
}

// The edge helpers read the frame as it is at the moment of the call, so a view must be placed
// before another is positioned from it.
CGFloat legacyRowBottom(const std::shared_ptr<UIView>& view) { return view->frame().origin.y + view->frame().size.height; }
CGFloat legacyRowRight(const std::shared_ptr<UIView>& view) { return view->frame().origin.x + view->frame().size.width; }

}  // namespace

// ---- TQSortCell

std::string TQSortCell::tagOf(std::int64_t mark)
{
    // Codes 3 and 12 have no case, so they share the default with 0, negative numbers and anything
    // above 14.
    switch (mark) {
    case 1: return "调查";
    case 2: return "报名";
    case 4: return "抽奖";
    case 5: return "直播";
    case 6: return "活动";
    case 7: return "突发";
    case 8: return "热点";
    case 9: return "视频";
    case 10: return "图集";
    case 11: return "专题";
    case 13: return "推广";
    case 14: return "投票";
    default: return "普通";
    }
}

void TQSortCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const bool large = nw::isLargePhoneScreen();
    const CGFloat W = screenWidth();
    // The tag spans x 10 to 45. The title starts at 55 and is W - 70 wide, so it ends 15 points
    // before the right edge.
    sortBackgroundImageView_ = UIView::make<UIImageView>(CGRect{10, large ? 11.5 : 9.5, 35, 21});
    sortBackgroundImageView_->setImage(UIImage::imageNamed("home_list_icon@2x.png"));
    sortBackgroundImageView_->contentMode = UIViewContentModeScaleAspectFit;
    sortLabel_ = nw::news::rowLabel(UIFont::systemFontOfSize(12), UIColor::colorWithHexString(kLegacyRowText));
    // 31 by 17 at (2, 2) leaves an even 2-point margin inside the 35 by 21 background.
    sortLabel_->setFrame(CGRect{2, 2, 31, 17});
    sortLabel_->textAlignment = NSTextAlignmentCenter;
    sortLabel_->setAlpha(0.7);
    sortLabel_->layer()->borderColor = UIColor::colorWithHexString(kLegacyRowText);
    sortLabel_->layer()->borderWidth = 0.5;
    sortLabel_->layer()->cornerRadius = 3;
    sortBackgroundImageView_->addSubview(sortLabel_);
    titleLabel = nw::news::rowLabel(UIFont::systemFontOfSize(large ? 16 : 14), UIColor::colorWithHexString(kLegacyRowText));
    titleLabel->setFrame(CGRect{55, large ? 12.0 : 10.0, W - 70, 20});
    titleLabel->numberOfLines = 1;
    // The 1-point line closes the row, so the content ends at 44 points on a large phone and at 40
    // on others. A list height that differs would cut the line off or leave a gap under it.
    lineImageView = UIView::make<UIImageView>(CGRect{0, large ? 43.0 : 39.0, W, 1});
    lineImageView->setImage(UIImage::imageNamed("line_cell"));
    lineImageView->setBackgroundColor(UIColor::colorWithHexString(kLegacyRowLine));
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{sortBackgroundImageView_, titleLabel, lineImageView})
        contentView()->addSubview(view);
    // Gives a new row the default tag until its owner sets a type. It has to come after sortLabel_
    // is created, because setMarkInteger writes to that label.
    setMarkInteger(0);
}

// Stores the number and rewrites the tag in one step, so markInteger() and sortText() stay in
// agreement.
void TQSortCell::setMarkInteger(std::int64_t mark)
{
    markInteger_ = mark;
    sortLabel_->setText(tagOf(mark));
}

std::string TQSortCell::sortText() const { return sortLabel_->text(); }

// ---- TQAtlasCell

void TQAtlasCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    setBackgroundColor(UIColor::clearColor());
    const CGFloat W = screenWidth();
    imageViewScrollView = UIView::make<UIScrollView>(CGRect{10, 10, W - 20, 190});
    // The scroll view serves only as a container. With interaction off it takes no touches, so a
    // tap reaches the row.
    imageViewScrollView->userInteractionEnabled = false;
    imageViewScrollView->setBackgroundColor(UIColor::whiteColor());
    newsImageView = UIView::make<UIImageView>(CGRect{0, 0, W - 20, 160});
    // Aspect fill can draw beyond the frame, so the clipping below is needed to keep a tall or
    // wide cover off the title.
    newsImageView->contentMode = UIViewContentModeScaleAspectFill;
    newsImageView->setClipsToBounds(true);
    newsImageView->setImage(UIImage::imageNamed("banner_default@2x.png"));
    titleLabel = nw::news::rowLabel(UIFont::systemFontOfSize(16), UIColor::blackColor());
    titleLabel->setFrame(CGRect{10, 165, 256, 20});
    titleLabel->setText("你在做什么事情呢");
    iconImageView = UIView::make<UIImageView>(CGRect{W - 50, 170, 20, 18});
    iconImageView->setImage(UIImage::imageNamed("pic_icon@2x.png"));
    numberLabel = nw::news::rowLabel(UIFont::systemFontOfSize(12), UIColor::grayColor());
    numberLabel->setFrame(CGRect{W - 40, 170, 25, 18});
    numberLabel->textAlignment = NSTextAlignmentCenter;
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{newsImageView, titleLabel, iconImageView, numberLabel})
        imageViewScrollView->addSubview(view);
    contentView()->addSubview(imageViewScrollView);
}

void TQAtlasCell::refershCell(const Json& album)
{
    titleLabel->setText(legacyRowText(album, "albumTitle"));
    numberLabel->setText(legacyRowText(album, "imgcontent"));
    // The default goes in before the cover is considered, so a reused row does not keep the
    // previous album's picture when this one has no cover or no-picture mode is on.
    newsImageView->setImage(UIImage::imageNamed("banner_default"));
    const Json* cover = nw::objectForKey(album, "CoverImageUrl");
    // The field may hold several addresses separated by commas, and only the first is used:
    // "a.jpg,b.jpg" loads a.jpg.
    if (cover && cover->is_string() && !cover->get<std::string>().empty() && !nw::news::legacy::isNoPictureMode())
        nw::news::showPicture(newsImageView, nw::news::legacy::splitAtComma(cover->get<std::string>()).front(),
                              "banner_default");
    // The read state travels inside the record under this key, so whoever marks an album as read
    // has to write it there for later fills to show it.
    setIsReaded(nw::boolValue(nw::objectForKey(album, "isReaded_tq_tq_tq")));
}

// Recolours the title and the picture count together. Unread is plain black here, unlike the dark
// text colour of the three-picture row.
void TQAtlasCell::setIsReaded(bool readed)
{
    isReaded_ = readed;
    const UIColor color = readed ? UIColor::colorWithHexString(kLegacyRowGrey) : UIColor::blackColor();
    titleLabel->textColor = color;
    numberLabel->textColor = color;
}

// ---- TQAtlasForThreePictureCell

void TQAtlasForThreePictureCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat W = screenWidth();
    titleLabel = nw::news::rowLabel(UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 17 : 16),
                                    UIColor::colorWithHexString(kLegacyRowText));
    titleLabel->setFrame(CGRect{10, 10, W - 20, 16});
    // Centres the strip by halving the space left beside its scaled width.
    pictureScrollView = UIView::make<UIScrollView>(CGRect{(W - scaledX(308)) / 2, 28, scaledX(308), scaledX(80)});
    pictureScrollView->userInteractionEnabled = false;
    CGFloat x = 3;
    // Loops over the addresses of the three members, so each new view is stored in its own member,
    // from left to right. Where scaling changes nothing, the pictures span 3 to 99, 106 to 202 and
    // 209 to 305, which leaves the same 3 points at the right end of the 308-point strip.
    for (auto* picture : {&firstPictureImageView, &secondPictureImageView, &thirdPictureImageView}) {
        *picture = UIView::make<UIImageView>(CGRect{x, 6, scaledX(96), scaledY(70)});
        (*picture)->contentMode = UIViewContentModeScaleAspectFill;
        (*picture)->setClipsToBounds(true);
        (*picture)->setImage(UIImage::imageNamed("list_default"));
        pictureScrollView->addSubview(*picture);
        x = legacyRowRight(*picture) + 7;
    }
    // The line sits 6 points under the strip. The fixed 114 is 28 + 80 + 6, and on a tall screen
    // the same sum uses the scaled strip height, scaledX(80) + 34.
    lineImageView = UIView::make<UIImageView>(CGRect{0, nw::news::isTallScreen() ? scaledX(80) + 34 : 114, W, 1});
    lineImageView->setImage(UIImage::imageNamed("line_cell"));
    lineImageView->setBackgroundColor(UIColor::colorWithHexString(kLegacyRowLine));
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{titleLabel, pictureScrollView, lineImageView})
        contentView()->addSubview(view);
}

void TQAtlasForThreePictureCell::fillPictures(const std::string& breviaryimges, const std::string& placeholder)
{
    // The order of the parts is the order on screen, and the loop bound keeps parts[k] in range.
    // Parts after the third are ignored, so five addresses show the first three.
    const auto parts = nw::news::legacy::splitAtComma(breviaryimges);
    const std::shared_ptr<UIImageView> pictures[] = {firstPictureImageView, secondPictureImageView, thirdPictureImageView};
    for (std::size_t k = 0; k < 3 && k < parts.size(); ++k)
        nw::news::showPicture(pictures[k], nw::news::legacy::isNoPictureMode() ? std::string() : parts[k], placeholder);
}

void TQAtlasForThreePictureCell::loadDataForUpdate(const Json& rows, const NSIndexPath& indexPath)
{
    // A negative row is raised to 0 before the cast, because -1 as an unsigned size would become a
    // huge index. Row -1 therefore reads row 0.
    const Json* row = nw::objectAtIndex(rows, static_cast<std::size_t>(std::max<long>(indexPath.row, 0)));
    // Without a record at that index the row keeps all it showed before.
    if (!row) return;
    const Json* pictures = nw::objectForKey(*row, "breviaryimges");
    // Anything but a string is passed over here, so the split only ever gets text.
    if (pictures && pictures->is_string()) fillPictures(pictures->get<std::string>(), "list_default.png");
    titleLabel->setText(legacyRowText(*row, "tlilte"));
    setIsReaded(nw::boolValue(nw::objectForKey(*row, "isReaded_tq_tq_tq")));
    selectionStyle = UITableViewCellSelectionStyleNone;
}

// Only the title shows the read state; the thumbnails look the same either way.
void TQAtlasForThreePictureCell::setIsReaded(bool readed)
{
    isReaded_ = readed;
    titleLabel->textColor = UIColor::colorWithHexString(readed ? kLegacyRowGrey : kLegacyRowText);
}

// ---- LiveCell

std::pair<std::string, std::string> LiveCell::startTexts(const std::string& time)
{
    // Parses the time once and writes it out twice, clock first and day second. No formatter sets
    // a time zone, so the hour shown is the hour in the record.
    NSDateFormatter reader;
    reader.dateFormat = "yyyy-MM-dd HH:mm:ss";
    auto date = reader.dateFromString(time);
    // Text that does not fit the pattern gives two empty strings, which blanks both labels in
    // setCellUI.
    if (!date) return {};
    NSDateFormatter clock, day;
    // H and M have no leading zero, while mm and dd are padded: half past six in the evening on 7
    // November gives "18:30" and "11/07".
    clock.dateFormat = "H:mm";
    day.dateFormat = "M/dd";
    return {clock.stringFromDate(*date), day.stringFromDate(*date)};
}

void LiveCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(UIColor::clearColor());
    const CGFloat W = screenWidth();
    const UIColor grey = UIColor::colorWithHexString(kLegacyRowGrey);
    titleLab = nw::news::rowLabel(UIFont::systemFontOfSize(14), grey);
    titleLab->setFrame(CGRect{20, 20, scaledX(220), 18});
    titleLab->setText("哈哈哈");
    contentLab = nw::news::rowLabel(UIFont::systemFontOfSize(15), UIColor::blackColor());
    // Placed from the bottom of the title: 20 + 18 + 2 puts it at y 40.
    contentLab->setFrame(CGRect{20, legacyRowBottom(titleLab) + 2, scaledX(220), 20});
    contentLab->setText("哈哈哈哈哈哈");
    // The right column is chained from this divider, each frame read from the one before, so the
    // views must be created in this order. On a 320-point screen the divider is at 250, the clock
    // picture at 259 and the label beside it at 276.
    auto divider = legacyRowLine(CGRect{W - 70, 10, 1, 60});
    markTimeImg = UIView::make<UIImageView>(CGRect{legacyRowRight(divider) + 8, 18, 15, 13});
    markTimeImg->setImage(UIImage::imageNamed("clock"));
    timeLabel = nw::news::rowLabel(UIFont::systemFontOfSize(10), grey);
    timeLabel->setFrame(CGRect{legacyRowRight(markTimeImg) + 2, 18, 29, 13});
    // This sample and the one for dayLabel show which text each label holds: timeLabel the day,
    // dayLabel the hour. Both stand until setCellUI replaces them.
    timeLabel->setText("10/14");
    dayLabel = nw::news::rowLabel(UIFont::systemFontOfSize(14), grey);
    dayLabel->setFrame(CGRect{legacyRowRight(divider) + 11, legacyRowBottom(timeLabel) + 2, 45, 18});
    dayLabel->setText("23:23");
    dayLabel->textAlignment = NSTextAlignmentCenter;
    // Stacked under the other two: 18 + 13 + 2 puts dayLabel at 33, and 33 + 18 + 2 puts this
    // picture at 53, ending at 67.
    markTextImg = UIView::make<UIImageView>(CGRect{legacyRowRight(divider) + 11, legacyRowBottom(dayLabel) + 2, 44, 14});
    // The bottom line at y 79 closes an 80-point row. It has no member of its own, so the content
    // view is what keeps it alive.
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
             titleLab, contentLab, divider, markTimeImg, timeLabel, dayLabel, markTextImg, legacyRowLine(CGRect{0, 79, W, 1})})
        contentView()->addSubview(view);
}

void LiveCell::setMarkImg(long code)
{
    markTextImg->setImage(UIImage::imageNamed(code == 0 ? "begin" : code == 2 ? "on-live" : "over"));
    // Sets the hidden state both ways on each call, so a reused row that was "over" gets its clock
    // back when its next code is 0 or 2.
    markTimeImg->setHidden(code != 0 && code != 2);
}

// Fills the texts only; the status picture and the clock are set through setMarkImg.
void LiveCell::setCellUI(const Json& live)
{
    titleLab->setText(legacyRowText(live, "LiveClassname"));
    contentLab->setText(legacyRowText(live, "LiveName"));
    const auto [clock, day] = startTexts(legacyRowText(live, "LiveStartTime"));
    // The hour goes to dayLabel and the day to timeLabel, beside the clock picture. The label
    // names suggest the reverse, so keep this pairing when editing.
    dayLabel->setText(clock);
    timeLabel->setText(day);
}

// ---- NOPictureCell

void NOPictureCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    // Calling the four accessors creates the views. The fill methods and placeLine use the members
    // directly and would meet null pointers if this had not run.
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    contentView()->addSubview(titleLab());
    contentView()->addSubview(imgView());
    contentView()->addSubview(addressLab());
    contentView()->addSubview(lineView());
    // A starting height until the first fill: the date label spans 10 to 26, which gives 36. The
    // line itself is not counted here, whereas placeLine does count it.
    cellHeigh_ = legacyRowBottom(addressLab_) + 10;
}

// Creates the label on first use and returns the same one afterwards, as the other accessors of
// this row do.
std::shared_ptr<UILabel> NOPictureCell::titleLab()
{
    if (!titleLab_) {
        titleLab_ = nw::news::rowLabel(UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 19 : 17), UIColor::blackColor());
        titleLab_->setFrame(CGRect{10, 10, screenWidth() - 20, scaledX(20)});
        // The fills measure the title with the same limit of two lines; change them together, or
        // the label and its measured height will disagree.
        titleLab_->numberOfLines = 2;
    }
    return titleLab_;
}

std::shared_ptr<UIImageView> NOPictureCell::imgView()
{
    if (!imgView_) {
        const bool large = nw::isLargePhoneScreen();
        imgView_ = UIView::make<UIImageView>(CGRect{15, 10, large ? 100.0 : 80.0, large ? 80.0 : 60.0});
        imgView_->setImage(UIImage::imageNamed("list_default"));
    }
    return imgView_;
}

std::shared_ptr<UILabel> NOPictureCell::addressLab()
{
    if (!addressLab_) {
        addressLab_ = nw::news::rowLabel(UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 13 : 12),
                                         UIColor::colorWithHexString(kLegacyRowGrey));
        // Reads the picture's frame through imgView(), which creates the picture if needed, so the
        // accessors can be called in any order. The fills later move this label under the title.
        addressLab_->setFrame(CGRect{legacyRowRight(imgView()) + 8, imgView()->frame().origin.y, screenWidth() - 20, 16});
    }
    return addressLab_;
}

std::shared_ptr<UIView> NOPictureCell::lineView()
{
    // Goes through addressLab(), and so through imgView(), for its starting position.
    if (!lineView_) lineView_ = legacyRowLine(CGRect{0, legacyRowBottom(addressLab()) + 10, screenWidth(), 1});
    return lineView_;
}

// Last step of each fill: puts the line at y and takes its lower edge as the row height. With y at
// 70 the height becomes 71. Call it after the views above have their final frames.
void NOPictureCell::placeLine(CGFloat y)
{
    CGRect line = lineView_->frame();
    line.origin.y = y;
    lineView_->setFrame(line);
    cellHeigh_ = y + line.size.height;
}

void NOPictureCell::refershCell(const Json& record)
{
    const Json* picture = nw::objectForKey(record, "indeximg");
    // A row without a picture address (absent or null) keeps the picture's room, as it always has.
    if (picture && picture->is_null()) picture = nullptr;
    const std::string address = picture ? nw::description(picture) : std::string("(null)");
    titleLab_->setText(legacyRowText(record, "title"));
    CGRect title = titleLab_->frame();
    // The title at its height (two lines at most) and the date `gap` points under it.
    const auto placeTitleAndDate = [&](CGFloat gap) {
        // Measures with the width currently held in title, which is captured by reference, so the
        // caller has to set the x and width it wants before calling.
        title.size.height = nw::measureText(titleLab_->text(), titleLab_->font, title.size.width, 2).height;
        titleLab_->setFrame(title);
        CGRect date = addressLab_->frame();
        // The date takes the title's left edge and follows its measured height: a title at y 10
        // that is 20 high, with a gap of 8, puts the date at 38.
        date.origin = CGPoint{title.origin.x, title.origin.y + title.size.height + gap};
        addressLab_->setFrame(date);
        addressLab_->setText(legacyRowText(record, "releasetime"));
    };
    // Text layout: the picture shrinks to nothing and the title keeps its x and width.
    if (nw::length(address) < 6) {
        CGRect pictureFrame = imgView_->frame();
        pictureFrame.size = CGSize{0, 0};
        imgView_->setFrame(pictureFrame);
        placeTitleAndDate(8);
        // The line follows the date here. With the date at 38 and 16 high, the line lands at 64
        // and the row is 65 high.
        placeLine(legacyRowBottom(addressLab_) + 10);
        return;
    }
    // The "(null)" text is never passed on as an address; a record without one sends an empty
    // address along with the default picture's name.
    nw::news::showPicture(imgView_, picture ? address : std::string(), "list_default");
    const CGFloat pictureWidth = imgView_->frame().size.width;
    // With an 80-point picture on a 320-point screen the title starts at 100 and is 210 wide,
    // ending 10 points before the edge. Both values must be set before the measuring call below.
    title.origin.x = pictureWidth + 20;
    title.size.width = screenWidth() - pictureWidth - 30;
    placeTitleAndDate(10);
    // The line hangs from the picture, not from the date: a 60-point picture at y 10 puts it at 80
    // and makes the row 81 high.
    placeLine(legacyRowBottom(imgView_) + 10);
}

void NOPictureCell::refershCell1(const Json& record)
{
    // The font is set before the text is measured, because the height below is computed from the
    // label's font. Large phones get 18 here instead of the 19 the label was created with.
    titleLab_->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 18 : 17);
    titleLab_->setText(legacyRowText(record, "infoname"));
    CGRect title = titleLab_->frame();
    title.size.height = nw::measureText(titleLab_->text(), titleLab_->font, title.size.width, 2).height;
    titleLab_->setFrame(title);
    // An empty frame under the title, so the picture takes no room in this form of the row.
    imgView_->setFrame(CGRect{imgView_->frame().origin.x, legacyRowBottom(titleLab_) + 8, 0, 0});
    CGRect date = addressLab_->frame();
    date.origin = CGPoint{title.origin.x, legacyRowBottom(titleLab_) + 8};
    addressLab_->setFrame(date);
    // "releasetime" wins when it is a non-empty string. If it is absent, empty or of another type,
    // the date comes from "times".
    const Json* released = nw::objectForKey(record, "releasetime");
    addressLab_->setText(released && released->is_string() && !released->get<std::string>().empty()
                             ? released->get<std::string>()
                             : legacyRowText(record, "times"));
    placeLine(legacyRowBottom(addressLab_) + 10);
}

// ---- NewsPhotosCell

std::shared_ptr<NewsPhotosCell> NewsPhotosCell::cellWithTableView(UITableView& tableView)
{
    // The cast gives null both when there is nothing to reuse and when the reused cell is of
    // another class; either way a new cell is made. Dequeuing and creation must share kIdentifier,
    // or no cell would be found again.
    if (auto reused = std::dynamic_pointer_cast<NewsPhotosCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier)))
        return reused;
    auto cell = UITableViewCell::withStyle<NewsPhotosCell>(UITableViewCellStyleDefault, kIdentifier);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    return cell;
}

void NewsPhotosCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    // Created without a frame, since layoutSubviews places the views once the row's width is
    // known.
    photosImageView = UIView::make<UIImageView>();
    photosImageView->contentMode = UIViewContentModeScaleAspectFill;
    photosImageView->setClipsToBounds(true);
    titleLabel = nw::news::rowLabel(UIFont::systemFontOfSize(15), UIColor::blackColor());
    titleLabel->setBackgroundColor(UIColor::grayColor());
    // The alpha applies to the whole label, so the picture shows through the grey band and the
    // text is slightly faded as well.
    titleLabel->setAlpha(0.6);
    whiteView = UIView::make<UIView>();
    whiteView->setBackgroundColor(UIColor::whiteColor());
    tujiLabel = nw::news::rowLabel(UIFont::systemFontOfSize(13), UIColor::colorWithHexString("#E60006"));
    tujiLabel->setText("图集");
    // Must follow setText, as the size comes from the text; layoutSubviews later reads this size
    // to place the tag.
    tujiLabel->sizeToFit();
    whiteView->addSubview(tujiLabel);
    // The picture is added first so that the title, which overlaps its lower edge, is drawn on
    // top.
    contentView()->addSubview(photosImageView);
    contentView()->addSubview(titleLabel);
    contentView()->addSubview(whiteView);
}

// Stacks a 180-point card: the picture fills 0 to 160, the title band covers its last 20 points,
// and the white strip runs from 160 to 180.
void NewsPhotosCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGFloat w = bounds().size.width;
    whiteView->setFrame(CGRect{0, 160, w, 20});
    titleLabel->setFrame(CGRect{0, 140, w, 20});
    photosImageView->setFrame(CGRect{0, 0, w, 160});
    // Only the position changes and the fitted size is written back, so repeated layouts give the
    // same result. The tag ends 10 points from the right edge and is centred in the strip: a
    // height of 16 gives y 2.
    const CGSize tag = tujiLabel->frame().size;
    tujiLabel->setFrame(CGRect{w - tag.width - 10, (20 - tag.height) / 2, tag.width, tag.height});
}

void NewsPhotosCell::setImagesArrayUrl(const std::vector<std::string>& urls)
{
    imagesArrayUrl = urls;
    // The whole list is kept for the owner, but only its first address is shown; the check keeps
    // front() from being called on an empty list.
    if (!urls.empty()) nw::news::showPicture(photosImageView, urls.front(), "");
}

// The two spaces act as a left margin, because the band starts at x 0. titleLabelString keeps the
// title without them.
void NewsPhotosCell::setTitleLabelString(const std::string& title)
{
    titleLabelString = title;
    titleLabel->setText("  " + title);
}
