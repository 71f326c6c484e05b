/*
 * Builds, fills and lays out four kinds of table rows. In each, setModel stores the record, writes
 * texts, images and colours, and asks for a layout pass; layoutSubviews then computes the frames
 * from the cell's current height and the texts in the labels. Nothing here reports a row height,
 * so the frames follow whatever height the table gives the cell. The three picture rows share the
 * helpers at the top and add their views to the cell itself, while the top-notice row adds its
 * views to contentView.
 */
#include "news/home/cells/picture_rows.hpp"

#include <algorithm>

#include "foundation/categories/date_categories.hpp"
#include "platform/graphics/image.hpp"
#include "news/home/cells/row_look.hpp"
#include "ui-kit/controls/small_controls.hpp"

namespace {

// Points left free under the picture in the live and album rows, where the cell's white background
// shows as a gap before the next row.
constexpr CGFloat kSpecialBottomStrip = 2;
// Upper limit for a title's height in the live and album rows, not scaled with the screen.
constexpr CGFloat kSpecialTitleMax = 50;
// Compared with the record's stateinfo as exact text; a state that differs in any character is
// handled as neither running nor announced.
constexpr const char* kLiveRunning = "正在直播";
constexpr const char* kLiveAnnounced = "直播预告";
constexpr const char* kLiveRed = "#ee0c00";
constexpr const char* kLiveOrange = "#ff8500";
constexpr const char* kLiveGrey = "#cccccc";
constexpr const char* kPlainMark = "普通";
constexpr const char* kTopNewsTitle = "#202020";
constexpr const char* kTopNewsLine = "#f4f4f4";

// Cell has to offer a static kIdentifier. Each class has its own, so a reused cell comes back as
// the class that asked for it.
template <class Cell>
std::shared_ptr<Cell> specialDequeue(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<Cell>(Cell::kIdentifier, UITableViewCellStyleSubtitle);
}

std::shared_ptr<UIImageView> specialPicture()
{
    auto picture = UIView::make<UIImageView>();
    picture->contentMode = UIViewContentModeScaleAspectFill;
    // Aspect fill scales a picture until it covers the view, so parts of it can reach past the
    // frame; without clipping they would be drawn over the neighbouring views.
    picture->setClipsToBounds(true);
    return picture;
}

void specialBase(UITableViewCell& cell)
{
    cell.selectionStyle = UITableViewCellSelectionStyleNone;
    cell.setBackgroundColor(UIColor::whiteColor());
}

// Reads text, font and line limit from the label, so these have to be set before the layout pass.
// Two lines measuring 43 stay 43, and 58 becomes 50.
CGFloat specialTitleHeight(const UILabel& label, CGFloat width)
{
    return std::min(nw::measureText(label.text(), label.font, width, label.numberOfLines).height, kSpecialTitleMax);
}

}  // namespace

// ---- DOVuzaLiveCell

std::shared_ptr<DOVuzaLiveCell> DOVuzaLiveCell::cellWithTableView(UITableView& tableView)
{
    return specialDequeue<DOVuzaLiveCell>(tableView);
}

void DOVuzaLiveCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    QJBaseCell::initWithStyle(style, reuseIdentifier);
    specialBase(*this);
    imgView = specialPicture();
    cover = UIView::make<QJGradientView>();
    cover->setHasGradient(true);
    cover->setAlpha(0.8);
    // The gradient and the count button take no touches, so a tap on them reaches the row.
    cover->userInteractionEnabled = false;
    lblTitle = nw::news::rowLabel(UIFont::systemFontOfSize(18), UIColor::whiteColor());
    lblTitle->numberOfLines = 2;
    imgLiveTag = UIView::make<UIImageView>();
    lblMark = nw::news::rowLabel(UIFont::systemFontOfSize(12), UIColor::colorWithHexString(kLiveGrey));
    lblMark->textAlignment = NSTextAlignmentCenter;
    lblMark->layer()->borderWidth = 1;
    lblMark->layer()->cornerRadius = 3;
    lblMark->setClipsToBounds(true);
    lblTip = nw::news::rowLabel(UIFont::systemFontOfSize(12), UIColor::colorWithHexString(kLiveOrange));
    btnNumber = UIView::make<UIButton>();
    btnNumber->setImage(UIImage::imageNamed("icon_canyu_new"), UIControlStateNormal);
    btnNumber->setTitleColor(UIColor::colorWithHexString(kLiveGrey), UIControlStateNormal);
    btnNumber->titleLabel()->font = UIFont::systemFontOfSize(12);
    // Moves the title 10 points away from the icon; the button width in layoutSubviews allows for
    // this inset.
    btnNumber->titleEdgeInsets = UIEdgeInsets{2, 10, 0, 0};
    btnNumber->userInteractionEnabled = false;
    // The order is the drawing order: the gradient darkens the picture, and the white title and
    // the marks stay above the gradient.
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{imgView, cover, lblTitle, imgLiveTag, lblMark,
                                                                            lblTip, btnNumber})
        addSubview(view);
}

