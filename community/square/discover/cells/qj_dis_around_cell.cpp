/*
 * Builds two fixed rows: a box of three tappable pictures with round badges, and a single tappable
 * report row. In the first, a tap on a picture goes from its recognizer to the box's delegate,
 * which is the cell, and from there to the cell's own listener as a zero-based index. Setters run
 * the other way, from the box through each entry down to its badge. The child views are made once
 * in the init methods, and the layout methods only place them from the current bounds and the
 * screen scale.
 */
#include "community/square/discover/cells/qj_dis_around_cell.hpp"

#include <algorithm>

#include "community/posts/cells/show_look.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"

namespace {
constexpr const char* kAroundBand = "#F4F4F4";
constexpr const char* kAroundDot = "#ee0c00";
constexpr const char* kReportTitleColor = "#333333";
constexpr const char* kReportTipColor = "#999999";
constexpr const char* kReportIcon = "gc_baoliao_dis";
// These sizes are used as they stand, while layoutSubviews passes the sizes on the next line
// through scaledW or scaledH.
constexpr CGFloat kAroundCoverAlpha = 0.8, kAroundBadgeTitle = 18, kAroundDotSide = 7;
constexpr CGFloat kAroundHeader = 40, kAroundEntry = 95, kAroundMargin = 10, kAroundBadge = 60, kAroundBox = 145;
constexpr CGFloat kReportText = 150, kReportIconSide = 50, kReportGap = 20, kReportLine = 25;

// What one entry of the box is built from. tag starts at 1, and the tap handler takes 1 off to get
// the index it reports.
struct AroundEntry {
    long tag;
    const char* title;
    const char* image;
    const char* colour;
};
// The order here is the order from left to right. QJDisAroundBox::initWithFrame unpacks the array
// into exactly three names, so adding or removing a row stops that line from compiling until it is
// changed as well.
constexpr AroundEntry kAroundEntries[] = {
    {1, "活动", "gc_pic_huodong_dis", "#2595e3"},
    {2, "我秀", "gc_pic_woxiu_dis", "#ff8500"},
    {3, "直播", "gc_pic_zhibo_dis", "#ffbc00"},
};
}  // namespace

// ---- QJDisAroundViewItem

void QJDisAroundViewItem::initWithFrame(CGRect frame)
{
    QJBaseView::initWithFrame(frame);
    coverView = UIView::make<UIView>();
    // The alpha is set on the disc alone. The title and the dot are its siblings rather than its
    // children, so they stay fully opaque.
    coverView->setAlpha(kAroundCoverAlpha);
    coverView->setClipsToBounds(true);
    addSubview(coverView);
    lblTitle = UIView::make<UILabel>();
    lblTitle->textColor = UIColor::whiteColor();
    lblTitle->font = UIFont::systemFontOfSize(kAroundBadgeTitle);
    lblTitle->textAlignment = NSTextAlignmentCenter;
    addSubview(lblTitle);
    hudView = UIView::make<UIView>();
    hudView->UIView::setBackgroundColor(UIColor::colorWithHexString(kAroundDot));
    hudView->layer()->cornerRadius = kAroundDotSide / 2;
    hudView->setClipsToBounds(true);
    hudView->setHidden(true);
    addSubview(hudView);
}

// The radius is half the height, so disc and item are round only while the frame is square, as
// QJDisAroundView makes it. The dot is centred on the title's top right corner: in a 60 point
// badge the title starts at (10, 19.5) and is 40 wide, which puts the 7 point dot at (46.5, 16).
void QJDisAroundViewItem::layoutSubviews()
{
    QJBaseView::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height;
    coverView->setFrame(bounds());
    coverView->layer()->cornerRadius = H / 2;
    layer()->cornerRadius = H / 2;
    lblTitle->setFrame(CGRectMake((W - 40) / 2, (H - 21) / 2, 40, 21));
    hudView->setFrame(CGRectMake(CGRectGetMaxX(lblTitle->frame()) - kAroundDotSide / 2,
                                 lblTitle->frame().origin.y - kAroundDotSide / 2, kAroundDotSide, kAroundDotSide));
}

// The item itself stays unpainted, since a colour there would show behind the translucent disc. A
// colour that arrives before initWithFrame has made the disc is dropped.
void QJDisAroundViewItem::setBackgroundColor(std::optional<UIColor> color)
{
    if (coverView) coverView->setBackgroundColor(color);
}

void QJDisAroundViewItem::setTitle(const std::string& title) { lblTitle->setText(title); }

