/*
 * Lays out and draws the rows of the message lists. Measuring is done once, when a model is handed
 * to its frame model or caculateFrames is called; the stored frames and height are then read by
 * the table and copied into reused cells. Likes and comments share one cell layout: their setters
 * gather texts, pictures and frames in a Look, and MessageItemCell::apply puts that on screen.
 * Frames therefore have to exist before a row is shown, and texts have to be measured in a way
 * that fits what the cells display. The tab bar at the end reports the tapped button to its
 * delegate.
 */
#include "me/messages/older_message_rows.hpp"

#include <algorithm>

#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

// Upper limit for the height of the note inside the item box. With the note starting 10 points
// down, it ends at 63.685 at the latest, inside the 80-point box.
constexpr double kNoteCut = 53.685;
constexpr CGFloat kBoxHeight = 80, kBoxPicture = 104;
constexpr const char* kItemGrey = "#5D5D5D";
constexpr const char* kGuestName = "游客";
constexpr const char* kNewsGone = "此条新闻已被删除";
constexpr const char* kPostGone = "此条我秀已被删除";

UIColor kindColour() { return UIColor::colorWithRed(0.18, 0.655, 0.959, 1); }
UIColor otherColour() { return UIColor::colorWithRed(0.243, 0.227, 0.224, 1); }
UIColor boxColour() { return UIColor::colorWithRed(0.942, 0.961, 0.961, 1); }

// Measures without a width limit, for texts that stay on one line; wrappedSize below breaks the
// text at the given width.
CGSize lineSize(const std::string& text, CGFloat font) { return nw::measureText(text, UIFont::systemFontOfSize(font)); }
CGSize wrappedSize(const std::string& text, CGFloat font, CGFloat width)
{
    return nw::measureText(text, UIFont::systemFontOfSize(font), width);
}

// The photo, name, kind and date at the top of a like or comment row.
void headFrames(nw::me::ItemFrames& f, const std::string& name, const std::string& kindSample, const std::string& date)
{
    // The frames build on one another. A name 40 wide and 17 high ends at x 105 and y 37, so the
    // kind starts at x 115 and the date at y 37.
    f.icon = CGRectMake(10, 10, 45, 45);
    const CGSize nameSize = lineSize(name, 14);
    f.author = CGRectMake(65, 20, nameSize.width, nameSize.height);
    // The width comes from a sample phrase and not from the row's own kind, so the sample must be
    // at least as long as any phrase the row can show.
    const CGSize kindSize = lineSize(kindSample, 14);
    f.kind = CGRectMake(CGRectGetMaxX(f.author) + 10, 20, kindSize.width, kindSize.height);
    // Measured at size 13 while the label draws at 12, which leaves the date a little slack.
    const CGSize dateSize = lineSize(date, 13);
    f.time = CGRectMake(65, CGRectGetMaxY(f.author), dateSize.width, dateSize.height);
}

// The item box from `top` down, its picture and its text (cut at 53.685 points), and the height.
void boxFrames(nw::me::ItemFrames& f, CGFloat top, const std::string& note)
{
    // Only the box is placed in cell coordinates. Picture and note are subviews of the box, so
    // their origins count from its corner: the note starts at x 109 within it.
    const CGFloat W = nw::screenWidth();
    f.grayBG = CGRectMake(10, top, W - 20, kBoxHeight);
    f.image = CGRectMake(0, 0, kBoxPicture, kBoxHeight);
    const CGSize noteSize = wrappedSize(note, 14, W - 20 - kBoxPicture);
    f.note = CGRectMake(kBoxPicture + 5, 10, noteSize.width, std::min<double>(noteSize.height, kNoteCut));
    // A box starting at y 100 ends at 180 and gives a row height of 190. This has to follow the
    // box frame, as nothing below the box adds to the height.
    f.cellHeight = CGRectGetMaxY(f.grayBG) + 10;
}

