/*
 * Builds and fills the table rows and the column strip of the gold mall home. The cells lay out
 * their subviews once in initWithStyle; a separate call (refershCell, setAdReceiveDic, dataArray)
 * then puts the data in and may run again on a reused cell, so what varies is set there. Taps
 * travel the other way: the button, the columns and the tiles call a function member assigned by
 * the owner, while the banner posts a notification. Row heights are computed without a cell, so
 * the table can ask for them first and the layout uses the same numbers.
 */
#include "gold/mall/gold_mall_rows.hpp"

#include <algorithm>

#include "gold/mall/gold_balance.hpp"
#include "gold/mall/gold_look.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr const char* kRowLine = "#EEEEEE";
constexpr const char* kRowGold = "#F5931B";
constexpr const char* kColumnRed = "#E60006";
// The banner's height on a screen 320 points wide; rowHeight stretches it with the width on
// screens taller than 480 points.
constexpr CGFloat kTileHigh = 160;

CGFloat rowsScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

std::shared_ptr<UIView> rowLine(CGRect frame)
{
    auto line = UIView::make<UIView>(frame);
    line->setBackgroundColor(UIColor::colorWithHexString(kRowLine));
    return line;
}

// The result is a circle when the frame is square: 60 by 60 gives a radius of 30. Clipping is
// needed as well, since the radius alone does not cut the picture's corners.
std::shared_ptr<UIImageView> roundPicture(CGRect frame)
{
    auto view = UIView::make<UIImageView>(frame);
    view->setClipsToBounds(true);
    view->layer()->cornerRadius = frame.size.height / 2;
    return view;
}

}  // namespace

// ---- GoldMallCell

void GoldMallCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    photoImgView = roundPicture(CGRectMake(10, 10, 60, 60));
    contentView()->addSubview(photoImgView);
    mainImageView = UIView::make<UIImageView>(CGRectMake(50, 50, 23, 23));
    mainImageView->contentMode = UIViewContentModeScaleAspectFit;
    contentView()->addSubview(mainImageView);
    // The name grows with the width on screens taller than 480 points: a width of 375 gives 14 *
    // 375 / 320, about 16.4.
    const CGFloat nameSize = screen.height > 480 ? 14 * screen.width / 320 : 14;
    nameLab = nw::gold::goldLabel(CGRectMake(75, 20, 200, 20), nameSize, "#333333");
    contentView()->addSubview(nameLab);
    money = UIView::make<UIImageView>(CGRectMake(75, 45, 23, 23));
    money->setImage(UIImage::imageNamed("wo_icon04"));
    contentView()->addSubview(money);
    moneyLab = nw::gold::goldLabel(CGRectMake(100, 47, 200, 15), 14, kRowGold);
    contentView()->addSubview(moneyLab);
    // Starts at x 0 because its place depends on the width of the gold text; refershCell moves it
    // and its label.
    mainMoneyImageView = roundPicture(CGRectMake(0, 47, 15, 15));
    contentView()->addSubview(mainMoneyImageView);
    mainMoneyLabel = nw::gold::goldLabel(CGRectMake(0, 47, 200, 15), 14, kRowGold);
    contentView()->addSubview(mainMoneyLabel);
    clickedBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    clickedBtn->setFrame(CGRectMake(screen.width - 82, 10, 62, 24));
    clickedBtn->setImage(UIImage::imageNamed("qiandao"), UIControlStateNormal);
    // The cell owns the button and the button keeps this handler, so a strong pointer here would
    // hold the cell alive for good. myBlock is looked up at the tap, so the owner may replace it
    // at any time.
    std::weak_ptr<GoldMallCell> weak = sharedAs<GoldMallCell>();
    clickedBtn->addTarget(
        nullptr, "btnClick",
        [weak](const std::shared_ptr<UIControl>&) {
            auto me = weak.lock();
            if (me && me->myBlock) me->myBlock(me->clickedBtn);
        },
        UIControlEventTouchUpInside);
    contentView()->addSubview(clickedBtn);
    contentView()->addSubview(rowLine(CGRectMake(0, kHeight - 1, screen.width, 1)));
}

