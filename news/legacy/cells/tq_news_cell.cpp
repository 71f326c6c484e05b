/*
 * Lays out a news row once with frames, then refills it from JSON records. There are two ways in:
 * refersh measures the title and sets count, summary, mark, date and thumbnail, while
 * loadDataForUpdate picks a record out of a list, leaves count and date alone, and also sets the
 * read colours. Both go through setMarkInteger, which places the summary under the title's current
 * frame, so the title has to be sized before it is called. The derived row reuses all of this and
 * adds an ad carousel below the separator.
 */
#include "news/legacy/cells/tq_news_cell.hpp"

#include <algorithm>
#include <cmath>

#include "app-kit/ads/list_ads.hpp"
#include "news/home/cells/row_look.hpp"
#include "news/legacy/legacy_lists.hpp"
#include "platform/core/text.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace {

using nw::objectAtIndex;
using nw::objectForKey;

using nw::news::scaledX;
using nw::news::screenWidth;

constexpr const char* kNewsRowText = "#231815";
constexpr const char* kNewsRowGrey = "#8C8C8C";
constexpr const char* kNewsRowPlaceholder = "list_default";

// One article type's mark. The size is the image's; the gap is the space between title and
// summary, and the inset is what the summary's width leaves free, counted from the thumbnail's
// right edge to the screen's.
struct NewsRowMark {
    std::int64_t type;
    const char* image;
    CGSize size;
    CGFloat gap;
    CGFloat inset;
};

// Types are looked up by value, not by position, so holes such as 10 and 12 are fine; a type
// without an entry gets no mark.
constexpr NewsRowMark kNewsRowMarks[] = {
    {1, "survey_pic.png", {29, 15}, 6, 50},   {2, "sign-up_pic.png", {29, 15}, 6, 50},
    {3, "sign-topic.png", {29, 15}, 3, 50},   {4, "award_icon.png", {29, 15}, 3, 50},
    {5, "live.png", {29, 15}, 3, 50},         {6, "activity_icon.png", {29, 15}, 3, 50},
    {7, "tufa_icon.png", {29, 15}, 3, 30},    {8, "hot_icon.png", {29, 15}, 3, 30},
    {9, "video.png", {18, 18}, 3, 50},        {11, "topic.png", {29, 15}, 3, 50},
    {13, "tuiguang", {29, 15}, 3, 50},        {14, "toupiao", {29, 15}, 3, 50},
};

// The pointer leads into the constant table, so it stays valid for the whole run. Callers must
// test for null.
const NewsRowMark* newsRowMark(std::int64_t type)
{
    for (const auto& mark : kNewsRowMarks)
        if (mark.type == type) return &mark;
    return nullptr;
}

bool newsRowIsIPhone6()
{
    auto mode = UIScreen::mainScreen()->currentMode();
    return mode && mode->size.width == 750 && mode->size.height == 1334;
}

bool newsRowTallScreen() { return nw::news::isTallScreen(); }

// The first `count` UTF-16 units of a text (never splitting a pair).
std::string newsRowPrefix(const std::string& text, std::size_t count)
{
    // The length is counted in UTF-16 units, not bytes: a Chinese character takes three bytes in
    // UTF-8 but counts as one here.
    if (nw::length(text) <= count) return text;
    return nw::substringToIndex(text, count);
}

}  // namespace

CGFloat TQNewsCell::titleFontSize()
{
    const Json type = NSUserDefaults::standardUserDefaults().objectForKey("font_type");
    // A missing or non-text setting counts as empty, which is not the same as an unknown word: on
    // a 750 × 1334 screen empty gives 17, an unknown word 16.
    const std::string word = type.is_string() ? type.get<std::string>() : std::string();
    CGFloat base;
    if (word.empty()) base = newsRowIsIPhone6() ? 17 : 16;
    else if (word == "大") base = 18;
    else if (word == "超大") base = 20;
    else base = 16;
    // The large-phone step is added to whichever base was chosen, so "大" gives 19 there and "超大"
    // 21.
    return nw::isLargePhoneScreen() ? base + 1 : base;
}

// The tiny subtraction absorbs rounding noise: a product of 28.0000000001 still gives 28, not 29,
// while 32.8 gives 33.
std::size_t TQNewsCell::summaryLimit() { return static_cast<std::size_t>(std::ceil(scaledX(28) - 1e-9)); }

std::string TQNewsCell::markImageName(std::int64_t mark)
{
    const auto* found = newsRowMark(mark);
    return found ? found->image : "";
}

void TQNewsCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    // The base must be set up first, because the views below are added to its content view.
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat W = screenWidth();
    const bool large = nw::isLargePhoneScreen();
    auto content = contentView();
    imageView_TQ = UIView::make<UIImageView>(CGRect{10, 10, scaledX(80), scaledX(60)});
    imageView_TQ->setImage(UIImage::imageNamed(kNewsRowPlaceholder));
    imageView_TQ->contentMode = UIViewContentModeScaleAspectFill;
    imageView_TQ->setClipsToBounds(true);
    // The other views hang on these two edges. At scale 1 they are 10 + 80 = 90 and 10 + 60 = 70.
    const CGFloat right = imageView_TQ->frame().origin.x + imageView_TQ->frame().size.width;
    const CGFloat bottom = imageView_TQ->frame().origin.y + imageView_TQ->frame().size.height;
    titleLabel = nw::news::rowLabel(UIFont::systemFontOfSize(large ? 18 : 17), UIColor::colorWithHexString(kNewsRowText));
    // At scale 1 on a 320-point screen the title runs from 100 for 320 - 80 - 30 = 210, ending 10
    // short of the edge.
    titleLabel->setFrame(CGRect{right + 10, 10, W - scaledX(80) - 30, 50});
    titleLabel->numberOfLines = 2;
    readNumLab_ = nw::news::rowLabel(UIFont::systemFontOfSize(large ? 16 : 15), UIColor::colorWithHexString(kNewsRowGrey));
    readNumLab_->setFrame(CGRect{titleLabel->frame().origin.x, bottom - 18, 120, 18});
    readNumLab_->textAlignment = NSTextAlignmentRight;
    contentLabel = nw::news::rowLabel(UIFont::systemFontOfSize(large ? 16 : 15), UIColor::colorWithHexString(kNewsRowText));
    // The y of 0 is provisional: setMarkInteger moves the summary under the title. The eye icon's
    // x of 0 is likewise replaced in refersh.
    contentLabel->setFrame(CGRect{titleLabel->frame().origin.x, 0, W - 105, 40});
    contentLabel->numberOfLines = 0;
    readImg_ = UIView::make<UIImageView>(CGRect{0, bottom - 17, 28, 16});
    readImg_->setImage(UIImage::imageNamed("ydl-icon"));
    markImageView = UIView::make<UIImageView>(CGRect{right + 10, newsRowTallScreen() ? scaledX(60) - 5 : 55, 29, 15});
    timeLabe = nw::news::rowLabel(UIFont::systemFontOfSize(large ? 15 : 14), UIColor::colorWithHexString(kNewsRowGrey));
    timeLabe->setFrame(CGRect{titleLabel->frame().origin.x, bottom - 16, W - right - 10, 15});
    timeLabe->setText("10-12");
    // The line takes the last point above the carousel of the derived row: 79 here and 80 there,
    // or 19 and 20 past the scaled 60. Change both together.
    lineImageView = UIView::make<UIImageView>(CGRect{0, newsRowTallScreen() ? scaledX(60) + 19 : 79, W, 1});
    lineImageView->setImage(UIImage::imageNamed("line_cell"));
    lineImageView->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
             imageView_TQ, titleLabel, readNumLab_, contentLabel, readImg_, markImageView, timeLabe, lineImageView})
        content->addSubview(view);
}

std::shared_ptr<UILabel> TQNewsCell::readNumLab() { return readNumLab_; }
std::shared_ptr<UIImageView> TQNewsCell::readImg() { return readImg_; }

void TQNewsCell::refersh(const Json& row)
{
    const CGFloat W = screenWidth();
    const Json* titleText = objectForKey(row, "tlilte");
    // A missing title writes an empty text, so a reused row does not keep the previous record's
    // title.
    titleLabel->setText(titleText && titleText->is_string() ? titleText->get<std::string>() : std::string());
    titleLabel->font = UIFont::systemFontOfSize(titleFontSize());
    CGRect title = titleLabel->frame();
    // The font is set before this because the measurement depends on it. The frame shrinks to the
    // text, up to kTitleCap, so the summary can move up under a short title.
    title.size.height = std::min(nw::measureText(titleLabel->text(), titleLabel->font, title.size.width, 0).height, kTitleCap);
    titleLabel->setFrame(title);

    const Json* clicks = objectForKey(row, "clickNum");
    const std::string count = clicks && !clicks->is_null() ? nw::description(clicks) : std::string();
    readNumLab_->setText(count);
    const CGFloat w = nw::measureText(count, readNumLab_->font).width;
    CGRect countFrame = readNumLab_->frame(), eye = readImg_->frame();
    // With a width of 320 and a count 40 wide, the label runs from 255 to 300 and its
    // right-aligned text starts at 260, just after the eye icon, which ends at 258. Counts up to
    // 25 wide, an empty one included, share one fixed place.
    if (w > 25) {
        countFrame.size.width = w + 5;
        countFrame.origin.x = W - w - 25;
        eye.origin.x = W - w - 50;
    } else {
        countFrame.size.width = 25;
        countFrame.origin.x = W - 40;
        eye.origin.x = W - 63;
    }
    readNumLab_->setFrame(countFrame);
    readImg_->setFrame(eye);

    const Json* notes = objectForKey(row, "notes");
    const std::string summary = notes && notes->is_string() ? notes->get<std::string>() : std::string();
    contentLabel->setText(newsRowPrefix(summary, summaryLimit()));

    const std::int64_t type = nw::integerValue(objectForKey(row, "articletype"));
    // This has to come after the title's new frame, which it reads, and before the mark's frame is
    // read below.
    setMarkInteger(type);
    CGRect time = timeLabe->frame();
    // Each type listed here must also be in kNewsRowMarks: for others setMarkInteger leaves the
    // mark's frame as the last record set it. At scale 1, type 9's mark is 18 wide at 100, so the
    // date starts at 128.
    static constexpr std::int64_t kAfterMark[] = {1, 2, 5, 9, 11, 13, 14};
    const bool afterMark = std::find(std::begin(kAfterMark), std::end(kAfterMark), type) != std::end(kAfterMark);
    const CGRect mark = markImageView->frame();
    time.origin.x = afterMark ? mark.origin.x + mark.size.width + 10
                              : imageView_TQ->frame().origin.x + imageView_TQ->frame().size.width + 10;
    timeLabe->setFrame(time);
    const Json* updated = objectForKey(row, "updatetime");
    timeLabe->setText(updated && updated->is_string() ? shortTime(updated->get<std::string>()) : std::string());

    const Json* picture = objectForKey(row, "breviaryimges");
    // In no-picture mode an empty address is passed on with the placeholder, so the record's own
    // address is not requested.
    if (picture && picture->is_string() && !picture->get<std::string>().empty())
        nw::news::showPicture(imageView_TQ, nw::news::legacy::isNoPictureMode() ? std::string() : picture->get<std::string>(),
                              kNewsRowPlaceholder);
}