// Used both for measuring and for display, so the frame of a nameless member's row fits the guest
// name that is shown.
std::string shownName(const std::string& name) { return name.empty() ? kGuestName : name; }

// Labels start with a zero frame and get their place later from the row's model. A line count of 0
// means no limit in UIKit, which the wrapped texts need.
std::shared_ptr<UILabel> itemLabel(CGFloat font, const UIColor& colour, int lines = 1)
{
    auto label = UIView::make<UILabel>(CGRectZero);
    label->font = UIFont::systemFontOfSize(font);
    label->textColor = colour;
    label->numberOfLines = lines;
    return label;
}

}  // namespace

namespace nw::me {

// Cuts at the first blank. Text without a blank comes back whole, and text that begins with one
// gives an empty string.
std::string datePart(const std::string& time)
{
    const auto blank = time.find(' ');
    return blank == std::string::npos ? time : time.substr(0, blank);
}

// Builds a new view on each call, so tables do not share a footer. On a 375-point screen the
// 100-point label starts at x 137.5, which centres it.
std::shared_ptr<UIView> noMoreFooter()
{
    const CGFloat W = screenWidth();
    auto footer = UIView::make<UIView>(CGRectMake(0, 0, W, 80));
    auto line = UIView::make<UIView>(CGRectMake(0, 0, W, 1));
    line->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    footer->addSubview(line);
    auto label = UIView::make<UILabel>(CGRectMake((W - 100) / 2, 10, 100, 40));
    label->setText("没有更多了~");
    label->font = UIFont::systemFontOfSize(16);
    label->textAlignment = NSTextAlignmentCenter;
    label->textColor = UIColor::colorWithHexString("#999999");
    footer->addSubview(label);
    return footer;
}

std::shared_ptr<MessageEmptyCell> MessageEmptyCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<MessageEmptyCell>(kReuseIdentifier);
}

// Sets up what stays the same for the life of the cell; picture and words come from setPair each
// time the cell is handed out.
void MessageEmptyCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat W = screenWidth();
    picture = UIView::make<UIImageView>(CGRectMake((W - 100) / 2, 40, 100, 100));
    picture->contentMode = UIViewContentModeScaleAspectFit;
    contentView()->addSubview(picture);
    text = UIView::make<UILabel>(CGRectMake(0, 150, W, 30));
    text->textAlignment = NSTextAlignmentCenter;
    text->font = UIFont::systemFontOfSize(15);
    text->textColor = UIColor::colorWithHexString("#999999");
    contentView()->addSubview(text);
}

void MessageEmptyCell::setPair(const Json& pair)
{
    // A pair that is no object, lacks the key or holds something other than a string yields an
    // empty string. The lists rely on this before their first reply, when the pair is still an
    // empty object.
    const auto value = [&](const char* key) {
        return pair.is_object() && pair.contains(key) && pair[key].is_string() ? pair[key].get<std::string>()
                                                                               : std::string();
    };
    const std::string name = value("imageName");
    // Without a name the picture is set to null and not skipped, so that a reused cell does not
    // keep its former picture.
    picture->setImage(name.empty() ? nullptr : UIImage::imageNamed(name));
    text->setText(value("desLabStr"));
}

