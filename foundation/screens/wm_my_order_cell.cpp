/*
 * A goods row of an order list, laid out in code and offered as a nib, so that it loads and wakes
 * like one. The builder makes the fixed parts; waking then sets fonts by screen class, wires the
 * two delete buttons and adds the message editor and the message block, both hidden. Taps on
 * either delete button go to the row's delegate along with the button and the cell. Layout keeps
 * the right-hand parts at the content's edge and gives the title what width is left.
 */
#include "foundation/screens/wm_my_order_cell.hpp"

#include <algorithm>

#include "foundation/categories/layout_categories.hpp"
#include "foundation/screens/screen_class.hpp"
#include "platform/core/log.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/nib.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/table_view.hpp"

namespace {

// Points. The message parts start at kMessageTop, 10 below the picture's bottom edge (10 + 100 +
// 10 = 120).
constexpr CGFloat kPicture = 100, kSide = 10, kMessageTop = 120, kMessageHeight = 50, kShownHeight = 40;
constexpr const char* kFinishRed = "#E60006";
constexpr const char* kMessageGrey = "#F4F4F4";

bool largeGoodsRow() { return nw::screenClass() == nw::ScreenClass::large; }
CGFloat goodsRowWidth() { return UIScreen::mainScreen()->bounds().size.width; }

std::shared_ptr<UILabel> goodsRowLabel(CGRect frame, CGFloat size, const UIColor& colour)
{
    auto label = UIView::make<UILabel>(frame);
    label->font = UIFont::systemFontOfSize(size);
    label->textColor = colour;
    return label;
}

// The layout resource: picture, texts, the second price and state blocks (hidden), the refund
// mark and the bottom line.
std::vector<std::shared_ptr<UIView>> buildGoodsRow(const std::shared_ptr<void>&)
{
    // Texts start right of the picture: 10 + 100 + 10 = 120.
    const CGFloat W = goodsRowWidth(), textX = kSide + kPicture + kSide;
    auto cell = UITableViewCell::withStyle<WMMyOrderCell>(UITableViewCellStyleDefault, WMMyOrderCell::kReuseIdentifier);
    cell->setFrame(CGRectMake(0, 0, W, WMMyOrderCell::kHeight));
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    auto content = cell->contentView();
    cell->imgView = UIView::make<UIImageView>(CGRectMake(kSide, kSide, kPicture, kPicture));
    cell->imgView->contentMode = UIViewContentModeScaleAspectFill;
    // Aspect fill lets a picture of another shape spill over its square, so the overflow is cut
    // off.
    cell->imgView->setClipsToBounds(true);
    content->addSubview(cell->imgView);
    cell->labTitle =
        goodsRowLabel(CGRectMake(textX, kSide, W - textX - kSide, 40), 14, UIColor::colorWithHexString("#333333"));
    cell->labTitle->numberOfLines = 2;
    content->addSubview(cell->labTitle);
    cell->labMark =
        goodsRowLabel(CGRectMake(textX, 54, W - textX - kSide, 18), 12, UIColor::colorWithHexString("#999999"));
    content->addSubview(cell->labMark);
    cell->labDiscout = goodsRowLabel(CGRectMake(textX, 86, 120, 20), 14, UIColor::colorWithHexString("#D64B49"));
    content->addSubview(cell->labDiscout);
    cell->labNum = goodsRowLabel(CGRectMake(W - 80, 86, 70, 20), 14, UIColor::colorWithHexString("#666666"));
    cell->labNum->textAlignment = NSTextAlignmentRight;
    content->addSubview(cell->labNum);
    // The label sits at the block's own origin, so hiding or moving priceView takes the price
    // along; StateView works the same way.
    cell->priceView = UIView::make<UIView>(CGRectMake(W - 110, kSide, 100, 20));
    cell->labPrice = goodsRowLabel(CGRectMake(0, 0, 100, 20), 14, UIColor::colorWithHexString("#999999"));
    cell->labPrice->textAlignment = NSTextAlignmentRight;
    cell->priceView->addSubview(cell->labPrice);
    cell->priceView->setHidden(true);
    content->addSubview(cell->priceView);
    cell->StateView = UIView::make<UIView>(CGRectMake(kSide, kSide, 44, 18));
    cell->labState = goodsRowLabel(CGRectMake(0, 0, 44, 18), 11, UIColor::whiteColor());
    cell->labState->textAlignment = NSTextAlignmentCenter;
    cell->StateView->addSubview(cell->labState);
    cell->StateView->setBackgroundColor(UIColor::colorWithHexString("#D64B49"));
    cell->StateView->setHidden(true);
    content->addSubview(cell->StateView);
    cell->labRefund = goodsRowLabel(CGRectMake(W - 80, 54, 70, 18), 12, UIColor::colorWithHexString("#D64B49"));
    cell->labRefund->textAlignment = NSTextAlignmentRight;
    cell->labRefund->setHidden(true);
    content->addSubview(cell->labRefund);
    cell->btnDelete = UIButton::buttonWithType(UIButtonTypeCustom);
    cell->btnDelete->setFrame(CGRectMake(W - 44, 0, 44, 44));
    cell->btnDelete->setImage(UIImage::imageNamed("pic_delete"), UIControlStateNormal);
    cell->btnDelete->setHidden(true);
    content->addSubview(cell->btnDelete);
    // The last point of the row's fixed height; refershCellMsg hides this line once a message
    // makes the row taller.
    cell->imgLine = UIView::make<UIImageView>(CGRectMake(0, WMMyOrderCell::kHeight - 1, W, 1));
    cell->imgLine->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    content->addSubview(cell->imgLine);
    return {cell};
}

}  // namespace

