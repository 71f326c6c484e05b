/*
 * Builds the three parts of the tip screen: the reporter over a curved red band, the amount picker
 * and the list of payment ways. In both pickers a tap goes through a weakly held owner to its
 * itemTap, which moves a weak pointer to the selected item. Each picker makes its default choice
 * in its first layout and uses laidOut_ to leave later choices alone. The results are read with
 * price() and paymentType(), which look at the current selection when called. Sizes are scaled by
 * the helper functions from the screen's bounds.
 */
#include "community/reports/tips/award_views.hpp"

#include "comments/views/comment_look.hpp"
#include "foundation/screens/screen_class.hpp"
#include "platform/graphics/attributed_string.hpp"
#include "platform/graphics/bezier_path.hpp"
#include "platform/graphics/context.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/screen.hpp"

namespace {

constexpr const char* kAwardRed = "#ee0c00";
constexpr const char* kAwardLine = "#f4f4f4";
constexpr const char* kAwardPlaceholderPortrait = "user_photo_default_s";
constexpr const char* kAwardFieldPlaceholder = "可填1-200之间";
constexpr const char* kAwardFieldLabel = "金额（元）";
constexpr const char* kAwardYuan = "元";
constexpr CGFloat kAwardPortrait = 64, kAwardNameGap = 8, kAwardNameHeight = 20, kAwardBandGap = 5, kAwardBottom = 10;
constexpr CGFloat kAwardItemWidth = 80, kAwardColumnGap = 10, kAwardRowGap = 15, kAwardItemHeight = 46,
                  kAwardPackTop = 19;
constexpr CGFloat kAwardFieldHeight = 40;
constexpr int kAwardColumns = 3;

UIColor awardRed() { return UIColor::colorWithHexString(kAwardRed); }

// Shows an item as white on red when selected and red on white otherwise. Attributed text carries
// its own colour, which textColor would not reliably change, so a copy is recoloured over its full
// length and set again.
void paintItem(UILabel& label, bool selected)
{
    label.setBackgroundColor(selected ? awardRed() : UIColor::whiteColor());
    label.textColor = selected ? UIColor::whiteColor() : awardRed();
    if (auto text = label.attributedText()) {
        NSMutableAttributedString coloured(*text);
        coloured.addAttribute(NSForegroundColorAttributeName, label.textColor, NSMakeRange(0, coloured.length()));
        label.setAttributedText(coloured);
    }
}

// A tap on `item` hands it to `owner`'s itemTap, while both live.
template <class Owner, class Item> void tapGoesToOwner(const std::shared_ptr<Owner>& owner, const std::shared_ptr<Item>& item)
{
    // The item owns the recognizer and the recognizer owns the handler, so a strong pointer to the
    // item would keep it alive for good.
    std::weak_ptr<Owner> weak = owner;
    std::weak_ptr<Item> weakItem = item;
    item->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        [weak, weakItem](const std::shared_ptr<UIGestureRecognizer>&) {
            auto self = weak.lock();
            auto tapped = weakItem.lock();
            if (self && tapped) self->itemTap(tapped);
        }));
}

}  // namespace

namespace nw::reports {

// Scales a length by the screen's height, with 568 points as factor 1: 46 becomes about 54 on a
// screen 667 high. Screens of 480 or less get the number unchanged.
CGFloat tipByHeight(CGFloat n)
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    return screen.height > 480 ? n * screen.height / 568 : n;
}

// Scales by width, with 320 points as factor 1: 80 becomes 93.75 on a screen 375 wide. The test is
// on height, as in tipByHeight, so on a given screen both functions scale or neither does.
CGFloat tipByWidth(CGFloat n)
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    return screen.height > 480 ? n * screen.width / 320 : n;
}

CGFloat tipFontSize(CGFloat large, CGFloat other)
{
    return nw::screenClass() == nw::ScreenClass::large ? large : other;
}

}  // namespace nw::reports

using nw::reports::tipByHeight;
using nw::reports::tipByWidth;
using nw::reports::tipFontSize;

// ---- the band

void QJReporterAwardUserBackground::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    // The band fills only part of its rectangle; what lies behind must show through below the
    // curve.
    opaque = false;
    setBackgroundColor(UIColor::clearColor());
}