void TQNewsCell::loadDataForUpdate(const Json& rows, const NSIndexPath& indexPath)
{
    // Negative rows are raised to 0 before the cast, since -1 would turn into a huge unsigned
    // index; such a path shows the first record.
    const Json* row = objectAtIndex(rows, static_cast<std::size_t>(std::max<long>(indexPath.row, 0)));
    if (!row) return;
    const Json* title = objectForKey(*row, "tlilte");
    titleLabel->setText(title && title->is_string() ? title->get<std::string>() : std::string());
    const Json* notes = objectForKey(*row, "notes");
    const std::string summary = notes && notes->is_string() ? notes->get<std::string>() : std::string();
    // The cut is a fixed 28 units here, not the screen-dependent summaryLimit, and the dots follow
    // a text of any length.
    contentLabel->setText(newsRowPrefix(summary, 28) + "...");
    selectionStyle = UITableViewCellSelectionStyleNone;
    // The title is not measured on this path, so the summary goes below whatever height the title
    // has: the initial 50, or the one refersh last gave it.
    setMarkInteger(nw::integerValue(objectForKey(*row, "articletype")));
    const Json* picture = objectForKey(*row, "breviaryimges");
    if (picture && picture->is_string() && !picture->get<std::string>().empty())
        nw::news::showPicture(imageView_TQ, picture->get<std::string>(), kNewsRowPlaceholder);
    setIsReaded(nw::boolValue(objectForKey(*row, "isReaded_tq_tq_tq")));
}

void TQNewsCell::setMarkInteger(std::int64_t mark)
{
    markInteger_ = mark;
    const auto* found = newsRowMark(mark);
    const CGFloat right = imageView_TQ->frame().origin.x + imageView_TQ->frame().size.width;
    // These hold for types without an entry. At scale 1 on a 320-point screen the summary is 320 -
    // 90 - 20 = 210 wide for type 0 and 200 for an unknown type.
    CGFloat gap = 3, inset = mark == 0 ? 20 : 30;
    if (found) {
        markImageView->setImage(UIImage::imageNamed(found->image));
        markImageView->setFrame(CGRect{right + 10, scaledX(60) - 5, found->size.width, found->size.height});
        gap = found->gap;
        inset = found->inset;
    } else {
        // Clearing the image keeps a reused row from showing the previous record's mark.
        markImageView->setImage(nullptr);
    }
    const CGRect title = titleLabel->frame();
    contentLabel->setFrame(
        CGRect{title.origin.x, title.origin.y + title.size.height + gap, screenWidth() - right - inset, 40});
}

void TQNewsCell::setIsReaded(bool readed)
{
    isReaded_ = readed;
    titleLabel->textColor = UIColor::colorWithHexString(readed ? kNewsRowGrey : kNewsRowText);
    // The unread summary is mid grey, not the dark colour it gets at creation, so setting the flag
    // to false does not bring back the initial look.
    contentLabel->textColor = readed ? UIColor::colorWithHexString(kNewsRowGrey) : UIColor::colorWithWhite(0.5, 1);
}

std::string TQNewsCell::shortTime(const std::string& time) { return nw::news::legacy::shortTime(time); }

void TQADNewsCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    TQNewsCell::initWithStyle(style, reuseIdentifier);
    contentView()->addSubview(adVie());
}

// The carousel is made on first use and then kept, so later calls return the same view. At scale 1
// it spans 80 to 160, and the row needs that height to show it whole.
std::shared_ptr<HBadView> TQADNewsCell::adVie()
{
    if (!adVie_)
        adVie_ = UIView::make<HBadView>(
            CGRect{0, newsRowTallScreen() ? scaledX(60) + 20 : 80, screenWidth(), 80});
    return adVie_;
}
