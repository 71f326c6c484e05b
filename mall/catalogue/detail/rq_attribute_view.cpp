/*
 * Builds a bottom sheet where the buyer picks one value per attribute and a quantity. A tap on a
 * value button restyles its row, then reaches the sheet through btnClickedForGoodsPvds, which
 * stores id and name under the row's section and calls lookUp. That joins the ids into a key, asks
 * lookupSku for a match and, if there is one, refreshes the price and stock labels. stockLimit
 * reads the stock back from its label to bound the quantity. build leaves the foot bar empty, so
 * addButtonForFootView has to run before anything can be bought.
 */
#include "mall/catalogue/detail/rq_attribute_view.hpp"

#include <algorithm>
#include <functional>

#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/bars.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"
#include "ui-kit/bars/done_toolbar.hpp"
#include "ui-kit/lists/image_views.hpp"

using namespace nw::mall;

namespace {

constexpr const char* kOrange = "#ffbc00";
// Buttons start at x 20, and offset plus width may reach the screen width less 30, so a line of
// several buttons ends at least 10 points before the right edge.
constexpr CGFloat kFootHeight = 49, kRowWidthInset = 30, kButtonPadding = 20, kButtonGap = 15;

}  // namespace

// ---- RQPvsView

std::shared_ptr<RQPvsView> RQPvsView::make(CGRect frame, long section, const MallGoodsAttrsModel& attribute)
{
    auto row = UIView::make<RQPvsView>(frame);
    row->section_ = section;
    row->values_ = attribute.values();
    const CGFloat W = screenW();
    auto title = Unit::createLable(CGRectMake(20, 10, W - 20, 20), attribute.name, plusSize(16, 14));
    row->addSubview(title);

    const UIFont font = plusFont(16, 14);
    // Flows the buttons left to right. On a 375-point screen the limit is 345: with widths of 100
    // the offsets are 0, 115 and 230, and the fourth button, at 345 + 100, drops to top 94 and
    // offset 0.
    CGFloat top = kFirstLineTop, offset = 0;
    for (std::size_t i = 0; i < row->values_.size(); ++i) {
        const auto& value = *row->values_[i];
        const CGFloat width = Unit::widthWithString(value.name, font) + kButtonPadding;
        if (offset + width > W - kRowWidthInset) {
            top += kLineStep;
            offset = 0;
        }
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(20 + offset, top, width, kButtonHeight));
        offset += width + kButtonGap;
        // The tag carries the index into values_, so btnClickedForPvs can find the value from the
        // button alone.
        button->tag = kTagBase + static_cast<long>(i);
        button->layer()->borderWidth = 1;
        button->layer()->borderColor = hex(kGreyText);
        button->layer()->cornerRadius = 4;
        button->setTitleColor(hex(kGreyText), UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateSelected);
        button->titleLabel()->font = font;
        button->setTitle(value.name, UIControlStateNormal);
        button->setBackgroundColor(UIColor::whiteColor());
        nw::mall::onTouchUp(button, row, "btnClickedForPvs:", std::mem_fn(&RQPvsView::btnClickedForPvs));
        row->addSubview(button);
        row->buttons.push_back(button);
    }
    // With no values nothing is preselected, and pvsID and strAtt stay empty.
    if (!row->buttons.empty()) {
        auto& first = row->buttons.front();
        first->setBackgroundColor(hex(kMallRed));
        first->setSelected(true);
        first->layer()->borderColor = hex(kMallRed);
        first->layer()->borderWidth = 0;
        row->pvsID = row->values_.front()->pvid;
        row->strAtt = row->values_.front()->name;
    }
    // 94 for one line of buttons, 140 for two. build stacks the rows by this figure, not by the
    // height passed in the frame.
    row->pvsHeight = top + kButtonHeight + 10;
    CGRect bounds = row->frame();
    bounds.size.height = row->pvsHeight;
    row->setFrame(bounds);
    row->setBackgroundColor(UIColor::whiteColor());
    return row;
}

void RQPvsView::btnClickedForPvs(const std::shared_ptr<UIButton>& button)
{
    if (!button) return;
    const long index = button->tag - kTagBase;
    if (index < 0 || index >= static_cast<long>(values_.size())) return;
    // Resetting the whole row first keeps a single value selected, also when the chosen button is
    // tapped again.
    for (const auto& other : buttons) {
        other->layer()->borderWidth = 1;
        other->layer()->borderColor = hex(kGreyText);
        other->setBackgroundColor(UIColor::whiteColor());
        other->setSelected(false);
    }
    button->setSelected(true);
    button->setBackgroundColor(hex(kMallRed));
    button->layer()->borderWidth = 1;
    button->layer()->borderColor = hex(kMallRed);
    const auto& value = *values_[static_cast<std::size_t>(index)];
    pvsID = value.pvid;
    strAtt = value.name;
    // The row's own state is updated before the call, so the listener finds it current. The
    // delegate is weak because the sheet owns its rows and a strong pointer back would form a
    // cycle.
    if (auto listener = delegate.lock()) listener->btnClickedForGoodsPvds(value, section_);
}