void QJDisAroundViewItem::setShowState(bool showState) { hudView->setHidden(!showState); }

// ---- QJDisAroundView

void QJDisAroundView::initWithFrame(CGRect frame)
{
    QJBaseView::initWithFrame(frame);
    imgView = UIView::make<UIImageView>();
    addSubview(imgView);
    item = UIView::make<QJDisAroundViewItem>();
    addSubview(item);
}

void QJDisAroundView::layoutSubviews()
{
    QJBaseView::layoutSubviews();
    const CGFloat W = bounds().size.width;
    imgView->setFrame(bounds());
    const CGFloat b = nw::posts::scaledW(kAroundBadge);
    // The width serves for both offsets because the box gives its entries square frames. A 60
    // point badge in a 95 point entry sits 17.5 points in from the left and the top.
    item->setFrame(CGRectMake((W - b) / 2, (W - b) / 2, b, b));
}

void QJDisAroundView::setTitle(const std::string& title) { item->setTitle(title); }
void QJDisAroundView::setImage(const std::string& name) { imgView->setImage(UIImage::imageNamed(name)); }
void QJDisAroundView::setBgColor(const UIColor& color) { item->setBackgroundColor(color); }
void QJDisAroundView::setShowState(bool showState) { item->setShowState(showState); }

// ---- QJDisAroundBox

void QJDisAroundBox::initWithFrame(CGRect frame)
{
    QJBaseView::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    headerView = UIView::make<QJDisCellHeader>();
    headerView->setTitle(kTitle);
    addSubview(headerView);
    const auto& [activity, show, live] = kAroundEntries;
    itemActivity = makeEntry(activity.tag, activity.title, activity.image, activity.colour);
    itemShow = makeEntry(show.tag, show.title, show.image, show.colour);
    itemLive = makeEntry(live.tag, live.title, live.image, live.colour);
}

// Makes one entry, adds it to the box and returns it for the caller to keep. It relies on sharedAs
// and shared_from_this, so the box must already be owned by a shared_ptr; that holds in
// initWithFrame but would not in a constructor.
std::shared_ptr<QJDisAroundView> QJDisAroundBox::makeEntry(long tag, const char* title, const char* image,
                                                           const char* colour)
{
    auto entry = UIView::make<QJDisAroundView>();
    entry->tag = tag;
    entry->setTitle(title);
    entry->setImage(image);
    entry->setBgColor(UIColor::colorWithHexString(colour));
    // The handler captures a weak pointer because the box owns the entry and the entry holds the
    // recognizer. A strong capture would close that circle and keep the box alive.
    std::weak_ptr<QJDisAroundBox> weak = sharedAs<QJDisAroundBox>();
    entry->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(shared_from_this(), "itemDidClick:", [weak, tag](const auto&) {
            auto self = weak.lock();
            if (!self) return;
            // Tag 3 is reported as index 2. Without a listener the tap has no effect.
            if (auto listener = self->delegate.lock()) listener->disAroundBoxItemDidClick(tag - 1);
        }));
    addSubview(entry);
    return entry;
}

void QJDisAroundBox::layoutSubviews()
{
    QJBaseView::layoutSubviews();
    const CGFloat W = bounds().size.width;
    const CGFloat h = nw::posts::scaledH(kAroundHeader);
    headerView->setFrame(CGRectMake(0, 0, W, h));
    const CGFloat s = nw::posts::scaledH(kAroundEntry), m = nw::posts::scaledW(kAroundMargin);
    // What the three squares and two margins leave is split between the two inner gaps. At 320
    // wide with 95 point entries and 10 point margins that is (320 - 285 - 20) / 2 = 7.5.
    const CGFloat g = (W - 3 * s - 2 * m) / 2;
    CGFloat x = m;
    for (const auto& entry : {itemActivity, itemShow, itemLive}) {
        entry->setFrame(CGRectMake(x, h, s, s));
        x += s + g;
    }
}

// ---- QJDisAroundCell

std::shared_ptr<QJDisAroundCell> QJDisAroundCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<QJDisAroundCell>(kIdentifier, UITableViewCellStyleSubtitle);
}

// The fixed 10 is the band below the box and is not scaled. A 568 point screen gives 145 + 10 =
// 155, and a 667 point one about 170.3 + 10 = 180.3. Keep the scaled part in step with the box
// height set in layoutSubviews.
CGFloat QJDisAroundCell::rowHeight()
{
    const CGFloat H = nw::posts::screenH();
    return H <= 480 ? 155 : kAroundBox * H / 568 + 10;
}

void QJDisAroundCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    QJBaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(UIColor::clearColor());
    box = UIView::make<QJDisAroundBox>();
    // The box reports to this cell rather than to the outer listener, so the cell's delegate can
    // be set or replaced at any time without touching the box.
    box->delegate = sharedAs<QJDisAroundBoxDelegate>();
    contentView()->addSubview(box);
    sepView = UIView::make<UIView>();
    sepView->setBackgroundColor(UIColor::colorWithHexString(kAroundBand));
    contentView()->addSubview(sepView);
}

void QJDisAroundCell::layoutSubviews()
{
    QJBaseCell::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height;
    // The box height comes from the screen scale and the band is placed from the row's bottom
    // edge, so the two meet only when the table gives the row the height from rowHeight.
    box->setFrame(CGRectMake(0, 0, W, nw::posts::scaledH(kAroundBox)));
    sepView->setFrame(CGRectMake(0, H - 10, W, 10));
}

void QJDisAroundCell::disAroundBoxItemDidClick(long index)
{
    if (auto listener = delegate.lock()) listener->disAroundCellItemDidClick(index);
}

// ---- QJDisReportCell

std::shared_ptr<QJDisReportCell> QJDisReportCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<QJDisReportCell>(kIdentifier, UITableViewCellStyleSubtitle);
}

void QJDisReportCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    QJBaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(UIColor::whiteColor());
    imgView = UIView::make<UIImageView>();
    imgView->setImage(UIImage::imageNamed(kReportIcon));
    contentView()->addSubview(imgView);
    lblTitle = UIView::make<UILabel>();
    lblTitle->setText(kTitle);
    lblTitle->textColor = UIColor::colorWithHexString(kReportTitleColor);
    lblTitle->font = nw::posts::showFont(20, 18);
    contentView()->addSubview(lblTitle);
    lblTip = UIView::make<UILabel>();
    lblTip->setText(kTip);
    lblTip->textColor = UIColor::colorWithHexString(kReportTipColor);
    lblTip->font = nw::posts::showFont(16, 14);
    contentView()->addSubview(lblTip);
    sepView = UIView::make<UIView>();
    sepView->setBackgroundColor(UIColor::colorWithHexString(kAroundBand));
    contentView()->addSubview(sepView);
    // The recognizer sits on the cell itself, so its handler must not own the cell. It is added
    // here and not when the row is filled, which keeps a reused cell from gathering a second one
    // and reporting a tap twice.
    std::weak_ptr<QJDisReportCell> weak = sharedAs<QJDisReportCell>();
    addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(shared_from_this(), "cellDidClick:", [weak](const auto&) {
            auto self = weak.lock();
            if (!self) return;
            if (auto listener = self->delegate.lock()) listener->disReportCellDidClick();
        }));
}

void QJDisReportCell::layoutSubviews()
{
    QJBaseCell::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height;
    // B is where the bottom band starts. Icon and texts are centred in the height above it, not in
    // the whole row.
    const CGFloat L = nw::posts::scaledW(kReportText), B = H - 10;
    // Icon, gap and text column are centred as one block. At 320 wide with a 150 point column the
    // icon starts at (320 - 150 - 50 - 20) / 2 = 50 and the texts at 120. In an 85 point row the
    // icon's top is at 12.5, and the two 25 point lines together match its height.
    imgView->setFrame(CGRectMake((W - L - kReportIconSide - kReportGap) / 2, (B - kReportIconSide) / 2, kReportIconSide,
                                 kReportIconSide));
    const CGFloat x = CGRectGetMaxX(imgView->frame()) + kReportGap;
    lblTitle->setFrame(CGRectMake(x, imgView->frame().origin.y, L, kReportLine));
    // A tip longer than the column runs on towards the row's end rather than being cut.
    const CGFloat tipWidth = std::min(W - x - kReportGap / 2,
                                      std::max(L, QJTool::sizeWithText(lblTip->text(), lblTip->font).width));
    // With x at 120 and a 150 point column in a 320 point row, a 100 point tip gets 150, a 170
    // point tip gets 170, and a 230 point tip is held to 190, which keeps 10 points free at the
    // right edge.
    lblTip->setFrame(CGRectMake(x, CGRectGetMaxY(lblTitle->frame()), tipWidth, kReportLine));
    sepView->setFrame(CGRectMake(0, B, W, 10));
}
