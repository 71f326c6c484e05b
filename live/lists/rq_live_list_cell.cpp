/*
 * Builds, fills and lays out one reusable row of the live list. initWithStyle makes the view tree
 * and ends in awakeFromNib for fonts, colours and shading; refershCell then writes one record into
 * those views and asks for layout, and layoutSubviews places everything from the current width,
 * the count text and whether the start time is hidden. The count with its icon and the start time
 * share the right end of the foot strip, so a filled row shows one or the other.
 */
#include "live/lists/rq_live_list_cell.hpp"

#include <algorithm>
#include <cstdio>

#include "live/models/rq_model_data.hpp"
#include "live/views/speak_look.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

// These two are compared with the reply's stateinfo, and the mark shows the reply's own text, so
// changing them alters which state is recognised, not what is displayed.
constexpr const char* kCellRunning = "正在直播";
constexpr const char* kCellAnnounced = "直播预告";
constexpr const char* kCellRunningColor = "#ee0c00";
constexpr const char* kCellAnnouncedColor = "#ff8500";
constexpr const char* kCellOtherColor = "#cccccc";
constexpr const char* kCellPeopleColor = "#cccccc";
constexpr const char* kCellPlaceholder = "banner_default";
constexpr const char* kCellPictureMark = "icon_pic";
constexpr const char* kCellVideoMark = "icon_video";
constexpr const char* kCellJoinIcon = "icon_canyu_new";

constexpr CGFloat kCellRowHeight = 160;
constexpr CGFloat kCellMargin = 10;
constexpr CGFloat kCellToolHeight = 40;
constexpr CGFloat kCellMarkWidth = 30, kCellMarkHeight = 16;
constexpr CGFloat kCellStateWidth = 70, kCellStateHeight = 22;
constexpr CGFloat kCellIconSide = 16;
constexpr CGFloat kCellCountWidth = 60;
constexpr CGFloat kCellTimeWidth = 120;

}  // namespace

namespace nw::live {

// Only the last five characters of the formatted time are used: "12-16 19:30" has 11, so substr(6)
// gives "19:30". The day comes from dayinfo instead.
std::string announcedText(const std::string& dayinfo, const std::string& startTime)
{
    // "MM/dd HH:mm" of the row time tool ends with the hour and minute.
    const std::string shown = speakTimeText(startTime);
    // The size test comes first because size() is unsigned: with 3 characters, 3 - 5 would wrap to
    // a huge position and substr would throw. The space after the day stays even when the time is
    // empty.
    const std::string time = shown.size() >= 5 ? shown.substr(shown.size() - 5) : "";
    return dayinfo + " " + time;
}

}  // namespace nw::live

std::shared_ptr<RQLiveListCell> RQLiveListCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<RQLiveListCell>(kIdentifier);
}

CGFloat RQLiveListCell::heightFor(CGFloat screenHeight)
{
    // A 568 point screen gives exactly 160, a 667 point one 667 / 568 * 160, about 187.9; at 480
    // or less the height is a flat 160.
    return screenHeight > 480 ? screenHeight / 568 * kCellRowHeight : kCellRowHeight;
}

void RQLiveListCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    // The views a layout resource would give, in drawing order.
    backImageView = nw::live::makePictureView();
    contentView()->addSubview(backImageView);
    auto tool = UIView::make<UIView>();
    contentView()->addSubview(tool);
    // toolView, joinImage and timeLabel are weak members, so each view is first held by a local
    // shared pointer and handed to its parent, which keeps it alive. Assigned straight to the weak
    // member, a new view would expire at once.
    toolView = tool;
    titleLabel = UIView::make<UILabel>();
    tool->addSubview(titleLabel);
    auto join = UIView::make<UIImageView>();
    join->setImage(UIImage::imageNamed(kCellJoinIcon));
    tool->addSubview(join);
    joinImage = join;
    peopleLabel = UIView::make<UILabel>();
    tool->addSubview(peopleLabel);
    auto time = UIView::make<UILabel>();
    time->textAlignment = NSTextAlignmentRight;
    tool->addSubview(time);
    timeLabel = time;
    typeImage = UIView::make<UIImageView>();
    contentView()->addSubview(typeImage);
    typeButton = UIButton::buttonWithType(UIButtonTypeCustom);
    // The state mark is a button only for its title and border; with touches off, a tap on it
    // reaches the row and selects it.
    typeButton->userInteractionEnabled = false;
    contentView()->addSubview(typeButton);
    // Has to come last: awakeFromNib uses titleLabel, peopleLabel and typeButton without checking
    // them.
    awakeFromNib();
}

void RQLiveListCell::awakeFromNib()
{
    titleLabel->textColor = UIColor::whiteColor();
    titleLabel->font = nw::live::fontByPhone(18, 16);
    peopleLabel->font = nw::live::fontByPhone(14, 12);
    peopleLabel->textColor = UIColor::colorWithHexString(kCellPeopleColor);
    typeButton->titleLabel()->font = nw::live::fontByPhone(14, 12);
    if (auto time = timeLabel.lock()) time->font = nw::live::fontByPhone(14, 12);

    // Shading from clear to black under the texts of the strip.
    auto tool = toolView.lock();
    // An existing shading_ ends the method here, so a second call only sets fonts and colours
    // again and does not stack another gradient.
    if (!tool || shading_) return;
    // The cell may not have its final width yet, so the strip starts at screen width;
    // layoutSubviews later sets its frame from the content view.
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    shading_ = UIView::make<UIImageView>(CGRectMake(0, 0, W, kCellToolHeight / 2));
    auto gradient = CAGradientLayer::layer();
    gradient->setFrame(shading_->bounds());
    gradient->startPoint = CGPoint{0, -0.5};
    gradient->endPoint = CGPoint{0, 0.9};
    gradient->colors = {UIColor::clearColor(), UIColor::blackColor()};
    // Locations run along the line from y -0.5 to y 0.9, so the clear stop at 0.5 falls at -0.5 +
    // 0.5 * 1.4 = 0.2 and the top fifth of the strip stays clear.
    gradient->locations = {0.5, 2.0};
    shading_->layer()->addSublayer(gradient);
    tool->insertSubviewBelow(shading_, peopleLabel);
}