// Creates all the views once with zero frames, so that reuse never adds views. Placing, filling
// and hiding is left to apply.
void MessageItemCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    iconView = UIView::make<UIImageView>(CGRectZero);
    iconView->contentMode = UIViewContentModeScaleAspectFill;
    // Aspect fill can spill over the frame; clipping cuts it off and also makes the corner radius
    // set in apply take effect on the picture.
    iconView->setClipsToBounds(true);
    contentView()->addSubview(iconView);
    authorLabel = itemLabel(14, UIColor::grayColor());
    kindLab = itemLabel(14, kindColour());
    timeLabel = itemLabel(12, UIColor::grayColor());
    commentLab = itemLabel(14, UIColor::blackColor(), 0);
    otherLab = itemLabel(14, otherColour(), 0);
    for (const auto& label : {authorLabel, kindLab, timeLabel, commentLab, otherLab}) contentView()->addSubview(label);
    grayBG = UIView::make<UIView>(CGRectZero);
    grayBG->setBackgroundColor(boxColour());
    photoView = UIView::make<UIImageView>(CGRectZero);
    photoView->contentMode = UIViewContentModeScaleAspectFill;
    photoView->setClipsToBounds(true);
    // Added to the box and not to the content view, which is why boxFrames gives these views
    // origins relative to the box.
    grayBG->addSubview(photoView);
    contentLab = itemLabel(14, UIColor::blackColor(), 0);
    grayBG->addSubview(contentLab);
    deleteLab = itemLabel(14, UIColor::colorWithHexString(kItemGrey));
    deleteLab->textAlignment = NSTextAlignmentCenter;
    deleteLab->setHidden(true);
    grayBG->addSubview(deleteLab);
    contentView()->addSubview(grayBG);
}

// Cells are reused, so a part that can be hidden has its hidden state set on each call, in both
// directions. A part left out here would keep the state of the row shown before.
void MessageItemCell::apply(const Look& look)
{
    const ItemFrames& f = look.frames;
    iconView->setHidden(!look.showsAuthor);
    authorLabel->setHidden(!look.showsAuthor);
    if (look.showsAuthor) {
        iconView->setFrame(f.icon);
        // Half the width makes a circle of the square photo: 22.5 for the 45-point frame.
        iconView->layer()->cornerRadius = f.icon.size.width / 2;
        showWebPicture(iconView, look.portrait, "circle");
        authorLabel->setFrame(f.author);
        authorLabel->setText(look.name);
    }
    kindLab->setFrame(f.kind);
    kindLab->setText(look.kind);
    timeLabel->setFrame(f.time);
    timeLabel->setText(look.date);
    commentLab->setFrame(f.comment);
    commentLab->setText(look.comment);
    // A zero height marks a line the row does not have. Like rows leave the comment frame at zero,
    // and rows without other text have a zero-height frame for it.
    commentLab->setHidden(f.comment.size.height <= 0);
    otherLab->setFrame(f.other);
    otherLab->setText(look.other);
    otherLab->setHidden(f.other.size.height <= 0);
    grayBG->setFrame(f.grayBG);
    photoView->setHidden(look.gone);
    contentLab->setHidden(look.gone);
    deleteLab->setHidden(!look.gone);
    // Set both ways, so that a cell which showed a removed item takes taps again for its next row.
    userInteractionEnabled = !look.gone;
    if (look.gone) {
        // Centres a 30-point line in the box: with the 80-point box it starts at y 25.
        deleteLab->setFrame(CGRectMake(0, (f.grayBG.size.height - 30) / 2, f.grayBG.size.width, 30));
        deleteLab->setText(look.goneText);
        // Picture and note are hidden by now, so what they still hold from an earlier row does not
        // show.
        return;
    }
    photoView->setFrame(f.image);
    showWebPicture(photoView, look.image, "list_default");
    contentLab->setFrame(f.note);
    contentLab->setText(look.note);
}

// Tab 0 words the event as seen by the receiver, any other tab as seen by the sender. Kinds 2 and
// 4 read the same here although a tap on them leads to different pages. An unknown kind gives an
// empty text and not an error.
std::string commentKindText(std::int64_t kind, long tab)
{
    switch (kind) {
    case 1: return tab == 0 ? "评论了这条新闻" : "您评论了新闻";
    case 2: return tab == 0 ? "回复了你的评论" : "您回复了别人的评论";
    case 3: return tab == 0 ? "评论了这条我秀" : "您评论了的我秀";
    case 4: return tab == 0 ? "回复了你的评论" : "您回复了别人的评论";
    default: return "";
    }
}

}  // namespace nw::me

// ---- notifications