// Fills the member's own part of the row and places the family gold, whose text, picture and
// visibility are left to the caller.
void GoldMallCell::refershCell(const TQUser& user)
{
    moneyLab->setText(user.priceNum + "金币");
    nw::showWebPicture(photoImgView, user.portrait, "user_photo");
    nameLab->setText(user.Nolvet);
    // The family gold follows the end of the own gold's text.
    const CGFloat textEnd =
        moneyLab->frame().origin.x + nw::measureText(moneyLab->text(), UIFont::systemFontOfSize(14)).width;
    // The gold text has to be set before it is measured, and the measuring font must match the
    // size 14 given to moneyLab. A text 70 points wide ends at 100 + 70 = 170, so the icon goes to
    // 190 and its label to 210, both at y 45 + 2 = 47.
    mainMoneyImageView->setFrame(CGRectMake(textEnd + 20, money->frame().origin.y + 2, 15, 15));
    mainMoneyLabel->setFrame(CGRectMake(textEnd + 40, money->frame().origin.y + 2, 200, 15));
    // Picture and enabled state are set both ways, because a reused cell may still be greyed from
    // an earlier fill.
    const bool signedToday = nw::integerValue(user.isSigned) == 1;
    clickedBtn->setImage(UIImage::imageNamed(signedToday ? "qiandao_h" : "qiandao"), UIControlStateNormal);
    clickedBtn->setEnabled(!signedToday);
}

// ---- ScrollImageTableViewCell

std::shared_ptr<ScrollImageTableViewCell> ScrollImageTableViewCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<ScrollImageTableViewCell>(kIdentifier, UITableViewCellStyleSubtitle);
}

CGFloat ScrollImageTableViewCell::rowHeight()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // A screen of 390 by 844 points gives 160 * 390 / 320 = 195.
    return screen.height <= 480 ? kTileHigh : kTileHigh * screen.width / 320;
}

void ScrollImageTableViewCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat W = rowsScreenWidth(), H = rowHeight();
    carousel = nw::PictureCarousel::make(CGRectMake(0, 0, W, H), "banner_default", "point_yes", "point_no");
    contentView()->addSubview(carousel);
    titleLabel = UIView::make<UILabel>(CGRectMake(0, H - 25, W, 25));
    titleLabel->setBackgroundColor(UIColor::colorWithWhite(0.3, 0.7));
    titleLabel->textColor = UIColor::whiteColor();
    titleLabel->font = UIFont::systemFontOfSize(14);
    // A label that took touches would keep taps on the caption strip from reaching the carousel
    // beneath it.
    titleLabel->userInteractionEnabled = false;
    contentView()->addSubview(titleLabel);
    std::weak_ptr<ScrollImageTableViewCell> weak = sharedAs<ScrollImageTableViewCell>();
    carousel->onPageChanged = nw::weakForward(weak, &ScrollImageTableViewCell::showCaption);
    // The page number serves as the record index, which holds because setAdReceiveDic hands over
    // one address per record in the same order. Before the first reply adReceiveDic is an empty
    // object, so a tap ends here without a post.
    carousel->onTap = [weak](long index) {
        auto me = weak.lock();
        if (!me) return;
        const Json* records = nw::objectForKey(me->adReceiveDic, "data");
        const Json* record = records ? nw::objectAtIndex(*records, static_cast<std::size_t>(index)) : nullptr;
        if (!record) return;
        NSNotificationCenter::defaultCenter().postNotificationName(
            kClickNotification, nullptr,
            Json{{"clickLink", nw::gold::recordText(*record, "url")},
                 {"isshowhead", nw::gold::recordText(*record, "isshowhead")}});
    };
}

void ScrollImageTableViewCell::setAdReceiveDic(const Json& reply)
{
    const Json* records = nw::objectForKey(reply, "data");
    // Leaving before anything is stored keeps the earlier records, pictures and caption in step
    // with each other.
    if (!records || !records->is_array() || records->empty()) return;
    // Stored before the carousel is filled, because showCaption reads the caption from
    // adReceiveDic.
    adReceiveDic = reply;
    std::vector<std::string> urls;
    for (const Json& record : *records) urls.push_back(nw::gold::recordText(record, "imgurl"));
    carousel->setImageURLs(std::move(urls));
    showCaption(0);
}