// ---- RQAttributeView

std::shared_ptr<RQAttributeView> RQAttributeView::make(CGRect frame, const std::shared_ptr<RQMallDetailsModel>& goods)
{
    // The view exists before build runs, because build hands out shared and weak pointers to it.
    // Null goods become an empty model, so goods_ can be used without a check.
    auto picker = UIView::make<RQAttributeView>(frame);
    picker->build(goods ? goods : std::make_shared<RQMallDetailsModel>());
    return picker;
}

void RQAttributeView::build(const std::shared_ptr<RQMallDetailsModel>& goods)
{
    goods_ = goods;
    const auto pictures = goods->pictures();
    goodsImgUrl = pictures.empty() ? "" : pictures.front();
    // The name Hs leaves the function H callable on the next line; the local W hides its namesake,
    // hence nw::mall::W further down.
    const CGFloat W = screenW(), Hs = screenH();
    sheetHeight_ = H(350);
    std::weak_ptr<RQAttributeView> weak = sharedAs<RQAttributeView>();

    // Covers the whole view and is added before bgView, so the sheet lies in front and a tap
    // beside it closes the picker.
    auto dismiss = UIButton::buttonWithType(UIButtonTypeCustom);
    dismiss->setFrame(bounds());
    dismiss->addTarget(nullptr, "btnClickedForDismiss", nw::weakCall(weak, &RQAttributeView::btnClickedForDismiss),
                       UIControlEventTouchUpInside);
    addSubview(dismiss);

    bgView = UIView::make(CGRectMake(0, Hs - sheetHeight_, W, sheetHeight_));
    bgView->setBackgroundColor(UIColor::clearColor());
    addSubview(bgView);
    // The panel starts 20 points below the top of bgView while the picture sits at 0, so the
    // picture stands out above the white area by 20 points.
    auto panel = UIView::make(CGRectMake(0, 20, W, sheetHeight_ - 20));
    panel->setBackgroundColor(UIColor::whiteColor());
    bgView->addSubview(panel);
    const CGFloat side = nw::mall::W(100);
    auto picture = UIView::make<UIImageView>(CGRectMake(20, 0, side, side));
    picture->layer()->borderWidth = 2;
    picture->layer()->borderColor = UIColor::whiteColor();
    picture->setBackgroundColor(UIColor::whiteColor());
    nw::showWebPicture(picture, goodsImgUrl, "");
    bgView->addSubview(picture);

    const CGFloat nameX = 20 + side + 10;
    labName = Unit::createLable(CGRectMake(nameX, 15, W - nameX - 20, 60), goods->name, plusSize(18, 16));
    // In panel coordinates the picture ends at side - 20, and so does this label. It shows the
    // market price until lookUp finds a SKU.
    labPrice = Unit::createLable(CGRectMake(nameX, side - 40, W - nameX - 20, 20), "", 16);
    labPrice->textColor = hex(kMallRed);
    labPrice->setText("￥" + nw::money::yuanTextTwoDecimals(goods->marketCents()));
    const CGFloat panelHeight = sheetHeight_ - 20;
    footView = UIView::make(CGRectMake(0, panelHeight - kFootHeight, W, kFootHeight));
    footView->setBackgroundColor(hex(kMallRed));
    const CGFloat step = nw::mall::W(25);
    const CGFloat minusTop = panelHeight - kFootHeight - 30 - step;
    auto minus = UIButton::buttonWithType(UIButtonTypeCustom);
    minus->setFrame(CGRectMake(20, minusTop, step, step));
    minus->setBackgroundImage(UIImage::imageNamed("jian"), UIControlStateNormal);
    minus->tag = kMinusTag;
    auto fieldImage = UIView::make<UIImageView>(CGRectMake(20 + step, minusTop, nw::mall::W(60), step));
    fieldImage->setImage(UIImage::imageNamed("shuliang"));
    fieldNum = UIView::make<UITextField>(fieldImage->frame());
    fieldNum->textAlignment = NSTextAlignmentCenter;
    fieldNum->keyboardType = UIKeyboardTypeNumberPad;
    fieldNum->setText("1");
    fieldNum->inputAccessoryView = nw::doneToolbar(CGRectMake(0, 0, screenW(), 30), UIBarButtonItemStyleDone,
                                                   nw::weakCall(weak, &RQAttributeView::dismissKeyBoard));
    fieldNum->setDelegate(sharedAs<UITextFieldDelegate>());
    auto plus = UIButton::buttonWithType(UIButtonTypeCustom);
    plus->setFrame(CGRectMake(20 + step + nw::mall::W(60), minusTop, step, step));
    plus->setBackgroundImage(UIImage::imageNamed("jia"), UIControlStateNormal);
    plus->tag = kPlusTag;
    for (const auto& button : {minus, plus})
        nw::mall::onTouchUp(button, sharedAs<RQAttributeView>(),
                            "btnClickedForCart:", std::mem_fn(&RQAttributeView::btnClickedForCart));
    const CGFloat plusRight = plus->frame().origin.x + step;
    labStock = Unit::createLable(CGRectMake(plusRight + 18, minusTop + step / 2 - 10, 150, 20),
                                 "库存：" + std::to_string(goods->stock) + "件", plusSize(14, 12));
    labStock->textColor = hex(kGreyText);
    auto quantityTitle = Unit::createLable(CGRectMake(20, minusTop - 38, 100, 20), "数量", plusSize(16, 14));
    // Starts 15 points below the price label. With side 100, step 25 and a sheet of 350, scrollTop
    // is 95, minusTop 226 and the height 226 - 38 - 95 - 15 = 78. The std::max stops a short sheet
    // from giving a negative height.
    const CGFloat scrollTop = side - 40 + 20 + 15;
    scrollView =
        UIView::make<UIScrollView>(CGRectMake(0, scrollTop, W, std::max<CGFloat>(0, minusTop - 38 - scrollTop - 15)));
    scrollView->bounces = false;

    goodsNum = 1;
    CGFloat y = 0;
    const auto attributes = goods->attributes();
    // The three lists grow together and the loop index doubles as the row's section, which
    // btnClickedForGoodsPvds relies on. The first choice is copied by hand because the row had no
    // delegate when it was made.
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        auto row = RQPvsView::make(CGRectMake(0, y, W, 100), static_cast<long>(i), *attributes[i]);
        y += row->pvsHeight;
        row->delegate = sharedAs<WPvdsClickedDelegate>();
        attributeNames_.push_back(attributes[i]->name);
        chosenNames_.push_back(row->strAtt);
        chosenIds_.push_back(row->pvsID);
        scrollView->addSubview(row);
        rows.push_back(row);
    }
    scrollView->setContentSize(CGSizeMake(W, y));
    lookUp();

    for (const auto& view : std::vector<std::shared_ptr<UIView>>{labName, labPrice, scrollView, quantityTitle, minus,
                                                                 fieldImage, fieldNum, plus, labStock, footView})
        panel->addSubview(view);
}

