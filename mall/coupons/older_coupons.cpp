/*
 * Builds a coupon list and a coupon detail screen whose texts are fixed constants; no request is
 * made here. Cells lay out their labels once in initWithStyle, and refershCell then switches only
 * pictures and price visibility between a usable and an expired look. In the list the section
 * decides that look, and a tap on a row pushes the detail screen. Both screens get their title
 * bar, with its way back, from popBar, and place their tables below it using the same bar height.
 */
#include "mall/coupons/older_coupons.hpp"

#include <optional>

#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/text/added_label.hpp"

using nw::mall::hex;
using nw::mall::screenH;
using nw::mall::screenW;

namespace {

constexpr const char* kSampleName = "六十小龙虾";
constexpr const char* kSampleTime = "使用期限 2014.7.5-2015.9.4";
constexpr const char* kSamplePrice = "￥ 23";
constexpr const char* kLineGrey = "#EEEEEE";
constexpr const char* kTextGrey = "#8C8C8C";
constexpr CGFloat kListBar = 64;

// Font sizes grow with the width only on screens taller than 480: size 14 stays 14 at a width of
// 320 and becomes about 16.4 at 375. On shorter screens the size is used as given.
CGFloat scaledFont(CGFloat size) { return screenH() > 480 ? screenW() / 320 * size : size; }

std::shared_ptr<UILabel> sampleLabel(const std::shared_ptr<UIView>& parent, CGRect frame, const std::string& text,
                                     CGFloat size, bool white = false)
{
    // Without `white` no colour is passed, which leaves the choice to addLabel; callers that want
    // grey set it afterwards.
    return nw::addLabel(parent, frame, text, size, white ? std::optional(UIColor::whiteColor()) : std::nullopt);
}

// Returned without a parent, so the caller decides where it is added and what it lies over.
std::shared_ptr<UIView> greyLine(CGRect frame)
{
    auto line = UIView::make(frame);
    line->setBackgroundColor(hex(kLineGrey));
    return line;
}

// Adds the bar to the screen's view itself; the returned pointer is only for the screen to keep.
std::shared_ptr<TQBarView> popBar(UIViewController& screen, const std::string& title)
{
    auto bar = TQBarView::make(CGRectMake(0, 0, screenW(), kListBar), title);
    // The view holds the bar and the bar holds this block, so a strong pointer to the screen would
    // form a cycle and the screen would never be freed.
    std::weak_ptr<UIViewController> weak = screen.sharedAs<UIViewController>();
    bar->myblock = [weak](const std::shared_ptr<UIButton>&) {
        auto self = weak.lock();
        // Covers both a screen that is gone and one without a navigation controller; in either
        // case the tap does nothing.
        if (auto navigation = self ? self->navigationController() : nullptr)
            navigation->popViewControllerAnimated(true);
    };
    screen.view()->addSubview(bar);
    return bar;
}

}  // namespace

// ---- TQCouponsCell

void TQCouponsCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    // Leaves 9 points on each side of the picture. The labels are its children, so their frames
    // count from its corner: on a width of 320 it is 302 wide and the right-hand column spans 202
    // to 282.
    const CGFloat bgW = screenW() - 18;
    bgImgView = UIView::make<UIImageView>(CGRectMake(9, 8, bgW, 62));
    contentView()->addSubview(bgImgView);
    nameLab = sampleLabel(bgImgView, CGRectMake(20, 10, 200, 20), kSampleName, scaledFont(14), true);
    timeLab = sampleLabel(bgImgView, CGRectMake(20, 35, 200, 14), kSampleTime, 12, true);
    priceLab = sampleLabel(bgImgView, CGRectMake(bgW - 100, 5, 80, 23), kSamplePrice, scaledFont(18), true);
    priceLab->textAlignment = NSTextAlignmentRight;
    lab1 = sampleLabel(bgImgView, CGRectMake(bgW - 100, 28, 80, 15), "购买本店", 12, true);
    lab1->textAlignment = NSTextAlignmentRight;
    lab2 = sampleLabel(bgImgView, CGRectMake(bgW - 100, 43, 80, 15), "团购订单可用", 12, true);
    lab2->textAlignment = NSTextAlignmentRight;
    // Added last, so the expired stamp lies over the right-hand labels.
    sxImgView = UIView::make<UIImageView>(CGRectMake(bgW - 95, 0, 80, 62));
    bgImgView->addSubview(sxImgView);
}

void TQCouponsCell::refershCell(const Json&, bool isUse)
{
    // Both looks set each of the three properties, because a reused cell may come from the other
    // section. The null picture is what removes an old stamp. The record is not read.
    bgImgView->setImage(UIImage::imageNamed(isUse ? "weishiyong_bg" : "shixiao_bg"));
    sxImgView->setImage(isUse ? nullptr : UIImage::imageNamed("shixiao"));
    priceLab->setHidden(!isUse);
}

// ---- TQCouponsDetailCell

void TQCouponsDetailCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat W = screenW(), bgW = W - 18;
    bgImgView = UIView::make<UIImageView>(CGRectMake(9, 8, bgW, 126));
    contentView()->addSubview(bgImgView);
    // Added before the labels, so here the texts lie over the stamp, the reverse of the order in
    // TQCouponsCell.
    sxImgView = UIView::make<UIImageView>(CGRectMake(bgW - 110, 13, 100, 80));
    bgImgView->addSubview(sxImgView);
    nameLab = sampleLabel(bgImgView, CGRectMake(0, 10, bgW, 20), kSampleName, 16, true);
    nameLab->textAlignment = NSTextAlignmentCenter;
    timeLab = sampleLabel(bgImgView, CGRectMake(0, 35, bgW, 14), kSampleTime, 14, true);
    timeLab->textAlignment = NSTextAlignmentCenter;
    priceLab = sampleLabel(bgImgView, CGRectMake(20, 59, 200, 30), kSamplePrice, scaledFont(30), true);
    lab1 = sampleLabel(bgImgView, CGRectMake(20, 99, 200, 20), "购买本店团购订单可用", 14, true);
    // From here on the parent is the content view, so positions count from the cell and not from
    // the picture. The picture ends at 8 + 126 = 134, the number runs from 144 to 169, the hint
    // from 177 to 191, and the line at 209 closes a layout of 210 points. A change to the
    // picture's height has to move all of these.
    nameLab1 = sampleLabel(contentView(), CGRectMake(20, 144, W - 40, 25), kSampleNumber, scaledFont(20));
    nameLab1->textAlignment = NSTextAlignmentCenter;
    timeLab1 = sampleLabel(contentView(), CGRectMake(20, 177, W - 40, 14), "系统将会在您支付时自动抵扣", 14);
    timeLab1->textAlignment = NSTextAlignmentCenter;
    timeLab1->textColor = hex(kTextGrey);
    contentView()->addSubview(greyLine(CGRectMake(0, 209, W, 1)));
}

void TQCouponsDetailCell::refershCell(const Json&, bool isUse)
{
    // Works as in TQCouponsCell, with this card's own pictures; the price is hidden on an expired
    // card while the other texts stay.
    bgImgView->setImage(UIImage::imageNamed(isUse ? "youhui_bg_weishiyong" : "shixiao_bg"));
    sxImgView->setImage(isUse ? nullptr : UIImage::imageNamed("yishixiao_white"));
    priceLab->setHidden(!isUse);
}

// ---- CouponsViewController

void CouponsViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    navBar = popBar(*this, "优惠券");
    const CGFloat W = screenW(), half = W / 2;
    btnview = UIView::make(CGRectMake(0, kListBar, W, 36));
    btnview->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(btnview);
    const char* titles[] = {"全部类型", "领取时间"};
    const UIFont font = UIFont::systemFontOfSize(scaledFont(14));
    for (int i = 0; i < 2; ++i) {
        auto area = UIButton::buttonWithType(UIButtonTypeCustom);
        area->setFrame(CGRectMake(half * i, 0, half, 35));
        // Centres the text, a 4-point gap and the 12-point arrow as one group. With a half of 160
        // and a text 56 wide, start is (160 - 56 - 16) / 2 = 44: the text ends at 100, the arrow
        // runs from 104 to 116, and 44 points remain on the right.
        const CGFloat textW = Unit::widthWithString(titles[i], font), start = (half - textW - 4 - 12) / 2;
        auto title = sampleLabel(area, CGRectMake(start, 0, textW, 35), titles[i], scaledFont(14));
        title->textAlignment = NSTextAlignmentCenter;
        // Kept in the array so that filterTapped can change the picture later.
        arrows[i] = UIView::make<UIImageView>(CGRectMake(CGRectGetMaxX(title->frame()) + 4, 15, 12, 6));
        arrows[i]->setImage(UIImage::imageNamed("arrow_down"));
        area->addSubview(arrows[i]);
        // The index is captured by value, since the loop variable is gone by the time of a tap.
        nw::mall::onTouchUp(area, sharedAs<CouponsViewController>(), "filter",
                            [i](CouponsViewController& self, const auto&) { self.filterTapped(i); });
        btnview->addSubview(area);
    }
    // Added after the two buttons, so the lines are drawn over them. The horizontal one takes the
    // last point of the 36-point strip.
    btnview->addSubview(greyLine(CGRectMake(half, 5, 1, 25)));
    btnview->addSubview(greyLine(CGRectMake(0, 35, W, 1)));
    // The strip's 36 points appear in both the offset and the height: on a screen 568 high the
    // table starts at 100 and is 468 high, ending at the bottom edge.
    myTableView =
        UITableView::withStyle(CGRectMake(0, kListBar + 36, W, screenH() - kListBar - 36), UITableViewStylePlain);
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    // Leaves 20 blank points under the last coupon when scrolled to the end.
    myTableView->setTableFooterView(UIView::make(CGRectMake(0, 0, W, 20)));
    myTableView->setDataSource(sharedAs<UITableViewDataSource>());
    myTableView->setDelegate(sharedAs<UITableViewDelegate>());
    view()->addSubview(myTableView);
}