void QJReporterAwardUserBackground::drawRect(CGRect rect)
{
    CGContextRef c = UIGraphicsGetCurrentContext();
    // There is a current context only while drawing is under way.
    if (!c) return;
    const CGFloat w = rect.size.width, h = rect.size.height;
    c->setFillColor(awardRed());
    c->setStrokeColor(awardRed());
    c->setLineWidth(1);
    c->setLineCap(kCGLineCapRound);
    c->setLineJoin(kCGLineJoinRound);
    // Core Graphics drops the current path once it is filled or stroked, so the outline is built
    // anew for each pass.
    for (bool fill : {true, false}) {
        c->beginPath();
        c->moveToPoint(0, 0);
        c->addLineToPoint(0, 0.3 * h);
        // The control point lies at the bottom edge, but the curve only heads towards it: its
        // lowest point is 0.25 * 0.3h + 0.5 * h + 0.25 * 0.3h = 0.65h, so 65 in a band 100 high.
        c->addQuadCurveToPoint(w / 2, h, w, 0.3 * h);
        c->addLineToPoint(w, 0);
        c->closePath();
        if (fill)
            c->fillPath();
        else
            c->strokePath();
    }
}

// ---- the reporter

void QJReporterAwardUser::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    // Added first, so the portrait and the name lie above the band.
    bgView = UIView::make<QJReporterAwardUserBackground>();
    addSubview(bgView);
    imgView = UIView::make<UIImageView>();
    imgView->setBackgroundColor(UIColor::whiteColor());
    imgView->setClipsToBounds(true);
    addSubview(imgView);
    lblName = UIView::make<UILabel>();
    lblName->textAlignment = NSTextAlignmentCenter;
    lblName->textColor = UIColor::blackColor();
    lblName->font = UIFont::systemFontOfSize(tipFontSize(18, 16));
    addSubview(lblName);
}

void QJReporterAwardUser::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height, P = tipByHeight(kAwardPortrait);
    // Centres the portrait in the height less the bottom margin. With H 200 and an unscaled P of
    // 64 it spans y 63 to 127, the name starts at 135, and the band's frame is 200 - 10 - 20 - 5 =
    // 165 high.
    imgView->setFrame(CGRectMake((W - P) / 2, (H - kAwardBottom - P) / 2, P, P));
    // Half the side makes the square a circle; the clipping set in initWithFrame cuts the picture
    // to it.
    imgView->layer()->cornerRadius = P / 2;
    lblName->setFrame(CGRectMake(0, CGRectGetMaxY(imgView->frame()) + kAwardNameGap, W, tipByHeight(kAwardNameHeight)));
    bgView->setFrame(CGRectMake(0, 0, W, H - kAwardBottom - tipByHeight(kAwardNameHeight) - kAwardBandGap));
    // A new frame alone does not make UIKit call drawRect again; the old drawing would be
    // stretched.
    bgView->setNeedsDisplay();
}

void QJReporterAwardUser::settingDataWithIcon(const std::string& icon, const std::string& name)
{
    nw::comments::showPortrait(imgView, icon, kAwardPlaceholderPortrait);
    lblName->setText(name);
}

// ---- the amount picker

void QJReporterAwardPrice::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    pack = UIView::make<UIView>();
    addSubview(pack);
    auto self = sharedAs<QJReporterAwardPrice>();
    // Makes one label per entry of arrPrice in the same order. items[i], arrPrice[i] and the tag i
    // belong together, and layoutSubviews, itemTap and price() depend on it.
    for (std::size_t i = 0; i < arrPrice.size(); ++i) {
        auto label = UIView::make<UILabel>();
        label->textAlignment = NSTextAlignmentCenter;
        label->layer()->borderWidth = 1;
        label->layer()->borderColor = awardRed();
        label->layer()->cornerRadius = 5;
        label->setClipsToBounds(true);
        label->textColor = awardRed();
        label->setBackgroundColor(UIColor::whiteColor());
        label->font = UIFont::systemFontOfSize(tipFontSize(18, 16));
        label->userInteractionEnabled = true;
        label->tag = static_cast<long>(i);
        tapGoesToOwner(self, label);
        pack->addSubview(label);
        items.push_back(label);
    }
    txtField = UIView::make<UITextField>();
    txtField->setDelegate(sharedAs<UITextFieldDelegate>());
    txtField->font = UIFont::systemFontOfSize(tipFontSize(16, 14));
    txtField->textColor = UIColor::blackColor();
    txtField->setPlaceholder(kAwardFieldPlaceholder);
    txtField->borderStyle = UITextBorderStyleRoundedRect;
    txtField->keyboardType = UIKeyboardTypeDecimalPad;
    auto unit = UIView::make<UILabel>();
    unit->setText(kAwardFieldLabel);
    unit->textColor = UIColor::blackColor();
    unit->font = UIFont::systemFontOfSize(tipFontSize(16, 14));
    unit->textAlignment = NSTextAlignmentRight;
    txtField->setLeftView(unit);
    txtField->leftViewMode = UITextFieldViewModeAlways;
    // Hidden means a fixed amount is chosen. price() reads this state to decide where the amount
    // comes from.
    txtField->setHidden(true);
    addSubview(txtField);
}