const nw::ModelSchema& RQMNNotifyModel::modelSchema()
{
    // Built on the first call and shared afterwards. The quoted names are the keys looked up in a
    // record, so they have to keep the server's spelling even if a member is renamed.
    static const nw::ModelSchema schema("RQMNNotifyModel", nullptr,
                                        {nw::property("addtime", &RQMNNotifyModel::addtime),
                                         nw::property("title", &RQMNNotifyModel::title),
                                         nw::property("message", &RQMNNotifyModel::message),
                                         nw::property("mid", &RQMNNotifyModel::mid),
                                         nw::property("fromid", &RQMNNotifyModel::fromid)});
    return schema;
}

// Must run before the model reaches a cell or the height callback. On a 375-point screen, a
// message 34 high spans y 10 to 44; a date 60 wide and 15 high then sits at x 305, y 49, and the
// row is 69 high.
void RQMNNotifyModel::caculateFrames()
{
    const CGFloat W = nw::screenWidth();
    const CGSize text = wrappedSize(message, 14, W - 10);
    desLabF = CGRectMake(10, 10, text.width, text.height);
    // Same text and font size as the cell's date label, so that the right-aligned frame fits
    // exactly what is drawn.
    const CGSize date = lineSize(nw::me::datePart(addtime), 12);
    timeLabF = CGRectMake(W - 10 - date.width, CGRectGetMaxY(desLabF) + 5, date.width, date.height);
    cellHeight = CGRectGetMaxY(timeLabF) + 5;
}

std::shared_ptr<RQMyNewsNotifyCell> RQMyNewsNotifyCell::creatNotifyCellWithTableView(UITableView& tableView)
{
    static constexpr const char* kNotifyCell = "notifyCellID";
    return tableView.dequeueOrMakeCell<RQMyNewsNotifyCell>(kNotifyCell);
}

void RQMyNewsNotifyCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    desLab = itemLabel(14, UIColor::colorWithHexString("#333333"), 0);
    contentView()->addSubview(desLab);
    // A light grey that still reads on white.
    timeLab = itemLabel(12, UIColor::colorWithHexString("#999999"));
    contentView()->addSubview(timeLab);
}

// Copies frames and does not measure, so a model without caculateFrames would show nothing.
void RQMyNewsNotifyCell::setNotifyModel(const RQMNNotifyModel& model)
{
    desLab->setFrame(model.desLabF);
    desLab->setText(model.message);
    timeLab->setFrame(model.timeLabF);
    timeLab->setText(nw::me::datePart(model.addtime));
}

std::shared_ptr<RQMessageCell> RQMessageCell::creatCellWithTableView(UITableView& tableView)
{
    static constexpr const char* kMessageCell = "RQMessageCell";
    if (auto cell = std::dynamic_pointer_cast<RQMessageCell>(tableView.dequeueReusableCellWithIdentifier(kMessageCell)))
        return cell;
    // The arrow is set on a newly made cell only; a reused one still has it.
    auto cell = UITableViewCell::withStyle<RQMessageCell>(UITableViewCellStyleDefault, kMessageCell);
    cell->accessoryType = UITableViewCellAccessoryDisclosureIndicator;
    return cell;
}

// isRed switches to the second icon set. A row outside 0 to 2 returns early and leaves the cell as
// it was, which also protects the three-element tables.
void RQMessageCell::displayCellIndexPath(const NSIndexPath& indexPath, bool isRed)
{
    static const char* titles[3] = {"赞", "评论", "通知"};
    static const char* icons[3] = {"news_zan", "news_pinglun", "news_tongzhi"};
    static const char* newIcons[3] = {"news_zan_xin", "news_pinglun_xin", "news_tongzhi_xin"};
    const long row = indexPath.row;
    if (row < 0 || row > 2) return;
    // The views are made on first display. Without this test each reuse would stack another icon
    // and title on the cell.
    if (!photoView) {
        photoView = UIView::make<UIImageView>(CGRectMake(20, 10, 40, 40));
        contentView()->addSubview(photoView);
        titleLab = itemLabel(15, UIColor::colorWithHexString(kItemGrey));
        titleLab->setFrame(CGRectMake(CGRectGetMaxX(photoView->frame()) + 10, 15, 40, 30));
        contentView()->addSubview(titleLab);
    }
    photoView->setImage(UIImage::imageNamed(isRed ? newIcons[row] : icons[row]));
    titleLab->setText(titles[row]);
}