// Reuses a queued row when there is one. Otherwise it registers the builder under the reuse
// identifier on first need and loads a fresh row from it; null when the load gives nothing or its
// last object is another kind of cell.
std::shared_ptr<WMMyOrderCell> WMMyOrderCell::cellWithTableView(UITableView& tableView)
{
    if (auto queued =
            std::dynamic_pointer_cast<WMMyOrderCell>(tableView.dequeueReusableCellWithIdentifier(kReuseIdentifier)))
        return queued;
    if (!nw::nibExists(kReuseIdentifier)) nw::registerNib(kReuseIdentifier, buildGoodsRow);
    auto loaded = nw::loadNibNamed(kReuseIdentifier, nullptr);
    return loaded.empty() ? nullptr : std::dynamic_pointer_cast<WMMyOrderCell>(loaded.back());
}

// Needs the builder's parts in place, since it dereferences the labels and btnDelete without
// checks. The builder's font sizes are those of small and medium phones; only the large class
// changes them, and labNum, labState and labRefund keep theirs.
void WMMyOrderCell::awakeFromNib()
{
    BaseCell::awakeFromNib();
    const bool large = largeGoodsRow();
    const CGFloat W = goodsRowWidth();
    labTitle->font = UIFont::systemFontOfSize(large ? 16 : 14);
    labMark->font = UIFont::systemFontOfSize(large ? 14 : 12);
    labDiscout->font = UIFont::systemFontOfSize(large ? 16 : 14);
    labPrice->font = UIFont::systemFontOfSize(large ? 16 : 14);
    // The cell owns its buttons, so their actions hold it weakly; a strong pointer there would
    // make a cycle and the row would never be freed.
    std::weak_ptr<WMMyOrderCell> weak = sharedAs<WMMyOrderCell>();

    btnEdit = UIButton::buttonWithType(UIButtonTypeCustom);
    // Mostly left of the content view: it spans x -34 to 10 there, so it comes into view as the
    // content moves right while the row edits. With the content at 38 it covers 4 to 48 of the
    // cell.
    btnEdit->setFrame(CGRectMake(-34, (kHeight - 44) / 2, 44, 44));
    btnEdit->setImage(UIImage::imageNamed("pic_delete"), UIControlStateNormal);
    btnEdit->addTarget(nullptr, "btnClickedForDeleteGoods",
                       nw::weakCall(weak, &WMMyOrderCell::btnClickedForDeleteGoods), UIControlEventTouchUpInside);
    contentView()->addSubview(btnEdit);
    btnDelete->addTarget(nullptr, "btnClickedOnDelete", nw::weakCall(weak, &WMMyOrderCell::btnClickedOnDelete),
                         UIControlEventTouchUpInside);

    // One size for the typed text and the placeholder, so the hint looks like what replaces it.
    const CGFloat messageSize = large ? 17 : 15;
    messageTextView = UIView::make<UITextView>(CGRectMake(kSide, kMessageTop, W - 2 * kSide, kMessageHeight));
    messageTextView->setFont(UIFont::systemFontOfSize(messageSize));
    messageTextView->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(sharedAs<WMMyOrderCell>()));
    placeHolderLB = goodsRowLabel(CGRectMake(0, 5, W - 2 * kSide, 21), messageSize, UIColor::grayColor());
    placeHolderLB->setText(kPlaceholder);
    messageTextView->addSubview(placeHolderLB);
    // A bar on top of the keyboard whose button ends the editing through hideKeyboard.
    auto bar = UIView::make<UIView>(CGRectMake(0, 0, W, 30));
    bar->setBackgroundColor(UIColor::whiteColor());
    auto finish = UIButton::buttonWithType(UIButtonTypeCustom);
    finish->setFrame(CGRectMake(W - 45, 0, 35, 30));
    finish->setTitle("完成", UIControlStateNormal);
    finish->titleLabel()->font = UIFont::systemFontOfSize(15);
    finish->setTitleColor(UIColor::colorWithHexString(kFinishRed), UIControlStateNormal);
    finish->addTarget(nullptr, "hideKeyboard", nw::weakCall(weak, &WMMyOrderCell::hideKeyboard),
                      UIControlEventTouchUpInside);
    bar->addSubview(finish);
    messageTextView->inputAccessoryView = bar;
    messageTextView->setHidden(true);
    // Added to the cell itself, not to its content view, so the message parts do not move with the
    // content while the row edits.
    addSubview(messageTextView);

    msgView = UIView::make<UIView>(CGRectMake(kSide, kMessageTop, W - 2 * kSide, kShownHeight));
    msgView->setBackgroundColor(UIColor::colorWithHexString(kMessageGrey));
    labMsg = goodsRowLabel(CGRectMake(kSide, kSide, W - 4 * kSide, 20), large ? 16 : 14, UIColor::blackColor());
    labMsg->numberOfLines = 0;
    labMsg->setText("留言：别发错了哦亲！");
    msgView->addSubview(labMsg);
    msgView->setHidden(true);
    addSubview(msgView);
    imgMsg = UIView::make<UIImageView>(CGRectMake(kSide, kMessageTop + kShownHeight + kSide, W - 2 * kSide, 1));
    imgMsg->setBackgroundColor(UIColor::colorWithHexString(kMessageGrey));
    imgMsg->setHidden(true);
    addSubview(imgMsg);
}