void RQAttributeView::lookUp()
{
    // Both texts follow the choice even when it matches no SKU, while price and the labels then
    // stay as they were.
    strPvids = skuKey(chosenIds_);
    strAtts = choiceText(attributeNames_, chosenNames_);
    const auto sku = lookupSku(*goods_, strPvids);
    hasSku_ = sku.has_value();
    if (!sku) return;
    price = sku->unitPrice;
    labPrice->setText("￥" + nw::money::yuanTextTwoDecimals(price));
    labStock->setText("库存：" + sku->stock + "件");
}

void RQAttributeView::btnClickedForGoodsPvds(const MallGoodsPvsModel& value, long section)
{
    // Only the entry of the tapped row is replaced, so the key is rebuilt from a full set of
    // choices.
    if (section < 0 || section >= static_cast<long>(chosenIds_.size())) return;
    chosenIds_[static_cast<std::size_t>(section)] = value.pvid;
    chosenNames_[static_cast<std::size_t>(section)] = value.name;
    lookUp();
}

long RQAttributeView::stockLimit() const
{
    // The label is where the stock is kept, so this wording must match the text set in build and
    // lookUp. Sizes are bytes: in UTF-8 the head takes 9 and the tail 3, so 库存：12件 has 14 and
    // leaves 2 for the number.
    const std::string text = labStock->text();
    const std::string head = "库存：", tail = "件";
    if (text.size() < head.size() + tail.size()) return 0;
    return static_cast<long>(integerOf(text.substr(head.size(), text.size() - head.size() - tail.size())));
}