// ---- likes

const nw::ModelSchema& MyNewsZanModel::modelSchema()
{
    static const nw::ModelSchema schema("MyNewsZanModel", nullptr,
                                        {nw::property("UserPortrait", &MyNewsZanModel::UserPortrait),
                                         nw::property("UserNolvet", &MyNewsZanModel::UserNolvet),
                                         nw::property("OtherContent", &MyNewsZanModel::OtherContent),
                                         nw::property("itemid", &MyNewsZanModel::itemid),
                                         nw::property("addtime", &MyNewsZanModel::addtime),
                                         nw::property("PraiseType", &MyNewsZanModel::PraiseType),
                                         nw::property("IsNotified", &MyNewsZanModel::IsNotified),
                                         nw::property("images", &MyNewsZanModel::images),
                                         nw::property("note", &MyNewsZanModel::note)});
    return schema;
}

// Measures at once, so a change to the model afterwards needs another call. A null model is stored
// but leaves the former frames, and the cell's setter ignores it.
void MyNewsZanFrameModel::setMnZanModel(std::shared_ptr<MyNewsZanModel> model)
{
    mnZanModel = std::move(model);
    if (!mnZanModel) return;
    const auto& m = *mnZanModel;
    // Clears all frames first. The comment frame is not set for likes and stays at zero, which
    // makes apply hide that label.
    frames = {};
    // The three phrases for likes have the same number of characters, so one sample serves for all
    // of them.
    headFrames(frames, shownName(m.UserNolvet), "赞了这条我秀", nw::me::datePart(m.addtime));
    if (m.OtherContent.empty()) {
        // The line takes no room: the box starts 5 points under the date.
        frames.other = CGRectMake(10, CGRectGetMaxY(frames.time), 0, 0);
    } else {
        const CGSize other = wrappedSize("我：" + m.OtherContent, 14, nw::screenWidth() - 20);
        frames.other = CGRectMake(10, CGRectGetMaxY(frames.time) + 5, other.width, other.height);
    }
    boxFrames(frames, CGRectGetMaxY(frames.other) + 5, m.note);
    // Repeated outside the frames because the table's height callback reads it there.
    cellHeight = frames.cellHeight;
}

std::shared_ptr<MyNewsZanCell> MyNewsZanCell::creatCellWithTableView(UITableView& tableView)
{
    static constexpr const char* kZanCell = "myNewsZanCell";
    return tableView.dequeueOrMakeCell<MyNewsZanCell>(kZanCell);
}

void MyNewsZanCell::setMnZanFrameModel(const MyNewsZanFrameModel& frameModel)
{
    if (!frameModel.mnZanModel) return;
    const auto& m = *frameModel.mnZanModel;
    Look look;
    look.frames = frameModel.frames;
    look.portrait = m.UserPortrait;
    look.name = shownName(m.UserNolvet);
    // Any type other than 1 and 2 is worded as a like on a comment.
    look.kind = m.PraiseType == 1 ? "赞了这条新闻" : m.PraiseType == 2 ? "赞了这条我秀" : "赞了这条评论";
    look.date = nw::me::datePart(m.addtime);
    look.other = m.OtherContent.empty() ? std::string() : "我：" + m.OtherContent;
    look.image = m.images;
    look.note = m.note;
    look.gone = m.gone();
    // A like on a comment counts as news here, in line with the tap, which opens the article for
    // types 1 and 3.
    look.goneText = m.PraiseType == 1 || m.PraiseType == 3 ? kNewsGone : kPostGone;
    apply(look);
}

// ---- comments