// Fits the message block to its text and works out the row's new height into cellHeight. A label
// 40 high gives a block of 40 + 20 = 60 from 120 to 180, a cellHeight of 190 and the closing line
// at 189. Whether msgView is shown is not changed here.
void WMMyOrderCell::refershCellMsg(const std::string& text)
{
    labMsg->setText("留言：" + text);
    // Must come before the label's frame is read below, as the block's height follows from it.
    UILabel_AutoSize::resizeLabelVertical(*labMsg);
    CGRect frame = msgView->frame();
    frame.size.height = labMsg->frame().size.height + 2 * kSide;
    msgView->setFrame(frame);
    cellHeight = CGRectGetMaxY(frame) + kSide;
    imgLine->setHidden(true);
    CGRect line = imgMsg->frame();
    line.origin.y = cellHeight - 1;
    imgMsg->setFrame(line);
    imgMsg->setHidden(false);
}

// Counterpart of textViewDidBeginEditing: the placeholder taken out there comes back only if
// nothing was typed. The member keeps the label alive in between.
void WMMyOrderCell::hideKeyboard()
{
    messageTextView->endEditing(true);
    if (messageTextView->text().empty()) messageTextView->addSubview(placeHolderLB);
}

void WMMyOrderCell::btnClickedForDeleteGoods() { tellDelegate(btnEdit); }