void RQAttributeView::btnClickedForCart(const std::shared_ptr<UIButton>& button)
{
    if (!button) return;
    if (button->tag == kMinusTag) {
        if (goodsNum > 1) --goodsNum;
    } else if (button->tag == kPlusTag) {
        // With stock 5 a tap at 5 shows the toast and leaves goodsNum alone; with stock 0 that
        // already happens at 1.
        if (goodsNum >= stockLimit()) {
            if (auto window = UIWindow::keyWindow())
                nw::makeToast(window, kStockToast, kToastSeconds, nw::ToastPosition::center());
        } else {
            ++goodsNum;
        }
    }
    showQuantity();
}

void RQAttributeView::showQuantity() { fieldNum->setText(std::to_string(goodsNum)); }

void RQAttributeView::textFieldDidEndEditing(UITextField& textField)
{
    const long typed = static_cast<long>(integerOf(textField.text()));
    // std::clamp needs a lower bound no greater than the upper, hence the std::max for stock 0.
    // With stock 5, typing 9 gives 5 and typing 0 gives 1.
    goodsNum = std::clamp<long>(typed, 1, std::max<long>(1, stockLimit()));
    showQuantity();
}

// Ending the edit triggers textFieldDidEndEditing, where the typed number is taken over.
void RQAttributeView::dismissKeyBoard() { fieldNum->endEditing(true); }

void RQAttributeView::addButtonForFootView(long mode)
{
    // Walks a copy of the child list, since each removal changes the original. Clearing first lets
    // the bar switch modes without stacking buttons.
    const auto oldButtons = footView->subviews();
    for (const auto& old : oldButtons) old->removeFromSuperview();
    const CGFloat W = screenW();
    const auto add = [&](const char* title, long tag, CGRect frame, std::optional<UIColor> fill) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(frame);
        button->setTitle(title, UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->titleLabel()->font = plusFont(20, 18);
        button->setBackgroundColor(fill ? *fill : UIColor::clearColor());
        button->tag = tag;
        nw::mall::onTouchUp(button, sharedAs<RQAttributeView>(),
                            "btnClickedForBuyGoods:", std::mem_fn(&RQAttributeView::btnClickedForBuyGoods));
        footView->addSubview(button);
    };
    // Modes 1 and 2 carry the same title, so the tag alone tells adding to the cart from buying. A
    // button without a fill is clear and shows the red of footView.
    if (mode == 1) {
        add("确定", kAddToCartTag, CGRectMake(0, 0, W, kFootHeight), std::nullopt);
    } else if (mode == 2) {
        add("确定", kBuyNowTag, CGRectMake(0, 0, W, kFootHeight), std::nullopt);
    } else if (goods_->goodstype == 1) {
        add("加入购物车", kAddToCartTag, CGRectMake(0, 0, W / 2, kFootHeight), hex(kOrange));
        add("立即购买", kBuyNowTag, CGRectMake(W / 2, 0, W / 2, kFootHeight), hex(kMallRed));
    } else {
        add("立即购买", kBuyNowTag, CGRectMake(0, 0, W, kFootHeight), std::nullopt);
    }
}

void RQAttributeView::btnClickedForBuyGoods(const std::shared_ptr<UIButton>& button)
{
    // A choice that names no SKU has no price and no stock: it is not bought.
    if (!hasSku_) return;
    if (auto listener = delegate.lock()) listener->btnClickedForBuyGoods(button);
}

void RQAttributeView::slideSheet(CGFloat from, CGFloat to)
{
    // The start position is set outside the animation block, so that just the move to the end
    // position is animated.
    CGRect frame = bgView->frame();
    frame.origin.y = from;
    bgView->setFrame(frame);
    UIView::beginAnimations("View Flip");
    UIView::setAnimationDuration(kSlideSeconds);
    UIView::setAnimationCurve(UIViewAnimationCurveEaseOut);
    frame.origin.y = to;
    bgView->setFrame(frame);
    UIView::commitAnimations();
}

// Moves the sheet but leaves the hidden flag alone, so after removeView the caller has to unhide
// the picker.
void RQAttributeView::showAttributeView() { slideSheet(this->frame().size.height, screenH() - sheetHeight_); }

void RQAttributeView::hiddenDeOrderView() { slideSheet(screenH() - sheetHeight_, this->frame().size.height); }

void RQAttributeView::closeView()
{
    // The hide waits 0.6 seconds, longer than the 0.5-second slide, so the sheet is gone before
    // the view vanishes. The weak pointer keeps the pending call from prolonging the picker's
    // life.
    hiddenDeOrderView();
    std::weak_ptr<RQAttributeView> weak = sharedAs<RQAttributeView>();
    dispatch_after(kHideDelay, dispatch_get_main_queue(), nw::weakCall(weak, &RQAttributeView::removeView));
}

// Nothing is cleared or detached here, which is how choices and quantity last until the next
// opening.
void RQAttributeView::removeView() { setHidden(true); }