const nw::ModelSchema& RQMNCommentModel::modelSchema()
{
    static const nw::ModelSchema schema("RQMNCommentModel", nullptr,
                                        {nw::property("UserPortrait", &RQMNCommentModel::UserPortrait),
                                         nw::property("UserNolvet", &RQMNCommentModel::UserNolvet),
                                         nw::property("CommentContent", &RQMNCommentModel::CommentContent),
                                         nw::property("OtherContent", &RQMNCommentModel::OtherContent),
                                         nw::property("itemid", &RQMNCommentModel::itemid),
                                         nw::property("datetime", &RQMNCommentModel::datetime),
                                         nw::property("addtime", &RQMNCommentModel::addtime),
                                         nw::property("images", &RQMNCommentModel::images),
                                         nw::property("note", &RQMNCommentModel::note),
                                         nw::property("CommentType", &RQMNCommentModel::CommentType),
                                         nw::property("IsNotified", &RQMNCommentModel::IsNotified)});
    return schema;
}

void RQMNCommentFramModel::setMnCommentModel(std::shared_ptr<RQMNCommentModel> model)
{
    mnCommentModel = std::move(model);
    if (!mnCommentModel) return;
    const auto& m = *mnCommentModel;
    const CGFloat width = nw::screenWidth() - 20;
    frames = {};
    // This sample is longer than any phrase from commentKindText, so the frame has room for all
    // kinds in both tabs.
    headFrames(frames, shownName(m.UserNolvet), "您回复了别人新闻的评论", nw::me::datePart(m.addtime));
    // The prefix is measured but not shown, so the frame can be somewhat larger than the text
    // needs. It also gives an empty comment some height, so the line keeps its room and is not
    // hidden.
    const CGSize comment = wrappedSize("我：我：" + m.CommentContent, 14, width);
    // Starts at a fixed 60, just under the photo that ends at 55, however high the name and date
    // are.
    frames.comment = CGRectMake(10, 60, comment.width, comment.height);
    // Empty text takes no height, but the gaps of 5 points above and below remain. With a comment
    // 17 high, ending at 77, the box starts at 87 and the row is 177 high.
    const CGSize other = m.OtherContent.empty() ? CGSizeZero : wrappedSize("我：我：我：" + m.OtherContent, 14, width);
    frames.other = CGRectMake(10, CGRectGetMaxY(frames.comment) + 5, other.width, other.height);
    boxFrames(frames, CGRectGetMaxY(frames.other) + 5, m.note);
    cellHeight = frames.cellHeight;
}

namespace {

// The model must not be null; both callers test that first. The frames are copied into the Look,
// so a caller can move them without touching the stored model.
nw::me::MessageItemCell::Look commentLook(const RQMNCommentFramModel& frameModel, long tab)
{
    const auto& m = *frameModel.mnCommentModel;
    nw::me::MessageItemCell::Look look;
    look.frames = frameModel.frames;
    look.portrait = m.UserPortrait;
    look.name = shownName(m.UserNolvet);
    look.kind = nw::me::commentKindText(m.CommentType, tab);
    look.date = nw::me::datePart(m.addtime);
    look.comment = m.CommentContent;
    // Shown as received, without the prefix that the likes row puts before the same field.
    look.other = m.OtherContent;
    look.image = m.images;
    look.note = m.note;
    look.gone = m.gone();
    look.goneText = nw::me::commentOnArticle(m.CommentType) ? kNewsGone : kPostGone;
    return look;
}

}  // namespace

std::shared_ptr<RQMyNewsCommentCell> RQMyNewsCommentCell::creatCellWithTableView(UITableView& tableView)
{
    // Received and sent cells have identifiers of their own, so that a table serving both tabs
    // does not hand back a cell of the other class.
    static constexpr const char* kReceived = "RQMyNewsCommentCell";
    return tableView.dequeueOrMakeCell<RQMyNewsCommentCell>(kReceived);
}