void ScrollImageTableViewCell::showCaption(long index)
{
    const Json* records = nw::objectForKey(adReceiveDic, "data");
    const Json* record = records ? nw::objectAtIndex(*records, static_cast<std::size_t>(index)) : nullptr;
    // The two spaces act as a left margin. Without a record the caption is emptied, so no text of
    // another page stays behind.
    titleLabel->setText(record ? "  " + nw::gold::recordText(*record, "pname") : std::string());
}

// ---- TitleColumnView

void TitleColumnView::setColumnArray(const std::vector<std::string>& columns)
{
    // Once the strip has buttons, later calls are ignored; they would otherwise stack a second set
    // over the first.
    if (!buttons_.empty()) return;
    setBackgroundColor(UIColor::whiteColor());
    const CGFloat W = bounds().size.width, h = bounds().size.height;
    // The max keeps the divisor from being zero for an empty list. Two columns on a strip of 320
    // points get 160 each, and their underlines, half as wide, run from 40 to 120 and from 200 to
    // 280.
    const CGFloat width = W / static_cast<CGFloat>(std::max<std::size_t>(columns.size(), 1));
    std::weak_ptr<TitleColumnView> weak = sharedAs<TitleColumnView>();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(width * static_cast<CGFloat>(i), 0, width, h - 5));
        button->setTitle(columns[i], UIControlStateNormal);
        button->titleLabel()->font = UIFont::systemFontOfSize(16);
        button->tag = 100 + static_cast<long>(i);
        const long index = static_cast<long>(i);
        button->addTarget(
            nullptr, "columnTapped",
            [weak, index](const std::shared_ptr<UIControl>&) {
                auto me = weak.lock();
                // A tap on the marked column is dropped. The mark moves before the report, so
                // selected() already gives the new column inside TitleSelected.
                if (!me || me->selected_ == index) return;
                me->mark(index);
                if (me->TitleSelected) me->TitleSelected(index);
            },
            UIControlEventTouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
        auto line =
            UIView::make<UIView>(CGRectMake(width * static_cast<CGFloat>(i) + width / 4, h - 4.5, width / 2, 3));
        line->tag = 200 + static_cast<long>(i);
        addSubview(line);
        lines_.push_back(line);
    }
    addSubview(rowLine(CGRectMake(0, h - 0.5, W, 0.5)));
    // mark(0) then selects the first column without a report. With no columns it returns early and
    // selected() stays at -1.
    selected_ = -1;
    mark(0);
}

// Meant for a change that began elsewhere, such as a swipe of the pager: the owner is not called
// back for a move it already knows of.
void TitleColumnView::selectTitle(long index)
{
    if (index != selected_) mark(index);
}

void TitleColumnView::mark(long index)
{
    // An index out of range leaves the old mark in place. buttons_ and lines_ grow together in
    // setColumnArray, so one index serves both.
    if (index < 0 || index >= static_cast<long>(buttons_.size())) return;
    selected_ = index;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const bool on = static_cast<long>(i) == index;
        buttons_[i]->setTitleColor(on ? UIColor::colorWithHexString(kColumnRed) : UIColor::blackColor(),
                                   UIControlStateNormal);
        lines_[i]->setBackgroundColor(on ? UIColor::colorWithHexString(kColumnRed) : UIColor::whiteColor());
    }
}

// ---- HHCellView

CGFloat HHCellView::heightFor(CGFloat width) { return 73 + (width - 20) * 3 / 4; }