// The index has to be 0 or 1, as bound in viewDidLoad, which also creates the arrows.
void CouponsViewController::filterTapped(int half) { arrows[half]->setImage(UIImage::imageNamed("arrow_up")); }

std::shared_ptr<UITableViewCell> CouponsViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                              const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueOrMakeCell<TQCouponsCell>(TQCouponsCell::kIdentifier);
    // Called for new and reused cells alike, since the look depends on the section: section 0 is
    // usable, any other expired.
    cell->refershCell(Json(), indexPath.section == 0);
    return cell;
}

std::shared_ptr<UIView> CouponsViewController::viewForFooterInSection(UITableView&, long section)
{
    // The heading of the expired coupons is the footer of section 0, which puts it between the
    // usable and the expired rows.
    if (section != 0) return nullptr;
    const CGFloat W = screenW(), labelX = (W - 150) / 2;
    auto footer = UIView::make(CGRectMake(0, 0, W, 30));
    auto label = sampleLabel(footer, CGRectMake(labelX, 10, 150, 20), "已失效的优惠券", 14);
    label->textAlignment = NSTextAlignmentCenter;
    label->textColor = hex(kTextGrey);
    // On a width of 320 labelX is 85: the left line runs from 9 to 84, the label from 85 to 235
    // and the right line from 235 to 310, so the two lines have equal length.
    footer->addSubview(greyLine(CGRectMake(9, 20, labelX - 10, 1)));
    footer->addSubview(greyLine(CGRectMake(CGRectGetMaxX(label->frame()), 20, labelX - 10, 1)));
    return footer;
}

void CouponsViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    // The detail screen is made directly, without the registry, and is given nothing about the
    // tapped row.
    if (auto navigation = navigationController())
        navigation->pushViewController(UIViewController::make<CouponsDetailVC>(), true);
}

// ---- CouponsDetailVC

void CouponsDetailVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    navBar = popBar(*this, "优惠券详情");
    const CGFloat W = screenW();
    myTableView = UITableView::withStyle(CGRectMake(0, kListBar, W, screenH() - kListBar), UITableViewStylePlain);
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    myTableView->setTableFooterView(UIView::make(CGRectZero));
    myTableView->setDataSource(sharedAs<UITableViewDataSource>());
    myTableView->setDelegate(sharedAs<UITableViewDelegate>());
    view()->addSubview(myTableView);
}

std::shared_ptr<UITableViewCell> CouponsDetailVC::cellForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (indexPath.section == 0) {
        // Cells of this table are made anew on each request instead of being dequeued, so the
        // subviews added below cannot pile up on a reused row.
        auto card = UITableViewCell::withStyle<TQCouponsDetailCell>(UITableViewCellStyleDefault,
                                                                    TQCouponsDetailCell::kIdentifier);
        card->refershCell(Json(), true);
        return card;
    }
    const CGFloat W = screenW();
    auto row = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "PlainRow");
    row->accessoryType = UITableViewCellAccessoryDisclosureIndicator;
    row->textLabel()->setText(indexPath.row == 0 ? "优惠券详情" : "试用门店");
    row->contentView()->addSubview(greyLine(CGRectMake(0, 43, W, 1)));
    if (indexPath.row == 1) {
        // Ends 30 points before the right edge, which leaves room for the arrow: 90 to 290 on a
        // width of 320.
        auto distance = sampleLabel(row->contentView(), CGRectMake(W - 230, 12, 200, 20), "距离你最近616米", 14);
        distance->textAlignment = NSTextAlignmentRight;
        distance->textColor = hex(kTextGrey);
    }
    return row;
}

std::shared_ptr<UIView> CouponsDetailVC::viewForFooterInSection(UITableView&, long)
{
    const CGFloat W = screenW();
    auto footer = UIView::make(CGRectMake(0, 0, W, 15));
    footer->setBackgroundColor(hex("F6F6F6"));
    // Takes the last of the footer's 15 points, so it closes the grey band at its lower edge.
    footer->addSubview(greyLine(CGRectMake(0, 14, W, 1)));
    return footer;
}

void CouponsDetailVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // The tap only takes the highlight off again; the rows open nothing.
    tableView.deselectRowAtIndexPath(indexPath, true);
}

namespace nw::coupons {

// Has to run before either screen is asked for by its class name. The screens take no arguments,
// so no reader for them is registered.
void registerOlderCouponScreens()
{
    registerPlainScreen<CouponsViewController>(CouponsViewController::kClassName);
    registerPlainScreen<CouponsDetailVC>(CouponsDetailVC::kClassName);
}

}  // namespace nw::coupons