void RQMyNewsCommentCell::setCommentFramModel(const RQMNCommentFramModel& frameModel)
{
    if (frameModel.mnCommentModel) apply(commentLook(frameModel, 0));
}

std::shared_ptr<RQSendCommentCell> RQSendCommentCell::creatCellWithTableView(UITableView& tableView)
{
    static constexpr const char* kSent = "RQSendCommentCell";
    return tableView.dequeueOrMakeCell<RQSendCommentCell>(kSent);
}

// Draws from the frames measured for the received layout and shifts only the head, so row height,
// comment and box stay where they are.
void RQSendCommentCell::setCommentFramModel(const RQMNCommentFramModel& frameModel)
{
    if (!frameModel.mnCommentModel) return;
    auto look = commentLook(frameModel, 1);
    // No photo or name: the kind starts at the left, the date sits at the right on its line.
    look.showsAuthor = false;
    look.frames.kind.origin.x = 10;
    // Keeps the date 10 points from the right edge: 70 wide on a 375-point screen, it starts at x
    // 295.
    look.frames.time.origin.x = nw::screenWidth() - 10 - look.frames.time.size.width;
    look.frames.time.origin.y = look.frames.kind.origin.y;
    apply(look);
}

// ---- RQCommentToolBar

void RQCommentToolBar::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::colorWithHexString("#DDDDDD"));
    // Go by title and tag, not by member name: sendBtn is the tab for received comments with tag
    // 0, receiveBtn the one for sent comments with tag 1. The tags are the list indexes of the
    // comment screen.
    sendBtn = creatButtonWithTitle("我收到的", 0);
    receiveBtn = creatButtonWithTitle("我发出的", 1);
    // Leaves one point between the buttons and one below them where the grey background shows as
    // lines. A bar of 375 by 40 gets buttons 187 wide and 39 high, the second starting at x 188.
    const CGFloat width = (frame.size.width - 1) / 2, height = frame.size.height - 1;
    sendBtn->setFrame(CGRectMake(0, 0, width, height));
    receiveBtn->setFrame(CGRectMake(frame.size.width - width, 0, width, height));
}

std::shared_ptr<UIButton> RQCommentToolBar::creatButtonWithTitle(const std::string& title, long tag)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setBackgroundColor(UIColor::whiteColor());
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::colorWithHexString("#333333"), UIControlStateNormal);
    button->setTitleColor(UIColor::redColor(), UIControlStateSelected);
    button->tag = tag;
    // The bar holds the button and the button holds the action, so both are captured weakly to
    // avoid a cycle. The bar must already be owned by a shared_ptr when its buttons are made.
    std::weak_ptr<RQCommentToolBar> weak = std::static_pointer_cast<RQCommentToolBar>(shared_from_this());
    std::weak_ptr<UIButton> weakButton = button;
    button->addTarget(
        nullptr, "subButtonClick:",
        [weak, weakButton](const auto&) {
            auto bar = weak.lock();
            auto tapped = weakButton.lock();
            if (bar && tapped) bar->subButtonClick(tapped);
        },
        UIControlEventTouchUpInside);
    addSubview(button);
    return button;
}

// Setting the delegate also selects the first tab and reports it at once, so the delegate has to
// be ready for the call before this returns.
void RQCommentToolBar::setDelegate(const std::shared_ptr<RQCommentToolBarDelegate>& delegate)
{
    delegate_ = delegate;
    subButtonClick(sendBtn);
}

void RQCommentToolBar::subButtonClick(const std::shared_ptr<UIButton>& button)
{
    // The old button is cleared before the new one is set, so a second tap on the same button
    // leaves it selected.
    if (lastSelectedBtn) lastSelectedBtn->setSelected(false);
    button->setSelected(true);
    lastSelectedBtn = button;
    // Repeated taps are reported as well; what they mean is up to the delegate. It is held weakly,
    // and when it is gone only the selection changes.
    if (auto delegate = delegate_.lock()) delegate->RQCommentToolBar_andClickSubButton(*this, *button);
}