std::string DOVuzaLiveCell::timeFormatWithString(const std::string& text, const std::string& format)
{
    // Parses the full date text, then writes it in the requested format: a time of 19:30:00 with
    // "HH:mm" gives "19:30". A text that does not parse gives an empty string, so an announcement
    // tip then consists of dayinfo alone.
    auto date = NSDate_Extension::dateWithString(text, NSDate_Extension::ymdHmsFormat());
    return date ? NSDate_Extension::stringWithDate(*date, format) : std::string();
}

void DOVuzaLiveCell::setModel(const std::shared_ptr<DOVuzaLive>& model)
{
    model_ = model;
    if (!model_) return;
    nw::news::showPicture(imgView, model_->liveimage);
    lblTitle->setText(model_->LiveName);
    lblMark->setText(model_->stateinfo);
    imgLiveTag->setImage(UIImage::imageNamed(model_->Liveclass != 0 ? "icon_video_new" : "icon_pic_new"));
    btnNumber->setTitle(std::to_string(model_->LiveOnlinePeople), UIControlStateNormal);
    // Grey stays for a state that is neither running nor announced. The chosen colour is applied
    // to both text and border below.
    std::string colour = kLiveGrey;
    if (model_->stateinfo == kLiveRunning) {
        colour = kLiveRed;
        // The tip and the count button share one place in the row, so each branch sets both hidden
        // flags. The tip's old text may remain here, since the announced branch writes it anew
        // before showing it.
        lblTip->setHidden(true);
        btnNumber->setHidden(false);
    } else if (model_->stateinfo == kLiveAnnounced) {
        colour = kLiveOrange;
        lblTip->setText(model_->dayinfo + timeFormatWithString(model_->LiveStartTime, "HH:mm"));
        lblTip->setHidden(false);
        btnNumber->setHidden(true);
    } else {
        lblTip->setText("");
        lblTip->setHidden(true);
        btnNumber->setHidden(false);
    }
    lblMark->textColor = UIColor::colorWithHexString(colour);
    lblMark->layer()->borderColor = UIColor::colorWithHexString(colour);
    // A reused cell may keep its size, so the layout has to be requested: the title's height and
    // the button's width depend on the new texts.
    setNeedsLayout();
}

void DOVuzaLiveCell::layoutSubviews()
{
    QJBaseCell::layoutSubviews();
    // Everything is placed upward from H, the bottom edge of the picture. In a row 160 high H is
    // 158 and the gradient covers 78 to 158.
    const CGFloat W = bounds().size.width, H = bounds().size.height - kSpecialBottomStrip;
    imgView->setFrame(CGRectMake(0, 0, W, H));
    cover->setFrame(CGRectMake(0, H - 80, W, 80));
    const CGFloat t = specialTitleHeight(*lblTitle, W - 20);
    // The title grows upward from a fixed bottom edge at H - 42, which is 10 points above the tag
    // icon. With H at 158 and a title 43 high it runs from 73 to 116.
    lblTitle->setFrame(CGRectMake(10, H - t - 42, W - 20, t));
    imgLiveTag->setFrame(CGRectMake(10, H - 32, 22, 22));
    // The 16-point mark and the 22-point icon have the same centre line, H - 21.
    lblMark->setFrame(CGRectMake(42, H - 29, 52, 16));
    // Fixed at 150 on screens up to 480 high, otherwise in proportion to the screen width: 375
    // gives about 175.8.
    const CGFloat tipWidth = nw::news::screenHeight() <= 480 ? 150 : 150 * nw::news::screenWidth() / 320;
    lblTip->setFrame(CGRectMake(104, H - 29, tipWidth, 16));
    const CGFloat n = nw::measureText(btnNumber->titleLabel()->text(), btnNumber->titleLabel()->font).width;
    // The 26 extra points hold the icon and the 10-point title inset, so a count 20 wide gives a
    // button 46 wide.
    btnNumber->setFrame(CGRectMake(104, H - 29, n + 26, 16));
}

// ---- DOVuzaVideoCell