void WMMyOrderCell::btnClickedOnDelete() { tellDelegate(btnDelete); }

// Both delete buttons end here; the listener tells them apart by the button it is passed. The
// delegate is weak, so a tap after it has gone is only logged.
void WMMyOrderCell::tellDelegate(const std::shared_ptr<UIButton>& button)
{
    auto listener = delegate.lock();
    if (!listener) {
        NSLog("goods row: a delete with nobody to hear it");
        return;
    }
    listener->btnClicked(button, sharedAs<BaseCell>());
}

void WMMyOrderCell::layoutSubviews()
{
    BaseCell::layoutSubviews();
    // Layout may run on a cell whose parts are not yet set.
    if (!labTitle || !priceView) return;
    // The right-hand blocks keep to the content's right edge, which moves in while the row edits.
    const CGFloat width = contentView()->bounds().size.width;
    // The casts, and CGFloat(0) for the button that touches the edge, give all pairs one type,
    // which the braced list needs.
    for (const auto& [block, margin] : {std::pair{std::static_pointer_cast<UIView>(priceView), kSide},
                                        std::pair{std::static_pointer_cast<UIView>(labNum), kSide},
                                        std::pair{std::static_pointer_cast<UIView>(labRefund), kSide},
                                        std::pair{std::static_pointer_cast<UIView>(btnDelete), CGFloat(0)}}) {
        if (!block) continue;
        CGRect frame = block->frame();
        frame.origin.x = width - margin - frame.size.width;
        block->setFrame(frame);
    }
    CGRect title = labTitle->frame();
    // The second price is right-aligned in its view: the title may run up to its text.
    const CGFloat priceText = labPrice ? std::min(labPrice->sizeThatFits({0, 0}).width, priceView->frame().size.width) : 0;
    // With a content width of 320 and a price text 60 wide, the price block ends at 310 and the
    // title may reach 310 - 60 - 5 = 245; from x 120 that leaves it 125. With the price hidden it
    // reaches 310 and is 190 wide.
    const CGFloat right =
        priceView->hidden() ? width - kSide : CGRectGetMaxX(priceView->frame()) - priceText - kSide / 2;
    // A narrow content could put the right limit left of the title's start; the width then stays
    // at zero rather than going negative.
    title.size.width = std::max<CGFloat>(0, right - title.origin.x);
    labTitle->setFrame(title);
}

// Ordinary hit testing skips a subview where it lies outside its parent's bounds, as btnEdit does
// left of the content view, so the button is tried first and by its own bounds.
std::shared_ptr<UIView> WMMyOrderCell::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event)
{
    if (btnEdit && !btnEdit->hidden()) {
        const CGPoint inside = convertPointToView(point, btnEdit);
        if (CGRectContainsPoint(btnEdit->bounds(), inside)) return btnEdit;
    }
    return BaseCell::hitTest(point, event);
}

// ---- UITextViewDelegate

void WMMyOrderCell::textViewDidBeginEditing(UITextView& textView)
{
    // Taken out, not hidden; hideKeyboard adds it again when the text is empty.
    placeHolderLB->removeFromSuperview();
    textView.becomeFirstResponder();
}