// The parts stack downwards: a margin of 10, the 4:3 picture, the title at pictureH + 20, the gold
// line from pictureH + 40 to pictureH + 63, and 10 left over. That is the 73 in heightFor, so a
// changed offset must be carried over there. A tile 160 wide has a picture of 140 by 105 and is
// 178 high.
void HHCellView::initWithFrame(CGRect frame)
{
    UIControl::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    const CGFloat w = frame.size.width, pictureH = (w - 20) * 3 / 4;
    photoView = UIView::make<UIImageView>(CGRectMake(10, 10, w - 20, pictureH));
    // Aspect fill lets a picture of another shape run over its frame, hence the clipping.
    photoView->contentMode = UIViewContentModeScaleAspectFill;
    photoView->setClipsToBounds(true);
    photoView->userInteractionEnabled = false;
    addSubview(photoView);
    titleLabel = nw::gold::goldLabel(CGRectMake(10, pictureH + 20, w - 20, 15), 15, "#333333");
    addSubview(titleLabel);
    money = UIView::make<UIImageView>(CGRectMake(10, pictureH + 40, 23, 23));
    money->setImage(UIImage::imageNamed("wo_icon04"));
    addSubview(money);
    // Shares its place with the other gold icon; model hides one of the two.
    mainView = UIView::make<UIImageView>(CGRectMake(13, pictureH + 40, 16, 16));
    mainView->setImage(UIImage::imageNamed("family_jinbi"));
    addSubview(mainView);
    moneyLab = nw::gold::goldLabel(CGRectMake(35, pictureH + 42, 200, 15), 14, kRowGold);
    addSubview(moneyLab);
    // With touches off on the parts, a tap anywhere on the tile lands on the control itself and
    // fires its action.
    for (const auto& part : subviews()) part->userInteractionEnabled = false;
}

void HHCellView::model(const Json& record, bool family)
{
    nw::showWebPicture(photoView, nw::gold::recordText(record, "pics"), "list_default");
    titleLabel->setText(nw::gold::recordText(record, "name"));
    moneyLab->setText(nw::gold::recordText(record, "Integral"));
    money->setHidden(family);
    mainView->setHidden(!family);
}

// ---- HHCell

std::pair<std::size_t, std::size_t> HHCell::rowRecords(std::size_t count, std::size_t row)
{
    // With five records, row 1 gives {2, 2}, row 2 gives {4, 1} and row 3 gives {6, 0}. A count of
    // 0 tells the caller not to index the list.
    const std::size_t first = 2 * row;
    if (count >= first + 2) return {first, 2};
    if (count == first + 1) return {first, 1};
    return {first, 0};
}

// Five records take (5 + 1) / 2 = 3 rows, and an empty list takes none.
long HHCell::rowCount(std::size_t count) { return static_cast<long>((count + 1) / 2); }

CGFloat HHCell::cellHight() { return HHCellView::heightFor(rowsScreenWidth() / 2); }

void HHCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat W = rowsScreenWidth(), h = cellHight();
    std::weak_ptr<HHCell> weak = sharedAs<HHCell>();
    for (long tile = 0; tile < 2; ++tile) {
        auto view = UIView::make<HHCellView>(CGRectMake(W / 2 * static_cast<CGFloat>(tile), 0, W / 2, h));
        view->tag = 100 + tile;
        // The handler reports 0 for the left tile and 1 for the right. The cell does not know its
        // row, so the owner has to bind that into block.
        view->addTarget(
            nullptr, "tileTapped",
            [weak, tile](const std::shared_ptr<UIControl>&) {
                auto me = weak.lock();
                if (me && me->block) me->block(tile);
            },
            UIControlEventTouchUpInside);
        contentView()->addSubview(view);
        (tile == 0 ? FirstView : SecondView) = view;
    }
    contentView()->addSubview(rowLine(CGRectMake(0, h - 1, W, 1)));
    contentView()->addSubview(rowLine(CGRectMake(W / 2 - 0.5, 0, 1, h)));
}

void HHCell::dataArray(const Json& records, long row, bool family)
{
    // A negative row must be stopped before the cast, which would turn it into a huge index. A row
    // past the end also returns early and leaves the tiles as they were.
    if (!records.is_array() || row < 0) return;
    const auto [first, count] = rowRecords(records.size(), static_cast<std::size_t>(row));
    if (count == 0) return;
    FirstView->setHidden(false);
    FirstView->model(records[first], family);
    // Set on each fill, because a reused cell may last have shown the single record that ends an
    // odd list.
    SecondView->setHidden(count < 2);
    if (count == 2) SecondView->model(records[first + 1], family);
}