std::shared_ptr<DOVuzaVideoCell> DOVuzaVideoCell::cellWithTableView(UITableView& tableView)
{
    return specialDequeue<DOVuzaVideoCell>(tableView);
}

void DOVuzaVideoCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    QJBaseCell::initWithStyle(style, reuseIdentifier);
    specialBase(*this);
    bgView = UIView::make<UIView>();
    bgView->setBackgroundColor(UIColor::whiteColor());
    bgView->layer()->borderWidth = 1;
    bgView->layer()->borderColor = UIColor::colorWithHexString("#d8d8d8");
    bgView->setClipsToBounds(true);
    imgView = specialPicture();
    playView = UIView::make<UIImageView>();
    lblTitle = nw::news::rowLabel(nw::news::rowFont(18, 16), UIColor::colorWithHexString("#333333"));
    timePack = UIView::make<UIView>();
    timePack->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
    // Half of the 26-point height set in layoutSubviews, which makes both ends of the badge round.
    // The two values have to change together.
    timePack->layer()->cornerRadius = 13;
    timePack->setClipsToBounds(true);
    lblTime = nw::news::rowLabel(nw::news::rowFont(15, 13), UIColor::whiteColor());
    lblTime->layer()->cornerRadius = 5;
    lblTime->setClipsToBounds(true);
    imgViewLook = UIView::make<UIImageView>();
    lblLook = nw::news::rowLabel(nw::news::rowFont(14, 12), UIColor::colorWithHexString("#999999"));
    // The badge timePack is a sibling of lblTime, not its parent, so it has to be added first to
    // lie behind the text, and both are placed in the cell's coordinates.
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{bgView, imgView, playView, lblTitle, timePack,
                                                                            lblTime, imgViewLook, lblLook})
        addSubview(view);
}

void DOVuzaVideoCell::setModel(const std::shared_ptr<DOVuzaVideo>& model)
{
    model_ = model;
    if (!model_) return;
    nw::news::showPicture(imgView, model_->thumbnail);
    playView->setImage(UIImage::imageNamed("bofang_new"));
    lblTitle->setText(model_->title);
    // A record without a duration hides the text and its dark badge together; otherwise an empty
    // badge 15 points wide would be left on the picture.
    const bool timed = !model_->lenght.empty();
    lblTime->setText(model_->lenght);
    lblTime->setHidden(!timed);
    timePack->setHidden(!timed);
    imgViewLook->setImage(UIImage::imageNamed("liulan_new"));
    lblLook->setText(std::to_string(model_->clickNum));
    setNeedsLayout();
}

void DOVuzaVideoCell::layoutSubviews()
{
    QJBaseCell::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height;
    // Leaves 46 points of the card for the title line, plus the 5 points below the card. In a row
    // 160 high the picture ends at 109 and the card at 155.
    const CGFloat P = H - 51;
    bgView->setFrame(CGRectMake(12, 0, W - 24, H - 5));
    imgView->setFrame(CGRectMake(12, 0, W - 24, P));
    playView->setFrame(CGRectMake((W - 46) / 2, P / 2 - 16, 46, 46));
    const CGFloat v = nw::measureText(lblLook->text(), lblLook->font).width;
    // The title ends exactly where the view icon starts, at W - v - 34, so a longer count shortens
    // the title. The icon and the count follow without a gap, up to W - 18.
    lblTitle->setFrame(CGRectMake(18, P, W - 52 - v, 46));
    const CGFloat d = nw::measureText(lblTime->text(), lblTime->font).width;
    const CGFloat x = W - 30 - d, y = P - 28;
    lblTime->setFrame(CGRectMake(x, y, d, 16));
    // The badge reaches 7.5 points past the text on each side and 5 above and below. At W 320 and
    // a text 40 wide, the text spans 250 to 290 and the badge 242.5 to 297.5, ending 7 points
    // above the picture's bottom edge.
    timePack->setFrame(CGRectMake(x - 7.5, y - 5, d + 15, 26));
    imgViewLook->setFrame(CGRectMake(W - v - 34, P + 15, 16, 16));
    lblLook->setFrame(CGRectMake(W - v - 18, P + 15, v, 16));
}

// ---- DOVuzaVisualCell

std::shared_ptr<DOVuzaVisualCell> DOVuzaVisualCell::cellWithTableView(UITableView& tableView)
{
    return specialDequeue<DOVuzaVisualCell>(tableView);
}

void DOVuzaVisualCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    QJBaseCell::initWithStyle(style, reuseIdentifier);
    specialBase(*this);
    imgView = specialPicture();
    cover = UIView::make<UIView>();
    cover->setBackgroundColor(UIColor::blackColor());
    cover->setAlpha(0.5);
    lblTitle = nw::news::rowLabel(nw::news::rowFont(20, 18), UIColor::whiteColor());
    lblTitle->numberOfLines = 2;
    lblMark = nw::news::rowLabel(nw::news::rowFont(15, 13), UIColor::whiteColor());
    // The half-transparent cover lies between the picture and the white texts, so they stay
    // readable on a bright picture.
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{imgView, cover, lblTitle, lblMark})
        addSubview(view);
}

void DOVuzaVisualCell::setModel(const std::shared_ptr<DOVuzaVisual>& model)
{
    model_ = model;
    if (!model_) return;
    nw::news::showPicture(imgView, model_->CoverImageUrl);
    lblTitle->setText(model_->albumTitle);
    // A creation time that cannot be converted leaves the date line blank.
    lblMark->setText(NSString_QJExt::timeOfTextWithFromatter(model_->CreateTime, "yyyy/MM/dd HH:mm").value_or(""));
    setNeedsLayout();
}

void DOVuzaVisualCell::layoutSubviews()
{
    QJBaseCell::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height - kSpecialBottomStrip;
    imgView->setFrame(CGRectMake(0, 0, W, H));
    cover->setFrame(CGRectMake(0, 0, W, H));
    const CGFloat t = specialTitleHeight(*lblTitle, W - 46);
    // The title alone is centred and the date hangs directly below it. With H at 158 and a title
    // 40 high, the title spans 59 to 99 and the date 99 to 119.
    lblTitle->setFrame(CGRectMake(23, (H - t) / 2, W - 46, t));
    lblMark->setFrame(CGRectMake(23, CGRectGetMaxY(lblTitle->frame()), W - 46, 20));
}

// ---- QJTopNewsCell

std::shared_ptr<QJTopNewsCell> QJTopNewsCell::cellWithTableView(UITableView& tableView)
{
    return specialDequeue<QJTopNewsCell>(tableView);
}

void QJTopNewsCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    QJBaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    lblMark = nw::news::rowLabel(nw::news::rowFont(14, 12), UIColor::whiteColor());
    lblMark->textAlignment = NSTextAlignmentCenter;
    lblMark->layer()->cornerRadius = 4;
    lblMark->setClipsToBounds(true);
    lblTitle = nw::news::rowLabel(nw::news::rowFont(17, 15), UIColor::colorWithHexString(kTopNewsTitle));
    lineView = UIView::make<UIView>();
    lineView->setBackgroundColor(UIColor::colorWithHexString(kTopNewsLine));
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{lblMark, lblTitle, lineView})
        contentView()->addSubview(view);
}

void QJTopNewsCell::setModel(const std::shared_ptr<DOVuzaPicture>& model)
{
    model_ = model;
    if (!model_) return;
    // This record holds its type as text, while getMarkStr and getMarkImgBgColor are called with a
    // number.
    const auto type = static_cast<long>(nw::news::intOfText(model_->articletype));
    const auto mark = getMarkStr(type);
    // An ordinary item gets no text and no background, so the rounded box disappears. The empty
    // text also tells layoutSubviews to start the title at the left margin.
    if (mark == kPlainMark) {
        lblMark->setText("");
        lblMark->setBackgroundColor(UIColor::clearColor());
    } else {
        lblMark->setText(mark);
        // A type for which no colour is returned gets a clear background.
        lblMark->setBackgroundColor(getMarkImgBgColor(type).value_or(UIColor::clearColor()));
    }
    lblTitle->setText(model_->title);
    setNeedsLayout();
}

void QJTopNewsCell::layoutSubviews()
{
    QJBaseCell::layoutSubviews();
    // Widths come from the screen and the height from the cell. In a row 40 high, H / 4 puts the
    // 20-point labels at 10 to 30, the vertical middle.
    const CGFloat S = nw::news::screenWidth(), H = bounds().size.height;
    lblMark->setFrame(CGRectMake(10, H / 4, 35, 20));
    // With a mark the title starts at 10 + 35 + 10 = 55 and, at width 320, is 255 wide; without
    // one it starts at 10 and is 300 wide.
    const CGFloat x = lblMark->text().empty() ? 10 : CGRectGetMaxX(lblMark->frame()) + 10;
    lblTitle->setFrame(CGRectMake(x, H / 4, S - x - 10, 20));
    lineView->setFrame(CGRectMake(0, H - 1, S, 1));
}