void QJReporterAwardPrice::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGFloat itemWidth = tipByWidth(kAwardItemWidth), gap = tipByWidth(kAwardColumnGap);
    const CGFloat rowGap = tipByWidth(kAwardRowGap), itemHeight = tipByHeight(kAwardItemHeight);
    // What three items and two gaps leave over is split between both sides: at width 320 without
    // scaling, (320 - 240 - 20) / 2 = 30.
    const CGFloat margin = (bounds().size.width - kAwardColumns * itemWidth - (kAwardColumns - 1) * gap) / 2;
    const CGFloat large = tipFontSize(24, 22), small = tipFontSize(15, 13);
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto& label = items[i];
        label->setFrame(CGRectMake((itemWidth + gap) * static_cast<CGFloat>(i % kAwardColumns),
                                   (itemHeight + rowGap) * static_cast<CGFloat>(i / kAwardColumns), itemWidth,
                                   itemHeight));
        if (arrPrice[i] == kOther) {
            label->setText(kOther);
            continue;
        }
        // The text is rebuilt at each layout, so it takes the label's present colour; a fixed red
        // would vanish on the red ground of the selected item.
        NSMutableAttributedString text(arrPrice[i] + kAwardYuan,
                                       {{NSFontAttributeName, UIFont::systemFontOfSize(small)},
                                        {NSForegroundColorAttributeName, label->textColor}});
        // Enlarges the amount and leaves the unit after it in the small font.
        text.addAttribute(NSFontAttributeName, UIFont::systemFontOfSize(large), NSMakeRange(0, arrPrice[i].size()));
        label->setAttributedText(text);
    }
    // The first layout selects 1 yuan; later ones keep the member's choice.
    if (!laidOut_ && !items.empty()) select(items.front());
    laidOut_ = true;
    const CGFloat packWidth = bounds().size.width - 2 * margin;
    // The pack ends at the bottom of its last item, so the items must have their frames by now. No
    // items give height 0.
    pack->setFrame(
        CGRectMake(margin, kAwardPackTop, packWidth, items.empty() ? 0 : CGRectGetMaxY(items.back()->frame())));
    // Placed even while hidden, so itemTap only has to reveal it.
    txtField->setFrame(
        CGRectMake(margin, CGRectGetMaxY(pack->frame()) + rowGap, packWidth, tipByHeight(kAwardFieldHeight)));
    if (auto unit = txtField->leftView())
        unit->setFrame(CGRectMake(0, 0, tipByWidth(kAwardItemWidth), tipByHeight(kAwardFieldHeight)));
}

// Unpaints the old item before painting the new one. In the other order, a second tap on the
// selected item would leave it looking unselected.
void QJReporterAwardPrice::select(const std::shared_ptr<UILabel>& label)
{
    if (auto previous = sender.lock()) paintItem(*previous, false);
    paintItem(*label, true);
    sender = label;
}

void QJReporterAwardPrice::itemTap(const std::shared_ptr<UILabel>& label)
{
    select(label);
    const auto tag = static_cast<std::size_t>(label->tag);
    if (tag < arrPrice.size() && arrPrice[tag] == kOther) {
        txtField->setHidden(false);
    } else {
        txtField->setHidden(true);
        // The typed amount is discarded when a fixed one is chosen, so it does not reappear with
        // the field. This precedes endEditing, so textFieldDidEndEditing finds empty text and
        // returns.
        txtField->setText("");
    }
    if (auto parent = superview()) parent->endEditing(true);
}

// Reads the chosen label's amount while the field is hidden and the typed text while it shows.
// Before the first layout nothing is selected, and tag 0 stands in for the first amount. Text that
// is no amount gives 0, so callers must take 0 as no amount.
nw::money::Cents QJReporterAwardPrice::price() const
{
    if (txtField->hidden()) {
        auto selected = sender.lock();
        const auto tag = selected ? static_cast<std::size_t>(selected->tag) : 0;
        return tag < arrPrice.size() ? nw::money::centsOfTypedYuan(arrPrice[tag]).value_or(0) : 0;
    }
    return nw::money::centsOfTypedYuan(txtField->text()).value_or(0);
}