// The cell may still carry another row's content, so both outcomes of every choice are written:
// hidden flags, colours and class mark are set each time, not just when they differ from a
// default.
void RQLiveListCell::refershCell(const Json& row)
{
    auto record = RQModelData::modelObjectWithDictionary(row);
    nw::showWebPicture(backImageView, record->liveimage, kCellPlaceholder);
    titleLabel->setText(record->liveName);
    char count[32];
    // The count is a floating-point value; "%.0f" prints it without a fraction, 1234.0 as "1234".
    // snprintf cuts anything longer than the buffer.
    std::snprintf(count, sizeof count, "%.0f", record->liveOnlinePeople);
    peopleLabel->setText(count);

    typeButton->setTitle(record->stateinfo, UIControlStateNormal);
    typeButton->setClipsToBounds(true);
    typeButton->layer()->cornerRadius = 4;
    typeButton->layer()->borderWidth = 1;

    const bool announced = record->stateinfo == kCellAnnounced;
    // One colour serves both the border and the title of the mark. An empty or unknown state falls
    // through to grey.
    const char* color = record->stateinfo == kCellRunning ? kCellRunningColor : announced ? kCellAnnouncedColor : kCellOtherColor;
    auto time = timeLabel.lock();
    auto join = joinImage.lock();
    if (time) {
        // This flag also steers layoutSubviews, which reads it to decide how much width the title
        // loses.
        time->setHidden(!announced);
        if (announced) {
            time->textColor = UIColor::colorWithHexString(kCellAnnouncedColor);
            time->setText(nw::live::announcedText(record->dayinfo, record->liveStartTime));
        }
    }
    peopleLabel->setHidden(announced);
    if (join) join->setHidden(announced);
    typeButton->layer()->borderColor = UIColor::colorWithHexString(color);
    typeButton->setTitleColor(UIColor::colorWithHexString(color), UIControlStateNormal);

    // Zero is a picture live; any other value counts as video.
    typeImageName_ = record->liveclass != 0 ? kCellVideoMark : kCellPictureMark;
    typeImage->setImage(UIImage::imageNamed(typeImageName_));
    // A reused cell can keep its size, which alone would not cause a layout, yet the new count
    // text and the hidden time change the widths in the strip.
    setNeedsLayout();
}

void RQLiveListCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGRect bounds = contentView()->bounds();
    const CGFloat W = bounds.size.width, H = bounds.size.height;
    backImageView->setFrame(bounds);
    typeImage->setFrame(CGRectMake(kCellMargin, kCellMargin, kCellMarkWidth, kCellMarkHeight));
    // Placed from the right edge: at a width of 320 it starts at 320 - 10 - 70 = 240.
    typeButton->setFrame(CGRectMake(W - kCellMargin - kCellStateWidth, kCellMargin, kCellStateWidth, kCellStateHeight));
    auto tool = toolView.lock();
    if (!tool) return;
    tool->setFrame(CGRectMake(0, H - kCellToolHeight, W, kCellToolHeight));
    if (shading_) shading_->setFrame(CGRectMake(0, 0, W, kCellToolHeight / 2));
    const CGFloat right = W - kCellMargin;
    peopleLabel->setFrame(CGRectMake(right - kCellCountWidth, 0, kCellCountWidth, kCellToolHeight));
    // The count takes only the width its text needs, up to 60, so that the icon sits right beside
    // short numbers. This relies on refershCell having set the text before.
    const CGFloat countWidth = std::min(kCellCountWidth, peopleLabel->sizeThatFits(CGSizeMake(kCellCountWidth, kCellToolHeight)).width);
    peopleLabel->setFrame(CGRectMake(right - countWidth, 0, countWidth, kCellToolHeight));
    if (auto join = joinImage.lock())
        join->setFrame(CGRectMake(right - countWidth - 4 - kCellIconSide, (kCellToolHeight - kCellIconSide) / 2, kCellIconSide, kCellIconSide));
    // Covers the same place as the count and its icon; refershCell hides one side or the other.
    if (auto time = timeLabel.lock()) time->setFrame(CGRectMake(right - kCellTimeWidth, 0, kCellTimeWidth, kCellToolHeight));
    // The title takes what the count (or the start time) leaves.
    const bool timeShown = timeLabel.lock() && !timeLabel.lock()->hidden();
    // At a width of 320 with a 24 point count, rightPart is 44 and the title 320 - 20 - 44 - 8 =
    // 248 wide: it ends at 258, 8 points before the icon at 266. With the time shown it is 172
    // wide and ends at 182, before the time at 190.
    const CGFloat rightPart = timeShown ? kCellTimeWidth : countWidth + 4 + kCellIconSide;
    titleLabel->setFrame(CGRectMake(kCellMargin, 0, W - 2 * kCellMargin - rightPart - 8, kCellToolHeight));
}