void QJReporterAwardPrice::textFieldDidEndEditing(UITextField& textField)
{
    const std::string text = textField.text();
    if (text.empty()) return;
    const auto cents = nw::money::centsOfTypedYuan(text);
    // Clears text that cannot be read as an amount or exceeds kMostCents; exactly kMostCents
    // stays.
    if (!cents || *cents > kMostCents) textField.setText("");
}

// ---- the payment ways

void QJReporterAwardPaymentItem::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    btnPayment = UIButton::buttonWithType(UIButtonTypeCustom);
    // The button serves only to show picture and title. Left enabled, it would take the touch and
    // the row's tap recognizer would not fire.
    btnPayment->userInteractionEnabled = false;
    btnPayment->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    btnPayment->titleLabel()->font = UIFont::systemFontOfSize(tipFontSize(16, 14));
    btnPayment->contentHorizontalAlignment = UIControlContentHorizontalAlignmentLeft;
    btnPayment->titleEdgeInsets = UIEdgeInsetsMake(0, 5, 0, 0);
    addSubview(btnPayment);
    btnState = UIButton::buttonWithType(UIButtonTypeCustom);
    btnState->userInteractionEnabled = false;
    btnState->contentHorizontalAlignment = UIControlContentHorizontalAlignmentRight;
    btnState->setImage(UIImage::imageNamed("change_no"), UIControlStateNormal);
    btnState->setImage(UIImage::imageNamed("change_yes"), UIControlStateSelected);
    addSubview(btnState);
    lineView = UIView::make<UIView>();
    lineView->setBackgroundColor(UIColor::colorWithHexString(kAwardLine));
    addSubview(lineView);
}

void QJReporterAwardPaymentItem::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGFloat w = bounds().size.width, h = bounds().size.height;
    // Both buttons fill the same area, inset by 15 on each side. Their opposite alignments put the
    // title at the left and the state mark at the right.
    btnPayment->setFrame(CGRectMake(15, 0, w - 30, h));
    btnState->setFrame(CGRectMake(15, 0, w - 30, h));
    lineView->setFrame(CGRectMake(0, h - 1, w, 1));
}

void QJReporterAwardPaymentItem::setState(bool state)
{
    state_ = state;
    btnState->setSelected(state);
}

void QJReporterAwardPaymentItem::setImage(const std::string& imageName)
{
    btnPayment->setImage(UIImage::imageNamed(imageName), UIControlStateNormal);
}

void QJReporterAwardPaymentItem::setTitle(const std::string& title)
{
    btnPayment->setTitle(title, UIControlStateNormal);
}

// Replaces all rows, tagging each with its index in items, which paymentType() later returns.
void QJReporterAwardPayment::setItems(const Items& items)
{
    items_ = items;
    for (const auto& row : rows) row->removeFromSuperview();
    rows.clear();
    auto self = sharedAs<QJReporterAwardPayment>();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto row = UIView::make<QJReporterAwardPaymentItem>();
        row->setImage(items[i].first);
        row->setTitle(items[i].second);
        row->tag = static_cast<long>(i);
        tapGoesToOwner(self, row);
        addSubview(row);
        rows.push_back(row);
    }
    // Makes the next layout select the first of the new rows, since the earlier choice belonged to
    // a row just removed.
    laidOut_ = false;
    setNeedsLayout();
}

void QJReporterAwardPayment::layoutSubviews()
{
    UIView::layoutSubviews();
    // Without rows the division below would be by zero and front() undefined. laidOut_ stays
    // false, so the default choice waits until rows exist.
    if (rows.empty()) return;
    // The rows share the height equally: two in a view 90 high get 45 each.
    const CGFloat w = bounds().size.width, h = bounds().size.height / static_cast<CGFloat>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i]->setFrame(CGRectMake(0, h * static_cast<CGFloat>(i), w, h));
    // The first layout selects the first way; later ones keep the member's choice.
    if (!laidOut_) {
        rows.front()->setState(true);
        payment = rows.front();
    }
    laidOut_ = true;
}

void QJReporterAwardPayment::itemTap(const std::shared_ptr<QJReporterAwardPaymentItem>& row)
{
    // Switching the current row off first matters when it is the one tapped: it goes off here and
    // the toggle below turns it on again, so one way stays chosen.
    if (auto current = payment.lock()) current->setState(false);
    row->setState(!row->state());
    payment = row;
    if (auto parent = superview()) parent->endEditing(true);
}

// Returns the index of the chosen way within the items. With nothing selected the result is 0, the
// same as for the first way.
long QJReporterAwardPayment::paymentType() const
{
    auto selected = payment.lock();
    return selected ? selected->tag : 0;
}
